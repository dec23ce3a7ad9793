/*
 * Holds the program's menu tree and its toolbar icons as two static tables, and decides which of
 * them can be used. Each menu entry names its parent entry by name, and an empty parent marks a
 * top-level menu. A menu entry is usable when it is found by name and its feature is switched on
 * by featureReady(). An icon is usable through the menu entry named as its handler, except icon 0.
 * Captions take the French or Arabic text by language, and the year-closing command also gets the
 * fiscal year.
 */
#include "inventory/shell/menus.h"

#include "common/texts/text_format.h"

namespace shell {

// Every listed feature is switched on, so the answer depends only on which enumerator is passed. A
// value outside the listed enumerators, such as an integer cast to Feature, falls past the switch
// and reads as not ready.
bool featureReady(Feature feature)
{
    // Switched on by each feature as its windows land.
    switch (feature) {
    case Feature::Shell: return true;
    case Feature::ReferenceLists: return true;
    case Feature::GeneralRegister: return true;
    case Feature::GeneralReports: return true;
    case Feature::StockMovements: return true;
    case Feature::StockSituation: return true;
    case Feature::MovementJournal: return true;
    case Feature::YearClosing: return true;
    case Feature::YearChoice: return true;
    case Feature::Suppliers: return true;
    case Feature::Purchasing: return true;
    case Feature::ArchivesAndInfo: return true;
    }
    return false;
}

namespace {
using F = Feature;
// Each constant is simply true. Only its position in a MenuEntry initializer decides which flag it
// sets, so the tables read by meaning. The sixth field marks Hidden, the seventh Yearly and the
// eighth Sub, and the false values before them only hold the place of the flags not set.
constexpr bool Hidden = true, Yearly = true, Sub = true;
}  // namespace

const std::vector<MenuEntry>& menuEntries()
{
    // The table is built once, on the first call, and lives until the program ends. The pointers
    // that findMenuEntry() hands out therefore stay valid. A parent always appears before its
    // children, and the tree is only linked through the parent names in the second field.
    static const std::vector<MenuEntry> entries = {
        {"mnu_0", "", "&Fichiers", "ملـفـات", F::Shell, false, false, Sub},
        {"mnu_4", "mnu_0", "&Sauvegardes", "تـخـزيـن", F::Shell, false, false, Sub},
        {"Arch_1", "mnu_4", "Archiver la base", "حـفـظ الـقاعـدة", F::ArchivesAndInfo},
        {"Arch_2", "mnu_4", "Importer une base", "اسـتـرجـاع الـقاعـدة", F::ArchivesAndInfo},
        {"mnu_verr", "mnu_0", "&Verrouillage", "كلـمة الـسر", F::Shell},
        {"mnu_mecano", "mnu_0", "Réparer la base", "تصليح القاعدة", F::ArchivesAndInfo},
        {"cherta", "mnu_0", "-", "-", F::Shell},
        {"mnu_5", "mnu_0", "&Quitter", "مـغادرة", F::Shell},

        {"mnu_inventaire", "", "&Inventaire Général", "الـجـرد الـعـام", F::Shell, false, false, Sub},
        {"mnu_param", "mnu_inventaire", "&Paramétrages", "خـيـارات", F::Shell, false, false, Sub},
        {"mnu_clas_des", "mnu_param", "&Sections", "الفصول", F::ReferenceLists},
        {"mnu_s_cla_des", "mnu_param", "Sous Sec&tions", "الفصول الجزئية", F::ReferenceLists},
        {"mnu_designation", "mnu_param", "&Designation", "التعيين", F::ReferenceLists},
        {"mnu_origine", "mnu_param", "&Origine", "الـمـصـدر", F::ReferenceLists},
        {"mnu_affectation", "mnu_param", "&Affectation", "التخصيص", F::ReferenceLists},
        {"mnu_sortie", "mnu_param", "Cause de Sortie", "أسـباب الخروج من السجل", F::ReferenceLists},
        {"mnu_etats", "mnu_param", "Etats", "الـحـالات", F::ReferenceLists},
        {"mnu_classes", "mnu_param", "&Classes", "الأقـسـام", F::ReferenceLists, Hidden},
        {"mnu_A_S", "mnu_param", "Année Scolaire", "السنة الدراسية", F::Shell},
        {"Nouv_W", "mnu_param", "Nouvelle Wilaya", "تـغـيـير الـولايـة", F::Shell, Hidden},
        {"mnu_mobilier", "mnu_inventaire", "&Mobilier", "أثـاث", F::GeneralRegister},
        {"mnu_fournisseurs", "mnu_inventaire", "&Fournisseurs", "الـمـمـونـون", F::Suppliers},
        {"mnu_sortie_mobil", "mnu_inventaire", "Mobilier réformé", "الأثاث المنهية الصلاحية ", F::GeneralRegister},
        {"mnu_BC", "mnu_inventaire", "Bons de C. / Factures", "وصـول  الـطـلـب / فـاتــورات", F::Purchasing},
        {"TTR", "mnu_inventaire", "-", "-", F::Shell},
        {"mnu_invent_salle", "mnu_inventaire", "&Inventaire par Affectation", " الجرد حسب القاعات", F::GeneralReports},
        {"mnu_invent_permanant", "mnu_inventaire", "Inventaire &Par Article", "الجرد حسب المواد", F::GeneralReports},
        {"mnu_inv_section", "mnu_inventaire", "Inventaire par sections", "الجرد حسب الفصول", F::GeneralReports},
        {"mnu_recap_mens", "mnu_inventaire", "&Récap Périodique", "حوصلة فترة محددة", F::GeneralReports},
        {"mnu_trai1", "mnu_inventaire", "-", "-", F::Shell},
        {"mnu_edition_invent", "mnu_inventaire", "&Editions", "طـباعة", F::Shell, false, false, Sub},
        {"mnu_mat_num", "mnu_edition_invent", "&Etat du matériel numéroté", "حالة المواد الحاملة لرقم تسلسي", F::GeneralReports},
        {"mnu_recap_article", "mnu_edition_invent", "&Recap par article", "حوصلة حسب المواد", F::GeneralReports},
        {"mnu_recap_section", "mnu_edition_invent", "Récap Détaillée / Sections", "الحالة مفصلة حسب الفصول", F::GeneralReports, Hidden},

        {"mnu_permanent", "", "&Inventaire Permanent", "الجرد الدائم", F::Shell, false, false, Sub},
        {"mnu_parametrage_per", "mnu_permanent", "&Paramétrages", "خيارات", F::Shell, false, false, Sub},
        {"mnu_famille", "mnu_parametrage_per", "&Famille", "المجموعات", F::ReferenceLists, false, Yearly},
        {"mnu_produits_permanent", "mnu_parametrage_per", "Produits Consommables", "المواد", F::ReferenceLists, false, Yearly},
        {"tr_perm", "mnu_parametrage_per", "-", "-", F::Shell},
        {"P_Origines", "mnu_parametrage_per", "Origines", "الـمـصـدر", F::ReferenceLists, false, Yearly},
        {"Aff_Perm", "mnu_parametrage_per", "Affectations", "التخصيص", F::ReferenceLists, false, Yearly},
        {"PSorties", "mnu_parametrage_per", "Sorties", "الـخـروج", F::ReferenceLists, false, Yearly},
        {"PFournisseurs", "mnu_permanent", "Fournisseurs", "الـمـمـونـون", F::Suppliers, false, Yearly},
        {"mnu_exerc", "mnu_permanent", "Exercice", "الـسـنة المـالـيـة", F::Shell, false, false, Sub},
        {"mnu_cloture", "mnu_exerc", "Clôturer l'exercice ", " غلق السـنة ", F::YearClosing, false, Yearly},
        {"mnu_annuleclotore", "mnu_exerc", "Annuler dernière clôture", "إلغـاء غلق السنة", F::YearClosing, false, Yearly},
        {"mnuvoir", "mnu_exerc", "Voir un autre exercice", "مـعاينة سـنة اخـرى", F::YearChoice},
        {"mnu_trai3", "mnu_permanent", "-", "-", F::Shell},
        {"mnu_entree_produit", "mnu_permanent", "&Entrée des produits", "دخول الـمواد", F::StockMovements, false, Yearly},
        {"mnu_sorties_produits", "mnu_permanent", "&Sortie des produits", "خروج المواد", F::StockMovements, false, Yearly},
        {"mnu_BC2", "mnu_permanent", "Bons de C. / Factures", "وصـول  الـطـلـب / فـاتــورات", F::Purchasing},
        {"mnu_per", "mnu_permanent", "-", "-", F::Shell},
        {"mnu_edition_per", "mnu_permanent", "E&ditions", "طباعة", F::Shell, false, false, Sub},
        {"mnu_fiche_stock", "mnu_edition_per", "&Fiche de Stock", "بطاقة الجرد الدائم", F::StockSituation, false, Yearly},
        {"mnu_recap_periodique", "mnu_edition_per", "&Récap Périodique", "حوصلة ", F::MovementJournal, false, Yearly},

        {"mnu_sorvane", "", "El Sorvane", "EL SORVANE", F::Shell},
        {"mnu_res", "", "Résolution d'écran", "حـجـم الـشاشـة", F::Shell, false, false, Sub},
        {"R0", "mnu_res", "Résolution d'origine", "حـجـم اصـلي", F::Shell},
        {"R1", "mnu_res", "Petite Résolution", "حـجـم صـغـيـر", F::Shell},
        {"R2", "mnu_res", "Grande Résolution", "حـجـم كـبـيـر", F::Shell},
        {"MMM", "", "&?", "&?", F::Shell, false, false, Sub},
        {"Mnu_HLP", "MMM", "Aide ", "مـساعـدة", F::Shell},
        {"MNU_APRPOS", "MMM", "&A Propos", "حــول المـنـجز", F::ArchivesAndInfo},
    };
    // Each call returns the same vector by reference, so callers may keep references to its
    // entries.
    return entries;
}

const MenuEntry* findMenuEntry(const QString& name)
{
    // The search is linear and the first entry with that name wins. The name is compared as
    // Latin-1 text against the entry's name bytes.
    for (const MenuEntry& e : menuEntries())
        if (name == QLatin1String(e.name))
            return &e;
    // An unknown name gives nullptr, and the callers in this file check for it before use.
    return nullptr;
}

bool entryAvailable(const QString& name)
{
    const MenuEntry* e = findMenuEntry(name);
    // An unknown name gives false rather than a null dereference. For example, "mnu_BC" finds its
    // entry, whose feature is Purchasing, so the answer is true.
    return e && featureReady(e->feature);
}

QString menuCaption(const MenuEntry& entry, int16_t langue, int16_t anneeExercice)
{
    // Only langue 1 selects the Arabic caption, and every other value, 0 included, gives the
    // French one. Both texts are stored as UTF-8 bytes, so they are decoded as UTF-8.
    QString text = QString::fromUtf8(langue == 1 ? entry.arabic : entry.french);
    // Only the year-closing entry gets the year, appended with no separator. The stored captions
    // end in a space for this reason. For example, French with 2024 gives "Clôturer l'exercice
    // 2024".
    if (QLatin1String(entry.name) == QLatin1String("mnu_cloture"))
        text += textfmt::str(int(anneeExercice));
    return text;
}

const std::vector<IconEntry>& iconEntries()
{
    // Each icon carries its own index, which iconAvailable() matches, and the menu entry that
    // handles it. Icons 5 and 10 reach the yearly supplier and order entries of the permanent
    // inventory. Icons 4 and 6 reach the general register's entries, although they share the same
    // pictures and captions.
    static const std::vector<IconEntry> icons = {
        {0, "langue", "langue", "Arabe/Latin", "Arabe/Latin", "عربية/فرنسية"},
        {1, "mnu_mobilier", "mobilier", "Mobiler", "Mobilier", " الأثاث"},
        {2, "mnu_sorvane", "bibliotheque", "Bibliothèque", "Bibliothèque", "الـمـكـتـبـة"},
        {3, "mnu_5", "quitter", "Quitter", "Quitter", " مـغادرة"},
        {4, "mnu_fournisseurs", "fournisseur", "Fournisseurs", "Fournisseurs", "الـمـمـونـون"},
        {5, "PFournisseurs", "fournisseur", "Fournisseurs", "Fournisseurs", "الـمـمـونـون"},
        {6, "mnu_BC", "facture", "B.C / Factures", "B.C. Factures", "فـاتـورة"},
        {7, "mnu_invent_salle", "inventaire", "Inventaire", "Inventaire", "الـجـرد"},
        {8, "mnu_entree_produit", "achats", "Achats", "Achats", "إقـتـناء"},
        {9, "mnu_sorties_produits", "sorties", "Sorties", "Sorties", "خـروج المواد"},
        {10, "mnu_BC2", "facture", "B.C / Factures", "B.C. Factures", "فـاتـورة"},
    };
    return icons;
}

bool iconAvailable(int index)
{
    // Icon 0 switches the language, and its handler "langue" names no menu entry. It would
    // otherwise never be found by entryAvailable(), so it is always available.
    if (index == 0)
        return true;
    // The first icon with that index decides. Its handler is turned into a menu name and checked
    // like a menu entry. For example, index 8 gives "mnu_entree_produit", whose feature is
    // StockMovements, so the icon is available.
    for (const IconEntry& i : iconEntries())
        if (i.index == index)
            return entryAvailable(QString::fromLatin1(i.handler));
    // An index that no icon carries, such as 11 or a negative one, is not available.
    return false;
}

}  // namespace shell
