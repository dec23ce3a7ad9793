// The inventory's program folder (support/program_folder.h) as its fixtures start from it: the
// shared workspace and the establishment the prints carry, then what each fixture asks for —
// invent.mdb copied from the invent00.mdb the schema code makes and opened through the common
// opening, the fiscal-year file Perm2025.MDB copied from it as the start-up copies it and opened
// the same way, and the report templates of the source tree it names.
#pragma once

#include "common/state/globals.h"
#include "common/base/invent_db.h"
#include "common/base/schema.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

class InventoryFolderTest : public ProgramFolderTest {
public:
    void SetUp() override
    {
        using namespace globals;
        ProgramFolderTest::SetUp();
        Espace_Travail = db::Workspace::local();
        Langue_Courante = -1;
        Mode_Alger = 0;
        Region_Alger = 1;
        Nom_Etab_F = QString("Lycée Ibn Khaldoun").leftJustified(40, ' ');
        Ligne2_Etab_F = QString("Médéa").leftJustified(20, ' ');
        Wilaya_F = QString("MEDEA").leftJustified(20, ' ');
        Nom_Etab_A = QString::fromUtf8("ثانوية ابن خلدون").leftJustified(40, ' ');
        Ligne2_Etab_A = QString::fromUtf8("المدية").leftJustified(20, ' ');
        Wilaya_A = QString::fromUtf8("المدية").leftJustified(20, ' ');
    }
    // The derived fixture closes what it opened beyond these, then calls this.
    void TearDown() override
    {
        common::Ferme_Base_Exercice();
        common::Ferme_Base_Invent();
        globals::Langue_Courante = -1;
        ProgramFolderTest::TearDown();
    }

    // invent.mdb, open as Base_Principale.
    void openInventory()
    {
        schema::buildTemplate(path("invent00.mdb"));
        ASSERT_TRUE(QFile::copy(path("invent00.mdb"), path("invent.mdb")));
        QFile::setPermissions(path("invent.mdb"), QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(common::Ouvre_Base_Invent());
    }
    // Perm2025.MDB, open as Base_Exercice (after openInventory).
    void openFiscalYear()
    {
        globals::Chemin_Base_Exercice = path("Perm2025.MDB");
        ASSERT_TRUE(os::copyFile(globals::Chemin_Base, globals::Chemin_Base_Exercice));
        ASSERT_TRUE(common::Ouvre_Base_Exercice());
    }
    static QDir templates() { return QDir(QString::fromUtf8(ECOLE_TEMPLATE_DIR)); }
    void copyTemplates(const QStringList& names)
    {
        for (const QString& name : names)
            ASSERT_TRUE(QFile::copy(templates().filePath(name), path(name))) << name.toStdString();
    }
};

}  // namespace testsupport
