// A database the program may not write is told as the right it lacks, naming the file or its
// folder, never as damage: before the opening, and from the engine's error when a write meets it.
#include "common/file_safety/damage.h"
#include "common/file_safety/write_access.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "support/unreadable_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

class WriteAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = dir.filePath("prog");
        ASSERT_TRUE(QDir().mkpath(folder));
        base = folder + "/Redoreve.mdb";
        db::Workspace ws = db::Workspace::local();
        db::Database d = ws.createDatabase(base);
        d.execute("CREATE TABLE livre (cote TEXT(10))");
        d.close();
        ws.close();
    }
    QTemporaryDir dir;
    QString folder, base;
};

const QString kFolderRefused =
    " : le programme n'a pas le droit d'y écrire, ce que demande toute modification de Redoreve.mdb. Vérifiez les "
    "droits du dossier.";
const QString kFileRefused =
    "Accès refusé au fichier Redoreve.mdb : le programme n'a pas le droit de le modifier. Vérifiez les droits du "
    "fichier.";

// The engine's error alone says what is told, whatever the rights are where the test runs.
TEST_F(WriteAccess, EngineErrorsAreToldByTheirCause)
{
    struct Case {
        const char* name;
        int number;
        QString told;
    };
    const Case cases[] = {
        {"refused write", db::err::AccessDenied,
         "Accès refusé au dossier " + QDir::toNativeSeparators(folder) + kFolderRefused},
        {"damaged", db::err::Damaged, common::damageText(common::DamageKind::Unreadable, base)},
        {"not a database", db::err::NotADatabase, common::damageText(common::DamageKind::NotADatabase, base)},
        {"locked", db::err::Locked, db::errorText(db::err::Locked, "verrouillé")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const db::Error e(c.number, c.number == db::err::Locked ? "verrouillé" : "moteur");
        EXPECT_EQ(common::openingErrorText(e, base), c.told);
        EXPECT_EQ(common::accessOfError(e, base).isEmpty(), c.number != db::err::AccessDenied);
    }
    EXPECT_TRUE(common::writeAccessProblem(base).isEmpty());
    EXPECT_TRUE(common::writeAccessProblem(folder + "/absent.mdb").isEmpty());
    EXPECT_TRUE(common::copyAccessProblem(base, folder + "/copie.mdb").isEmpty());
}

struct RefusalCase {
    const char* name;
    testsupport::Refusal refusal;
};

class RefusedRights : public WriteAccess, public ::testing::WithParamInterface<RefusalCase> {};

// Told before the opening, and the same when the engine meets the refusal at a write.
TEST_P(RefusedRights, AreNamedBeforeAndAtTheWrite)
{
    const bool inFolder = GetParam().refusal == testsupport::Refusal::FolderReadOnly;
    const testsupport::RefusedRight refused(GetParam().refusal, folder, base);
    if (!refused.holds())
        GTEST_SKIP() << "the permission does not bite here";
    const QString told = inFolder ? "Accès refusé au dossier " + QDir::toNativeSeparators(folder) + kFolderRefused
                                  : kFileRefused;
    EXPECT_EQ(common::writeAccessProblem(base), told);

    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.openDatabase(base);
    try {
        d.execute("insert into livre (cote) values (?)", {"A1"});
        ADD_FAILURE() << "the write went through";
    } catch (const db::Error& e) {
        EXPECT_EQ(common::openingErrorText(e, base), told);
    }
    d.close();
    ws.close();
    if (inFolder) {
        EXPECT_EQ(common::copyAccessProblem(base, folder + "/copie.mdb"),
                  "Accès refusé au dossier " + QDir::toNativeSeparators(folder) +
                      " : le programme n'a pas le droit d'y écrire, ce que demande toute modification de copie.mdb. "
                      "Vérifiez les droits du dossier.");
    }
}

INSTANTIATE_TEST_SUITE_P(Common, RefusedRights,
                         ::testing::Values(RefusalCase{"FolderReadOnly", testsupport::Refusal::FolderReadOnly},
                                           RefusalCase{"FileReadOnly", testsupport::Refusal::FileReadOnly}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A program folder on a read-only medium (a protected key): the file's rights are right, and the
// medium is said to be read-only, never the rights to be checked.
TEST_F(WriteAccess, ReadOnlyMediumIsSaidAsSuch)
{
    const QString under = QFileInfo(folder).absoluteFilePath();
    os::testing::setMediumFault([&](const QString& path) {
        const QString p = QFileInfo(path).absoluteFilePath();
        return p == under || p.startsWith(under + '/') ? EROFS : 0;
    });
    const QString problem = common::writeAccessProblem(base);
    os::testing::setMediumFault({});
    EXPECT_EQ(problem.toStdString(), ("Le support du dossier " + QDir::toNativeSeparators(folder) +
                                      " est en lecture seule : le programme ne peut y modifier Redoreve.mdb. Retirez sa "
                                      "protection en écriture, ou mettez le dossier sur un disque qui s'écrit.")
                                         .toStdString());
    EXPECT_TRUE(common::writeAccessProblem(base).isEmpty());
}

}  // namespace
