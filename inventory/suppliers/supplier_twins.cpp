/*
 * Each inventory gets one fixed description: window names and sizes, captions, which database base
 * and tables it uses, and which features it offers. twin() returns the general or permanent
 * description. database() and dataFile() pick the base and path from the same description.
 */
#include "inventory/suppliers/supplier_twins.h"

#include "common/state/globals.h"

namespace suppliers {

const SupplierTwin& twin(Inventory inventory)
{
    // Both descriptions are function-local statics, built once on first use, so the references
    // handed out stay valid for the rest of the program.
    static const SupplierTwin general{
        .inventory = Inventory::General,
        .base = keyed::Base::Principale,
        .registerName = QStringLiteral("Fournisseurs"),
        .subtitle = QStringLiteral("Inventaire Général"),
        .rcCaption = QStringLiteral("R. de commerce"),
        .widthTwips = 9510,
        .heightTwips = 7200,
        .telephoneTwips = 1350,
        .entryWidthTwips = 5535,
        .entryHeightTwips = 4455,
        .arabicHeadings = true,
        .grandTotal = false,
        .correctsPurchases = true,
        .purchasesGridHeightTwips = 4695,
        .productsTable = QStringLiteral("designat"),
        .productField = QStringLiteral("designation"),
        .totalAlignment = Qt::AlignRight,
        .situationName = QStringLiteral("Sit_Fourn"),
        .permanentMark = false,
        .letterhead = common::Letterhead::Full,
        .reportVariant = QString(),
    };
    static const SupplierTwin permanent{
        .inventory = Inventory::Permanent,
        .base = keyed::Base::Exercice,
        .registerName = QStringLiteral("Fournisseurs_Perm"),
        .subtitle = QStringLiteral("(Inventaire Permanent)"),
        .rcCaption = QStringLiteral("R. de C."),
        .widthTwips = 9465,
        .heightTwips = 6615,
        .telephoneTwips = 1400,
        .entryWidthTwips = 5295,
        .entryHeightTwips = 4935,
        .arabicHeadings = false,
        .grandTotal = true,
        .correctsPurchases = false,
        .purchasesGridHeightTwips = 4215,
        .productsTable = QStringLiteral("Desi_Per"),
        .productField = QStringLiteral("desi"),
        .totalAlignment = Qt::AlignHCenter,
        .situationName = QStringLiteral("Sit_Fourn_Perm"),
        .permanentMark = true,
        .letterhead = common::Letterhead::WilayaOnly,
        .reportVariant = QStringLiteral("exercice"),
    };
    // Any inventory other than General gets the permanent description.
    return inventory == Inventory::General ? general : permanent;
}

db::Database& database(const SupplierTwin& twin) { return keyed::database(twin.base); }

QString dataFile(const SupplierTwin& twin)
{
    // The path comes from the globals at each call, so a later change to those globals is seen.
    return twin.inventory == Inventory::General ? globals::Chemin_Base : globals::Chemin_Base_Exercice;
}

}  // namespace suppliers
