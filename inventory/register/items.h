// The item register's own work, without a window: loading with the reopening of the
// databases, the entry card's values, the save (one transaction), the marking, reassignment,
// write-off and its cancellation. The window `lignes` only shows this state.
#pragma once

#include "inventory/register/listing.h"

#include <QDate>
#include <optional>
#include <variant>
#include <vector>

namespace reg {

// What the entry card holds; references are the chosen entries' keys.
struct Card {
    QString number, numberTag, date, price, serial, remark;
    bool series = false;
    QString count;
    std::optional<qint64> designation, origine, affectation, etat;
    qint64 fournisseur = -1;  // -1: no supplier
};

enum class SaveOutcome { Refused, Failed, Saved };

class ItemRegister : public Listing {
public:
    ItemRegister();

    // Reouvre_Bases_Lignes: closes and reopens the inventory databases. False when the
    // program is ending (the opening failed and the repair ran).
    bool reopen();
    // Opening of the window: reopening, reference lists, listing. False when it failed (the
    // error was reported).
    bool load();
    // After a reference-list window: reopening and the lists again; the card keeps its keys.
    bool reloadLists();

    // ---- the entry card
    Card card;
    int modeNouveau = 0;  // -1 new item or series, 0 modification
    // The number "Nouveau" proposes: one more than the largest listed; none past 32 767.
    std::optional<int> proposedNumber() const;
    // Vide_Fiche: boxes emptied, series off, each list on its first entry, no supplier.
    void clearCard();
    // "Nouveau": the cleared card with the proposed number and the date of `today`. Says so
    // when no number is left.
    void startNew(const QDate& today);
    // The chosen row shows an exit date (the item is written off).
    bool chosenWrittenOff() const;
    // Charge_Fiche for a modification of the chosen row; false when nothing is listed.
    bool startModify();
    // The save: checks, then the purchase row and every item in one transaction.
    SaveOutcome save();
    // Numbers saved by the last save (keys appended to the listing for new items).
    const std::vector<qint64>& savedKeys() const { return saved_; }

    // ---- marking, reassignment, write-off
    void clearMarks();
    bool marked(int row) const { return row >= 0 && row < count() && rows_[size_t(row)].marked; }
    int markCount() const { return markCount_; }
    // Marks a row (either frame refuses a written-off item); false when refused.
    bool mark(int row);
    void unmark(int row);
    // "Sauvegarde" of a frame: false (with the message) when it may not go on.
    bool canReassign() const;
    bool canWriteOff(const QString& date) const;
    // The operations; the number of items written, or -1 when refused or failed.
    int reassign(std::optional<qint64> destination);
    int writeOff(const QString& date, std::optional<qint64> cause);
    // Annule_Reforme of the chosen row, after its own confirmation.
    bool cancelWriteOff();

protected:
    // Fresh rows carry no mark.
    void filled() override
    {
        Listing::filled();
        markCount_ = 0;
    }

private:
    // The steps of the save. The card's figures once its checks passed.
    struct CheckedCard {
        qint64 first;  // number of the (first) item
        int count;     // items of the series
        double price;
    };
    // Controle_Saisie_Ligne and the checks after it: the figures, or the outcome of a refusal
    // (said) or of an engine error (reported).
    std::variant<CheckedCard, SaveOutcome> checkCard(qint64 own) const;
    // The row the card describes, without its keys and numbers.
    Row itemOfCard(double price) const;
    // Writes the supplier's purchase and the items (new ones when `own` is none, else the row
    // `own`), in the caller's transaction; the keys of new items.
    std::vector<qint64> writeItems(const Row& item, const CheckedCard& c, std::optional<qint64> own);
    // The listing after the save: new rows appended, or the chosen row replaced.
    void showSaved(Row item, const CheckedCard& c, const std::vector<qint64>& keys, bool isNew);

    std::optional<int> seriesCount() const;  // 1 for a single item; none when malformed
    enum class NumbersUse { Free, InService, WrittenOffOnly };
    NumbersUse numbersInUse(qint64 first, int count, qint64 exclude) const;

    int markCount_ = 0;
    std::vector<qint64> saved_;
};

}  // namespace reg
