/*
 * Loads one title row of livre into a TitleEntry for the window, keeping a copy in initial_ so
 * modified() can compare against it, and the stored reference numbers in stored_ so names can
 * still be found after a list is read again. load() must run first: readCopies, save and
 * removeCopy all work from num_, initial_ and the lists it reads. save() closes the shared library
 * handle, writes through Base_Temp inside a transaction on Espace_Travail and reopens the base on
 * every way out. removeCopy deletes one inscri row and lowers the title's copy count in one
 * transaction. Texte_Temp_2 carries the title number in and "-1" back out.
 */
#include "library/books/title_file.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/texts/text_format.h"
#include "library/base/fiche_register.h"
#include "library/base/library_db.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

#include <cmath>

namespace lib {

namespace {

// The field of `livre` each list kind fills.
const char* const kFields[4] = {"editeur", "Collection", "theme", "Auteur"};

const QString kSorvane = QStringLiteral("EL SORVANE");


// Gives "nom  prenom" of the subscriber with this card, each part trimmed and joined by two
// spaces; with no subscriber the placeholder stays. When several rows share the card, the one with
// the lowest num is read, and a null column is skipped.
QString borrower(const QString& carte)
{
    QString name = QStringLiteral("? ? ? ?");
    db::Recordset rs = globals::Base_Principale.openRecordset(
        QStringLiteral("select nom, prenom from abonne where carte = ? order by num"), db::RecordsetType::Snapshot,
        {carte});
    if (!rs.eof()) {
        if (!rs.field(QStringLiteral("nom")).isNull())
            name = rs.text(QStringLiteral("nom")).trimmed();
        if (!rs.field(QStringLiteral("prenom")).isNull())
            name += QStringLiteral("  ") + rs.text(QStringLiteral("prenom")).trimmed();
    }
    rs.close();
    return name;
}

}  // namespace

bool TitleFile::load()
{
    // The number handed in Texte_Temp_2, truncated toward zero. The lists are read before the loop
    // below looks references up in them.
    num_ = qint64(std::trunc(textfmt::val(globals::Texte_Temp_2)));
    lists_.load(globals::Langue_Courante == 1);
    db::Recordset rs = globals::Base_Principale.openRecordset(QStringLiteral("select * from livre where suppr = False"),
                                                              db::RecordsetType::Dynaset);
    // No live (suppr False) title has this number: "-1" is handed back, the same value save uses
    // for a closing window.
    if (!rs.findFirst(QStringLiteral("num = ?"), {num_})) {
        globals::Texte_Temp_2 = QStringLiteral("-1");
        return false;
    }
    // Reset first, so fields not set below (such as a price of 0) come out empty instead of kept
    // from an earlier load.
    entry = TitleEntry();
    auto text = [&rs](const char* field) { return rs.text(QString::fromLatin1(field)).trimmed(); };
    entry.text1[Inventaire] = text("n_inscri");
    entry.text1[Cote] = text("cote");
    entry.text1[Titre] = text("Titre");
    entry.text1[Tomes] = text("nbre_tome");
    entry.text1[Exemplaires] = text("nbre_exemple");
    entry.text1[Tome] = text("tome");
    entry.text1[DateEntree] = textfmt::dateCell(rs.field(QStringLiteral("date_entree")));
    // A price of 0 or below leaves the price box empty.
    if (rs.field(QStringLiteral("prix")).toDouble() > 0)
        entry.text1[Prix] = text("prix");
    // Out-of-range language codes are pinned to the four options: 7 becomes 3, -2 becomes 0.
    entry.langue = std::clamp(rs.field(QStringLiteral("langue")).toInt(), 0, 3);
    // Only the last four characters of the edition date text are kept as the year.
    entry.annee = textfmt::dateCell(rs.field(QStringLiteral("D_edition"))).right(4);
    entry.lieu = text("L_edition");
    // Author first, then publisher, collection and theme, as they are shown.
    stored_.fill(kNone);
    // Null or negative stored numbers mean no reference and leave choix and stored_ at their reset
    // values. A number found at position 0, or not found at all, is not accepted as a match and is
    // cleared in the row below.
    for (int kind : {int(Auteur), int(Editeur), int(Collection), int(Theme)}) {
        const QString field = QString::fromLatin1(kFields[kind]);
        const QVariant stored = rs.field(field);
        if (stored.isNull() || stored.toLongLong() < 0)
            continue;
        const int at = lists_.list(kind).indexOf(stored.toLongLong());
        if (at > 0) {
            entry.choix[size_t(kind)] = at;
            stored_[size_t(kind)] = stored.toLongLong();
            continue;
        }
        // The entry was deleted in the list editor: the title loses the reference at once.
        rs.edit();
        // Written through the open dynaset right away, so the cleared reference is stored even if
        // the user quits without saving.
        rs.setField(field, kNone);
        rs.update();
    }
    rs.close();
    // Taken after the clean-up, so a cleared reference is not seen as a change by modified().
    // readCopies reads the call number from initial_, so it must come after this line.
    initial_ = entry;
    readCopies();
    return true;
}

QString TitleFile::storedName(int kind) const
{
    // By the number: a list read again since may hold other entries at the same positions.
    const qint64 num = stored_[size_t(kind)];
    // Uses the stored number rather than entry.choix, so a reloadList that moves positions cannot
    // change the name. A negative number gives an empty string.
    return num < 0 ? QString() : lists_.list(kind).nameOf(num);
}

QString TitleFile::authorName() const
{
    return storedName(Auteur);
}

void TitleFile::readCopies()
{
    // Rebuilt on each call. Rows are numbered from 1 in inventory-number order.
    copies_.clear();
    const QString cote = initial_.text1[Cote];
    db::Recordset rs = globals::Base_Principale.openRecordset(
        QStringLiteral("select * from inscri where cote = ? order by N_inscri"), db::RecordsetType::Snapshot, {cote});
    for (int n = 1; !rs.eof(); rs.moveNext(), ++n)
        copies_.push_back({QString::number(n), rs.text(QStringLiteral("n_inscri")), {}, {}, {}});
    rs.close();
    if (copies_.empty())
        return;
    // `pret` knows the call number, not the copy: the loans say how many copies are out.
    db::Recordset loans = globals::Base_Principale.openRecordset(
        QStringLiteral("select * from Pret where cote = ? and restitution = False order by Date_pret"),
        db::RecordsetType::Snapshot, {cote});
    // Loans are laid over rows in date order. With 3 copies and 2 open loans, rows 1 and 2 get a
    // date, card and borrower, and row 3 stays free. Loans beyond the number of copies are not
    // shown.
    for (CopyRow& row : copies_) {
        if (loans.eof())
            break;
        row.datePret = textfmt::dateCell(loans.field(QStringLiteral("date_pret")));
        row.carte = loans.text(QStringLiteral("carte"));
        row.nom = borrower(row.carte);
        loans.moveNext();
    }
    loans.close();
}

bool TitleFile::removable(int row) const
{
    // Removable only when the grid holds at least two copies, the index is in range and the row
    // has no loan date. With row 0 lent and row 1 free, only index 1 qualifies.
    return copies_.size() > 1 && row >= 0 && row < int(copies_.size()) &&
           copies_[size_t(row)].datePret.trimmed().isEmpty();
}

void TitleFile::reloadList(int kind)
{
    const QString handed = globals::Texte_Temp_2.trimmed();
    lists_.load(kind, globals::Langue_Courante == 1);
    entry.choix[size_t(kind)] =
        handed.isEmpty() ? 0 : lists_.positionOf(kind, qint64(std::trunc(textfmt::val(handed))));
}

bool TitleFile::modified() const
{
    // Compared on trimmed text, so "12 " against "12" is no change. choix and langue are compared
    // exactly.
    for (size_t i = 0; i < entry.text1.size(); ++i)
        if (entry.text1[i].trimmed() != initial_.text1[i].trimmed())
            return true;
    return entry.annee.trimmed() != initial_.annee.trimmed() || entry.lieu.trimmed() != initial_.lieu.trimmed() ||
           entry.choix != initial_.choix || entry.langue != initial_.langue;
}

void TitleFile::reopen()
{
    Rouvre_Base_Biblio();
}

SaveOutcome TitleFile::save()
{
    if (!modified()) {
        globals::Texte_Temp_2 = QStringLiteral("-1");
        return SaveOutcome::Unchanged;
    }
    // The checks stop at the first refusal, before the shared handle is closed, so a refused save
    // leaves the database open and the window in place.
    if (!checkTypedDay(entry) || !checkRequired(entry) || !checkVolumes(entry) || !checkDates(entry))
        return SaveOutcome::Refused;

    // From here every return path reopens the library database, either through fail() or through
    // the reopen() after the commit.
    Ferme_Base_Biblio();
    // Told, then the library database opened again (one the program may no longer write is still
    // read); the window closes on "-1".
    const auto fail = [this](const std::function<void()>& tell) {
        tell();
        reopen();
        globals::Texte_Temp_2 = QStringLiteral("-1");
        return SaveOutcome::Failed;
    };
    // Declared outside the try so the second try can edit the row found here.
    db::Recordset rs;
    try {
        globals::Base_Temp = globals::Espace_Travail.openDatabase(globals::Chemin_Base);
        rs = globals::Base_Temp.openRecordset(QStringLiteral("select * from livre where suppr = False"),
                                              db::RecordsetType::Dynaset);
        // The title may have been removed or marked deleted since load.
        if (!rs.findFirst(QStringLiteral("num = ?"), {num_})) {
            rs.close();
            return fail([] {
                ui::message(QStringLiteral("Enregistrement avorté"), ui::Buttons::Ok, ui::Icon::Critical, kSorvane);
            });
        }
    } catch (const db::Error& e) {
        // Not the save's own failure: the program must keep its database all the same.
        return fail([&e] { showWriteError(e); });
    }

    const TitleEntry& e = entry;
    try {
        db::Transaction transaction(globals::Espace_Travail);
        rs.edit();
        rs.setField(QStringLiteral("Titre"), e.text1[Titre].trimmed());
        rs.setField(QStringLiteral("nbre_tome"), e.text1[Tomes].trimmed());
        // Tome, entry date, price and year each go through their own parser before being stored,
        // instead of being written as typed.
        rs.setField(QStringLiteral("tome"), numberRead(e.text1[Tome]));
        rs.setField(QStringLiteral("date_entree"), entryDate(e.text1[DateEntree]));
        rs.setField(QStringLiteral("prix"), priceValue(e.text1[Prix]));
        rs.setField(QStringLiteral("D_edition"), editionDate(e.annee));
        // An emptied place box leaves the stored place unchanged.
        if (!e.lieu.trimmed().isEmpty())
            rs.setField(QStringLiteral("L_edition"), e.lieu.trimmed());
        // kFields is indexed by kind, so each list's chosen position is turned back into its key
        // for the matching column.
        for (int kind = 0; kind < 4; ++kind)
            rs.setField(QString::fromLatin1(kFields[kind]), lists_.keyAt(kind, e.choix[size_t(kind)]));
        rs.setField(QStringLiteral("langue"), e.langue);
        rs.update();
        rs.close();
        transaction.commit();
    } catch (const db::Error& err) {
        // The cancel may itself throw after an engine failure. That error is swallowed so that err
        // is the one reported.
        try {
            rs.cancelUpdate();
        } catch (...) {
        }
        return fail([&err] {
            showWriteError(err, {.style = {.lowerCaseN = true, .leadingBlank = true}, .title = QStringLiteral("ATTENTION")});
        });
    }
    reopen();
    ui::message(QStringLiteral("Enregistrement effectué avec succès"), ui::Buttons::Ok, ui::Icon::Information, kSorvane);
    // Names come from the lists at the saved positions, because entry now holds what was written.
    rendFiche(num_, {e.text1[Cote], e.text1[Titre], lists_.nameAt(Auteur, e.choix[Auteur]),
                     lists_.nameAt(Theme, e.choix[Theme]), e.text1[Exemplaires]});
    return SaveOutcome::Saved;
}

TitleFile::Removal TitleFile::removeCopy(int row)
{
    // Rows with a loan, rows out of range and a lone row are passed over without a message.
    if (!removable(row))
        return Removal::Nothing;
    // The copy count in the box decides, not the grid: a count of 1 refuses even when the grid
    // shows more rows.
    if (numberRead(entry.text1[Exemplaires].trimmed()) < 2) {
        ui::message(QStringLiteral("Dernier exemplaire "));
        return Removal::Refused;
    }
    if (ui::message(QStringLiteral("Confirmer suppression de cet exemplaire"), ui::Buttons::YesNo,
                    ui::Icon::Question, QStringLiteral("Confirmation")) != ui::Answer::Yes)
        return Removal::Cancelled;
    // The copy is found again by its inventory number, not by its grid row.
    const QString inscri = copies_[size_t(row)].inscri.trimmed();
    QString count;
    try {
        db::Recordset rs = globals::Base_Principale.openRecordset(
            QStringLiteral("select * from inscri where N_inscri = ?"), db::RecordsetType::Snapshot,
            {qint64(std::trunc(textfmt::val(inscri)))});
        // No copy, or two under one number: nothing is removed.
        if (rs.recordCount() != 1) {
            rs.close();
            return Removal::Nothing;
        }
        const qint64 copy = rs.field(QStringLiteral("num")).toLongLong();
        rs.close();
        // The delete, the count decrement and the re-read of the count share one transaction, so
        // commit is reached only when all three succeed.
        db::Transaction transaction(globals::Espace_Travail);
        globals::Base_Principale.execute(QStringLiteral("Delete * from inscri where num = ?"), {copy});
        globals::Base_Principale.execute(
            QStringLiteral("Update livre set nbre_exemple = nbre_exemple - 1 where Num = ?"), {num_});
        db::Recordset title = globals::Base_Principale.openRecordset(
            QStringLiteral("select nbre_exemple from livre where Num = ?"), db::RecordsetType::Snapshot, {num_});
        // Read back, not computed, so the box shows what the table holds: a count of 4 comes back
        // as "3".
        count = title.eof() ? QString() : title.text(QStringLiteral("nbre_exemple"));
        title.close();
        transaction.commit();
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return Removal::Failed;
    }
    entry.text1[Exemplaires] = count;
    ui::message(QStringLiteral("Exemplaire supprimée"), ui::Buttons::Ok, ui::Icon::Information, kSorvane);
    // The register's row follows the new count.
    rendFiche(num_, {initial_.text1[Cote], initial_.text1[Titre], storedName(Auteur), storedName(Theme), count});
    return Removal::Removed;
}

}  // namespace lib
