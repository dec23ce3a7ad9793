/*
 * Serves both statements through the member_ switch. load caches the authors, setTyped takes the
 * card or call number, lookUp or choose finds the member's names, list reads its loans from Pret,
 * and print sends the same key to the report. names_ are cleared on each new text and filled only
 * by a successful look-up. list and print read typed_ directly, so they work without a look-up,
 * using whatever names are held at the time.
 */
#include "library/stats/loan_statement.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/texts/text_format.h"
#include "library/books/book_chooser.h"
#include "library/loans/subscriber_chooser.h"
#include "platform/ui/message.h"

namespace lib::stats {

namespace {

const QString kAttention = QStringLiteral("ATTENTION");

// Names in the labels and the grid carry one leading blank, and trimmed() removes it where plain
// text is needed.
QString blankThen(const QString& text)
{
    return u' ' + text;
}

}  // namespace

bool LoanStatement::load()
{
    // The cache is rebuilt on each load, so authors no longer in the table are dropped.
    authors_.clear();
    try {
        db::Recordset rs = globals::Base_Principale.openRecordset(
            QStringLiteral("select Num, Auteurs, A_auteurs from Auteurs"), db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const qint64 num = rs.field("Num").toLongLong();
            // When a Num appears twice, the first row read is the one kept.
            if (!authors_.contains(num))
                authors_.insert(num, {rs.text("Auteurs"), rs.text("A_auteurs")});
        }
        rs.close();
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
    return true;
}

QString LoanStatement::authorName(const QVariant& num, bool arabic) const
{
    bool ok = false;
    const qint64 n = num.toLongLong(&ok);
    // A value that does not convert to a number, or a number not in the cache, gives an empty
    // name.
    const auto it = ok ? authors_.constFind(n) : authors_.cend();
    if (it == authors_.cend())
        return QString();
    return arabic ? it->second : it->first;
}

void LoanStatement::setTyped(const QString& text)
{
    typed_ = text;
    // A change of text drops the names found for the previous text, so print never pairs a new key
    // with names looked up for an old one.
    names_ = {};
}

bool LoanStatement::lookUp()
{
    const QString key = typed_.trimmed();
    // A text of blanks alone counts as empty, and no query is made.
    if (key.isEmpty()) {
        ui::message(QStringLiteral("Critère omis"), ui::Buttons::Ok, ui::Icon::Critical, kAttention);
        return false;
    }
    try {
        if (member_ == Member::Subscriber) {
            db::Recordset rs = globals::Base_Principale.openRecordset(
                QStringLiteral("select nom, prenom from abonne where suppr = False and carte = ?"),
                db::RecordsetType::Snapshot, {key});
            if (rs.eof()) {
                ui::message(QStringLiteral("Ce numéro de carte n'existe pas"));
                return false;
            }
            // A null nom or prenom leaves that name empty.
            if (!rs.field("nom").isNull())
                names_[0] = blankThen(rs.text("nom"));
            if (!rs.field("prenom").isNull())
                names_[1] = blankThen(rs.text("prenom"));
            return true;
        }
        db::Recordset rs = globals::Base_Principale.openRecordset(
            QStringLiteral("select Titre, Auteur from livre where suppr = False and cote = ?"),
            db::RecordsetType::Snapshot, {key});
        if (rs.eof()) {
            ui::message(QStringLiteral("Titre inexistant ! ! !"), ui::Buttons::Ok, ui::Icon::Critical, kAttention);
            return false;
        }
        names_[0] = blankThen(rs.text("Titre"));
        // The author name follows the program's language, and an unknown author still gives a
        // single blank.
        names_[1] = blankThen(authorName(rs.field("Auteur"), globals::Langue_Courante == 1));
        return true;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
}

bool LoanStatement::choose(QWidget* parent)
{
    std::int16_t answer = -1;
    if (member_ == Member::Subscriber) {
        answer = showSubscriberChooser(parent);
        // Only an answer of 1 is a choice. setTyped then takes the card from Carte_Choisie.
        if (answer == 1)
            setTyped(globals::Carte_Choisie);
    } else {
        // The book chooser's query is set through Texte_Temp_1, and Valeurs_Temp_1 is emptied so
        // no values from an earlier use remain bound.
        globals::Texte_Temp_1 = QStringLiteral("select * from livre where suppr = False order by n_inscri");
        globals::Valeurs_Temp_1.clear();
        answer = showBookChooser(parent);
        if (answer == 1)
            setTyped(globals::Cote_Choisie);
    }
    if (answer != 1)
        return false;
    // The look-up's result is not returned, so a choice yields true even when the look-up then
    // shows its message.
    lookUp();
    return true;
}

bool LoanStatement::list()
{
    // Reset first, so every failure path leaves one blank row and a count of zero.
    rows_ = {StatementRow{}};
    count_ = 0;
    const QString key = typed_.trimmed();
    const bool subscriber = member_ == Member::Subscriber;
    std::vector<StatementRow> rows;
    try {
        // Loans come in loan-date order, with Num breaking ties.
        db::Recordset rs = globals::Base_Principale.openRecordset(
            subscriber ? QStringLiteral("select * from Pret where Carte = ? order by Date_pret, Num")
                       : QStringLiteral("select * from Pret where cote = ? order by Date_pret, Num"),
            db::RecordsetType::Snapshot, {key});
        for (; !rs.eof(); rs.moveNext()) {
            StatementRow r;
            r.cells[0] = QString::number(rows.size() + 1);
            if (subscriber) {
                r.cells[1] = rs.text("cote");
                // One extra query per loan reads its title. A call number with no livre row leaves
                // cells 2 and 3 empty.
                db::Recordset t = globals::Base_Principale.openRecordset(
                    QStringLiteral("select Titre, Auteur from livre where cote = ?"), db::RecordsetType::Snapshot,
                    {r.cells[1].trimmed()});
                if (!t.eof()) {
                    r.cells[2] = blankThen(t.text("Titre"));
                    // In a subscriber's list, authors always take their French name.
                    r.cells[3] = blankThen(authorName(t.field("Auteur"), false));
                }
            } else {
                r.cells[1] = rs.text("carte");
                db::Recordset a = globals::Base_Principale.openRecordset(
                    QStringLiteral("select nom, prenom from abonne where carte = ?"), db::RecordsetType::Snapshot,
                    {r.cells[1].trimmed()});
                if (!a.eof()) {
                    r.cells[2] = blankThen(a.text("nom"));
                    r.cells[3] = blankThen(a.text("prenom"));
                }
            }
            const QDate lent = rs.field("date_pret").toDate();
            r.cells[4] = textfmt::dateText(lent);
            // An unreturned loan leaves cells 5 and 6 empty.
            if (rs.field("restitution").toBool()) {
                // The due date, which the return leaves as it was.
                const QDate due = rs.field("Date_rest").toDate();
                r.cells[5] = textfmt::dateText(due);
                // Example: lent on day 1 and due on day 15 of the same month gives Nbre 14. A due
                // date before the loan date gives a negative number.
                if (lent.isValid() && due.isValid())
                    r.cells[6] = QString::number(lent.daysTo(due));
            }
            rows.push_back(std::move(r));
        }
        rs.close();
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
    // With no loans, false is returned, the message shows an Information icon, and rows_ keeps the
    // blank row set above.
    if (rows.empty()) {
        ui::message(subscriber ? QStringLiteral("Aucun prêt rencontré pour cet abonné")
                               : QStringLiteral("Aucun prêt rencontré pour ce titre"),
                    ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("EL SORVANE"));
        return false;
    }
    // A subscriber's heading joins nom and prenom with one blank in the first field and leaves the
    // second empty; a title's heading keeps the title and the author apart.
    if (subscriber)
        listed_ = {names_[0].trimmed() + u' ' + names_[1].trimmed(), QString()};
    else
        listed_ = {names_[0].trimmed(), names_[1].trimmed()};
    count_ = qint64(rows.size());
    rows_ = std::move(rows);
    return true;
}

QString LoanStatement::templateName(bool arabic) const
{
    // There are four templates, one per member and language.
    if (member_ == Member::Subscriber)
        return arabic ? QStringLiteral("Reg_Sor_A.RPT") : QStringLiteral("El_LI_f.rpt");
    return arabic ? QStringLiteral("Li_El_A.RPT") : QStringLiteral("Li_El_f.rpt");
}

common::PrintOutcome LoanStatement::print(bool arabic, report::Destination destination, const QString& outputPath,
                                          QWidget* parent) const
{
    // A box of blanks selects nothing either.
    const QString key = typed_.trimmed();
    if (key.isEmpty()) {
        ui::message(QStringLiteral("Aucun livre sélectionné"));
        return common::PrintOutcome::Refused;
    }
    const QString name = templateName(arabic);
    const bool subscriber = member_ == Member::Subscriber;
    // Fields start at ch11 for a subscriber and at ch10 for a title. The key comes first, then
    // both names with their leading blanks.
    const int first = subscriber ? 11 : 10;
    common::PrintJob job{
        .templateName = name,
        .missing = {QStringLiteral("Fichier \\") + name + QStringLiteral(" absent"), kAttention},
        .language = std::int16_t(arabic ? 1 : -1),
        .textes = {{QStringLiteral("ch%1").arg(first), key},
                   {QStringLiteral("ch%1").arg(first + 1), names_[0]},
                   {QStringLiteral("ch%1").arg(first + 2), names_[1]}},
        .selection = report::Selection(
            report::Term{subscriber ? QStringLiteral("pret.carte") : QStringLiteral("pret.cote"),
                         report::Compare::Equal, report::Value(key)}),
        .destination = destination,
        .outputPath = outputPath,
        .parent = parent,
    };
    return common::printReport(job);
}

}  // namespace lib::stats
