/*
 * Gives the deletion rules shared by the library's lists, and EntryList's work that does not
 * depend on the kind of list: the click, the removal, reopening the selected row for modification,
 * and the name check.
 */
#include "library/lists/entry_list.h"

#include "platform/ui/message.h"

namespace lib {

namespace {
const QString kTitre = QStringLiteral("EL SORVANE");
}  // namespace

keyed::Deletion listDeletion()
{
    return {
        .keepsLastRow = true,
        .lastRowRefusal = {.french = QStringLiteral("Suppression non autorisée"),
                           .icon = ui::Icon::Information,
                           .title = kTitre},
        .question = {.french = QStringLiteral("Confirmer suppression de la ligne N° "),
                     .arabic = QStringLiteral("تـأكـيـد  حـذف ") + QStringLiteral("  "),
                     .title = kTitre},
        .done = {.french = QStringLiteral("Suppression réussie"),
                 .arabic = QStringLiteral("تـم  الـحـذف  بنجـاح"),
                 .icon = ui::Icon::Information,
                 .title = kTitre},
    };
}

void EntryList::click(int row)
{
    // An out-of-range row, such as -1 or one past the last, changes nothing.
    if (row < 0 || row >= count()) return;
    list_.setCurrentRow(row);
    // In new mode the row becomes current, but the selection stays where it was.
    if (!list_.newMode()) list_.select(row);
}

keyed::List::Removal EntryList::remove()
{
    const keyed::List::Removal r = list_.remove();
    // The table is read again only after an actual deletion; a refused or declined deletion leaves
    // the list as it is.
    if (r == keyed::List::Removal::Deleted) load();
    return r;
}

EntryList::Open EntryList::reopen(QVariantList& values)
{
    if (list_.isEmpty()) return Open::Nothing;
    list_.setNewMode(false);
    // The selection is applied again now that new mode is off, before the row's record is read.
    list_.select(list_.selectedRow());
    const std::optional<QVariantList> now = list_.reread(list_.selectedRow());
    if (!now) {
        // Gone meanwhile: the list is shown again as the table holds it.
        load();
        return Open::Reloaded;
    }
    values = *now;
    return Open::Opened;
}

bool EntryList::namesGiven(const QString& first, const QString& second)
{
    // A name made only of blanks counts as omitted.
    if (first.trimmed().isEmpty() || second.trimmed().isEmpty()) {
        ui::message(QStringLiteral("Dénomination omise"), ui::Buttons::Ok, ui::Icon::Critical,
                    QStringLiteral("ATTENTION"));
        return false;
    }
    return true;
}

}  // namespace lib
