// The subscriber entry windows' work: the new subscriber (Abonne_N) and the subscriber file
// (Abonnes) with their saves through the second handle.
#include "test_loans_fixture.h"

#include "library/loans/new_subscriber.h"
#include "library/loans/subscriber_file.h"

using lib::NewSubscriber;
using lib::SubscriberFile;
using lib::SubscriberSave;

namespace {

// Returns the name of the entry at position i of the class choices. The cast to size_t means i
// must be zero or more and inside the list, since nothing here checks it.
QString nameOfClass(const lib::ClassChoices& c, int i)
{
    return c.entries()[size_t(i)].name;
}

}  // namespace

// ---------------------------------------------------------------- new subscriber

class NewSubscriberTest : public LoansTest {
protected:
    // Sets Texte_Temp_2 to "-1" before the window model is built, so each test can tell a save
    // that handed a row back (which replaces it) from one that did not (which leaves it). load()
    // must run before any entry field is set, because it fills the class choices and presets the
    // entry.
    std::unique_ptr<NewSubscriber> open()
    {
        globals::Texte_Temp_2 = QStringLiteral("-1");
        auto n = std::make_unique<NewSubscriber>();
        n->load();
        return n;
    }
};

// With the fixture's classes the list holds three entries, " 2AS" first and " 4AM" last. A fresh
// entry takes the first listed class (class number 3) and starts as a male pupil.
TEST_F(NewSubscriberTest, OpensWithTheFirstClassOfTheHighestCycle)
{
    auto n = open();
    ASSERT_EQ(n->classes().size(), 3);
    EXPECT_EQ(nameOfClass(n->classes(), 0), " 2AS");
    EXPECT_EQ(nameOfClass(n->classes(), 2), " 4AM");
    EXPECT_EQ(n->entry.classe, 3);
    EXPECT_EQ(n->entry.classeNom, " 2AS");
    EXPECT_TRUE(n->entry.etudiant);
    EXPECT_TRUE(n->entry.masculin);
}

namespace {

// One save case: what the entry holds before the save, and the values that the abonne row and the
// handed-back slots must hold afterwards.
struct NewCase {
    const char* name;
    bool etudiant;
    int classIndex;  // -1: the preset class
    const char* naissance;
    bool masculin;
    // When set, every row of Classes is deleted before the window opens, so load() finds no class
    // to preset.
    bool noClasses;
    // expected row
    int proffession, numClasse, niveau, cycle, sexe;
    // Expected D_naiss: a QDate for a typed birth date, a null QVariant when the box is left
    // blank.
    QVariant dNaiss;
    // Expected text of the sixth handed slot. It is the class name for a pupil, the address for a
    // teacher, and "/" for a pupil with no class at all.
    const char* slot6;
};

class NewSubscriberSave : public NewSubscriberTest, public ::testing::WithParamInterface<NewCase> {};

}  // namespace

TEST_P(NewSubscriberSave, WritesTheRowAndHandsItBack)
{
    const NewCase& c = GetParam();
    // The classes must go before open(), because load() reads them.
    if (c.noClasses)
        exec(QStringLiteral("Delete * from Classes"));
    auto n = open();
    // The card, surname and address carry blanks around them, so the row checks below show that
    // the save trims them.
    n->entry.carte = QStringLiteral(" E10 ");
    n->entry.nom = QStringLiteral("BENALI ");
    n->entry.prenom = QStringLiteral("Karim");
    n->entry.naissance = QString::fromLatin1(c.naissance);
    n->entry.adresse = QStringLiteral(" 3 rue des Oliviers ");
    n->entry.etudiant = c.etudiant;
    n->entry.masculin = c.masculin;
    // A class index of -1 keeps the class that load() preset; any other index is chosen from the
    // list, as a user would choose it.
    if (c.classIndex >= 0)
        n->chooseClass(c.classIndex);

    ASSERT_EQ(n->save(), SubscriberSave::Saved);
    EXPECT_EQ(texts(), QStringList{"Enregistrement effectué avec succès"});
    EXPECT_EQ(messages->last().title, "DIVAREDAD");
    ASSERT_TRUE(globals::Base_Principale.isOpen());
    // lastNum gives the newest Num of abonne, which is the row this save wrote. Texte_Temp_2 must
    // hold that number after one leading blank: Num 7 is handed back as " 7".
    const qint64 num = lastNum(QStringLiteral("abonne"));
    EXPECT_EQ(globals::Texte_Temp_2, QStringLiteral(" %1").arg(num));
    db::Recordset rs = globals::Base_Principale.openRecordset(QStringLiteral("select * from abonne where Num = ?"),
                                                              db::RecordsetType::Snapshot, {num});
    EXPECT_EQ(rs.text("carte"), "E10");
    EXPECT_EQ(rs.text("nom"), "BENALI");
    EXPECT_EQ(rs.text("adresse"), "3 rue des Oliviers");
    // No place of birth is ever typed, so L_naiss reads back as empty text.
    EXPECT_EQ(rs.field("L_naiss").toString(), "");
    EXPECT_EQ(rs.field("proffession").toInt(), c.proffession);
    EXPECT_EQ(rs.field("num_classe").toInt(), c.numClasse);
    EXPECT_EQ(rs.field("niveau").toInt(), c.niveau);
    EXPECT_EQ(rs.field("Cycle").toInt(), c.cycle);
    EXPECT_EQ(rs.field("sexe").toInt(), c.sexe);
    EXPECT_FALSE(rs.field("suppr").toBool());
    // The birth date is read day first: "05/11/1995" is stored as 5 November 1995, and a blank box
    // stores a null value.
    EXPECT_EQ(rs.field("D_naiss"), c.dNaiss);
    // The recordset is closed before the slots are read, so the checks below do not depend on it
    // staying open.
    rs.close();
    // Each handed slot is padded to 40 characters, so the checks compare trimmed text.
    EXPECT_EQ(slot(1).size(), 40);
    EXPECT_EQ(slot(1).trimmed(), "E10");
    EXPECT_EQ(slot(2).trimmed(), "BENALI");
    EXPECT_EQ(slot(3).trimmed(), "Karim");
    EXPECT_EQ(slot(4).trimmed(), QString::fromLatin1(c.naissance).trimmed());
    EXPECT_EQ(slot(5).trimmed(), c.etudiant ? "Etudiant" : "Enseignant");
    EXPECT_EQ(slot(6).trimmed(), QString::fromUtf8(c.slot6));
}

// Traced through the cases. The preset class " 2AS" is stored as class 3 with niveau 2 and Cycle
// 2, and a male subscriber has sexe 0. Choosing index 2 (" 4AM") gives class 1, niveau 4 and Cycle
// 1, and a female subscriber has sexe 1. A teacher stores proffession 1, num_classe -1 and zero
// niveau and Cycle, even though a class was chosen. A pupil with no classes stores -1 and hands
// "/".
INSTANTIATE_TEST_SUITE_P(
    Cases, NewSubscriberSave,
    ::testing::Values(
        NewCase{"PupilOfThePresetClass", true, -1, "05/11/1995", true, false, 0, 3, 2, 2, 0, QDate(1995, 11, 5), "2AS"},
        NewCase{"PupilOfAChosenClass", true, 2, "", false, false, 0, 1, 4, 1, 1, QVariant(), "4AM"},
        NewCase{"TeacherWritesNoClass", false, 1, "", true, false, 1, -1, 0, 0, 0, QVariant(),
                "3 rue des Oliviers"},
        NewCase{"PupilWithoutAnyClass", true, -1, "", true, true, 0, -1, 0, 0, 0, QVariant(), "/"}),
    [](const ::testing::TestParamInfo<NewCase>& info) { return std::string(info.param.name); });

namespace {

// One refused entry: the card, surname and birth-date text that were typed, and the single message
// the save must show.
struct RefusalCase {
    const char* name;
    const char* carte;
    const char* nom;
    const char* naissance;
    const char* message;
};

class NewSubscriberRefusal : public NewSubscriberTest, public ::testing::WithParamInterface<RefusalCase> {};

}  // namespace

TEST_P(NewSubscriberRefusal, WritesNothingAndKeepsTheEntry)
{
    const RefusalCase& c = GetParam();
    // This removed subscriber still holds card R1, so the card must be refused even though the row
    // is marked suppr.
    addSubscriber({.carte = "R1", .nom = "DUPONT", .prenom = "Ali", .suppr = true});
    // This row holds a quote in its card and has a null surname, to test how the refusal message
    // shows a missing surname.
    exec(QStringLiteral("update abonne set nom = Null where Num = ?"), {addSubscriber({.carte = "N'1", .prenom = "Lina"})});
    const int before = count(QStringLiteral("abonne"));
    auto n = open();
    n->entry.carte = QString::fromUtf8(c.carte);
    n->entry.nom = QString::fromUtf8(c.nom);
    n->entry.prenom = QStringLiteral("Karim");
    n->entry.naissance = QString::fromLatin1(c.naissance);
    // The reset comes after open() and before save(), so a refusal must leave exactly this "-1".
    globals::Texte_Temp_2 = QStringLiteral("-1");

    EXPECT_EQ(n->save(), SubscriberSave::Refused);
    EXPECT_EQ(texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    EXPECT_EQ(messages->last().title, "ATTENTION");
    EXPECT_EQ(count(QStringLiteral("abonne")), before);
    EXPECT_EQ(globals::Texte_Temp_2, "-1");
    // The typed card is kept, so the user can correct the entry in place.
    EXPECT_EQ(n->entry.carte, QString::fromUtf8(c.carte));
    // A later save of a corrected entry goes through.
    n->entry.carte = QStringLiteral("OK9");
    n->entry.nom = QStringLiteral("BENALI");
    n->entry.naissance.clear();
    messages->clear();
    EXPECT_EQ(n->save(), SubscriberSave::Saved);
}

// For a card that is already taken, the message joins surname and first name with two blanks. A
// null surname shows as "? ? ? ?" before the first name.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewSubscriberRefusal,
    ::testing::Values(RefusalCase{"BlankSurname", "E1", "  ", "", "Saisie incomplète"},
                      RefusalCase{"BlankCard", " ", "BENALI", "", "Saisie incomplète"},
                      RefusalCase{"ImpossibleBirthDate", "E1", "BENALI", "31/02/2001", "Date Incorrecte"},
                      // Kept in its box after its refusal on leaving: never stored as none.
                      RefusalCase{"BirthDateWithoutYear", "E1", "BENALI", "05/11/", "Date Incorrecte"},
                      RefusalCase{"CardOfARemovedSubscriber", "R1", "BENALI", "",
                                  "Numéro de carte déjà attribué à l'abonné : DUPONT  Ali"},
                      RefusalCase{"CardWithAQuoteOfOneWithoutSurname", "N'1", "BENALI", "",
                                  "Numéro de carte déjà attribué à l'abonné : ? ? ? ?  Lina"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The database engine refuses the save here, not the entry checks. The window model must report
// Failed, leave Texte_Temp_2 at "-1" and keep working afterwards.
TEST_F(NewSubscriberTest, AnEngineErrorKeepsTheWindowWithTheDatabaseOpen)
{
    auto n = open();
    n->entry.carte = QStringLiteral("E20");
    n->entry.nom = QString(25, u'X');  // longer than the field: the engine refuses it
    n->entry.prenom = QStringLiteral("Karim");
    EXPECT_EQ(n->save(), SubscriberSave::Failed);
    ASSERT_EQ(messages->count(), 1);
    // Only the start of the engine's error text is checked, since the rest of it comes from the
    // engine.
    EXPECT_TRUE(messages->last().text.startsWith("Erreur N° 3163"));
    EXPECT_EQ(globals::Texte_Temp_2, "-1");
    // After the failure, Base_Principale is open again and Base_Temp is closed.
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    EXPECT_FALSE(globals::Base_Temp.isOpen());
    EXPECT_EQ(count(QStringLiteral("abonne")), 0);
    // The window goes on: the card test and the class list work on the reopened handle.
    n->entry.nom = QStringLiteral("BENALI");
    messages->clear();
    EXPECT_EQ(n->save(), SubscriberSave::Saved);
    // The retried save stores niveau 2, which belongs to the preset class. This shows the class
    // list was still there after the failure.
    EXPECT_EQ(field(QStringLiteral("select niveau from abonne where carte = 'E20'")).toInt(), 2);
}

// ---------------------------------------------------------------- subscriber file

class SubscriberFileTest : public LoansTest {
protected:
    // SetUp adds two subscribers. The pupil is in class 2, born 9 April 2008, with sexe 1. The
    // teacher has proffession 1 and an address.
    void SetUp() override
    {
        LoansTest::SetUp();
        pupil = addSubscriber({.carte = "E1", .nom = "BENALI", .prenom = "Karim", .classe = 2,
                               .naissance = QDate(2008, 4, 9), .sexe = 1});
        teacher = addSubscriber({.carte = "P1", .nom = "HADDAD", .prenom = "Samia", .proffession = 1,
                                 .adresse = "Cité 5"});
    }
    // The subscriber number is passed to load() through Texte_Temp_2, and load() must succeed for
    // the number given.
    std::unique_ptr<SubscriberFile> open(qint64 num)
    {
        globals::Texte_Temp_2 = QString::number(num);
        auto f = std::make_unique<SubscriberFile>();
        EXPECT_TRUE(f->load());
        return f;
    }
    // Reads one field of an abonne row. The field name is put into the SQL text, and the row
    // number is bound as a parameter.
    QVariant stored(const char* fieldName, qint64 num)
    {
        return field(QStringLiteral("select %1 from abonne where Num = ?").arg(QString::fromLatin1(fieldName)), {num});
    }
    qint64 pupil = 0, teacher = 0;
};

// A stored date is shown day first, and sexe 1 shows as not male. Class 2 shows as " 1AS". A
// pupil's loan limit is 2, and right after load() nothing counts as modified.
TEST_F(SubscriberFileTest, ShowsAPupilWithHisClassAndTheLimitOfPupils)
{
    auto f = open(pupil);
    EXPECT_EQ(f->entry.carte, "E1");
    EXPECT_EQ(f->entry.nom, "BENALI");
    EXPECT_EQ(f->entry.naissance, "09/04/2008");
    EXPECT_TRUE(f->entry.etudiant);
    EXPECT_FALSE(f->entry.masculin);
    EXPECT_EQ(f->entry.classe, 2);
    EXPECT_EQ(f->entry.classeNom, " 1AS");
    EXPECT_EQ(f->loanLimit(), 2);
    EXPECT_EQ(f->storedProfession(), 0);
    EXPECT_FALSE(f->modified());
}

// A teacher's class is hidden but set to the first listed class (3), and a teacher's loan limit is
// 3.
TEST_F(SubscriberFileTest, ATeachersHiddenClassIsTheFirstOfTheList)
{
    auto f = open(teacher);
    EXPECT_FALSE(f->entry.etudiant);
    EXPECT_EQ(f->entry.adresse, "Cité 5");
    EXPECT_EQ(f->entry.classe, 3);
    EXPECT_EQ(f->loanLimit(), 3);
}

// A num_classe that no row of Classes has (99 here) loads as no class with an empty name.
TEST_F(SubscriberFileTest, APupilOfAClassThatNoLongerExistsShowsNone)
{
    exec(QStringLiteral("update abonne set num_classe = 99 where Num = ?"), {pupil});
    auto f = open(pupil);
    EXPECT_FALSE(f->entry.classe);
    EXPECT_EQ(f->entry.classeNom, "");
}

TEST_F(SubscriberFileTest, ANumberThatIsNoSubscriberHandsBackMinusOne)
{
    // Both a number that matches no row and an empty text make load() fail and set Texte_Temp_2 to
    // "-1".
    for (const char* handed : {"9999", ""}) {
        globals::Texte_Temp_2 = QString::fromLatin1(handed);
        SubscriberFile f;
        EXPECT_FALSE(f.load());
        EXPECT_EQ(globals::Texte_Temp_2, "-1");
    }
}

TEST_F(SubscriberFileTest, NothingChangedSavesNothingAndSaysNothing)
{
    auto f = open(pupil);
    // Blanks around a value, or a value typed back, are no change.
    f->entry.nom = QStringLiteral(" BENALI ");
    f->entry.prenom = QStringLiteral("Karimo");
    f->entry.prenom = QStringLiteral("Karim");
    // The change test compares trimmed values with what was loaded, so only the final text
    // matters.
    EXPECT_FALSE(f->modified());
    globals::Texte_Temp_2 = QStringLiteral("-1");
    // Unchanged shows no message and leaves Texte_Temp_2 untouched.
    EXPECT_EQ(f->save(), SubscriberSave::Unchanged);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(globals::Texte_Temp_2, "-1");
}

namespace {

// One save case for the subscriber file: which subscriber is opened, whether Classes is emptied,
// the edit made, and the expected fields and fifth and sixth slots.
struct FileCase {
    const char* name;
    bool teacherFirst;  // open the teacher rather than the pupil
    bool noClasses;
    // Applied to the window model between load() and save().
    std::function<void(SubscriberFile&)> edit;
    int proffession, numClasse, niveau, cycle;
    const char* slot5;
    const char* slot6;
};

class SubscriberFileSave : public SubscriberFileTest, public ::testing::WithParamInterface<FileCase> {};

}  // namespace

TEST_P(SubscriberFileSave, WritesTheChangesAndHandsTheRowBack)
{
    const FileCase& c = GetParam();
    // Classes is emptied after SetUp has added the subscribers but before the file loads.
    if (c.noClasses)
        exec(QStringLiteral("Delete * from Classes"));
    const qint64 num = c.teacherFirst ? teacher : pupil;
    auto f = open(num);
    c.edit(*f);
    // The edit must count as a change, or the save would answer Unchanged.
    ASSERT_TRUE(f->modified());
    ASSERT_EQ(f->save(), SubscriberSave::Saved);
    EXPECT_EQ(texts(), QStringList{"Sauvegarde efféctuée avec succès"});
    EXPECT_EQ(messages->last().title, "EL SORVANE");
    ASSERT_TRUE(globals::Base_Principale.isOpen());
    // The row number comes back with blanks around it, so it is trimmed before the comparison.
    EXPECT_EQ(globals::Texte_Temp_2.trimmed(), QString::number(num));
    EXPECT_EQ(stored("proffession", num).toInt(), c.proffession);
    EXPECT_EQ(stored("num_classe", num).toInt(), c.numClasse);
    EXPECT_EQ(stored("niveau", num).toInt(), c.niveau);
    EXPECT_EQ(stored("Cycle", num).toInt(), c.cycle);
    // The card is never changed by the file's save.
    EXPECT_EQ(stored("carte", num).toString(), c.teacherFirst ? "P1" : "E1");
    EXPECT_EQ(slot(1).trimmed(), c.teacherFirst ? "P1" : "E1");
    EXPECT_EQ(slot(5).trimmed(), QString::fromLatin1(c.slot5));
    EXPECT_EQ(slot(6).trimmed(), QString::fromUtf8(c.slot6));
}

// Traced through the cases. Changing the pupil's surname keeps class 2, niveau 1 and Cycle 2.
// chooseClass(2) gives class 1, niveau 4 and Cycle 1. A pupil made teacher keeps num_classe 2 but
// stores niveau and Cycle 7, and hands the address as slot 6. A teacher made pupil takes the first
// class (3, niveau 2, Cycle 2). Without any class, or when the pupil's class has vanished,
// num_classe becomes -1 with niveau and Cycle 7, and slot 6 is "/" or empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubscriberFileSave,
    ::testing::Values(
        FileCase{"SurnameOfAPupil", false, false, [](SubscriberFile& f) { f.entry.nom = QStringLiteral("BENALIA"); },
                 0, 2, 1, 2, "Etudiant", "1AS"},
        FileCase{"AnotherClass", false, false, [](SubscriberFile& f) { f.chooseClass(2); }, 0, 1, 4, 1, "Etudiant",
                 "4AM"},
        FileCase{"PupilMadeTeacherKeepsHisClassFields", false, false,
                 [](SubscriberFile& f) {
                     f.entry.etudiant = false;
                     f.entry.adresse = QStringLiteral("Bloc 2");
                 },
                 1, 2, 7, 7, "Enseignant", "Bloc 2"},
        FileCase{"TeacherMadePupilTakesTheFirstClass", true, false,
                 [](SubscriberFile& f) { f.entry.etudiant = true; }, 0, 3, 2, 2, "Etudiant", "2AS"},
        FileCase{"TeacherMadePupilWithoutAnyClass", true, true, [](SubscriberFile& f) { f.entry.etudiant = true; },
                 0, -1, 7, 7, "Etudiant", "/"},
        FileCase{"PupilOfAVanishedClassIsSavedWithoutClass", false, true,
                 [](SubscriberFile& f) { f.entry.masculin = true; }, 0, -1, 7, 7, "Etudiant", ""}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// A birth date typed in part stays in its box after its refusal on leaving: the save refuses it
// rather than store none; a blank one is stored as none.
TEST_F(SubscriberFileTest, ABirthDateTypedInPartIsRefusedABlankOneStoredAsNone)
{
    auto f = open(pupil);
    f->entry.naissance = QStringLiteral("12/05/");
    // The partial date is refused at save time instead of being stored as no date.
    EXPECT_EQ(f->save(), SubscriberSave::Refused);
    EXPECT_EQ(messages->last().text, "Date Incorrecte");
    f->entry.naissance.clear();
    ASSERT_EQ(f->save(), SubscriberSave::Saved);
    // Clearing the box stores a null D_naiss.
    EXPECT_TRUE(stored("D_naiss", pupil).isNull());
}

TEST_F(SubscriberFileTest, RefusalsKeepTheWindowAndTheDatabase)
{
    auto f = open(pupil);
    // 31/02 is not a real date, so it is refused. The stored date stays 9 April 2008, and the
    // typed text stays in the entry.
    f->entry.naissance = QStringLiteral("31/02/2001");
    EXPECT_EQ(f->save(), SubscriberSave::Refused);
    EXPECT_EQ(texts(), QStringList{"Date Incorrecte"});
    EXPECT_EQ(stored("D_naiss", pupil).toDate(), QDate(2008, 4, 9));
    EXPECT_EQ(f->entry.naissance, "31/02/2001");
    EXPECT_TRUE(globals::Base_Principale.isOpen());

    // A subscriber without a card cannot be saved here, whatever changed.
    exec(QStringLiteral("update abonne set carte = Null where Num = ?"), {pupil});
    auto g = open(pupil);
    // A null card loads as empty text.
    EXPECT_EQ(g->entry.carte, "");
    g->entry.nom = QStringLiteral("BENALIA");
    messages->clear();
    EXPECT_EQ(g->save(), SubscriberSave::Refused);
    EXPECT_EQ(texts(), QStringList{"Saisie incomplète"});
    // The refused save leaves the stored surname unchanged.
    EXPECT_EQ(stored("nom", pupil).toString(), "BENALI");
}

TEST_F(SubscriberFileTest, ASubscriberGoneMeanwhileAbortsTheSave)
{
    auto f = open(pupil);
    f->entry.nom = QStringLiteral("BENALIA");
    // The row is deleted after load() and before save(), so the save finds no subscriber to
    // update.
    exec(QStringLiteral("delete from abonne where Num = ?"), {pupil});
    EXPECT_EQ(f->save(), SubscriberSave::Aborted);
    EXPECT_EQ(texts(), QStringList{"Enregistrement avorté"});
    EXPECT_EQ(messages->last().title, "EL SORVANE");
    EXPECT_EQ(globals::Texte_Temp_2, "-1");
    EXPECT_TRUE(globals::Base_Principale.isOpen());
}

TEST_F(SubscriberFileTest, AnEngineErrorKeepsTheWindowOnTheReopenedDatabase)
{
    auto f = open(pupil);
    // 30 characters is more than the engine accepts for the first name.
    f->entry.prenom = QString(30, u'K');
    EXPECT_EQ(f->save(), SubscriberSave::Failed);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_TRUE(messages->last().text.startsWith("Erreur N° 3163"));
    EXPECT_EQ(globals::Texte_Temp_2, "-1");
    EXPECT_TRUE(globals::Base_Principale.isOpen());
    EXPECT_EQ(stored("prenom", pupil).toString(), "Karim");
    // Rs_Abonne stands on the subscriber's row again, and the classes are there.
    ASSERT_TRUE(lib::Rs_Abonne.isOpen());
    // Rs_Abonne must be open again and stand on the same Num after the failure, or the retried
    // save below would have no row to update.
    EXPECT_EQ(lib::Rs_Abonne.field("Num").toLongLong(), pupil);
    EXPECT_EQ(f->classes().size(), 3);
    f->entry.prenom = QStringLiteral("Karima");
    messages->clear();
    EXPECT_EQ(f->save(), SubscriberSave::Saved);
    EXPECT_EQ(stored("prenom", pupil).toString(), "Karima");
}
