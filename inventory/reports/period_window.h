// The register over a period (window periode, modal): the period typed in a frame over the
// list, the items in service entered in it, printed in French.
#pragma once

#include "common/window_designs/register_window.h"
#include "inventory/reports/period.h"

#include <memory>

class QFrame;

namespace reports {

class periode : public common::RegisterWindow {
    Q_OBJECT
public:
    explicit periode(QWidget* parent = nullptr);
    PeriodRegister& listing() { return *register_; }

    // Crecettes(index) and Label6(index): 0 print, 1 leave, 2 other dates.
    void runCommand(int index) override;
    // The search (SSCommand2).
    void search();
    void otherDates();
    QFrame* dateFrame() const { return frame1_; }
    ui::DateBox* date(int index) const { return boxes_[index]; }
    // The print; a PDF file when a path is given (tests, tools).
    common::PrintOutcome printPeriod(const QString& pdfPath = QString());

protected:
    bool print(bool arabic, report::Destination destination, const QString& outputPath) override;

private:
    // The listing is made before the window that shows it.
    periode(std::unique_ptr<PeriodRegister> listing, QWidget* parent);
    void showListCommands(bool shown);

    std::unique_ptr<PeriodRegister> register_;
    QFrame* frame1_ = nullptr;
    ui::DateBox* boxes_[2] = {};
};

}  // namespace reports
