// The purchasing window `F_BC`: the tab control with the orders and invoices lists and their
// toolbars, the entry frames of an order and of an invoice, the period filter panel and the
// order chooser of the invoice import. It only shows the state of `Purchasing` and hands each
// event to it.
#pragma once

#include "inventory/purchasing/documents.h"
#include "inventory/purchasing/prints.h"
#include "platform/ui/window.h"

#include <QString>
#include <functional>
#include <map>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class DateBox;
class Grid;
class Panel3D;
class PictureCommand;
class TabPanel;
class TextBox;
}  // namespace ui

namespace purchasing {

class F_BC : public ui::Window {
    Q_OBJECT
public:
    explicit F_BC(QWidget* parent = nullptr);

    // The load: captions, database, both lists. False when the window may not show (the
    // reason was shown).
    bool load();
    Purchasing& state() { return p_; }

    // Crecettes_Click (and Label4_Click): the toolbar commands 0 to 11.
    void runCommand(int index);
    // Image1_Click: the frames' commands.
    void frameCommand(int index);
    // Image2_Click: 0 confirms the filter, 1 cancels it.
    void filterCommand(int index);
    // SSCommand1_Click: opens the order chooser of the import.
    void openImport();
    // Image3_Click: 0 confirms the import, 1 closes the chooser.
    void importCommand(int index);
    // Row choices, as a click does.
    void chooseListRow(Kind kind, int row);
    void chooseOrderLine(int row);
    void chooseImportRow(int row);

    // Where the prints go (the preview by default; tests and tools give a PDF file).
    void setPrintTarget(const PrintTarget& target) { printTarget_ = target; }

private:
    void buildTab(Kind kind, QWidget* page);
    void buildFrame(Kind kind);
    void buildFilterPanel();
    void buildImportPanel();
    ui::PictureCommand* image(QWidget* parent, const QString& name, const QString& role, int l, int t,
                              const QString& tip, std::function<void()> action = {}, bool stops = false);
    // A caption in the window's language: the Arabic one when there is one.
    QString caption(const char* fr, const char* arabic) const;
    void wireBox(Kind kind, int index, ui::TextBox* box);

    void showList(Kind kind);
    void showFrame(Kind kind);
    void openFrame(Kind kind, bool isNew);
    void closeFrame(Kind kind);
    void closeFilter();
    void closeImport();
    void addLine(Kind kind);
    void removeLine();
    // The document's day as typed, checked before a save or a print.
    bool dateTaken(Kind kind);
    void saveFrame(Kind kind);
    void printFrame(Kind kind);
    PrintTarget printTargetHere();
    void afterSave(Kind kind, SaveOutcome outcome);
    void end();
    void focusBox(Kind kind, int index);
    ui::TextBox* box(Kind kind, int index) const;

    Purchasing p_;
    bool arabic_ = false;
    PrintTarget printTarget_;

    ui::TabPanel* tab_ = nullptr;
    ui::Grid* grid1_ = nullptr;
    ui::Grid* grid3_ = nullptr;
    ui::Grid* grid5_ = nullptr;
    QLabel* listTotal_[2] = {};
    std::map<int, ui::PictureCommand*> crecettes_;
    std::map<int, ui::PictureCommand*> image1_;

    // The entry frames, 0 the order's (SSFrame1) and 1 the invoice's (SSFrame2).
    QWidget* frame_[2] = {};
    std::vector<ui::TextBox*> boxes_[2];
    ui::Grid* lineGrid_[2] = {};  // Grid2, Grid4
    QLabel* frameTotal_[2] = {};
    QWidget* printBox_[2] = {};          // Frame2, Frame1
    QRadioButton* language_[2][2] = {};  // SSOption1, SSOption2: Arabe, Français
    ui::Panel3D* ssPanel2_ = nullptr;
    QLabel* label3_4_ = nullptr;
    QPushButton* ssCommand1_ = nullptr;

    QWidget* ssPanel3_ = nullptr;
    QCheckBox* ssCheck1_[2] = {};
    ui::DateBox* text2_[2] = {};

    QWidget* ssPanel4_ = nullptr;
};

// mnu_BC, mnu_BC2 and icons 6 and 10: shows `F_BC` modally until it ends itself.
void showPurchasing(QWidget* parent);

}  // namespace purchasing
