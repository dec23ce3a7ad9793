/*
 * Builds the book-cards listing on FicheRegister. bookCardsMember gives the query of titles not
 * removed, their order and six columns. BookCards fills rows through cellsOf, which turns author
 * and theme numbers into names using the lists load reads first. A print mark is the text "OUI" in
 * a row's Impr cell, so marks exist only in the rows. printCards gathers the keys of the marked
 * rows and hands three steps to common::printReport: a guard, the Tempon1 write and the language
 * setting. writeListHeadings only writes the letterhead texts and the signatory.
 */
#include "library/books/book_cards.h"

#include "common/state/globals.h"
#include "common/window_designs/letterhead.h"
#include "common/texts/messages.h"
#include "common/window_designs/print.h"
#include "library/books/title_search.h"
#include "platform/ui/message.h"

namespace lib {

namespace {

// The Impr cell of a marked row holds this text; marked() compares the trimmed cell with it, so
// any other text counts as unmarked.
const QString kMark = QStringLiteral("OUI");

qint64 reference(const QVariant& v)
{
    // A null Auteur or theme field becomes kNone, so a title without one is looked up under kNone
    // rather than under 0.
    return v.isNull() ? kNone : v.toLongLong();
}

void refuse(const QString& text)
{
    ui::message(text, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
}

}  // namespace

const common::ListingMember& bookCardsMember()
{
    // Built once, on the first call, and shared with the window, which sums the column widths for
    // its grid: 670+960+3100+2300+1750+650 = 9430 twips.
    static const common::ListingMember m{
        .window = QStringLiteral("edit_fich"),
        .select = QStringLiteral("select * from livre where suppr = False"),
        .orders = {{QStringLiteral("Titres"), QStringLiteral(" order by titre")}},
        .cells = int(CardCell::Count),
        .columns = {common::listingColumn(CardCell::Ordre, "Label1_0", "Ordre", "Ordre", 670, Qt::AlignHCenter),
                    common::listingColumn(CardCell::Cote, "Label1_1", "Cote", "الرقـم", 960, Qt::AlignHCenter,
                                          ui::ColumnKind::Code),
                    common::listingColumn(CardCell::Titre, "Label1_2", "Titre", "الـعـنــوان", 3100, Qt::AlignLeft,
                                          ui::ColumnKind::Name),
                    common::listingColumn(CardCell::Auteur, "Label1_3", "Auteur", "الـمـؤلـف", 2300, Qt::AlignLeft),
                    common::listingColumn(CardCell::Theme, "Label1_4", "Thème", "الـنــوع", 1750, Qt::AlignLeft),
                    common::listingColumn(CardCell::Impr, "Label1_5", "Impr", "طبع", 650, Qt::AlignHCenter)},
        .none = aucunCriteres(),
    };
    return m;
}

BookCards::BookCards() : FicheRegister(bookCardsMember()) {}

bool BookCards::load()
{
    // Reset first, so a staff read that fails or finds no signing row leaves no signatory, and the
    // print then writes a blank into ch4.
    signatory_.reset();
    try {
        // The name lists come before fill because cellsOf resolves through them; if they fail, the
        // list is cleared and load stops.
        authors_ = readAuthors();
        themes_ = readThemes();
    } catch (const db::Error& e) {
        common::showEngineError(e);
        clear();
        return false;
    }
    // The staff read has its own try: its error is shown, but load goes on to fill the list.
    try {
        db::Recordset rs = globals::Base_Principale.openRecordset(
            QStringLiteral("select * from utilisateurs where cause_sortie = 0  and fonction = 3 "),
            db::RecordsetType::Snapshot);
        // Only the first row found signs; nom and prenom are trimmed and joined by one space.
        if (!rs.eof())
            signatory_ = rs.text(QStringLiteral("nom")).trimmed() + u' ' + rs.text(QStringLiteral("prenom")).trimmed();
        rs.close();
    } catch (const db::Error& e) {
        // An older file without the staff table: the cards go without a signatory.
        common::showEngineError(e);
    }
    try {
        fill(loadStatement());
        return true;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        clear();
        return false;
    }
}

QStringList BookCards::cellsOf(const db::Recordset& rs) const
{
    // The Impr cell is left empty here, so each filling of the list clears every mark.
    return {rs.text(QStringLiteral("cote")), u' ' + rs.text(QStringLiteral("Titre")),
            u' ' + authors_.nameOf(reference(rs.field(QStringLiteral("Auteur")))),
            u' ' + themes_.nameOf(reference(rs.field(QStringLiteral("theme")))), QString()};
}

bool BookCards::marked(int row) const
{
    // A row outside 0..count()-1 counts as unmarked rather than failing.
    return row >= 0 && row < count() && cellText(row, int(CardCell::Impr)).trimmed() == kMark;
}

int BookCards::markCount() const
{
    int n = 0;
    for (int r = 0; r < count(); ++r)
        n += marked(r) ? 1 : 0;
    return n;
}

void BookCards::toggleMark(int row)
{
    if (row < 0 || row >= count())
        return;
    // Works on a copy of the row and hands it to replace, so the change goes through the register
    // instead of being written in place.
    FicheRow r = this->row(row);
    r.cells[int(CardCell::Impr)] = marked(row) ? QString() : kMark;
    replace(row, std::move(r));
}

void BookCards::markAll(bool on)
{
    // Writes rows_ directly, then one changedCell call reports the whole Impr column instead of
    // one report per row.
    for (FicheRow& r : rows_)
        r.cells[int(CardCell::Impr)] = on ? kMark : QString();
    changedCell(int(CardCell::Impr));
}

common::FilterOutcome BookCards::filter(const QString& title, std::optional<qint64> author,
                                        std::optional<qint64> theme)
{
    return adopt(titleSearch(title, author, theme, QString()), aucunCriteres());
}

bool BookCards::printCards(report::Destination destination, const QString& outputPath, QWidget* parent)
{
    // Keys of the marked rows in row order: with rows 0 and 2 marked, titles holds key(0) then
    // key(2).
    std::vector<qint64> titles;
    for (int r = 0; r < count(); ++r)
        if (marked(r))
            titles.push_back(key(r));
    // Langue_Courante 1 gives 1, which adjust turns into Arabic; any other value gives -1, which
    // becomes French.
    const std::int16_t language = globals::Langue_Courante == 1 ? 1 : -1;
    const common::PrintJob job{
        .templateName = cardsTemplate(),
        .missing = {QStringLiteral("Fichier ") + cardsTemplate() + QStringLiteral(" absent"),
                    QStringLiteral("ATTENTION")},
        .language = language,
        .letterhead = common::Letterhead::Full,
        .textes = {{QStringLiteral("ch4"), signatory_.value_or(QStringLiteral(" "))}},
        .dataFile = globals::Chemin_Base,
        .destination = destination,
        .outputPath = outputPath,
        .parent = parent,
        .beforeWrite =
            [&titles] {
                if (!titles.empty())
                    return true;
                // The former cards' rows go all the same: nothing marked leaves nothing to print.
                try {
                    // With nothing marked, tempon1 is still emptied so the former cards' rows do
                    // not stay behind, then the refusal is shown and the print stops.
                    globals::Base_Principale.execute(QStringLiteral("Delete * from tempon1"));
                } catch (const db::Error& e) {
                    common::showEngineError(e);
                    return false;
                }
                refuse(QStringLiteral(" Aucune fiche selectionnée"));
                return false;
            },
        .writeRows =
            [&titles](db::Database& base) {
                // The delete and every insert share one transaction on Espace_Travail, committed
                // only after the last insert.
                db::Transaction transaction(globals::Espace_Travail);
                base.execute(QStringLiteral("Delete * from tempon1"));
                for (qint64 num : titles)
                    base.execute(QStringLiteral("Insert into Tempon1 (numero) values (?)"), {num});
                transaction.commit();
            },
        .adjust =
            [language](report::Request& request) {
                request.options.language = language == 1 ? report::Language::Arabic : report::Language::French;
            },
    };
    // Any other outcome (refusal, missing template, failure) returns false.
    return common::printReport(job) == common::PrintOutcome::Printed;
}

bool BookCards::writeListHeadings()
{
    // An empty list is refused before anything is written.
    if (empty()) {
        refuse(QStringLiteral("Liste vide"));
        return false;
    }
    try {
        common::Ecrit_Entete_Textes();
        // Without a signatory, ch4 keeps whatever Ecrit_Entete_Textes left in it.
        if (signatory_) {
            db::Recordset& rs = globals::Rs_Textes;
            rs.moveFirst();
            rs.edit();
            rs.setField(QStringLiteral("ch4"), *signatory_);
            rs.update();
        }
        return true;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
}

}  // namespace lib
