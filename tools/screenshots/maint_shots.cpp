// The maintenance and information windows of El_tarvel in French and in Arabic: the archive
// window in both modes over two archives, the overwrite warning, the repair window, and the
// site, presentation and about boxes.
#include "shots.h"

#include "common/state/globals.h"
#include "inventory/shell/archive_window.h"
#include "inventory/shell/info_screens.h"
#include "inventory/shell/maintenance.h"
#include "inventory/shell/repair_window.h"
#include "platform/os/os.h"

#include <QDir>

namespace shots {

void maintShots(Output& out)
{
    using namespace shell;
    const QDir archives(os::resolve(maint::defaultArchivePlace()));
    for (const char* name : {"20261130.QZV", "20261201.QZV"})
        archives.mkpath(QString::fromLatin1(name));
    for (const int16_t language : {int16_t(-1), int16_t(1)}) {
        globals::Langue_Courante = language;
        const QString tag = QLatin1Char('_') + languageTag();
        globals::Mode_Dialogue = globals::Mode_Archive::Archiver;
        {
            F_Arch33 w;
            out.save(w, QStringLiteral("F_Arch33_archive") + tag);
        }
        globals::Mode_Dialogue = globals::Mode_Archive::Importer;
        {
            F_Arch33 w;
            out.save(w, QStringLiteral("F_Arch33_import") + tag);
        }
        globals::Mode_Dialogue = globals::Mode_Ecrasement::Import;
        {
            F_ecrase w;
            out.save(w, QStringLiteral("F_ecrase") + tag);
        }
        {
            Mecano2 w(maint::RepairContext::Menu);
            out.save(w, QStringLiteral("Mecano2") + tag);
        }
        {
            Site w;
            out.save(w, QStringLiteral("Site") + tag);
        }
        {
            Pub_Tav w;
            w.next();
            out.save(w, QStringLiteral("Pub_Tav") + tag);
        }
        {
            Apropos w;
            out.save(w, QStringLiteral("Apropos") + tag);
        }
    }
    globals::Langue_Courante = -1;
    globals::Mode_Dialogue = 0;
}

}  // namespace shots
