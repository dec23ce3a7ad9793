/*
 * Holds the four reference lists of the title windows and the checks and conversions a save uses.
 * Each list has the entry for none at position 0, so positions map to stored numbers through keyAt
 * and back through positionOf. Each check shows its own refusal and returns false; the conversions
 * turn the typed text into the values written.
 */
#include "library/books/title_entry.h"

#include "common/texts/entry.h"
#include "common/texts/text_format.h"
#include "common/texts/typed_dates.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

namespace lib {

void TitleLists::load(bool arabic)
{
    for (int k = 0; k < 4; ++k)
        load(k, arabic);
}

void TitleLists::load(int kind, bool arabic)
{
    // Replaces the whole list, so positions chosen before the reload may point elsewhere.
    lists_[size_t(kind)] = readTitleList(std::int16_t(kind), arabic);
}

qint64 TitleLists::keyAt(int kind, int position) const
{
    const RefNames& l = list(kind);
    // Position 0 is the entry for none. For a list of none plus three entries (size 4), positions
    // 0 and 4 both give -1.
    if (position <= 0 || position >= l.size())
        return kNone;
    return l.at(position).num;
}

QString TitleLists::nameAt(int kind, int position) const
{
    const RefNames& l = list(kind);
    if (position <= 0 || position >= l.size())
        return {};
    return l.at(position).name;
}

int TitleLists::positionOf(int kind, qint64 num) const
{
    if (num < 0)
        return 0;
    // indexOf gives -1 for an unknown number, which max turns into 0, the entry for none.
    return std::max(0, list(kind).indexOf(num));
}

bool checkRequired(const TitleEntry& e)
{
    // Only boxes 0 to 6 are required; the price (box 7) may stay blank.
    for (int i = Inventaire; i <= DateEntree; ++i)
        if (e.text1[size_t(i)].trimmed().isEmpty()) {
            ui::message(QStringLiteral("Saisie incomplète"), ui::Buttons::Ok, ui::Icon::Critical,
                        QStringLiteral("ATTENTION"));
            return false;
        }
    return true;
}

bool checkVolumes(const TitleEntry& e)
{
    // Both are read as numbers, so 5 typed for the volume with 3 volumes is refused.
    if (numberRead(e.text1[Tomes]) < numberRead(e.text1[Tome])) {
        ui::message(QStringLiteral("Le N° du tome doit être inférieur ou égal au nombre de tomes"));
        return false;
    }
    return true;
}

namespace {

bool isDate(const QString& dayMonthYear)
{
    try {
        // dateParam throws db::Error on text it cannot read as a date, and that throw is what
        // marks the text as no date.
        db::dateParam(dayMonthYear);
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

bool refuseDate()
{
    ui::message(QStringLiteral("Date Incorrecte"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
    return false;
}

}  // namespace

bool checkTypedDay(const TitleEntry& e)
{
    const QString date = e.text1[DateEntree].trimmed();
    // refuseDate shows the message and returns false, so the whole expression is false only when a
    // non-blank date has no valid day.
    return date.isEmpty() || common::typedDay(date) || refuseDate();
}

bool checkDates(const TitleEntry& e)
{
    const QString date = e.text1[DateEntree].trimmed();
    const QString year = e.annee.trimmed();
    // An edition year is only a year: old books stand before the range of acquisition dates.
    const bool yearOk = year.size() != 4 || isDate(QStringLiteral("01/01/") + year);
    return (common::typedDay(date) && yearOk) || refuseDate();
}

double numberRead(const QString& text)
{
    return textfmt::val(text);
}

QVariant priceValue(const QString& text)
{
    const QString t = text.trimmed();
    // A blank price writes 0.0 rather than Null.
    return t.isEmpty() ? 0.0 : textfmt::val(t);
}

QVariant editionDate(const QString& year)
{
    const QString y = year.trimmed();
    if (y.size() != 4)
        return QVariant();
    return db::dateParam(QStringLiteral("01/01/") + y);
}

QVariant entryDate(const QString& text)
{
    return db::dateParam(text.trimmed());
}

}  // namespace lib
