// The purchasing database: the template's layout, its copy into place on the first opening,
// an existing database never replaced, and the window refusing to go on without an open one.
#include "test_purchasing_fixture.h"

#include "inventory/purchasing/purchasing_window.h"
#include "support/damaged_files.h"
#include "support/unreadable_file.h"

#include <QCryptographicHash>

using purchasing::Purchasing;

namespace {

// Returns the SHA-256 of the file's bytes; comparing digests before and after a step shows that
// the file was not written.
QByteArray digest(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

class PurchasingDatabase : public PurchasingFixture {};

// The four order and invoice tables are checked for field order and for having no rows; textes is
// checked separately below.
TEST_F(PurchasingDatabase, TemplateHoldsTheFiveTablesAndNoRow)
{
    db::Database t = globals::Espace_Travail.openDatabase(path("BCOMM_00.mdb"), true);
    struct Expected {
        const char* table;
        QStringList fields;
    };
    const Expected tables[] = {
        {"Bons", {"num", "Date", "numero", "fournisseur", "tel", "ville", "total", "nombre"}},
        {"Factures",
         {"num", "Date", "numero", "fournisseur", "tel", "ville", "total", "nombre", "Id_F", "N_Compte", "Agence"}},
        {"Details", {"num_bon", "Ordre", "produit", "q", "pu"}},
        {"Fact_Detail", {"num_Fact", "Ordre", "produit", "q", "pu"}},
    };
    for (const Expected& e : tables) {
        // Labels each failure with the table it came from.
        SCOPED_TRACE(e.table);
        const db::TableDef def = t.tableDef(e.table);
        QStringList names;
        for (const db::FieldDef& f : def.fields)
            names << f.name;
        EXPECT_EQ(names, e.fields);
        db::Recordset rs = t.openRecordset("select count(*) from " + QString(e.table));
        EXPECT_EQ(rs.field(0).toInt(), 0);
    }
    // Looks up a field by name. When the field is missing, it records a non-fatal failure and
    // returns a default FieldDef, so the checks that follow fail instead of reading nothing.
    auto field = [&](const QString& table, const QString& name) {
        for (const db::FieldDef& f : t.tableDef(table).fields)
            if (f.name == name)
                return f;
        ADD_FAILURE() << qPrintable(table + "." + name);
        return db::FieldDef();
    };
    EXPECT_EQ(field("Bons", "num").type, db::FieldType::Counter);
    EXPECT_EQ(field("Factures", "num").type, db::FieldType::Counter);
    EXPECT_EQ(field("Bons", "Date").type, db::FieldType::Date);
    EXPECT_EQ(field("Bons", "nombre").type, db::FieldType::SmallInt);
    EXPECT_EQ(field("Details", "num_bon").type, db::FieldType::Integer);
    EXPECT_EQ(field("Fact_Detail", "Ordre").type, db::FieldType::SmallInt);
    EXPECT_EQ(field("Details", "q").type, db::FieldType::Double);
    EXPECT_EQ(field("Bons", "numero").size, 20);
    EXPECT_EQ(field("Bons", "fournisseur").size, 30);
    EXPECT_EQ(field("Details", "produit").size, 25);
    EXPECT_EQ(field("Factures", "Agence").size, 25);
    EXPECT_TRUE(field("Factures", "ville").allowZeroLength);
    EXPECT_TRUE(field("Factures", "Id_F").allowZeroLength);
    EXPECT_FALSE(field("Bons", "tel").required);

    QStringList textes;
    for (const db::FieldDef& f : t.tableDef("textes").fields)
        textes << f.name;
    // The expected list goes from ch9 straight to ch11, so the template has no field named ch10.
    EXPECT_EQ(textes, (QStringList{"ch1", "ch2", "ch3", "ch4", "ch5", "ch6", "ch7", "ch8", "ch9", "ch11", "ch12",
                                   "ch13", "ch14", "ch15", "ch16"}));
    EXPECT_GE(field("textes", "ch11").size, 68);
    db::Recordset rs = t.openRecordset("select count(*) from textes");
    EXPECT_EQ(rs.field(0).toInt(), 0);
}

// There is no BCOMMAND.mdb yet, so load copies the template into place and opens it without
// showing any message.
TEST_F(PurchasingDatabase, FirstOpeningCopiesTheTemplate)
{
    const QByteArray before = digest(path("BCOMM_00.mdb"));
    Purchasing p;
    ASSERT_TRUE(p.load());
    EXPECT_TRUE(p.isOpen());
    // Copied under the name the window copies it as, and opened whatever the letter case.
    EXPECT_TRUE(QFile::exists(path("BCOMMAND.mdb")));
    EXPECT_EQ(QFileInfo(p.databasePath()).canonicalFilePath(), QFileInfo(path("BCOMMAND.mdb")).canonicalFilePath());
    EXPECT_TRUE(p.orders.empty());
    EXPECT_TRUE(p.invoices.empty());
    EXPECT_EQ(messages->count(), 0);
    // Nothing left under the temporary name, the template untouched.
    EXPECT_EQ(QDir(programDir()).entryList({"*.tmp"}, QDir::Files).size(), 0);
    EXPECT_EQ(digest(path("BCOMM_00.mdb")), before);
    p.quit();
    EXPECT_FALSE(p.isOpen());
}

// Each case first removes both spellings of the file, so exactly one copy of the template lies in
// the folder. It is then given owner read and write rights, so that it can be written to.
TEST_F(PurchasingDatabase, AnExistingDatabaseIsNeverReplaced)
{
    struct Case {
        const char* name;
        const char* file;  // the purchasing database as it lies in the folder
        bool withOrder;
    };
    const Case cases[] = {
        {"holding an order", "BCOMMAND.MDB", true},
        {"empty", "BCOMMAND.MDB", false},
        {"named in other letters", "bcommand.mdb", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(programDir()).remove("BCOMMAND.MDB");
        QDir(programDir()).remove("bcommand.mdb");
        ASSERT_TRUE(QFile::copy(path("BCOMM_00.mdb"), path(c.file)));
        QFile::setPermissions(path(c.file), QFile::ReadOwner | QFile::WriteOwner);
        if (c.withOrder) {
            db::Database d = globals::Espace_Travail.openDatabase(path(c.file));
            // Adds one order so the case checks that the existing row is read back rather than
            // replaced by an empty template.
            d.execute("insert into Bons ([Date], numero, fournisseur, ville, total, nombre) values (?, ?, ?, ?, ?, ?)",
                      {QDate(2024, 1, 5), "BC-1", "Sarl Alpha", "", 0.0, 0});
            d.close();
        }
        // If load followed by quit left the digest unchanged, the opening wrote nothing to an
        // existing database.
        const QByteArray before = digest(path(c.file));
        Purchasing p;
        ASSERT_TRUE(p.load());
        EXPECT_EQ(p.orders.count(), c.withOrder ? 1 : 0);
        p.quit();
        EXPECT_EQ(digest(path(c.file)), before);
        // QDir name filters match without regard to case unless CaseSensitive is set, so this
        // pattern finds either spelling; a count of one means no second copy was made.
        EXPECT_EQ(QDir(programDir()).entryList({"bcommand*"}, QDir::Files).size(), 1);
    }
}

// Each case rebuilds the template before its own arrange step. The first case removes the
// template, and its arrange also runs after the rebuild.
TEST_F(PurchasingDatabase, TheWindowDoesNotGoOnWithoutAnOpenDatabase)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;
    };
    const Case cases[] = {
        {"template removed after the menu's check", [this] { QFile::remove(path("BCOMM_00.mdb")); },
         "Fichier 'Bcomm_00.mdb' absent"},
        {"not a database",
         [this] {
             QFile f(path("BCOMMAND.MDB"));
             f.open(QIODevice::WriteOnly);
             f.write("not a database at all, only text");
         },
         "Le fichier BCOMMAND.MDB est endommagé : ce n'est plus une base de données"},
        {"a database of something else",
         [this] {
             // A real database that holds only an unrelated table: the message names all five
             // required tables as missing.
             db::Database d = globals::Espace_Travail.createDatabase(path("BCOMMAND.MDB"));
             d.execute("create table autre (x INTEGER)");
             d.close();
         },
         "Le fichier BCOMMAND.MDB est endommagé : les tables Bons, Factures, Details, Fact_Detail, textes en ont "
         "disparu."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(programDir()).remove("BCOMMAND.MDB");
        // The template is built under .new, and the old template is removed before the rename,
        // because QFile::rename does not replace an existing file.
        purchasing::buildTemplate(path("BCOMM_00.new"));
        QFile::remove(path("BCOMM_00.mdb"));
        QFile::rename(path("BCOMM_00.new"), path("BCOMM_00.mdb"));
        c.arrange();
        // Clears earlier messages so that exactly one message, the refusal, is counted.
        messages->clear();
        Purchasing p;
        EXPECT_FALSE(p.load());
        EXPECT_FALSE(p.isOpen());
        ASSERT_EQ(messages->count(), 1);
        EXPECT_TRUE(messages->last().text.startsWith(c.message)) << qPrintable(messages->last().text);
        EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
        EXPECT_EQ(messages->last().title, "EL TARVEL");
    }
}

namespace {

// The damage a user's disk leaves in the purchasing database; `table` is the one it takes.
struct DamageCase {
    const char* name;
    damaged::Damage damage;
    // Empty for the kinds of damage that do not act on a single table.
    const char* table;
};

const DamageCase kDamages[] = {
    {"RandomBytesInTheMiddle", damaged::Damage::RandomBytesInTheMiddle, ""},
    {"CutInHalf", damaged::Damage::CutInHalf, ""},
    {"Empty", damaged::Damage::Empty, ""},
    {"WithoutTables", damaged::Damage::WithoutTables, ""},
    {"WithoutBons", damaged::Damage::WithoutOneTable, "Bons"},
    {"WithoutDetails", damaged::Damage::WithoutOneTable, "Details"},
    {"DamagedPageInFactures", damaged::Damage::DamagedPageInOneTable, "Factures"},
};

}  // namespace

class DamagedPurchasingDatabase : public PurchasingFixture, public ::testing::WithParamInterface<DamageCase> {};

// Found by the window's opening and told in the words every damage is told in, for a file the
// program neither repairs nor backs up; the window does not open and the file stays as it lies.
TEST_P(DamagedPurchasingDatabase, IsToldAsDamageAndLeftAsItLies)
{
    {
        // A database holding one stored order is made first, so that each kind of damage acts on a
        // file with rows.
        Purchasing p;
        ASSERT_TRUE(p.load());
        store(p, purchasing::Kind::Order, "05/01/2024", "BC-1", "Sarl Alpha", {{"Papier", "2", "150"}});
        p.quit();
    }
    const QString file = path("BCOMMAND.mdb");
    ASSERT_TRUE(damaged::apply(GetParam().damage, file, GetParam().table));
    const QByteArray before = damaged::read(file);
    messages->clear();
    {
        purchasing::F_BC window;
        EXPECT_FALSE(window.load());
    }
    ASSERT_EQ(messages->count(), 1);
    // The expected text is built by damaged::told for the same damage, file and table, with the
    // purchasing required tables and the Unguarded context, so the wording follows that helper for
    // each case.
    EXPECT_EQ(messages->last().text, damaged::told(GetParam().damage, file, GetParam().table,
                                                   purchasing::requiredTables(), common::DamageContext::Unguarded));
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    EXPECT_EQ(messages->last().title, "EL TARVEL");
    EXPECT_EQ(damaged::read(file), before);
    // Still one bcommand file: no repaired copy and no backup was made beside it.
    EXPECT_EQ(QDir(programDir()).entryList({"bcommand*"}, QDir::Files).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Purchasing, DamagedPurchasingDatabase, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct RefusalCase {
    const char* name;
    testsupport::Refusal refusal;
    bool firstOpening;  // no purchasing database yet: the window would make it
};

}  // namespace

class RefusedPurchasingDatabase : public PurchasingFixture, public ::testing::WithParamInterface<RefusalCase> {};

// A purchasing database, or a program folder, the program may not write is told as the right it
// lacks, naming the file or the folder; nothing is made and the window does not open.
TEST_P(RefusedPurchasingDatabase, IsToldAsTheRightItLacks)
{
    const RefusalCase& c = GetParam();
    // Unless this is the first opening, a load and quit makes the database first, so the refusal
    // acts on a file that exists.
    if (!c.firstOpening) {
        Purchasing p;
        ASSERT_TRUE(p.load());
        p.quit();
    }
    messages->clear();
    {
        // The refusal and the window share this block, which ends before the assertions; when
        // holds() reports that the refusal is not in force, the test is skipped.
        const testsupport::RefusedRight refused(c.refusal, programDir(), path("BCOMMAND.mdb"));
        if (!refused.holds())
            GTEST_SKIP() << "the permission does not bite here";
        purchasing::F_BC window;
        EXPECT_FALSE(window.load());
    }
    ASSERT_EQ(messages->count(), 1);
    // A read-only file is reported by its name; a read-only folder is reported by its path in
    // native separators, together with the file that needs it.
    const QString told =
        c.refusal == testsupport::Refusal::FileReadOnly
            ? "Accès refusé au fichier BCOMMAND.mdb : le programme n'a pas le droit de le modifier. Vérifiez les droits "
              "du fichier."
            : "Accès refusé au dossier " + QDir::toNativeSeparators(programDir()) +
                  " : le programme n'a pas le droit d'y écrire, ce que demande toute modification de BCOMMAND.mdb. "
                  "Vérifiez les droits du dossier.";
    EXPECT_EQ(messages->last().text, told);
    EXPECT_EQ(messages->last().title, "EL TARVEL");
    // On a first opening nothing is made; otherwise only the earlier file is there.
    EXPECT_EQ(QDir(programDir()).entryList({"bcommand*"}, QDir::Files).size(),
              c.firstOpening ? 0 : 1);
}

// The folder is refused both with and without an existing database; the file refusal needs the
// database to exist first.
INSTANTIATE_TEST_SUITE_P(Purchasing, RefusedPurchasingDatabase,
                         ::testing::Values(RefusalCase{"FolderReadOnly", testsupport::Refusal::FolderReadOnly, false},
                                           RefusalCase{"FolderReadOnlyFirstOpening",
                                                       testsupport::Refusal::FolderReadOnly, true},
                                           RefusalCase{"FileReadOnly", testsupport::Refusal::FileReadOnly, false}),
                         [](const auto& info) { return std::string(info.param.name); });
