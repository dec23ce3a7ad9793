/*
 * Prepares and launches the companion program, and opens the help file. mnu_sorvane checks that
 * the program and its database are in the program folder, writes the hand-over file from the
 * current globals, and starts the program. It reports the outcome through Mode_Dialogue as well as
 * its return value.
 */
#include "inventory/shell/handover.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/base/handover_file.h"
#include "platform/os/os.h"
#include "platform/ui/help.h"
#include "platform/ui/message.h"

namespace shell {

QByteArray handOverBytes()
{
    return common::encodeHandOver(common::handOverFromGlobals());
}

bool mnu_sorvane()
{
    using globals::Mode_Dialogue;
    Mode_Dialogue = 0;
    const QString folder = os::programFolder();
    // Both files are checked, and either one missing sets -1; the single message below covers
    // both.
    if (!common::Fichier_Existe(os::join(folder, QStringLiteral("\\Sorvane.EXE"))))
        Mode_Dialogue = -1;
    if (!common::Fichier_Existe(os::join(folder, QStringLiteral("\\Srvane00.mdb"))))
        Mode_Dialogue = -1;
    if (Mode_Dialogue != 0) {
        ui::message(QStringLiteral("El Sorvane absent"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("El Tarvel"));
        return false;
    }
    const QString place = common::handOverFolder();
    if (!common::writeHandOverFile(place, common::handOverFromGlobals())) {
        ui::message(QStringLiteral("Ecriture impossible : ") + common::handOverPath(place), ui::Buttons::Ok,
                    ui::Icon::Critical, QStringLiteral("El Tarvel"));
        // A failed write leaves 0 rather than -1, and the program is not started.
        Mode_Dialogue = 0;
        return false;
    }
    const bool started = os::startProgram(QStringLiteral("Sorvane.EXE"), {QStringLiteral("VVW_9970")}, true);
    // Mode_Dialogue is 1 only when the start succeeded, otherwise 0.
    Mode_Dialogue = started ? 1 : 0;
    return started;
}

QString helpFilePath() { return os::join(os::programFolder(), QStringLiteral("\\DADODIZI.html")); }

void openHelp()
{
    const bool arabic = globals::Langue_Courante == 1;
    const ui::HelpShown shown =
        ui::openHelpPage(helpFilePath(), arabic ? QStringLiteral("مـساعـدة") : QStringLiteral("Aide"));
    // Only a missing file is reported, giving the resolved path in the current language.
    if (shown == ui::HelpShown::Missing)
        ui::message((arabic ? QStringLiteral("ملف المساعدة غير موجود : ") : QStringLiteral("Fichier d'aide absent : ")) +
                        os::resolve(helpFilePath()),
                    ui::Buttons::Ok, ui::Icon::Exclamation);
}

}  // namespace shell
