// Amounts in words in French and Arabic, cut into starred lines of 68 characters.
#include "common/state/globals.h"
#include "common/texts/words.h"
#include "platform/ui/message.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace common;

namespace {

// Pads the French words as the program lays them out: "*** ", the words, one blank, then stars up
// to 68 characters. The 56 characters of 1250.50 give 4 + 56 + 1 = 61, so seven stars are added.
QString starsF(const QString& line) { return ("*** " + line + " ").leftJustified(68, u'*'); }

// Lines are kept one-based, from 1 to Nb_Lignes_Montant, so a count left at zero gives an empty
// list.
QStringList lines()
{
    QStringList out;
    for (int k = 1; k <= globals::Nb_Lignes_Montant; ++k)
        out << globals::Lignes_Montant[k];
    return out;
}

// The words of the amount without the stars, lines joined by one blank.
QString wordsA(double amount)
{
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions that
    // return void.
    EXPECT_TRUE(Montant_Lettres_A(amount));
    QStringList parts;
    // Arabic lines carry their stars on the left and end in " ***". Stripping the stars, then
    // chopped(4) and mid(1), turns "*** X ***" into "X".
    for (QString l : lines()) {
        while (l.startsWith(u'*'))
            l.remove(0, 1);
        parts << l.chopped(4).mid(1);
    }
    return parts.join(u' ');
}

TEST(MontantLettresF, ExamplesOnOneOrTwoLines)
{
    const struct {
        double amount;
        QStringList text;
    } cases[] = {
        {1250.50, {"MILLE DEUX CENT CINQUANTE  DINARS ET CINQUANTE  CENTIMES"}},
        {1325.75, {"MILLE TROIS CENT VINGT CINQ DINARS ET SOIXANTE QUINZE", "CENTIMES"}},
        {0, {"ZERO DINAR"}},
        {1, {"UN DINAR"}},
        {2000000, {"DEUX MILLIONS DINARS"}},
        {100000000, {"CENT MILLIONS DINARS"}},
        {80000, {"QUATRE-VINGTS MILLE DINARS"}},
        {1000, {"MILLE DINARS"}},
        {200000, {"DEUX CENTS MILLE DINARS"}},
        {81, {"QUATRE-VINGT ET UN DINARS"}},
        {91, {"QUATRE-VINGT ET ONZE DINARS"}},
        {97, {"QUATRE-VINGT DIX-SEPT DINARS"}},
        {71, {"SOIXANTE ET ONZE DINARS"}},
        {201, {"DEUX CENT UN DINARS"}},
        {1000000, {"UN MILLION DINARS"}},
        {10.01, {"DIX DINARS ET UN CENTIME"}},
        {10.02, {"DIX DINARS ET DEUX CENTIMES"}},
        {10.009, {"DIX DINARS"}},
        {0.29, {"ZERO DINAR ET VINGT NEUF CENTIMES"}},
        {-10.5, {"MOINS DIX DINARS ET CINQUANTE  CENTIMES"}},
        {-1, {"MOINS UN DINAR"}},
        {-0.25, {"MOINS ZERO DINAR ET VINGT CINQ CENTIMES"}},
    };
    // Comparing whole lists also checks the line count, so a line left over from the previous case
    // fails the test.
    for (const auto& c : cases) {
        ASSERT_TRUE(Montant_Lettres_F(c.amount));
        QStringList expected;
        for (const QString& l : c.text)
            expected << starsF(l);
        EXPECT_EQ(lines(), expected) << c.amount;
    }
    // The padded line is written out in full, so a mistake shared by starsF and the conversion
    // still shows.
    Montant_Lettres_F(1250.50);
    EXPECT_EQ(globals::Lignes_Montant[1],
              "*** MILLE DEUX CENT CINQUANTE  DINARS ET CINQUANTE  CENTIMES *******");
}

TEST(MontantLettresA, ExampleOnTwoLines)
{
    // Unlike the French, the second Arabic line is filled with stars on its left.
    ASSERT_TRUE(Montant_Lettres_A(1325.75));
    EXPECT_EQ(lines(), QStringList({
        QString::fromUtf8("*** الــف  و   ثـلاثـة  مائة و   خمسة  و  عشرون دينارا  و   خمسة ***"),
        QString::fromUtf8("******************************************** و  سـبعـون سـنتيمـا ***")}));
}

TEST(MontantLettresA, GroupsAndConjunctions)
{
    const struct {
        double amount;
        const char* words;
    } cases[] = {
        {0, "صفر  دينارا"},
        {2, "اثنان  دينارا"},                 // a last group of two reads as a number
        {50, "خمسون دينارا"},                 // no conjunction beside an empty unit
        {100, "مائة دينارا"},
        {250, "مائتين و  خمسون دينارا"},
        {1000, "الــف  دينارا"},
        {2000, "الفين دينارا"},
        {1325, "الــف  و   ثـلاثـة  مائة و   خمسة  و  عشرون دينارا"},
        {11025, "احدي عشر  الفا و   خمسة  و  عشرون دينارا"},
        {102000, "مائة و   اثنان  الفا دينارا"},  // the two of 102 thousand is kept
        {2000025, "مليونين و   خمسة  و  عشرون دينارا"},
        {25000025, "خمسة  و  عشرون ملايين  و   خمسة  و  عشرون دينارا"},
        {1000000000, "واحد  مليار  دينارا"},
        {-5, "ناقص  خمسة  دينارا"},
        {0.02, "صفر  دينارا  و   اثنان  سـنتيمـا"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wordsA(c.amount), QString::fromUtf8(c.words)) << c.amount;
}

TEST(MontantLettres, LinesOf68AndNoLeftover)
{
    // The largest int amount with cents still converts, into three to five lines of exactly 68
    // characters.
    ASSERT_TRUE(Montant_Lettres_F(2147483647.99));
    EXPECT_GE(globals::Nb_Lignes_Montant, 3);
    EXPECT_LE(globals::Nb_Lignes_Montant, 5);
    for (const QString& l : lines()) {
        EXPECT_EQ(l.size(), 68) << l.toStdString();
        EXPECT_TRUE(l.startsWith("*** "));
    }
    ASSERT_TRUE(Montant_Lettres_A(-2147483648.0));
    for (const QString& l : lines())
        EXPECT_EQ(l.size(), 68);
    // A shorter amount leaves nothing of the longer one.
    ASSERT_TRUE(Montant_Lettres_F(5));
    // This one-line result must empty entries 2 to 5, which the two longer conversions above
    // filled.
    EXPECT_EQ(globals::Nb_Lignes_Montant, 1);
    for (int k = 2; k <= 5; ++k)
        EXPECT_TRUE(globals::Lignes_Montant[k].isEmpty());
}

TEST(MontantLettres, OutOfRangeRefusedWithAMessage)
{
    ui::MessageInterceptor messages;
    for (double amount : {2147483648.0, -2147483649.0, 1e300, std::nan("")}) {
        ASSERT_TRUE(Montant_Lettres_F(10));
        EXPECT_FALSE(Montant_Lettres_F(amount));
        EXPECT_EQ(globals::Nb_Lignes_Montant, 0);
        EXPECT_TRUE(globals::Lignes_Montant[1].isEmpty());
        EXPECT_FALSE(Montant_Lettres_A(amount));
    }
    // Four amounts, each refused once in French and once in Arabic: 4 × 2 = 8 messages.
    EXPECT_EQ(messages.count(), 8);
    // The one refusal of an amount too large, as the prints show it.
    EXPECT_EQ(messages.last().text, kAmountTooLarge);
    EXPECT_EQ(messages.last().icon, ui::Icon::Critical);
    EXPECT_EQ(messages.last().title, "ATTENTION");
}

// The prints' three lines hold the words of every amount below a thousand million dinars, of
// either sign; the check refuses the rest.
TEST(MontantLettres, ThreeLinesHoldEveryAmountBelowAThousandMillion)
{
    // This check is narrower than the conversion: 2147483647 converts in the test above yet does
    // not fit. The bound lies between 999999999.99 and 1000000000.
    const struct {
        double amount;
        bool fits;
    } cases[] = {{0, true},      {999999999.99, true},  {-999999999.99, true}, {1000000000.0, false},
                 {-1e9, false}, {2147483647.0, false}, {std::nan(""), false}};
    for (const auto& c : cases)
        EXPECT_EQ(fitsInWords(c.amount), c.fits) << c.amount;
}

}  // namespace
