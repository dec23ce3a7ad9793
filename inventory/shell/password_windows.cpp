/*
 * Builds the two password windows over the logic of passwords.h: Form_v2 asks for one level's
 * password and New_MPS changes the passwords of levels 1 and 2. Form_v2's logic reads its level
 * from globals::Mode_Dialogue during construction. showPasswordPrompt therefore sets that global
 * before building the window and restores it afterwards, except after a refusal, when confirm()
 * has left 8 there. Each window passes the typed text to its logic object and unloads with 1 on
 * success and 0 otherwise. New_MPS keeps its six boxes in a 2 x 3 array that saveLevel and the key
 * filter both index by level and row.
 */
#include "inventory/shell/password_windows.h"

#include "common/state/globals.h"
#include "platform/ui/palette.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace shell {

namespace {

// Shared by both windows: masked input limited to 8 characters, so no box accepts a longer
// password.
ui::TextBox* passwordBox(const QString& name, QWidget* parent)
{
    auto* box = new ui::TextBox(name, parent);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(8);
    box->setFont(ui::palette::labelFont());
    return box;
}
}  // namespace

// ---- Form_v2 ----

Form_v2::Form_v2(QWidget* parent) : ui::Window(parent), logic_(globals::Mode_Dialogue)
{
    setObjectName(QStringLiteral("Form_v2"));
    setWindowTitle(QStringLiteral("Mot d'accès"));
    setSizeTwips(3900, 2200);
    ui::setColors(this, QColor(), ui::palette::lightGrey);
    // Undoes the last override cursor set through QApplication, so the prompt shows the normal
    // pointer.
    QApplication::restoreOverrideCursor();

    // The caption shows the level the logic settled on: 1 when Mode_Dialogue was 1, and 2 for any
    // other value.
    auto* label = new QLabel(QStringLiteral("Niveau  ") + QStringLiteral(" ") + QString::number(logic_.level()), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setFont(ui::palette::labelFont());
    ui::setColors(label, ui::palette::darkRed);
    ui::placeTwips(label, 240, 240, 3400, 300);
    text1_ = passwordBox(QStringLiteral("Text1"), this);
    ui::placeTwips(text1_, 240, 660, 3400, 360);
    // Return in the box submits, the same as the key button.
    connect(text1_, &QLineEdit::returnPressed, this, [this] { confirm(); });

    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("SSCommand1"));
    ok->setIcon(ui::picture(QStringLiteral("cle"), 24));
    ok->setIconSize(QSize(24, 24));
    // NoFocus keeps the keyboard focus in the password box, so typing and Return keep going there
    // after a click.
    ok->setFocusPolicy(Qt::NoFocus);
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    // Level 2 puts the key button at the left and Annuler at the right; level 1 has the key button
    // alone, centred.
    if (logic_.level() == 2) {
        ui::placeTwips(ok, 600, 1260, 1100, 600);
        auto* no = new QPushButton(QStringLiteral("Annuler"), this);
        no->setObjectName(QStringLiteral("SSCommand2"));
        no->setFocusPolicy(Qt::NoFocus);
        ui::placeTwips(no, 2200, 1260, 1100, 600);
        connect(no, &QPushButton::clicked, this, [this] { cancel(); });
    } else {
        ui::placeTwips(ok, 1400, 1260, 1100, 600);
    }
    setAnswerRequired();
}

void Form_v2::confirm()
{
    // Each submit counts one try in the logic. Accepted unloads with 1, Again empties the box for
    // another try, and the fourth wrong entry gives Refused.
    switch (logic_.submit(text1_->text())) {
    case PasswordPromptLogic::Result::Accepted:
        outcome_ = PromptOutcome::Accepted;
        unload(1);
        break;
    case PasswordPromptLogic::Result::Again:
        text1_->clear();
        text1_->setFocus();
        break;
    case PasswordPromptLogic::Result::Refused:
        // The 8 stays in Mode_Dialogue after the window closes, because showPasswordPrompt does
        // not put its saved value back on a refusal.
        globals::Mode_Dialogue = 8;
        outcome_ = PromptOutcome::Refused;
        unload(0);
        break;
    }
}

void Form_v2::cancel()
{
    // The Annuler button exists only at level 2; this guard stops a direct call at level 1 from
    // closing the prompt.
    if (logic_.level() != 2)
        return;
    outcome_ = PromptOutcome::Cancelled;
    unload(0);
}

PromptOutcome showPasswordPrompt(int level)
{
    // Mode_Dialogue is the only way the level reaches the Form_v2 constructor, so it is set just
    // below and saved here to be given back.
    const int16_t kept = globals::Mode_Dialogue;
    globals::Mode_Dialogue = static_cast<int16_t>(level);
    Form_v2 prompt;
    prompt.showModal();
    const PromptOutcome outcome = prompt.outcome();
    // Accepted and Cancelled restore the saved value; Refused keeps the 8 written by confirm().
    if (outcome != PromptOutcome::Refused)
        globals::Mode_Dialogue = kept;
    return outcome;
}

// ---- New_MPS ----

New_MPS::New_MPS(QWidget* parent) : ui::Window(parent)
{
    // The language is read once, so captions and labels keep the language that was current when
    // the window was built.
    const bool arabic = globals::Langue_Courante == 1;
    setObjectName(QStringLiteral("New_MPS"));
    setWindowTitle(QStringLiteral("Mot d'accès"));
    setSizeTwips(5400, 3600);
    ui::setColors(this, QColor(), ui::palette::lightGrey);

    tabs_ = new ui::TabPanel(QStringLiteral("SSTab1"), this);
    ui::placeTwips(tabs_, 120, 120, 5160, 3360);
    const QString labels[3][2] = {{QStringLiteral("Mot actuel"), QStringLiteral("الكلمة  الحالية")},
                                  {QStringLiteral("Nouveau"), QStringLiteral("الكلمة الجديدة")},
                                  {QStringLiteral("Confirmation"), QStringLiteral("تأكيد  الإختيار")}};
    // Labels of tab 0 are Label1(4..6), of tab 1 Label1(1..3); buttons Image1(2..5).
    for (int level = 1; level <= 2; ++level) {
        QWidget* page = tabs_->addPage(arabic ? (level == 1 ? QStringLiteral(" المستوى 1  ") : QStringLiteral(" المستوى 2  "))
                                              : (level == 1 ? QStringLiteral("Niveau 1") : QStringLiteral("Niveau 2")),
                                       QStringLiteral("Page%1").arg(level - 1));
        ui::installHoverReset(page);
        for (int k = 1; k <= 3; ++k) {
            auto* label = new QLabel(arabic ? labels[k - 1][1] : labels[k - 1][0], page);
            label->setObjectName(ui::controlName(QStringLiteral("Label1"), level == 1 ? 3 + k : k));
            label->setFont(ui::palette::labelFont());
            // Rows are 540 twips apart. For k = 1, 2, 3 the labels sit at 300, 840 and 1380, and
            // the boxes 30 twips higher at 270, 810 and 1350.
            ui::placeTwips(label, 240, 300 + (k - 1) * 540, 1900, 300);
            auto* box = passwordBox(ui::controlName(level == 1 ? QStringLiteral("Text1") : QStringLiteral("Text2"), k), page);
            ui::placeTwips(box, 2300, 270 + (k - 1) * 540, 2400, 360);
            // Each box sends its keys through eventFilter, which moves between the three rows of
            // its page and saves on Return in the last row.
            box->installEventFilter(this);
            boxes_[level - 1][k - 1] = box;
        }
        const ui::CommandLook look{.width = 720, .height = 720};
        // Each page's confirm picture saves only its own level; the captured level selects the row
        // of boxes_.
        ui::pictureCommand(page, ui::controlName(QStringLiteral("Image1"), level == 1 ? 2 : 4), QStringLiteral("valider"),
                           1000, 1950, [this, level] { saveLevel(level); }, look);
        ui::pictureCommand(page, ui::controlName(QStringLiteral("Image1"), level == 1 ? 3 : 5), QStringLiteral("fermer"),
                           3300, 1950, [this] { unload(0); }, look);
    }
    // Either page's close picture leaves: Escape and the title bar's close leave from either page.
    setQuitCommand(tabs_, [this] { unload(0); });
    // Opens on level 1 with the focus in its current-password box.
    tabs_->setCurrentIndex(0);
    boxes_[0][0]->setFocus();
}

void New_MPS::saveLevel(int level)
{
    // Any level other than 1 uses the level-2 boxes, the same mapping the logic applies to the
    // stored records.
    const int i = level == 1 ? 0 : 1;
    const auto result = logic_.save(level, boxes_[i][0]->text(), boxes_[i][1]->text(), boxes_[i][2]->text());
    // Saved unloads with 1 and RefusedAndClose with 0. Refused and WriteFailed keep the window
    // open with the boxes as typed, for another attempt.
    if (result == PasswordChangeLogic::Result::Saved || result == PasswordChangeLogic::Result::RefusedAndClose)
        unload(result == PasswordChangeLogic::Result::Saved ? 1 : 0);
}

bool New_MPS::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the six boxes are handled here. Every other event, and keys other than
    // Down, Up, Return and Enter, go on to ui::Window.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 3; ++k) {
                if (watched != boxes_[i][k])
                    continue;
                // Down on the last row and Up on the first row are consumed without moving,
                // because true is returned in both cases.
                if (key->key() == Qt::Key_Down) {
                    if (k < 2)
                        boxes_[i][k + 1]->setFocus();
                    return true;
                }
                if (key->key() == Qt::Key_Up) {
                    if (k > 0)
                        boxes_[i][k - 1]->setFocus();
                    return true;
                }
                // Return moves down one row; on the third row (confirmation) it saves that page's
                // level, i + 1.
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    if (k < 2)
                        boxes_[i][k + 1]->setFocus();
                    else
                        saveLevel(i + 1);
                    return true;
                }
            }
    }
    return ui::Window::eventFilter(watched, event);
}

}  // namespace shell
