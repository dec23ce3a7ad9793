/*
 * NewTitle keeps the typed entry and the four reference lists for the new-title window. load
 * presets the boxes, and reloadList re-reads one list after the list editor. save runs the checks
 * in a fixed order, with nothing written until all pass, and then reopens the library base. It
 * then writes one livre row and one inscri row per copy in a single transaction. On every failure
 * after the checks, Texte_Temp_2 is set to "-1"; on success rendFiche hands the new title back.
 */
#include "library/books/new_title.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/window_designs/register_base.h"
#include "common/texts/text_format.h"
#include "library/base/fiche_register.h"
#include "library/base/library_db.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <cmath>

namespace lib {

namespace {

// This is the highest inventory number accepted, both for the proposal and for the last copy of a
// series.
constexpr int kLargestNumber = 32767;

void refuse(const char* text)
{
    ui::message(QString::fromUtf8(text), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
}

}  // namespace

std::optional<int> NewTitle::nextInventoryNumber()
{
    db::Recordset rs = globals::Base_Principale.openRecordset(
        QStringLiteral("select max(n_inscri) as dernier from inscri"), db::RecordsetType::Snapshot);
    // Both an empty result and a Null max (no copies yet) lead to proposing 1.
    const QVariant last = rs.eof() ? QVariant() : rs.field(0);
    rs.close();
    if (last.isNull())
        return 1;
    // With a highest copy of 41 the proposal is 42; at 32767 there is none, and load leaves the
    // inventory box empty.
    if (last.toInt() >= kLargestNumber)
        return std::nullopt;
    return last.toInt() + 1;
}

void NewTitle::load(const QDate& today)
{
    // Langue_Courante 1 selects the Arabic names of the lists.
    lists_.load(globals::Langue_Courante == 1);
    entry = TitleEntry();
    entry.text1[DateEntree] = textfmt::dateText(today);
    if (const auto next = nextInventoryNumber())
        entry.text1[Inventaire] = QString::number(*next);
    entry.text1[Tomes] = entry.text1[Exemplaires] = entry.text1[Tome] = QStringLiteral("1");
}

void NewTitle::reloadList(int kind)
{
    // An empty text chooses the entry for none. Otherwise the number is truncated ("12.7" gives
    // 12), and positionOf gives 0 when no entry carries it.
    const QString handed = globals::Texte_Temp_2.trimmed();
    lists_.load(kind, globals::Langue_Courante == 1);
    entry.choix[size_t(kind)] =
        handed.isEmpty() ? 0 : lists_.positionOf(kind, qint64(std::trunc(textfmt::val(handed))));
}

bool NewTitle::checkNumbers(int& first, int& copies) const
{
    const auto number = common::wholeNumber(entry.text1[Inventaire]);
    const double n = numberRead(entry.text1[Exemplaires]);
    // Only reached after save has refused fewer than one copy. The whole series must fit: first
    // 32760 with 10 copies ends at 32769 and is refused, and "2.5" copies is refused as not whole.
    if (!number || *number < 1 || n != std::trunc(n) || n > kLargestNumber || *number + qint64(n) - 1 > kLargestNumber) {
        refuse("Saisie incorrecte");
        return false;
    }
    first = int(*number);
    copies = int(n);
    // Every copy of the series, not the first alone.
    if (countOf(QStringLiteral("select count(*) from inscri where n_inscri >= ? and n_inscri <= ?"),
                {first, first + copies - 1}) > 0) {
        refuse("N° d'inventaire déjà utilisé");
        return false;
    }
    if (countOf(QStringLiteral("select count(*) from inscri where cote = ?"), {entry.text1[Cote].trimmed()}) > 0) {
        refuse("N° du livre (Cote) déjà utilisé");
        return false;
    }
    return true;
}

SaveOutcome NewTitle::save()
{
    // checkTypedDay comes first, so a typed date with no day is refused with "Date Incorrecte"
    // before the required-boxes check.
    if (!checkTypedDay(entry) || !checkRequired(entry))
        return SaveOutcome::Refused;
    if (numberRead(entry.text1[Exemplaires]) < 1) {
        ui::message(QStringLiteral("Le nombre d'exemplaires est obligatoire"), ui::Buttons::Ok, ui::Icon::Information,
                    QStringLiteral("EL SORVANE"));
        return SaveOutcome::Refused;
    }
    if (!checkVolumes(entry) || !checkDates(entry))
        return SaveOutcome::Refused;
    int first = 0, copies = 0;
    // checkNumbers queries the database, so an engine error there is shown and treated as a
    // refusal, with nothing written.
    try {
        if (!checkNumbers(first, copies))
            return SaveOutcome::Refused;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return SaveOutcome::Refused;
    }

    // The shared handle is opened afresh before the title is written.
    if (!Rouvre_Base_Biblio()) {
        globals::Texte_Temp_2 = QStringLiteral("-1");
        return SaveOutcome::Failed;
    }
    const QString cote = entry.text1[Cote].trimmed();
    const QString titre = entry.text1[Titre].trimmed();
    const QString exemplaires = entry.text1[Exemplaires].trimmed();
    // The five slots are blanked before the write and stay blank unless the commit below is
    // reached.
    ecritSlots({QString(), QString(), QString(), QString(), QString()});
    try {
        db::Transaction transaction(globals::Espace_Travail);
        db::Recordset titles = globals::Base_Principale.openRecordset(
            QStringLiteral("select * from livre where suppr = False"), db::RecordsetType::Dynaset);
        titles.addNew();
        titles.setField(QStringLiteral("n_inscri"), first);
        titles.setField(QStringLiteral("cote"), cote);
        titles.setField(QStringLiteral("Titre"), titre);
        titles.setField(QStringLiteral("nbre_tome"), numberRead(entry.text1[Tomes]));
        titles.setField(QStringLiteral("nbre_exemple"), copies);
        titles.setField(QStringLiteral("tome"), numberRead(entry.text1[Tome]));
        titles.setField(QStringLiteral("date_entree"), entryDate(entry.text1[DateEntree]));
        titles.setField(QStringLiteral("prix"), priceValue(entry.text1[Prix]));
        titles.setField(QStringLiteral("D_edition"), editionDate(entry.annee));
        // A blank place is not set at all, so the field keeps whatever the new row starts with.
        if (!entry.lieu.trimmed().isEmpty())
            titles.setField(QStringLiteral("L_edition"), entry.lieu.trimmed());
        // Position 0, the entry for none, and any out-of-range position write -1.
        titles.setField(QStringLiteral("Auteur"), lists_.keyAt(Auteur, entry.choix[Auteur]));
        titles.setField(QStringLiteral("editeur"), lists_.keyAt(Editeur, entry.choix[Editeur]));
        titles.setField(QStringLiteral("Collection"), lists_.keyAt(Collection, entry.choix[Collection]));
        titles.setField(QStringLiteral("theme"), lists_.keyAt(Theme, entry.choix[Theme]));
        titles.setField(QStringLiteral("langue"), entry.langue);
        // Num is read from the new row before update and close, while the recordset is still
        // positioned on it.
        const qint64 num = titles.field(QStringLiteral("Num")).toLongLong();
        titles.update();
        titles.close();
        // One copy row is written per copy, numbered consecutively from first: first 100 with 3
        // copies writes 100, 101 and 102, all available.
        for (int i = 0; i < copies; ++i)
            globals::Base_Principale.execute(
                QStringLiteral("Insert into inscri (cote, n_inscri, disponible) values (?, ?, ?)"),
                {cote, first + i, true});
        // An exception before this point leaves the transaction uncommitted, so neither the title
        // nor any copy remains.
        transaction.commit();
        rendFiche(num, {cote, titre, lists_.nameAt(Auteur, entry.choix[Auteur]),
                        lists_.nameAt(Theme, entry.choix[Theme]), exemplaires});
    } catch (const db::Error& e) {
        showWriteError(e, {.style = {.lowerCaseN = true, .leadingBlank = true}, .title = QStringLiteral("ATTENTION")});
        globals::Texte_Temp_2 = QStringLiteral("-1");
        return SaveOutcome::Failed;
    }
    ui::message(QStringLiteral("Enregistrement effectué avec succès"), ui::Buttons::Ok, ui::Icon::Information,
                QStringLiteral("EL SORVANE"));
    return SaveOutcome::Saved;
}

}  // namespace lib
