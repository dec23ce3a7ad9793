/*
 * Builds Mecano2 and the two ways of reaching it: showRepair from the menu, and the hook that
 * installRepairWindow installs for Repare_Et_Quitte. Both share windowOpen, which an OpenMark sets
 * while one instance is shown modally. A second request in that time returns at once; the hook
 * then returns false. The repair button passes the window's context to maint::repairDatabases,
 * which fills wentOn_, and the hook returns that value to its caller. installMaintenanceWindows
 * also registers the maintenance and information windows by name.
 */
#include "inventory/shell/repair_window.h"

#include "common/base/hooks.h"
#include "inventory/shell/actions.h"
#include "inventory/shell/archive_window.h"
#include "inventory/shell/info_screens.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QPushButton>

namespace shell {

namespace {
// Repare_Et_Quitte may be reached again while the window repairs (a reopening that fails):
// the window is then not shown a second time.
bool windowOpen = false;

// Scope guard: the destructor clears the flag on every way out of the scope, including an
// exception.
struct OpenMark {
    OpenMark() { windowOpen = true; }
    ~OpenMark() { windowOpen = false; }
};
}  // namespace

Mecano2::Mecano2(maint::RepairContext context, QWidget* parent) : ui::Window(parent), context_(context)
{
    setObjectName(QStringLiteral("Mecano2"));
    setWindowTitle(QStringLiteral("Module de réparation"));
    // The controls are placed from W and H. The panel is inset 120 twips on each side (5160 x
    // 2460), and the shape is inset another 120 inside it (4920 x 2220).
    const int W = 5400, H = 2700;
    setSizeTwips(W, H);
    ui::setColors(this, QColor(), ui::palette::lightGrey);

    auto* panel = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    ui::placeTwips(panel, 120, 120, W - 240, H - 240);
    auto* shape = new ui::Shape(QStringLiteral("Shape1"), panel, ui::Shape::Kind::RoundedRectangle);
    shape->setBorder(ui::palette::navy, 2);
    ui::placeTwips(shape, 120, 120, W - 480, H - 480);

    auto* label = new QLabel(QStringLiteral("Réparation de la base de données"), panel);
    label->setObjectName(QStringLiteral("Label4_0"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(ui::palette::labelFont());
    ui::setColors(label, ui::palette::navy);
    ui::placeTwips(label, 300, 360, W - 1740, 420);

    repair_ = new QPushButton(QStringLiteral("Réparer la base"), panel);
    repair_->setObjectName(QStringLiteral("SSCommand2_0"));
    repair_->setFont(ui::palette::labelFont());
    repair_->setFocusPolicy(Qt::NoFocus);
    // Centred in the panel: (5400 - 240 - 2700) / 2 = 1230 twips from its left edge.
    ui::placeTwips(repair_, (W - 240 - 2700) / 2, 1140, 2700, 600);
    connect(repair_, &QPushButton::clicked, this, [this] { cmdReparer(); });

    ui::pictureCommand(panel, QStringLiteral("Image1"), QStringLiteral("fermer"), W - 1140, 270, [this] { cmdFermer(); },
                       {.quits = true});
    ui::installHoverReset(panel);
}

void Mecano2::cmdReparer()
{
    // Disabled before the repair, and the window unloads right after it, so each window repairs at
    // most once.
    repair_->setEnabled(false);
    // repairDatabases writes wentOn_ through the pointer; the hook reads it once showModal has
    // returned.
    maint::repairDatabases(context_, &wentOn_);
    unload(1);
}

void Mecano2::cmdFermer() { unload(0); }

void showRepair(QWidget* parent)
{
    // Returns without showing anything when a Mecano2 is already open, for example when the repair
    // hook fired during a repair.
    if (windowOpen) return;
    OpenMark mark;
    Mecano2 w(maint::RepairContext::Menu, parent);
    w.showModal();
}

void installRepairWindow()
{
    common::setRepairHook([] {
        // Declines a second window with false, the same answer as a repair after which the program
        // does not go on.
        if (windowOpen) return false;
        OpenMark mark;
        // Built without a parent, unlike showRepair, and with the EndsProgram context passed to
        // repairDatabases.
        Mecano2 w(maint::RepairContext::EndsProgram);
        w.showModal();
        return w.wentOn();
    });
}

void installMaintenanceWindows()
{
    installRepairWindow();
    // Evaluated at each request, not at installation, so each window shows over whichever window
    // is active at that moment.
    const auto over = [] { return QApplication::activeWindow(); };
    registerWindow(QStringLiteral("F_Arch33"), [over] { showArchiveWindow(over()); });
    registerWindow(QStringLiteral("F_ecrase"), [over] { showOverwriteWarning(over()); });
    registerWindow(QStringLiteral("Mecano2"), [over] { showRepair(over()); });
    registerWindow(QStringLiteral("Apropos"), [over] { showApropos(over()); });
    registerWindow(QStringLiteral("Site"), [over] { showSite(over()); });
    registerWindow(QStringLiteral("Pub_Tav"), [over] { showPubTav(over()); });
}

}  // namespace shell
