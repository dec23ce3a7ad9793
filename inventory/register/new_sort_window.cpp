#include "inventory/register/new_sort_window.h"

#include "platform/ui/grid.h"

namespace reg {

namespace {

const WindowNames kNames{"Label3", "SSPanel2", "Label1_11", "Label1_14", "Option1_0", "Option1_1",
                         "Image1_0", "Image1_1", "Ordre alphabétique"};

std::vector<CommandDef> commandsOfWrittenOff()
{
    return {
        {0, "Supprimer", QString::fromUtf8(" حـذف "), "supprimer"},
        {2, "Filtre", QString::fromUtf8(" بـحـث "), "filtre"},
        {1, "Imprimer", QString::fromUtf8(" طـباعـة "), "imprimer"},
        {3, "Quitter", QString::fromUtf8(" مـغادرة "), "quitter"},
    };
}

}  // namespace

NewSortWindow::NewSortWindow(QWidget* parent)
    : RegisterWindow(register_, writtenOffMember(), kNames, commandsOfWrittenOff(), parent)
{
}

bool NewSortWindow::load()
{
    const bool ok = register_.load();
    refreshGrid();
    return ok;
}

void NewSortWindow::runCommand(int index)
{
    switch (index) {
    case 0:
        if (register_.removeChosen())
            refreshGrid();
        break;
    case 1: openPrint(); break;
    case 2: openFilter(); break;
    case 3: unload(); break;
    default: break;
    }
}

}  // namespace reg
