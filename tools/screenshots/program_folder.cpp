/*
 * Lays out a temporary program folder and opens its databases as the program's globals for as long
 * as a ProgramFolder lives. The constructor builds invent00.mdb from the schema, copies it to
 * invent.mdb, adds a ParaPerm row for 2025, copies the result to Perm2025.MDB, then opens both
 * databases through a new workspace. ready_ is set only when every step got through. The
 * destructor closes both databases and the workspace.
 */
#include "shots.h"

#include "common/state/globals.h"
#include "common/base/schema.h"
#include "platform/db/db.h"

#include <QDir>
#include <QFile>

namespace shots {

ProgramFolder::ProgramFolder()
{
    // On any failure here the constructor returns without setting ready_.
    if (!dir_.isValid() || !QDir(dir_.path()).mkpath(QStringLiteral("prog/ARCHIVES")) ||
        !QDir(dir_.path()).mkpath(QStringLiteral("sys")))
        return;
    qputenv("ECOLE_PROGRAM_DIR", dir_.filePath(QStringLiteral("prog")).toUtf8());
    qputenv("ECOLE_SYSTEM_DIR", dir_.filePath(QStringLiteral("sys")).toUtf8());
    qputenv("ECOLE_PRINTERS", "PDF");
    try {
        schema::buildTemplate(path(QStringLiteral("invent00.mdb")));
        if (!QFile::copy(path(QStringLiteral("invent00.mdb")), path(QStringLiteral("invent.mdb"))))
            return;
        {
            // The ParaPerm row is written through a workspace of its own, closed before the copy
            // that makes Perm2025.MDB.
            db::Workspace ws = db::Workspace::local();
            db::Database d = ws.openDatabase(path(QStringLiteral("invent.mdb")));
            d.execute(QStringLiteral("INSERT INTO ParaPerm (P_INI, P_Decalage) VALUES (?, ?)"), {2025, 0});
            d.close();
            ws.close();
        }
        if (!QFile::copy(path(QStringLiteral("invent.mdb")), path(QStringLiteral("Perm2025.MDB"))))
            return;
        using namespace globals;
        Espace_Travail = db::Workspace::local();
        Chemin_Base = path(QStringLiteral("invent.mdb"));
        Chemin_Base_Exercice = path(QStringLiteral("Perm2025.MDB"));
        Base_Principale = Espace_Travail.openDatabase(Chemin_Base);
        Base_Exercice = Espace_Travail.openDatabase(Chemin_Base_Exercice);
        Langue_Courante = -1;
        ready_ = true;
    } catch (const db::Error&) {
        ready_ = false;
    }
}

ProgramFolder::~ProgramFolder()
{
    globals::Base_Principale.close();
    globals::Base_Exercice.close();
    globals::Espace_Travail.close();
}

QString ProgramFolder::path(const QString& name) const
{
    return QDir(dir_.filePath(QStringLiteral("prog"))).filePath(name);
}

}  // namespace shots
