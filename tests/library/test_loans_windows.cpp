// The subscriber and loan windows as a user drives them, offscreen: the registers with their
// panels and entry windows, the typing rules of the entry boxes, the loan tabs and the return
// panel of the subscriber file, and the subscriber chooser.
#include "test_loans_fixture.h"

#include "library/books/book_chooser.h"
#include "library/loans/new_subscriber_window.h"
#include "library/loans/subscriber_chooser_window.h"
#include "library/loans/subscriber_form.h"
#include "library/loans/subscriber_register_window.h"
#include "library/loans/subscriber_window.h"
#include "program_windows.h"
#include "support/widgets.h"
#include "platform/ui/ui.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QHeaderView>
#include <QRadioButton>
#include <QStyle>

using testsupport::press;
using testsupport::type;

// Builds two titles under the roman theme and three subscribers: a pupil (E1), a teacher (P1) and
// a removed subscriber (R1) that the registers do not list.
class LoanWindows : public LoansTest {
protected:
    void SetUp() override
    {
        LoansTest::SetUp();
        addTitle(QStringLiteral("A1"), QStringLiteral("Les Misérables"), 2, hugo, roman);
        addTitle(QStringLiteral("B2"), QStringLiteral("La Peste"), 1, camus, roman);
        benali = addSubscriber({.carte = "E1", .nom = "BENALI", .prenom = "Karim", .classe = 2});
        haddad = addSubscriber({.carte = "P1", .nom = "HADDAD", .prenom = "Samia", .proffession = 1,
                                .adresse = "Cité 5"});
        addSubscriber({.carte = "R1", .nom = "DUPONT", .prenom = "Ali", .suppr = true});
    }
    // isVisibleTo answers relative to the window, so visibility can be checked without showing the
    // window on screen.
    static bool shown(QWidget* w, QWidget* window) { return w->isVisibleTo(window); }
    qint64 benali = 0, haddad = 0;
};

// ---------------------------------------------------------------- J_abon and Reintegr

TEST_F(LoanWindows, TheRegisterOpensItsEntryWindowsAndPatchesItsRows)
{
    lib::J_abon w;
    ASSERT_TRUE(w.load());
    // In J_abon, the label Label1_10 names the register's loan command "Prêt".
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1_10"))->text(), "Prêt");
    // Grid cells carry one leading blank.
    EXPECT_EQ(w.grid()->text(0, 2), " BENALI");
    QString handedIn;
    // Replaces the two entry windows with stubs. The first adds a subscriber and hands its row
    // back through rendFiche. The second records the number the register passed in Texte_Temp_2
    // and hands back an updated row for it.
    w.setEntryWindows(
        [] {
            const qint64 num = addSubscriber({.carte = "E5", .nom = "ZITOUNI", .prenom = "Nadia"});
            lib::rendFiche(num, {"E5", "ZITOUNI", "Nadia", "", "Etudiant", ""});
        },
        [&handedIn] {
            handedIn = globals::Texte_Temp_2;
            lib::rendFiche(handedIn.toLongLong(), {"P1", "HADDAD", "Samia", "", "Enseignant", "Bloc 9"});
        });
    // Choosing row 1 (the teacher) is what tells command 1 which number to pass.
    emit w.grid()->rowClicked(1);
    w.runCommand(0);
    // The new subscriber's row is appended as the third row, so the register does not need to
    // reload.
    EXPECT_EQ(w.grid()->text(2, 2), " ZITOUNI");
    EXPECT_EQ(w.grid()->text(2, 0), " 3");
    w.runCommand(1);
    EXPECT_EQ(handedIn.toLongLong(), haddad);
    // Only the handed-back row is patched: column 6 now shows the new address.
    EXPECT_EQ(w.grid()->text(1, 6), " Bloc 9");
    // A double-click runs Modif / Prêt on its row.
    emit w.grid()->rowDoubleClicked(0);
    EXPECT_EQ(handedIn.toLongLong(), benali);
}

// Command 3 opens the criteria panel. It hides commands 0 to 3 and leaves command 4 shown.
TEST_F(LoanWindows, TheRegistersCriteriaPanel)
{
    lib::J_abon w;
    ASSERT_TRUE(w.load());
    w.runCommand(3);
    EXPECT_TRUE(shown(w.criteriaPanel(), &w));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(shown(w.command(i), &w)) << i;
    EXPECT_TRUE(shown(w.command(4), &w));
    w.criteriaOption(1)->setChecked(true);
    type(w.cardBox(), QStringLiteral("p1"));
    // The card box upper-cases what is typed.
    EXPECT_EQ(w.cardBox()->text(), "P1");
    w.applyCarte();
    EXPECT_FALSE(shown(w.criteriaPanel(), &w));
    // Selecting by card P1 leaves one subscriber and closes the panel.
    EXPECT_EQ(w.subscribers().count(), 1);
    // A name selection that finds nothing leaves the panel open and the list as it was.
    w.runCommand(3);
    w.criteriaTab()->setCurrentIndex(1);
    w.nameBox(0)->setText(QStringLiteral("ZZ"));
    w.applyNoms();
    // A name part that matches nobody shows a message and changes nothing.
    EXPECT_EQ(texts(), QStringList{"Aucun enregistrement ne correspond à ces critères"});
    EXPECT_TRUE(shown(w.criteriaPanel(), &w));
    EXPECT_EQ(w.subscribers().count(), 1);
    w.applyWhole();
    // The whole list is two subscribers, because the removed one is not counted.
    EXPECT_EQ(w.subscribers().count(), 2);
}

TEST_F(LoanWindows, TheRemovalKeepsTheCurrentRowIndex)
{
    addSubscriber({.carte = "E3", .nom = "ZAHRA", .prenom = "Ines"});
    lib::J_abon w;
    ASSERT_TRUE(w.load());
    emit w.grid()->rowClicked(1);  // HADDAD
    // Answers Yes to the removal's confirmation question.
    messages->script(ui::Answer::Yes);
    w.runCommand(2);
    // The row after the removed one moves up into index 1. The highlight and the chosen index both
    // stay at 1.
    EXPECT_EQ(w.grid()->text(1, 2), " ZAHRA");
    EXPECT_EQ(w.grid()->highlightedRow(), 1);
    EXPECT_EQ(w.subscribers().chosen(), 1);
}

TEST_F(LoanWindows, ReintegrHasThreeCommandsAllHiddenByItsFilter)
{
    // Reintegr lists removed subscribers. Commands 0 and 1 do not exist in it, so command()
    // returns null for them.
    lib::Reintegr w;
    ASSERT_TRUE(w.load());
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1_10"))->text(), "Réint.");
    EXPECT_EQ(w.command(0), nullptr);
    EXPECT_EQ(w.command(1), nullptr);
    w.runCommand(3);
    for (int i : {2, 3, 4})
        EXPECT_FALSE(shown(w.command(i), &w)) << i;
    w.closeCriteria();
    EXPECT_TRUE(shown(w.command(4), &w));
    messages->script(ui::Answer::Yes);
    // A double-click with Yes re-admits row 0. Its column 7 turns to "OUI", and no row of abonne
    // keeps suppr set.
    emit w.grid()->rowDoubleClicked(0);
    EXPECT_EQ(w.grid()->text(0, 7), "OUI");
    EXPECT_EQ(count(QStringLiteral("abonne where suppr = True")), 0);
}

TEST_F(LoanWindows, TheHintsFollowTheLanguage)
{
    // Language 1 makes the command hints Arabic. mark() on a command writes its hint into Label3.
    globals::Langue_Courante = 1;
    lib::J_abon w;
    ASSERT_TRUE(w.load());
    auto* hint = w.findChild<QLabel*>(QStringLiteral("Label3"));
    ASSERT_NE(hint, nullptr);
    w.command(1)->mark();
    EXPECT_EQ(hint->text(), " مـراجعة / إعـارة ");
    // Nothing else follows the language.
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1_5"))->text(), "N° Carte");
}

// ---------------------------------------------------------------- Abonne_N

TEST_F(LoanWindows, TheNewSubscribersBoxesTypeAsTheRulesSay)
{
    lib::Abonne_N w;
    ASSERT_TRUE(w.load());
    lib::SubscriberForm* f = w.form();
    // Surname text is upper-cased, keeping the accent. First name and place get a capital first
    // letter, the card is upper-cased without blanks, and the address is kept as typed.
    type(f->box(lib::BoxNom), QStringLiteral("benali é"));
    EXPECT_EQ(f->box(lib::BoxNom)->text(), "BENALI é");
    type(f->box(lib::BoxPrenom), QStringLiteral("karim"));
    EXPECT_EQ(f->box(lib::BoxPrenom)->text(), "Karim");
    type(f->box(lib::BoxLieu), QStringLiteral("blida"));
    EXPECT_EQ(f->box(lib::BoxLieu)->text(), "Blida");
    type(f->box(lib::BoxCarte), QStringLiteral("e 1{"));
    EXPECT_EQ(f->box(lib::BoxCarte)->text(), "E1{");
    type(f->box(lib::BoxAdresse), QStringLiteral("rue 5"));
    EXPECT_EQ(f->box(lib::BoxAdresse)->text(), "rue 5");
    // The birth date takes its slashes as it is typed.
    ui::DateBox* d = f->dateBox();
    type(d, QStringLiteral("05111995"));
    EXPECT_EQ(d->text(), "05/11/1995");
    // Backspace removes one character at a time.
    press(d, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(d->text(), "05/11/199");
    d->setText(QStringLiteral("05/11/"));
    press(d, Qt::Key_Backspace, QStringLiteral("\b"));
    // Backspace right after the second slash empties the whole box.
    EXPECT_EQ(d->text(), "");
    type(d, QStringLiteral("31022001"));
    // leave() returns 1 for an impossible date, keeps the text and shows the box's own message.
    EXPECT_EQ(d->leave(), 1);
    EXPECT_EQ(d->text(), "31/02/2001");
    EXPECT_EQ(texts(), QStringList{"Date incorrecte"});
    // The user takes the refused date out again; the birth date may stay blank.
    d->clear();
    messages->clear();
    // The class panel.
    EXPECT_EQ(f->classLabel()->text(), " 2AS");
    // Clicking the class image opens the panel. takeClass closes it and shows the chosen name.
    f->classImage()->click();
    EXPECT_TRUE(shown(f->classPanel(), &w));
    f->classList()->setCurrentRow(2);
    f->takeClass();
    EXPECT_FALSE(shown(f->classPanel(), &w));
    EXPECT_EQ(f->classLabel()->text(), " 4AM");
    // A teacher has no class frame; back to pupil, the class chosen stays.
    f->status(1)->setChecked(true);
    EXPECT_FALSE(shown(f->classFrame(), &w));
    EXPECT_TRUE(f->sex(0)->isChecked());
    f->status(0)->setChecked(true);
    EXPECT_TRUE(shown(f->classFrame(), &w));
    EXPECT_EQ(f->classLabel()->text(), " 4AM");

    globals::Texte_Temp_2 = QStringLiteral("-1");
    w.cmdEnregistrer();
    EXPECT_EQ(texts(), QStringList{"Enregistrement effectué avec succès"});
    // The chosen class " 4AM" is stored as num_classe 1, as in the save cases of the window model.
    EXPECT_EQ(field(QStringLiteral("select num_classe from abonne where carte = ?"), {QStringLiteral("E1{")}).toInt(), 1);
    EXPECT_NE(globals::Texte_Temp_2, "-1");
}

TEST_F(LoanWindows, TheFocusCycleOfTheNewSubscriber)
{
    lib::Abonne_N w;
    ASSERT_TRUE(w.load());
    // The window is shown and made active, because hasFocus only answers true in an active window.
    w.show();
    QApplication::setActiveWindow(&w);
    lib::SubscriberForm* f = w.form();
    const struct {
        int from, key, to;
    } moves[] = {{lib::BoxCarte, Qt::Key_Down, lib::BoxNom},         {lib::BoxNom, Qt::Key_Up, lib::BoxCarte},
                 {lib::BoxPrenom, Qt::Key_Down, lib::BoxNaissance},  {lib::BoxNaissance, Qt::Key_Down, lib::BoxLieu},
                 {lib::BoxAdresse, Qt::Key_Up, lib::BoxLieu},        {lib::BoxAdresse, Qt::Key_Down, lib::BoxCarte},
                 {lib::BoxAdresse, Qt::Key_Return, lib::BoxCarte}};
    for (const auto& m : moves) {
        f->box(m.from)->setFocus();
        press(f->box(m.from), m.key, m.key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        EXPECT_TRUE(f->box(m.to)->hasFocus()) << m.from << " " << m.key;
    }
    // Enter in a date box that holds a part of a date is dropped by its filter.
    f->dateBox()->setText(QStringLiteral("05/1"));
    f->dateBox()->setFocus();
    press(f->dateBox(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(f->dateBox()->hasFocus());
}

TEST_F(LoanWindows, QuittingTheNewSubscriberHandsBackMinusOne)
{
    lib::Abonne_N w;
    ASSERT_TRUE(w.load());
    w.form()->box(lib::BoxNom)->setText(QStringLiteral("X"));
    w.cmdEnregistrer();  // refused: the window stays
    EXPECT_EQ(texts(), QStringList{"Saisie incomplète"});
    // A value other than "-1" shows that quitting writes "-1" itself.
    globals::Texte_Temp_2 = QStringLiteral("7");
    w.cmdQuitter();
    EXPECT_EQ(globals::Texte_Temp_2, "-1");
    // Only the fixture's three rows remain.
    EXPECT_EQ(count(QStringLiteral("abonne")), 3);
}

// ---------------------------------------------------------------- Abonnes

TEST_F(LoanWindows, TheSubscriberFileLendsThroughItsTabsAndTakesBack)
{
    // Abonnes reads the subscriber number from Texte_Temp_2 on load(). The card box cannot be
    // edited there.
    globals::Texte_Temp_2 = QString::number(benali);
    lib::Abonnes w;
    ASSERT_TRUE(w.load());
    lib::SubscriberForm* f = w.form();
    EXPECT_FALSE(f->box(lib::BoxCarte)->isEnabled());
    EXPECT_EQ(f->box(lib::BoxCarte)->text(), "E1");
    EXPECT_EQ(f->classLabel()->text(), " 1AS");
    EXPECT_EQ(w.label(3)->text(), "Adresse");
    EXPECT_TRUE(w.button(0)->isEnabled());
    // Button 1 (return) stays disabled while the subscriber has no open loan.
    EXPECT_FALSE(w.button(1)->isEnabled());

    // Nouveau prêt: the search tab, a search through the chooser, then tab Prêt.
    w.cmdNouveauPret();
    EXPECT_TRUE(shown(w.loanTabs(), &w));
    EXPECT_EQ(w.loanTabs()->currentIndex(), 0);
    EXPECT_FALSE(shown(w.list(1), &w));
    // Criterion 3 shows the theme list, which is hidden until then.
    w.criterion(3)->setChecked(true);
    EXPECT_TRUE(shown(w.list(1), &w));
    w.list(1)->selectKey(roman);
    // The stub chooser picks B2 as if the user had chosen it.
    w.setBookChooser([] {
        globals::Cote_Choisie = QStringLiteral("B2");
        globals::Choix_Recherche = 1;
    });
    w.cmdRecherche();
    // A chosen title moves the tabs to the loan tab, which shows its call number, author and
    // theme.
    EXPECT_EQ(w.loanTabs()->currentIndex(), 1);
    EXPECT_EQ(w.label(27)->text(), "B2");
    EXPECT_EQ(w.label(29)->text(), "Camus");
    EXPECT_EQ(w.label(30)->text(), "Roman");
    w.loanDate()->setText(QStringLiteral("10/01/2025"));
    w.cmdValiderPret();
    EXPECT_EQ(texts(), QStringList{"Prêt validé"});
    EXPECT_FALSE(shown(w.loanTabs(), &w));
    EXPECT_EQ(w.history()->text(0, 0), "B2");
    EXPECT_EQ(w.history()->text(0, 2), "10/01/2025");
    EXPECT_TRUE(w.button(1)->isEnabled());

    // Restitution on the open loan.
    w.cmdRestitution();
    EXPECT_TRUE(shown(w.returnPanel(), &w));
    EXPECT_EQ(w.label(37)->text(), "B2");
    EXPECT_EQ(w.label(36)->text(), "La Peste");
    w.returnDate()->setText(QStringLiteral("09/01/2025"));
    messages->clear();
    w.cmdValiderRetour();
    // The return date 09/01 comes before the loan date 10/01, so it is refused and the panel stays
    // open.
    EXPECT_EQ(texts(), QStringList{"Date Incorrecte"});
    EXPECT_TRUE(shown(w.returnPanel(), &w));
    w.returnDate()->setText(QStringLiteral("13/01/2025"));
    w.cmdValiderRetour();
    EXPECT_FALSE(shown(w.returnPanel(), &w));
    EXPECT_EQ(w.history()->text(0, 3), "13/01/2025");
    // From 10/01 to 13/01 the history counts 3 days.
    EXPECT_EQ(w.history()->text(0, 4), "3");
    // Once the loan is returned, button 1 is disabled again.
    EXPECT_FALSE(w.button(1)->isEnabled());

    // Leaving without saving hands back "-1"; the loan stays.
    w.cmdQuitter();
    EXPECT_EQ(globals::Texte_Temp_2, "-1");
    // Quitting without a save keeps the loan row that was written.
    EXPECT_EQ(count(QStringLiteral("pret")), 1);
}

TEST_F(LoanWindows, TheCallNumberIsTypedAsItIsPrintedOnTheBook)
{
    // Two call numbers that share their digits: only the letter tells them apart.
    addTitle(QStringLiteral("R001"), QStringLiteral("Le Rouge et le Noir"), 1, hugo, roman);
    addTitle(QStringLiteral("H001"), QStringLiteral("Histoire de la Casbah"), 1, camus, histoire);
    globals::Texte_Temp_2 = QString::number(benali);
    lib::Abonnes w;
    ASSERT_TRUE(w.load());
    w.cmdNouveauPret();
    w.criterion(0)->setChecked(true);
    // The call-number box upper-cases what is typed and drops blanks: "r 001" becomes "R001".
    ui::TextBox* cote = w.criterionBox(0);
    type(cote, QStringLiteral("r 001"));
    EXPECT_EQ(cote->text(), "R001");
    bool chooserShown = false;
    w.setBookChooser([&chooserShown] {
        chooserShown = true;
        globals::Choix_Recherche = -1;
    });
    w.cmdRecherche();
    // A call number that matches exactly one title goes straight to the loan tab, without asking
    // the chooser.
    EXPECT_FALSE(chooserShown);
    EXPECT_EQ(w.loanTabs()->currentIndex(), 1);
    EXPECT_EQ(w.label(27)->text(), "R001");
    EXPECT_EQ(w.label(28)->text(), "Le Rouge et le Noir");
}

TEST_F(LoanWindows, ASubscriberWithoutACardIsRefusedALoan)
{
    // Older data: a subscriber written before cards were required.
    const qint64 sansCarte = addSubscriber({.nom = "ZITOUNI", .prenom = "Nadia", .classe = 2});
    exec(QStringLiteral("update abonne set carte = Null where Num = ?"), {sansCarte});
    globals::Texte_Temp_2 = QString::number(sansCarte);
    lib::Abonnes w;
    ASSERT_TRUE(w.load());
    w.cmdNouveauPret();
    EXPECT_EQ(texts(), QStringList{"Prêt impossible : cet abonné n'a pas de numéro de carte"});
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_FALSE(shown(w.loanTabs(), &w));
    // The validation asks again, whatever road led to it.
    messages->clear();
    // Drives the loan desk directly, past the window: the second criterion is the title, and
    // "Peste" finds one book.
    lib::LoanDesk& d = w.file().loans();
    d.criteria = {false, true, false, false};
    d.titreText = QStringLiteral("Peste");
    ASSERT_TRUE(d.Recherche_Livre());
    d.loanDate = QStringLiteral("10/01/2025");
    // lend() checks the card again and writes no loan.
    EXPECT_FALSE(d.lend());
    EXPECT_EQ(texts(), QStringList{"Prêt impossible : cet abonné n'a pas de numéro de carte"});
    EXPECT_EQ(count(QStringLiteral("pret")), 0);
}

TEST_F(LoanWindows, TheSubscriberFilePassesOverItsCardBox)
{
    globals::Texte_Temp_2 = QString::number(benali);
    lib::Abonnes w;
    ASSERT_TRUE(w.load());
    w.show();
    QApplication::setActiveWindow(&w);
    lib::SubscriberForm* f = w.form();
    f->box(lib::BoxAdresse)->setFocus();
    // The card box cannot be edited here, so Down from the address goes to the surname and Up from
    // the surname comes back to the address.
    press(f->box(lib::BoxAdresse), Qt::Key_Down);
    EXPECT_TRUE(f->box(lib::BoxNom)->hasFocus());
    press(f->box(lib::BoxNom), Qt::Key_Up);
    EXPECT_TRUE(f->box(lib::BoxAdresse)->hasFocus());
}

namespace {

// No box of the form lies under another box or under the sex frame, so every box can be seen.
void expectBoxesClear(QWidget& window, lib::SubscriberForm* f)
{
    // Maps a widget's top-left corner into window coordinates, so boxes in different frames can be
    // compared.
    const auto place = [&](QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
    const QRect sexe = place(window.findChild<QWidget*>(QStringLiteral("SSFrame2")));
    const lib::SubscriberBox boxes[6] = {lib::BoxCarte, lib::BoxNom,  lib::BoxPrenom,
                                         lib::BoxNaissance, lib::BoxLieu, lib::BoxAdresse};
    // Each pair of boxes is checked once, along with each box against the sex frame.
    for (int i = 0; i < 6; ++i) {
        const QRect r = place(f->box(boxes[i]));
        EXPECT_FALSE(r.intersects(sexe)) << "box " << i;
        for (int j = i + 1; j < 6; ++j)
            EXPECT_FALSE(r.intersects(place(f->box(boxes[j])))) << "boxes " << i << " and " << j;
    }
    // The frame lies between the first name and the birth date.
    EXPECT_LT(place(f->box(lib::BoxPrenom)).bottom(), sexe.top());
    EXPECT_LT(sexe.bottom(), place(f->box(lib::BoxNaissance)).top());
}

}  // namespace

TEST_F(LoanWindows, TheSexFrameLeavesEveryBoxInSight)
{
    lib::Abonne_N n;
    ASSERT_TRUE(n.load());
    expectBoxesClear(n, n.form());
    globals::Texte_Temp_2 = QString::number(benali);
    lib::Abonnes w;
    ASSERT_TRUE(w.load());
    expectBoxesClear(w, w.form());
}

TEST_F(LoanWindows, TheSubscriberFileInArabic)
{
    globals::Langue_Courante = 1;
    globals::Texte_Temp_2 = QString::number(haddad);
    lib::Abonnes w;
    ASSERT_TRUE(w.load());
    // Label 9, the status, button 0, the first tab and label 15 follow the language.
    EXPECT_EQ(w.label(9)->text(), "رقم البطاقة");
    EXPECT_EQ(w.form()->status(0)->text(), "طـالـب");
    EXPECT_EQ(w.button(0)->text(), "إعـارة");
    EXPECT_EQ(w.loanTabs()->tabText(0), "بـحـث");
    EXPECT_EQ(w.label(15)->text(), "المدة");
    // The heading and the field labels stay French.
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label3"))->text(), "Modification");
    EXPECT_EQ(w.label(0)->text(), "Nom");
    // The file shows a teacher, so no class frame is shown.
    EXPECT_FALSE(shown(w.form()->classFrame(), &w));
}

TEST_F(LoanWindows, AFileForNoSubscriberIsNeverShown)
{
    globals::Texte_Temp_2 = QString();
    // With no parent window given, no file is shown and Texte_Temp_2 becomes "-1".
    lib::showSubscriberFile(nullptr);
    EXPECT_EQ(globals::Texte_Temp_2, "-1");
}

// ---------------------------------------------------------------- rech_abon

TEST_F(LoanWindows, TheChooserWindowChoosesAndCancels)
{
    lib::rech_abon w;
    w.load();
    // The chooser lists the two current subscribers, not the removed one, and highlights the
    // first.
    EXPECT_EQ(w.grid()->rowCount(), 2);
    EXPECT_EQ(w.grid()->highlightedRow(), 0);
    // The criteria panel hides the other criterion and the choice.
    w.cmdAutreCritere();
    EXPECT_FALSE(shown(w.command(0), &w));
    EXPECT_FALSE(shown(w.command(1), &w));
    EXPECT_TRUE(shown(w.command(2), &w));
    // The name part "dad" leaves only the teacher.
    w.partBox(0)->setText(QStringLiteral("dad"));
    w.cmdRechercher();
    EXPECT_FALSE(shown(w.criteriaPanel(), &w));
    ASSERT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->text(0, 0), "P1");
    emit w.grid()->rowDoubleClicked(0);
    // A double-click sets Carte_Choisie and sets Choix_Recherche to 1.
    EXPECT_EQ(globals::Carte_Choisie, "P1");
    EXPECT_EQ(globals::Choix_Recherche, 1);

    lib::rech_abon again;
    again.load();
    // Cancelling sets Choix_Recherche to -1 and keeps the previous Carte_Choisie.
    again.cmdAnnuler();
    EXPECT_EQ(globals::Choix_Recherche, -1);
    EXPECT_EQ(globals::Carte_Choisie, "P1");
}

// At its size, which a 1024 x 768 screen holds, the chooser shows every column whole in either
// language: the card and the birth date with their headings, the names in what they leave, and
// nothing to scroll sideways.
TEST_F(LoanWindows, TheChooserShowsEveryColumnWhole)
{
    // A long card and long names, so the columns are at their widest.
    addSubscriber({.carte = "E2024-0417", .nom = "BOUABDELLAH", .prenom = "Abdelkader", .naissance = QDate(2008, 12, 28)});
    for (const int language : {-1, 1}) {
        SCOPED_TRACE(language == 1 ? "Arabic" : "French");
        globals::Langue_Courante = language;
        lib::rech_abon w;
        w.load();
        w.show();
        // Lets the layout settle before the sizes are read.
        QCoreApplication::processEvents();
        EXPECT_LE(w.frameGeometry().width(), 1024);
        EXPECT_LE(w.frameGeometry().height(), 768);
        ui::Grid* grid = w.grid();
        ASSERT_EQ(grid->text(2, 3), "28/12/2008");
        int sum = 0;
        for (int c = 0; c < grid->columnCount(); ++c)
            sum += grid->columnWidth(c);
        // The columns together fit in the viewport, so there is nothing to scroll sideways.
        EXPECT_LE(sum, grid->viewport()->width());
        // Allows the focus frame's margin plus one pixel on each side of the text. If the margin
        // metric is 2, the room added is 6.
        const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        for (const int c : {0, 3}) {
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << "heading " << c;
            for (int r = 0; r < grid->rowCount(); ++r)
                EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(grid->text(r, c)) + margin)
                    << grid->text(r, c).toStdString();
        }
    }
    // Restores the French setting so later tests start from it.
    globals::Langue_Courante = -1;
}

// Where several titles match, the subscriber file asks the program's book chooser, over
// itself: the title handed back is the one offered for the loan; a chooser closed without a
// choice leaves the search as it was, whatever an earlier search chose.
TEST_F(LoanWindows, TheSubscriberFileOffersTheTitleTheBookChooserHandsBack)
{
    // Puts back the default book chooser even when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { lib::replaceBookChooser({}); }
    } restore;
    globals::Texte_Temp_2 = QString::number(benali);
    lib::Abonnes w;
    ASSERT_TRUE(w.load());
    w.cmdNouveauPret();
    w.criterion(3)->setChecked(true);
    w.list(1)->selectKey(roman);  // both titles

    QWidget* over = nullptr;
    QString asked;
    globals::Cote_Choisie = QStringLiteral("A1");
    // A stale choice left by an earlier search must not be taken for this search's choice.
    globals::Choix_Recherche = 1;  // left by an earlier search
    // The stub records the parent it was given and the query passed in Texte_Temp_1, and chooses
    // nothing.
    lib::replaceBookChooser([&](QWidget* parent) {
        over = parent;
        asked = globals::Texte_Temp_1;
    });
    w.cmdRecherche();
    EXPECT_EQ(over, &w);
    EXPECT_EQ(asked, "select * from livre where suppr = False and theme = ?");
    // Since the stub chose nothing, the search stays on the first tab and no call number is
    // offered.
    EXPECT_EQ(w.loanTabs()->currentIndex(), 0);
    EXPECT_TRUE(w.label(27)->text().isEmpty());

    lib::replaceBookChooser([](QWidget*) {
        globals::Cote_Choisie = QStringLiteral("B2");
        globals::Choix_Recherche = 1;
    });
    w.cmdRecherche();
    EXPECT_EQ(w.loanTabs()->currentIndex(), 1);
    EXPECT_EQ(w.label(27)->text(), "B2");
    EXPECT_EQ(w.label(29)->text(), "Camus");
}

// ---------------------------------------------------------------- the main window

TEST_F(LoanWindows, TheProgramRegistersItsSubscriberWindows)
{
    // With the program windows removed, Form1 disables the subscriber menu.
    libtest::removeProgramWindows();
    {
        lib::Form1 before;
        EXPECT_FALSE(before.menu(QStringLiteral("mnu_abonnes"))->isEnabled());
    }
    // Installs the program windows for the rest of this scope.
    const libtest::InstalledProgramWindows installed;
    {
        lib::Form1 after;
        EXPECT_TRUE(after.menu(QStringLiteral("mnu_abonnes"))->isEnabled());
        EXPECT_TRUE(after.menu(QStringLiteral("mnu_reintegr"))->isEnabled());
        EXPECT_TRUE(after.findChild<QWidget*>(QStringLiteral("Image5_3"))->isEnabled());
        // Re-admission keeps its guard while nobody is removed.
        exec(QStringLiteral("update abonne set suppr = False"));
        after.menu(QStringLiteral("mnu_reintegr"))->trigger();
        EXPECT_EQ(texts(), QStringList{"Aucun abonné radié"});
    }
}
