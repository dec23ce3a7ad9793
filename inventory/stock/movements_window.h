// The window of the entries (`perma`) and of the exits (`sort_perma`) of consumables: the
// list of the year's movements with its four commands, the entry panel laid over it and the
// print panel. The work is Movements' (movements.h); the window shows its state.
#pragma once

#include "inventory/stock/movements.h"
#include "inventory/stock/stock_prints.h"
#include "platform/ui/ui.h"

#include <array>

class QLabel;

namespace stock {

class MovementsWindow : public ui::Window {
    Q_OBJECT
public:
    MovementsWindow(Kind kind, QWidget* parent = nullptr);

    // The opening; false when the yearly database is not open (said) or could not be read.
    bool load();

    Movements& movements() { return movements_; }
    ui::Grid* grid() const { return grid_; }
    QWidget* entryPanel() const { return panel_; }
    QWidget* printPanel() const { return printPanel_; }
    ui::PictureCommand* command(int index) const { return commands_[size_t(index)]; }

    // The commands by index: 1 new, 2 delete, 3 quit, 4 print panel.
    void runCommand(int index);
    void save();
    void cancel();
    // The small buttons beside the lists: 0 products, 4 origins or services, 7 suppliers.
    void openAnnexList(int index);
    // The print panel's pictures: 0 list of a period, 3 voucher, 1 and 2 close. The signatories
    // are written after each when a signatory was changed.
    void runPrintPicture(int index, const PrintTarget& target = {});

private:
    void build();
    void buildPanel();
    void buildPrintPanel();
    void fillFamilies();
    void fillProducts();
    void fillChoices();
    void cardToWidgets();
    void widgetsToCard();
    void chooseFirstRow();
    void showCommands();
    void hideCommands();
    void chooseProduct(int row);

    Movements movements_;
    bool entry_;
    bool arabic_;
    ui::Grid* grid_ = nullptr;
    std::array<ui::PictureCommand*, 5> commands_{};
    QWidget* panel_ = nullptr;
    QLabel* panelTitle_ = nullptr;
    ui::KeyedCombo* families_ = nullptr;
    ui::KeyedList* products_ = nullptr;
    QListWidget* stocks_ = nullptr;
    QLabel* productShown_ = nullptr;
    std::array<ui::TextBox*, 6> text1_{};
    ui::KeyedCombo* combo3_ = nullptr;  // origins or services
    ui::KeyedCombo* combo6_ = nullptr;  // suppliers
    QWidget* printPanel_ = nullptr;
    ui::TabPanel* tab_ = nullptr;
    std::array<ui::DateBox*, 2> text2_{};
    std::array<ui::TextBox*, 7> text3_{};
    bool signatoriesChanged_ = false;
};

}  // namespace stock
