#include "library/loans/subscriber_chooser.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

namespace lib {

namespace {

// A part between the statement's own wildcards; "*" when nothing is typed.
QString contains(const QString& part)
{
    const QString t = part.trimmed();
    return u'*' + (t.isEmpty() ? QStringLiteral("*") : db::likeLiteral(t)) + u'*';
}

}  // namespace

bool SubscriberChooser::search(const QString& nom, const QString& prenom)
{
    std::vector<SubscriberRow> out;
    try {
        db::Recordset rs = globals::Base_Principale.openRecordset(
            QStringLiteral("select carte,nom,prenom,D_naiss  from abonne where suppr = False "
                           " and nom like ? and prenom like ?"),
            db::RecordsetType::Snapshot, {contains(nom), contains(prenom)});
        for (; !rs.eof(); rs.moveNext())
            out.push_back({rs.text("carte"), rs.text("nom"), rs.text("prenom"), rs.text("D_naiss")});
        rs.close();
    } catch (const db::Error& e) {
        common::showEngineError(e);
        out.clear();
    }
    if (out.empty()) {
        // One blank row; the remembered row stays where it was.
        rows_ = {SubscriberRow{}};
        listed_ = false;
        return false;
    }
    rows_ = std::move(out);
    listed_ = true;
    remembered_ = 1;
    return true;
}

void SubscriberChooser::click(int gridRow)
{
    if (gridRow >= 1 && gridRow <= int(rows_.size()))
        remembered_ = gridRow;
}

bool SubscriberChooser::choose()
{
    // Never the heading, nor a row of an earlier list that the grid no longer has.
    if (remembered_ < 1 || remembered_ > int(rows_.size()))
        return false;
    globals::Carte_Choisie = rows_[size_t(remembered_ - 1)].carte.trimmed();
    globals::Choix_Recherche = 1;
    return true;
}

void SubscriberChooser::cancel()
{
    globals::Choix_Recherche = -1;
}

}  // namespace lib
