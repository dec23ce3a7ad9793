// The window `lignes`: the register view of the shared design, with the entry card, and the
// reassignment and write-off view with its small panels. Its state lives in ItemRegister.
#pragma once

#include "common/window_designs/register_window.h"
#include "inventory/register/items.h"

#include <QFrame>
#include <memory>

class QCheckBox;

namespace ui {
class HintLabel;
class KeyedCombo;
class KeyedList;
}  // namespace ui

namespace reg {

class LignesWindow : public common::RegisterWindow {
    Q_OBJECT
public:
    explicit LignesWindow(QWidget* parent = nullptr);
    // The loading sequence; false when the program is ending or the databases failed.
    bool load();
    ItemRegister& items() { return *register_; }

    void runCommand(int index) override;
    // The card's commands, as the save and cancel icons run them.
    void saveCard();
    void cancelCard();
    // A card button that opens a reference list (index of SSCommand1).
    void openAnnexList(int index);
    QWidget* card() const { return card_; }

    // Reassignment and write-off view.
    void confirmAction();  // Image5(0)
    void cancelAction();   // Image5(1)
    void clickMarkRow(int row);
    void markCurrent();
    void unmarkCurrent();
    void toggleCurrent();  // double click
    void goOnReassign();   // "Sauvegarde" of the reassignment frame
    void goOnWriteOff();   // Image4(2)
    void leaveMarking();   // "Quitter"
    void confirmReassign();  // Image7(0)
    void confirmWriteOff();  // Image8(0)
    void cancelSmallPanel();  // Image7(1), Image8(1)
    // The marking grid: a second view of the register's listing.
    ui::Grid* markGrid() const { return grid2_; }

protected:
    bool print(bool arabic, report::Destination destination, const QString& outputPath) override;

private:
    // The register is made before the window that shows it.
    LignesWindow(std::unique_ptr<ItemRegister> items, QWidget* parent);
    void buildCard();
    void buildMarking();
    void fillLists();
    void cardToWidgets();
    void widgetsToCard();
    void showCard(bool isNew);
    void closeCard();
    void setMarkButtons();
    void showCounts();

    std::unique_ptr<ItemRegister> register_;

    // entry card
    QFrame* card_ = nullptr;
    QLabel* heading_ = nullptr;
    ui::TextBox* text1_[5] = {};  // number, date (DateBox), price, serial, remark
    ui::TextBox* text2_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QWidget* frame1_ = nullptr;
    QWidget* unlock_ = nullptr;
    ui::KeyedCombo* combo2_ = nullptr;  // designation
    ui::KeyedCombo* combo3_ = nullptr;  // origin
    ui::KeyedCombo* combo4_ = nullptr;  // assignment
    ui::KeyedCombo* combo5_ = nullptr;  // state
    ui::KeyedCombo* combo6_ = nullptr;  // supplier
    ui::KeyedList* list7_ = nullptr;

    // reassignment and write-off
    QWidget* panel2_ = nullptr;
    ui::Grid* grid2_ = nullptr;
    QWidget* frame2_[2] = {};
    QWidget* panel4_ = nullptr;
    QWidget* panel6_ = nullptr;
    QWidget* panel7_ = nullptr;
    QRadioButton* option1_[2] = {};
    ui::PictureCommand* image3_[4] = {};
    ui::PictureCommand* image4_[4] = {};
    QLabel* counts_[2] = {};
    ui::KeyedList* list9_ = nullptr;
    ui::KeyedList* list10_ = nullptr;
    ui::DateBox* text5_ = nullptr;
    ui::HintLabel* hint7_ = nullptr;
};

}  // namespace reg
