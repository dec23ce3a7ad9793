/*
 * Builds the two subscriber listings on the library's register, the kept subscribers and the
 * removed ones, and fills each row from an abonne record. memberOf and makeLook build each kind's
 * listing member and look once, in function statics, for FicheRegister and FicheWindow. load reads
 * the classes before the list because cellsOf turns a class number into its name through classes_.
 * The card and name criteria build bound statements and hand them to adopt. Removal and
 * re-admission both write suppr through setRemoved by the record's Num, then change the row in
 * memory (remove or replace) without reloading the list.
 */
#include "library/loans/subscriber_register.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "library/base/lib_globals.h"
#include "platform/ui/message.h"

namespace lib {

namespace {

using Kind = SubscriberRegister::Kind;

// Builds the eight columns shared by both kinds. Only the last caption differs: mark is "Prêt" for
// the kept list and "Réint." for the removed one.
std::vector<common::ListingColumn> columns(const char* mark)
{
    // One column's design: label control name, caption, width and alignment. kind defaults to
    // Fixed, so only the card and the three wide text columns set it.
    struct C {
        const char* label;
        const char* caption;
        int width;
        Qt::Alignment align;
        ui::ColumnKind kind = ui::ColumnKind::Fixed;
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The card whole; a surname and a first name of twenty letters whole, beside the class or
    // the address, which the window widens for.
    constexpr auto name = ui::ColumnKind::Name;
    const C cs[8] = {{"Label1_8", "Ordre", 600, Qt::AlignCenter},
                     {"Label1_5", "N° Carte", 1400, Qt::AlignCenter, ui::ColumnKind::Code},
                     {"Label1_4", "Nom", 2850, left, name},
                     {"Label1_2", "Prénom", 2850, left, name},
                     {"Label1_6", "Né(e) le", 1320, Qt::AlignCenter},
                     {"Label1_9", "Statut", 1280, Qt::AlignCenter},
                     {"Label1_7", "Classe ou Adresse", 2620, left, name},
                     {"Label1_10", mark, 600, Qt::AlignCenter}};
    std::vector<common::ListingColumn> out;
    // The loop index becomes the column's position, so the order of cs follows SubscriberCell,
    // from Ordre first to Marque last.
    for (int i = 0; i < 8; ++i) {
        // The window reads the same in both languages (only its hints follow the language).
        const QString caption = QString::fromUtf8(cs[i].caption);
        out.push_back({i, QString::fromLatin1(cs[i].label), caption, caption, cs[i].width, cs[i].align, cs[i].kind});
    }
    return out;
}

// Whether a card has an open loan. A subscriber without a card (older data) answers for the
// loans written without one, so that he is never taken for a subscriber with nothing out.
bool openLoanOfCard(const QVariant& carte)
{
    // A null card and a blank one both take the first statement, which looks for open loans
    // written without a card. A given card is trimmed before it is bound.
    const QString card = carte.isNull() ? QString() : carte.toString().trimmed();
    // One probe per row, served by the index on pret.carte.
    db::Recordset loans =
        card.isEmpty()
            ? globals::Base_Principale.openRecordset(
                  QStringLiteral("select Num from pret where restitution = false and (carte is Null or trim(carte) = '')"),
                  db::RecordsetType::Snapshot)
            : globals::Base_Principale.openRecordset(
                  QStringLiteral("select Num from pret where carte = ? and restitution = false"),
                  db::RecordsetType::Snapshot, {card});
    // Any row at all means an open loan. eof on the first read means none.
    const bool open = !loans.eof();
    loans.close();
    return open;
}

// The kinds differ only by the suppr flag. kOrder is kept apart because the listing member takes
// the select and its order separately, while subscriberList joins them.
const QString kSelectKept = QStringLiteral("select *  from abonne where suppr = False");
const QString kSelectRemoved = QStringLiteral("select *  from abonne where suppr = True");
const QString kOrder = QStringLiteral(" order by nom, prenom");

// Each kind's member is a function static built on the first call, so the returned reference stays
// valid after the call.
const common::ListingMember& memberOf(Kind kind)
{
    static const common::ListingMember subscribers{
        .window = QStringLiteral("J_abon"),
        .select = kSelectKept,
        .orders = {{QString(), kOrder}},
        .cells = int(SubscriberCell::Count),
        .columns = columns("Prêt"),
        .none = aucunCritere(),
    };
    static const common::ListingMember removed{
        .window = QStringLiteral("Reintegr"),
        .select = kSelectRemoved,
        .orders = {{QString(), kOrder}},
        .cells = int(SubscriberCell::Count),
        .columns = columns("Réint."),
        .none = aucunCritere(),
    };
    return kind == Kind::Subscribers ? subscribers : removed;
}

// Captions are read as UTF-8 so that the accented French and the Arabic come through. The picture
// name is read as Latin-1.
common::RegisterCommand command(int index, const char* french, const char* arabic, const char* picture)
{
    return {index, QString::fromUtf8(french), QString::fromUtf8(arabic), QString::fromLatin1(picture), false};
}

// The kept list gets Nouveau, Modif / Prêt and Supprimer at indexes 0 to 2. The removed list has
// only Réintégration, also at index 2, so both runCommand switches share indexes 2 to 4 (Filtre 3,
// Quitter 4).
FicheLook makeLook(Kind kind)
{
    FicheLook l;
    const bool kept = kind == Kind::Subscribers;
    // The same title serves the French and the Arabic slot.
    l.look.titleF = l.look.titleA = kept ? QStringLiteral("Abonnés") : QStringLiteral("Abonnés supprimés");
    l.look.titleName = QStringLiteral("Label2_0");
    l.look.titleShadow = QStringLiteral("Label2_1");
    if (kept) {
        l.look.commands = {command(0, " Nouveau ", " جـديـد ", "nouveau"),
                           command(1, " Modif / Prêt ", " مـراجعة / إعـارة ", "modifier"),
                           command(2, " Supprimer ", " حــذف ", "supprimer")};
    } else {
        l.look.commands = {command(2, " Réintégration ", " إسـتـرجـاع ", "retour")};
    }
    l.look.commands.push_back(command(3, " Filtre ", " إنـتـقاء ", "filtre"));
    l.look.commands.push_back(command(4, " Quitter ", " مـغادرة ", "quitter"));
    l.look.commandBase = QStringLiteral("Image1");
    l.look.hintName = QStringLiteral("Label3");
    l.look.filter.shown = false;
    // The filter hides every command of Reintegr, Quitter included.
    l.quitIndex = kept ? 4 : -1;
    // The main command is Modif / Prêt (index 1) for the kept list and Réintégration (index 2) for
    // the removed one.
    l.mainIndex = kept ? 1 : 2;
    l.allCaption = QStringLiteral("La totalité des abonnés");
    return l;
}

QString selectOf(Kind kind)
{
    return kind == Kind::Subscribers ? kSelectKept : kSelectRemoved;
}

}  // namespace

// For example, Kind::Removed gives the suppr = True select followed by " order by nom, prenom".
QString subscriberList(SubscriberRegister::Kind kind)
{
    return selectOf(kind) + kOrder;
}

// memberOf hands the base a static member that outlives the register.
SubscriberRegister::SubscriberRegister(Kind kind) : FicheRegister(memberOf(kind)), kind_(kind) {}

const FicheLook& SubscriberRegister::look(Kind kind)
{
    static const FicheLook kept = makeLook(Kind::Subscribers);
    static const FicheLook removed = makeLook(Kind::Removed);
    return kind == Kind::Subscribers ? kept : removed;
}

bool SubscriberRegister::load()
{
    try {
        // Classes come first because cellsOf names each pupil's class through classes_ while the
        // list is filled.
        classes_.read(globals::Base_Principale);
        fill(loadStatement());
    } catch (const db::Error& e) {
        common::showEngineError(e);
        // Any rows already listed are cleared, so the window shows nothing after a failed load.
        clear();
        return false;
    }
    return true;
}

QStringList SubscriberRegister::cellsOf(const db::Recordset& rs) const
{
    // A nonzero proffession marks a teacher. A teacher shows his address after a space; anyone
    // else shows the name of his class number. A null address or class leaves the cell blank.
    const bool teacher = rs.field("proffession").toInt() != 0;
    QString place;
    if (teacher) {
        if (!rs.field("adresse").isNull())
            place = u' ' + rs.text("adresse");
    } else {
        const QVariant cls = rs.field("num_classe");
        if (!cls.isNull())
            place = classes_.nameOf(cls.toLongLong());
    }
    QString mark;
    // The loan probe runs only for the kept list, one query per row. The removed list starts with
    // an empty mark, which a re-admission later fills.
    if (kind_ == Kind::Subscribers && openLoanOfCard(rs.field("carte")))
        mark = QStringLiteral("OUI");
    // Seven cells, from Carte to Marque. The two names get a leading space.
    return {rs.text("carte"),
            u' ' + rs.text("nom"),
            u' ' + rs.text("prenom"),
            rs.text("D_naiss"),
            teacher ? QStringLiteral("Enseignant") : QStringLiteral("Etudiant"),
            place,
            mark};
}

common::FilterOutcome SubscriberRegister::filterCarte(const QString& text)
{
    const QString carte = text.trimmed();
    if (carte.isEmpty()) {
        ui::message(QStringLiteral("Numéro omis"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
        return common::FilterOutcome::Refused;
    }
    // The card is bound to a select of the register's own kind. No order clause is added.
    const QString sql = (kind_ == Kind::Subscribers ? QStringLiteral("select * from abonne where suppr = False")
                                                    : QStringLiteral("select * from abonne where suppr = True")) +
                        QStringLiteral(" and carte = ?");
    return adopt({sql, {carte}}, aucunCritere());
}

common::FilterOutcome SubscriberRegister::filterNoms(const QString& nom, const QString& prenom)
{
    const QString n = nom.trimmed(), p = prenom.trimmed();
    // Either part alone is enough. With both blank, the filter is refused before any query.
    if (n.isEmpty() && p.isEmpty()) {
        ui::message(QStringLiteral("Critères omis"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
        return common::FilterOutcome::Refused;
    }
    common::Statement st{kind_ == Kind::Subscribers ? QStringLiteral("select  * from abonne where suppr = False ")
                                                    : QStringLiteral("select  * from abonne where suppr = True "),
                         {}};
    // A prefix of each part given; the typed text matches itself.
    if (!n.isEmpty()) {
        st.sql += QStringLiteral(" and nom like ?");
        // likeLiteral makes the typed text match itself, and the appended '*' matches the rest of
        // the name. "BEN" thus matches every surname that begins with BEN.
        st.params << db::likeLiteral(n) + u'*';
    }
    if (!p.isEmpty()) {
        st.sql += QStringLiteral(" and prenom like ?");
        st.params << db::likeLiteral(p) + u'*';
    }
    return adopt(st, aucunCriteres());
}

QString SubscriberRegister::chosenNumber() const
{
    const auto key = chosenKey();
    // When no row is chosen, the number goes out as an empty string.
    return key ? QString::number(*key) : QString();
}

bool SubscriberRegister::hasOpenLoan(qint64 num) const
{
    // The card is read from the stored record, not from the grid. An unknown Num counts as no open
    // loan.
    db::Recordset sub = globals::Base_Principale.openRecordset(
        QStringLiteral("select carte from abonne where Num = ?"), db::RecordsetType::Snapshot, {num});
    if (sub.eof()) {
        sub.close();
        return false;
    }
    const QVariant carte = sub.field("carte");
    sub.close();
    return openLoanOfCard(carte);
}

SubscriberRegister::Outcome SubscriberRegister::setRemoved(bool removed)
{
    try {
        // findChosen opens the chosen row's record again. An empty result means the list statement
        // no longer yields it.
        std::optional<db::Recordset> rs = findChosen();
        if (!rs) {
            ui::message(QStringLiteral("Ce numéro de carte n'existe pas"));
            return Outcome::Refused;
        }
        const qint64 num = rs->field("Num").toLongLong();
        // The record is closed before the update writes the same row by its key.
        rs->close();
        // The list statement's rows are not all updatable (its order, its blanks): the row
        // found is written by its key.
        globals::Base_Principale.execute(QStringLiteral("update abonne set suppr = ? where Num = ?"), {removed, num});
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return Outcome::Failed;
    }
    return Outcome::Done;
}

SubscriberRegister::Outcome SubscriberRegister::removeChosen()
{
    // With fewer than two rows listed, nothing happens and no message is shown.
    if (count() < 2)
        return Outcome::Nothing;
    try {
        // The mark of the row is not enough: loans made since the list was built do not show.
        if (hasOpenLoan(key(chosen()))) {
            ui::message(QStringLiteral("Restitution des prêts requise"), ui::Buttons::Ok, ui::Icon::Critical,
                        QStringLiteral("ATTENTION"));
            return Outcome::Refused;
        }
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return Outcome::Failed;
    }
    // The question comes only after the loan check passed, so a refused removal never asks.
    if (ui::message(QStringLiteral("Confirmer suppression de cette fiche"), ui::Buttons::YesNo, ui::Icon::Question,
                    QStringLiteral("Confirmation")) != ui::Answer::Yes)
        return Outcome::Cancelled;
    const Outcome o = setRemoved(true);
    if (o != Outcome::Done)
        return o;
    // The row leaves the list only after the database write succeeded.
    remove(chosen());
    ui::message(QStringLiteral("Fiche supprimée avec succès"), ui::Buttons::Ok, ui::Icon::Information,
                QStringLiteral("EL SORVANE"));
    return Outcome::Done;
}

SubscriberRegister::Outcome SubscriberRegister::readmitChosen()
{
    // A non-blank mark means this row was already re-admitted. The row stays listed, so without
    // this check it could be re-admitted twice.
    if (!cellText(chosen(), int(SubscriberCell::Marque)).trimmed().isEmpty()) {
        ui::message(QStringLiteral("Abonné déjà réintégré"), ui::Buttons::Ok, ui::Icon::Critical,
                    QStringLiteral("ATTENTION"));
        return Outcome::Refused;
    }
    if (ui::message(QStringLiteral("Réintégrer cet abonné"), ui::Buttons::YesNo, ui::Icon::Question,
                    QStringLiteral("Confirmation")) != ui::Answer::Yes)
        return Outcome::Cancelled;
    const Outcome o = setRemoved(false);
    if (o != Outcome::Done)
        return o;
    FicheRow r = row(chosen());
    // The row is kept and only marked, so the list shows which subscribers were re-admitted.
    r.cells[int(SubscriberCell::Marque)] = QStringLiteral("OUI");
    replace(chosen(), std::move(r));
    ui::message(QStringLiteral("Abonné réintégré avec succès"), ui::Buttons::Ok, ui::Icon::Information,
                QStringLiteral("EL SORVANE"));
    return Outcome::Done;
}

}  // namespace lib
