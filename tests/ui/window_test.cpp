#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QFontDatabase>
#include <QFontInfo>

#include "platform/ui/fonts.h"
#include "platform/ui/geometry.h"
#include "platform/ui/picture.h"
#include "platform/ui/window.h"

#include <QKeyEvent>
#include <QWindow>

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

// A window centred on the screen whose top would cut through the main window's command band
// stands just under the band where the screen leaves it room; one that covers the band whole, or
// misses it, stays centred.
TEST(Geometry, ACentredWindowNeverCutsThroughTheCommandBand)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_GT(screen.height(), 500);
    QWidget main;
    main.setGeometry(screen);
    main.show();
    setCommandBand(&main, QRect(0, 50, screen.width(), 130));  // rows 50 to 179
    // Each window is as high as puts its centred top on `centred`.
    const struct {
        const char* name;
        int centred;
        int top;
    } cases[] = {
        {"cutting through the band: under it", 125, 180},
        {"under the band already", 250, 250},
        {"covering the band whole", 20, 20},
        {"no room under the band: centred", 90, 90},
    };
    const int left = screen.x() + (screen.width() - 300) / 2;
    // Where the band's rows stand on the screen, the main window's own frame included.
    const int under = main.mapToGlobal(QPoint(0, 180)).y();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.setFixedSize(300, screen.height() - 2 * c.centred);
        centerOnScreen(&w);
        EXPECT_EQ(w.pos(), QPoint(left, c.top == 180 ? under : screen.y() + c.top));
    }
    main.hide();
    Window w;
    w.setFixedSize(300, screen.height() - 250);
    centerOnScreen(&w);
    EXPECT_EQ(w.pos(), QPoint(left, screen.y() + 125)) << "a band not on screen is no band";
    setCommandBand(nullptr, {});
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

// Escape and the title bar's close run the first quit picture of the window, or the picture the
// look says quits, while it can be clicked; a question that must be answered ignores both.
TEST(Window, TheQuitPictureIsTheWindowsQuitCommand)
{
    const auto escape = [](Window& w) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &key);
    };
    const auto titleBarClose = [](Window& w) {
        w.windowHandle()->close();
        QCoreApplication::processEvents();
    };
    for (const auto& leave : {std::function<void(Window&)>(escape), std::function<void(Window&)>(titleBarClose)}) {
        QStringList ran;
        Window w;
        auto* panel = new QWidget(&w);
        pictureCommand(panel, "Image1_0", "imprimer", 0, 0, [&] { ran << "print"; });
        PictureCommand* quit = pictureCommand(panel, "Image1_1", "quitter", 600, 0, [&] { ran << "quit"; });
        pictureCommand(panel, "Image2_1", "quitter", 1200, 0, [&] { ran << "panel's quit"; });
        w.show();
        leave(w);
        EXPECT_EQ(ran, QStringList{"quit"});
        EXPECT_TRUE(w.isVisible());  // the command leaves in its own way (unload), or not at all
        quit->hide();
        leave(w);
        quit->show();
        quit->setEnabled(false);
        leave(w);
        EXPECT_EQ(ran, QStringList{"quit"});

        Window closing;
        pictureCommand(&closing, "Image1", "fermer", 0, 0, [&] { closing.unload(); }, {.quits = true});
        closing.show();
        leave(closing);
        EXPECT_FALSE(closing.isVisible());

        Window question;
        pictureCommand(&question, "Image1", "quitter", 0, 0, [&] { question.unload(); });
        question.setAnswerRequired();
        question.show();
        leave(question);
        EXPECT_TRUE(question.isVisible());
    }
}

namespace {

// A window with two panels over its view, each closed by its stop picture, and the quit picture
// of the view: what ran, and what is left on screen.
struct Panels {
    Window window;
    QWidget* view = new QWidget(&window);
    QWidget* panel[2] = {new QWidget(&window), new QWidget(&window)};
    QStringList ran;
    bool refuse[2] = {false, false};  // the stop asks, and is answered no: its panel stays

    Panels()
    {
        window.resize(400, 300);
        view->setGeometry(0, 0, 400, 300);
        pictureCommand(view, "Image1", "quitter", 0, 0, [this] {
            ran << "quit";
            window.unload();
        });
        for (int i = 0; i < 2; ++i) {
            panel[i]->setObjectName(QStringLiteral("SSPanel%1").arg(i));
            panel[i]->setGeometry(20 + 20 * i, 20 + 20 * i, 200, 200);
            pictureCommand(
                panel[i], QStringLiteral("Image2_%1").arg(i), "annuler", 0, 0,
                [this, i] {
                    ran << panel[i]->objectName();
                    if (!refuse[i])
                        panel[i]->hide();
                },
                {.stops = true});
        }
        window.show();
    }
};

void pressEscapeOn(Window& w)
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &key);
}

void closeByTitleBar(Window& w)
{
    w.windowHandle()->close();
    QCoreApplication::processEvents();
}

}  // namespace

// Escape steps back one level: the panel in front closes as its stop picture does, then the one
// under it, then the window leaves as its quit does. The title bar's close stops every open
// panel, front to back, then quits; a panel that stays keeps the window open.
TEST(Window, EscapeStepsBackOneLevelAndTheTitleBarsCloseLeaves)
{
    enum class Front { Second, First, SecondDisabled };
    const struct {
        const char* name;
        Front front;
        bool refuseFirst;
        int escapes;  // 0: the title bar's close
        QStringList ran;
        bool windowLeft;
    } cases[] = {
        {"Escape closes the panel raised last", Front::Second, false, 1, {"SSPanel1"}, false},
        {"Escape closes the panel raised over the other", Front::First, false, 1, {"SSPanel0"}, false},
        {"a panel that cannot be clicked is passed over", Front::SecondDisabled, false, 1, {"SSPanel0"}, false},
        {"one level for each Escape", Front::Second, false, 2, {"SSPanel1", "SSPanel0"}, false},
        {"the last Escape quits", Front::Second, false, 3, {"SSPanel1", "SSPanel0", "quit"}, true},
        {"a panel that stays takes every Escape", Front::Second, true, 3, {"SSPanel1", "SSPanel0", "SSPanel0"}, false},
        {"the title bar's close stops each panel, then quits", Front::Second, false, 0,
         {"SSPanel1", "SSPanel0", "quit"}, true},
        {"a panel that stays keeps the window", Front::Second, true, 0, {"SSPanel1", "SSPanel0"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Panels p;
        p.refuse[0] = c.refuseFirst;
        if (c.front == Front::First)
            p.panel[0]->raise();
        if (c.front == Front::SecondDisabled)
            p.panel[1]->setEnabled(false);
        if (c.escapes == 0)
            closeByTitleBar(p.window);
        for (int i = 0; i < c.escapes; ++i)
            pressEscapeOn(p.window);
        EXPECT_EQ(p.ran, c.ran);
        EXPECT_EQ(p.window.isVisible(), !c.windowLeft);
    }

    // A question that must be answered ignores both, panels open or not.
    Panels question;
    question.window.setAnswerRequired();
    pressEscapeOn(question.window);
    closeByTitleBar(question.window);
    EXPECT_TRUE(question.ran.isEmpty());
    EXPECT_TRUE(question.window.isVisible());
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
