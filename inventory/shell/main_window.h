// Form1, the main window of the inventory program: menus, the icon toolbar with its hover
// marks, the identity, school-year and fiscal-year lines, the language switch and bascule_1.
// The handlers' work is in MenuActions (actions.h); the start-up and shut-down in startup.h.
#pragma once

#include "inventory/shell/actions.h"
#include "inventory/shell/startup.h"
#include "platform/report/report.h"
#include "platform/ui/ui.h"

#include <QHash>
#include <QLabel>
#include <QMainWindow>

class QAction;
class QMenu;

namespace shell {

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The load handler: the start-up, then the captions; false when the program ended.
    bool load(const StartupHooks& hooks);
    // Captions the window in Langue_Courante and sets the menu states.
    void bascule_1();
    // The icon captions in Langue_Courante.
    void Libelles_Icones();
    // The language switch (icon 0).
    void switchLanguage();
    // The close handler with its confirmation (the close box, mnu_5 and icon 3).
    void requestQuit();

    QAction* action(const QString& name) const { return actions_.value(name); }
    QMenu* menu(const QString& name) const { return menus_.value(name); }
    ui::PictureCommand* icon(int i) const { return icons_[i]; }
    QLabel* label(const QString& name) const;
    ui::Grid* grid() const { return grid1_; }
    MenuActions& handlers() { return handlers_; }
    // The report request of the main window's two prints (Report1).
    report::Request& Report1() { return report1_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildSurface();
    void refreshResolutionChecks();
    void resetHover();

    MenuActions handlers_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    ui::PictureCommand* icons_[11] = {};
    QWidget* surface_ = nullptr;
    ui::Grid* grid1_ = nullptr;
    report::Request report1_;
    bool quitting_ = false;
};

}  // namespace shell
