/*
 * Repairs the library database through a repaired copy and provides the Mecano2 window that starts
 * the repair. Repare_Base closes the database and looks up the last good backup in ARCHIVES.
 * common::makeRepairCopy then produces the copy and the row losses per table. A copy with losses
 * goes in only after the user confirms it. replaceDatabaseFiles swaps the copy in, and
 * reopenOrPutBack reopens it or restores the former file. A failure of the copy or of the swap
 * goes through fail, which ends the program.
 */
#include "library/shell/repair.h"

#include "common/globals.h"
#include "common/hooks.h"
#include "common/backup_copy.h"
#include "common/messages.h"
#include "common/repair_copy.h"
#include "common/replace_files.h"
#include "library/base/library_db.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"
#include "platform/ui/palette.h"

#include <QFileInfo>
#include <QLabel>

namespace lib {

namespace {
const QString kTitre = QStringLiteral("EL SORVANE");

// Shows the engine error, then calls endProgram(1). It returns false so that a caller can return
// its result in one statement when endProgram comes back.
bool fail(int number, const QString& description)
{
    common::showEngineError(number, description,
                            {.style = {.leadingBlank = true}, .icon = ui::Icon::Exclamation, .title = kTitre});
    common::endProgram(1);
    return false;
}
}  // namespace

bool Repare_Base(const QString& databasePath)
{
    // The database is closed before it is copied and replaced, and every path below that does not
    // end the program opens it again.
    Ferme_Base_Biblio();
    const QStringList tables = common::requiredTablesLibrary();
    const QString archives = os::resolve(os::join(os::programFolder(), QStringLiteral("\\ARCHIVES")));
    // The backup is handed to the copy, to the confirmation and to the loss text, so they all name
    // the same file.
    const QString backup = common::lastGoodBackup(archives, QString::fromLatin1(kLibraryFile), tables);
    // The engine repairs a copy, never the live file: the live file stays as it is until the
    // repaired and compacted copy "Redoreve.mdb.rep" has been counted, checked and swapped in.
    common::RepairCopyResult copy = common::makeRepairCopy(databasePath, backup);
    if (!copy.ok)
        return fail(copy.errorNumber, copy.description);
    // Only a copy that lost rows asks first. On a refusal the copy is deleted, the user is told
    // the base is unchanged, and the untouched file is reopened.
    if (!copy.losses.isEmpty() && !common::confirmRepairWithLosses(databasePath, copy.losses, backup, kTitre)) {
        os::removeFile(copy.copy);
        ui::message(QStringLiteral("La base ") + QFileInfo(databasePath).fileName() +
                        QStringLiteral(" est laissée telle qu'elle était."),
                    ui::Buttons::Ok, ui::Icon::Exclamation, kTitre);
        Ouvre_Base_Biblio();
        return false;
    }
    // A single replacement: the database path takes the repaired copy, checked against the
    // library's required tables.
    const std::vector<common::FileReplacement> set{
        common::FileReplacement{databasePath, copy.copy, true, tables}};
    const common::ReplaceResult r = common::replaceDatabaseFiles(set);
    if (!r.ok) {
        // The copy may already be gone after a partial swap, so it is deleted only when it still
        // exists.
        if (QFileInfo::exists(copy.copy))
            os::removeFile(copy.copy);
        return fail(r.errorNumber, r.description);
    }
    // Told only once the repaired file is open; when it does not open the former one comes back.
    if (!common::reopenOrPutBack(set, [] { return Essaie_Ouvre_Base_Biblio(); }, kTitre)) {
        // Whatever file reopenOrPutBack left at the path is opened again with the ordinary
        // opening; false reports that nothing was repaired.
        Ouvre_Base_Biblio();
        return false;
    }
    // The wording depends only on the losses. With losses, the text lists them and names the kept
    // original, which comes from oldFileFor.
    if (copy.losses.isEmpty())
        ui::message(QStringLiteral("Base de données réparée avec succès"), ui::Buttons::Ok,
                    ui::Icon::Exclamation, kTitre);
    else
        ui::message(QStringLiteral("Base de données réparée, avec des pertes :\n") +
                        common::lossesText(copy.losses, backup) +
                        QStringLiteral("\nLa base d'origine est conservée sous le nom ") +
                        QFileInfo(common::oldFileFor(databasePath)).fileName() + QLatin1Char('.'),
                    ui::Buttons::Ok, ui::Icon::Exclamation, kTitre);
    return true;
}

// The button stays hidden when the program folder holds no library database file. Otherwise file_
// keeps the last name the listing returned.
Mecano2::Mecano2(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("Mecano2"));
    setWindowTitle(QStringLiteral("Module de réparation"));
    setSizeTwips(4800, 2400);
    auto* panel = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    ui::placeTwips(panel, 0, 0, 4800, 2400);
    auto* title = new QLabel(QStringLiteral("Réparation de la base de données"), panel);
    title->setObjectName(QStringLiteral("Label4_0"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(ui::palette::labelFont());
    ui::setColors(title, Qt::red);
    ui::placeTwips(title, 120, 240, 4560, 400);
    repair_ = new QPushButton(QStringLiteral("Réparer la base"), panel);
    repair_->setObjectName(QStringLiteral("SSCommand2_0"));
    ui::placeTwips(repair_, 600, 1080, 2000, 600);
    connect(repair_, &QPushButton::clicked, this, [this] { cmdReparer(); });
    auto* close = new QPushButton(panel);
    close->setObjectName(QStringLiteral("SSCommand2_1"));
    close->setIcon(QIcon(ui::picture(QStringLiteral("fermer"), 24)));
    ui::placeTwips(close, 3000, 1080, 1200, 600);
    connect(close, &QPushButton::clicked, this, [this] { unload(0); });

    const QStringList found = os::listFiles(os::programFolder(), QString::fromLatin1(kLibraryFile));
    if (found.isEmpty())
        repair_->hide();
    else
        file_ = found.last();
}

void Mecano2::cmdReparer()
{
    // The window closes after the attempt, whatever it ended with, unless the program ended.
    Repare_Base(os::join(os::programFolder(), QStringLiteral("\\") + file_.trimmed()));
    // Closing by this path passes 1, unlike the close button, which passes 0.
    unload(1);
}

}  // namespace lib
