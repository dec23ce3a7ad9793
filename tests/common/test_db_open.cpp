#include "test_db_fixture.h"

#include "common/window_designs/letterhead.h"
#include "common/base/upgrade.h"
#include "platform/os/os.h"

#include <QFile>

using namespace globals;

namespace {

QStringList sixTables() {
    return {"clas_des", "s_Cla_Des", "desi_per", "Famille", "Permanent", "utilisateurs"};
}

}  // namespace

// An invent.mdb of the layout that preceded the six tables comes out of one opening at the
// current layout, and a second opening finds nothing to do and keeps the user's changes.
TEST_F(InventoryFolder, OldLayoutIsUpgradedAtItsOpeningTwice) {
    makeDatabase("invent.mdb", [](db::Database& d) {
        schema::createEarlierLayout(d);
        schema::addTextesRow(d);
        d.execute("INSERT INTO designat (designation, a_designation) VALUES (?, ?)", {"Table", "طاولة"});
    });

    ASSERT_TRUE(common::Ouvre_Base_Invent());
    EXPECT_EQ(messages->count(), 0) << messages->last().text.toStdString();
    QStringList created = sixTables();
    created << "Paraperm";
    for (const QString& t : created) EXPECT_TRUE(Base_Principale.hasTable(t)) << t.toStdString();
    EXPECT_TRUE(hasField(Base_Principale, "designat", "Code_S_Cla"));
    EXPECT_TRUE(hasField(Base_Principale, "utilisateurs", "code"));
    const db::TableDef tempon1 = Base_Principale.tableDef("Tempon1");
    ASSERT_EQ(tempon1.fieldCount(), 6);
    EXPECT_EQ(tempon1.fields[5].name.toLower(), "obs");
    EXPECT_EQ(tempon1.fields[5].size, 50);
    {
        db::Recordset rs = Base_Principale.openRecordset("select Code_S_Cla from designat");
        EXPECT_TRUE(rs.field("Code_S_Cla").isNull());
    }
    // Sections and sub-sections are exactly the reference's rows, keys included.
    EXPECT_EQ(count(Base_Principale, "clas_des"), int(schema::sections().size()));
    EXPECT_EQ(count(Base_Principale, "s_Cla_Des"), int(schema::subSections().size()));
    {
        db::Recordset rs = Base_Principale.openRecordset("select * from s_Cla_Des where Num = ?", db::RecordsetType::Dynaset, {7});
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.field("Code_S_cla").toInt(), schema::subSections()[6].code_s_cla);
        EXPECT_EQ(rs.text("Denom"), QString::fromUtf8(schema::subSections()[6].denom));
    }
    // The failing check stays unset; the sources after it open on the new tables.
    EXPECT_FALSE(Rs_Clas_Des.isOpen());
    EXPECT_TRUE(Rs_S_Cla_Des.isOpen());
    EXPECT_TRUE(Rs_Desi_Per.isOpen());
    EXPECT_TRUE(Rs_Designat.isOpen());
    EXPECT_TRUE(Rs_Utilisateurs.isOpen());
    EXPECT_TRUE(Rs_Textes.isOpen());
    EXPECT_TRUE(Base_Reference.readOnly());

    // The user renames a section; the second opening must not bring the reference's back.
    Base_Principale.execute("UPDATE clas_des SET denom = ? WHERE Num = ?", {"Mobilier", 1});
    common::Ferme_Base_Invent();
    ASSERT_TRUE(common::Ouvre_Base_Invent());
    EXPECT_EQ(messages->count(), 0);
    EXPECT_TRUE(Rs_Clas_Des.isOpen());
    EXPECT_EQ(Base_Principale.tableDef("Tempon1").fieldCount(), 6);
    EXPECT_EQ(Base_Principale.tableDef("designat").fieldCount(), 4);
    EXPECT_EQ(count(Base_Principale, "clas_des"), int(schema::sections().size()));
    db::Recordset rs = Base_Principale.openRecordset("select denom from clas_des where Num = ?", db::RecordsetType::Dynaset, {1});
    EXPECT_EQ(rs.text("denom"), "Mobilier");
    EXPECT_EQ(ends, 0);
}

// A file lacking only some tables gets each of them; existing sections are kept while the
// freshly made sub-sections are filled, and a table the script does not create takes the
// template's layout.
TEST_F(InventoryFolder, PartialUpgradeCreatesOnlyWhatIsMissing) {
    makeDatabase("invent.mdb", [](db::Database& d) {
        schema::createCurrentLayout(d);
        schema::addTextesRow(d);
        d.execute("DROP TABLE s_Cla_Des");
        d.execute("DROP TABLE Salles");
        d.execute("INSERT INTO clas_des (code, denom, a_denom) VALUES (?, ?, ?)", {"XYZ", "Maison", "بيت"});
    });
    ASSERT_TRUE(common::Ouvre_Base_Invent());
    EXPECT_EQ(messages->count(), 0) << messages->last().text.toStdString();
    EXPECT_TRUE(Base_Principale.hasTable("Salles"));
    EXPECT_EQ(Base_Principale.tableDef("Salles").fieldCount(), Base_Reference.tableDef("Salles").fieldCount());
    EXPECT_EQ(count(Base_Principale, "clas_des"), 1);
    EXPECT_EQ(count(Base_Principale, "s_Cla_Des"), int(schema::subSections().size()));
}

TEST_F(InventoryFolder, UtilisateursWithoutCodeGetsCodeAndMdp) {
    makeDatabase("invent.mdb", [](db::Database& d) {
        schema::createCurrentLayout(d);
        d.execute("DROP TABLE utilisateurs");
        d.execute("CREATE TABLE utilisateurs (Nom TEXT(30), Num COUNTER CONSTRAINT MaCle PRIMARY KEY)");
    });
    ASSERT_TRUE(common::Ouvre_Base_Invent());
    const db::TableDef def = Base_Principale.tableDef("utilisateurs");
    ASSERT_EQ(def.fieldCount(), 4);
    EXPECT_EQ(def.fields[2].name, "code");
    EXPECT_EQ(def.fields[2].size, 5);
    EXPECT_EQ(def.fields[3].name, "mdp");
    EXPECT_EQ(def.fields[3].size, 10);
    EXPECT_FALSE(Rs_Utilisateurs.isOpen());  // the failing check is not retried in this opening
}

TEST_F(InventoryFolder, ParaPermIsCreatedEmptyWithTwoSmallIntsDefaultingToZero) {
    makeDatabase("invent.mdb", [](db::Database& d) {
        schema::createCurrentLayout(d);
        d.execute("DROP TABLE Paraperm");
    });
    ASSERT_TRUE(common::Ouvre_Base_Invent());
    const db::TableDef def = Base_Principale.tableDef("ParaPerm");
    ASSERT_EQ(def.fieldCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(def.fields[i].name, i == 0 ? "P_INI" : "P_Decalage");
        EXPECT_EQ(def.fields[i].type, db::FieldType::SmallInt);
        EXPECT_EQ(def.fields[i].defaultValue.toInt(), 0);
    }
    ASSERT_TRUE(Rs_ParaPerm.isOpen());
    EXPECT_TRUE(Rs_ParaPerm.eof());
}

// Obs is appended by count: five fields get it, six or more are left whatever their names.
TEST_F(InventoryFolder, Tempon1ObsAddedByFieldCount) {
    struct Case { const char* ddl; int fieldsAfter; };
    const Case cases[] = {
        {"CREATE TABLE Tempon1 (num_sal TEXT(50), design TEXT(90), nombre TEXT(20), etat TEXT(50), numero TEXT(20))", 6},
        {"CREATE TABLE Tempon1 (a TEXT(5), b TEXT(5), c TEXT(5), d TEXT(5), e TEXT(5), f TEXT(5))", 6},
    };
    for (const Case& c : cases) {
        QFile::remove(path("invent.mdb"));
        makeDatabase("invent.mdb", [&](db::Database& d) {
            schema::createCurrentLayout(d);
            d.execute("DROP TABLE Tempon1");
            d.execute(c.ddl);
        });
        Chemin_Base = path("invent.mdb");
        common::Ajoute_Obs_Tempon1();
        db::Database d = Espace_Travail.openDatabase(Chemin_Base);
        const db::TableDef def = d.tableDef("Tempon1");
        EXPECT_EQ(def.fieldCount(), c.fieldsAfter);
        EXPECT_EQ(hasField(d, "Tempon1", "Obs"), QString(c.ddl).contains("num_sal"));
        d.close();
    }
    EXPECT_EQ(messages->count(), 0);
}

// A yearly file whose desi_per has four fields gets Unite (text 10, may be empty) at its opening.
TEST_F(InventoryFolder, YearlyDesiPerGetsUnite) {
    makeDatabase("Perm2025.MDB", [](db::Database& d) {
        schema::createCurrentLayout(d);
        d.execute("DROP TABLE desi_per");
        d.execute("CREATE TABLE desi_per ( desi text(30), a_desi text(30), famille SMALLINT,  Num COUNTER CONSTRAINT MaCle PRIMARY KEY);");
        d.execute("INSERT INTO desi_per (desi, a_desi, famille) VALUES (?, ?, ?)", {"Craie", "طباشير", 1});
    });
    Chemin_Base_Exercice = path("Perm2025.MDB");
    ASSERT_TRUE(common::Ouvre_Base_Exercice());
    EXPECT_TRUE(Rs_Permanent.isOpen());
    const db::TableDef def = Base_Exercice.tableDef("desi_per");
    ASSERT_EQ(def.fieldCount(), 5);
    EXPECT_EQ(def.fields[4].name, "Unite");
    EXPECT_EQ(def.fields[4].size, 10);
    EXPECT_TRUE(def.fields[4].allowZeroLength);
    EXPECT_FALSE(def.fields[4].required);
    db::Recordset rs = Base_Exercice.openRecordset("desi_per");
    rs.edit();
    rs.setField("Unite", QString());
    rs.update();
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(InventoryFolder, UnreadableYearlyFileWarnsAndGoesOn) {
    QFile f(path("Perm2025.MDB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    Chemin_Base_Exercice = path("Perm2025.MDB");
    EXPECT_FALSE(common::Ouvre_Base_Exercice());
    ASSERT_EQ(messages->count(), 2);
    EXPECT_TRUE(messages->messages()[0].text.startsWith(QString::fromUtf8("Erreur N° ")));
    EXPECT_EQ(messages->messages()[0].title, "Dorvento V3");
    EXPECT_TRUE(messages->messages()[1].text.startsWith(QString::fromUtf8("La base de données semble endomagée\n")));
    EXPECT_EQ(messages->messages()[1].title, "EL TARVEL");
    EXPECT_FALSE(Base_Exercice.isOpen());
    common::Ferme_Base_Exercice();  // nothing open: no fault

    // A file that is gone is told as every check tells it.
    messages->clear();
    Chemin_Base_Exercice = path("Perm2030.MDB");
    EXPECT_FALSE(common::Ouvre_Base_Exercice());
    EXPECT_EQ(messages->last().text, "La base de données semble endomagée\nLe fichier Perm2030.MDB est absent du dossier du "
                                     "programme. Remettez-le en place, ou reprenez sa dernière sauvegarde s'il en a une.");
    EXPECT_FALSE(QFile::exists(path("Perm2030.MDB")));
}

// A damaged main database: the two checks report, then the damaged message, the repair
// window and the end of the program. Without a repair window the message has no second line.
TEST_F(InventoryFolder, DamagedMainDatabaseCallsRepairThenEnds) {
    QFile f(path("invent.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    for (bool withRepair : {true, false}) {
        messages->clear();
        ends = repairs = 0;
        if (!withRepair) common::setRepairHook({});
        EXPECT_FALSE(common::Ouvre_Base_Invent());
        ASSERT_EQ(messages->count(), 3);
        EXPECT_TRUE(messages->messages()[0].text.startsWith(QString::fromUtf8("Erreur N° ")));
        EXPECT_TRUE(messages->messages()[1].text.startsWith(QString::fromUtf8("Erreur N° ")));
        EXPECT_EQ(messages->messages()[2].text,
                  withRepair ? QString::fromUtf8("La base de données semble endomagée\nChargement du module de réparation")
                             : QString::fromUtf8("La base de données semble endomagée"));
        EXPECT_EQ(messages->messages()[2].title, "EL TARVEL");
        EXPECT_EQ(messages->messages()[2].icon, ui::Icon::Exclamation);
        EXPECT_EQ(repairs, withRepair ? 1 : 0);
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(InventoryFolder, MissingMainDatabaseGoesStraightToRepair) {
    EXPECT_FALSE(common::Ouvre_Base_Invent());
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(repairs, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(InventoryFolder, ReadOnlyMainDatabaseBecomesWritable) {
    ASSERT_TRUE(QFile::copy(path("invent00.mdb"), path("invent.mdb")));
    ASSERT_TRUE(os::setAttributes(path("invent.mdb"), os::ReadOnly));
    QFile cfg(path("trvl_crp.CFG"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.close();
    ASSERT_TRUE(os::setAttributes(path("trvl_crp.CFG"), os::ReadOnly));
    ASSERT_TRUE(common::Ouvre_Base_Invent());
    EXPECT_EQ(os::attributes(path("invent.mdb")) & os::ReadOnly, 0);
    EXPECT_EQ(os::attributes(path("trvl_crp.CFG")) & os::ReadOnly, 0);
    EXPECT_FALSE(os::fileExists(path("PRM_klvn.CFG")));  // an absent settings file stays absent
    Base_Principale.execute("INSERT INTO origine (Origine, A_Origine) VALUES (?, ?)", {"Don", "هبة"});
}

// A window that reopened the main database by itself leaves the shared recordsets usable.
TEST_F(InventoryFolder, BareReopenKeepsSharedRecordsetsUsable) {
    ASSERT_TRUE(QFile::copy(path("invent00.mdb"), path("invent.mdb")));
    QFile::setPermissions(path("invent.mdb"), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(common::Ouvre_Base_Invent());
    common::Reouvre_Base_Principale();
    for (db::Recordset* rs : {&Rs_Origine, &Rs_Affect, &Rs_Textes, &Rs_Tempon1, &Rs_Tempon2, &Rs_Designat, &Rs_ParaPerm})
        EXPECT_TRUE(rs->isOpen());
    Rs_Tempon1.addNew();
    Rs_Tempon1.setField("num_sal", "A1");
    Rs_Tempon1.update();
    EXPECT_EQ(count(Base_Principale, "Tempon1"), 1);

    // Closed behind the layer's back: the letterhead still finds textes.
    Base_Principale.close();
    Base_Principale = Espace_Travail.openDatabase(Chemin_Base);
    Langue_Courante = -1;
    Nom_Etab_F = "Lycée Ibn Khaldoun";
    common::Ecrit_Entete_Textes();
    db::Recordset rs = Base_Principale.openRecordset("textes");
    EXPECT_EQ(rs.text("ch1"), QString::fromUtf8("Lycée Ibn Khaldoun"));
}

TEST_F(InventoryFolder, TemplateHoldsEveryTableTheTextesRowAndTheNomenclature) {
    db::Database t = Espace_Travail.openDatabase(path("invent00.mdb"), true);
    for (const QString& table : schema::currentTables()) EXPECT_TRUE(t.hasTable(table)) << table.toStdString();
    EXPECT_EQ(count(t, "textes"), 1);
    EXPECT_EQ(count(t, "Paraperm"), 0);
    EXPECT_GE(t.tableDef("textes").fields[0].size, 68);
    db::Recordset rs = t.openRecordset("select * from clas_des where code = ?", db::RecordsetType::Snapshot, {"INF"});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field("Num").toInt(), 2);
    EXPECT_FALSE(rs.text("a_denom").isEmpty());
    // Every sub-section belongs to a section.
    db::Recordset orphans = t.openRecordset(
        "select count(*) as n from s_Cla_Des where Code_Cla not in (select Num from clas_des)");
    EXPECT_EQ(orphans.field("n").toInt(), 0);
    t.close();
}

// A main database that lost `lignes` is never given an empty one: the user is told first and
// chooses the last good backup, the repair or to quit; nothing is made anew on either road.
struct LostTableCase {
    const char* name;
    bool backup;         // a good backup waits in ARCHIVES
    ui::Answer answer;
    bool opened;
    int repairs;
    int ends;
};

class LostTable : public InventoryFolder, public ::testing::WithParamInterface<LostTableCase> {};

TEST_P(LostTable, IsToldBeforeAnythingIsMadeAnew) {
    const LostTableCase& c = GetParam();
    makeDatabase("invent.mdb", [](db::Database& d) {
        schema::createCurrentLayout(d);
        schema::addTextesRow(d);
        d.execute("INSERT INTO lignes (n_inscri) VALUES (?)", {7});
    });
    if (c.backup) {
        QDir(programDir()).mkpath("ARCHIVES");
        QFile::copy(path("invent.mdb"), path("ARCHIVES/invent.MDB"));
    }
    {
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.openDatabase(path("invent.mdb"));
        d.execute("DROP TABLE lignes");
        d.close();
        ws.close();
    }
    messages->script(c.answer);

    EXPECT_EQ(common::Ouvre_Base_Invent(), c.opened);
    const ui::MessageRecord question = messages->messages().first();
    EXPECT_TRUE(question.text.startsWith("La base de données semble endomagée\nLe fichier invent.mdb est endommagé : la "
                                         "table lignes en a disparu. Reprenez sa dernière sauvegarde.\n"))
        << question.text.toStdString();
    EXPECT_EQ(question.buttons, c.backup ? ui::Buttons::YesNoCancel : ui::Buttons::YesNo);
    EXPECT_EQ(question.title, "EL TARVEL");
    EXPECT_EQ(repairs, c.repairs);
    EXPECT_EQ(ends, c.ends);
    common::Ferme_Base_Invent();
    db::Database d = Espace_Travail.openDatabase(path("invent.mdb"), true);
    // Either the backup with its item, or the file as it was: never an empty `lignes`.
    EXPECT_EQ(d.hasTable("lignes"), c.opened);
    if (c.opened) {
        EXPECT_EQ(count(d, "lignes"), 1);
    }
    d.close();
    EXPECT_EQ(QFile::exists(path("invent.mdb.old")), c.opened);
}

INSTANTIATE_TEST_SUITE_P(
    Opening, LostTable,
    ::testing::Values(LostTableCase{"BackupTaken", true, ui::Answer::Yes, true, 0, 0},
                      LostTableCase{"RepairChosen", true, ui::Answer::No, false, 1, 1},
                      LostTableCase{"QuitChosen", true, ui::Answer::Cancel, false, 0, 1},
                      LostTableCase{"RepairWithoutBackup", false, ui::Answer::Yes, false, 1, 1},
                      LostTableCase{"QuitWithoutBackup", false, ui::Answer::No, false, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A yearly file that lost its movements: the program may go on without it, untouched.
TEST_F(InventoryFolder, YearlyThatLostATableCanBeLeftAside) {
    makeDatabase("Perm2025.MDB", [](db::Database& d) {
        schema::createCurrentLayout(d);
        d.execute("DROP TABLE Permanent");
    });
    Chemin_Base_Exercice = path("Perm2025.MDB");
    messages->script(ui::Answer::No);  // no backup: repair or go on without it
    EXPECT_FALSE(common::Ouvre_Base_Exercice());
    EXPECT_TRUE(messages->last().text.contains("Le fichier Perm2025.MDB est endommagé : la table Permanent en a disparu."));
    EXPECT_TRUE(messages->last().text.contains("Non : continuer sans la base de l'exercice"));
    EXPECT_FALSE(Base_Exercice.isOpen());
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(repairs, 0);
    db::Database d = Espace_Travail.openDatabase(path("Perm2025.MDB"), true);
    EXPECT_FALSE(d.hasTable("Permanent"));
    d.close();
}
