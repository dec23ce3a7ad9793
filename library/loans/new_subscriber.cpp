/*
 * NewSubscriber presets and saves a new subscriber row. load resets the entry, reads the classes,
 * preselects the first one (or shows "/" when there are none) and opens Rs_Abonne on the main
 * database. save checks the birth date, then the required fields, then whether the card already
 * exists, all before any write. It then closes the library database, appends the row through
 * Base_Temp inside a transaction and hands failures to failedSubscriberSave, which can call
 * reopenAfterFailure.
 */
#include "library/loans/new_subscriber.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "library/base/fiche_register.h"
#include "library/base/lib_globals.h"
#include "library/base/library_db.h"
#include "platform/ui/message.h"

namespace lib {

void NewSubscriber::load()
{
    entry = SubscriberEntry();
    classes_.read(globals::Base_Principale, QString::fromLatin1(kClassesNew));
    if (!classes_.empty()) {
        entry.classe = classes_.entries().front().num;
        entry.classeNom = classes_.entries().front().name;
    } else {
        // With no class, classe stays unset and only the label shows "/".
        entry.classeNom = QStringLiteral("/");
    }
    openRsAbonne(globals::Base_Principale);
}

void NewSubscriber::chooseClass(int index)
{
    // An index outside the list leaves the class as it was.
    if (index < 0 || index >= classes_.size())
        return;
    entry.classe = classes_.entries()[size_t(index)].num;
    entry.classeNom = classes_.entries()[size_t(index)].name;
}

void NewSubscriber::reopenAfterFailure()
{
    try {
        openRsAbonne(globals::Base_Principale);
        // Errors here are reported and not rethrown, so a failed save still returns to its caller.
        classes_.read(globals::Base_Principale, QString::fromLatin1(kClassesNew));
    } catch (const db::Error& e) {
        common::showEngineError(e);
    }
}

SubscriberSave NewSubscriber::save()
{
    // A typed day that is no day is said first: it stays in its box after its refusal.
    if (!checkBirthDate(entry) || !checkRequired(entry))
        return SubscriberSave::Refused;
    const QString carte = entry.carte.trimmed();
    try {
        // Rs_Abonne may be closed by an earlier failed save; it is reopened for the card test.
        if (!Rs_Abonne.isOpen())
            openRsAbonne(globals::Base_Principale);
        // Removed subscribers keep their card: it is given to no one else.
        if (Rs_Abonne.findFirst(QStringLiteral("carte = ?"), {carte})) {
            ui::message(QStringLiteral("Numéro de carte déjà attribué à l'abonné : ") + subscriberName(Rs_Abonne),
                        ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
            return SubscriberSave::Refused;
        }
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return SubscriberSave::Failed;
    }

    // The card-test recordset is closed before the library database is closed under it.
    Rs_Abonne.close();
    Ferme_Base_Biblio();
    qint64 num = 0;
    try {
        globals::Base_Temp = globals::Espace_Travail.openDatabase(globals::Chemin_Base);
        openRsAbonne(globals::Base_Temp);
        ClassChoices classes;
        // The classes are read again on the Base_Temp handle that writeSubscriber writes through.
        classes.read(globals::Base_Temp);
        db::Transaction transaction(globals::Espace_Travail);
        Rs_Abonne.addNew();
        Rs_Abonne.setField("carte", carte);
        writeSubscriber(Rs_Abonne, entry, classes);
        // Num is taken from the new row before update().
        num = Rs_Abonne.field("Num").toLongLong();
        Rs_Abonne.update();
        transaction.commit();
    } catch (const db::Error& e) {
        return failedSubscriberSave(e, [this] { reopenAfterFailure(); });
    }
    // Reached only after the commit, so the register is handed a row that was saved.
    endSubscriberSave();
    rendFiche(num, retourAbonne(entry));
    ui::message(QStringLiteral("Enregistrement effectué avec succès"), ui::Buttons::Ok, ui::Icon::Information,
                QStringLiteral("DIVAREDAD"));
    return SubscriberSave::Saved;
}

}  // namespace lib
