/*
 * Keeps the entry list over Classes, keyed by Num and shown by cycle (highest first), then by
 * Ordre. startModify copies a row into the entry fields and keeps reference copies. save validates
 * them against those references and writes, taking a fresh Num for a new row. move only reorders
 * the grid and sets orderChanged_; the order reaches the table only through saveOrder.
 */
#include "library/lists/class_list.h"

#include "common/state/globals.h"
#include "common/texts/text_format.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <algorithm>

namespace lib {

namespace {

const QString kDisplay = QStringLiteral("select * from Classes  order by Cycle desc, ordre");

// The three fields Classe, Cycle and Niveau are the value indexes 0, 1 and 2 used by load,
// startModify and save.
const keyed::Member& classesMember()
{
    static const keyed::Member m{
        .base = keyed::Base::Principale,
        .table = QStringLiteral("Classes"),
        .key = QStringLiteral("Num"),
        .fields = {QStringLiteral("Classe"), QStringLiteral("Cycle"), QStringLiteral("Niveau")},
        // Today's font needs more than the designed 1000 twips for "Secondaire": the cycle
        // takes them from the name, which holds at most 20 characters.
        .columns = {{.heading = QStringLiteral("Ordre"), .twips = 730, .alignment = Qt::AlignCenter},
                    {.heading = QStringLiteral("Dénomination"), .twips = 2160,
                     .alignment = Qt::AlignLeft | Qt::AlignVCenter},
                    {.heading = QStringLiteral("Cycle"), .twips = 1300, .alignment = Qt::AlignCenter},
                    {.heading = QStringLiteral("Année"), .twips = 800, .alignment = Qt::AlignCenter}},
        .duplicates = {},
        .deletion = listDeletion(),
        .emptyMeansNew = true,
        .newRowSelected = true,
    };
    return m;
}

// An empty result or a Null maximum counts as 0.
int32_t maxOf(const QString& sql)
{
    db::Recordset rs = globals::Base_Principale.openRecordset(sql);
    const QVariant v = rs.eof() ? QVariant() : rs.field(0);
    rs.close();
    return v.isNull() ? 0 : v.toInt();
}

}  // namespace

QString Nom_Cycle(int cycle)
{
    switch (cycle) {
    case 0: return QStringLiteral("Primaire");
    case 1: return QStringLiteral("Moyen");
    case 2: return QStringLiteral("Secondaire");
    case 3: return QStringLiteral("Spérieur");
    default: return {};
    }
}

const QStringList& cycleChoices()
{
    static const QStringList c{QStringLiteral("Primaire"), QStringLiteral("Moyen"), QStringLiteral("Secondaire"),
                               QStringLiteral("Supérieur")};
    return c;
}

int32_t Prochain_Num_Classe()
{
    // For example, Classes at 12, abonne at 15 and pret at 9 give 16; three empty tables give 1.
    const int32_t top = std::max({maxOf(QStringLiteral("select max(Num) as m from Classes")),
                                  maxOf(QStringLiteral("select max(num_classe) as m from abonne")),
                                  maxOf(QStringLiteral("select max(Num_Classe) as m from pret"))});
    return std::max(top, 0) + 1;
}

ClassList::ClassList() : EntryList(classesMember()) {}

void ClassList::load()
{
    list_.load(kDisplay, {}, [](const keyed::Row& r, int n) {
        // The row number n is shown instead of Ordre, and the name gets a leading space.
        return QStringList{textfmt::str(n), QStringLiteral(" ") + r.text(0), Nom_Cycle(r.values.value(1).toInt()),
                           r.text(2)};
    });
    if (!list_.isEmpty()) list_.select(0);
}

void ClassList::startNew()
{
    list_.setNewMode(true);
    name.clear();
    year.clear();
}

EntryList::Open ClassList::startModify()
{
    QVariantList values;
    const Open open = reopen(values);
    if (open != Open::Opened) return open;
    // Null name and year become empty strings, so they compare equal to an empty entry.
    nameRef_ = values.value(0).isNull() ? QString() : values.value(0).toString();
    cycleRef_ = values.value(1).toInt();
    yearRef_ = values.value(2).isNull() ? QString() : values.value(2).toString();
    name = nameRef_;
    // A stored code outside cycleChoices shows as no choice (-1). That differs from cycleRef_, so
    // the row counts as modified and is written with code 0.
    cycle = cycleRef_ >= 0 && cycleRef_ < cycleChoices().size() ? cycleRef_ : -1;
    year = yearRef_;
    return open;
}

EntryList::Save ClassList::save()
{
    if (!namesGiven(name, year)) return Save::Incomplete;
    // Niveau is a 16-bit field: a year that does not fit is refused before writing.
    const double annee = textfmt::val(year);
    // For example, "40000" is refused with "Saisie incorrecte" before anything is compared or
    // written.
    if (annee < -32768 || annee > 32767) {
        ui::message(QStringLiteral("Saisie incorrecte"), ui::Buttons::Ok, ui::Icon::Critical,
                    QStringLiteral("ATTENTION"));
        return Save::Incorrect;
    }
    // Each of the three fields is compared with the reference values taken by startModify.
    const bool modified = name != nameRef_ || year != yearRef_ || cycle != cycleRef_;
    if (!list_.newMode() && !modified) return Save::Unchanged;

    const QString nom = keyed::fitted(name, 20);
    // No choice (-1) is stored as code 0, and its cell is empty because cycleChoices().value(-1)
    // gives an empty string.
    const int code = std::max(cycle, 0);
    // A new row's number is count() + 1, at the foot; a modified row keeps its place.
    const int target = list_.newMode() ? list_.count() : list_.selectedRow();
    const QStringList cells{textfmt::str(target + 1), QStringLiteral(" ") + nom, cycleChoices().value(cycle),
                            keyed::fitted(year, 3)};
    std::optional<qint64> num;
    // Only a new class takes a number; a modification keeps its Num.
    if (list_.newMode()) num = Prochain_Num_Classe();
    const int row = list_.write({nom, code, static_cast<int>(annee)}, cells, num);
    if (row < 0) return Save::Unchanged;  // gone meanwhile: nothing to write
    list_.select(row);
    return Save::Written;
}

bool ClassList::move(int delta)
{
    const int s = list_.selectedRow();
    const int t = s + delta;
    // For example, a selected row 0 moved up gives t = -1 and a beep, as does any move in a list
    // of fewer than two rows.
    if (count() < 2 || t < 0 || t >= count()) {
        os::beep();
        return false;
    }
    // The row numbers stay where they are; the rest of the two rows change places.
    const QStringList a = list_.cells(s), b = list_.cells(t);
    list_.swapRows(s, t);
    // After the swap, each row keeps its original number in cell 0 and takes the other row's
    // remaining cells. The name is trimmed and then given back its single leading space.
    list_.setCells(t, {b[0], QStringLiteral(" ") + a[1].trimmed(), a[2].trimmed(), a[3].trimmed()});
    list_.setCells(s, {a[0], QStringLiteral(" ") + b[1].trimmed(), b[2].trimmed(), b[3].trimmed()});
    // The selection follows the moved class to its new row.
    click(t);
    orderChanged_ = true;
    return true;
}

void ClassList::saveOrder()
{
    // The new order is one change: all of it or none of it.
    db::Transaction transaction(globals::Espace_Travail);
    const QList<qint64> keys = list_.keys();
    // Ordre takes the row index, so the third listed class gets Ordre 2.
    for (int i = 0; i < keys.size(); ++i)
        globals::Base_Principale.execute(QStringLiteral("update Classes set Ordre = ? where Num = ?"), {i, keys[i]});
    transaction.commit();
}

}  // namespace lib
