// A yearly file filled as a busy year leaves it: `products` products, each with `movements`
// movements on one day, entries and exits in turn (an entry of 3.25, an exit of 1.5), in one
// transaction of the workspace; and the inventory's program folder opened around such a year.
#pragma once

#include "benchmarks/bench_main.h"
#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/base/invent_db.h"
#include "common/base/schema.h"
#include "platform/db/db.h"
#include "platform/os/os.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QVariant>

namespace bench {

inline void fillYear(db::Database& y, int products, int movements)
{
    globals::Espace_Travail.beginTrans();
    for (int p = 1; p <= products; ++p)
        y.execute("insert into desi_per (desi, a_desi, famille) values (?, ?, 1)",
                  {QString("Produit %1").arg(p), QString("Produit %1").arg(p)});
    const QVariant day = db::dateParam("15/03/2025");
    for (int p = 1; p <= products; ++p)
        for (int m = 0; m < movements; ++m) {
            if (m % 2 == 0)
                y.execute("insert into Permanent ([date], designation, Qte, Prix, E_S, Suppr, origine, fournisseur,"
                          " N_BC, N_facture) values (?, ?, ?, 10, True, False, 1, 1, 0, 0)",
                          {day, p, 3.25});
            else
                y.execute("insert into Permanent ([date], designation, Qte, E_S, Suppr, Service, N_bon_Sortie)"
                          " values (?, ?, ?, False, False, 1, 0)",
                          {day, p, -1.5});
        }
    globals::Espace_Travail.commitTrans();
}

// invent.mdb and Perm2025.MDB of the scratch program folder ("prog", with its ARCHIVES), opened
// as the program opens them, the year's movements written (fillYear()).
inline void openInventoryWithAYear(int products, int movements)
{
    using namespace globals;
    const auto path = [](const QString& name) { return programFile(name); };
    QDir(folder().path()).mkpath("prog/ARCHIVES");
    QDir(folder().path()).mkpath("sys");
    qputenv("ECOLE_PROGRAM_DIR", QDir(folder().path()).filePath("prog").toUtf8());
    qputenv("ECOLE_SYSTEM_DIR", QDir(folder().path()).filePath("sys").toUtf8());
    schema::buildTemplate(path("invent00.mdb"));
    QFile::copy(path("invent00.mdb"), path("invent.mdb"));
    QFile::setPermissions(path("invent.mdb"), QFile::ReadOwner | QFile::WriteOwner);
    Espace_Travail = db::Workspace::local();
    common::setRepairHook([] { return false; });
    common::setEndProgramHook([](int) {});
    common::Ouvre_Base_Invent();
    Base_Principale.execute("delete from ParaPerm");
    Base_Principale.execute("insert into ParaPerm (P_INI, P_Decalage) values (2025, 0)");
    Exercice_Initial = 2025;
    Decalage_Exercice = 0;
    Annee_Exercice = 2025;
    Dernier_Exercice = 1;
    Chemin_Base_Exercice = path("Perm2025.MDB");
    os::copyFile(Chemin_Base, Chemin_Base_Exercice);
    common::Ouvre_Base_Exercice();
    fillYear(Base_Exercice, products, movements);
}

// A yearly file at its largest, made from the template at `path`: 4 000 products of 50 movements,
// and one of 3 (200 003 movements), through the program's workspace, left open for the caller.
inline void makeLargestYear(const QString& path)
{
    schema::buildTemplate(path);
    globals::Espace_Travail = db::Workspace::local();
    db::Database y = globals::Espace_Travail.openDatabase(path);
    fillYear(y, 4000, 50);
    fillYear(y, 1, 3);
    y.close();
}

}  // namespace bench
