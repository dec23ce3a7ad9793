/*
 * Builds the form shared by two subscriber windows. It places six labelled boxes from the kBoxes
 * table, a sex frame, a pair of status options with a class frame shown only for a pupil, and a
 * hidden class panel on the window. show fills the boxes, options and class list from an entry.
 * readInto copies texts and options back but leaves the class, which the window sets on
 * classChosen. The form filters its boxes' events to select their text on focus and to move focus
 * with Up and Down. Return and the arrows step through kCycle, passing over disabled boxes.
 */
#include "library/loans/subscriber_form.h"

#include "common/window_designs/date_box.h"
#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "library/base/key_filters.h"
#include "platform/ui/ui.h"

#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

namespace lib {

namespace {

// Each row of the form is 420 twips, so kLower comes to 3 * 420 + 740 = 2000.
constexpr int kRow = 420;
// The birth date's row: below the first name and the sex frame between them, the frame tall
// enough for its title and, under it, its buttons.
constexpr int kLower = 3 * kRow + 740;
// This is the focus order, not the label order. The card comes last, so Down from the card wraps
// to the surname.
constexpr int kCycle[6] = {BoxNom, BoxPrenom, BoxNaissance, BoxLieu, BoxAdresse, BoxCarte};

struct BoxPlace {
    int index;
    const char* french;
    int row;  // twips below the form's top
    int width;
    int length;
};
// In the order of the look's labels: card, surname, first name, birth date, place, address.
const BoxPlace kBoxes[6] = {{BoxCarte, "Carte N°", 0, 1500, 10},     {BoxNom, "Nom", kRow, 2800, 20},
                            {BoxPrenom, "Prénom", 2 * kRow, 2800, 20}, {BoxNaissance, "Né(e) le", kLower, 1300, 10},
                            {BoxLieu, "A", kLower + kRow, 2800, 20},     {BoxAdresse, "Adresse", kLower + 2 * kRow, 3700, 40}};

// The French labels run from 240 to kBoxLeft - 300, i.e. 1200 twips wide.
constexpr int kBoxLeft = 1500;

}  // namespace

SubscriberForm::SubscriberForm(QWidget* panel, QWidget* window, int top, const SubscriberFormLook& look)
    : QObject(panel), panel_(panel)
{
    // Entry i of kBoxes takes its label indices from look.labels[i], so the look must list its
    // labels in the same order as the table.
    for (int i = 0; i < 6; ++i) {
        const BoxPlace& p = kBoxes[i];
        const SubscriberFormLook::Labels& l = look.labels[size_t(i)];
        auto* french = new QLabel(QString::fromUtf8(p.french), panel);
        french->setObjectName(ui::controlName(QStringLiteral("Label1"), l.french));
        french->setFont(ui::palette::labelFont());
        // The box is placed 30 twips above its label's top (see the box placement below) so their
        // texts line up.
        ui::placeTwips(french, 240, top + p.row, kBoxLeft - 300, 300);
        labels_[l.french] = french;
        auto* arabic = new QLabel(QString::fromUtf8(l.arabicCaption), panel);
        arabic->setObjectName(ui::controlName(QStringLiteral("Label1"), l.arabic));
        arabic->setFont(ui::palette::arabicFont(ui::palette::points::normal));
        arabic->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::placeTwips(arabic, look.width - 1900, top + p.row, 1660, 300);
        labels_[l.arabic] = arabic;

        ui::TextBox* box;
        // The birth date alone is a DateBox wired with the year key filter. It gets no maximum
        // length here.
        if (p.index == BoxNaissance) {
            date_ = new ui::DateBox(ui::controlName(QStringLiteral("Text1"), p.index), panel);
            common::wireDateBox(date_, {.keys = Filtre_Touche_Date_Annee});
            box = date_;
        } else {
            box = new ui::TextBox(ui::controlName(QStringLiteral("Text1"), p.index), panel);
            box->setMaxLength(p.length);
        }
        box->setFont(ui::palette::textFont());
        ui::placeTwips(box, kBoxLeft, top + p.row - 30, p.width, 330);
        box->installEventFilter(this);
        // Boxes are keyed by their Text1 index, not by their position in the table.
        boxes_[p.index] = box;
        const int index = p.index;
        connect(box, &QLineEdit::returnPressed, this, [this, index] { moveFocus(index, 1); });
    }
    // The surname goes through capitalKey, the first name and the place through firstCapitalKey
    // with the box's current text, and the card through cardKey.
    boxes_[BoxNom]->setKeyFilter([](int code, QLineEdit*) { return capitalKey(code); });
    for (int i : {int(BoxPrenom), int(BoxLieu)})
        boxes_[i]->setKeyFilter([](int code, QLineEdit* b) { return firstCapitalKey(b->text(), code); });
    boxes_[BoxCarte]->setKeyFilter([](int code, QLineEdit*) { return cardKey(code); });
    // A disabled card box is passed over by moveFocus.
    boxes_[BoxCarte]->setEnabled(look.cardEditable);

    // The sex frame between the first name and the birth date.
    auto* sexe = new ui::Frame3D(QStringLiteral("SSFrame2"), QStringLiteral("Sexe"), panel);
    sexe->setFont(ui::palette::labelFont());
    ui::placeTwips(sexe, kBoxLeft, top + 3 * kRow - 40, 3400, 700);
    const char* const sexes[2] = {"Masculin", "Féminin"};
    for (int i = 0; i < 2; ++i) {
        sex_[i] = new QRadioButton(QString::fromUtf8(sexes[i]), sexe);
        sex_[i]->setObjectName(ui::controlName(QStringLiteral("Option2"), i));
        sex_[i]->setFont(ui::palette::textFont());
        ui::placeTwips(sex_[i], 150 + i * 1600, 330, 1450, 300);
    }
    // Masculin is checked until show sets the entry's sex.
    sex_[0]->setChecked(true);
    // Each pair is exclusive on its own: the status must not clear the sex.
    auto* sexGroup = new QButtonGroup(this);
    sexGroup->addButton(sex_[0]);
    sexGroup->addButton(sex_[1]);

    // The status, and the class frame shown for a pupil.
    const bool arabic = globals::Langue_Courante == 1;
    // statusTop is top + 2000 + 1260 + 60 = top + 3320, below the address row at top + 2840.
    const int statusTop = top + kLower + 3 * kRow + 60;
    status_[1] = new QRadioButton(arabic ? QStringLiteral("أسـتاذ") : QStringLiteral("Enseignant"), panel);
    status_[0] = new QRadioButton(arabic ? QStringLiteral("طـالـب") : QStringLiteral("Etudiant"), panel);
    for (int i = 0; i < 2; ++i) {
        status_[i]->setObjectName(ui::controlName(QStringLiteral("Option1"), i));
        status_[i]->setFont(ui::palette::labelFont());
    }
    // Enseignant sits above Etudiant, 360 twips higher.
    ui::placeTwips(status_[1], 240, statusTop, 1500, 300);
    ui::placeTwips(status_[0], 240, statusTop + 360, 1500, 300);
    status_[0]->setChecked(true);
    auto* statuses = new QButtonGroup(this);
    statuses->addButton(status_[0]);
    statuses->addButton(status_[1]);

    auto* frame = new ui::Frame3D(look.classFrame, QString(), panel);
    classFrame_ = frame;
    // The class frame starts 120 above the status buttons, to their right. With the default width
    // of 7155 it is 5015 wide.
    ui::placeTwips(frame, 1900, statusTop - 120, look.width - 2140, 780);
    auto* arrow = new QLabel(QStringLiteral("Classe --->"), frame);
    arrow->setObjectName(ui::controlName(QStringLiteral("Label1"), look.classArrow));
    arrow->setFont(ui::palette::labelFont());
    ui::placeTwips(arrow, 150, 270, 1300, 300);
    labels_[look.classArrow] = arrow;
    classLabel_ = new QLabel(QStringLiteral("/"), frame);
    classLabel_->setObjectName(ui::controlName(QStringLiteral("Label1"), look.classLabel));
    classLabel_->setAlignment(Qt::AlignCenter);
    classLabel_->setFrameStyle(QFrame::Box | QFrame::Plain);
    classLabel_->setFont(ui::palette::labelFont());
    ui::setColors(classLabel_, Qt::black, Qt::white);
    ui::placeTwips(classLabel_, 1500, 240, 2600, 360);
    labels_[look.classLabel] = classLabel_;
    classImage_ = ui::pictureCommand(frame, ui::controlName(QStringLiteral("Image2"), look.classImage),
                                     QStringLiteral("dossier"), 4250, 180, [this] { openClassPanel(); },
                                     {.width = 480, .height = 480, .pictureSize = 24});
    ui::installHoverReset(frame);
    // Checking Enseignant unchecks Etudiant, which fires toggled(false) and hides the frame.
    connect(status_[0], &QRadioButton::toggled, frame, [frame](bool on) { frame->setVisible(on); });

    // The class panel over the main panel.
    auto* classPanel = new ui::Panel3D(QStringLiteral("SSPanel2"), window);
    classPanel_ = classPanel;
    ui::setColors(classPanel_, Qt::black, ui::palette::lightGrey);
    // With the default width, the panel's left is (7155 - 4200) / 2 = 1477. It belongs to the
    // window rather than the main panel, so it stays enabled when openClassPanel disables the main
    // panel.
    ui::placeTwips(classPanel_, (look.width - 4200) / 2, top + 300, 4200, 3600);
    auto* head = new QLabel(QStringLiteral("Sélectionner la classe"), classPanel_);
    head->setObjectName(QStringLiteral("SSPanel2_caption"));
    head->setAlignment(Qt::AlignCenter);
    head->setFont(ui::palette::labelFont());
    ui::setColors(head, ui::palette::darkRed);
    ui::placeTwips(head, 120, 90, 3960, 300);
    classList_ = new ui::KeyedList(QStringLiteral("List1"), classPanel_);
    classList_->setFont(ui::designedFont(ui::palette::sansSerif, ui::palette::points::large));
    ui::placeTwips(classList_, 240, 450, 3720, 2400);
    // A double-click takes the current class, just as Image1(0) does.
    connect(classList_, &QListWidget::itemDoubleClicked, this, [this] { takeClass(); });
    const char* const roles[2] = {"valider", "fermer"};
    for (int i = 0; i < 2; ++i)
        ui::pictureCommand(classPanel_, ui::controlName(QStringLiteral("Image1"), i), QString::fromLatin1(roles[i]),
                           1300 + i * 1100, 2950,
                           i == 0 ? std::function<void()>([this] { takeClass(); }) : [this] { closeClassPanel(); },
                           {.width = 540, .height = 540, .stops = i == 1});
    ui::installHoverReset(classPanel_);
    classPanel_->hide();
}

// This is the offset of statusTop from top plus 700: 2000 + 1260 + 60 + 700 = 4020 twips.
int SubscriberForm::height()
{
    return kLower + 3 * kRow + 60 + 700;
}

ui::TextBox* SubscriberForm::box(int index) const
{
    const auto it = boxes_.find(index);
    return it == boxes_.end() ? nullptr : it->second;
}

QLabel* SubscriberForm::label(int index) const
{
    const auto it = labels_.find(index);
    return it == labels_.end() ? nullptr : it->second;
}

void SubscriberForm::show(const SubscriberEntry& e, const ClassChoices& classes)
{
    // The list is rebuilt on each show, and its first row becomes current when there is one.
    classList_->clear();
    for (const ClassEntry& c : classes.entries())
        classList_->addEntry(c.name, c.num);
    if (classList_->count() > 0)
        classList_->setCurrentRow(0);
    boxes_[BoxCarte]->setText(e.carte);
    boxes_[BoxNom]->setText(e.nom);
    boxes_[BoxPrenom]->setText(e.prenom);
    boxes_[BoxNaissance]->setText(e.naissance);
    boxes_[BoxLieu]->setText(e.lieu);
    boxes_[BoxAdresse]->setText(e.adresse);
    // The frame's visibility is set directly as well, because checking an already-checked button
    // emits no toggled.
    status_[e.etudiant ? 0 : 1]->setChecked(true);
    classFrame_->setVisible(e.etudiant);
    sex_[e.masculin ? 0 : 1]->setChecked(true);
    showClass(e);
}

void SubscriberForm::showClass(const SubscriberEntry& e)
{
    classLabel_->setText(e.classeNom);
}

void SubscriberForm::readInto(SubscriberEntry& e) const
{
    e.carte = boxes_.at(BoxCarte)->text();
    e.nom = boxes_.at(BoxNom)->text();
    e.prenom = boxes_.at(BoxPrenom)->text();
    e.naissance = boxes_.at(BoxNaissance)->text();
    e.lieu = boxes_.at(BoxLieu)->text();
    e.adresse = boxes_.at(BoxAdresse)->text();
    e.etudiant = status_[0]->isChecked();
    e.masculin = sex_[0]->isChecked();
}

void SubscriberForm::openClassPanel()
{
    panel_->setEnabled(false);
    classPanel_->raise();
    classPanel_->show();
}

void SubscriberForm::takeClass()
{
    // classChosen is emitted only when a row is current; the panel closes either way.
    const int row = classList_->currentRow();
    if (row >= 0)
        emit classChosen(row);
    closeClassPanel();
}

void SubscriberForm::closeClassPanel()
{
    classPanel_->hide();
    panel_->setEnabled(true);
}

int SubscriberForm::indexOf(QObject* box) const
{
    for (const auto& [index, b] : boxes_)
        if (b == box)
            return index;
    return -1;
}

void SubscriberForm::moveFocus(int from, int step)
{
    // A box outside kCycle gives at = -1, and nothing moves.
    int at = -1;
    for (int i = 0; i < 6; ++i)
        if (kCycle[i] == from)
            at = i;
    if (at < 0)
        return;
    // A disabled box (the card of Abonnes) is passed over.
    for (int n = 1; n < 6; ++n) {
        // The double modulo keeps negative steps in range. From the surname (position 0) with step
        // -1, n = 1 gives (-1 % 6 + 6) % 6 = 5, the card; if the card is disabled, n = 2 gives 4,
        // the address. After five tries with no enabled box, focus stays where it is.
        ui::TextBox* next = boxes_.at(kCycle[((at + step * n) % 6 + 6) % 6]);
        if (next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool SubscriberForm::eventFilter(QObject* watched, QEvent* event)
{
    // Events of objects that are not boxes pass straight through.
    const int index = indexOf(watched);
    if (index < 0)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // The selection waits for a zero timer so it lands after the focus-in handling. The
        // QPointer skips the call if the box is deleted first. A length of 60 covers the longest
        // box, at 40 characters.
        QPointer<QLineEdit> b(static_cast<QLineEdit*>(watched));
        QTimer::singleShot(0, b, [b] {
            if (b)
                b->setSelection(0, 60);
        });
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            // Up and Down are consumed so the box itself never handles them; other keys go on to
            // the box.
            moveFocus(index, key == Qt::Key_Down ? 1 : -1);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lib
