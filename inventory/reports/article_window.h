// The inventory by article (window Form3, modeless, once): one designation chosen in the list,
// its items in service counted by entry date and assignment, printed in Arabic or French.
#pragma once

#include "inventory/reports/article.h"
#include "platform/ui/window.h"

class QLabel;
class QRadioButton;
namespace ui {
class Grid;
class KeyedCombo;
}  // namespace ui

namespace reports {

class Form3 : public ui::Window {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

    ArticleInventory& inventory() { return inventory_; }
    ui::KeyedCombo* designations() const { return combo_; }
    ui::Grid* grid() const { return grid_; }
    QRadioButton* arabicOption() const { return arabic_; }

    // Reads the designation list again (only the window's load calls it).
    void initialise();
    // A designation chosen in the list (Click of Combo1).
    void chooseDesignation(int index);
    // The print command (SSCommand1(1)); a PDF file when a path is given.
    common::PrintOutcome printCounts(const QString& pdfPath = QString());
    void quit() { unload(); }

private:
    void refresh();

    ArticleInventory inventory_;
    QLabel* label_ = nullptr;
    ui::KeyedCombo* combo_ = nullptr;
    ui::Grid* grid_ = nullptr;
    QRadioButton* arabic_ = nullptr;
    QRadioButton* french_ = nullptr;
};

}  // namespace reports
