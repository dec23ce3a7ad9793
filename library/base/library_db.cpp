#include "library/base/library_db.h"

#include "common/base/backup_offers.h"
#include "common/file_safety/backup_copy.h"
#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/file_safety/journal.h"
#include "common/texts/messages.h"
#include "common/file_safety/replace_files.h"
#include "common/texts/text_format.h"
#include "common/file_safety/write_access.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <utility>

namespace lib {

namespace {

using db::FieldDef;
using db::FieldType;
using db::TableDef;

FieldDef field(const char* name, FieldType type, int size = 0, QVariant defaultValue = {})
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.size = size;
    f.required = false;
    f.allowZeroLength = type == FieldType::Text || type == FieldType::Memo;
    f.defaultValue = std::move(defaultValue);
    return f;
}
FieldDef counter(const char* name) { return field(name, FieldType::Counter); }
FieldDef text(const char* name, int size) { return field(name, FieldType::Text, size); }
FieldDef small(const char* name, QVariant def = {}) { return field(name, FieldType::SmallInt, 0, def); }
FieldDef longInt(const char* name, QVariant def = {}) { return field(name, FieldType::Integer, 0, def); }
FieldDef date(const char* name) { return field(name, FieldType::Date); }
FieldDef yesNo(const char* name) { return field(name, FieldType::YesNo, 0, false); }

TableDef table(const char* name, std::vector<FieldDef> fields)
{
    return TableDef{QString::fromLatin1(name), std::move(fields)};
}

// The fields the upgrades add, in the order they are appended.
std::vector<FieldDef> abonneUpgradeFields()
{
    return {longInt("Num_Classe", -1), small("Cycle", 0), small("Niveau", 0), small("Sexe", 0)};
}

std::vector<FieldDef> pretUpgradeFields()
{
    return {longInt("Num_Theme", -1), longInt("Num_Classe", -1), small("Cycle", 0),
            small("Niveau", 0),       small("Sexe", 0),          small("proffession", 0),
            small("Langue", 0)};
}

TableDef classesTable()
{
    return table("Classes", {longInt("Num"), text("Classe", 20), small("Cycle", 0),
                             small("Niveau", 0), small("Ordre", 0)});
}

TableDef tempon3Table()
{
    std::vector<FieldDef> f{longInt("Num"), text("M1", 30)};
    for (int i = 2; i <= 9; ++i) {
        const QByteArray name = "M" + QByteArray::number(i);
        f.push_back(field(name.constData(), FieldType::Single, 0, 0));
    }
    return table("Tempon3", std::move(f));
}

template <typename T>
void append(std::vector<T>& to, const std::vector<T>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

void structureError(const db::Error& e)
{
    // The number keeps its sign place: two blanks follow "N°".
    common::showEngineError(e,
                            {.style = {.leadingBlank = true},
                             .icon = ui::Icon::Exclamation, .title = QStringLiteral("DIVAREDAD")});
}

// Closes Base_Temp however the check ends.
struct TempHandle {
    TempHandle() = default;
    TempHandle(const TempHandle&) = delete;
    TempHandle& operator=(const TempHandle&) = delete;
    ~TempHandle()
    {
        try {
            globals::Base_Temp.close();
        } catch (...) {
        }
    }
};

void createTableWhenMissing(const TableDef& def)
{
    TempHandle guard;
    try {
        globals::Base_Temp = globals::Espace_Travail.openDatabase(globals::Chemin_Base);
        if (globals::Base_Temp.hasTable(def.name))
            return;
    } catch (const db::Error& e) {
        structureError(e);
        return;
    }
    // A failure to create reaches Ouvre_Base_Biblio: the database is then damaged.
    globals::Base_Temp.createTable(def);
}

bool hasField(const TableDef& def, const QString& name)
{
    for (const FieldDef& f : def.fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Each field is checked on its own and the table's upgrade is one transaction, so a file
// left halfway (some fields added, or added without their values) is finished here.
void addFieldsWhenMissing(const QString& tableName, const std::vector<FieldDef>& fields)
{
    TempHandle guard;
    // Opening the file and its table is not protected: a failure means a damaged database.
    globals::Base_Temp = globals::Espace_Travail.openDatabase(globals::Chemin_Base);
    const TableDef def = globals::Base_Temp.tableDef(tableName);

    std::vector<const FieldDef*> missing;
    for (const FieldDef& f : fields)
        if (!hasField(def, f.name))
            missing.push_back(&f);

    // A file that needs nothing is only read, so that one the program may no longer write
    // still opens. The names are ours, never outside input; the value is bound.
    bool needed = !missing.empty();
    for (size_t i = 0; i < fields.size() && !needed; ++i)
        needed = countOf(QStringLiteral("select count(*) from %1 where %2 is Null").arg(tableName, fields[i].name), {},
                         globals::Base_Temp) > 0;
    if (!needed)
        return;
    db::Workspace& ws = globals::Espace_Travail;
    db::Transaction transaction(ws);
    for (const FieldDef* f : missing)
        globals::Base_Temp.appendField(tableName, *f);
    for (const FieldDef& f : fields)
        globals::Base_Temp.execute(QStringLiteral("Update %1 set %2 = ? where %2 is Null").arg(tableName, f.name),
                                   {f.defaultValue});
    transaction.commit();
}

void insertSingleRows(db::Database& base)
{
    // Sensible loan conditions: teachers 30 days and 3 titles, pupils 15 days and 2 titles.
    base.execute(QStringLiteral(
                     "Insert into cond_pret (Nbre_jour_P, Nbre_livre_P, Nbre_jour_E, Nbre_Livre_E) "
                     "values (?, ?, ?, ?)"),
                 {30, 3, 15, 2});
    base.execute(QStringLiteral("Insert into textes (ch1) values (?)"), {QString()});
}

void createIndexes(db::Database& base)
{
    base.execute(QStringLiteral("Create unique index inscri_n_inscri on inscri (n_inscri)"));
    base.execute(QStringLiteral("Create index pret_carte on pret (carte)"));
    base.execute(QStringLiteral("Create index pret_cote on pret (cote)"));
}

}  // namespace

std::vector<db::TableDef> libraryTables(LibLayout layout)
{
    const bool current = layout == LibLayout::Current;
    std::vector<TableDef> t;

    t.push_back(table("livre", {counter("Num"), longInt("n_inscri"), text("cote", 10),
                                text("Titre", 40), small("Auteur"), small("editeur"),
                                small("Collection"), small("theme"), longInt("nbre_tome"),
                                longInt("tome"), longInt("nbre_exemple"), date("date_entree"),
                                field("prix", FieldType::Double), date("D_edition"),
                                text("L_edition", 30), small("langue"), yesNo("suppr")}));
    t.push_back(table("inscri", {counter("Num"), small("n_inscri"), text("cote", 10),
                                 yesNo("disponible")}));

    std::vector<FieldDef> abonne{counter("Num"),     text("carte", 10),   text("nom", 20),
                                 text("prenom", 20), text("A_nom", 20),   text("A_prenom", 20),
                                 date("D_naiss"),    text("L_naiss", 20), text("adresse", 40),
                                 small("proffession"), yesNo("suppr")};
    if (current)
        append(abonne, abonneUpgradeFields());
    t.push_back(table("abonne", std::move(abonne)));

    std::vector<FieldDef> pret{counter("Num"),       text("carte", 10), text("cote", 10),
                               date("date_pret"),    date("Date_rest"), date("date_rest_eff"),
                               yesNo("restitution")};
    if (current)
        append(pret, pretUpgradeFields());
    t.push_back(table("pret", std::move(pret)));

    // The four lists are read by position: Num, French name, Arabic name.
    t.push_back(table("Auteurs", {counter("Num"), text("Auteurs", 30), text("A_auteurs", 30)}));
    t.push_back(table("Themes", {counter("Num"), text("Themes", 30), text("A_themes", 30)}));
    t.push_back(table("Editeurs", {counter("Num"), text("Editeurs", 30), text("A_Editeurs", 30)}));
    t.push_back(table("Collections",
                      {counter("Num"), text("Collections", 30), text("A_Collections", 30)}));

    t.push_back(table("cond_pret", {small("Nbre_jour_P"), small("Nbre_livre_P"),
                                    small("Nbre_jour_E"), small("Nbre_Livre_E")}));
    if (current)
        t.push_back(classesTable());

    std::vector<FieldDef> textes;
    for (int i = 1; i <= 25; ++i) {
        const QByteArray name = "ch" + QByteArray::number(i);
        textes.push_back(text(name.constData(), 255));
    }
    textes.push_back(date("D1"));
    t.push_back(table("textes", std::move(textes)));

    t.push_back(table("Tempon1", {longInt("numero"), text("design", 100)}));
    t.push_back(table("Tempon2", {longInt("numero"), text("design", 100)}));
    if (current)
        t.push_back(tempon3Table());
    t.push_back(table("Sortie", {counter("Num"), text("cote", 10), date("date_sortie")}));
    t.push_back(table("Langues", {counter("Num"), text("Langues", 30), text("A_Langues", 30)}));
    t.push_back(table("utilisateurs", {text("nom", 20), text("prenom", 20),
                                       small("cause_sortie", 0), small("fonction", 0)}));
    return t;
}

void createLibraryDatabase(const QString& path, LibLayout layout)
{
    db::Workspace ws = db::Workspace::local();
    db::Database base = ws.createDatabase(path);
    for (const TableDef& def : libraryTables(layout))
        base.createTable(def);
    insertSingleRows(base);
    createIndexes(base);
    base.close();
    ws.close();
}

void Cree_Classes() { createTableWhenMissing(classesTable()); }
void Ajoute_Champs_Abonne() { addFieldsWhenMissing(QStringLiteral("Abonne"), abonneUpgradeFields()); }
void Ajoute_Champs_Pret() { addFieldsWhenMissing(QStringLiteral("Pret"), pretUpgradeFields()); }
void Cree_Tempon3() { createTableWhenMissing(tempon3Table()); }

namespace {

RepairDatabase& repairDatabase()
{
    static RepairDatabase repair;
    return repair;
}

// Again: a window's reopening around its own write, on a database the program opened already.
enum class Opening { EndsWhenUnusable, Try, Again };

// The database may not be written: told as such, then the program ends (the opening that only
// tries says nothing).
bool refuseAccess(Opening mode, const QString& problem, common::OpeningCheck check)
{
    Ferme_Base_Biblio();
    if (mode == Opening::Try)
        return false;
    const QString titre = QStringLiteral("EL SORVANE");
    if (check == common::OpeningCheck::Quick)
        common::refuseToStart(problem, titre);
    else
        ui::message(problem, ui::Buttons::Ok, ui::Icon::Critical, titre);
    common::endProgram(1);
    return false;
}

// The tables the windows keep open, from the database just opened as Base_Principale.
void openRecordsets()
{
    globals::Base_Principale = globals::Espace_Travail.openDatabase(globals::Chemin_Base);
    db::Database& base = globals::Base_Principale;
    const auto table = db::RecordsetType::Table;
    using globals::Rs_Auteurs, globals::Rs_Collections, globals::Rs_Cond_Pret,
        globals::Rs_Editeurs, globals::Rs_Langues, globals::Rs_Sortie, globals::Rs_Tempon1,
        globals::Rs_Tempon2, globals::Rs_Textes, globals::Rs_Themes;
    Rs_Sortie = base.openRecordset(QStringLiteral("Sortie"), table);
    Rs_Textes = base.openRecordset(QStringLiteral("textes"), table);
    Rs_Tempon1 = base.openRecordset(QStringLiteral("Tempon1"), table);
    Rs_Tempon2 = base.openRecordset(QStringLiteral("Tempon2"), table);
    Rs_Auteurs = base.openRecordset(QStringLiteral("Select * from auteurs order by Auteurs"));
    Rs_Themes = base.openRecordset(QStringLiteral("Select * from Themes order by Themes"));
    Rs_Editeurs =
        base.openRecordset(QStringLiteral("Select * from Editeurs order by Editeurs"));
    Rs_Collections =
        base.openRecordset(QStringLiteral("Select * from Collections order by Collections"));
    Rs_Langues = base.openRecordset(QStringLiteral("Select * from Langues order by Langues"));
    Rs_Cond_Pret = base.openRecordset(QStringLiteral("cond_pret"), table);
}

// A database that lost its tables, or whose pages cannot all be read, found at its opening: the
// user chooses the last good backup or the repair, else the program ends as for a damaged file.
// A value when the opening ends there (what it answers); none when the backup took its place.
std::optional<bool> answerDamage(const QString& damage, const QStringList& missing)
{
    const QString titre = QStringLiteral("EL SORVANE");
    // Nothing is offered while another work of the folder is under way.
    common::FolderWork work(os::programFolder());
    if (work.busy()) {
        ui::message(common::workUnderWayOnDamageText(globals::Chemin_Base, damage, missing,
                                                     QStringLiteral("Le programme va se fermer : relancez-le quand elle sera terminée.")),
                    ui::Buttons::Ok, ui::Icon::Exclamation, titre);
        common::endProgram(1);
        return false;
    }
    const QString archives = common::archivesPath(os::programFolder());
    const QString backup = common::lastGoodBackup(archives, QString::fromLatin1(kLibraryFile),
                                                  common::requiredTablesLibrary(), globals::Chemin_Base);
    const QString other = QStringLiteral("quitter sans rien changer");
    const common::LostTablesChoice choice =
        damage.isEmpty() ? common::offerLastBackup(globals::Chemin_Base, missing, backup, other, titre)
                         : common::offerBackupOrRepair(QStringLiteral("La base de données semble endomagée\n") + damage,
                                                       // a file that is no database at all gives the repair nothing
                                                       backup, db::isDatabaseFile(globals::Chemin_Base), other, titre);
    switch (choice) {
    case common::LostTablesChoice::Backup:
        if (common::restoreBackup(globals::Chemin_Base, backup, common::requiredTablesLibrary(), titre)) return std::nullopt;
        break;
    case common::LostTablesChoice::Repair:
        if (repairDatabase()) return repairDatabase()(globals::Chemin_Base);
        break;
    case common::LostTablesChoice::Other: break;
    }
    common::endProgram(1);
    return false;
}

bool openLibrary(Opening mode, common::OpeningCheck check = common::OpeningCheck::Tables)
{
    const QString titre = QStringLiteral("EL SORVANE");
    try {
        globals::Chemin_Base =
            os::resolve(os::join(os::programFolder(), QString::fromLatin1("\\") + kLibraryFile));
        const int attributes = os::attributes(globals::Chemin_Base);
        if (attributes < 0)
            throw db::Error(db::err::FileNotFound,
                            QStringLiteral("Fichier '%1' introuvable.").arg(globals::Chemin_Base));
        // A file the program may not make plain is told below as the right it lacks.
        if (attributes != os::Normal && attributes != os::Archive)
            os::setAttributes(globals::Chemin_Base, os::Archive);
        // A right refused (to the file, or to its folder where the engine writes its journal) is
        // no damage: neither the backup nor the repair could help. A database that became
        // read-only while the program ran is still read: the writes that need the right say so.
        if (const QString problem = common::writeAccessProblem(globals::Chemin_Base); !problem.isEmpty())
            if (mode != Opening::Again || !common::accessProblem(globals::Chemin_Base).isEmpty())
                return refuseAccess(mode, problem, check);

        // A database that lost its tables (or, at start-up, one whose pages cannot all be read)
        // is never taken on as it is: the user chooses the last good backup or the repair, else
        // the program ends as for a damaged file.
        const QString damage =
            check == common::OpeningCheck::Quick ? common::quickCheckProblem(globals::Chemin_Base) : QString();
        const QStringList missing = damage.isEmpty()
                                        ? common::missingTables(globals::Chemin_Base, common::requiredTablesLibrary())
                                        : QStringList();
        if (!damage.isEmpty() || !missing.isEmpty()) {
            if (mode == Opening::Try)
                return false;
            if (const std::optional<bool> ended = answerDamage(damage, missing)) return *ended;
        }

        Cree_Classes();
        Ajoute_Champs_Abonne();
        Ajoute_Champs_Pret();
        Cree_Tempon3();

        openRecordsets();
        return true;
    } catch (const db::Error& e) {
        if (const QString problem = common::accessOfError(e, globals::Chemin_Base); !problem.isEmpty())
            return refuseAccess(mode, problem, check);
        // Any other failure here leaves the program without its database.
    } catch (...) {
    }
    if (mode == Opening::Try) {
        Ferme_Base_Biblio();
        return false;
    }
    ui::message(QStringLiteral("La base de données semble endomagée"), ui::Buttons::Ok, ui::Icon::Exclamation, titre);
    common::endProgram(1);
    return false;
}

}  // namespace

bool Ouvre_Base_Biblio(common::OpeningCheck check)
{
    return openLibrary(Opening::EndsWhenUnusable, check);
}

bool Essaie_Ouvre_Base_Biblio()
{
    return openLibrary(Opening::Try);
}

bool Rouvre_Base_Biblio()
{
    try {
        globals::Base_Temp.close();
    } catch (...) {
    }
    Ferme_Base_Biblio();
    return openLibrary(Opening::Again);
}

void showWriteError(const db::Error& e, const common::ErrorLook& look)
{
    if (const QString problem = common::accessOfError(e, globals::Chemin_Base); !problem.isEmpty())
        common::Notice{problem, look.title, ui::Icon::Critical}.show();
    else
        common::showEngineError(e, look);
}

void Ferme_Base_Biblio()
{
    using namespace globals;
    for (db::Recordset* rs : {&Rs_Sortie, &Rs_Textes, &Rs_Tempon1, &Rs_Tempon2, &Rs_Auteurs,
                              &Rs_Themes, &Rs_Editeurs, &Rs_Collections, &Rs_Langues,
                              &Rs_Cond_Pret}) {
        try {
            rs->close();
        } catch (...) {
        }
    }
    try {
        globals::Base_Principale.close();
    } catch (...) {
    }
}

void setRepairDatabase(RepairDatabase repair)
{
    repairDatabase() = std::move(repair);
}

bool classesReferencees()
{
    try {
        for (const QString& sql :
             {QStringLiteral("select count(*) as n from abonne where num_classe <> -1"),
              QStringLiteral("select count(*) as n from pret where Num_Classe <> -1")})
            if (countOf(sql) > 0)
                return true;
    } catch (const db::Error&) {
    }
    return false;
}

qint64 abonnesInscrits() { return countOf(QStringLiteral("select count(*) from abonne where suppr = False ")); }

qint64 titresInscrits() { return countOf(QStringLiteral("select count(*) from Livre where suppr = False")); }

namespace {
const char* const kConditions[4] = {"Nbre_jour_P", "Nbre_livre_P", "Nbre_jour_E", "Nbre_Livre_E"};
}

std::array<QString, 4> Lit_Conditions()
{
    std::array<QString, 4> texts;
    try {
        db::Recordset& rs = globals::Rs_Cond_Pret;
        if (!(rs.eof() && rs.bof())) {
            rs.moveFirst();
            for (int i = 0; i < 4; ++i)
                texts[size_t(i)] = rs.text(QString::fromLatin1(kConditions[i]));
        }
    } catch (const db::Error&) {
        // No row or a closed recordset: empty texts, and a save writes the row.
    }
    return texts;
}

bool Enregistre_Conditions(const std::array<int, 4>& values)
{
    db::Recordset& rs = globals::Rs_Cond_Pret;
    try {
        if (rs.eof() && rs.bof())
            rs.addNew();
        else {
            rs.moveFirst();
            rs.edit();
        }
        for (int i = 0; i < 4; ++i)
            rs.setField(QString::fromLatin1(kConditions[i]), values[size_t(i)]);
        rs.update();
        rs.moveFirst();
        return true;
    } catch (const db::Error& e) {
        try {
            rs.cancelUpdate();
        } catch (...) {
        }
        common::showEngineError(e,
                                {.style = {.leadingBlank = true},
                                 .icon = ui::Icon::Exclamation, .title = QStringLiteral("EL SORVANE")});
        return false;
    }
}

bool abonnesRadies()
{
    db::Recordset rs = globals::Base_Principale.openRecordset(QStringLiteral("select *  from abonne where suppr = True"));
    const bool found = !rs.eof();
    rs.close();
    return found;
}

}  // namespace lib
