/*
 * Keeps the register of inventory items: it loads the reference lists and rows, edits one card for
 * a new series of items or for the chosen row, checks and writes that card, and writes off or
 * reassigns the marked rows. `load` reopens the database, reloads the names and fills the rows;
 * `startNew` or `startModify` fills `card` and sets `modeNouveau`, and then `save` runs
 * `checkCard`, a second reopening, `writeItems` inside one transaction and `showSaved`. The rows
 * in memory change only after a commit has succeeded, and only for the rows the database reports
 * as written. `markCount_` has to move with every row's `marked` flag, because `reassign` and
 * `writeOff` both rely on it.
 */
#include "inventory/register/items.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/base/invent_db.h"
#include "common/texts/messages.h"
#include "common/texts/text_format.h"
#include "common/texts/typed_dates.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <QRegularExpression>
#include <variant>

namespace reg {

using globals::Base_Principale;
using globals::Espace_Travail;

namespace {

// The highest registration number: `proposedNumber` stops at it, and `checkCard` refuses any
// series whose last number would go past it.
constexpr int kLargestNumber = 32767;

// A price box: blank (0) or digits with at most one point; no sign.
std::optional<double> priceOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    // Accepts "12", "12.", "12.5" and ".5"; refuses "-3", "1.2.3", "1e3" and "1,5".
    static const QRegularExpression form(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!form.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}

// Runs the writes of one command in one transaction; an engine error rolls all of it back.
template <typename F>
bool inTransaction(F&& work, bool descriptionOnly)
{
    try {
        db::Transaction transaction(Espace_Travail);
        work();
        transaction.commit();
        return true;
    } catch (const db::Error& e) {
        // `save` passes true and gets a plain critical box with the engine's text; reassigning,
        // writing off and taking an item back get the common engine-error display. Only
        // `db::Error` is caught here.
        if (descriptionOnly)
            ui::message(e.description(), ui::Buttons::Ok, ui::Icon::Critical);
        else
            common::showEngineError(e);
        return false;
    }
}

}  // namespace

ItemRegister::ItemRegister() : Listing(itemMember()) {}

bool ItemRegister::reopen()
{
    common::Ferme_Base_Invent();
    return common::Ouvre_Base_Invent();
}

bool ItemRegister::reloadLists()
{
    // When the reopening fails, false is returned before any names are loaded.
    if (!reopen())
        return false;
    try {
        loadNames();
        // The names the rows show may have changed.
        changedAll();
        return true;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
}

bool ItemRegister::load()
{
    // Zero means the card edits the chosen row; `startNew` sets -1, and `save` treats any non-zero
    // value as a new card.
    modeNouveau = 0;
    if (!reloadLists())
        return false;
    // A fill error is shown and leaves an empty list, yet the load still returns true; only a
    // failed reload returns false.
    try {
        fill();
    } catch (const db::Error& e) {
        common::showEngineError(e);
        clear();
    }
    clearMarks();
    clearCard();
    return true;
}

std::optional<int> ItemRegister::proposedNumber() const
{
    // With `largest_` at 32766 this proposes 32767; at 32767 it proposes nothing.
    if (largest_ >= kLargestNumber)
        return std::nullopt;
    return largest_ + 1;
}

void ItemRegister::clearCard()
{
    card = Card();
    // Each reference starts on its list's first entry, or empty when the list is empty, which
    // `checkCard` later refuses; a supplier of -1 means none, so no purchase row is written.
    auto first = [](const RefList& l) -> std::optional<qint64> {
        if (l.empty())
            return std::nullopt;
        return l.entries.front().key;
    };
    card.designation = first(designat_);
    card.origine = first(origine_);
    card.affectation = first(affect_);
    card.etat = first(etats_);
    card.fournisseur = -1;
}

void ItemRegister::startNew(const QDate& today)
{
    clearCard();
    // When no number is left the number box stays empty, and a later save is refused as
    // incomplete.
    modeNouveau = -1;
    if (const auto n = proposedNumber())
        card.number = QString::number(*n);
    else
        refuse(QStringLiteral("Plus aucun numéro d'inscription à proposer (32 767 atteint)"));
    card.date = textfmt::dateText(today);
}

bool ItemRegister::chosenWrittenOff() const
{
    // A row counts as written off when its exit cell holds text; an empty register answers false.
    return !empty() && !row(chosen()).exitCell().trimmed().isEmpty();
}

bool ItemRegister::startModify()
{
    if (empty())
        return false;
    const Row& r = row(chosen());
    clearCard();
    card.number = QString::number(r.n_inscri);
    // `numberTag` keeps the loaded number, so `checkCard` skips the in-use query while that number
    // is left unchanged.
    card.numberTag = card.number;
    card.date = r.entry.text();
    // A price of 0 or less shows as a blank box; 15 significant digits keep 12.5 as "12.5".
    card.price = r.prix > 0 ? QString::number(r.prix, 'g', 15) : QString();
    card.serial = r.numSerie;
    card.remark = r.obs;
    // A reference that is not found leaves the list on its first entry.
    if (designat_.indexOf(r.designation) >= 0) card.designation = r.designation;
    if (origine_.indexOf(r.origine) >= 0) card.origine = r.origine;
    if (affect_.indexOf(r.affectation) >= 0) card.affectation = r.affectation;
    if (etats_.indexOf(r.etat) >= 0) card.etat = r.etat;
    // Unlike the other references, a supplier that is not found falls back to -1, no supplier.
    card.fournisseur = fournisseurs_.indexOf(r.fournisseur) >= 0 ? r.fournisseur : -1;
    modeNouveau = 0;
    return true;
}

std::optional<int> ItemRegister::seriesCount() const
{
    // A series exists only for a new card with the series flag set and a count typed; otherwise
    // one item.
    if (modeNouveau == 0 || !card.series || card.count.trimmed().isEmpty())
        return 1;
    const auto n = wholeNumber(card.count, true);
    if (!n)
        return std::nullopt;
    if (*n <= 0)
        return 1;
    // A count of zero or less gives 1; a larger count is capped at 32768, so with first 1 the last
    // number 32768 fails the range test in `checkCard`.
    return int(std::min<qint64>(*n, kLargestNumber + 1));
}

ItemRegister::NumbersUse ItemRegister::numbersInUse(qint64 first, int count, qint64 exclude) const
{
    // Checks the range first..first+count-1 (first 10, count 3 gives 10..12) and leaves out the
    // row `exclude`; `live` counts the rows not written off.
    db::Recordset rs = Base_Principale.openRecordset(
        "select count(*) as n, sum(iif(suppr, 0, 1)) as live from lignes"
        " where n_inscri >= ? and n_inscri <= ? and num <> ?",
        db::RecordsetType::Snapshot, {first, first + count - 1, exclude});
    // No row gives Free; any live row gives InService; only written-off rows give WrittenOffOnly.
    if (rs.field("n").toInt() == 0)
        return NumbersUse::Free;
    return rs.field("live").toInt() > 0 ? NumbersUse::InService : NumbersUse::WrittenOffOnly;
}

SaveOutcome ItemRegister::save()
{
    // Cleared first, so a refused or failed save leaves it empty.
    saved_.clear();
    const bool isNew = modeNouveau != 0;
    if (!isNew && empty())
        return SaveOutcome::Refused;
    // The key of the chosen row when modifying, so the in-use query does not count the row's own
    // number; -1 for a new card.
    const qint64 own = isNew ? -1 : row(chosen()).num;
    const std::variant<CheckedCard, SaveOutcome> checked = checkCard(own);
    if (const SaveOutcome* refused = std::get_if<SaveOutcome>(&checked))
        return *refused;
    const CheckedCard& c = std::get<CheckedCard>(checked);

    // One reopening, then the purchase row and every item together.
    if (!reopen())
        return SaveOutcome::Failed;
    const Row item = itemOfCard(c.price);
    std::vector<qint64> keys;
    if (!inTransaction([&] { keys = writeItems(item, c, isNew ? std::nullopt : std::optional<qint64>(own)); }, true))
        return SaveOutcome::Failed;
    // Memory is updated only after the commit.
    showSaved(item, c, keys, isNew);
    clearCard();
    modeNouveau = 0;
    return SaveOutcome::Saved;
}

std::variant<ItemRegister::CheckedCard, SaveOutcome> ItemRegister::checkCard(qint64 own) const
{
    // Controle_Saisie_Ligne: a later fault overrides an earlier one.
    int16_t code = 0;
    // Codes: -1 incomplete, -3 no designation, -2 number taken; a blank number with no designation
    // therefore ends at -3.
    if (card.number.trimmed().isEmpty()) code = -1;
    if (card.date.size() != 10) code = -1;
    if (!card.designation) code = -3;
    const auto first = wholeNumber(card.number);
    const auto count = seriesCount();
    NumbersUse use = NumbersUse::Free;
    try {
        // Skipped when the number is unchanged, or when the number or the count did not parse or
        // the number is below 1; those cases are left to the range test.
        if (card.number != card.numberTag && first && count && *first >= 1)
            use = numbersInUse(*first, *count, own);
        if (use != NumbersUse::Free)
            code = -2;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return SaveOutcome::Failed;
    }
    // The final code, 0 included, is also stored in the global `Mode_Dialogue`.
    globals::Mode_Dialogue = code;
    switch (code) {
    case -2:
        // A written-off item keeps its number for good, even once its designation is gone.
        refuse(use == NumbersUse::WrittenOffOnly
                   ? QStringLiteral("Numéro d'inscription déjà utilisé par un article réformé")
                   : QStringLiteral("Numéro d'inscription déjà utilisé"));
        return SaveOutcome::Refused;
    case -3: refuse(QStringLiteral("La selection d'une désignation est obligatoire")); return SaveOutcome::Refused;
    case -1: refuse(QStringLiteral("Saisie incomplète")); return SaveOutcome::Refused;
    default: break;
    }
    const auto price = priceOf(card.price);
    // First 32760 with count 10 ends at 32769, above 32767, and is refused.
    if (!first || *first < 1 || *first > kLargestNumber || !count ||
        *first + *count - 1 > kLargestNumber || !price) {
        refuse(QStringLiteral("Saisie incorrecte"));
        return SaveOutcome::Refused;
    }
    if (!common::typedDay(card.date)) {
        refuse(QStringLiteral("Date incorrecte"));
        return SaveOutcome::Refused;
    }
    if (!card.origine || !card.affectation || !card.etat) {
        refuse(QStringLiteral("Saisie incomplète"));
        return SaveOutcome::Refused;
    }
    return CheckedCard{*first, *count, *price};
}

Row ItemRegister::itemOfCard(double price) const
{
    // Dereferences the references unchecked; call it only after `checkCard` has returned a
    // `CheckedCard`, which has already checked them.
    Row item;
    item.entry = Day::of(card.date);
    item.designation = int(*card.designation);
    item.origine = int(*card.origine);
    item.affectation = int(*card.affectation);
    item.etat = int(*card.etat);
    item.fournisseur = int(card.fournisseur);
    item.prix = price;
    item.numSerie = card.serial.trimmed();
    item.obs = card.remark.trimmed();
    return item;
}

std::vector<qint64> ItemRegister::writeItems(const Row& item, const CheckedCard& c, std::optional<qint64> own)
{
    // Written on a modification as well, whenever a supplier is chosen, with the whole series
    // count as Qte.
    const QVariant date = db::dateParam(card.date);
    // Ecrit_Achat_Permanent: the purchase row, when a supplier is chosen.
    if (card.fournisseur != -1)
        Base_Principale.execute(
            "insert into Permanent ([date], designation, origine, fournisseur, Prix, Qte, E_S)"
            " values (?, ?, ?, ?, ?, ?, True)",
            {date, item.designation, item.origine, item.fournisseur, item.prix, c.count});
    auto setFields = [&](db::Recordset& rs, int number) {
        rs.setField("n_inscri", number);
        rs.setField("date_entree", date);
        rs.setField("designation", item.designation);
        rs.setField("prix", item.prix);
        rs.setField("num_serie", item.numSerie);
        rs.setField("Origine", item.origine);
        rs.setField("affectation", item.affectation);
        rs.setField("etat", item.etat);
        rs.setField("fournisseur", item.fournisseur);
        rs.setField("obs", item.obs);
    };
    // For a new card the key -1 serves only as a filter; the rows are added through `addNew`.
    db::Recordset rs = Base_Principale.openRecordset("select * from lignes where num = ?", db::RecordsetType::Dynaset,
                                                     {own.value_or(-1)});
    std::vector<qint64> keys;
    if (!own) {
        for (int k = 0; k < c.count; ++k) {
            rs.addNew();
            // The new row's key is read after `addNew`, before the fields are set.
            keys.push_back(rs.field("num").toLongLong());
            // Consecutive numbers: first 100 with count 3 writes 100, 101 and 102.
            setFields(rs, int(c.first + k));
            rs.setField("suppr", false);
            rs.setField("Sortie", 0);
            rs.update();
        }
        return keys;
    }
    // A vanished row throws, so `inTransaction` rolls back the purchase row as well.
    if (rs.eof())
        throw db::Error(db::err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
    rs.edit();
    // An edit writes one row and returns no keys.
    setFields(rs, int(c.first));
    rs.update();
    return keys;
}

void ItemRegister::showSaved(Row item, const CheckedCard& c, const std::vector<qint64>& keys, bool isNew)
{
    if (isNew) {
        for (size_t k = 0; k < keys.size(); ++k) {
            Row r = item;
            r.num = keys[k];
            r.n_inscri = int(c.first + qint64(k));
            append(r);
        }
        // First 100 with count 3 raises `largest_` to at least 102.
        largest_ = std::max<int>(largest_, int(c.first + c.count - 1));
        saved_ = keys;
        return;
    }
    // A modification keeps the row's key, deletion flag, exit, cause and mark, and takes
    // everything else from the card.
    const Row& r = row(chosen());
    item.num = r.num;
    item.n_inscri = int(c.first);
    item.suppr = r.suppr;
    item.exit = r.exit;
    item.sortie = r.sortie;
    item.marked = r.marked;
    saved_ = {item.num};
    replace(chosen(), item);
}

void ItemRegister::clearMarks()
{
    // The flags and the count are reset together so that they stay in step.
    for (Row& r : rows_)
        r.marked = false;
    markCount_ = 0;
    changedCell(int(Column::Mark));
}

bool ItemRegister::mark(int row)
{
    // An out-of-range or already marked row returns false with no message; a written-off row is
    // refused with one.
    if (row < 0 || row >= count() || marked(row))
        return false;
    if (!rows_[size_t(row)].exitCell().trimmed().isEmpty()) {
        refuse(QStringLiteral(" Article réformé ! ! ! "));
        return false;
    }
    rows_[size_t(row)].marked = true;
    ++markCount_;
    changed(row);
    return true;
}

void ItemRegister::unmark(int row)
{
    // Ignoring unmarked rows keeps `markCount_` from falling below the true count.
    if (!marked(row))
        return;
    rows_[size_t(row)].marked = false;
    --markCount_;
    changed(row);
}

bool ItemRegister::canReassign() const
{
    if (markCount_ == 0) {
        refuse(QStringLiteral("Aucune sélection ! ! !"));
        return false;
    }
    return true;
}

bool ItemRegister::canWriteOff(const QString& date) const
{
    if (markCount_ == 0) {
        refuse(QStringLiteral("Aucune sélection ! ! !"));
        return false;
    }
    if (!common::typedDay(date)) {
        refuse(QStringLiteral("Date incorrecte ! ! !"));
        return false;
    }
    return true;
}

int ItemRegister::reassign(std::optional<qint64> destination)
{
    if (!canReassign())
        return -1;
    if (!destination) {
        refuse(QStringLiteral("Saisie incomplète"));
        return -1;
    }
    std::vector<size_t> done;
    const bool ok = inTransaction(
        [&] {
            // Only rows the update reports as changed are recorded; an engine error in between
            // leaves memory untouched, because the rows are applied after the commit.
            for (size_t i = 0; i < rows_.size(); ++i)
                if (rows_[i].marked && Base_Principale.execute("update lignes set affectation = ? where num = ?",
                                                          {*destination, rows_[i].num}) > 0)
                    done.push_back(i);
        },
        false);
    if (!ok)
        return -1;
    // The display text of the destination, or empty when it is not in the list.
    const int at = affect_.indexOf(*destination);
    const QString shown = at >= 0 ? affect_.entries[size_t(at)].shown : QString();
    for (size_t i : done) {
        rows_[i].affectation = int(*destination);
        rows_[i].assignmentShown = shown;
        changed(int(i));
    }
    // The count can be lower than the number of marked rows.
    inform(QString::number(done.size()) + " articles réaffecté(s)");
    return int(done.size());
}

int ItemRegister::writeOff(const QString& date, std::optional<qint64> cause)
{
    if (!canWriteOff(date))
        return -1;
    if (!cause) {
        refuse(QStringLiteral("Saisie incomplète"));
        return -1;
    }
    // The trimmed date is used both for the database and for the exit shown in memory.
    const QString day = date.trimmed();
    std::vector<size_t> done;
    const bool ok = inTransaction(
        [&] {
            const QVariant when = db::dateParam(day);
            for (size_t i = 0; i < rows_.size(); ++i)
                if (rows_[i].marked &&
                    Base_Principale.execute(
                        "update lignes set suppr = True, date_sortie = ?, Sortie = ? where num = ?",
                        {when, *cause, rows_[i].num}) > 0)
                    done.push_back(i);
        },
        false);
    if (!ok)
        return -1;
    for (size_t i : done) {
        rows_[i].suppr = true;
        rows_[i].exit = Day::of(day);
        rows_[i].sortie = int(*cause);
        // Unmarking lowers `markCount_`; `mark` then refuses the row because it is written off.
        unmark(int(i));
    }
    inform(QString::number(done.size()) + " Articles réformé(s)");
    return int(done.size());
}

bool ItemRegister::cancelWriteOff()
{
    if (empty())
        return false;
    // A reference into `rows_` stays valid here because nothing resizes the vector before it is
    // used.
    Row& r = rows_[size_t(chosen())];
    const QString question = "Confirmer reprise de l'article N° " + cell(r, Column::Number) + " -->  " +
                             cell(r, Column::Designation);
    if (ui::message(question, ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirmation")) !=
        ui::Answer::Yes)
        return false;
    int written = 0;
    const bool ok = inTransaction(
        [&] {
            written = Base_Principale.execute(
                "update lignes set suppr = False, date_sortie = Null, Sortie = 0 where num = ?", {r.num});
        },
        false);
    // When no row was written, the item in memory keeps its written-off state.
    if (!ok || written == 0)
        return false;
    r.suppr = false;
    // Matches the update: an empty exit day and a cause of 0.
    r.exit = Day();
    r.sortie = 0;
    changed(chosen());
    return true;
}

}  // namespace reg
