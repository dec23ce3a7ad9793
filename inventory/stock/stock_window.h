// The stock window (`fich_stock`): the stock of every product of a family at a chosen date,
// the date-and-family panel, and the print panel of the stock card of the selected product or
// of the situation, in the language the panel chooses. French only on screen.
#pragma once

#include "inventory/stock/year_views.h"
#include "platform/ui/ui.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace stock {

class StockWindow : public ui::Window {
    Q_OBJECT
public:
    explicit StockWindow(const QDate& today, QWidget* parent = nullptr);

    // The opening: families and the stock at today's date. False when the yearly database is
    // not open or could not be read (said).
    bool load();

    ui::Grid* grid() const { return grid_; }
    ui::DateBox* dateBox() const { return date_; }
    ui::KeyedCombo* families() const { return families_; }
    QWidget* datePanel() const { return datePanel_; }
    QWidget* printPanel() const { return printPanel_; }
    QLabel* familyShown() const { return familyShown_; }
    ui::PictureCommand* command(int index) const { return commands_[size_t(index)]; }
    const std::vector<StockLine>& lines() const { return situation_.rows(); }
    QDate appliedDate() const { return applied_; }
    int selectedRow() const { return selected_; }
    QRadioButton* cardOption() const { return card_; }
    QRadioButton* situationOption() const { return situationOption_; }
    QRadioButton* arabicOption() const { return arabic_; }
    QRadioButton* latinOption() const { return latin_; }
    QCheckBox* hideZero() const { return hideZero_; }

    // Commands: 0 quit, 1 print panel, 2 date-and-family panel.
    void runCommand(int index);
    // The date panel's OK (or Enter in the date box): checks and applies the date and family.
    void applyDateAndFamily();
    void cancelDatePanel();
    void selectRow(int row);
    // The print panel's OK: the chosen print; the panel stays open.
    void print(const PrintTarget& target = {});
    void cancelPrintPanel();

private:
    void build();
    void buildDatePanel();
    void buildPrintPanel();
    void refill();

    StockSituation situation_;
    ui::Grid* grid_ = nullptr;
    std::array<ui::PictureCommand*, 3> commands_{};
    QLabel* dateShown_ = nullptr;
    QLabel* familyShown_ = nullptr;
    QWidget* main_ = nullptr;
    QWidget* datePanel_ = nullptr;
    ui::DateBox* date_ = nullptr;
    ui::KeyedCombo* families_ = nullptr;
    QWidget* printPanel_ = nullptr;
    QRadioButton* card_ = nullptr;
    QRadioButton* situationOption_ = nullptr;
    QRadioButton* arabic_ = nullptr;
    QRadioButton* latin_ = nullptr;
    QCheckBox* hideZero_ = nullptr;
    QDate applied_;
    int appliedFamily_ = -1;  // the chooser's index last applied
    int selected_ = 0;
};

}  // namespace stock
