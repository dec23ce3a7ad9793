#include "common/base/upgrade.h"

#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/texts/messages.h"
#include "common/file_safety/replace_files.h"
#include "common/base/schema.h"
#include "platform/ui/message.h"

#include <QStringList>

namespace common {

namespace {

const QString kTitle = QStringLiteral("EL TARVEL");

void report(const db::Error& e, const QString& title = kTitle) {
    common::showEngineError(e, {.icon = ui::Icon::Exclamation, .title = title});
}

bool hasField(const db::Database& database, const QString& table, const QString& field) {
    for (const db::FieldDef& f : database.tableDef(table).fields)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Replaces the rows of `table` in the main database by the reference database's, keys
// included, in one transaction. Values travel as bound parameters: no path in any statement.
void refreshFromReference(const QString& table) {
    using namespace globals;
    if (!Base_Reference.isOpen() || !Base_Reference.hasTable(table)) return;
    db::Recordset src = Base_Reference.openRecordset(table, db::RecordsetType::Snapshot);
    QStringList names;
    for (int i = 0; i < src.fieldCount(); ++i) names << QLatin1Char('[') + src.fieldName(i) + QLatin1Char(']');
    QStringList marks;
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                           names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                           marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    try {
        db::Transaction transaction(Espace_Travail);
        Base_Principale.execute(QStringLiteral("Delete * from ") + table);
        if (!(src.eof() && src.bof())) src.moveFirst();
        while (!src.eof()) {
            QVariantList values;
            for (int i = 0; i < src.fieldCount(); ++i) values << src.field(i);
            Base_Principale.execute(insert, values);
            src.moveNext();
        }
        transaction.commit();
    } catch (...) {
        src.close();
        throw;
    }
    src.close();
}

// The script's own statements for the six tables it creates (desi_per without Unite, which the
// yearly opening appends).
const std::vector<std::pair<QString, QString>>& scriptTables() {
    static const std::vector<std::pair<QString, QString>> t = {
        {"clas_des", "CREATE TABLE clas_des ( code text(3), denom text(30),a_denom text(30),  Num COUNTER CONSTRAINT MaCle PRIMARY KEY);"},
        {"desi_per", "CREATE TABLE desi_per ( desi text(30), a_desi text(30), famille SMALLINT,  Num COUNTER CONSTRAINT MaCle PRIMARY KEY);"},
        {"Famille", "CREATE TABLE Famille  ( fam text(30), a_fam text(30),  Num COUNTER CONSTRAINT MaCle PRIMARY KEY);"},
        {"s_Cla_Des", "CREATE TABLE s_Cla_Des  ( Code_S_cla SMALLINT,Code_Cla SMALLINT, Denom text(90), A_Denom text(90),  Num COUNTER CONSTRAINT MaCle PRIMARY KEY);"},
        {"Permanent", "CREATE TABLE Permanent  ( [date] DATE, designation SMALLINT, origine SMALLINT,   fournisseur SMALLINT, Prix DOUBLE , Qte SINGLE,  N_BC INTEGER, N_facture INTEGER, E_S YESNO, Suppr YESNO, Service SMALLINT, N_bon_Sortie INTEGER,  Num COUNTER CONSTRAINT MaCle PRIMARY KEY);"},
        {"utilisateurs", "CREATE TABLE utilisateurs  ( Nom TEXT(30), PreNom TEXT(30), A_Nom TEXT(30), A_PreNom TEXT(30),  [Date_Entree] DATE, [Date_Sortie] DATE, Fonction SMALLINT, Droit SMALLINT,   Cause_Sortie SMALLINT,code TEXT(5),mdp TEXT(10),  Num COUNTER CONSTRAINT MaCle PRIMARY KEY);"},
    };
    return t;
}

// Runs one step; a failure is reported and the next step goes on.
template <typename F>
void step(F&& f, const QString& title = kTitle) {
    try {
        f();
    } catch (const db::Error& e) {
        report(e, title);
    }
}

}  // namespace

void Cree_Tables_Invent() {
    using namespace globals;
    if (!Base_Principale.isOpen()) return;

    // Tables the script does not create take the template's layout (our own DDL when the
    // reference database lacks them too). The tables every layout held are never made anew
    // here: a file without them lost them, and the opening has asked the user what to do.
    const QStringList kept = requiredTablesMain();
    for (const QString& table : schema::currentTables()) {
        bool scripted = table.compare(QLatin1String("Paraperm"), Qt::CaseInsensitive) == 0 ||
                        kept.contains(table, Qt::CaseInsensitive);
        for (const auto& [name, ddl] : scriptTables())
            if (name.compare(table, Qt::CaseInsensitive) == 0) scripted = true;
        if (scripted) continue;
        step([&] {
            if (Base_Principale.hasTable(table)) return;
            if (Base_Reference.isOpen() && Base_Reference.hasTable(table))
                Base_Principale.createTable(Base_Reference.tableDef(table));
            else
                Base_Principale.execute(schema::createStatement(table));
        });
    }

    bool sectionsCreated = false;
    bool subSectionsCreated = false;
    for (const auto& [name, ddl] : scriptTables()) {
        step([&, name = name, ddl = ddl] {
            if (Base_Principale.hasTable(name)) return;
            Base_Principale.execute(ddl);
            if (name == QLatin1String("clas_des")) sectionsCreated = true;
            if (name == QLatin1String("s_Cla_Des")) subSectionsCreated = true;
        });
    }
    step([&] {
        if (!hasField(Base_Principale, QStringLiteral("designat"), QStringLiteral("Code_S_Cla")))
            Base_Principale.execute(QStringLiteral(" ALTER TABLE designat  ADD COLUMN Code_S_Cla integer;"));
    });
    // Only freshly created tables are filled: a user's own sections are never overwritten.
    if (sectionsCreated) step([] { refreshFromReference(QStringLiteral("clas_des")); });
    if (subSectionsCreated) step([] { refreshFromReference(QStringLiteral("s_Cla_Des")); });
}

void Ajoute_Champs_Utilisateurs() {
    using namespace globals;
    if (!Base_Principale.isOpen()) return;
    step([] {
        if (!hasField(Base_Principale, QStringLiteral("utilisateurs"), QStringLiteral("code")))
            Base_Principale.execute(QStringLiteral(" ALTER TABLE utilisateurs  ADD COLUMN code TEXT(5);"));
    });
    step([] {
        if (!hasField(Base_Principale, QStringLiteral("utilisateurs"), QStringLiteral("mdp")))
            Base_Principale.execute(QStringLiteral(" ALTER TABLE utilisateurs  ADD COLUMN mdp TEXT(10);"));
    });
}

void Cree_ParaPerm() {
    using namespace globals;
    try {
        Base_Temp = Espace_Travail.openDatabase(Chemin_Base);
        try {
            Base_Temp.tableDef(QStringLiteral("Paraperm"));
        } catch (const db::Error& e) {
            if (e.number() != db::err::ItemNotFound) throw;
            db::TableDef def;
            def.name = QStringLiteral("Paraperm");
            for (const char* name : {"P_INI", "P_Decalage"}) {
                db::FieldDef f;
                f.name = QString::fromLatin1(name);
                f.type = db::FieldType::SmallInt;
                f.defaultValue = 0;
                def.fields.push_back(f);
            }
            Base_Temp.createTable(def);
        }
    } catch (const db::Error& e) {
        report(e);
    }
    try {
        Base_Temp.close();
    } catch (...) {
    }
}

namespace {

// Appends `field` to `table` of the file at `path` when the table has fewer than `threshold`
// fields: the count decides, not the name. A missing table is left to the opening.
void appendByCount(const QString& path, const QString& table, int threshold,
                   const db::FieldDef& field, const QString& title) {
    db::Database database;
    try {
        database = globals::Espace_Travail.openDatabase(path);
        if (database.hasTable(table) && database.tableDef(table).fieldCount() < threshold)
            database.appendField(table, field);
    } catch (const db::Error& e) {
        report(e, title);
    }
    try {
        database.close();
    } catch (...) {
    }
}

}  // namespace

void Ajoute_Obs_Tempon1() {
    db::FieldDef obs;
    obs.name = QStringLiteral("Obs");
    obs.type = db::FieldType::Text;
    obs.size = 50;  // an item's remark is 50 characters
    obs.allowZeroLength = true;
    appendByCount(globals::Chemin_Base, QStringLiteral("Tempon1"), 6, obs, kTitle);
}

void Ajoute_Unite_Desi_Per() {
    db::FieldDef unite;
    unite.name = QStringLiteral("Unite");
    unite.type = db::FieldType::Text;
    unite.size = 10;
    unite.required = false;
    unite.allowZeroLength = true;
    appendByCount(globals::Chemin_Base_Exercice, QStringLiteral("desi_per"), 5, unite,
                  QStringLiteral("Dorvento V3"));
}

}  // namespace common
