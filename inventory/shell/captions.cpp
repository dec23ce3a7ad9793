/*
 * Turns the fiscal-year globals and the current language into menu states and label captions for
 * the main window, as plain values with no widgets involved.
 */
#include "inventory/shell/captions.h"

#include "common/state/globals.h"
#include "common/texts/text_format.h"
#include "inventory/shell/menus.h"

namespace shell {

FiscalYearStates fiscalYearStates(int16_t dernier, int16_t decalage)
{
    FiscalYearStates s;
    // A Dernier_Exercice of 0 disables the year menus; otherwise the cancel-closure entry also
    // needs a positive offset. For example, dernier 3 with decalage 0 gives mnu_4 and mnu_cloture
    // on, and mnu_annuleclotore and mnuvoir off.
    if (dernier == 0) {
        s.mnu_4 = false;
        s.mnu_cloture = false;
        s.mnu_annuleclotore = false;
    } else {
        s.mnu_4 = true;
        s.mnu_cloture = true;
        s.mnu_annuleclotore = decalage > 0;
    }
    // mnuvoir follows the offset alone, even when dernier is 0.
    s.mnuvoir = decalage > 0;
    return s;
}

QString labelCaption(const QString& name, int16_t langue)
{
    using namespace globals;
    const bool ar = langue == 1;
    const int y = Annee_Scolaire;
    if (name == QLatin1String("Label5_0"))
        return ar ? QStringLiteral("الـجــرد الـعـام") : QStringLiteral("Inventaire Général");
    if (name == QLatin1String("Label5_1"))
        return ar ? QStringLiteral("الـجــرد الـدائـم") : QStringLiteral("Inventaire Permanent");
    if (name == QLatin1String("Label5_2"))
        return ar ? QStringLiteral("EL SORVANE") : QStringLiteral("El Sorvane");
    if (name == QLatin1String("Label1_0"))
        return (ar ? Nom_Etab_A : Nom_Etab_F).trimmed();
    if (name == QLatin1String("Label1_1"))
        return (ar ? Ligne2_Etab_A : Ligne2_Etab_F).trimmed();
    if (name == QLatin1String("Label1_2"))
        return (ar ? QStringLiteral("  الـسـنـة الـدراسـيـة  ") : QStringLiteral("  Année Scolaire  ")) +
               textfmt::str(y) + QStringLiteral("/") + textfmt::str(y + 1);
    if (name == QLatin1String("Label3_0"))
        return QStringLiteral("Inventaire Permanent");
    if (name == QLatin1String("Label3_1"))
        return (ar ? QStringLiteral("  الـسـنـة  ") : QStringLiteral("Exercice")) + textfmt::str(int(Annee_Exercice));
    if (name == QLatin1String("Label3_2"))
        return QStringLiteral("Inventaire Général");
    // Unknown names get an empty caption.
    return QString();
}

QString iconCaption(int index, int16_t langue, bool initial)
{
    // The first entry with the index wins. An initial caption ignores the language, and an index
    // with no entry gives an empty caption.
    for (const IconEntry& i : iconEntries())
        if (i.index == index)
            return QString::fromUtf8(initial ? i.initial : langue == 1 ? i.arabic : i.french);
    return QString();
}

}  // namespace shell
