// The grid-and-filter window that both registers are made of: the register view (title
// panel, picture commands, column titles, the grid with its keys), the filter tab (numbers,
// entry dates, order) and the print panel (Arabic or French). A member description and the
// names below say what differs; the registers add their own panels.
#pragma once

#include "inventory/register/listing.h"
#include "platform/ui/window.h"

#include <QString>
#include <functional>
#include <map>
#include <vector>

class QLabel;
class QRadioButton;

namespace ui {
class DateBox;
class Grid;
class Panel3D;
class PictureCommand;
class TabPanel;
class TextBox;
}  // namespace ui

namespace reg {

struct CommandDef {
    int index;  // Crecettes(index)
    QString french, arabic, picture;
};

// Control names that differ between the two windows.
struct WindowNames {
    QString captionBase;  // captions of the commands: "Label8" / "Label3"
    QString printPanel, printTitle, printShadow, printArabic, printFrench, printGo, printClose;
    QString alphabetic;   // caption of the alphabetic order
};

class RegisterWindow : public ui::Window {
    Q_OBJECT
public:
    // `listing` is only kept here: the derived window owns it and builds it after this base.
    RegisterWindow(Listing& listing, const RegisterMember& member, const WindowNames& names,
                   const std::vector<CommandDef>& commands, QWidget* parent);

    ui::Grid* grid() const { return grid_; }
    ui::PictureCommand* command(int index) const;
    // Runs a command by its index, as its picture and caption do.
    virtual void runCommand(int index) = 0;

    // Filter tab and print panel.
    void openFilter();
    void closeFilter();
    void runNumberFilter();
    void runDateFilter();
    void openPrint();
    void closePrint();
    // Prints in the language chosen on the panel; Pdf when a path is given (tests, tools).
    bool runPrint(const QString& pdfPath = QString());

    ui::TabPanel* filterTab() const { return tab_; }
    ui::TextBox* numberBox(int i) const { return numbers_[i]; }
    ui::DateBox* dateBox(int i) const { return dates_[i]; }
    QRadioButton* printArabic() const { return printArabic_; }
    QWidget* printPanel() const { return printPanel_; }
    QWidget* registerView() const { return frame3_; }

protected:
    // Redraws Grid1 from the listing; the empty register hides the commands that need rows.
    virtual void refreshGrid();
    // Commands whose pictures an empty register hides.
    virtual std::vector<int> commandsNeedingRows() const = 0;
    // After a filter lists rows.
    virtual void afterFilter() { refreshGrid(); }
    void chooseRow(int row);
    // Fills a grid with `rows` rows in one pass (grids of 32 767 rows stay quick).
    static void fillGrid(ui::Grid* grid, int rows, const std::function<QStringList(int)>& cells,
                         const std::function<qint64(int)>& key);
    // Date box wiring shared by every date box of the registers.
    static void wireDateBox(ui::DateBox* box, std::function<bool()> checkOnLeave = {});
    // The whole text is selected when a box takes the focus.
    static void selectOnFocus(QWidget* box);
    QLabel* titleLabel(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h,
                       const QColor& ground);
    QWidget* smallPanel(const QString& name, const QString& titleName, const QString& shadowName,
                        const QString& title, int left, int top, int width, int height);

    Listing& listing_;
    WindowNames names_;
    QWidget* frame3_ = nullptr;
    ui::Panel3D* title_ = nullptr;
    ui::Grid* grid_ = nullptr;
    std::map<int, ui::PictureCommand*> commands_;
    std::vector<QLabel*> columnTitles_;
    ui::TabPanel* tab_ = nullptr;
    ui::TextBox* numbers_[2] = {};
    ui::DateBox* dates_[2] = {};
    QRadioButton* numberOrder_[2] = {};
    QRadioButton* dateOrder_[2] = {};
    QWidget* printPanel_ = nullptr;
    QRadioButton* printArabic_ = nullptr;
    QRadioButton* printFrench_ = nullptr;
    bool arabic_ = false;
};

}  // namespace reg
