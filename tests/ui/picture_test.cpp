/*
 * Tests PictureCommand, a picture with an optional caption that runs an action when either part is
 * clicked. Synthetic mouse moves and clicks are sent straight to child widgets. The Panel fixture
 * puts two commands, a HintLabel wired to the first one only, and a hover-frame Shape on one
 * surface; its hover reset clears every mark once the mouse moves over the bare surface. Hovering
 * marks a command and shows its hint, and clicking clears both before the action runs. Other tests
 * cover the pictureCommand factory's defaults and options, the picture set, and where the picture
 * sits in a tight or a roomy command.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>

#include "platform/ui/geometry.h"
#include "platform/ui/palette.h"
#include "platform/ui/panels.h"
#include "platform/ui/picture.h"

using namespace ui;

namespace {
// Sends a move with no button held at (2, 2), which is enough to drive hover handling without a
// real pointer.
void moveOver(QWidget* w)
{
    QMouseEvent ev(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}
// A left press, then a release, at the same point; sendEvent delivers both synchronously, so their
// effects can be checked right after the call.
void clickOn(QWidget* w)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Two commands side by side, named through controlName, so "CRecette" and 0 give "CRecette_0";
// only a gets a hint. The surface owns every child, so destroying the fixture deletes them all.
struct Panel {
    QWidget surface;
    PictureCommand* a;
    PictureCommand* b;
    HintLabel* hint;
    Shape* frame;
    Panel()
    {
        surface.resize(400, 200);
        a = new PictureCommand(controlName("CRecette", 0), controlName("Label1", 0), &surface);
        a->setPicture("nouveau");
        a->setCaption("Nouveau");
        a->move(100, 10);
        b = new PictureCommand(controlName("CRecette", 1), controlName("Label1", 1), &surface);
        b->setPicture("quitter");
        b->setCaption("Quitter");
        b->move(200, 10);
        hint = new HintLabel("Label3", &surface);
        a->setHint(hint, " Nouveau titre ");
        frame = new Shape(controlName("Shape2", 3), &surface);
        frame->setHoverFrame(true);
        // Installed after the children exist, so a move over the surface itself clears their
        // marks, the hint and the frame.
        installHoverReset(&surface);
        surface.show();
    }
};
}  // namespace

TEST(PictureCommand, ClickOnImageOrCaptionRunsTheCommandOnce)
{
    Panel p;
    int runs = 0;
    p.a->setAction([&] { ++runs; });
    // One click on the picture and one on the caption: each runs the action once, two runs in all.
    clickOn(p.a->image());
    clickOn(p.a->captionLabel());
    EXPECT_EQ(runs, 2);
    // Neither the command nor its picture takes keyboard focus.
    EXPECT_EQ(p.a->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(p.a->image()->focusPolicy(), Qt::NoFocus);
    // The controls carry the programs' names.
    EXPECT_EQ(p.surface.findChild<QLabel*>("Label1_0"), p.a->captionLabel());
    EXPECT_EQ(p.surface.findChild<PictureCommand*>("CRecette_1"), p.b);
}

TEST(PictureCommand, HoverMarksImageAndCaptionAndShowsTheHint)
{
    Panel p;
    moveOver(p.a->captionLabel());
    EXPECT_TRUE(p.a->isMarked());
    // Hovering the caption marks both parts: picture and caption get a frame, and the caption gets
    // an opaque yellow ground.
    EXPECT_NE(p.a->image()->frameShape(), QFrame::NoFrame);
    EXPECT_NE(p.a->captionLabel()->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(p.a->captionLabel()->autoFillBackground());  // opaque yellow ground
    EXPECT_EQ(p.a->captionLabel()->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_TRUE(p.hint->isVisible());
    EXPECT_EQ(p.hint->text(), " Nouveau titre ");
    // 150 twips left of the image's left edge.
    const int imageLeft = p.a->image()->mapTo(&p.surface, QPoint(0, 0)).x();
    EXPECT_EQ(p.hint->x(), imageLeft - px(150));

    moveOver(p.b->image());
    EXPECT_TRUE(p.b->isMarked());
    EXPECT_TRUE(p.a->isMarked());  // marks stay until the surface clears them
}

TEST(PictureCommand, MoveOverTheSurfaceClearsEveryMark)
{
    Panel p;
    moveOver(p.a->image());
    moveOver(p.b->captionLabel());
    // The frame is shown by hand so that the move over the surface can be seen hiding it.
    p.frame->show();
    moveOver(&p.surface);
    EXPECT_FALSE(p.a->isMarked());
    EXPECT_FALSE(p.b->isMarked());
    EXPECT_EQ(p.a->image()->frameShape(), QFrame::NoFrame);
    EXPECT_FALSE(p.b->captionLabel()->autoFillBackground());
    EXPECT_FALSE(p.hint->isVisible());
    EXPECT_FALSE(p.frame->isVisible());
}

TEST(PictureCommand, ClickClearsTheMarkAndHintBeforeActing)
{
    Panel p;
    bool markedDuringAction = true;
    bool hintDuringAction = true;
    // Both flags start true, so only an actual clearing before the action runs can make them
    // false.
    p.a->setAction([&] {
        markedDuringAction = p.a->isMarked();
        hintDuringAction = p.hint->isVisible();
    });
    moveOver(p.a->image());
    clickOn(p.a->image());
    EXPECT_FALSE(markedDuringAction);
    EXPECT_FALSE(hintDuringAction);
}

TEST(Pictures, EveryRoleGivesAPictureOfTheAskedSize)
{
    // An unknown role, "inconnu", must still give a non-null picture of the requested size.
    for (const QString& role : pictureNames() + QStringList{"inconnu"}) {
        const QPixmap pm = picture(role, 32);
        EXPECT_FALSE(pm.isNull()) << role.toStdString();
        // deviceIndependentSize keeps the check independent of the screen's pixel ratio.
        EXPECT_EQ(pm.deviceIndependentSize().toSize(), QSize(32, 32)) << role.toStdString();
    }
}

TEST(PictureCommand, TheFactoryMakesTheCommandEveryWindowMakes)
{
    QWidget surface;
    surface.resize(600, 400);
    auto* hint = new HintLabel("Label3", &surface);
    int runs = 0;
    // With no options the command is 600 by 600 twips, with a 32-pixel picture and no caption
    // label.
    PictureCommand* plain = pictureCommand(&surface, "Image1_0", "valider", 1500, 300, [&] { ++runs; });
    PictureCommand* rich = pictureCommand(&surface, "CRecette_2", "imprimer", 3000, 300, [&] { runs += 10; },
                                          {.width = 1050, .height = 900, .pictureSize = 24, .captionName = "Label1_2",
                                           .caption = "Imprimer", .hint = hint, .hintText = " Imprimer "});
    installHoverReset(&surface);
    surface.show();

    EXPECT_EQ(plain->geometry(), QRect(px(1500), px(300), px(600), px(600)));
    EXPECT_EQ(plain->image()->pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
    EXPECT_EQ(plain->captionLabel(), nullptr);
    EXPECT_EQ(rich->geometry(), QRect(px(3000), px(300), px(1050), px(900)));
    EXPECT_EQ(rich->image()->pixmap().deviceIndependentSize().toSize(), QSize(24, 24));
    EXPECT_EQ(surface.findChild<QLabel*>("Label1_2")->text(), "Imprimer");
    // The caption of a command row: bold Arial in dark red, unless the look says otherwise.
    EXPECT_EQ(rich->captionLabel()->font(), palette::captionFont());
    EXPECT_EQ(rich->captionLabel()->palette().color(QPalette::WindowText), palette::darkRed);
    // setColors gives the surface a blue foreground; an invalid captionColor lets the next caption
    // follow it instead of taking dark red.
    setColors(&surface, Qt::blue);
    PictureCommand* plainCaption =
        pictureCommand(&surface, "Image2_0", "nouveau", 4500, 300, [] {},
                       {.captionName = "Label2_0", .caption = "Nouveau", .captionFont = palette::smallFont(true),
                        .captionColor = QColor()});
    EXPECT_EQ(plainCaption->captionLabel()->font(), palette::smallFont(true));
    EXPECT_EQ(plainCaption->captionLabel()->palette().color(QPalette::WindowText), QColor(Qt::blue));

    // plain was made without a hint, so hovering it leaves the hint hidden.
    moveOver(plain->image());
    EXPECT_FALSE(hint->isVisible());
    moveOver(rich->image());
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), " Imprimer ");

    clickOn(plain->image());
    clickOn(rich->captionLabel());
    // One run from plain's action and ten from rich's make 11.
    EXPECT_EQ(runs, 11);
}

// A command shorter than the room its marking keeps (a 48-pixel picture that grows by a quarter
// in a 49-pixel command) still shows its picture whole, centred, as a command with room to spare does.
TEST(PictureCommand, ThePictureStaysWholeInACommandShorterThanItsMarkingRoom)
{
    QWidget surface;
    surface.resize(600, 400);
    PictureCommand* tight = pictureCommand(&surface, "Image5_0", "dossier", 300, 240, {},
                                           {.width = 735, .height = 735, .pictureSize = 48,
                                            .mark = PictureCommand::Mark::Enlarge});
    PictureCommand* roomy = pictureCommand(&surface, "Image1_0", "valider", 1500, 300, {});
    surface.show();

    // The drawn picture is taken as the pixmap centred in its label's geometry; it must fit inside
    // the command and sit within 2 pixels of the command's centre.
    for (PictureCommand* command : {tight, roomy}) {
        const QRect image = command->image()->geometry();
        const QSize shown = command->image()->pixmap().deviceIndependentSize().toSize();
        const QRect drawn(image.topLeft() + QPoint((image.width() - shown.width()) / 2,
                                                   (image.height() - shown.height()) / 2),
                          shown);
        EXPECT_TRUE(command->rect().contains(drawn)) << command->objectName().toStdString();
        EXPECT_LE((drawn.center() - command->rect().center()).manhattanLength(), 2);
    }
}

// A captioned command whose picture is hidden (a register with no row hides its row commands'
// pictures) keeps its caption where the captions beside it stand.
TEST(PictureCommand, AHiddenPictureLeavesItsCaptionInPlace)
{
    Panel p;
    const int captionTop = p.a->captionLabel()->y();
    p.a->image()->hide();
    // Activating the layout applies the hide at once, so the caption's position can be read
    // straight away.
    p.a->layout()->activate();
    EXPECT_EQ(p.a->captionLabel()->y(), captionTop);
    EXPECT_EQ(p.a->captionLabel()->y(), p.b->captionLabel()->y());
}
