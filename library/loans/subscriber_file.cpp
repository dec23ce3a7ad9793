/*
 * Loads the subscriber whose number is in Texte_Temp_2, copies his stored fields into entry and
 * keeps a copy in shown_ for the change test. It sets the loan limit from the loan conditions by
 * profession and fills the LoanDesk's history. save first tests for changes and checks the input.
 * It then closes Rs_Abonne and the library base, and writes through Base_Temp inside a
 * transaction. On an engine error, control passes to failedSubscriberSave with reopenAfterFailure
 * as the way back. load sets num_ and Rs_Abonne, so it must run before save.
 */
#include "library/loans/subscriber_file.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/texts/text_format.h"
#include "library/base/fiche_register.h"
#include "library/base/lib_globals.h"
#include "library/base/library_db.h"
#include "platform/ui/message.h"

#include <cmath>

namespace lib {

namespace {

// Reads the named field of the first Rs_Cond_Pret row. An empty recordset (eof and bof both true)
// gives 0.
std::int16_t loanCondition(const char* field)
{
    try {
        db::Recordset& cond = globals::Rs_Cond_Pret;
        if (cond.eof() && cond.bof())
            return 0;
        cond.moveFirst();
        return std::int16_t(cond.field(field).toInt());
    } catch (const db::Error&) {
        // No loan conditions: nothing can be lent.
        return 0;
    }
}

}  // namespace

SubscriberFile::SubscriberFile() : loans_(*this) {}

bool SubscriberFile::load()
{
    // The text is parsed, truncated toward zero and narrowed to 32 bits: "12.9" gives 12 and
    // "-3.5" gives -3.
    num_ = qint64(std::int32_t(std::trunc(textfmt::val(globals::Texte_Temp_2))));
    loans_.loanDate = textfmt::dateText(QDate::currentDate());
    loans_.loadLists();
    classes_.read(globals::Base_Principale);
    // The entry is reset before the lookup so nothing of an earlier subscriber remains.
    entry = SubscriberEntry();
    // A teacher's hidden class frame holds the first class of the list.
    if (!classes_.empty()) {
        entry.classe = classes_.entries().front().num;
        entry.classeNom = classes_.entries().front().name;
    } else {
        entry.classeNom = QStringLiteral("/");
    }
    openRsAbonne(globals::Base_Principale);
    // When no row matches, entry keeps only the defaults above and shown_ is left untouched.
    if (!Rs_Abonne.findFirst(QStringLiteral("num = ?"), {num_})) {
        globals::Texte_Temp_2 = QStringLiteral("-1");
        return false;
    }
    show();
    return true;
}

void SubscriberFile::show()
{
    const db::Recordset& rs = Rs_Abonne;
    entry.carte = rs.text("carte").trimmed();
    entry.nom = rs.text("nom").trimmed();
    entry.prenom = rs.text("prenom").trimmed();
    entry.lieu = rs.text("L_naiss").trimmed();
    entry.naissance = rs.text("D_naiss").trimmed();
    entry.adresse = rs.text("adresse").trimmed();
    // Any value other than 0 counts as a teacher.
    if (rs.field("proffession").toInt() == 0) {
        entry.etudiant = true;
        limit_ = loanCondition("Nbre_Livre_E");
        // The pupil's class; none when he has none or it no longer exists.
        entry.classe.reset();
        entry.classeNom.clear();
        if (!classes_.empty()) {
            const QVariant key = rs.field("num_classe");
            // A null num_classe, or a number missing from the classes read, leaves the pupil with
            // no class and an empty name.
            if (const ClassEntry* c = key.isNull() ? nullptr : classes_.find(key.toLongLong())) {
                entry.classe = c->num;
                entry.classeNom = c->name;
            }
        }
    } else {
        entry.etudiant = false;
        limit_ = loanCondition("Nbre_livre_P");
    }
    // A sexe of 0 is masculine, and any other value is feminine.
    entry.masculin = rs.field("sexe").toInt() == 0;
    // shown_ is copied after every field, class included, so modified compares against exactly
    // what was shown.
    shown_ = entry;
    loans_.Remplit_Historique();
}

int SubscriberFile::storedProfession() const
{
    // When the recordset is closed, at its end or raises an error, the status shown is used
    // instead: 0 for a pupil, 1 for a teacher.
    try {
        if (Rs_Abonne.isOpen() && !Rs_Abonne.eof())
            return Rs_Abonne.field("proffession").toInt();
    } catch (const db::Error&) {
    }
    return shown_.etudiant ? 0 : 1;
}

void SubscriberFile::chooseClass(int index)
{
    // The index counts in classes_ as read by load or reopenAfterFailure.
    if (index < 0 || index >= classes_.size())
        return;
    entry.classe = classes_.entries()[size_t(index)].num;
    entry.classeNom = classes_.entries()[size_t(index)].name;
}

bool SubscriberFile::modified() const
{
    // Texts are compared trimmed on both sides, so added spaces are no change. The class compares
    // as an optional, so no class differs from any class.
    const auto differs = [](const QString& a, const QString& b) { return a.trimmed() != b.trimmed(); };
    return differs(entry.nom, shown_.nom) || differs(entry.prenom, shown_.prenom) ||
           differs(entry.lieu, shown_.lieu) || differs(entry.adresse, shown_.adresse) ||
           differs(entry.naissance, shown_.naissance) || differs(entry.carte, shown_.carte) ||
           entry.etudiant != shown_.etudiant || entry.masculin != shown_.masculin || entry.classe != shown_.classe;
}

// Errors here are shown rather than rethrown, so the caller's failure handling carries on.
void SubscriberFile::reopenAfterFailure()
{
    try {
        openRsAbonne(globals::Base_Principale);
        Rs_Abonne.findFirst(QStringLiteral("num = ?"), {num_});
        classes_.read(globals::Base_Principale);
    } catch (const db::Error& e) {
        common::showEngineError(e);
    }
}

SubscriberSave SubscriberFile::save()
{
    if (!modified())
        return SubscriberSave::Unchanged;
    // A typed day that is no day is said first: it stays in its box after its refusal.
    if (!checkBirthDate(entry) || !checkRequired(entry))
        return SubscriberSave::Refused;

    // Rs_Abonne is closed before the library base. The write then goes through a fresh Base_Temp
    // opened on Chemin_Base, with the classes read from kClassesNew.
    Rs_Abonne.close();
    Ferme_Base_Biblio();
    try {
        globals::Base_Temp = globals::Espace_Travail.openDatabase(globals::Chemin_Base);
        openRsAbonne(globals::Base_Temp);
        ClassChoices classes;
        classes.read(globals::Base_Temp, QString::fromLatin1(kClassesNew));
        // A subscriber gone since loading ends the save before anything is written.
        if (!Rs_Abonne.findFirst(QStringLiteral("num = ?"), {num_})) {
            endSubscriberSave();
            ui::message(QStringLiteral("Enregistrement avorté"), ui::Buttons::Ok, ui::Icon::Critical,
                        QStringLiteral("EL SORVANE"));
            globals::Texte_Temp_2 = QStringLiteral("-1");
            return SubscriberSave::Aborted;
        }
        // Edit, write and update all happen inside one transaction, and commit is reached only if
        // none of them throws.
        db::Transaction transaction(globals::Espace_Travail);
        Rs_Abonne.edit();
        writeSubscriber(Rs_Abonne, entry, classes);
        Rs_Abonne.update();
        transaction.commit();
    } catch (const db::Error& e) {
        return failedSubscriberSave(e, [this] { reopenAfterFailure(); });
    }
    // This is reached only after a commit. rendFiche gets the number and the saved entry's return
    // value.
    endSubscriberSave();
    rendFiche(num_, retourAbonne(entry));
    ui::message(QStringLiteral("Sauvegarde efféctuée avec succès"), ui::Buttons::Ok, ui::Icon::Information,
                QStringLiteral("EL SORVANE"));
    return SubscriberSave::Saved;
}

}  // namespace lib
