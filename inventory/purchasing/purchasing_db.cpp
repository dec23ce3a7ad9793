#include "inventory/purchasing/purchasing_db.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/file_safety/replace_files.h"
#include "common/file_safety/write_access.h"
#include "platform/os/os.h"

#include <QFileInfo>

namespace purchasing {

namespace {

constexpr int kPathFileAccess = 75;

db::FieldDef text(const QString& name, int size)
{
    db::FieldDef f;
    f.name = name;
    f.type = db::FieldType::Text;
    f.size = size;
    f.allowZeroLength = true;  // the program writes boxes as they are, blank ones included
    return f;
}

db::FieldDef field(const QString& name, db::FieldType type)
{
    db::FieldDef f;
    f.name = name;
    f.type = type;
    return f;
}

// Date, number, supplier, telephone, locality, total and line count: one order or invoice.
std::vector<db::FieldDef> headerFields()
{
    using T = db::FieldType;
    return {field("num", T::Counter), field("Date", T::Date),    text("numero", 20),
            text("fournisseur", 30),  text("tel", 20),           text("ville", 20),
            field("total", T::Double), field("nombre", T::SmallInt)};
}

std::vector<db::FieldDef> lineFields(const QString& link)
{
    using T = db::FieldType;
    return {field(link, T::Integer), field("Ordre", T::SmallInt), text("produit", 25), field("q", T::Double),
            field("pu", T::Double)};
}

}  // namespace

std::vector<db::TableDef> tableDefs()
{
    std::vector<db::TableDef> defs;
    defs.push_back({"Bons", headerFields()});
    db::TableDef factures{"Factures", headerFields()};
    for (const char* name : {"Id_F", "N_Compte", "Agence"})
        factures.fields.push_back(text(name, 25));
    defs.push_back(factures);
    defs.push_back({"Details", lineFields("num_bon")});
    defs.push_back({"Fact_Detail", lineFields("num_Fact")});
    // One row of print headings; wide enough for any letterhead line and the 68-character lines
    // of an amount in words. There is no ch10.
    db::TableDef textes{"textes", {}};
    for (int i = 1; i <= 16; ++i)
        if (i != 10)
            textes.fields.push_back(text(QStringLiteral("ch%1").arg(i), 120));
    defs.push_back(textes);
    return defs;
}

QStringList requiredTables()
{
    QStringList names;
    for (const db::TableDef& def : tableDefs())
        names << def.name;
    return names;
}

void createLayout(db::Database& database)
{
    for (const db::TableDef& def : tableDefs())
        database.createTable(def);
}

void buildTemplate(const QString& path)
{
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.createDatabase(path);
    try {
        db::Transaction transaction(ws);
        createLayout(d);
        transaction.commit();
    } catch (...) {
        d.close();
        ws.close();
        throw;
    }
    d.close();
    ws.close();
}

QString databasePath()
{
    return os::join(os::programFolder(), QStringLiteral("\\BCOMMAND.MDB"));
}

QString templatePath()
{
    return os::join(os::programFolder(), QStringLiteral("\\BCOMM_00.mdb"));
}

OpenResult createFromTemplate()
{
    const QString folder = os::programFolder();
    const QString target = os::join(folder, QStringLiteral("\\BCOMMAND.mdb"));
    if (common::Fichier_Existe(target, 0))
        return {true, {}, {}};
    const QString source = templatePath();
    if (!common::Fichier_Existe(source, 0))
        return {false, QStringLiteral("Fichier 'Bcomm_00.mdb' absent"), QStringLiteral("EL TARVEL")};
    if (const QString problem = common::copyAccessProblem(source, target); !problem.isEmpty())
        return {false, problem, QStringLiteral("EL TARVEL")};
    // A copy under a name of our own, then a rename that refuses to replace: a purchasing
    // database that appeared meanwhile is kept, and a half-made copy never takes its name.
    const QString temporary = os::join(folder, QStringLiteral("\\BCOMMAND.mdb.tmp"));
    if (!os::copyFile(source, temporary)) {
        os::removeFile(temporary);
        return {false, db::errorText(kPathFileAccess, QStringLiteral("Copie impossible de ") + source),
                QStringLiteral("EL TARVEL")};
    }
    os::setAttributes(temporary, os::Normal);
    const bool renamed = os::renameFile(temporary, target);
    if (!renamed) {
        os::removeFile(temporary);
        if (!common::Fichier_Existe(target, 0))
            return {false, db::errorText(kPathFileAccess, QStringLiteral("Création impossible de ") + target),
                    QStringLiteral("EL TARVEL")};
    }
    return {true, {}, {}};
}

OpenResult openDatabase(db::Database& database, QString& path)
{
    database.close();
    OpenResult made = createFromTemplate();
    if (!made.ok)
        return made;
    path = databasePath();
    // The program keeps no backup of this file and never repairs it: damage is told before the
    // window could write into it.
    const QString file = os::resolve(path);
    QString problem = common::writeAccessProblem(file);
    if (problem.isEmpty())
        problem = common::checkDatabaseFile(file, requiredTables(), common::DamageContext::Unguarded);
    if (!problem.isEmpty())
        return {false, problem, QStringLiteral("EL TARVEL")};
    try {
        database = globals::Espace_Travail.openDatabase(path, false);
    } catch (const db::Error& e) {
        database = db::Database();
        return {false, errorText(e, path), QStringLiteral("EL TARVEL")};
    }
    return {true, {}, {}};
}

QString errorText(const db::Error& e, const QString& path)
{
    return common::openingErrorText(e, os::resolve(path), common::DamageContext::Unguarded);
}

}  // namespace purchasing
