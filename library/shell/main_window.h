// Form1: the library program's main window: menus, toolbar of five icons, the establishment's
// letterhead and school year, the language switch (bascule_1), and the confirmed close.
//
// Windows built elsewhere (books, subscribers, statistics) are opened through
// registerWindow(); until one is registered, its menu entry, icon or banner stays disabled.
#pragma once

#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <functional>

class QAction;

namespace ui {
class PictureCommand;
class HintLabel;
class Shape;
}  // namespace ui

namespace lib {

// Names: "J_livres", "J_abon", "Reintegr", "F_Rapp", "F_Rapp2", "retard", "statis",
// "statis1", "Fnombres". Register before Form1 is made.
void registerWindow(const QString& name, std::function<void()> show);

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

    void bascule_1();
    void basculeLangue();          // Image5(1)
    QAction* menu(const QString& name) const { return actions_.value(name); }
    QLabel* label(const QString& name) const;
    // The main window's own handlers of its menu entries.
    void Affiche_Direction_Alger();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QAction* addEntry(QMenu* menu, const QString& name, std::function<void()> run);
    void ouvre(const QString& window);
    void F_2_Genre(int genre);
    void archive(int mode);
    void initClasses();
    void reintegrer();

    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    ui::PictureCommand* icons_[5] = {};
    ui::HintLabel* hint_ = nullptr;
    QLabel* labels_[3] = {};
    QLabel* label6_ = nullptr;
    QLabel* banner_ = nullptr;
    QLabel* left_ = nullptr;
    ui::Shape* frames_[3] = {};
};

}  // namespace lib
