// What El_tarvel's archive and import tell when the place they write in refuses: the place the
// user chose and the cause, never a journal of the work (common/file_safety/outcome.h, shell/teller.h).
#include "test_maint_fixture.h"

#include "support/file_size_limit.h"

#include <QFileInfo>

#include <cerrno>

using namespace shell::maint;

namespace {

const QString kDate = QStringLiteral("13/12/2026");

// The message that tells the failure: the last one with text beyond a question.
QString toldText(const ui::MessageInterceptor& box)
{
    for (auto it = box.messages().crbegin(); it != box.messages().crend(); ++it)
        if (it->buttons == ui::Buttons::Ok) return it->text;
    return {};
}

// A medium under `root` that refuses every write with `error` (os::testing::setMediumFault).
class RefusingMedium {
public:
    RefusingMedium(const QString& root, int error)
    {
        const QString under = QFileInfo(root).absoluteFilePath();
        os::testing::setMediumFault([under, error](const QString& path) {
            const QString p = QFileInfo(path).absoluteFilePath();
            return p == under || p.startsWith(under + QLatin1Char('/')) ? error : 0;
        });
    }
    ~RefusingMedium() { os::testing::setMediumFault({}); }
    RefusingMedium(const RefusingMedium&) = delete;
    RefusingMedium& operator=(const RefusingMedium&) = delete;
};

}  // namespace

// A full disk is a full disk whatever room is left: with none at all (where even the work's own
// journal cannot be written) as with a few KB, the archive and the import say the disk of the
// place is full, and name no journal.
TEST_F(MaintTest, FullDiskIsToldAlikeWithNoRoomAtAllAndWithAFewKilobytes)
{
    const QString key = dir.filePath("cle");
    ASSERT_TRUE(QDir().mkpath(key));
    ASSERT_TRUE(archiveData(key, kDate));
    const struct {
        const char* name;
        rlim_t room;
        bool import;
    } cases[] = {{"ArchiveNoRoom", 0, false}, {"ArchiveFewKilobytes", 4096, false},
                 {"ImportNoRoom", 0, true}, {"ImportFewKilobytes", 4096, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages->clear();
        {
            testsupport::FileSizeLimit full(c.room);
            EXPECT_FALSE(c.import ? importArchive(key + "/20261213.QZV") : archiveData(archives(), kDate));
        }
        const QString text = toldText(*messages);
        // The archive goes in ARCHIVES, the import into the program folder: both on the program's disk.
        const QString place = QDir::toNativeSeparators(c.import ? programDir() : archives());
        EXPECT_TRUE(text.contains("Espace disque insuffisant : le disque de " + place + " est plein")) << text.toStdString();
        EXPECT_TRUE(text.contains("Libérez de la place sur le disque du dossier du programme")) << text.toStdString();
        EXPECT_FALSE(text.contains(".jnl")) << text.toStdString();
        EXPECT_TRUE(QDir(programDir()).entryList({"*.new", "*.old", "*.jnl"}, QDir::Files).isEmpty());
    }
}

// A destination that refuses the archive is named with why: a read-only medium as such, a right
// the program lacks as such; never the program's journal, never a database of the program folder.
TEST_F(MaintTest, RefusingDestinationIsNamedWithItsCause)
{
    const QString key = dir.filePath("cle");
    ASSERT_TRUE(QDir().mkpath(key));
    const struct {
        const char* name;
        int error;
        const char* said;
    } cases[] = {{"ReadOnlyMedium", EROFS, " est en lecture seule"},
                 {"WriteProtected", EACCES, "Écriture refusée : le programme n'a pas le droit d'écrire dans "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages->clear();
        {
            RefusingMedium medium(key, c.error);
            EXPECT_FALSE(archiveData(key, kDate));
        }
        const QString text = toldText(*messages);
        EXPECT_TRUE(text.contains(c.said)) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(key))) << text.toStdString();
        EXPECT_FALSE(text.contains(".jnl") || text.contains("Vérifiez les droits du fichier")) << text.toStdString();
        EXPECT_TRUE(QDir(key).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_FALSE(QFile::exists(archives() + "/remplace.jnl"));
    }
    ASSERT_TRUE(archiveData(key, kDate));  // the medium writable again, the archive is made
}

// On a folder where Sorvane never ran the library has no database yet: the rest is archived and
// that is said, without asking to put back a file that never was.
TEST_F(MaintTest, ArchiveBeforeTheLibraryEverRanSaysItHasNoDatabaseYet)
{
    ASSERT_TRUE(QFile::remove(path("Redoreve.mdb")));
    ASSERT_TRUE(archiveData(archives(), kDate));
    const QString text = messages->last().text;
    EXPECT_TRUE(text.startsWith("Archivage terminé")) << text.toStdString();
    EXPECT_TRUE(text.contains("Redoreve.mdb n'est pas archivée : la bibliothèque (El Sorvane) n'a pas encore de base."))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Remettez-le en place")) << text.toStdString();
    EXPECT_EQ(QDir(archives() + "/20261213.QZV").entryList(QDir::Files, QDir::Name), QStringList({"Perm2025.mdb", "invent.mdb"}));
}
