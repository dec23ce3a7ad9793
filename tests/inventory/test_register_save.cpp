// The saving road of the item register: new item, series, modification with and without a
// supplier, refused numbers and dates, and a failure in the middle of a series.
#include "test_register_fixture.h"

#include "inventory/register/items.h"

#include <sqlite3.h>

using reg::Card;
using reg::ItemRegister;
using reg::SaveOutcome;

namespace {

// One row of the SavingRoad table. It holds what is typed on the card and the expected effect: the
// refusal text or nullptr, the rows added to lignes and to Permanent, and the Qte of the newest
// Permanent row.
struct SaveCase {
    const char* name;
    bool modify;        // modify the item numbered 10 instead of a new card
    const char* number;
    const char* date;
    const char* price;
    bool series;
    // Text typed in the series count box; it is used only when series is true.
    const char* count;
    bool supplier;
    const char* message;  // expected refusal, or nullptr when saved
    int itemsAdded;
    int purchases;
    double purchaseQte;
};

}  // namespace

// Items numbered 10, 11 (written off) and 40. The tests take item 10 to have key 1, the first row
// inserted.
class RegisterSave : public RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        addReferences();
        addItem(10, "05/01/2024");
        addItem(11, "06/01/2024", -2, "01/06/2024");  // written off
        addItem(40, "07/01/2024");
    }
    // All rows of lignes and all purchase rows in Permanent, counted so each case can compare
    // before and after.
    int items() { return count("lignes"); }
    int purchases() { return count("Permanent"); }
};

TEST_F(RegisterSave, SavingRoad)
{
    // Examples: series 120 with count 3 gives items 120 to 122 and one purchase with Qte 3. A
    // blank or negative count saves one item. A purchase row is added only with a supplier, on a
    // new card or a modification. Series 38 with count 5 covers 38 to 42, which hits 40, so
    // nothing is saved. Series 32766 with count 3 ends at 32768, past 32767. A used number is
    // reported ahead of a short date.
    const SaveCase cases[] = {
        {"single", false, "12", "15/03/2024", "1500", false, "", false, nullptr, 1, 0, 0},
        {"series with supplier", false, "120", "15/03/2024", "250.5", true, "3", true, nullptr, 3, 1, 3},
        {"series count blank", false, "130", "15/03/2024", "", true, "", true, nullptr, 1, 1, 1},
        {"series count negative", false, "131", "15/03/2024", "", true, "-2", false, nullptr, 1, 0, 0},
        {"modify without supplier", true, "10", "20/02/2024", "99", false, "", false, nullptr, 0, 0, 0},
        {"modify with supplier", true, "10", "20/02/2024", "99", false, "", true, nullptr, 0, 1, 1},
        {"modify to a free number", true, "15", "20/02/2024", "", false, "", false, nullptr, 0, 0, 0},
        {"number in use", false, "40", "15/03/2024", "", false, "", false, "Numéro d'inscription déjà utilisé", 0, 0, 0},
        {"number of a written-off item", false, "11", "15/03/2024", "", false, "", false,
         "Numéro d'inscription déjà utilisé par un article réformé", 0, 0, 0},
        {"series runs into a number in use", false, "38", "15/03/2024", "", true, "5", true,
         "Numéro d'inscription déjà utilisé", 0, 0, 0},
        {"modify to a number in use", true, "40", "20/02/2024", "", false, "", false,
         "Numéro d'inscription déjà utilisé", 0, 0, 0},
        {"used number wins over a short date", false, "40", "15/03/24", "", false, "", false,
         "Numéro d'inscription déjà utilisé", 0, 0, 0},
        {"not a whole number", false, "12a", "15/03/2024", "", false, "", false, "Saisie incorrecte", 0, 0, 0},
        {"fraction", false, "12.5", "15/03/2024", "", false, "", false, "Saisie incorrecte", 0, 0, 0},
        {"zero", false, "0", "15/03/2024", "", false, "", false, "Saisie incorrecte", 0, 0, 0},
        {"past 32767", false, "40000", "15/03/2024", "", false, "", false, "Saisie incorrecte", 0, 0, 0},
        {"series past 32767", false, "32766", "15/03/2024", "", true, "3", false, "Saisie incorrecte", 0, 0, 0},
        {"count not whole", false, "300", "15/03/2024", "", true, "2.5", false, "Saisie incorrecte", 0, 0, 0},
        {"negative price", false, "300", "15/03/2024", "-3", false, "", false, "Saisie incorrecte", 0, 0, 0},
        {"malformed price", false, "300", "15/03/2024", "1.2.3", false, "", false, "Saisie incorrecte", 0, 0, 0},
        {"blank number", false, "", "15/03/2024", "", false, "", false, "Saisie incomplète", 0, 0, 0},
        {"short date", false, "300", "1/3/2024", "", false, "", false, "Saisie incomplète", 0, 0, 0},
        {"impossible date", false, "300", "31/02/2023", "", false, "", false, "Date incorrecte", 0, 0, 0},
        {"day out of range", false, "300", "32/01/2024", "", false, "", false, "Date incorrecte", 0, 0, 0},
    };
    // Each case gets a fresh register. The base is shared, so the undo steps at the end of the
    // loop return it to SetUp's state.
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ItemRegister r;
        ASSERT_TRUE(r.load());
        if (c.modify) {
            // Key 1 is item number 10.
            r.choose(r.rowOfKey(1));
            ASSERT_EQ(r.row(r.chosen()).n_inscri, 10);
            ASSERT_TRUE(r.startModify());
        } else {
            // Starts a new card; the fields it proposes are overwritten below.
            r.startNew(QDate(2024, 3, 15));
        }
        Card& card = r.card;
        card.number = QString::fromUtf8(c.number);
        card.date = QString::fromUtf8(c.date);
        card.price = QString::fromUtf8(c.price);
        card.series = c.series;
        card.count = QString::fromUtf8(c.count);
        card.serial = "SN-1";
        // -1 means no supplier.
        card.fournisseur = c.supplier ? alpha : -1;
        // Copy of the input, used to check that a refused card keeps what was typed.
        const Card before = card;
        const int itemsBefore = items(), purchasesBefore = purchases();
        // Cleared so messages->count() counts only the messages from save.
        messages->clear();

        const SaveOutcome out = r.save();
        if (c.message) {
            EXPECT_EQ(out, SaveOutcome::Refused);
            ASSERT_EQ(messages->count(), 1);
            EXPECT_EQ(messages->last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(messages->last().title, "ATTENTION");
            EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
            // The card keeps its input after a refusal.
            EXPECT_EQ(r.card.number, before.number);  // the card keeps its input
        } else {
            EXPECT_EQ(out, SaveOutcome::Saved);
            EXPECT_EQ(messages->count(), 0);
        }
        EXPECT_EQ(items() - itemsBefore, c.itemsAdded);
        EXPECT_EQ(purchases() - purchasesBefore, c.purchases);
        if (c.purchases) {
            // Sorting by num descending puts the purchase just added first.
            db::Recordset p = base().openRecordset("select * from Permanent order by num desc");
            EXPECT_DOUBLE_EQ(p.field("Qte").toDouble(), c.purchaseQte);
            EXPECT_EQ(p.field("fournisseur").toInt(), alpha);
            EXPECT_TRUE(p.field("E_S").toBool());
        }
        if (!c.message && !c.modify) {
            // Consecutive numbers, identical data, in service, listed and proposed next.
            const int first = QString::fromUtf8(c.number).toInt();
            for (int k = 0; k < c.itemsAdded; ++k) {
                db::Recordset rs = base().openRecordset("select * from lignes where n_inscri = ?",
                                                        db::RecordsetType::Snapshot, {first + k});
                ASSERT_FALSE(rs.eof());
                EXPECT_EQ(rs.text("date_entree"), QString::fromUtf8(c.date));
                EXPECT_FALSE(rs.field("suppr").toBool());
                EXPECT_TRUE(rs.field("date_sortie").isNull());
                EXPECT_EQ(rs.field("Sortie").toInt(), 0);
                EXPECT_EQ(rs.field("fournisseur").toInt(), c.supplier ? alpha : -1);
                EXPECT_EQ(rs.text("num_serie"), "SN-1");
                // Each saved row is also listed in the register.
                EXPECT_GE(r.rowOfKey(rs.field("num").toLongLong()), 0);
            }
            // The proposal is one past the highest listed number. Example: single 12 gives max(41,
            // 13) = 41, since 40 is still listed; series 120 with count 3 gives 123.
            EXPECT_EQ(r.proposedNumber(), std::max(41, first + c.itemsAdded));
            // Undo so that the next case starts from the same register.
            base().execute("delete from lignes where n_inscri >= ? and n_inscri <= ?",
                           {first, first + c.itemsAdded - 1});
        }
        if (!c.message && c.modify) {
            // num 1 is the item being modified; its n_inscri and date are checked.
            db::Recordset rs = base().openRecordset("select * from lignes where num = 1");
            EXPECT_EQ(rs.field("n_inscri").toInt(), QString::fromUtf8(c.number).toInt());
            EXPECT_EQ(rs.text("date_entree"), QString::fromUtf8(c.date));
            // The chosen row shows the new number in its first cell.
            EXPECT_EQ(r.cells(r.chosen())[0], QString::fromUtf8(c.number));
            EXPECT_EQ(r.count(), 3);  // a modification adds no row
            // Number 10 is put back for the next modify case.
            base().execute("update lignes set n_inscri = 10 where num = 1");
        }
        // Cleared so each case counts and reads only its own purchase rows.
        base().execute("delete from Permanent");
    }
}

// The missing designation is reported even though the number is blank too, so that check runs
// before the blank-number check.
TEST_F(RegisterSave, NoDesignationChosenAndBlankNumber)
{
    ItemRegister r;
    ASSERT_TRUE(r.load());
    r.startNew(QDate(2024, 3, 15));
    r.card.number.clear();
    r.card.designation.reset();
    EXPECT_EQ(r.save(), SaveOutcome::Refused);
    EXPECT_EQ(messages->last().text, "La selection d'une désignation est obligatoire");
}

// With no state rows, the new card starts with no state, and the save is refused before writing
// anything; lignes keeps SetUp's three rows.
TEST_F(RegisterSave, EmptyReferenceListRefusesTheSave)
{
    base().execute("delete from etats");
    ItemRegister r;
    ASSERT_TRUE(r.load());
    r.startNew(QDate(2024, 3, 15));
    EXPECT_FALSE(r.card.etat.has_value());
    EXPECT_EQ(r.save(), SaveOutcome::Refused);
    EXPECT_EQ(messages->last().text, "Saisie incomplète");
    EXPECT_EQ(count("lignes"), 3);
}

TEST_F(RegisterSave, FailureInTheMiddleOfASeriesWritesNothing)
{
    // A trigger refuses the third item of the series.
    common::Ferme_Base_Invent();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path("invent.mdb").toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER refuse_202 BEFORE INSERT ON lignes WHEN NEW.n_inscri = 202 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    ASSERT_TRUE(common::Ouvre_Base_Invent());

    ItemRegister r;
    ASSERT_TRUE(r.load());
    r.startNew(QDate(2024, 3, 15));
    // Series 200 with count 5 covers 200 to 204, so 202, the third item, is refused.
    r.card.number = "200";
    r.card.series = true;
    r.card.count = "5";
    r.card.fournisseur = alpha;
    const int listed = r.count();
    EXPECT_EQ(r.save(), SaveOutcome::Failed);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    // No item of the series and no purchase remain, the list and the card are unchanged, and the
    // proposal is still 41.
    EXPECT_EQ(count("lignes where n_inscri >= 200"), 0);
    EXPECT_EQ(count("Permanent"), 0);
    EXPECT_EQ(r.count(), listed);
    EXPECT_EQ(r.card.number, "200");  // the card stays with its input
    EXPECT_EQ(r.proposedNumber(), 41);
}

TEST_F(RegisterSave, NextNumberAndTheLastNumber)
{
    ItemRegister r;
    ASSERT_TRUE(r.load());
    // The proposal is 41 because 40 is the highest number. The written-off item 11 is listed too.
    EXPECT_EQ(r.proposedNumber(), 41);  // 11 is written off but listed
    r.startNew(QDate(2024, 3, 15));
    EXPECT_EQ(r.card.number, "41");
    EXPECT_EQ(r.card.date, "15/03/2024");
    EXPECT_EQ(r.save(), SaveOutcome::Saved);
    r.startNew(QDate(2024, 3, 15));
    // The number just saved counts, so the next proposal moves on to 42.
    EXPECT_EQ(r.card.number, "42");  // not 41 again

    // Once 32767 is listed there is no next number to propose. The number box stays blank and one
    // message is shown.
    addItem(32767, "01/01/2024");
    ASSERT_TRUE(r.load());
    messages->clear();
    r.startNew(QDate(2024, 3, 15));
    EXPECT_TRUE(r.card.number.isEmpty());
    EXPECT_EQ(messages->count(), 1);
}

TEST_F(RegisterSave, ModifyLoadsTheCardAndKeepsWriteOffFields)
{
    ItemRegister r;
    ASSERT_TRUE(r.load());
    r.choose(r.rowOfKey(1));
    ASSERT_TRUE(r.startModify());
    // Modify fills the card from the row: the number both as text and as numberTag, the price
    // 1500.0 as "1500", no supplier (-1), and the designation key.
    EXPECT_EQ(r.card.number, "10");
    EXPECT_EQ(r.card.numberTag, "10");
    EXPECT_EQ(r.card.date, "05/01/2024");
    EXPECT_EQ(r.card.price, "1500");
    EXPECT_EQ(r.card.fournisseur, -1);
    EXPECT_EQ(r.card.designation, chaise);
    r.card.designation = table;
    EXPECT_EQ(r.save(), SaveOutcome::Saved);
    // After the save, the row shows the new designation. Column 6 stays blank because item 10 is
    // in service.
    EXPECT_EQ(r.cells(r.rowOfKey(1))[2], " Table");
    EXPECT_EQ(r.cells(r.rowOfKey(1))[6], "");
}

TEST_F(RegisterSave, ADayTheCalendarLacksIsListedAndCarriedAsTyped)
{
    ItemRegister r;
    ASSERT_TRUE(r.load());
    r.startNew(QDate(2024, 3, 15));
    r.card.number = "50";
    r.card.date = "29/02/2100";  // passes the date check: every fourth year is a leap year here
    ASSERT_EQ(r.save(), SaveOutcome::Saved);
    // savedKeys lists the keys of the rows written by the last save; one here.
    ASSERT_EQ(r.savedKeys().size(), 1u);
    const qint64 key = r.savedKeys().front();
    EXPECT_EQ(r.cells(r.rowOfKey(key))[1], "29/02/2100");

    // A second register reads the row back from the base. It lists the date and loads it into the
    // card as typed, and saving again keeps it.
    ItemRegister again;
    ASSERT_TRUE(again.load());
    again.choose(again.rowOfKey(key));
    EXPECT_EQ(again.cells(again.chosen())[1], "29/02/2100");
    ASSERT_TRUE(again.startModify());
    EXPECT_EQ(again.card.date, "29/02/2100");
    again.card.price = "10";
    EXPECT_EQ(again.save(), SaveOutcome::Saved);
    EXPECT_EQ(again.cells(again.rowOfKey(key))[1], "29/02/2100");
}
