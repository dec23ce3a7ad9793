// The library database: the template made from code, the opening with its structure checks
// and upgrades (old layouts, half-done upgrades), and the refusal of a damaged file.
#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "library/base/library_db.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Names come in their stored order, so layouts can be compared position by position.
QStringList fieldNames(const db::TableDef& def)
{
    QStringList names;
    for (const db::FieldDef& f : def.fields)
        names << f.name;
    return names;
}

// Matches field names without regard to case and returns null when the field is absent.
const db::FieldDef* findField(const db::TableDef& def, const QString& name)
{
    for (const db::FieldDef& f : def.fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

class LibDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The opening finds Redoreve.mdb in the program directory, here the temporary directory;
        // the first test checks Chemin_Base against path_.
        qputenv("ECOLE_PROGRAM_DIR", dir_.path().toUtf8());
        qputenv("ECOLE_SYSTEM_DIR", (dir_.path() + QStringLiteral("/sys")).toUtf8());
        path_ = dir_.path() + QStringLiteral("/Redoreve.mdb");
        globals::Espace_Travail = db::Workspace::local();
        // The hook counts calls instead of ending the process, so a refused database can still be
        // checked after the program would have quit.
        common::setEndProgramHook([this](int) { ++ends_; });
    }
    void TearDown() override
    {
        // The library base is closed first, then the temporary base, then the workspace they were
        // opened in.
        lib::Ferme_Base_Biblio();
        globals::Base_Temp.close();
        globals::Espace_Travail.close();
        common::setEndProgramHook(nullptr);
    }

    // Runs a statement on a handle of its own, as another program would.
    void run(const QString& sql, const QVariantList& params = {})
    {
        // A separate workspace and handle write the change to the file before the library opens
        // it.
        db::Workspace ws = db::Workspace::local();
        db::Database base = ws.openDatabase(path_);
        base.execute(sql, params);
        base.close();
    }
    // Reads the structure on a fresh handle, so it shows what the file holds once the library has
    // closed it.
    db::TableDef tableDef(const QString& table)
    {
        db::Workspace ws = db::Workspace::local();
        db::Database base = ws.openDatabase(path_);
        db::TableDef def = base.tableDef(table);
        base.close();
        return def;
    }
    // Collects one field from every row of the query, in recordset order.
    QVariantList column(const QString& sql, const QString& field)
    {
        QVariantList values;
        db::Workspace ws = db::Workspace::local();
        db::Database base = ws.openDatabase(path_);
        db::Recordset rs = base.openRecordset(sql, db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            values << rs.field(field);
        rs.close();
        base.close();
        return values;
    }
    // These rows are in the old layout, so the upgrade must give values to existing rows and not
    // only to new ones.
    void addOldRows()
    {
        run(QStringLiteral("Insert into abonne (carte, nom, proffession) values (?, ?, ?)"),
            {QStringLiteral("A1"), QStringLiteral("Benali"), 0});
        run(QStringLiteral("Insert into abonne (carte, nom, proffession) values (?, ?, ?)"),
            {QStringLiteral("A2"), QStringLiteral("Haddad"), 1});
        run(QStringLiteral("Insert into pret (carte, cote, date_pret) values (?, ?, ?)"),
            {QStringLiteral("A1"), QStringLiteral("R12"), QDate(2024, 10, 3)});
    }
    // Upgraded rows get -1 in the class and theme numbers and 0 in the other added fields, for
    // both subscribers and for the one loan.
    void expectUpgradedValues()
    {
        for (const char* f : {"Num_Classe"})
            EXPECT_EQ(column(QStringLiteral("select * from abonne"), QLatin1String(f)),
                      (QVariantList{-1, -1}));
        for (const char* f : {"Cycle", "Niveau", "Sexe"})
            EXPECT_EQ(column(QStringLiteral("select * from abonne"), QLatin1String(f)),
                      (QVariantList{0, 0}))
                << f;
        for (const char* f : {"Num_Theme", "Num_Classe"})
            EXPECT_EQ(column(QStringLiteral("select * from pret"), QLatin1String(f)),
                      (QVariantList{-1}))
                << f;
        for (const char* f : {"Cycle", "Niveau", "Sexe", "proffession", "Langue"})
            EXPECT_EQ(column(QStringLiteral("select * from pret"), QLatin1String(f)),
                      (QVariantList{0}))
                << f;
    }

    QTemporaryDir dir_;
    QString path_;
    int ends_ = 0;
};

TEST_F(LibDb, TemplateHoldsEveryTableAndOpensOnFirstRows)
{
    lib::createLibraryDatabase(path_);
    ui::MessageInterceptor messages;
    // The opening must leave these shared values as they were.
    globals::Tampon_Chaines[3] = QStringLiteral("kept");
    globals::Texte_Temp_2 = QStringLiteral(" 42");

    ASSERT_TRUE(lib::Ouvre_Base_Biblio());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(ends_, 0);
    // Canonical paths compare equal however each path was spelled.
    EXPECT_EQ(QFileInfo(globals::Chemin_Base).canonicalFilePath(),
              QFileInfo(path_).canonicalFilePath());
    EXPECT_EQ(globals::Tampon_Chaines[3], QStringLiteral("kept"));
    EXPECT_EQ(globals::Texte_Temp_2, QStringLiteral(" 42"));

    db::Database& base = globals::Base_Principale;
    // All seventeen tables of the template are checked by name.
    for (const char* t : {"livre", "inscri", "abonne", "pret", "Auteurs", "Themes", "Editeurs",
                          "Collections", "cond_pret", "Classes", "textes", "Tempon1", "Tempon2",
                          "Tempon3", "Sortie", "Langues", "utilisateurs"})
        EXPECT_TRUE(base.hasTable(QLatin1String(t))) << t;

    // The four lists are read by position.
    EXPECT_EQ(fieldNames(base.tableDef(QStringLiteral("Auteurs"))),
              (QStringList{"Num", "Auteurs", "A_auteurs"}));
    EXPECT_EQ(fieldNames(base.tableDef(QStringLiteral("Collections"))),
              (QStringList{"Num", "Collections", "A_Collections"}));
    EXPECT_EQ(fieldNames(base.tableDef(QStringLiteral("Classes"))),
              (QStringList{"Num", "Classe", "Cycle", "Niveau", "Ordre"}));
    EXPECT_EQ(fieldNames(base.tableDef(QStringLiteral("utilisateurs"))),
              (QStringList{"nom", "prenom", "cause_sortie", "fonction"}));
    // The inventory number is stored as an integer field.
    EXPECT_EQ(findField(base.tableDef(QStringLiteral("livre")), QStringLiteral("n_inscri"))->type,
              db::FieldType::Integer);
    // The Langues table holds a field with its own name.
    ASSERT_NE(findField(base.tableDef(QStringLiteral("Langues")), QStringLiteral("Langues")),
              nullptr);

    // The single rows, each start-up recordset on its first row.
    ASSERT_FALSE(globals::Rs_Cond_Pret.eof());
    // The loan conditions start with a positive number of days and of books.
    EXPECT_GT(globals::Rs_Cond_Pret.field(QStringLiteral("Nbre_jour_P")).toInt(), 0);
    EXPECT_GT(globals::Rs_Cond_Pret.field(QStringLiteral("Nbre_Livre_E")).toInt(), 0);
    ASSERT_FALSE(globals::Rs_Textes.eof());
    // Rs_Textes holds exactly one row, so one step past it reaches the end.
    globals::Rs_Textes.moveNext();
    EXPECT_TRUE(globals::Rs_Textes.eof());
    // The list of authors starts empty.
    EXPECT_TRUE(globals::Rs_Auteurs.eof());

    // Copies' inventory numbers are unique.
    base.execute(QStringLiteral("Insert into inscri (n_inscri, cote) values (?, ?)"),
                 {7, QStringLiteral("R1")});
    // A second copy with inventory number 7 must be refused with DuplicateKey, even under another
    // call number.
    try {
        base.execute(QStringLiteral("Insert into inscri (n_inscri, cote) values (?, ?)"),
                     {7, QStringLiteral("R2")});
        ADD_FAILURE() << "duplicate inventory number accepted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), db::err::DuplicateKey);
    }
}

TEST_F(LibDb, OldLayoutIsUpgradedAtFirstOpeningOnly)
{
    // The layout before the upgrades, with rows in it.
    lib::createLibraryDatabase(path_, lib::LibLayout::BeforeUpgrades);
    addOldRows();
    ui::MessageInterceptor messages;

    // The opening upgrades the file and then closes it, so the structure below is read back from
    // the file itself.
    ASSERT_TRUE(lib::Ouvre_Base_Biblio());
    lib::Ferme_Base_Biblio();
    EXPECT_EQ(messages.count(), 0);

    const QStringList abonne = fieldNames(tableDef(QStringLiteral("abonne")));
    // The added fields go at the end of each table in this order: four in abonne and seven in
    // pret.
    EXPECT_EQ(abonne.mid(abonne.size() - 4), (QStringList{"Num_Classe", "Cycle", "Niveau", "Sexe"}));
    const QStringList pret = fieldNames(tableDef(QStringLiteral("pret")));
    EXPECT_EQ(pret.mid(pret.size() - 7), (QStringList{"Num_Theme", "Num_Classe", "Cycle", "Niveau",
                                                      "Sexe", "proffession", "Langue"}));
    // The default of -1 belongs to the field, so rows added later get it too.
    EXPECT_EQ(findField(tableDef(QStringLiteral("abonne")), QStringLiteral("Num_Classe"))
                  ->defaultValue.toInt(),
              -1);
    // Classes and Tempon3 are brought to the template's layout as well.
    EXPECT_EQ(fieldNames(tableDef(QStringLiteral("Classes"))),
              (QStringList{"Num", "Classe", "Cycle", "Niveau", "Ordre"}));
    EXPECT_EQ(fieldNames(tableDef(QStringLiteral("Tempon3"))),
              (QStringList{"Num", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9"}));
    expectUpgradedValues();

    // A new subscriber after the upgrade takes the defaults.
    run(QStringLiteral("Insert into abonne (carte) values (?)"), {QStringLiteral("A3")});
    EXPECT_EQ(column(QStringLiteral("select * from abonne where carte = 'A3'"),
                     QStringLiteral("Num_Classe")),
              (QVariantList{-1}));

    // The second opening finds everything in place and changes nothing.
    const QStringList before = fieldNames(tableDef(QStringLiteral("pret")));
    // The second opening finds every field present and adds none, with no message and no end of
    // program.
    ASSERT_TRUE(lib::Ouvre_Base_Biblio());
    lib::Ferme_Base_Biblio();
    EXPECT_EQ(fieldNames(tableDef(QStringLiteral("pret"))), before);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(ends_, 0);
}

TEST_F(LibDb, HalfDoneUpgradeIsFinished)
{
    lib::createLibraryDatabase(path_, lib::LibLayout::BeforeUpgrades);
    addOldRows();
    {
        // An earlier opening stopped after adding some fields, before giving the rows values.
        db::Workspace ws = db::Workspace::local();
        db::Database base = ws.openDatabase(path_);
        // Integer fields with no default and no values in the existing rows.
        db::FieldDef numClasse;
        numClasse.name = QStringLiteral("Num_Classe");
        numClasse.type = db::FieldType::Integer;
        base.appendField(QStringLiteral("abonne"), numClasse);
        db::FieldDef numTheme = numClasse;
        numTheme.name = QStringLiteral("Num_Theme");
        base.appendField(QStringLiteral("pret"), numTheme);
        base.appendField(QStringLiteral("pret"), numClasse);
        base.close();
    }
    ui::MessageInterceptor messages;
    // The opening adds only the fields still missing and gives values to every added field of the
    // existing rows.
    ASSERT_TRUE(lib::Ouvre_Base_Biblio());
    lib::Ferme_Base_Biblio();
    EXPECT_EQ(messages.count(), 0);
    // Exactly one Sexe and one Langue field, so no field was added twice.
    EXPECT_EQ(fieldNames(tableDef(QStringLiteral("abonne"))).filter(QStringLiteral("Sexe")).size(), 1);
    EXPECT_EQ(fieldNames(tableDef(QStringLiteral("pret"))).filter(QStringLiteral("Langue")).size(), 1);
    expectUpgradedValues();
}

TEST_F(LibDb, ReadOnlyFileIsOpenedReadWrite)
{
    lib::createLibraryDatabase(path_);
    // The check confirms that the read-only attribute really took effect.
    ASSERT_TRUE(os::setAttributes(path_, os::ReadOnly));
    ASSERT_TRUE(os::attributes(path_) & os::ReadOnly);
    ui::MessageInterceptor messages;
    ASSERT_TRUE(lib::Ouvre_Base_Biblio());
    // The opening clears the read-only attribute, so writes through Base_Principale succeed
    // without a message.
    EXPECT_FALSE(os::attributes(path_) & os::ReadOnly);
    globals::Base_Principale.execute(QStringLiteral("Update cond_pret set Nbre_jour_E = ?"), {10});
    EXPECT_EQ(messages.count(), 0);
}

// Each case is one way the database cannot be used, with the number of error-number messages shown
// before the final one.
struct DamagedCase {
    const char* name;
    const char* dropTable;  // nullptr: the file is not a database; "" : no file
    int structureMessages;  // "Erreur N° ..." (title DIVAREDAD) before the damaged message
};

class LibDbDamaged : public LibDb, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(LibDbDamaged, EndsTheProgramAfterItsMessage)
{
    const DamagedCase c = GetParam();
    // The file holds bytes that are not a database, or the template with one table dropped, or
    // there is no file at all.
    if (!c.dropTable) {
        QFile f(path_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database at all, just some bytes that are not a database file");
    } else if (*c.dropTable) {
        lib::createLibraryDatabase(path_);
        run(QStringLiteral("Drop table ") + QLatin1String(c.dropTable));
    }
    // A file that lost a table says which and offers the repair; the user quits here.
    const bool lostTable = c.dropTable && *c.dropTable;
    // The user answers No to the offered repair, so the opening gives up and calls the
    // end-of-program hook once.
    ui::MessageInterceptor messages({ui::Answer::No});
    EXPECT_FALSE(lib::Ouvre_Base_Biblio());
    EXPECT_EQ(ends_, 1);
    // ASSERT keeps the indexed loop and messages.last() within the list.
    ASSERT_EQ(messages.count(), c.structureMessages + 1);
    for (int i = 0; i < c.structureMessages; ++i) {
        EXPECT_EQ(messages.messages()[i].title, QStringLiteral("DIVAREDAD"));
        EXPECT_TRUE(messages.messages()[i].text.startsWith(QStringLiteral("Erreur N°  ")));
    }
    if (lostTable) {
        // After the general line, the message names the lost table, for example "la table pret en
        // a disparu." for NoPret.
        EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("La base de données semble endomagée\nLe fichier Redoreve.mdb est endommagé : la table ") +
                                                    QLatin1String(c.dropTable) + QStringLiteral(" en a disparu.")))
            << messages.last().text.toStdString();
        EXPECT_EQ(messages.last().buttons, ui::Buttons::YesNo);  // no backup to offer: repair or quit
    } else {
        // With no lost table to name, the message is only the general line.
        EXPECT_EQ(messages.last().text, QStringLiteral("La base de données semble endomagée"));
    }
    EXPECT_EQ(messages.last().title, QStringLiteral("EL SORVANE"));
    EXPECT_EQ(messages.last().icon, ui::Icon::Exclamation);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LibDbDamaged,
    ::testing::Values(DamagedCase{"NoFile", "", 0}, DamagedCase{"NotADatabase", nullptr, 1},
                      DamagedCase{"NoLangues", "Langues", 0}, DamagedCase{"NoSortie", "Sortie", 0},
                      DamagedCase{"NoTempon2", "Tempon2", 0}, DamagedCase{"NoPret", "pret", 0},
                      DamagedCase{"NoAbonne", "abonne", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
