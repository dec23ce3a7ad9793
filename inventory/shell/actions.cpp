/*
 * Turns menu and toolbar entry names into actions. Windows are opened by name through a registry
 * of show functions filled by registerWindow. MenuActions::run checks that the entry is available,
 * handle asks guardFor for a refusal and shows any database error, and dispatch picks the action.
 * Most entries open one window. The archive and year-closing entries chain dialogs through the
 * shared Mode_Dialogue, which one window sets and dispatch reads right after showWindow returns.
 */
#include "inventory/shell/actions.h"

#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/texts/messages.h"
#include "common/texts/text_format.h"
#include "inventory/shell/guards.h"
#include "inventory/shell/handover.h"
#include "inventory/shell/menus.h"
#include "inventory/shell/passwords.h"
#include "inventory/shell/resolution.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QHash>

namespace shell {

namespace {
QHash<QString, WindowShow>& registry()
{
    // A function-local static, built on first use, so a registration made during static
    // initialisation still finds it.
    static QHash<QString, WindowShow> r;
    return r;
}

// Entries that show one window with no mode and nothing after.
const QHash<QString, QString>& plainWindows()
{
    static const QHash<QString, QString> w = {
        {"mnu_verr", "New_MPS"},           {"mnu_clas_des", "Cla_Des"},
        {"mnu_s_cla_des", "S_Cla_Des"},    {"mnu_designation", "designat"},
        {"mnu_origine", "Origine"},        {"mnu_affectation", "Affect"},
        {"mnu_sortie", "Sortie"},          {"mnu_etats", "Etats"},
        {"mnu_mobilier", "lignes"},        {"mnu_fournisseurs", "Fournisseurs"},
        {"mnu_sortie_mobil", "New_Sort"},  {"mnu_BC", "F_BC"},
        {"mnu_invent_salle", "inv_salF"},  {"mnu_invent_permanant", "Form3"},
        {"mnu_inv_section", "form3b"},     {"mnu_recap_mens", "periode"},
        {"mnu_mat_num", "mnu_mat_num"},    {"mnu_recap_article", "mnu_recap_article"},
        {"mnu_famille", "Famille_Per"},    {"mnu_produits_permanent", "desi_per"},
        {"P_Origines", "Origine_Perm"},    {"Aff_Perm", "Affect_Perm"},
        {"PSorties", "Sortie_Perm"},       {"PFournisseurs", "Fournisseurs_Perm"},
        {"mnu_entree_produit", "perma"},   {"mnu_sorties_produits", "sort_perma"},
        {"mnu_BC2", "F_BC"},               {"mnu_fiche_stock", "fich_stock"},
        {"mnu_recap_periodique", "periode_perm"}, {"MNU_APRPOS", "Apropos"},
    };
    return w;
}
}  // namespace

void registerWindow(const QString& name, WindowShow show)
{
    // An empty show function unregisters the name.
    if (show)
        registry().insert(name, std::move(show));
    else
        registry().remove(name);
}

bool windowRegistered(const QString& name) { return registry().contains(name); }

bool showWindow(const QString& name)
{
    const auto it = registry().constFind(name);
    // An unregistered name does nothing and reports false.
    if (it == registry().constEnd())
        return false;
    // The copy matters because a registration made during show() may rehash the table and
    // invalidate it.
    const WindowShow show = it.value();  // the window may register others meanwhile
    show();
    return true;
}

void MenuActions::run(const QString& name)
{
    if (entryAvailable(name))
        handle(name);
}

void MenuActions::handle(const QString& name)
{
    try {
        if (auto refusal = guardFor(name)) {
            showRefusal(*refusal);
            return;
        }
        dispatch(name);
    } catch (const db::Error& e) {
        common::showEngineError(e);
    }
}

void MenuActions::runIcon(int index)
{
    // Icon index 0 or below never runs, and every icon with a matching index runs its handler.
    for (const IconEntry& icon : iconEntries())
        if (icon.index == index && index > 0)
            run(QString::fromLatin1(icon.handler));
}

void MenuActions::dispatch(const QString& name)
{
    using namespace globals;
    const QString title = QStringLiteral("***  EL TARVEL  ***");

    // The plain table is checked first, so its names never reach the branches below.
    if (plainWindows().contains(name)) {
        showWindow(plainWindows().value(name));
    } else if (name == QLatin1String("Arch_1")) {
        Mode_Dialogue = Mode_Archive::Archiver;
        showWindow(QStringLiteral("F_Arch33"));
    } else if (name == QLatin1String("Arch_2")) {
        if (!level2Granted())
            return;
        // F_ecrase is asked in Import mode; only if it leaves Mode_Dialogue at 1 does F_Arch33
        // open in Importer mode.
        Mode_Dialogue = Mode_Ecrasement::Import;
        showWindow(QStringLiteral("F_ecrase"));
        if (Mode_Dialogue == 1) {
            Mode_Dialogue = Mode_Archive::Importer;
            showWindow(QStringLiteral("F_Arch33"));
        }
    } else if (name == QLatin1String("mnu_mecano")) {
        if (!level2Granted())
            return;
        showWindow(QStringLiteral("Mecano2"));
    } else if (name == QLatin1String("mnu_5")) {
        // quit is a hook that may be unset, in which case the entry does nothing.
        if (quit)
            quit();
    } else if (name == QLatin1String("mnu_A_S")) {
        showWindow(QStringLiteral("A_S"));
        again();
    } else if (name == QLatin1String("mnu_cloture")) {
        if (!level2Granted())
            return;
        const QString text = Langue_Courante == 1
                                 ? QStringLiteral(" تأكـيد  غـلق  الـسـنة   ") + textfmt::str(int(Annee_Exercice))
                                 : QStringLiteral("Confirmer clôture définitive de l'exercice") +
                                       textfmt::str(int(Annee_Exercice));
        if (ui::message(text, ui::Buttons::YesNo, ui::Icon::Question, title) != ui::Answer::Yes)
            return;
        showWindow(QStringLiteral("Effectue_Cloture_Exercice_Perm"));
        again();
    } else if (name == QLatin1String("mnu_annuleclotore")) {
        // This check comes before the password, so the refusal shows even without level 2 access.
        if (Annee_Exercice == Exercice_Initial || Decalage_Exercice == 0) {
            ui::message(Langue_Courante == 1
                                    ? QStringLiteral(" الـسـنة  الافـتـتاحـية  غـير  قـابلـة  للإلغاء")
                                    : QStringLiteral("L'année initiale ne peut être clôturée"), ui::Buttons::Ok, ui::Icon::Critical, title);
            return;
        }
        if (!level2Granted())
            return;
        Mode_Dialogue = Mode_Ecrasement::Perte_Exercice;
        showWindow(QStringLiteral("F_ecrase"));
        // Any answer other than 1 from F_ecrase cancels the undoing of the closure.
        if (Mode_Dialogue != 1)
            return;
        showWindow(QStringLiteral("Effectue_Annulation_de_cloture_Permanent"));
        again();
    } else if (name == QLatin1String("mnuvoir")) {
        // With Decalage_Exercice at 0 the entry only beeps.
        if (Decalage_Exercice == 0) {
            os::beep();
            return;
        }
        showWindow(QStringLiteral("Form18A"));
        if (Mode_Dialogue == 1)
            again();
    } else if (name == QLatin1String("mnu_sorvane")) {
        mnu_sorvane();
    } else if (name == QLatin1String("R0") || name == QLatin1String("R1") || name == QLatin1String("R2")) {
        // "R0", "R1" and "R2" become resolutions 0, 1 and 2 from their second character.
        clickResolution(name.at(1).digitValue());
        if (resolutionChanged)
            resolutionChanged();
    } else if (name == QLatin1String("Mnu_HLP")) {
        openHelp();
    }
}

}  // namespace shell
