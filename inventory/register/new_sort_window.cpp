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
        if (register_->removeChosen())
            refreshGrid();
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
