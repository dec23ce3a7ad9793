// A list window built with the kit, saved as PNG in French and in Arabic when UI_DEMO_DIR is
// set (for looking at it; under Xvfb with QT_QPA_PLATFORM=xcb it is also a real screen grab).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include "platform/ui/ui.h"

using namespace ui;

namespace {

// Dark red is used for the title, both column headings, the check box and the four command
// captions; the pale yellow is the grid's background.
const QColor kDarkRed(128, 0, 0);
const QColor kYellowGround(255, 255, 192);

// The constructor builds every control. `arabic` changes only the captions, the hint texts and
// which radio button starts checked. Both column headings, the grid rows and every position and
// size are the same in both languages.
class DemoWindow : public Window {
public:
    explicit DemoWindow(bool arabic)
    {
        setWindowTitle(" ");
        setSizeTwips(9000, 6600);
        setColors(this, QColor(), QColor(192, 192, 192));

        auto* title = new Panel3D("SSPanel1", this);
        placeTwips(title, 240, 180, 2600, 480);
        title->setCaption(arabic ? "الـمـصـادر" : "Origines");
        title->setFont(designedFont("MS Sans Serif", 13.5, true));
        setColors(title, kDarkRed, QColor(255, 255, 0));
        addShadow(title, controlName("Label2", 0), QColor(64, 0, 0));
        auto* sub = new QLabel("(Inventaire Permanent)", this);
        sub->setObjectName("Label44");
        sub->setFont(designedFont("MS Sans Serif", 8.25, true));
        placeTwips(sub, 240, 780, 2600, 260);

        auto* date = new DateBox(controlName("Text1", 0), this);
        placeTwips(date, 6600, 240, 1300, 300);
        date->setText("25/12/2024");
        auto* dateLabel = new QLabel(arabic ? "الـتـاريـخ" : "Date", this);
        placeTwips(dateLabel, 5700, 270, 850, 260);

        auto* combo = new KeyedCombo("Combo1", this);
        placeTwips(combo, 6600, 660, 2100, 320);
        combo->setFont(designedFont("MS Sans Serif", 9.75));
        combo->addEntry(arabic ? "الـمـكـتـب" : "Bureau", 4);
        combo->addEntry(arabic ? "الـمـخـزن" : "Magasin", 7);
        combo->selectKey(7);

        // Every control from here on has the raised panel as its parent, so its placeTwips
        // coordinates are measured from the panel's corner, not the window's.
        auto* panel = new Panel3D("SSPanel2", this, Panel3D::Bevel::Raised);
        placeTwips(panel, 240, 1140, 8520, 5220);
        installHoverReset(panel);

        auto* head0 = new QLabel("Intitulé", panel);
        auto* head1 = new QLabel("التسمـية", panel);
        for (QLabel* h : {head0, head1}) {
            h->setFont(designedFont("MS Sans Serif", 9.75, true));
            setColors(h, kDarkRed);
        }
        // The headings sit over the grid's columns: the grid starts at 180 and column 0 is 3060
        // wide, so column 1 begins at 180 + 3060 = 3240, where head1 is placed. Right alignment
        // matches the column's own right alignment.
        head1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        placeTwips(head0, 180, 120, 3060, 260);
        placeTwips(head1, 3240, 120, 3060, 260);

        auto* grid = new Grid(controlName("Grid1", 0), 2, panel);
        placeTwips(grid, 180, 420, 6300, 2700);
        grid->setFont(designedFont("MS Sans Serif", 9.75));
        grid->setBackground(kYellowGround);
        grid->setColumnWidthTwips(0, 3060);
        grid->setColumnWidthTwips(1, 3060);
        grid->setColumnAlignment(1, Qt::AlignRight);
        // The two spaces lead the French text and trail the Arabic text, so each keeps a gap from
        // the edge it is aligned to.
        grid->appendRecord({"  Achat", "شراء  "}, 1);
        grid->appendRecord({"  Don de l'APC", "هبة الـبـلـديـة  "}, 2);
        grid->appendRecord({"  Subvention", "إعانة  "}, 3);
        // Row 0 is current and row 1 is highlighted, so the picture shows both row states at once.
        grid->setCurrentGridRow(0);
        grid->highlightRow(1);

        auto* frame = new Frame3D("Frame1", arabic ? "الـلـغـة" : "Langue", panel);
        placeTwips(frame, 6660, 420, 1680, 1500);
        frame->setFont(designedFont("MS Sans Serif", 8.25, true));
        auto* fr = new QRadioButton(arabic ? "فرنسية" : "Français", frame);
        fr->setObjectName(controlName("Option1", 0));
        auto* ar = new QRadioButton(arabic ? "عربية" : "Arabe", frame);
        ar->setObjectName(controlName("Option1", 1));
        (arabic ? ar : fr)->setChecked(true);
        auto* check = new QCheckBox(arabic ? "الـكـل" : "Tous", frame);
        setColors(check, kDarkRed);
        placeTwips(fr, 120, 300, 1400, 300);
        placeTwips(ar, 120, 660, 1400, 300);
        placeTwips(check, 120, 1020, 1400, 300);

        auto* tabs = new TabPanel("SSTab1", panel);
        placeTwips(tabs, 6600, 2040, 1860, 1080);
        tabs->setFont(designedFont("MS Sans Serif", 8.25));
        tabs->addPage(arabic ? "عنوان" : "Titre");
        tabs->addPage(arabic ? "مؤلف" : "Auteur");

        auto* shape = new Shape(controlName("Shape1", 0), panel);
        shape->setBorder(Qt::red, 2);
        placeTwips(shape, 120, 3240, 6420, 1860);

        // One hint label is shared by all four commands; each one hands it its own text through
        // setHint.
        hint_ = new HintLabel("Label3", panel);
        const char* roles[] = {"nouveau", "modifier", "supprimer", "quitter"};
        const char* fr4[] = {"Nouveau", "Modifier", "Supprimer", "Quitter"};
        const char* ar4[] = {" جـديـد ", " مـراجـعـة ", " حــذف ", " مـغادرة "};
        // The commands step 1500 apart: their x positions are 600, 2100, 3600 and 5100. At width
        // 1200 that leaves 300 between them, and the last ends at 6300, inside the red shape,
        // which spans 120 to 6540.
        for (int i = 0; i < 4; ++i) {
            auto* c = new PictureCommand(controlName("CRecette", i), controlName("Label1", i), panel);
            c->setPicture(roles[i], 32);
            c->setCaption(arabic ? ar4[i] : fr4[i]);
            c->captionLabel()->setFont(designedFont("Arial", 9.75, true));
            setColors(c->captionLabel(), kDarkRed);
            c->setMarkColor(QColor(255, 255, 0));
            // The French hint is padded with a space on each side, for example " Nouveau "; the
            // Arabic texts already carry their spaces.
            c->setHint(hint_, arabic ? ar4[i] : QString(" %1 ").arg(fr4[i]));
            placeTwips(c, 600 + i * 1500, 3480, 1200, 1200);
            commands_ << c;
        }
    }

    // Shows the hover state of the second command, as the pointer over its image gives.
    void hoverSecond()
    {
        QLabel* img = commands_[1]->image();
        // The global position is derived from the same local point, so code reading either
        // coordinate sees the pointer at (3, 3) over the image.
        QMouseEvent ev(QEvent::MouseMove, QPointF(3, 3), img->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(img, &ev);
    }

private:
    HintLabel* hint_ = nullptr;
    QList<PictureCommand*> commands_;
};

}  // namespace

TEST(Demo, ListWindowInFrenchAndArabic)
{
    // Without UI_DEMO_DIR the test is skipped and nothing is written.
    const QString dir = qEnvironmentVariable("UI_DEMO_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set UI_DEMO_DIR to write the PNGs";
    QDir().mkpath(dir);
    for (const bool arabic : {false, true}) {
        DemoWindow w(arabic);
        centerOnScreen(&w);
        w.show();
        w.hoverSecond();
        // The hover and show events are processed before the grab, so the picture shows the second
        // command in its hover state.
        QCoreApplication::processEvents();
        const QString name = QDir(dir).filePath(arabic ? "demo_ar.png" : "demo_fr.png");
        ASSERT_TRUE(w.grab().save(name));
        // Only under xcb is the whole screen grabbed as well. A failed save there does not fail
        // the test, unlike the widget grab above.
        if (QGuiApplication::platformName() == "xcb")
            w.screen()->grabWindow(0).save(QDir(dir).filePath(arabic ? "screen_ar.png" : "screen_fr.png"));
        w.unload();
    }
    // A message box as message() shows it, grabbed while open, then answered with its default.
    QTimer::singleShot(200, [dir] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->grab().save(QDir(dir).filePath("message_ar.png"));
            // Return goes to the box's default button, and the EXPECT below requires that default
            // to be Yes.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
            QApplication::sendEvent(box, &enter);
        }
    });
    EXPECT_EQ(message("هل تريد حقا مغادرة البرنامج ؟\nVeuiller Confirmer Fin de Travail !!", Buttons::YesNo,
                      Icon::Question, "Inventaire"),
              Answer::Yes);
}
