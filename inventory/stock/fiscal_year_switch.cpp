/*
 * Switches the run to another fiscal year's database, whose file is named from the year under the
 * program folder. A missing or damaged file is refused before anything changes. Otherwise the
 * current yearly database is closed, the year globals are pointed at the chosen year and its file
 * is opened. If that opening fails, the former globals come back and the former file is reopened,
 * and the result records which of these happened.
 */
#include "inventory/stock/fiscal_year_switch.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/base/invent_db.h"
#include "inventory/stock/fiscal_year.h"
#include "platform/os/os.h"

namespace stock {

YearSwitchResult switchFiscalYear(int year)
{
    using namespace globals;
    // inPlace starts as the year currently in use, so every early return reports the year that
    // stays in place. The outcome starts as Opened and is overwritten on every other path.
    YearSwitchResult r{YearSwitch::Opened, year, Annee_Exercice,
                       os::resolve(os::join(os::programFolder(),
                                            QStringLiteral("\\Perm") + QString::number(year) + QStringLiteral(".mdb")))};
    if (!common::Fichier_Existe(r.file, 0)) {
        r.outcome = YearSwitch::Missing;
        return r;
    }
    // A damaged file is refused and named before anything changes.
    if (!yearFileSound(r.file, QStringLiteral("L'exercice ") + QString::number(year) +
                                   QStringLiteral(" ne peut être mis en place"))) {
        r.outcome = YearSwitch::Refused;
        return r;
    }
    const std::int16_t keptYear = Annee_Exercice, keptLast = Dernier_Exercice;
    const QString keptPath = Chemin_Base_Exercice;
    common::Ferme_Base_Exercice();
    // The flag is 1 only when the chosen year equals Exercice_Initial + Decalage_Exercice. For
    // example, if that sum is 2024, choosing 2024 sets 1 and choosing 2023 sets 0.
    Dernier_Exercice = year == Exercice_Initial + Decalage_Exercice ? 1 : 0;
    Annee_Exercice = std::int16_t(year);
    Chemin_Base_Exercice = r.file;
    if (common::Ouvre_Base_Exercice()) {
        r.inPlace = year;
        return r;
    }
    // The opening said why; the former year comes back, its file open again if it can be.
    Annee_Exercice = keptYear;
    Dernier_Exercice = keptLast;
    Chemin_Base_Exercice = keptPath;
    // inPlace keeps the former year here, whether or not its file reopened.
    r.outcome = common::Ouvre_Base_Exercice() ? YearSwitch::NotOpened : YearSwitch::NeitherOpened;
    return r;
}

}  // namespace stock
