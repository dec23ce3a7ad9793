#include "inventory/register/new_sort_window.h"

namespace reg {

NewSortWindow::NewSortWindow(QWidget* parent) : NewSortWindow(std::make_unique<WrittenOffRegister>(), parent) {}

NewSortWindow::NewSortWindow(std::unique_ptr<WrittenOffRegister> items, QWidget* parent)
    : common::RegisterWindow(*items, writtenOffMember().look, parent), register_(std::move(items))
{
}

bool NewSortWindow::load()
{
    const bool ok = register_->load();
    refreshGrid();
    return ok;
}

void NewSortWindow::runCommand(int index)
{
    switch (index) {
    case 0:
        // After a deletion the first row is chosen; the last row gone leaves one blank row and
        // the commands as they were (the print and the deletion then do nothing).
        if (register_->removeChosen())
            chooseRow(0);
        break;
    case 1: openPrint(); break;
    case 2: openFilter(); break;
    case 3: unload(); break;
    default: break;
    }
}

bool NewSortWindow::print(bool arabic, report::Destination destination, const QString& outputPath)
{
    return register_->print(arabic, destination, outputPath, this);
}

}  // namespace reg
