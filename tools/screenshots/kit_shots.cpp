// A list window built with the window kit alone, in French and in Arabic, with the pointer over
// its second command; then a message box as message() shows it.
#include "shots.h"

#include "platform/ui/ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>

namespace shots {

namespace {

using namespace ui;

// A window built from the kit's controls alone, with no database behind it. Every position and
// size is in twips, and each caption is chosen in French or Arabic by the constructor's flag.
class DemoWindow : public Window {
public:
    explicit DemoWindow(bool arabic)
    {
        setWindowTitle(QStringLiteral(" "));
        setSizeTwips(9000, 6600);
        setColors(this, QColor(), palette::lightGrey);

        auto* title = new Panel3D(QStringLiteral("SSPanel1"), this);
        placeTwips(title, 240, 180, 2600, 480);
        title->setCaption(arabic ? QStringLiteral("الـمـصـادر") : QStringLiteral("Origines"));
        title->setFont(designedFont(palette::sansSerif, palette::points::larger, true));
        setColors(title, palette::darkRed, palette::yellow);
        addShadow(title, controlName(QStringLiteral("Label2"), 0), palette::darkGrey);
        auto* sub = new QLabel(QStringLiteral("(Inventaire Permanent)"), this);
        sub->setObjectName(QStringLiteral("Label44"));
        sub->setFont(palette::smallFont(true));
        placeTwips(sub, 240, 780, 2600, 260);

        auto* date = new DateBox(controlName(QStringLiteral("Text1"), 0), this);
        placeTwips(date, 6600, 240, 1300, 300);
        date->setText(QStringLiteral("25/12/2024"));
        auto* dateLabel = new QLabel(arabic ? QStringLiteral("الـتـاريـخ") : QStringLiteral("Date"), this);
        placeTwips(dateLabel, 5700, 270, 850, 260);

        // Each entry carries a key, 4 and 7; selectKey(7) picks by key, not by row, so Magasin or
        // its Arabic caption shows.
        auto* combo = new KeyedCombo(QStringLiteral("Combo1"), this);
        placeTwips(combo, 6600, 660, 2100, 320);
        combo->setFont(palette::textFont());
        combo->addEntry(arabic ? QStringLiteral("الـمـكـتـب") : QStringLiteral("Bureau"), 4);
        combo->addEntry(arabic ? QStringLiteral("الـمـخـزن") : QStringLiteral("Magasin"), 7);
        combo->selectKey(7);

        auto* panel = new Panel3D(QStringLiteral("SSPanel2"), this, Panel3D::Bevel::Raised);
        // placeTwips takes x, y, width and height: the panel starts 240 from the left and is 8520
        // wide, leaving 240 on the right of the 9000-wide window.
        placeTwips(panel, 240, 1140, 8520, 5220);
        installHoverReset(panel);

        auto* head0 = new QLabel(QStringLiteral("Intitulé"), panel);
        // Each header holds one fixed language, so both show in either version; the Arabic one is
        // right-aligned like its column.
        auto* head1 = new QLabel(QStringLiteral("التسمـية"), panel);
        for (QLabel* h : {head0, head1}) {
            h->setFont(palette::labelFont());
            setColors(h, palette::darkRed);
        }
        head1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        placeTwips(head0, 180, 120, 3060, 260);
        placeTwips(head1, 3240, 120, 3060, 260);

        // Two columns of 3060 twips each, matching the headers placed at 180 and 3240 (180 +
        // 3060). Rows carry keys 1 to 3, and their spaces pad the text away from the column edges.
        auto* grid = new Grid(controlName(QStringLiteral("Grid1"), 0), 2, panel);
        placeTwips(grid, 180, 420, 6300, 2700);
        grid->setFont(palette::textFont());
        grid->setBackground(palette::lightYellow);
        grid->setColumnWidthTwips(0, 3060);
        grid->setColumnWidthTwips(1, 3060);
        grid->setColumnAlignment(1, Qt::AlignRight);
        grid->appendRecord({QStringLiteral("  Achat"), QStringLiteral("شراء  ")}, 1);
        grid->appendRecord({QStringLiteral("  Don de l'APC"), QStringLiteral("هبة الـبـلـديـة  ")}, 2);
        grid->appendRecord({QStringLiteral("  Subvention"), QStringLiteral("إعانة  ")}, 3);
        // Row 0 is current while row 1 is highlighted, so the picture shows both states at once.
        grid->setCurrentGridRow(0);
        grid->highlightRow(1);

        auto* frame = new Frame3D(QStringLiteral("Frame1"), arabic ? QStringLiteral("الـلـغـة") : QStringLiteral("Langue"), panel);
        placeTwips(frame, 6660, 420, 1680, 1500);
        frame->setFont(palette::smallFont(true));
        auto* fr = new QRadioButton(arabic ? QStringLiteral("فرنسية") : QStringLiteral("Français"), frame);
        fr->setObjectName(controlName(QStringLiteral("Option1"), 0));
        auto* ar = new QRadioButton(arabic ? QStringLiteral("عربية") : QStringLiteral("Arabe"), frame);
        ar->setObjectName(controlName(QStringLiteral("Option1"), 1));
        (arabic ? ar : fr)->setChecked(true);
        auto* check = new QCheckBox(arabic ? QStringLiteral("الـكـل") : QStringLiteral("Tous"), frame);
        setColors(check, palette::darkRed);
        placeTwips(fr, 120, 300, 1400, 300);
        placeTwips(ar, 120, 660, 1400, 300);
        placeTwips(check, 120, 1020, 1400, 300);

        auto* tabs = new TabPanel(QStringLiteral("SSTab1"), panel);
        placeTwips(tabs, 6600, 2040, 1860, 1080);
        tabs->setFont(palette::smallFont());
        tabs->addPage(arabic ? QStringLiteral("عنوان") : QStringLiteral("Titre"));
        tabs->addPage(arabic ? QStringLiteral("مؤلف") : QStringLiteral("Auteur"));

        auto* shape = new Shape(controlName(QStringLiteral("Shape1"), 0), panel);
        shape->setBorder(Qt::red, 2);
        placeTwips(shape, 120, 3240, 6420, 1860);

        // One hint label is shared by all four commands, each giving it its own hint text.
        hint_ = new HintLabel(QStringLiteral("Label3"), panel);
        const char* roles[] = {"nouveau", "modifier", "supprimer", "quitter"};
        const char* fr4[] = {"Nouveau", "Modifier", "Supprimer", "Quitter"};
        const char* ar4[] = {" جـديـد ", " مـراجـعـة ", " حــذف ", " مـغادرة "};
        // Four commands 1200 twips wide at x = 600 + i * 1500, that is 600, 2100, 3600 and 5100,
        // with 300 between them, all inside the shape. The French hint is padded with a space on
        // each side; the Arabic captions already carry theirs.
        for (int i = 0; i < 4; ++i) {
            const QString caption = arabic ? QString::fromUtf8(ar4[i]) : QString::fromLatin1(fr4[i]);
            commands_ << pictureCommand(panel, controlName(QStringLiteral("CRecette"), i), QString::fromLatin1(roles[i]),
                                        600 + i * 1500, 3480, {},
                                        {.width = 1200,
                                         .height = 1200,
                                         .captionName = controlName(QStringLiteral("Label1"), i),
                                         .caption = caption,
                                         .hint = hint_,
                                         .hintText = arabic ? caption : QStringLiteral(" %1 ").arg(caption)});
        }
    }

    // The hover state of the second command, as the pointer over its image gives it.
    void hoverSecond()
    {
        // A move event at (3, 3) inside the second command's image, with its global position
        // mapped from the same point, is sent straight to the label, so no real pointer is needed.
        QLabel* img = commands_[1]->image();
        QMouseEvent ev(QEvent::MouseMove, QPointF(3, 3), img->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(img, &ev);
    }

private:
    HintLabel* hint_ = nullptr;
    // Filled in creation order, so index 1 is the second command that hoverSecond targets.
    QList<PictureCommand*> commands_;
};

}  // namespace

void kitShots(Output& out)
{
    // One window per language, shown, hovered and saved, then unloaded before the next one is
    // built.
    for (const bool arabic : {false, true}) {
        DemoWindow w(arabic);
        w.show();
        w.hoverSecond();
        out.save(w, arabic ? QStringLiteral("kit_list_ar") : QStringLiteral("kit_list_fr"));
        w.unload();
    }
    // The box is grabbed while open, then answered with its default button.
    const QString boxFile = out.file(QStringLiteral("kit_message_ar"));
    // The timer is armed before message() is called because that call does not return until the
    // box is answered; after 200 ms, inside the box's own event loop, the lambda grabs it and
    // presses Return.
    QTimer::singleShot(200, [boxFile] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->grab().save(boxFile);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(box, &enter);
        }
    });
    // The text holds both languages on two lines, so the single kit_message_ar picture covers
    // both.
    message(QStringLiteral("هل تريد حقا مغادرة البرنامج ؟\nVeuiller Confirmer Fin de Travail !!"), Buttons::YesNo,
            Icon::Question, QStringLiteral("Inventaire"));
}

}  // namespace shots
