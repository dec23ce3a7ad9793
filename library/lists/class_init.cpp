/*
 * Runs the class initialisation window in two steps. A panel first chooses the cycle: its radio
 * options and clickable Arabic labels turn red under the pointer. OK then hides the panel and
 * shows that cycle's frame of count boxes, one per level, whose total is recomputed on every edit.
 * Build collects the counts and calls Construit_Classes. cycle_ stays -1 until an option is
 * checked, and both OK and build refuse to act before that.
 */
#include "library/lists/class_init.h"

#include "common/texts/entry.h"
#include "common/texts/text_format.h"
#include "library/base/library_db.h"
#include "library/lists/class_build.h"
#include "platform/ui/message.h"
#include "platform/ui/palette.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace lib {

namespace {

// option is the French radio caption and optionA its Arabic label. frame is the caption of the
// cycle's frame, and boxBase names the count boxes. ar is indexed by level minus one.
struct Cycle {
    const char* option;
    const char* optionA;
    const char* frame;
    const char* boxBase;
    QStringList ar;  // the level captions beside the French ones (Libelles_Niveaux)
};

// Callers pass a cycle from 0 to 2.
const Cycle& cycleInfo(int cycle)
{
    static const Cycle cycles[3] = {
        {"Primaire", "الإبـتـدائـي", "  Enseignement Primaire", "Text0",
         {"سنة 1  إبتدائي", "سنة 2  إبتدائي", "سنة 3  إبتدائي", "سنة 4  إبتدائي", "سنة 5  إبتدائي"}},
        {"Moyen", "الـمـتـوسـط", "  Enseignement Moyen", "Text1",
         {"سنة 1 متوسط", "سنة 2 متوسط", "سنة 3 متوسط", "سنة 4 متوسط"}},
        {"Secondaire", "الـثانـوي", "  Enseignement Secondaire", "Text2",
         {"سنة  1  ثانـوي", "سنة  2  ثانـوي", "سنة  3  ثانـوي"}},
    };
    return cycles[cycle];
}

// Count boxes: digits only (Filtre_Chiffres); Enter and Down go to the level below, Up above.
class CountBox : public ui::TextBox {
public:
    // Two digits at most, so a level holds 0 to 99 classes.
    CountBox(const QString& name, QWidget* parent) : ui::TextBox(name, parent)
    {
        setMaxLength(2);
        setKeyFilter([](int key, QLineEdit*) { return common::Filtre_Chiffres(key); });
    }
    ui::TextBox* below = nullptr;
    ui::TextBox* above = nullptr;

protected:
    // Boxes are stacked with the highest level on top, so "below" is the next lower level. The key
    // is consumed even when no neighbour exists, so Enter on level 1 goes nowhere.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Down) {
            if (below)
                below->setFocus();
            return;
        }
        if (e->key() == Qt::Key_Up) {
            if (above)
                above->setFocus();
            return;
        }
        ui::TextBox::keyPressEvent(e);
    }
    // Selecting the whole text on entry lets a typed count replace the old one.
    void focusInEvent(QFocusEvent* e) override
    {
        ui::TextBox::focusInEvent(e);
        selectAll();
    }
};

class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    // The click fires on release, and only when onClick has been set.
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (onClick)
            onClick();
    }
};

}  // namespace

F_Init::F_Init(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("F_Init"));
    setWindowTitle(QStringLiteral("    Initialisation des classes"));
    setSizeTwips(6600, 6000);

    auto* titre = new QLabel(QStringLiteral("Iinitialisation des Classes"), this);
    titre->setObjectName(QStringLiteral("Label5_4"));
    titre->setAlignment(Qt::AlignCenter);
    titre->setFont(ui::palette::largeFont());
    ui::setColors(titre, ui::palette::darkRed);
    ui::placeTwips(titre, 240, 120, 6120, 420);

    choix_ = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    ui::placeTwips(choix_, 1200, 720, 4200, 3600);
    auto* l2 = new QLabel(QStringLiteral("Enseignement"), choix_);
    l2->setObjectName(QStringLiteral("Label5_2"));
    ui::placeTwips(l2, 240, 180, 1800, 300);
    auto* l3 = new QLabel(QStringLiteral("الـتـعـلـيـم"), choix_);
    l3->setObjectName(QStringLiteral("Label5_3"));
    l3->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    ui::placeTwips(l3, 2160, 180, 1800, 300);
    // The options are 600 twips apart, at 720, 1320 and 1920.
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(QString::fromUtf8(cycleInfo(i).option), choix_);
        options_[i]->setObjectName(ui::controlName(QStringLiteral("SSOption1"), i));
        ui::placeTwips(options_[i], 360, 720 + i * 600, 1800, 360);
        auto* la = new ClickLabel(QString::fromUtf8(cycleInfo(i).optionA), choix_);
        // Clicking an Arabic label checks its option, which in turn sets cycle_.
        la->onClick = [this, i] { choisir(i); };
        la->setObjectName(ui::controlName(QStringLiteral("Label12"), i));
        la->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        ui::placeTwips(la, 2160, 720 + i * 600, 1800, 360);
        labelsA_[i] = la;
        // Mouse tracking makes moves without a pressed button reach eventFilter, which marks the
        // hovered cycle in red.
        for (QWidget* w : {static_cast<QWidget*>(options_[i]), static_cast<QWidget*>(la)}) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
        // Only a check sets cycle_. Unchecking an option never resets it to -1.
        connect(options_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                cycle_ = i;
        });
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), choix_);
    ok->setObjectName(QStringLiteral("SSCommand1"));
    ui::placeTwips(ok, 600, 2700, 1200, 480);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOk(); });
    ui::pictureCommand(choix_, QStringLiteral("Image4_6"), QStringLiteral("quitter"), 2700, 2640, [this] { cmdAbandon(); });
    // The pointer over the panel's ground: the options black again, the abandon unmarked.
    ui::installHoverReset(choix_, [this] { marque(-1); });

    const int builds[3][2] = {{5, 4}, {0, 1}, {2, 3}};
    for (int c = 0; c < 3; ++c) {
        const Cycle& info = cycleInfo(c);
        auto* frame = new ui::Frame3D(ui::controlName(QStringLiteral("SSFrame1"), c),
                                      QString::fromUtf8(info.frame), this);
        frames_[c] = frame;
        // All three frames share one place; only the chosen one is ever shown.
        ui::placeTwips(frame, 600, 720, 5400, 5040);
        const QStringList french = Libelles_Niveaux(c);
        const int levels = int(french.size());
        // Slot 0 stays null so that the index equals the level, as Construit_Classes expects for
        // counts.
        boxes_[c].assign(levels + 1, nullptr);
        auto* head = new QLabel(QStringLiteral("Classes"), frame);
        ui::placeTwips(head, 2100, 300, 1200, 300);
        head->setAlignment(Qt::AlignCenter);
        for (int level = levels; level >= 1; --level) {
            // The highest level goes at 660. In the primary cycle, level 1 lands at 660 + 4 * 480
            // = 2580.
            const int top = 660 + (levels - level) * 480;
            auto* fr = new QLabel(french[level - 1], frame);
            ui::placeTwips(fr, 240, top, 1700, 360);
            auto* box = new CountBox(ui::controlName(QString::fromLatin1(info.boxBase), level), frame);
            ui::placeTwips(box, 2400, top, 600, 360);
            box->setAlignment(Qt::AlignCenter);
            boxes_[c][level] = box;
            auto* ar = new QLabel(info.ar[level - 1], frame);
            ar->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
            ui::placeTwips(ar, 3300, top, 1900, 360);
            // Any edit, including a clear, recomputes the total of this box's cycle.
            connect(box, &QLineEdit::textChanged, this, [this, c] { Calcule_Total_Classes(c); });
        }
        // Level 1 has no box below it, and the highest level has none above.
        for (int level = 1; level <= levels; ++level) {
            auto* box = static_cast<CountBox*>(boxes_[c][level]);
            box->below = level > 1 ? boxes_[c][level - 1] : nullptr;
            box->above = level < levels ? boxes_[c][level + 1] : nullptr;
        }
        const int totalNames[3] = {1, 9, 8};
        totals_[c] = new QLabel(frame);
        totals_[c]->setObjectName(ui::controlName(QStringLiteral("Label5"), totalNames[c]));
        totals_[c]->setAlignment(Qt::AlignCenter);
        ui::setColors(totals_[c], Qt::red);
        // The total sits one row under the lowest box: 660 + 5 * 480 = 3060 for the primary cycle.
        ui::placeTwips(totals_[c], 2400, 660 + levels * 480, 600, 360);
        ui::pictureCommand(frame, ui::controlName(QStringLiteral("Image4"), builds[c][0]), QStringLiteral("valider"), 1500,
                           4200, [this] { cmdConstruire(); });
        ui::pictureCommand(frame, ui::controlName(QStringLiteral("Image4"), builds[c][1]), QStringLiteral("quitter"), 3300,
                           4200, [this] { cmdAbandon(); });
        // The pointer over a frame's ground unmarks the build and abandon buttons.
        ui::installHoverReset(frame);
        // Stays hidden until cmdOk shows it.
        frame->hide();
    }
    // The choice's quit picture and each cycle's abandon alike: Escape and the title bar's close
    // abandon whichever is shown.
    setQuitCommand(this, [this] { cmdAbandon(); });
    ui::installHoverReset(this);
}

bool F_Init::cadreVisible(int cycle) const { return !frames_[cycle]->isHidden(); }

// A cycle of -1, or any value outside 0..2, turns every option and label black.
void F_Init::marque(int cycle)
{
    for (int i = 0; i < 3; ++i) {
        const QColor colour = i == cycle ? QColor(Qt::red) : QColor(Qt::black);
        ui::setColors(options_[i], colour);
        ui::setColors(labelsA_[i], colour);
    }
}

bool F_Init::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        for (int i = 0; i < 3; ++i)
            if (watched == options_[i] || watched == labelsA_[i]) {
                marque(i);
                // Consuming the move keeps the panel's own hover reset from turning them black
                // again.
                return true;  // the panel's ground under them would turn them black again
            }
    }
    return ui::Window::eventFilter(watched, event);
}

void F_Init::choisir(int cycle)
{
    // setChecked emits toggled, and that connection records the cycle in cycle_.
    if (cycle >= 0 && cycle <= 2)
        options_[cycle]->setChecked(true);
}

void F_Init::cmdOk()
{
    // OK is refused until an option has been checked.
    if (cycle_ < 0) {
        ui::message(QStringLiteral("Type d'enseignement à préciser"), ui::Buttons::Ok,
                    ui::Icon::Critical, QStringLiteral("ATTENTION"));
        return;
    }
    choix_->hide();
    frames_[cycle_]->show();
    // The last box is the highest level, the top of the frame.
    boxes_[cycle_].back()->setFocus();
}

int F_Init::totalDe(int cycle) const
{
    int total = 0;
    for (std::size_t level = 1; level < boxes_[cycle].size(); ++level)
        total += static_cast<int>(textfmt::val(boxes_[cycle][level]->text()));
    return total;
}

void F_Init::Calcule_Total_Classes(int cycle)
{
    const int total = totalDe(cycle);
    // A total that is not positive leaves the label empty.
    totals_[cycle]->setText(total > 0 ? textfmt::str(total) : QString());
}

void F_Init::cmdConstruire()
{
    if (cycle_ < 0)
        return;
    // The check reads the total label, which Calcule_Total_Classes kept in step with the boxes.
    // Focus goes to level 1, the bottom box.
    if (textfmt::val(totals_[cycle_]->text()) <= 0) {
        ui::message(QStringLiteral("Nombre de classes indispensable"), ui::Buttons::Ok,
                    ui::Icon::Critical, QStringLiteral("ATTENTION"));
        boxes_[cycle_][1]->setFocus();
        return;
    }
    // The numbers of subscribers and loans are kept as they are: say so before they are
    // given to the new classes.
    if (classesReferencees() &&
        ui::message(QStringLiteral("Des abonnés ou des prêts sont rattachés aux classes actuelles.\n"
                                   "Après la réinitialisation, leurs numéros de classe désigneront "
                                   "les nouvelles classes de même numéro.\n"
                                   "Confirmer la réinitialisation des classes"),
                    ui::Buttons::YesNoDefaultNo, ui::Icon::Question,
                    QStringLiteral("ATTENTION")) != ui::Answer::Yes)
        return;
    // Index 0 stays 0, and counts has one slot per level plus one, matching boxes_.
    std::vector<int> counts(boxes_[cycle_].size(), 0);
    for (std::size_t level = 1; level < counts.size(); ++level)
        counts[level] = static_cast<int>(textfmt::val(boxes_[cycle_][level]->text()));
    bool ok = false;
    {
        // The hourglass is scoped so that it ends before unload.
        ui::Hourglass wait;
        ok = Construit_Classes(cycle_, counts);
    }
    built_ = ok;
    // A failed build has already shown its error inside Construit_Classes; it ends with unload(0)
    // and built_ false.
    unload(ok ? 1 : 0);
}

void F_Init::cmdAbandon()
{
    // The default button is not given here, unlike the build confirmation, which defaults to No.
    if (ui::message(QStringLiteral("Confirmer abandon de l'initialisation"), ui::Buttons::YesNo,
                    ui::Icon::Question, QStringLiteral("ATTENTION")) == ui::Answer::Yes)
        unload(0);
}

}  // namespace lib
