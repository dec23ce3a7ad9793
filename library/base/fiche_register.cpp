/*
 * Implements the register side of Echange_Fiche and the listing of fiche rows. An entry window
 * leaves the saved record's Num in Texte_Temp_2 and its cell texts in Tampon_Chaines slots 1..n.
 * appendHandedBack then adds a row and rewriteHandedBack rewrites the chosen one, both doing
 * nothing while Texte_Temp_2 is "-1". read builds rows from a recordset with order numbers counted
 * from 1.
 */
#include "library/base/fiche_register.h"

#include "common/state/globals.h"
#include "common/texts/text_format.h"

namespace lib {

namespace {

// ecritSlots pads or cuts every slot to this many characters, so slotCell trims it back.
constexpr int kSlotWidth = 40;

bool nothingHandedBack()
{
    return globals::Texte_Temp_2 == QLatin1String("-1");
}

QString slotCell(int slot)
{
    // The slot's padding is trimmed and one leading blank put back, the same blank the order
    // number keeps for its sign.
    return u' ' + globals::Tampon_Chaines[size_t(slot)].trimmed();
}

}  // namespace

QString FicheRegister::cellText(int row, int c) const
{
    if (row < 0 || row >= count())
        return {};
    return this->row(row).cells.value(c);
}

std::optional<qint64> FicheRegister::chosenKey() const
{
    if (empty())
        return std::nullopt;
    return key(chosen());
}

common::FilterOutcome FicheRegister::listWhole()
{
    return adopt(loadStatement(), aucunCritere());
}

bool FicheRegister::appendHandedBack(int slotCount)
{
    if (nothingHandedBack())
        return false;
    FicheRow r;
    r.num = qint64(textfmt::val(globals::Texte_Temp_2));
    r.cells.reserve(member().cells);
    // The order number is the count after the append: with 4 rows listed the new row gets "5".
    r.cells << textfmt::str(count() + 1);
    for (int i = 1; i < member().cells; ++i)
        r.cells << (i <= slotCount ? slotCell(i) : QString());
    append(std::move(r));
    return true;
}

bool FicheRegister::rewriteHandedBack(int slotCount)
{
    if (nothingHandedBack() || empty())
        return false;
    FicheRow r = row(chosen());
    // A shorter row is padded first so every slot up to slotCount finds a cell; cell 0, the order
    // number, is never rewritten.
    while (r.cells.size() < member().cells)
        r.cells << QString();
    for (int i = 1; i <= slotCount && i < r.cells.size(); ++i)
        r.cells[i] = slotCell(i);
    replace(chosen(), std::move(r));
    return true;
}

std::optional<db::Recordset> FicheRegister::findChosen() const
{
    const auto k = chosenKey();
    if (!k)
        return std::nullopt;
    db::Recordset rs = openListRecordset();
    // The key is bound, whatever the statement it stands in.
    if (!rs.findFirst(QStringLiteral("num = ?"), {*k}))
        return std::nullopt;
    return rs;
}

void FicheRegister::read(db::Recordset& rs, std::vector<FicheRow>& out) const
{
    out.reserve(size_t(rs.recordCount()));
    // k starts at 0, so the first record gets order number 1.
    for (int k = 0; !rs.eof(); rs.moveNext(), ++k) {
        FicheRow r;
        r.num = rs.field(QStringLiteral("Num")).toLongLong();
        r.cells = QStringList{textfmt::str(k + 1)} + cellsOf(rs);
        while (r.cells.size() < member().cells)
            r.cells << QString();
        out.push_back(std::move(r));
    }
}

common::Notice aucunCritere()
{
    return {QStringLiteral("Aucun enregistrement ne correspond à ce critère"), QStringLiteral("EL SORVANE"),
            ui::Icon::Information};
}

common::Notice aucunCriteres()
{
    return {QStringLiteral("Aucun enregistrement ne correspond à ces critères"), QStringLiteral("EL SORVANE"),
            ui::Icon::Information};
}

void ecritSlots(const QStringList& cells)
{
    // Slot 0 is never written: cell i goes to slot i + 1, and cells beyond the buffer's last slot
    // are dropped.
    for (int i = 0; i < cells.size() && i + 1 < int(globals::Tampon_Chaines.size()); ++i)
        globals::Tampon_Chaines[size_t(i + 1)] = textfmt::fixedWidth(cells[i].trimmed(), kSlotWidth);
}

void rendFiche(qint64 num, const QStringList& cells)
{
    ecritSlots(cells);
    globals::Texte_Temp_2 = textfmt::str(num);
}

}  // namespace lib
