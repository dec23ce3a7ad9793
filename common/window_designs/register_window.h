// The window every register is made of: the register view (title panel, picture commands,
// column titles over the grid), the filter tab (a number range and a date range, each with
// its order) and the print panel (Arabic or French). The grid is a view of the listing's
// model, so the window never copies rows into it; a register that needs a second grid of the
// same rows makes another view of that model.
//
// A description with named fields (RegisterLook) says what differs between registers; a
// register with a filter panel of its own leaves the standard one out and shows its own with
// openPanel()/closePanel().
#pragma once

#include "common/window_designs/register_base.h"
#include "platform/report/report.h"
#include "platform/ui/labels.h"
#include "platform/ui/window.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace ui {
class DateBox;
class Grid;
class HintLabel;
class Panel3D;
class PictureCommand;
class TabPanel;
class TextBox;
}  // namespace ui

namespace common {

struct RegisterCommand {
    int index{};                 // position in the command array (Crecettes(index))
    QString french{}, arabic{};  // its caption (or its hint)
    QString picture{};           // picture role
    bool needsRows = false;      // its picture is hidden while nothing is listed
};

// The standard filter tab: a number range and a date range, with a choice among the
// listing's orders on each page.
struct FilterTabLook {
    bool shown = true;
    QString numberPage{}, datePage{};          // tab captions
    QStringList numberLabels{}, dateLabels{};  // captions of the two boxes of each page
    QString orderFrame{};                      // caption of the order frame
    int numberLength = 8;                      // characters a number box takes
};

// A register whose print has one language leaves `panel` empty: it has no print panel.
struct PrintPanelLook {
    QString panel{}, title{}, shadow{};         // object names
    QString arabic{}, french{}, go{}, close{};  // object names of the options and pictures
    QString caption = QStringLiteral("Imprimer en . . .");
    QString arabicCaption = QStringLiteral("Arabe");
    QString frenchCaption{};
};

struct RegisterLook {
    QString titleF{}, titleA{};               // the title panel
    QString titleName = QStringLiteral("SSPanel1");   // object names of the title panel
    QString titleShadow = QStringLiteral("SSPanel3");  // and of its shadow
    std::vector<RegisterCommand> commands{};  // left to right
    QString commandBase = QStringLiteral("Crecettes");
    QString captionBase{};  // captions under the pictures ("Label8"); empty: hover hints
    QString hintName = QStringLiteral("Label3");
    FilterTabLook filter{};
    PrintPanelLook print{};
};

class RegisterWindow : public ui::Window {
    Q_OBJECT
public:
    // `listing` is only kept here: the derived window owns it and makes it before this base
    // (the grid shows its model from the start).
    RegisterWindow(ListingBase& listing, const RegisterLook& look, QWidget* parent);

    ui::Grid* grid() const { return grid_; }
    ui::PictureCommand* command(int index) const;
    // Runs a command by its index, as its picture and caption do.
    virtual void runCommand(int index) = 0;

    // A panel over the register view: the view is disabled while it is shown.
    void openPanel(QWidget* panel);
    void closePanel(QWidget* panel);

    // Filter tab and print panel.
    void openFilter();
    void closeFilter();
    void runNumberFilter();
    void runDateFilter();
    void openPrint();
    void closePrint();
    // Prints in the language chosen on the panel (French without a panel); Pdf when a path is
    // given (tests, tools).
    bool runPrint(const QString& pdfPath = QString());

    // The whole text is selected when a box takes the focus.
    static void selectOnFocus(QWidget* box);

    ui::TabPanel* filterTab() const { return tab_; }
    ui::TextBox* numberBox(int i) const { return numbers_[i]; }
    ui::DateBox* dateBox(int i) const { return dates_[i]; }
    QRadioButton* printArabic() const { return printArabic_; }
    QWidget* printPanel() const { return printPanel_; }
    QWidget* registerView() const { return frame3_; }

protected:
    // The register's own print in Arabic or French.
    virtual bool print(bool arabic, report::Destination destination, const QString& outputPath) = 0;
    // After the listing was filled: the grid and the commands that need rows follow it, and
    // the first row is chosen.
    virtual void refreshGrid();
    // After a filter lists rows.
    virtual void afterFilter() { refreshGrid(); }
    // The pictures of the commands that need rows, shown or hidden.
    void showRowCommands(bool shown);
    void chooseRow(int row);
    // Column and panel titles: centred in a plain box, black on `ground`.
    static ui::LabelLook titleLook(const QColor& ground)
    {
        return {.fore = Qt::black, .back = ground, .align = Qt::AlignCenter, .frame = QFrame::Box | QFrame::Plain};
    }
    QWidget* smallPanel(const QString& name, const QString& titleName, const QString& shadowName,
                        const QString& title, int left, int top, int width, int height);

    ListingBase& listing_;
    RegisterLook look_;
    bool arabic_ = false;
    QWidget* frame3_ = nullptr;
    ui::Panel3D* title_ = nullptr;
    ui::Grid* grid_ = nullptr;
    ui::HintLabel* hint_ = nullptr;
    std::map<int, ui::PictureCommand*> commands_;
    std::vector<QLabel*> columnTitles_;
    ui::TabPanel* tab_ = nullptr;
    ui::TextBox* numbers_[2] = {};
    ui::DateBox* dates_[2] = {};
    std::vector<QRadioButton*> numberOrder_, dateOrder_;
    QWidget* printPanel_ = nullptr;
    QRadioButton* printArabic_ = nullptr;
    QRadioButton* printFrench_ = nullptr;

private:
    void buildFilterTab();
    void buildPrintPanel();
    static int chosenOrder(const std::vector<QRadioButton*>& options);
    // A filter of the tab on its two boxes (which may come back exchanged) and its order; the
    // tab closes once rows are listed.
    using Filter = FilterOutcome (ListingBase::*)(QString&, QString&, int);
    void runFilter(Filter filter, QLineEdit* first, QLineEdit* last, const std::vector<QRadioButton*>& order);
};

}  // namespace common
