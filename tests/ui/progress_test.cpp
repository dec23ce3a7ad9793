// The progress of long work: nothing for short work, the file and a bar once it lasts, gone with
// its guard. The clock is the test's own: nothing sleeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include "platform/ui/progress.h"

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        now = 0;
        ui::testing::setProgressClock([this] { return now; });
    }
    void TearDown() override { ui::testing::setProgressClock({}); }
    static QWidget* window()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Progression") && w->isVisible()) return w;
        return nullptr;
    }
    static int bar()
    {
        QWidget* w = window();
        return w ? w->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->value() : -1;
    }
    qint64 now = 0;
};

TEST_F(ProgressTest, ShortWorkShowsNothing)
{
    {
        ui::Progress p(QStringLiteral("Vérification de invent.mdb"));
        const auto tell = p.callback();
        for (int i = 0; i <= 10; ++i) {
            now = i * 90;  // the whole work within the delay
            tell(i, 10);
            EXPECT_EQ(window(), nullptr);
        }
        // Work that ends once the delay has passed does not show at its very end either.
        now = 5000;
        tell(10, 10);
        EXPECT_FALSE(p.shown());
    }
    EXPECT_EQ(window(), nullptr);
}

TEST_F(ProgressTest, LongWorkShowsTheFileAndABarThenGoes)
{
    {
        ui::Progress p(QStringLiteral("Vérification de Perm2026.MDB"));
        now = ui::Progress::kDelay - 1;
        p.report(1, 4);
        EXPECT_EQ(window(), nullptr);
        now = ui::Progress::kDelay;
        p.report(1, 4);
        ASSERT_NE(window(), nullptr);
        EXPECT_TRUE(p.shown());
        EXPECT_EQ(window()->findChild<QLabel*>(QStringLiteral("Label1"))->text(), "Vérification de Perm2026.MDB");
        EXPECT_EQ(bar(), 250);
        // Reports close together move the bar only now and then; the end always does.
        now += 5;
        p.report(2, 4);
        EXPECT_EQ(bar(), 250);
        now += 100;
        p.report(3, 4);
        EXPECT_EQ(bar(), 750);
        now += 5;
        p.report(4, 4);
        EXPECT_EQ(bar(), 1000);
    }
    EXPECT_EQ(window(), nullptr);
}

}  // namespace
