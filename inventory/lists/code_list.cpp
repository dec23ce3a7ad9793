/*
 * Builds the eight two-language code list descriptions once and hands them out by kind, then does
 * a CodeList's work over its keyed list. Loading fills the grid with cells padded by the member's
 * loaded margins and selects row 0. Selecting copies a row's two cells into the boxes and into the
 * reference copies. Save checks the boxes, skips unchanged text, fits both names to one box
 * length, rejects duplicates and writes cells padded by the saved margins. Deletion goes through
 * the shared ListState path, with new mode set when the list ends up empty.
 */
#include "inventory/lists/code_list.h"

#include "common/state/globals.h"

#include <array>

namespace lists {

namespace {

// Notice texts and Arabic captions shared by several member entries; each member picks one refusal
// text, and kQuitA always goes with kModA, kCancelA always with kMod2A.
const QString kSupprimee = QStringLiteral("Cette fiche ne peut pas être supprimée");
const QString kEffacee = QStringLiteral("Cette fiche ne peut pas être effacée ");
const QString kPerm = QStringLiteral("(Inventaire Permanent)");
const QString kQuitA = QStringLiteral(" مـغادرة ");
const QString kModA = QStringLiteral(" مـراجـعـة ");
const QString kCancelA = QStringLiteral(" إلــغاء ");
const QString kMod2A = QStringLiteral(" مراجعة ");

// Designed twip widths of the French and Arabic grid columns; the window adds them up to size the
// grid.
struct ColumnWidths {
    int french = 0, arabic = 0;
};

// The French name on the left, the Arabic name on the right.
std::vector<keyed::Column> nameColumns(ColumnWidths w)
{
    // Fields 0 and 1 of each member map to these columns in this order, which the window relies on
    // when it reads columns[0] and columns[1] for its headings.
    return {{.heading = QStringLiteral("Intitulé"), .twips = w.french, .alignment = Qt::AlignLeft | Qt::AlignVCenter},
            {.heading = QStringLiteral("التسمـية"), .twips = w.arabic, .alignment = Qt::AlignRight | Qt::AlignVCenter}};
}

// A name already listed in either language.
keyed::Duplicates eitherName(const QString& text)
{
    // Names fields 0 and 1 for the duplicate check, with the given text as the notice for a new
    // entry that matches.
    return {.fields = {{.field = 0}, {.field = 1}}, .whenNew = alreadyListed(text)};
}

// Rows that keep an entry in use. The permanent inventory's origins and services are used by
// the movements of its own year (Permanent.origine, Permanent.Service), its families by the
// products; the general inventory's lists by the items of lignes.
std::array<CodeListMember, 8> makeMembers()
{
    using K = ListKind;
    // The base tells the keyed list which database holds the table; origine, Affect and sortie
    // each appear under both bases, one member per base.
    const keyed::Base P = keyed::Base::Principale, E = keyed::Base::Exercice;
    // Array order is only the search order of codeListMember, and the first entry is also its
    // fallback. Margins differ per member: Affect has none at load or save, while Sortie loads
    // with 4 blanks before the French but saves with 3.
    return {{
        {.kind = K::Origine_Perm,
         .list = {.base = E,
                  .table = "origine",
                  .fields = {"Origine", "A_Origine"},
                  .columns = nameColumns({.french = 3060, .arabic = 3060}),
                  .duplicates = eitherName("Cet Origine est dans la liste"),
                  .deletion = guardedDeletion("select count(*) as n from permanent where origine = ?",
                                              plainRefusal(kSupprimee)),
                  .emptyMeansNew = true,
                  .newRowSelected = false},
         .boxLength = 50,
         .widthTwips = 7305,
         .heightTwips = 6165,
         .loaded = {.before = 2, .after = 2},
         .saved = {.before = 2, .after = 2},
         .trimCells = true,
         .titleBar = "Origines (Iventaire Permanent)",
         .titleFrench = "Origines",
         .titleArabic = "الـمـصـادر",
         .subtitle = kPerm,
         .quitArabic = kQuitA,
         .modifyArabic = kModA},
        {.kind = K::Affect_Perm,
         .list = {.base = E,
                  .table = "Affect",
                  .fields = {"affectation", "a_affectation"},
                  .columns = nameColumns({.french = 2950, .arabic = 2850}),
                  .duplicates = eitherName("Cette Affectation est dans la liste"),
                  .deletion = guardedDeletion("select count(*) as n from permanent where Service = ?",
                                              plainRefusal(kEffacee)),
                  .emptyMeansNew = true,
                  .newRowSelected = true,
                  .newRowHighlighted = false},
         .boxLength = 30,
         .widthTwips = 6975,
         .heightTwips = 5700,
         .loaded = {.before = 1, .after = 1},
         .saved = {.before = 0, .after = 0},
         .trimCells = false,
         .titleBar = " ",
         .titleFrench = "Affectations",
         .titleArabic = "التـخـصـيـصـات",
         .subtitle = kPerm,
         .quitArabic = kCancelA,
         .modifyArabic = kMod2A},
        {.kind = K::Famille_Per,
         .list = {.base = E,
                  .table = "Famille",
                  .fields = {"fam", "a_fam"},
                  .columns = nameColumns({.french = 3100, .arabic = 3100}),
                  .duplicates = eitherName("Cette Famille est dans la liste"),
                  .deletion = guardedDeletion("select count(*) as n from desi_per where famille = ?",
                                              plainRefusal(kEffacee)),
                  .emptyMeansNew = true,
                  .newRowSelected = true,
                  .newRowHighlighted = false},
         .boxLength = 50,
         .widthTwips = 7440,
         .heightTwips = 5685,
         .loaded = {.before = 1, .after = 1},
         .saved = {.before = 0, .after = 0},
         .trimCells = false,
         .titleBar = " ",
         .titleFrench = "Familles",
         .titleArabic = "المجموعات",
         .subtitle = kPerm,
         .quitArabic = kQuitA,
         .modifyArabic = kModA},
        {.kind = K::Etats,
         .list = {.base = P,
                  .table = "etats",
                  .fields = {"etat", "a_etat"},
                  .columns = nameColumns({.french = 2960, .arabic = 2960}),
                  .duplicates = eitherName("Cette Etat est dans la liste"),
                  .deletion = guardedDeletion("select count(*) as n from lignes where suppr = False and etat = ?",
                                              plainRefusal(kSupprimee)),
                  .emptyMeansNew = true,
                  .newRowSelected = false},
         .boxLength = 50,
         .widthTwips = 6990,
         .heightTwips = 6405,
         .loaded = {.before = 4, .after = 4},
         .saved = {.before = 4, .after = 4},
         .trimCells = true,
         .titleBar = "  ",
         .titleFrench = "Etats",
         .titleArabic = "الـحـالات",
         .subtitle = QString(),
         .quitArabic = kCancelA,
         .modifyArabic = kMod2A},
        {.kind = K::Origine,
         .list = {.base = P,
                  .table = "origine",
                  .fields = {"Origine", "A_Origine"},
                  .columns = nameColumns({.french = 3060, .arabic = 3060}),
                  .duplicates = eitherName("Cet Origine est dans la liste"),
                  .deletion = guardedDeletion("select count(*) as n from lignes where suppr = False and Origine = ?",
                                              plainRefusal(kSupprimee)),
                  .emptyMeansNew = true,
                  .newRowSelected = false},
         .boxLength = 50,
         .widthTwips = 7305,
         .heightTwips = 6165,
         .loaded = {.before = 2, .after = 2},
         .saved = {.before = 2, .after = 2},
         .trimCells = true,
         .titleBar = "Origines",
         .titleFrench = "Origines",
         .titleArabic = "الـمـصـادر",
         .subtitle = QString(),
         .quitArabic = kQuitA,
         .modifyArabic = kModA},
        {.kind = K::Sortie,
         .list = {.base = P,
                  .table = "sortie",
                  .fields = {"Sortie", "A_sortie"},
                  .columns = nameColumns({.french = 2960, .arabic = 2920}),
                  .duplicates = eitherName("Cette Sortie est dans la liste"),
                  .deletion = guardedDeletion("select count(*) as n from lignes where suppr = True and Sortie = ?",
                                              plainRefusal(kSupprimee)),
                  .emptyMeansNew = true,
                  .newRowSelected = false},
         .boxLength = 50,
         .widthTwips = 7305,
         .heightTwips = 6165,
         .loaded = {.before = 4, .after = 3},
         .saved = {.before = 3, .after = 3},
         .trimCells = true,
         .titleBar = "Sortie",
         .titleFrench = "Causes de Sorties",
         .titleArabic = "أسباب الخروج",
         .subtitle = QString(),
         .quitArabic = kCancelA,
         .modifyArabic = kMod2A},
        {.kind = K::Affect,
         .list = {.base = P,
                  .table = "Affect",
                  .fields = {"affectation", "a_affectation"},
                  .columns = nameColumns({.french = 3070, .arabic = 3070}),
                  .duplicates = eitherName("Cette Affectation est dans la liste"),
                  .deletion = guardedDeletion(
                      "select count(*) as n from lignes where suppr = False and affectation = ?",
                      plainRefusal(kSupprimee)),
                  .emptyMeansNew = true,
                  .newRowSelected = true,
                  .newRowHighlighted = false},
         .boxLength = 30,
         .widthTwips = 7305,
         .heightTwips = 6165,
         .loaded = {.before = 0, .after = 0},
         .saved = {.before = 0, .after = 0},
         .trimCells = true,
         .titleBar = "Affectation",
         .titleFrench = "Affectations",
         .titleArabic = "التـخـصـيـصـات",
         .subtitle = QString(),
         .quitArabic = kCancelA,
         .modifyArabic = kMod2A},
        {.kind = K::Sortie_Perm,
         .list = {.base = E,
                  .table = "sortie",
                  .fields = {"Sortie", "A_sortie"},
                  .columns = nameColumns({.french = 2960, .arabic = 2920}),
                  .duplicates = eitherName("Cette Sortie est dans la liste"),
                  .deletion = guardedDeletion("select count(*) as n from lignes where suppr = True and Sortie = ?",
                                              plainRefusal(kEffacee)),
                  .emptyMeansNew = true,
                  .newRowSelected = false},
         .boxLength = 50,
         .widthTwips = 7305,
         .heightTwips = 6165,
         .loaded = {.before = 4, .after = 3},
         .saved = {.before = 3, .after = 3},
         .trimCells = true,
         .titleBar = "Causes de Sorties (Iventaire Permanent)",
         .titleFrench = "Causes de Sorties",
         .titleArabic = "أسباب الخروج",
         .subtitle = kPerm,
         .quitArabic = kCancelA,
         .modifyArabic = kMod2A},
    }};
}

}  // namespace

// Linear search over the eight entries by kind.
const CodeListMember& codeListMember(ListKind kind)
{
    // Built once on the first call as a function-local static, so the returned references stay
    // valid for the whole program and a CodeList may keep one.
    static const std::array<CodeListMember, 8> members = makeMembers();
    for (const CodeListMember& m : members)
        if (m.kind == kind) return m;
    // A kind with no entry gets the first entry instead of an error.
    return members[0];
}

// boxLength_ starts at the designed length and is narrowed by load.
CodeList::CodeList(const CodeListMember& member) : ListState(member.list), m_(member), boxLength_(member.boxLength) {}

QStringList CodeList::cellsOf(const QString& french, const QString& arabic, Margins margins) const
{
    // Pads the French on the left and the Arabic on the right: with margins {2, 2}, Bureau becomes
    // two blanks then Bureau, and the Arabic name gets two trailing blanks.
    return {QString(margins.before, u' ') + french, arabic + QString(margins.after, u' ')};
}

void CodeList::load()
{
    // One length serves both boxes: the smaller of what the keyed list reports for fields 0 and 1,
    // each asked with the designed length.
    boxLength_ = std::min(list_.boxLength(0, m_.boxLength), list_.boxLength(1, m_.boxLength));
    // The query is left in the global Texte_Sql, where any other code reading that global will see
    // it.
    globals::Texte_Sql = QStringLiteral("select * from ") + m_.list.table;
    // Every row read becomes two cells with the loaded margins; the row index passed in is not
    // used.
    list_.load(globals::Texte_Sql, {},
               [this](const keyed::Row& r, int) { return cellsOf(r.text(0), r.text(1), m_.loaded); });
    // Selecting row 0 fills the boxes and their reference copies; an empty table leaves them
    // empty.
    if (!list_.isEmpty()) select(0);
}

void CodeList::select(int row)
{
    list_.select(row);
    // With no rows the selection empties both boxes and both references, so a later save compares
    // against empty text.
    if (list_.isEmpty()) {
        french.clear();
        arabic.clear();
        frenchRef.clear();
        arabicRef.clear();
        return;
    }
    // The grid cells carry the loaded margins; trimCells strips them, while Affect_Perm and
    // Famille_Per keep their one loaded blank in the boxes.
    const QStringList c = cells(row);
    french = m_.trimCells ? c[0].trimmed() : c[0];
    arabic = m_.trimCells ? c[1].trimmed() : c[1];
    // The references record what the boxes held at selection; save compares against them to detect
    // an unchanged entry.
    frenchRef = french;
    arabicRef = arabic;
}

// Empties the boxes and puts the keyed list in new mode; the window shows the entry panel.
void CodeList::startNew()
{
    french.clear();
    arabic.clear();
    list_.setNewMode(true);
}

CodeList::Save CodeList::save()
{
    // Whitespace-only names count as missing: a notice appears and nothing is written.
    if (french.trimmed().isEmpty() || arabic.trimmed().isEmpty()) {
        incomplete();
        return Save::Incomplete;
    }
    // The raw box texts are compared, so a name changed only by blanks counts as a change.
    if (french == frenchRef && arabic == arabicRef) return Save::Unchanged;
    // Both names are fitted to the common box length, so the duplicate check and the write see the
    // same values.
    const QString f = keyed::fitted(french, boxLength_), a = keyed::fitted(arabic, boxLength_);
    // A duplicate stops the save before anything is written.
    if (list_.duplicate({f, a})) return Save::Duplicate;
    // The fields get the fitted names and the grid cells get them padded with the saved margins; a
    // failed write throws from ListState::write.
    write({f, a}, cellsOf(f, a, m_.saved));
    return Save::Written;
}

CodeList::Delete CodeList::remove()
{
    // After a deletion that leaves rows, ListState selects row 0; when none remain this callback
    // sets new mode.
    return removeChosen([this] { list_.setNewMode(true); });  // the boxes keep their texts
}

}  // namespace lists
