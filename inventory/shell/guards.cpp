/*
 * Decides, for each menu entry name, whether the entry's window may open. Entries flagged
 * needsYearly first pass a yearly-database check; then the entry's own checks run, either queries
 * testing that a table of the main or yearly database has rows, or a file check in the program
 * folder. Each check yields either nothing, which lets the window open, or a Refusal with text,
 * icon and title that showRefusal puts in a message box. The checks run in order and the first
 * refusal wins.
 */
#include "inventory/shell/guards.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "inventory/shell/menus.h"
#include "inventory/stock/fiscal_year.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QFileInfo>

namespace shell {

namespace {

using ui::Icon;

// Texte_Sql holds the query; the guard passes when it returns a row.
bool hasRows(db::Database& database, const QString& sql)
{
    // The query text is left in globals::Texte_Sql and stays there after the guard returns.
    globals::Texte_Sql = sql;
    db::Recordset rs = database.openRecordset(globals::Texte_Sql, db::RecordsetType::Snapshot);
    // Only whether the snapshot starts at eof matters, and it is closed before returning.
    const bool rows = !rs.eof();
    rs.close();
    return rows;
}

GuardResult query(db::Database& database, const QString& sql, const Refusal& refusal)
{
    // A closed database gives its own refusal without running the query.
    if (!database.isOpen())
        return Refusal{QStringLiteral("Base de données non ouverte"), Icon::Critical, QStringLiteral("ATTENTION")};
    if (hasRows(database, sql))
        return std::nullopt;
    return refusal;
}

GuardResult purchasingTemplate()
{
    if (common::Fichier_Existe(os::join(os::programFolder(), QStringLiteral("\\Bcomm_00.mdb"))))
        return std::nullopt;
    return Refusal{QStringLiteral("Fichier 'Bcomm_00.mdb' absent"), Icon::Critical, QStringLiteral("EL TARVEL")};
}

GuardResult guardOf(const QString& name)
{
    using globals::Base_Exercice;
    using globals::Base_Principale;
    // These refusals are shared by the entries that check the same table with the same wording.
    const Refusal noLines{QStringLiteral(" aucune lignes d'inventaire"), Icon::None, QString()};
    const Refusal noProducts{QStringLiteral("Initialisation des produits inexistante"), Icon::Critical,
                             QStringLiteral("ATTENTION")};

    if (name == QLatin1String("mnu_designation")) {
        // Sections are checked before subsections; with no section, the subsection query never
        // runs.
        if (auto r = query(Base_Principale, QStringLiteral("select * from clas_des"),
                           {QStringLiteral("Auncun section saisie"), Icon::Information, QStringLiteral("Attention")}))
            return r;
        return query(Base_Principale, QStringLiteral("select * from S_cla_des"),
                     {QStringLiteral("Auncune sous section saisie"), Icon::Information, QStringLiteral("Attention")});
    }
    if (name == QLatin1String("mnu_mobilier"))
        return query(Base_Principale, QStringLiteral("select * from designat"),
                     {QStringLiteral("Initialisation des désignations inexistante"), Icon::Critical,
                      QStringLiteral("ATTENTION")});
    if (name == QLatin1String("mnu_sortie_mobil"))
        return query(Base_Principale, QStringLiteral("select * from lignes where suppr = true"),
                     {QStringLiteral("Aucun article à réformé"), Icon::Critical, QStringLiteral("EL TARVEL")});
    // Both order entries need only the template file, not any table.
    if (name == QLatin1String("mnu_BC") || name == QLatin1String("mnu_BC2"))
        return purchasingTemplate();
    if (name == QLatin1String("mnu_invent_salle") || name == QLatin1String("mnu_invent_permanant"))
        return query(Base_Principale, QStringLiteral("select * from lignes where suppr = false"), noLines);
    // Three checks run in order: live inventory lines, then sections, then subsections.
    if (name == QLatin1String("mnu_inv_section")) {
        if (auto r = query(Base_Principale, QStringLiteral("select * from lignes where suppr = false"),
                           {QStringLiteral("Aucune ligne d'inventaire"), Icon::None, QString()}))
            return r;
        if (auto r = query(Base_Principale, QStringLiteral("select * from Clas_Des"),
                           {QStringLiteral("Initialisation des sections requise"), Icon::None, QString()}))
            return r;
        return query(Base_Principale, QStringLiteral("select * from S_cla_des"),
                     {QStringLiteral("Initialisation des Sous-sections requise"), Icon::None, QString()});
    }
    if (name == QLatin1String("mnu_produits_permanent"))
        return query(Base_Exercice, QStringLiteral("select * from famille"),
                     {QStringLiteral("Auncune Famille de produit saisie"), Icon::Information,
                      QStringLiteral("Attention")});
    // mnu_sorties_produits below checks the same table as these three, but with its own wording.
    if (name == QLatin1String("mnu_entree_produit") || name == QLatin1String("mnu_fiche_stock") ||
        name == QLatin1String("mnu_recap_periodique"))
        return query(Base_Exercice, QStringLiteral("select * from desi_per"), noProducts);
    if (name == QLatin1String("mnu_sorties_produits"))
        return query(Base_Exercice, QStringLiteral("select * from desi_per"),
                     {QStringLiteral("Initialisation des produits omise"), Icon::Critical, QStringLiteral("ATTENTION")});
    // Entries not named above pass.
    return std::nullopt;
}

}  // namespace

GuardResult yearlyDatabaseGuard()
{
    // stock::closedYearRefusal supplies the text; this function only wraps it as a critical
    // refusal.
    if (const std::optional<QString> text = stock::closedYearRefusal())
        return Refusal{*text, Icon::Critical, QStringLiteral("ATTENTION")};
    return std::nullopt;
}

GuardResult guardFor(const QString& menuName)
{
    const MenuEntry* entry = findMenuEntry(menuName);
    // Entries not found in the menu table skip the yearly check and go straight to the entry's own
    // checks.
    if (entry && entry->needsYearly)
        if (auto r = yearlyDatabaseGuard())
            return r;
    // Engine errors from the queries become a refusal built from the error's number and
    // description. The yearly check above is outside this catch.
    try {
        return guardOf(menuName);
    } catch (const db::Error& e) {
        return Refusal{db::errorText(e.number(), e.description()), Icon::Critical,
                       QStringLiteral("EL TARVEL")};
    }
}

void showRefusal(const Refusal& refusal)
{
    ui::message(refusal.text, ui::Buttons::Ok, refusal.icon, refusal.title);
}

}  // namespace shell
