// The subscriber registers' work: J_abon's list with its loan marks, its criteria, the rows
// handed back by the entry windows and the removal; Reintegr's list and the re-admission.
#include "test_loans_fixture.h"

#include "library/loans/subscriber_register.h"

using Cell = lib::SubscriberCell;
using Kind = lib::SubscriberRegister::Kind;
using Outcome = lib::SubscriberRegister::Outcome;
using lib::SubscriberRegister;

// There are five subscribers. E2 is in class 99, which does not exist. X'1 and O'HARA contain a
// quote. R1 is removed. E1 holds an open loan of A1, and P1's loan was returned.
class SubscriberRegisterTest : public LoansTest {
protected:
    void SetUp() override
    {
        LoansTest::SetUp();
        addTitle(QStringLiteral("A1"), QStringLiteral("Les Misérables"), 3);
        benali = addSubscriber({.carte = "E1", .nom = "BENALI", .prenom = "Karim", .classe = 2,
                                .naissance = QDate(2008, 4, 9)});
        haddad = addSubscriber({.carte = "P1", .nom = "HADDAD", .prenom = "Samia", .proffession = 1,
                                .adresse = "Cité 5"});
        amrani = addSubscriber({.carte = "E2", .nom = "AMRANI", .prenom = "Lina", .classe = 99});
        addSubscriber({.carte = "X'1", .nom = "O'HARA", .prenom = "Ann", .proffession = 1});
        removed = addSubscriber({.carte = "R1", .nom = "DUPONT", .prenom = "Ali", .suppr = true});
        addLoan(QStringLiteral("E1"), QStringLiteral("A1"), QDate(2025, 1, 2));
        addLoan(QStringLiteral("P1"), QStringLiteral("A1"), QDate(2025, 1, 2), QDate(2025, 1, 4));
    }
    // Kind::Subscribers lists the subscribers who are not removed. Kind::Removed lists the removed
    // ones, for re-admission.
    std::unique_ptr<SubscriberRegister> open(Kind kind = Kind::Subscribers)
    {
        auto r = std::make_unique<SubscriberRegister>(kind);
        EXPECT_TRUE(r->load());
        return r;
    }
    qint64 benali = 0, haddad = 0, amrani = 0, removed = 0;
};

TEST_F(SubscriberRegisterTest, ListsTheSubscribersNotRemovedByName)
{
    auto r = open();
    // R1 is removed, so four rows remain. They are sorted by name, and the order column numbers
    // them 1 to 4 after sorting.
    ASSERT_EQ(r->count(), 4);
    EXPECT_EQ(shownColumn(*r, Cell::Nom), (QStringList{" AMRANI", " BENALI", " HADDAD", " O'HARA"}));
    EXPECT_EQ(shownColumn(*r, Cell::Ordre), (QStringList{" 1", " 2", " 3", " 4"}));
    EXPECT_EQ(shownColumn(*r, Cell::Carte), (QStringList{"E2", "E1", "P1", "X'1"}));
    // Only BENALI has a birth date.
    EXPECT_EQ(shownColumn(*r, Cell::Naissance), (QStringList{"", "09/04/2008", "", ""}));
    EXPECT_EQ(shownColumn(*r, Cell::Statut), (QStringList{"Etudiant", "Etudiant", "Enseignant", "Enseignant"}));
    // A class that no longer exists and a teacher without address show nothing.
    EXPECT_EQ(shownColumn(*r, Cell::ClasseAdresse), (QStringList{"", " 1AS", " Cité 5", ""}));
    // Only a loan not yet returned marks the row.
    EXPECT_EQ(shownColumn(*r, Cell::Marque), (QStringList{"", "OUI", "", ""}));
    // key() gives the subscriber Num of a row. The first row is chosen when the register loads.
    EXPECT_EQ(r->key(1), benali);
    EXPECT_EQ(r->chosen(), 0);
}

TEST_F(SubscriberRegisterTest, TheCardCriterionTakesTheCardAsTyped)
{
    auto r = open();
    // The card is trimmed before it is looked up, and its quote is taken as typed.
    EXPECT_EQ(r->filterCarte(QStringLiteral(" X'1 ")), common::FilterOutcome::Listed);
    EXPECT_EQ(shownColumn(*r, Cell::Nom), QStringList{" O'HARA"});

    // A removed card is not found. "E*" is not a pattern. A card of blanks counts as no card at
    // all.
    const std::pair<const char*, const char*> refused[] = {
        {"R1", "Aucun enregistrement ne correspond à ce critère"},  // removed
        {"E*", "Aucun enregistrement ne correspond à ce critère"},
        {"  ", "Numéro omis"},
    };
    for (const auto& [card, text] : refused) {
        messages->clear();
        EXPECT_NE(r->filterCarte(QString::fromLatin1(card)), common::FilterOutcome::Listed) << card;
        EXPECT_EQ(texts(), QStringList{QString::fromUtf8(text)});
        EXPECT_EQ(shownColumn(*r, Cell::Nom), QStringList{" O'HARA"});  // the list as it was
    }
    EXPECT_EQ(messages->last().title, "ATTENTION");
}

TEST_F(SubscriberRegisterTest, TheNameCriteriaArePrefixes)
{
    // BENAMAR is added as a pupil with no class, so that "ben" has two matches.
    addSubscriber({.carte = "E3", .nom = "BENAMAR", .prenom = "Omar"});
    auto r = open();
    // Name matching ignores case and looks for a prefix: "ben" finds BENALI and BENAMAR, and
    // adding "om" for the first name keeps only BENAMAR.
    EXPECT_EQ(r->filterNoms(QStringLiteral("ben"), QString()), common::FilterOutcome::Listed);
    EXPECT_EQ(r->count(), 2);
    EXPECT_EQ(r->filterNoms(QStringLiteral("BEN"), QStringLiteral("om")), common::FilterOutcome::Listed);
    EXPECT_EQ(shownColumn(*r, Cell::Carte), QStringList{"E3"});
    EXPECT_EQ(r->filterNoms(QString(), QStringLiteral("Sam")), common::FilterOutcome::Listed);
    EXPECT_EQ(shownColumn(*r, Cell::Carte), QStringList{"P1"});
    EXPECT_EQ(r->filterNoms(QStringLiteral("O'H"), QString()), common::FilterOutcome::Listed);
    EXPECT_EQ(shownColumn(*r, Cell::Carte), QStringList{"X'1"});
    EXPECT_EQ(messages->count(), 0);

    // Pattern characters are taken literally, a removed subscriber is not found, and "ENALI" is
    // not a prefix. Each case shows an information message and lists nothing.
    for (const char* typed : {"B*", "B%", "_ENALI", "[B]", "DUPONT", "ENALI"}) {
        messages->clear();
        EXPECT_EQ(r->filterNoms(QString::fromLatin1(typed), QString()), common::FilterOutcome::Empty) << typed;
        EXPECT_EQ(texts(), QStringList{"Aucun enregistrement ne correspond à ces critères"});
        EXPECT_EQ(messages->last().icon, ui::Icon::Information);
        EXPECT_EQ(messages->last().title, "EL SORVANE");
    }
    messages->clear();
    // A criterion made only of spaces is refused, and the previous list stays.
    EXPECT_EQ(r->filterNoms(QStringLiteral(" "), QString()), common::FilterOutcome::Refused);
    EXPECT_EQ(texts(), QStringList{"Critères omis"});
    EXPECT_EQ(shownColumn(*r, Cell::Carte), QStringList{"X'1"});
}

TEST_F(SubscriberRegisterTest, RowsHandedBackByTheEntryWindows)
{
    auto r = open();
    r->choose(1);
    // Abonnes rewrote the chosen subscriber: columns 1 to 6, the order and the mark stay.
    lib::rendFiche(benali, {"E1", "BENALI", "Karima", "", "Enseignant", "Bloc 2"});
    ASSERT_TRUE(r->afterModify());
    // The handed-back texts are shown with a leading space, as " Karima" here and " 05/11/" below.
    EXPECT_EQ(r->cellText(1, int(Cell::Prenom)), " Karima");
    EXPECT_EQ(r->cellText(1, int(Cell::ClasseAdresse)), " Bloc 2");
    EXPECT_EQ(r->cellText(1, int(Cell::Ordre)), " 2");
    EXPECT_EQ(r->cellText(1, int(Cell::Marque)), "OUI");
    // Abonne_N saved a new one: appended whatever the order, the chosen row stays.
    lib::rendFiche(77, {"E9", "ZITOUNI", "Nadia", "05/11/", "Etudiant", "2AS"});
    ASSERT_TRUE(r->afterNew());
    EXPECT_EQ(r->count(), 5);
    EXPECT_EQ(r->key(4), 77);
    // The appended row gets the next order number, 5, and no loan mark.
    EXPECT_EQ(r->cellText(4, int(Cell::Ordre)), " 5");
    EXPECT_EQ(r->cellText(4, int(Cell::Naissance)), " 05/11/");
    EXPECT_EQ(r->cellText(4, int(Cell::Marque)), "");
    EXPECT_EQ(r->chosen(), 1);
    // Nothing saved: nothing changes.
    globals::Texte_Temp_2 = QStringLiteral("-1");
    EXPECT_FALSE(r->afterNew());
    EXPECT_FALSE(r->afterModify());
    EXPECT_EQ(r->count(), 5);
}

TEST_F(SubscriberRegisterTest, ANewSubscriberFillsTheBlankRowOfAnEmptyList)
{
    // Every subscriber is removed, so the list holds only its blank row and the chosen number is
    // empty.
    exec(QStringLiteral("update abonne set suppr = True"));
    auto r = open();
    EXPECT_TRUE(r->empty());
    EXPECT_EQ(r->chosenNumber(), "");
    lib::rendFiche(5, {"E9", "ZITOUNI", "Nadia", "", "Etudiant", ""});
    // The new subscriber fills the blank row rather than adding a second row.
    ASSERT_TRUE(r->afterNew());
    EXPECT_EQ(r->count(), 1);
    EXPECT_EQ(r->cellText(0, int(Cell::Ordre)), " 1");
    EXPECT_EQ(r->chosenNumber(), "5");
}

TEST_F(SubscriberRegisterTest, ASubscriberWithAnOpenLoanIsNotRemoved)
{
    auto r = open();
    // The mark was made when the list was built; the loans table decides.
    addLoan(QStringLiteral("E2"), QStringLiteral("A1"), QDate(2025, 2, 1));
    // BENALI's open loan was marked when the list was built, but AMRANI's was not, yet both are
    // refused. The refusal is shown with a critical icon.
    for (qint64 num : {benali, amrani}) {
        r->choose(r->rowOfKey(num));
        messages->clear();
        EXPECT_EQ(r->removeChosen(), Outcome::Refused);
        EXPECT_EQ(texts(), QStringList{"Restitution des prêts requise"});
        EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
        EXPECT_EQ(messages->last().title, "ATTENTION");
    }
    // Only R1 stays removed.
    EXPECT_EQ(count(QStringLiteral("abonne where suppr = True")), 1);
    EXPECT_EQ(r->count(), 4);
}

TEST_F(SubscriberRegisterTest, ASubscriberWithoutACardIsNotRemovedWhileALoanWithoutCardIsOpen)
{
    // Older data: a subscriber without a card, and a loan written without one.
    struct Case {
        const char* name;
        QVariant carte;      // the subscriber's card
        QVariant loanCard;   // the card the open loan was written with
    };
    const Case cases[] = {{"NullCardEmptyLoan", QVariant(), QString()},
                          {"NullCardNullLoan", QVariant(), QVariant()},
                          {"BlankCardBlankLoan", QStringLiteral("   "), QStringLiteral(" ")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // B1 loans are deleted at the start of each case, so only this case's loan is open.
        exec(QStringLiteral("delete from pret where cote = 'B1'"));
        // Each case adds a new subscriber. The one from the previous case was removed at the end
        // of its turn.
        const qint64 num = addSubscriber({.nom = "ZITOUNI", .prenom = "Nadia", .classe = 2});
        exec(QStringLiteral("update abonne set carte = ? where Num = ?"), {c.carte, num});
        exec(QStringLiteral("insert into pret (carte, cote, date_pret, Date_rest, restitution)"
                            " values (?, 'B1', ?, ?, False)"),
             {c.loanCard, QDate(2025, 1, 2), QDate(2025, 1, 16)});
        auto r = open();
        const int row = r->rowOfKey(num);
        ASSERT_GE(row, 0);
        // A subscriber with no card is matched with a loan that has no card. A null card matches a
        // null or empty loan card, and blanks of different lengths count as the same missing card.
        EXPECT_EQ(r->cellText(row, int(Cell::Marque)), "OUI");
        r->choose(row);
        messages->clear();
        EXPECT_EQ(r->removeChosen(), Outcome::Refused);
        EXPECT_EQ(texts(), QStringList{"Restitution des prêts requise"});
        EXPECT_FALSE(field(QStringLiteral("select suppr from abonne where Num = ?"), {num}).toBool());
        // Once it is returned, the subscriber may go.
        exec(QStringLiteral("update pret set restitution = True where cote = 'B1'"));
        messages->clear();
        // The scripted Yes answers the removal confirmation.
        messages->script(ui::Answer::Yes);
        EXPECT_EQ(r->removeChosen(), Outcome::Done);
        EXPECT_TRUE(field(QStringLiteral("select suppr from abonne where Num = ?"), {num}).toBool());
    }
    // A subscriber with a card is not held by the loans written without one.
    exec(QStringLiteral("insert into pret (carte, cote, date_pret, Date_rest, restitution) values ('', 'B1', ?, ?, False)"),
         {QDate(2025, 1, 2), QDate(2025, 1, 16)});
    auto r = open();
    // AMRANI has card E2, so the open loan with an empty card neither marks that row nor stops its
    // removal.
    EXPECT_EQ(r->cellText(r->rowOfKey(amrani), int(Cell::Marque)), "");
    r->choose(r->rowOfKey(amrani));
    messages->clear();
    messages->script(ui::Answer::Yes);
    EXPECT_EQ(r->removeChosen(), Outcome::Done);
}

TEST_F(SubscriberRegisterTest, TheRemovalIsConfirmedAndLeavesTheOtherNumbers)
{
    auto r = open();
    // The confirmation comes first, and No cancels before anything is written.
    r->choose(2);  // HADDAD: his loan was returned
    messages->script(ui::Answer::No);
    EXPECT_EQ(r->removeChosen(), Outcome::Cancelled);
    EXPECT_EQ(messages->last().text, "Confirmer suppression de cette fiche");
    EXPECT_EQ(messages->last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(messages->last().title, "Confirmation");
    messages->clear();
    messages->script(ui::Answer::Yes);
    EXPECT_EQ(r->removeChosen(), Outcome::Done);
    EXPECT_EQ(texts(), (QStringList{"Confirmer suppression de cette fiche", "Fiche supprimée avec succès"}));
    EXPECT_TRUE(field(QStringLiteral("select suppr from abonne where Num = ?"), {haddad}).toBool());
    // The removed row leaves the list, and the other rows keep their numbers 1, 2 and 4.
    EXPECT_EQ(shownColumn(*r, Cell::Ordre), (QStringList{" 1", " 2", " 4"}));
    // The chosen index stays at 2, which is now O'HARA's row.
    EXPECT_EQ(r->chosen(), 2);
}

TEST_F(SubscriberRegisterTest, TheRemovalNeedsTwoRowsAndARowOfTheStatement)
{
    auto r = open();
    ASSERT_EQ(r->filterCarte(QStringLiteral("P1")), common::FilterOutcome::Listed);
    // With a single listed row, removal does nothing and shows no message.
    EXPECT_EQ(r->removeChosen(), Outcome::Nothing);
    EXPECT_EQ(messages->count(), 0);
    // A row appended after a card selection is not among the statement's rows.
    lib::rendFiche(amrani, {"E2", "AMRANI", "Lina", "", "Etudiant", ""});
    // After the card selection, afterNew appends AMRANI's row as row 1. This row is not among the
    // rows of the selection's statement.
    ASSERT_TRUE(r->afterNew());
    r->choose(1);
    messages->script(ui::Answer::Yes);
    EXPECT_EQ(r->removeChosen(), Outcome::Refused);
    // The confirmation is shown before the refusal, and AMRANI stays a subscriber.
    EXPECT_EQ(texts(), (QStringList{"Confirmer suppression de cette fiche", "Ce numéro de carte n'existe pas"}));
    EXPECT_EQ(messages->last().title, ui::programTitle());
    EXPECT_FALSE(field(QStringLiteral("select suppr from abonne where Num = ?"), {amrani}).toBool());
}

TEST_F(SubscriberRegisterTest, ReadmissionListsTheRemovedAndReadmitsOnce)
{
    auto r = open(Kind::Removed);
    ASSERT_EQ(r->count(), 1);
    EXPECT_EQ(r->cellText(0, int(Cell::Nom)), " DUPONT");
    // R1 was added with profession 0, so the status shows Etudiant.
    EXPECT_EQ(r->cellText(0, int(Cell::Statut)), "Etudiant");
    EXPECT_EQ(r->cellText(0, int(Cell::Marque)), "");
    // A card not removed is not found here; the name criteria look among the removed only.
    EXPECT_EQ(r->filterCarte(QStringLiteral("E1")), common::FilterOutcome::Empty);
    EXPECT_EQ(r->filterNoms(QStringLiteral("BEN"), QString()), common::FilterOutcome::Empty);
    messages->clear();

    messages->script(ui::Answer::Yes);
    EXPECT_EQ(r->readmitChosen(), Outcome::Done);
    EXPECT_EQ(texts(), (QStringList{"Réintégrer cet abonné", "Abonné réintégré avec succès"}));
    EXPECT_FALSE(field(QStringLiteral("select suppr from abonne where Num = ?"), {removed}).toBool());
    // Once the subscriber is re-admitted, the row gets the mark "OUI".
    EXPECT_EQ(r->cellText(0, int(Cell::Marque)), "OUI");
    messages->clear();
    // A second re-admission is refused without asking for confirmation, so only one message is
    // shown.
    EXPECT_EQ(r->readmitChosen(), Outcome::Refused);
    EXPECT_EQ(texts(), QStringList{"Abonné déjà réintégré"});

    // Listed again, he is no longer removed; the register has him back.
    messages->clear();
    // The removed list is loaded again with no criterion, and it now finds nobody.
    EXPECT_EQ(r->adopt(r->loadStatement(), lib::aucunCritere()), common::FilterOutcome::Empty);
    auto j = open();
    // DUPONT is now in the subscribers register, alongside the four others.
    EXPECT_EQ(j->count(), 5);
}
