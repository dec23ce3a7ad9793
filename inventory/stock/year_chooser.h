// The choice of another fiscal year (`Form18A`): the years from the initial one to the last,
// the last selected; the chosen year's file is put in place until the program ends or another
// year is put in place (stock::switchFiscalYear), and the window tells what happened.
// Mode_Dialogue tells the caller: 1 a year was put in place, 0 none. A chosen file that is
// missing or damaged is refused and named and the window stays open; one that does not open is
// told with the year that stays in place, or, when the former year's file does not open again
// either, with that file, no year being open.
#pragma once

#include "platform/ui/ui.h"

class QLabel;

namespace stock {

class YearChooser : public ui::Window {
    Q_OBJECT
public:
    explicit YearChooser(QWidget* parent = nullptr);

    ui::KeyedList* years() const { return years_; }
    // Choisit_Exercice: puts the selected year in place; true when it closes the window.
    bool choose();
    void cancel();

private:
    ui::KeyedList* years_ = nullptr;
};

void showYearChooser(QWidget* parent);

}  // namespace stock
