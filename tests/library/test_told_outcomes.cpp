// What Sorvane's archive tells when its destination fails: the place the user chose and the
// cause (a key pulled out, a read-only medium, a right refused), never the library's database
// and never a journal of the work (common/file_safety/outcome.h, shell/teller.h).
#include "test_shell_fixture.h"

#include "library/shell/maintenance.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

using shelltest::ShellTest;

namespace {

class ToldOutcomes : public ShellTest {
protected:
    void TearDown() override
    {
        os::testing::failSyncs({});
        os::testing::setMediumFault({});
        ShellTest::TearDown();
    }
    // Archives to `key` and returns the message that told the failure.
    QString failedArchiveTo(const QString& key)
    {
        ui::MessageInterceptor box;
        EXPECT_FALSE(lib::Archive_Base(key, QStringLiteral("21/02/2021")));
        return box.last().text;
    }
};

// The key pulled out while the archive is written on it: the key is named, gone; the library's
// database is not the file that failed. (The archive stays recorded until the key comes back.)
TEST_F(ToldOutcomes, KeyPulledOutDuringTheArchiveIsNamed)
{
    started();
    const QString key = dir_.filePath(QStringLiteral("cle"));
    QDir().mkpath(key);
    os::testing::failSyncs([&](const QString& path) {
        if (QFileInfo(path).fileName().startsWith(QStringLiteral(".copy-"))) QDir(key).removeRecursively();
        return 0;
    });
    const QString text = failedArchiveTo(key);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(key) + QStringLiteral(" n'est plus accessible (clé retirée ou disque débranché)")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Copie impossible")) || text.contains(prog_)) << text.toStdString();
}

// A destination that takes no writing: a read-only medium said as such, a right refused as such.
TEST_F(ToldOutcomes, RefusingDestinationIsNamedWithItsCause)
{
    started();
    const QString key = dir_.filePath(QStringLiteral("cle"));
    QDir().mkpath(key);
    const struct {
        const char* name;
        int error;
        const char* said;
    } cases[] = {{"ReadOnlyMedium", EROFS, " est en lecture seule"},
                 {"WriteProtected", EACCES, "Écriture refusée : le programme n'a pas le droit d'écrire dans "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString under = QFileInfo(key).absoluteFilePath();
        os::testing::setMediumFault([&](const QString& path) {
            return QFileInfo(path).absoluteFilePath().startsWith(under) ? c.error : 0;
        });
        const QString text = failedArchiveTo(key);
        os::testing::setMediumFault({});
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.said)) && text.contains(QDir::toNativeSeparators(key))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral(".jnl")) || text.contains(QStringLiteral("Vérifiez les droits du fichier")))
            << text.toStdString();
        EXPECT_TRUE(QDir(key).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
}

}  // namespace
