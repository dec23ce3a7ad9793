/*
 * Builds the repair window of the library database. The repair button runs Repare_Base on the
 * database file found in the program folder and then closes the window. The close button and the
 * window's quit command both unload it with 0, while a repair attempt unloads it with 1. The
 * button is hidden when no database file is present, so cmdReparer only runs with file_ set from
 * the folder listing.
 */
#include "library/shell/repair_window.h"

#include "library/base/library_db.h"
#include "library/shell/maintenance.h"
#include "platform/os/os.h"
#include "platform/ui/palette.h"

#include <QLabel>

namespace lib {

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
    // The window's quit action does what the close button does, so both ways out give the same
    // result.
    setQuitCommand(close, [this] { unload(0); });

    // Of several matching names, file_ keeps the last one listed. An empty listing leaves file_
    // empty and hides the button.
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
    unload(1);
}

}  // namespace lib
