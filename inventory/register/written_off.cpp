/*
 * Loads the register of written-off items and deletes one of them for good. The names are read
 * before the rows, and an engine error on either step is reported, then the listing is cleared and
 * the call returns false. A deletion asks for a Yes/No confirmation, deletes the row in table
 * lignes and only then drops it from the listing and returns the choice to the first row.
 */
#include "inventory/register/written_off.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

namespace reg {

WrittenOffRegister::WrittenOffRegister() : Listing(writtenOffMember()) {}

bool WrittenOffRegister::load()
{
    try {
        loadNames();
        fill();
        return true;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        // A failed load leaves no rows from the step that succeeded, and false tells the caller
        // nothing was loaded.
        clear();
        return false;
    }
}

bool WrittenOffRegister::removeChosen()
{
    if (empty())
        return false;
    // The confirmation names the row's place in the grid, counted from 1.
    if (ui::message("Confirmer supression de ligne N° " + QString::number(chosen() + 1),
                    ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirmation")) !=
        ui::Answer::Yes)
        return false;
    try {
        // Only a written-off row may go, whatever the key says.
        globals::Base_Principale.execute("delete from lignes where num = ? and suppr = True",
                                         {row(chosen()).num});
    } catch (const db::Error& e) {
        ui::message(e.description(), ui::Buttons::Ok, ui::Icon::Critical);
        return false;
    }
    // The listing row goes only after the engine accepted the delete. Choosing 0 afterwards keeps
    // the choice on a row that still exists, since the removed index may now be past the end.
    remove(chosen());
    choose(0);
    refuse(QStringLiteral("Ligne supprimée avec succès"), QStringLiteral("EL TARVEL"));
    return true;
}

}  // namespace reg
