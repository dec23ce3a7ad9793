// The program folder of the supplier tests (support/inventory_folder.h): invent.mdb and the
// fiscal-year file Perm2025.MDB open, and the two supplier templates. Suppliers, products and
// entries are rows the tests write.
#pragma once

#include "common/state/globals.h"
#include "inventory/suppliers/supplier_twins.h"
#include "platform/db/db.h"
#include "support/inventory_folder.h"
#include "support/rows.h"

class SuppliersFixture : public testsupport::InventoryFolderTest {
protected:
    void SetUp() override
    {
        InventoryFolderTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(copyTemplates({"St_Fourn.RPT", "S2_Fourn.RPT"}));
        ASSERT_NO_FATAL_FAILURE(openInventory());
        ASSERT_NO_FATAL_FAILURE(openFiscalYear());
        globals::Texte_Temp_1.clear();
        globals::Texte_Temp_2.clear();
    }

    static db::Database& base(suppliers::Inventory inventory)
    {
        return inventory == suppliers::Inventory::General ? globals::Base_Principale : globals::Base_Exercice;
    }

    static qint64 add(db::Database& d, const QString& table, const QString& columns, const QVariantList& values)
    {
        return testsupport::insertRow(d, table, columns, values);
    }
    static int count(db::Database& d, const QString& fromWhere, const QVariantList& params = {})
    {
        return testsupport::countRows(d, fromWhere, params);
    }

    // A supplier with every field filled.
    static qint64 addSupplier(suppliers::Inventory inventory, const QString& etab, const QString& code = "F1",
                              const QString& telephone = "025 50 10 10", bool removed = false)
    {
        return add(base(inventory), "fournisseurs",
                   "code, etab, nom, prenom, adresse, RC, [If], compte, telephone, A_nom, A_prenom, A_etab, A_adresse,"
                   " suppr",
                   {code, etab, "12 rue des Oliviers", "Médéa", "00799999000123456789", "26/00-1234567B12",
                    "000126012345678", "300.123.4567", telephone, "*", "*", "*", "*", removed});
    }
    // A product: a designation of the main database, a consumable of a fiscal-year file.
    static qint64 addProduct(suppliers::Inventory inventory, const QString& name)
    {
        if (inventory == suppliers::Inventory::General)
            return add(base(inventory), "designat", "designation, a_designation", {name, name});
        return add(base(inventory), "desi_per", "desi, a_desi, famille", {name, name, 1});
    }
    // An entry (a purchase) of `supplier`, or an exit when `entry` is false.
    static qint64 addPurchase(suppliers::Inventory inventory, qint64 supplier, const QString& date, double qte, double prix,
                              qint64 product = 1, bool entry = true)
    {
        return add(base(inventory), "Permanent", "[date], designation, fournisseur, Qte, Prix, E_S",
                   {db::dateParam(date), product, supplier, qte, prix, entry});
    }
    // An item of the register, a supplier's purchase of the general book, and an entry and an
    // exit of the year, so that every panel that needs a row opens.
    static void addARowOfEach()
    {
        const qint64 chair = addProduct(suppliers::Inventory::General, "Chaise");
        const qint64 supplier = addSupplier(suppliers::Inventory::General, "Sarl Alpha");
        addPurchase(suppliers::Inventory::General, supplier, "03/02/2025", 2, 1000, chair);
        db::Database& main = globals::Base_Principale;
        const qint64 origin = add(main, "origine", "Origine, A_Origine", {"Achat", "Achat"});
        const qint64 room = add(main, "Affect", "affectation, a_affectation", {"Salle 1", "Salle 1"});
        const qint64 state = add(main, "etats", "etat, a_etat", {"Bon", "Bon"});
        add(main, "sortie", "Sortie, A_sortie", {"Usure", "Usure"});
        add(main, "lignes",
            "n_inscri, date_entree, designation, Origine, affectation, etat, fournisseur, prix, suppr",
            {1, db::dateParam("03/02/2025"), chair, origin, room, state, -1, 1000.0, false});
        const qint64 chalk = addProduct(suppliers::Inventory::Permanent, "Craie");
        add(globals::Base_Exercice, "Permanent", "[date], designation, Qte, Prix, E_S, Suppr, fournisseur",
            {db::dateParam("06/01/2025"), chalk, 20.0, 10.0, true, false, -1});
        add(globals::Base_Exercice, "Permanent", "[date], designation, Qte, E_S, Suppr, Service",
            {db::dateParam("08/01/2025"), chalk, -5.0, false, false, 1});
    }
};
