/*
 * Builds the three start-up dialogs: A_Perm for the first fiscal year, A_S for the school year and
 * Form_R for the Algiers region. A_Perm and A_S share one layout from buildYearDialog, and their
 * validate images go through validateYear, which hands the box's text to savePermYear or
 * saveSchoolYear and closes with 1 only when the save succeeds. Each quitting route closes with 0.
 * Form_R reads the region file, checks the matching option, and on its button writes the choice
 * through Enregistre_Region before closing with 1.
 */
#include "inventory/shell/startup_dialogs.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/texts/text_format.h"
#include "inventory/shell/school_year.h"
#include "platform/ui/message.h"
#include "platform/ui/palette.h"

#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace shell {

namespace {

ui::KeyFilter digitsOnly()
{
    // The line edit argument is ignored; each key is judged by common::Filtre_Chiffres alone.
    // Together with the box's maximum length of 4, this limits the box to four characters.
    return [](int key, QLineEdit*) { return common::Filtre_Chiffres(key); };
}

// Selects the first four characters when the box takes the focus.
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false lets the focus event go on to the box, so only the selection is added.
        // Because the box holds at most four characters, selecting 0 to 4 covers its whole text.
        if (event->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                box->setSelection(0, 4);
        return false;
    }
};

// What A_Perm and A_S share: the grey dialog with its 3D panel, the year box on the panel (four
// digits, the first four selected on focus), the validate image on the left and the leaving
// image (`leaveRole`, the dialog's quit) on the right.
struct YearDialog {
    ui::Panel3D* panel;
    ui::TextBox* box;
};
// Positions are in twips. The panel and box are returned so that each dialog can add its own
// labels to the panel. boxLeft and boxWidth differ between the two dialogs: A_S uses 1000 and
// 1100, which leaves room for its slash at 2200 and its second-year label at 2450.
YearDialog buildYearDialog(ui::Window* w, const QString& name, int boxLeft, int boxWidth, const QString& leaveRole,
                           std::function<void()> validate, std::function<void()> leave)
{
    w->setObjectName(name);
    w->setBlankTitle();
    w->setSizeTwips(4800, 2900);
    ui::setColors(w, QColor(), ui::palette::lightGrey);
    auto* panel = new ui::Panel3D(QStringLiteral("SSPanel1"), w);
    ui::placeTwips(panel, 120, 120, 4560, 1900);
    ui::installHoverReset(panel);
    auto* box = new ui::TextBox(QStringLiteral("Text1"), panel);
    box->setMaxLength(4);
    box->setFont(ui::palette::largeFont());
    box->setKeyFilter(digitsOnly());
    box->installEventFilter(new SelectOnFocus(box));
    ui::placeTwips(box, boxLeft, 900, boxWidth, 420);
    const ui::CommandLook look{.width = 720, .height = 720};
    ui::pictureCommand(w, ui::controlName(QStringLiteral("Image1"), 0), QStringLiteral("valider"), 600, 2100,
                       std::move(validate), look);
    // Only this image carries quits, so it is the dialog's leaving route; the validate image above
    // it does not close by itself.
    ui::pictureCommand(w, ui::controlName(QStringLiteral("Image1"), 1), leaveRole, 3480, 2100, std::move(leave),
                       {.width = 720, .height = 720, .quits = true});
    return {panel, box};
}

// The validate image of either: the dialog closes once the year is saved, else the box takes
// the focus back.
void validateYear(ui::Window* w, ui::TextBox* box, bool (*save)(const QString&))
{
    // A refusing save has already shown its own message, so returning the focus to the box lets
    // the user correct the text without retyping the whole dialog.
    if (save(box->text()))
        w->unload(1);
    else
        box->setFocus();
}

}  // namespace

// ---- A_Perm ----

A_Perm::A_Perm(QWidget* parent) : ui::Window(parent)
{
    const auto [panel, box] = buildYearDialog(this, QStringLiteral("A_Perm"), 2200, 1200, QStringLiteral("quitter"),
                                              [this] { validate(); }, [this] { quit(); });
    text1_ = box;
    // This proposes today's year: in 2024 the box shows "2024", which savePermYear accepts because
    // it lies within 1990 to 2100.
    text1_->setText(QString::number(QDate::currentDate().year()));
    auto* heading = new QLabel(QStringLiteral("Inventaire Permanent"), panel);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setFont(ui::palette::largeFont());
    heading->setAlignment(Qt::AlignCenter);
    ui::setColors(heading, ui::palette::darkRed);
    ui::placeTwips(heading, 120, 180, 4320, 420);
    auto* label = new QLabel(QStringLiteral("Exercice"), panel);
    label->setObjectName(QStringLiteral("Label2"));
    label->setFont(ui::palette::labelFont());
    ui::placeTwips(label, 900, 960, 1200, 300);
    // Without a person the year proposed is taken: quitting would end a first start, which
    // neither Escape nor the title bar's close may do.
    setDefaultCommand([this] { validate(); });
    setAnswerRequired();
}

void A_Perm::validate() { validateYear(this, text1_, savePermYear); }

void A_Perm::quit() { unload(0); }

// ---- A_S ----

A_S::A_S(QWidget* parent) : ui::Window(parent)
{
    using namespace globals;
    const auto [panel, box] = buildYearDialog(this, QStringLiteral("A_S"), 1000, 1100, QStringLiteral("fermer"),
                                              [this] { validate(); }, [this] { closeDialog(); });
    text1_ = box;
    // Any language other than 1, including -1, gets the French caption.
    panel->setCaption(Langue_Courante != 1 ? QStringLiteral("Année Scolaire") : QStringLiteral("الـسـنة  الـدراسـية"));
    panel->setCaptionAlignment(Qt::AlignHCenter | Qt::AlignTop);
    panel->captionLabel()->setFont(ui::palette::arabicFont());
    ui::setColors(panel->captionLabel(), ui::palette::darkRed);

    // This filter is added alongside the SelectOnFocus filter from buildYearDialog. It only
    // intercepts Enter; every other event goes on to ui::Window.
    text1_->installEventFilter(this);
    auto* slash = new QLabel(QStringLiteral("/"), panel);
    slash->setFont(ui::palette::largeFont());
    ui::placeTwips(slash, 2200, 930, 200, 380);
    label_ = new QLabel(panel);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setFont(ui::palette::largeFont());
    ui::placeTwips(label_, 2450, 930, 1100, 380);
    // The connection is made before the box is filled, so the label follows every later edit.
    connect(text1_, &QLineEdit::textChanged, this, [this](const QString& t) { label_->setText(secondYearText(t)); });
    text1_->setText(QString::number(Annee_Debut));
    // This sets the first label straight from Annee_Debut, replacing what secondYearText produced
    // for the initial text. Annee_Debut 2023 shows "2024".
    label_->setText(textfmt::str(int(Annee_Debut) + 1));
}

bool A_S::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text1_ && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            closeDialog();  // Enter leaves as the close image does, keeping the old year
            return true;
        }
    }
    return ui::Window::eventFilter(watched, event);
}

void A_S::validate() { validateYear(this, text1_, saveSchoolYear); }

void A_S::closeDialog() { unload(0); }

// ---- Form_R ----

Form_R::Form_R(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("Form_R"));
    setBlankTitle();
    setSizeTwips(6000, 3300);
    ui::setColors(this, QColor(), ui::palette::lightGrey);

    auto* panel = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    panel_ = panel;
    ui::placeTwips(panel, 120, 120, 5760, 2300);
    // Mouse tracking makes the panel receive MouseMove without a button held, so moving onto the
    // bare panel resets the colours in eventFilter.
    panel->setMouseTracking(true);
    panel->installEventFilter(this);
    heading_ = new QLabel(panel);
    heading_->setObjectName(QStringLiteral("Label2"));
    heading_->setAlignment(Qt::AlignCenter);
    heading_->setFont(ui::palette::arabicFont());
    ui::setColors(heading_, ui::palette::darkRed);
    ui::placeTwips(heading_, 120, 150, 5520, 420);
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(regionArabic(i), panel);
        options_[i]->setObjectName(ui::controlName(QStringLiteral("Option1"), i));
        options_[i]->setFont(ui::palette::arabicFont());
        ui::placeTwips(options_[i], 900 + i * 1700, 800, 1400, 420);
        options_[i]->installEventFilter(this);
        // A click that checks an option also updates the heading, including a check made through a
        // French label in eventFilter.
        connect(options_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                heading_->setText(regionHeading(i, globals::Langue_Courante));
        });
        french_[i] = new QLabel(regionFrench(i), panel);
        french_[i]->setObjectName(ui::controlName(QStringLiteral("Label1"), i));
        french_[i]->setFont(ui::palette::labelFont());
        ui::placeTwips(french_[i], 900 + i * 1700, 1350, 1400, 300);
        french_[i]->installEventFilter(this);
    }
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("SSCommand1"));
    button->setIcon(ui::picture(QStringLiteral("valider"), 32));
    button->setIconSize(QSize(32, 32));
    ui::placeTwips(button, 2550, 2550, 900, 600);
    connect(button, &QPushButton::clicked, this, [this] { save(); });

    const int16_t region = readRegionFile();
    // A stored region of 1 to 3 picks option 0 to 2; for example, 3 picks option 2. Any other
    // value picks option 0. A missing file reads as 1, which also gives option 0.
    select(region >= 1 && region <= 3 ? region - 1 : 0);
    setAnswerRequired();
}

int Form_R::selected() const
{
    for (int i = 0; i < 3; ++i)
        if (options_[i]->isChecked())
            return i;
    // The constructor always checks one option, so this fallback to 0 is reached only if none is
    // checked.
    return 0;
}

void Form_R::select(int index)
{
    options_[index]->setChecked(true);
    heading_->setText(regionHeading(index, globals::Langue_Courante));
}

void Form_R::save()
{
    // The result is not used. The dialog closes with 1 whether the region changed, stayed the same
    // or failed to be written.
    Enregistre_Region(selected());
    unload(1);
}

bool Form_R::eventFilter(QObject* watched, QEvent* event)
{
    // Releasing the mouse on a French label checks the option under it, so the label acts as part
    // of its radio button.
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 3; ++i)
            if (watched == french_[i])
                options_[i]->setChecked(true);
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        for (int i = 0; i < 3; ++i) {
            const bool over = watched == options_[i] || watched == french_[i];
            // When the pointer is over option i or its label, that pair turns red. An event on the
            // panel turns every pair black. An event on one pair leaves the other pairs unchanged
            // until the pointer crosses the panel.
            if (over || watched == panel_) {
                const QColor c = over ? QColor(Qt::red) : QColor(Qt::black);
                ui::setColors(options_[i], c);
                ui::setColors(french_[i], c);
            }
        }
    }
    return ui::Window::eventFilter(watched, event);
}

}  // namespace shell
