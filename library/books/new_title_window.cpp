/*
 * livres_N builds the title form and shows NewTitle's entry in it. Saving reads the form back into
 * the entry and closes with 1 unless a check refused. Quitting leaves "-1" in Texte_Temp_2 and
 * closes with 0. showNewTitle runs the window modally.
 */
#include "library/books/new_title_window.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "library/books/title_form.h"
#include "library/base/fiche_window.h"
#include "platform/ui/ui.h"

#include <QLabel>

namespace lib {

livres_N::livres_N(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("livres_N"));
    setWindowTitle(QStringLiteral("Gestion des Livres"));
    setSizeTwips(9600, 4920);
    buildTitleWindowTop(this, 9600, QStringLiteral("Nouveau titre"), QStringLiteral("Label1_8"),
                        QStringLiteral("Label1_9"), [this] { cmdEnregistrer(); }, [this] { cmdQuitter(); });

    form_ = new TitleForm(this, 120, 960, true);
    // From the price the cycle goes back to the call number, not to the inventory number.
    form_->setMoves({{Inventaire, Cote}, {Cote, Titre}, {Titre, Tomes}, {Tomes, Tome}, {Tome, Exemplaires},
                     {Exemplaires, DateEntree}, {DateEntree, Prix}, {Prix, Cote}},
                    {{Cote, Inventaire}, {Titre, Cote}, {Tomes, Titre}, {Tome, Tomes}, {Exemplaires, Tome},
                     {DateEntree, Exemplaires}, {Prix, DateEntree}});
    connect(form_, &TitleForm::listButtonClicked, this, [this](int kind) { cmdListe(kind); });
    whiteBoxes(this);
}

bool livres_N::load()
{
    try {
        title_.load();
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
    form_->show(title_.entry, title_.lists());
    return true;
}

void livres_N::cmdEnregistrer()
{
    title_.entry = form_->read();
    // Both Saved and Failed close the window; only Refused keeps it open with the input as typed.
    if (title_.save() != SaveOutcome::Refused)
        unload(1);
}

void livres_N::cmdQuitter()
{
    globals::Texte_Temp_2 = QStringLiteral("-1");
    unload(0);
}

void livres_N::cmdListe(int kind)
{
    editTitleList(title_, *form_, kind, this);
}

void showNewTitle(QWidget* parent)
{
    livres_N window(parent);
    // After a failed load the window is never shown, and the caller sees "-1".
    if (!window.load()) {
        globals::Texte_Temp_2 = QStringLiteral("-1");
        return;
    }
    window.showModal();
}

}  // namespace lib
