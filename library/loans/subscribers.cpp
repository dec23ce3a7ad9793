/*
 * Shared, widget-free subscriber helpers: the class list read into ClassChoices, the two checks a
 * save runs before writing, the birth-date value, the row handed back to the register, the fields
 * written into `abonne`, the end of a save on its own handle and the key filters. A save calls
 * checkRequired and checkBirthDate, then writeSubscriber. After an engine error,
 * failedSubscriberSave gives up the pending row, reports the error, closes Rs_Abonne and reopens
 * the library database through endSubscriberSave, and only then runs the caller's reopen.
 */
#include "library/loans/subscribers.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/texts/typed_dates.h"
#include "library/base/key_filters.h"
#include "library/base/lib_globals.h"
#include "library/base/library_db.h"
#include "platform/ui/message.h"

namespace lib {

// The rows are gathered in a local vector and moved into entries_ only at the end, so an engine
// error thrown mid-read leaves the previous list untouched.
void ClassChoices::read(db::Database& base, const QString& statement)
{
    std::vector<ClassEntry> out;
    db::Recordset rs = base.openRecordset(statement, db::RecordsetType::Snapshot);
    // Each name gets a leading blank as the lists show it, e.g. Classe "CM2" becomes " CM2".
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs.field("Num").toLongLong(), u' ' + rs.text("Classe"), rs.field("Niveau").toInt(),
                       rs.field("Cycle").toInt()});
    rs.close();
    entries_ = std::move(out);
}

// Linear scan in list order; with duplicate numbers the first match wins.
int ClassChoices::indexOf(qint64 num) const
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].num == num)
            return int(i);
    return -1;
}

const ClassEntry* ClassChoices::find(qint64 num) const
{
    const int i = indexOf(num);
    // The pointer points into entries_ and no longer holds after the next read replaces the
    // vector.
    return i < 0 ? nullptr : &entries_[size_t(i)];
}

QString ClassChoices::nameOf(qint64 num) const
{
    const ClassEntry* c = find(num);
    return c ? c->name : QString();
}

bool checkRequired(const SubscriberEntry& e)
{
    // Trimmed first, so a box holding only blanks counts as empty.
    if (e.nom.trimmed().isEmpty() || e.prenom.trimmed().isEmpty() || e.carte.trimmed().isEmpty()) {
        ui::message(QStringLiteral("Saisie incomplète"), ui::Buttons::Ok, ui::Icon::Critical,
                    QStringLiteral("ATTENTION"));
        return false;
    }
    return true;
}

bool checkBirthDate(const SubscriberEntry& e)
{
    const QString d = e.naissance.trimmed();
    // A click on the save picture does not take the focus from the box: its own check may
    // not have run, and a text it refused stays in the box.
    if (!d.isEmpty() && !common::typedDay(d)) {
        ui::message(QStringLiteral("Date Incorrecte"), ui::Buttons::Ok, ui::Icon::Critical,
                    QStringLiteral("ATTENTION"));
        return false;
    }
    return true;
}

QVariant birthDateValue(const QString& text)
{
    const QString d = text.trimmed();
    // Only the length is tested here: "01/02/2003" (10 characters) becomes a date parameter,
    // "1/2/2003" (8) a null QVariant, written as Null.
    return d.size() == 10 ? db::dateParam(d) : QVariant();
}

QStringList retourAbonne(const SubscriberEntry& e)
{
    // Order is card, surname, first name, birth date, status, then class name for a pupil or
    // address for a teacher.
    return {e.carte.trimmed(),
            e.nom.trimmed(),
            e.prenom.trimmed(),
            e.naissance.trimmed(),
            e.etudiant ? QStringLiteral("Etudiant") : QStringLiteral("Enseignant"),
            e.etudiant ? e.classeNom.trimmed() : e.adresse.trimmed()};
}

bool endSubscriberSave()
{
    // The recordset is closed before the database is reopened, since it belongs to the handle
    // being replaced.
    Rs_Abonne.close();
    return Rouvre_Base_Biblio();
}

SubscriberSave failedSubscriberSave(const db::Error& e, const std::function<void()>& reopen)
{
    // Any exception from cancelUpdate is swallowed so that the error is still shown and the save
    // still ended.
    try {
        Rs_Abonne.cancelUpdate();
    } catch (...) {
    }
    // Told while the file is as the write found it: the reopening makes a read-only file of the
    // program's own writable again. The program never goes on without its database; one it may
    // no longer write is still read, and the entry stays for another try.
    showWriteError(e);
    // When the database cannot be reopened, `reopen` is not run and Texte_Temp_2 is left as it
    // was; the result is Failed either way.
    if (!endSubscriberSave())
        return SubscriberSave::Failed;
    reopen();
    globals::Texte_Temp_2 = QStringLiteral("-1");
    return SubscriberSave::Failed;
}

void writeSubscriber(db::Recordset& rs, const SubscriberEntry& e, const ClassChoices& classes)
{
    rs.setField("nom", e.nom.trimmed());
    rs.setField("prenom", e.prenom.trimmed());
    rs.setField("L_naiss", e.lieu.trimmed());
    rs.setField("D_naiss", birthDateValue(e.naissance));
    rs.setField("adresse", e.adresse.trimmed());
    // proffession is 0 for a pupil and 1 for a teacher; num_classe is -1 when no class was chosen.
    if (e.etudiant) {
        rs.setField("proffession", 0);
        rs.setField("num_classe", e.classe.value_or(-1));
        // Level and cycle are written only when the chosen number is found in `classes`; otherwise
        // the row keeps its old values.
        if (e.classe)
            if (const ClassEntry* c = classes.find(*e.classe)) {
                rs.setField("niveau", c->niveau);
                rs.setField("Cycle", c->cycle);
            }
    } else {
        rs.setField("proffession", 1);
    }
    // sexe is 0 for masculine, 1 for feminine.
    rs.setField("sexe", e.masculin ? 0 : 1);
}

void openRsAbonne(db::Database& base)
{
    Rs_Abonne = base.openRecordset(QString::fromLatin1(kAbonnes), db::RecordsetType::Dynaset);
}

QString subscriberName(const db::Recordset& rs)
{
    // With no surname the placeholder stays and a first name is appended to it, e.g. "? ? ? ?
    // Ali"; with nom "Ben " and prenom "Ali" the result is "Ben  Ali".
    QString name = QStringLiteral("? ? ? ?");
    if (!rs.field("nom").isNull())
        name = rs.text("nom").trimmed();
    if (!rs.field("prenom").isNull())
        name += QStringLiteral("  ") + rs.text("prenom").trimmed();
    return name;
}

int capitalKey(int code)
{
    // Only ASCII a..z are shifted: 'a' (97) becomes 'A' (65); every other code, accented letters
    // included, is returned unchanged.
    return code >= 'a' && code <= 'z' ? code - 32 : code;
}

int firstCapitalKey(const QString& box, int code)
{
    // Only the first key typed into a blank box is capitalised.
    return box.trimmed().isEmpty() ? capitalKey(code) : code;
}

int cardKey(int code)
{
    return Filtre_Numero(code);
}

}  // namespace lib
