/*
 * LoanDesk keeps one subscriber's loan history, finds a title to lend and records loans and
 * returns in the main database. loadLists fills the author and theme lists that Recherche_Livre
 * binds and that shown() uses for names. Remplit_Historique rebuilds history_, the open-loan count
 * and the button states, and lend and giveBack call it again after they write. A loan runs lend,
 * then Pret_Possible, which stores the re-read title in found_, then Enregistre_Pret, which
 * inserts from found_ and clears it. A return runs Restitution, which fills returnTitle_ and
 * returnDate, then giveBack, which checks the date and closes the earliest open loan; engine
 * errors are reported and turn into false.
 */
#include "library/loans/loans.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/texts/text_format.h"
#include "common/texts/typed_dates.h"
#include "library/base/library_db.h"
#include "library/loans/subscriber_file.h"
#include "platform/ui/message.h"

namespace lib {

namespace {

// Caption of the box that reports a search with no result.
const QString kSorvane = QStringLiteral("EL SORVANE");

// The loans of a card as the history lists them: only those of a title not removed.
const QString kHistory = QStringLiteral(
    "select date_pret,pret.cote,date_rest,date_rest_eff,carte,titre from pret,livre where suppr = False"
    " and carte = ? and pret.cote = livre.cote order by date_pret, pret.Num");
// Uses the same join and filters as kHistory, so countOpenLoans agrees with the history's rows
// that have no actual return date.
const QString kOpenCount = QStringLiteral(
    "select count(*) as C1 from pret,livre where suppr = False and carte = ? and pret.cote = livre.cote"
    " and date_rest_eff is Null");
// Ignores removed titles; Pret_Possible uses it to re-read a title's copies, and Restitution uses
// it to confirm the row's title.
const QString kTitle = QStringLiteral("select * from livre where suppr = False and cote = ?");

void dateIncorrecte()
{
    ui::message(QStringLiteral("Date Incorrecte"));
}

// A Null reference becomes kNone; shown() looks up a name only when the result is 0 or more.
qint64 reference(const QVariant& v)
{
    return v.isNull() ? kNone : v.toLongLong();
}

}  // namespace

// Every query binds the trimmed card, so padding in the entry does not matter; an empty result
// means no card, which cardForLoan refuses.
QString LoanDesk::card() const
{
    return file_.entry.carte.trimmed();
}

void LoanDesk::loadLists()
{
    authors_ = readAuthors();
    themes_ = readThemes();
    // The first entry is preselected when a list has entries; -1 is what Recherche_Livre treats as
    // no choice.
    author = authors_.empty() ? -1 : 0;
    theme = themes_.empty() ? -1 : 0;
}

bool LoanDesk::Remplit_Historique()
{
    // Rows are gathered locally, so a read that fails partway never leaves a partial list in
    // history_.
    std::vector<HistoryRow> rows;
    int returned = 0;
    try {
        db::Recordset rs =
            globals::Base_Principale.openRecordset(kHistory, db::RecordsetType::Snapshot, {card()});
        for (; !rs.eof(); rs.moveNext()) {
            HistoryRow r;
            r.cote = rs.text("cote");
            r.titre = u' ' + rs.text("titre");
            const QVariant lent = rs.field("date_pret"), back = rs.field("date_rest_eff");
            r.pret = textfmt::dateCell(lent);
            r.restitution = textfmt::dateCell(back);
            if (!back.isNull())
                ++returned;
            // The duration is computed from the formatted cells parsed back into dates: a loan on
            // 3 March returned on 10 March shows 7.
            const QDate from = textfmt::dateFromText(r.pret), to = textfmt::dateFromText(r.restitution);
            if (!r.pret.isEmpty() && !r.restitution.isEmpty() && from.isValid() && to.isValid()) {
                const qint64 days = from.daysTo(to);
                // A return on the day of the loan shows no duration.
                if (days != 0)
                    r.duree = QString::number(days);
            }
            rows.push_back(std::move(r));
        }
        rs.close();
    } catch (const db::Error& e) {
        common::showEngineError(e);
        // After an error the grid shows one blank row and Restitution is disabled; newLoan_ keeps
        // its earlier value.
        history_ = {HistoryRow{}};
        open_ = 0;
        return_ = false;
        selected_ = -1;
        return false;
    }
    // For example, 5 listed rows with 3 returned give 2 open loans, and with a limit of 3 "Nouveau
    // prêt" stays enabled.
    open_ = int(rows.size()) - returned;
    // The limit decides, an empty history included: a limit of 0 lends nothing.
    newLoan_ = open_ < file_.loanLimit();
    if (rows.empty()) {
        history_ = {HistoryRow{}};
        return_ = false;
        selected_ = -1;
        return true;
    }
    history_ = std::move(rows);
    // This sets return_ from row 0's return date.
    selectRow(0);
    return true;
}

void LoanDesk::selectRow(int row)
{
    // An index outside the list changes neither the selection nor return_.
    if (row < 0 || row >= int(history_.size()))
        return;
    selected_ = row;
    return_ = history_[size_t(row)].restitution.trimmed().isEmpty();
}

int LoanDesk::countOpenLoans() const
{
    return int(countOf(kOpenCount, {card()}));
}

// Reads the recordset's current record. Author, theme and language stay QVariant so Null can be
// told apart; a Null copy count reads as 0.
LoanDesk::Title LoanDesk::titleOf(const db::Recordset& rs)
{
    Title t;
    t.cote = rs.text("cote");
    t.titre = rs.text("Titre");
    t.auteur = rs.field("Auteur");
    t.theme = rs.field("theme");
    t.langue = rs.field("langue");
    t.copies = rs.field("nbre_exemple").toLongLong();
    return t;
}

ShownTitle LoanDesk::shown(const Title& t) const
{
    const qint64 a = reference(t.auteur), th = reference(t.theme);
    return {t.cote, t.titre, a >= 0 ? authors_.nameOf(a) : QString(), th >= 0 ? themes_.nameOf(th) : QString()};
}

bool LoanDesk::Recherche_Livre()
{
    // At least one box must be ticked.
    if (!criteria[0] && !criteria[1] && !criteria[2] && !criteria[3]) {
        ui::message(QStringLiteral("Aucun critère sélectionné ! ! !"), ui::Buttons::Ok, ui::Icon::Critical,
                    QStringLiteral("ATTENTION"));
        return false;
    }
    // When every ticked box adds nothing, the statement matches every title that is not removed.
    QString sql = QStringLiteral("select * from livre where suppr = False");
    QVariantList params;
    // A ticked box without a text or a choice adds nothing.
    if (criteria[0] && !coteText.trimmed().isEmpty()) {
        sql += QStringLiteral(" and cote like ?");
        // The text is escaped by likeLiteral and wrapped in the statement's '*' wildcards, so it
        // matches anywhere in the call number.
        params << u'*' + db::likeLiteral(coteText.trimmed()) + u'*';
    }
    if (criteria[1] && !titreText.trimmed().isEmpty()) {
        sql += QStringLiteral(" and titre like ?");
        params << u'*' + db::likeLiteral(titreText.trimmed()) + u'*';
    }
    // The position is checked against the list, and the bound value is the entry's num, not the
    // position.
    if (criteria[2] && author >= 0 && author < authors_.size()) {
        sql += QStringLiteral(" and auteur = ?");
        params << authors_.at(author).num;
    }
    if (criteria[3] && theme >= 0 && theme < themes_.size()) {
        sql += QStringLiteral(" and theme = ?");
        params << themes_.at(theme).num;
    }
    try {
        db::Recordset rs = globals::Base_Principale.openRecordset(sql, db::RecordsetType::Snapshot, params);
        if (rs.eof()) {
            rs.close();
            ui::message(QStringLiteral("Recherche infructueuse"), ui::Buttons::Ok, ui::Icon::Critical, kSorvane);
            return false;
        }
        // One match is used directly; only several matches go through the chooser.
        if (rs.recordCount() > 1) {
            // The chooser's hand-over is written last, after any reopening.
            globals::Texte_Temp_1 = sql;
            globals::Valeurs_Temp_1 = params;
            // The -1 preset means that a chooser that gives no answer, or no chooser at all,
            // counts as a cancel.
            globals::Choix_Recherche = -1;
            if (chooser_)
                chooser_();
            if (globals::Choix_Recherche == -1) {
                rs.close();
                return false;
            }
            // A title picked in the chooser's own search, absent from these results, ends
            // the search silently.
            if (!rs.findFirst(QStringLiteral("cote = ?"), {globals::Cote_Choisie})) {
                rs.close();
                return false;
            }
        }
        // The title comes from the current record, which is the match found by findFirst when the
        // chooser was used.
        loanTitle_ = shown(titleOf(rs));
        rs.close();
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
    return true;
}

bool LoanDesk::cardForLoan() const
{
    // A loan is kept under the card: without one it would belong to no subscriber.
    if (!card().isEmpty())
        return true;
    ui::message(QStringLiteral("Prêt impossible : cet abonné n'a pas de numéro de carte"), ui::Buttons::Ok,
                ui::Icon::Critical, QStringLiteral("ATTENTION"));
    return false;
}

bool LoanDesk::Pret_Possible()
{
    if (!cardForLoan())
        return false;
    const QString cote = loanTitle_.cote.trimmed();
    // Cleared first, so a refused check never leaves an earlier title for Enregistre_Pret.
    found_.reset();
    int out = 0, held = 0;
    try {
        db::Recordset rs = globals::Base_Principale.openRecordset(kTitle, db::RecordsetType::Snapshot, {cote});
        if (!rs.eof())
            found_ = titleOf(rs);
        rs.close();
        // Counts copies out across every card: with 2 copies and 2 open loans the title is
        // refused.
        out = int(countOf(QStringLiteral("select count(cote) As C1 from pret where cote = ? and restitution = false"),
                          {cote}));
        held = countOpenLoans();
    } catch (const db::Error& e) {
        found_.reset();
        common::showEngineError(e);
        return false;
    }
    if (!found_ || out >= found_->copies) {
        found_.reset();
        ui::message(QStringLiteral("Livre non disponible actuellement"));
        return false;
    }
    // The holding test reads history_ in memory, so it reflects the last Remplit_Historique.
    for (const HistoryRow& r : history_)
        if (r.cote.trimmed() == cote && r.restitution.trimmed().isEmpty()) {
            found_.reset();
            ui::message(QStringLiteral("Livre actuellement emprunté par cet abonné"));
            return false;
        }
    // held comes from the query run by this command, not from open_.
    if (held >= file_.loanLimit()) {
        found_.reset();
        ui::message(QStringLiteral("Limite de prêts atteinte"));
        return false;
    }
    return true;
}

bool LoanDesk::Enregistre_Pret()
{
    if (!found_)
        return false;
    const QDate lent = common::typedDate(loanDate);
    if (!lent.isValid())
        return false;
    int days = 0;
    try {
        // Loan conditions come from the shared Rs_Cond_Pret; an empty recordset (eof and bof)
        // leaves 0 days. For example, a loan on 1 March with 15 days for the stored profession is
        // due on 16 March.
        db::Recordset& cond = globals::Rs_Cond_Pret;
        if (!(cond.eof() && cond.bof())) {
            cond.moveFirst();
            days = cond.field(file_.storedProfession() == 0 ? "Nbre_jour_E" : "Nbre_jour_P").toInt();
        }
    } catch (const db::Error&) {
        // No loan conditions: the loan is due the day it is made.
    }
    QStringList fields{QStringLiteral("carte"), QStringLiteral("cote"), QStringLiteral("date_pret"),
                       QStringLiteral("Date_rest")};
    // The values follow the order of fields; each placeholder below binds one of them.
    QVariantList values{card(), found_->cote.trimmed(), lent, lent.addDays(days)};
    // A field the title leaves Null keeps the table's default.
    if (!found_->theme.isNull()) {
        fields << QStringLiteral("Num_Theme");
        values << found_->theme.toLongLong();
    }
    if (!found_->langue.isNull()) {
        fields << QStringLiteral("Langue");
        values << found_->langue.toInt();
    }
    const SubscriberEntry& e = file_.entry;
    fields << QStringLiteral("Sexe") << QStringLiteral("proffession");
    // 0 stands for male and for student, 1 otherwise.
    values << (e.masculin ? 0 : 1) << (e.etudiant ? 0 : 1);
    if (e.etudiant) {
        fields << QStringLiteral("Num_Classe");
        // Niveau and Cycle are added only when the class is found among the file's classes.
        values << e.classe.value_or(-1);
        if (e.classe)
            if (const ClassEntry* c = file_.classes().find(*e.classe)) {
                fields << QStringLiteral("Niveau") << QStringLiteral("Cycle");
                values << c->niveau << c->cycle;
            }
    }
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    try {
        globals::Base_Principale.execute(QStringLiteral("insert into pret (%1) values (%2)")
                                             .arg(fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                         values);
    } catch (const db::Error& err) {
        common::showEngineError(err);
        return false;
    }
    // Cleared only after a successful insert, so each new loan needs a new Pret_Possible.
    found_.reset();
    ui::message(QStringLiteral("Prêt validé"));
    return true;
}

bool LoanDesk::lend()
{
    // The date is tested first, so a bad date shows only "Date Incorrecte"; Enregistre_Pret's own
    // test is silent.
    if (!common::typedDate(loanDate).isValid()) {
        dateIncorrecte();
        return false;
    }
    if (!Pret_Possible() || !Enregistre_Pret())
        return false;
    // The loan is already written, so lend returns true whatever the reload gives.
    Remplit_Historique();
    return true;
}

bool LoanDesk::Restitution(const QDate& today)
{
    // selected_ is -1 while the history is empty or after a failed reload.
    if (selected_ < 0) {
        ui::message(QStringLiteral("Sélection omise"));
        return false;
    }
    const QString cote = history_[size_t(selected_)].cote.trimmed();
    try {
        db::Recordset rs = globals::Base_Principale.openRecordset(kTitle, db::RecordsetType::Snapshot, {cote});
        // Zero rows (a title since removed) or several rows both count as a mismatch.
        if (rs.recordCount() != 1) {
            rs.close();
            ui::message(QStringLiteral("Données non concordantes"));
            return false;
        }
        returnTitle_ = shown(titleOf(rs));
        rs.close();
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
    // The panel's date starts as today, in the text format of the grid.
    returnDate = textfmt::dateText(today);
    return true;
}

// Engine errors propagate; both callers catch them. An open loan here is one whose restitution
// flag is false.
std::optional<LoanDesk::OpenLoan> LoanDesk::loanToClose(const QString& cote) const
{
    // The earliest open loan of the call number, when the card holds several.
    db::Recordset rs = globals::Base_Principale.openRecordset(
        QStringLiteral("select Num, date_pret from pret where carte = ? and cote = ? and restitution = false "
                       "order by date_pret, Num"),
        db::RecordsetType::Snapshot, {card(), cote});
    std::optional<OpenLoan> loan;
    if (!rs.eof())
        loan = OpenLoan{rs.field("Num").toLongLong(), rs.field("date_pret")};
    rs.close();
    return loan;
}

bool LoanDesk::Controle_Date_Restitution()
{
    const QDate back = common::typedDate(returnDate);
    if (!back.isValid()) {
        dateIncorrecte();
        return false;
    }
    try {
        const auto loan = loanToClose(returnTitle_.cote.trimmed());
        // The loan date goes through the same format and parse as the history; with no open loan
        // the date is invalid and the check is skipped.
        const QDate lent = loan ? textfmt::dateFromText(textfmt::dateCell(loan->date)) : QDate();
        // A return on the day of the loan is accepted; only an earlier date is refused.
        if (lent.isValid() && back < lent) {
            dateIncorrecte();
            return false;
        }
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
    return true;
}

bool LoanDesk::Enregistre_Restitution()
{
    const QDate back = common::typedDate(returnDate);
    if (!back.isValid())
        return false;
    try {
        const auto loan = loanToClose(returnTitle_.cote.trimmed());
        // With no open loan nothing is written and the panel may still close.
        if (!loan)
            return true;
        // Sets both the flag that loanToClose reads and the actual return date that the history
        // and the open count read.
        globals::Base_Principale.execute(
            QStringLiteral("update pret set restitution = True, date_rest_eff = ? where Num = ?"), {back, loan->num});
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
    return true;
}

bool LoanDesk::giveBack()
{
    // The date check runs before the write, so a refused date changes nothing.
    if (!Controle_Date_Restitution() || !Enregistre_Restitution())
        return false;
    Remplit_Historique();
    return true;
}

}  // namespace lib
