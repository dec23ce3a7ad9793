// The window of the inventories by assignment and by section: a chooser of its own above two
// tabs ("Récap", "Détail") of six-column grids, the date to print, the print language (Arabic
// or Latin in a red frame), print and quit. Each inventory places its own controls and names
// the inventory it shows and prints; the print takes the tab on view.
#pragma once

#include "inventory/reports/sheet.h"
#include "platform/ui/window.h"

#include <QColor>
#include <QRect>
#include <QString>

class QRadioButton;
namespace ui {
class DateBox;
class Grid;
class PictureCommand;
class TabPanel;
}  // namespace ui

namespace reports {

// Places in twips: left, top, width, height.
struct SheetLook {
    QString window{}, caption{};
    int width = 0, height = 0;
    QRect frame{};         // Shape1, around the options (and the print button)
    QColor frameFill{};    // invalid: transparent
    QRect arabic{}, french{};  // SSOption1(0), SSOption1(1)
    QString printName{}, quitName{};
    QRect print{}, quit{};
    QRect tab{}, grid{};   // the grid inside its tab page
    QRect date{};          // Text1
    QString tabFont{};     // designed font of the tab captions; empty: the default
    bool dashes = false;   // row 0 of each grid holds dashes and the data rows follow
};

class SheetWindow : public ui::Window {
    Q_OBJECT
public:
    SheetWindow(const SheetLook& look, QWidget* parent);

    ui::Grid* grid(Sheet sheet) const { return grids_[int(sheet)]; }
    ui::TabPanel* tabs() const { return tab_; }
    ui::DateBox* dateBox() const { return date_; }
    QRadioButton* arabicOption() const { return arabic_; }
    QRadioButton* frenchOption() const { return french_; }
    Sheet currentSheet() const;

    // The print command: the sheet on view, in the chosen language; a PDF file when a path is
    // given (tests, tools).
    common::PrintOutcome printCurrent(const QString& pdfPath = QString());
    void quit() { unload(); }

protected:
    // The inventory the window shows and prints.
    virtual const SheetSource& sheets() const = 0;
    // Both grids show the rows of their sheet again.
    void refresh();
    // The page of a tab, where the inventory adds the grid's column titles.
    QWidget* page(Sheet sheet) const { return pages_[int(sheet)]; }

    ui::TabPanel* tab_ = nullptr;
    ui::Grid* grids_[2] = {};
    QWidget* pages_[2] = {};
    ui::DateBox* date_ = nullptr;
    QRadioButton* arabic_ = nullptr;
    QRadioButton* french_ = nullptr;
    ui::PictureCommand* printCommand_ = nullptr;
    ui::PictureCommand* quitCommand_ = nullptr;

private:
    void showSheet(Sheet sheet);
    bool dashes_;
};

}  // namespace reports
