// The inventory's program folder (support/inventory_folder.h) with invent.mdb open, the register
// templates, and a few reference rows on demand.
#pragma once

#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "platform/db/db.h"
#include "support/inventory_folder.h"
#include "support/rows.h"

// Test base for the item-register tests. It adds the register report templates and the open
// inventory to the program folder, and gives helpers that read and write the same database the
// code under test uses. The reference keys stay 0 until addReferences runs.
class RegisterFixture : public testsupport::InventoryFolderTest {
protected:
    // Order matters. The folder must exist before templates are copied into it, and the templates
    // are in place before the inventory opens. ASSERT_NO_FATAL_FAILURE ends SetUp at the first
    // helper that failed fatally, so no test runs against a base that did not open.
    void SetUp() override
    {
        InventoryFolderTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(copyTemplates({"regist_F.RPT", "regist_A.rpt"}));
        ASSERT_NO_FATAL_FAILURE(openInventory());
    }

    // Returns the global database by reference, so rows added here are the rows the register and
    // windows read.
    static db::Database& base() { return globals::Base_Principale; }

    // Returns the key insertRow gives for the new row; the reference fields below store these
    // keys.
    static qint64 add(const QString& table, const QString& columns, const QVariantList& values)
    {
        return testsupport::insertRow(base(), table, columns, values);
    }
    // Takes a table-and-condition fragment such as "lignes where suppr = True", with optional
    // bound parameters, and returns how many rows match.
    static int count(const QString& sqlFromWhere, const QVariantList& params = {})
    {
        return testsupport::countRows(base(), sqlFromWhere, params);
    }
    // The reference rows most tests use.
    void addReferences()
    {
        // Each reference row carries a French and an Arabic name. The tests check the French name
        // in grid cells and the Arabic one in combos and in Arabic-interface reassignments.
        chaise = add("designat", "designation, a_designation", {"Chaise", QString::fromUtf8("كرسي")});
        table = add("designat", "designation, a_designation", {"Table", QString::fromUtf8("طاولة")});
        achat = add("origine", "Origine, A_Origine", {"Achat", QString::fromUtf8("شراء")});
        salle1 = add("Affect", "affectation, a_affectation", {"Salle 1", QString::fromUtf8("القاعة 1")});
        salle2 = add("Affect", "affectation, a_affectation", {"Salle 2", QString::fromUtf8("القاعة 2")});
        bon = add("etats", "etat, a_etat", {"Bon", QString::fromUtf8("جيد")});
        // The supplier table has a single name column. Saves use alpha's key as the supplier, and
        // -1 means no supplier.
        alpha = add("fournisseurs", "etab", {"Sarl Alpha"});
        usure = add("sortie", "Sortie, A_sortie", {"Usure", QString::fromUtf8("تلف")});
    }
    // An item row; written off when `exitDate` is given.
    qint64 addItem(int number, const QString& entry, qint64 designation = -2, const QString& exitDate = {})
    {
        // -2 stands for "no designation given" and picks chaise, which is only known once
        // addReferences has run. Call addReferences first, or every key here is still 0.
        const qint64 des = designation == -2 ? chaise : designation;
        // Example: addItem(5, "05/01/2024", -2, "02/02/2024") gives a Chaise with suppr true,
        // date_sortie 02/02/2024 and Sortie usure. Without an exit date the row gets a null
        // date_sortie and Sortie 0.
        const bool off = !exitDate.isEmpty();
        // Every item is bought, in Salle 1, in good state, with no supplier (-1) and a price of
        // 1500.
        return add("lignes",
                   "n_inscri, date_entree, designation, Origine, affectation, etat, fournisseur, prix, suppr,"
                   " date_sortie, Sortie",
                   {number, db::dateParam(entry), des, achat, salle1, bon, -1, 1500.0, off,
                    off ? db::dateParam(exitDate) : QVariant(), off ? usure : 0});
    }

    // Keys of the reference rows; 0 until addReferences fills them.
    qint64 chaise = 0, table = 0, achat = 0, salle1 = 0, salle2 = 0, bon = 0, alpha = 0, usure = 0;
};
