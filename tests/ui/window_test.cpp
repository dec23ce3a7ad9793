#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

#include "platform/ui/fonts.h"
#include "platform/ui/geometry.h"
#include "platform/ui/window.h"

using namespace ui;

TEST(Geometry, TwipsFollowTheScreenDpi)
{
    struct Case { int twips; double dpi; int pixels; } cases[] = {
        {15, 96, 1}, {1440, 96, 96}, {3060, 96, 204}, {7305, 96, 487}, {1440, 120, 120}, {150, 144, 15}, {0, 96, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(px(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
        EXPECT_NEAR(twips(c.pixels, c.dpi), c.twips, 1440 / c.dpi / 2 + 1);
    }
    EXPECT_EQ(px(1440), int(screenDpi() + 0.5));
}

TEST(Geometry, ControlNamesOfControlArrays)
{
    EXPECT_EQ(controlName("Text1", 2), "Text1_2");
    EXPECT_EQ(controlName("Image5", 10), "Image5_10");
    EXPECT_EQ(controlName("Grid1"), "Grid1");
}

TEST(Window, WithoutCloseBoxOnlyUnloadClosesIt)
{
    Window w;
    w.setBlankTitle(2);
    EXPECT_EQ(w.windowTitle(), "  ");
    w.setSizeTwips(7305, 6165);
    EXPECT_EQ(w.size(), QSize(px(7305), px(6165)));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    w.show();
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    w.unload(3);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), 3);

    Window boxed(nullptr, true);
    EXPECT_TRUE(boxed.windowFlags() & Qt::WindowCloseButtonHint);
    boxed.show();
    EXPECT_TRUE(boxed.close());
}

TEST(Window, ModelessWindowExistsOnceAndAnewAfterClosing)
{
    int made = 0;
    auto make = [&] {
        ++made;
        auto* w = new Window(nullptr, true);
        w->setObjectName("Site");
        return w;
    };
    Window* first = showOnce<Window>(make);
    first->hide();  // behind or hidden: a second show brings the same window back
    Window* second = showOnce<Window>(make);
    EXPECT_EQ(first, second);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(openWindow("ui::Window"), second);

    second->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openWindow("ui::Window"), nullptr);
    Window* third = showOnce<Window>(make);
    EXPECT_EQ(made, 2);
    third->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Fonts, DesignedFontsMapToInstalledFacesWithArabic)
{
    for (const char* designed : {"MS Sans Serif", "Arial", "Times New Roman", "Arabic Transparent",
                                 "Traditional Arabic", "Simplified Arabic", "Comic Sans MS"}) {
        bool arabic = false;
        for (const QString& family : fontFamilies(designed))
            arabic = arabic || QFontDatabase::writingSystems(family).contains(QFontDatabase::Arabic);
        EXPECT_TRUE(arabic) << designed;
    }
    const QFont f = designedFont("MS Sans Serif", 9.75, true);
    EXPECT_TRUE(f.bold());
    EXPECT_EQ(QFontInfo(f).family(), "Noto Sans");
}
