/*
 * Holds the French level captions of each cycle, and rebuilds the Classes table from per-level
 * counts. Every existing class is deleted and the new ones are inserted inside one transaction on
 * Espace_Travail.
 */
#include "library/lists/class_build.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/texts/text_format.h"
#include "library/base/library_db.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

namespace lib {

namespace {

const QString kDivaredad = QStringLiteral("DIVAREDAD");

}  // namespace

QStringList Libelles_Niveaux(int cycle)
{
    static const QStringList levels[3] = {
        {" 1 ère AP", " 2 ème AP", " 3 ème AP", " 4 ème AP", " 5 ème AP"},
        {" 1 ère AM", " 2 ème AM", " 3 ème AM", " 4 ème AM "},
        {" 1 ère AS ", " 2 ème AS ", " 3 ème AS "},
    };
    // A cycle outside 0..2 gives an empty list, and Construit_Classes then inserts no classes.
    if (cycle < 0 || cycle > 2)
        return {};
    return levels[cycle];
}

bool Construit_Classes(int cycle, const std::vector<int>& counts)
{
    const QStringList labels = Libelles_Niveaux(cycle);
    // If the database cannot be reopened, the function returns before anything is deleted.
    if (!Rouvre_Base_Biblio())
        return false;
    try {
        db::Transaction transaction(globals::Espace_Travail);
        globals::Base_Principale.execute(QStringLiteral("Delete * from classes"));
        int n = 0;
        // The highest level is numbered first. For example, with counts[4] = 2 and counts[3] = 1
        // in cycle 1, the two level-4 classes take Num 1 and 2, and the level-3 class takes 3.
        // Captions are trimmed before the class number is appended.
        for (int level = int(labels.size()); level >= 1; --level) {
            // A counts vector too short for a level gives that level no classes.
            const int c = level < int(counts.size()) ? counts[level] : 0;
            for (int k = 1; k <= c; ++k) {
                ++n;
                globals::Base_Principale.execute(
                    QStringLiteral("insert into Classes (Num, Classe, Cycle, niveau, Ordre) "
                                   "values (?, ?, ?, ?, ?)"),
                    {n, labels[level - 1].trimmed() + textfmt::str(k), cycle, level, n});
            }
        }
        // Nothing is committed until every insert has run. An engine error before this point skips
        // the commit and shows the error instead of the success message.
        transaction.commit();
    } catch (const db::Error& e) {
        showWriteError(e, {.style = {.leadingBlank = true}, .icon = ui::Icon::Exclamation, .title = kDivaredad});
        return false;
    }
    ui::message(QStringLiteral("Initialisation effectuée avec succès"), ui::Buttons::Ok,
                ui::Icon::Information, kDivaredad);
    return true;
}

}  // namespace lib
