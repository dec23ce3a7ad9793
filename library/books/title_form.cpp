/*
 * Builds a title's input controls on a page, placed in twips from a left/top origin, and wires
 * their typing rules, the Enter and arrow moves and the list buttons. TitleForm keeps pointers to
 * the controls it creates, which are parented to the page, and moves whole TitleEntry values in
 * and out through show() and read(). Its event filter serves every Text1 box and the year and
 * place boxes. openListEditor shows F_2 unless a function-local static holds a replacement, and
 * readListAgain turns an engine error during a re-read into a report and false.
 */
#include "library/books/title_form.h"

#include "common/window_designs/date_box.h"
#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "library/lists/list_editor.h"
#include "library/base/key_filters.h"
#include "platform/ui/ui.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace lib {

void buildTitleWindowTop(QWidget* window, int widthTwips, const QString& heading, const QString& headingName,
                         const QString& shadowName, std::function<void()> save, std::function<void()> quit)
{
    ui::setColors(window, Qt::black, ui::palette::lightOrange);
    // Auto-fill makes the window paint the light orange ground set just above.
    window->setAutoFillBackground(true);

    auto* label = new QLabel(heading, window);
    label->setObjectName(headingName);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setFont(ui::palette::largeFont());
    ui::setColors(label, ui::palette::darkRed, Qt::white);
    // Fixed twips, whatever widthTwips is. Only the two pictures follow the width.
    ui::placeTwips(label, 2400, 120, 3600, 450);
    ui::addShadow(label, shadowName, ui::palette::darkGrey, 120);

    // Both pictures are anchored to the right edge: with widthTwips 9600, save sits at 8160 and
    // quit at 8820, 60 twips from the top.
    ui::pictureCommand(window, QStringLiteral("Image2_0"), QStringLiteral("valider"), widthTwips - 1440, 60, std::move(save));
    ui::pictureCommand(window, QStringLiteral("Image2_1"), QStringLiteral("quitter"), widthTwips - 780, 60, std::move(quit));
    ui::installHoverReset(window);
}

namespace {

std::function<void(std::int16_t)>& listEditorOverride()
{
    // A function-local static, so a replacement lasts for the whole program. An empty function
    // means the real F_2 is shown.
    static std::function<void(std::int16_t)> show;
    return show;
}

// label is the Label1 index the caption is registered under, and required colours the caption dark
// red.
struct Field {
    int label;
    const char* french;
    const char* arabic;
    bool required;
};

// Text1(i): its label.
const Field kText1[8] = {
    {0, "N°  d'Inventaire", "رقم الـجرد", true},  {1, "N° du livre", "رقـم الكتاب", true},
    {2, "Titre", "العنوان", true},                {4, "Nbre de tomes", "عدد الأجزاء", true},
    {5, "Nb d'exemplaires", "عدد النسخ", true},   {10, "Tome N°", "الجزء", true},
    {11, "Date d'acquisition", "تاريخ الدخول", true}, {12, "Prix", "الثمن", false},
};
// Combo2(k): its label.
const Field kCombo2[4] = {
    {21, "Editeur", "الناشر", false},
    {20, "Collection", "المجموعة", false},
    {19, "Thème", "الـنـوع", false},
    {3, "Auteur", "الكاتب", false},
};

// Vertical pitch of the rows in twips: row r sits r × 420 below top, so row 6 (entry date) is at
// 2520.
constexpr int kRow = 420;
constexpr int kLabel = 1830, kBox = 1850;  // the left column's labels and boxes

// Adapts Filtre_Chiffres to the key-filter signature, which also passes the box.
int digitsOnly(int code, QLineEdit*)
{
    return common::Filtre_Chiffres(code);
}

}  // namespace

void openListEditor(std::int16_t genre, QWidget* parent)
{
    // Set before either path, so a replacement sees the same Mode_Dialogue the real editor would.
    globals::Mode_Dialogue = genre;
    if (listEditorOverride()) {
        listEditorOverride()(genre);
        return;
    }
    F_2 editor(parent);
    // Modal, so the call returns only once the editor closes, and the list can be read again
    // straight after.
    editor.showModal();
}

bool readListAgain(const std::function<void()>& read)
{
    try {
        read();
        return true;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
}

void replaceListEditor(std::function<void(std::int16_t)> show)
{
    listEditorOverride() = std::move(show);
}

TitleForm::TitleForm(QWidget* page, int left, int top, bool newTitle) : QObject(page), newTitle_(newTitle)
{
    // Langue_Courante 1 picks the second caption of every Field and the second set of option
    // texts.
    const bool arabic = globals::Langue_Courante == 1;
    auto makeLabel = [&](const Field& f, int x, int y, int w) {
        auto* l = new QLabel(arabic ? QString::fromUtf8(f.arabic) : QString::fromUtf8(f.french), page);
        l->setObjectName(ui::controlName(QStringLiteral("Label1"), f.label));
        l->setFont(ui::palette::labelFont());
        ui::setColors(l, f.required ? ui::palette::darkRed : QColor(Qt::black));
        ui::placeTwips(l, left + x, top + y, w, 300);
        // Kept by Label1 index, so label() can hand back any caption, including the year and place
        // ones built below.
        labels_[f.label] = l;
        return l;
    };
    auto makeBox = [&](int i, int x, int y, int w, int length) {
        // Only the entry-date box is a DateBox, which is what makes the static_cast further down
        // valid.
        ui::TextBox* box = i == DateEntree ? new ui::DateBox(ui::controlName(QStringLiteral("Text1"), i), page)
                                           : new ui::TextBox(ui::controlName(QStringLiteral("Text1"), i), page);
        box->setFont(ui::palette::textFont());
        if (length > 0)
            box->setMaxLength(length);
        // Boxes sit 30 twips above their caption line and are 330 tall against the caption's 300.
        ui::placeTwips(box, left + x, top + y - 30, w, 330);
        // The form's eventFilter sees every Text1 box, for the focus selection, the arrow moves
        // and the copies check.
        box->installEventFilter(this);
        text1_[i] = box;
        return box;
    };

    // Left column.
    makeLabel(kText1[Inventaire], 0, 0, kLabel);
    // At most five digits for the inventory number. The call number below takes up to ten
    // characters through Filtre_Numero.
    makeBox(Inventaire, kBox, 0, 950, 5)->setKeyFilter(digitsOnly);
    makeLabel(kText1[Cote], 2900, 0, 1050);
    makeBox(Cote, 3980, 0, 1250, 10)->setKeyFilter([](int code, QLineEdit*) { return Filtre_Numero(code); });
    makeLabel(kText1[Titre], 0, kRow, kLabel);
    makeBox(Titre, kBox, kRow, 3380, 40);
    makeLabel(kCombo2[Auteur], 0, 2 * kRow, kLabel);
    // Indexed by Text1 index: index 3 lands on row 3, index 4 on row 5 and index 5 on row 4. The
    // boxes are laid out out of index order, with row 2 left to the author list.
    const int rows[8] = {0, 0, 0, 3, 5, 4, 6, 7};  // the row of each box from Text1(3) on
    for (int i : {int(Tomes), int(Tome), int(Exemplaires)}) {
        makeLabel(kText1[i], 0, rows[i] * kRow, kLabel);
        makeBox(i, kBox, rows[i] * kRow, 800, 5)->setKeyFilter(digitsOnly);
    }
    makeLabel(kText1[DateEntree], 0, 6 * kRow, kLabel);
    auto* date = static_cast<ui::DateBox*>(makeBox(DateEntree, kBox, 6 * kRow, 1300, 10));
    // The date box's keys are filtered through wireDateBox with Filtre_Touche_Date_Annee, not
    // through setKeyFilter.
    common::wireDateBox(date, {.keys = Filtre_Touche_Date_Annee});
    makeLabel(kText1[Prix], 0, 7 * kRow, kLabel);
    // The filter is handed the box's current text along with the key, so the whole value can be
    // judged and not just the key.
    makeBox(Prix, kBox, 7 * kRow, 1300, 10)->setKeyFilter([](int code, QLineEdit* box) {
        int key = code;
        return Filtre_Decimal_Simple(box->text(), key);
    });

    // Right column.
    const int right = 5450;
    auto* frame = new ui::Frame3D(QStringLiteral("SSFrame1"),
                                  arabic ? QString::fromUtf8("اللـغـة") : QStringLiteral("Langue"), page);
    frame->setFont(ui::palette::labelFont());
    // Starts 90 twips above the form's top, so the frame sits level with the first row of the left
    // column.
    ui::placeTwips(frame, left + right, top - 90, 3900, 1020);
    const char* const optionsF[4] = {"Arabe", "Français", "Anglais", "Autre"};
    const char* const optionsA[4] = {"عـربـية", "أجـنـبـية", "Anglais", "Autre"};
    for (int i = 0; i < 4; ++i) {
        options_[i] = new QRadioButton(QString::fromUtf8(arabic ? optionsA[i] : optionsF[i]), frame);
        options_[i]->setObjectName(ui::controlName(QStringLiteral("SSOption1"), i));
        // The Arabic captions stand taller than the Latin ones: room under the frame's title.
        ui::placeTwips(options_[i], 150 + (i % 2) * 1850, 340 + (i / 2) * 320, 1750, 300);
    }
    // A fresh form shows the first option until show() sets one.
    options_[0]->setChecked(true);

    // Built here because they are not in kText1. Their captions register as Label1 6 and 7.
    const Field year{6, "Année d'édition", "سنة النشر", false};
    const Field place{7, "Lieu d'édition", "مكان النشر", false};
    makeLabel(year, right, 1020, 1600);
    // Not a Text1 box. The year is limited to four digits and the place to thirty characters.
    annee_ = new ui::TextBox(QStringLiteral("Text2_2"), page);
    annee_->setMaxLength(4);
    annee_->setKeyFilter(digitsOnly);
    ui::placeTwips(annee_, left + right + 1650, top + 990, 800, 330);
    makeLabel(place, right, 1020 + kRow, 1600);
    lieu_ = new ui::TextBox(QStringLiteral("Text2_3"), page);
    lieu_->setMaxLength(30);
    ui::placeTwips(lieu_, left + right + 1650, top + 990 + kRow, 2250, 330);
    for (ui::TextBox* box : {annee_, lieu_}) {
        box->setFont(ui::palette::textFont());
        box->installEventFilter(this);
    }
    connect(annee_, &QLineEdit::returnPressed, lieu_, [this] { lieu_->setFocus(); });

    auto makeCombo = [&](int kind, int x, int y, int w) {
        auto* c = new ui::KeyedCombo(ui::controlName(QStringLiteral("Combo2"), kind), page);
        c->setFont(ui::palette::textFont());
        // Right-to-left for every list, whatever the language.
        c->setLayoutDirection(Qt::RightToLeft);
        ui::placeTwips(c, left + x, top + y - 30, w, 330);
        combos_[kind] = c;
        auto* b = new QToolButton(page);
        b->setObjectName(ui::controlName(QStringLiteral("SSCommand1"), kind));
        b->setIcon(QIcon(ui::picture(QStringLiteral("ajouter"), 16)));
        // The add button takes no focus, so Tab never stops on it.
        b->setFocusPolicy(Qt::NoFocus);
        ui::placeTwips(b, left + x + w + 50, top + y - 30, 400, 330);
        // The form only signals the kind. The window decides what the click does, for example
        // through editTitleList.
        connect(b, &QToolButton::clicked, this, [this, kind] { emit listButtonClicked(kind); });
        buttons_[kind] = b;
    };
    makeCombo(Auteur, kBox, 2 * kRow, 2930);
    for (int kind : {int(Editeur), int(Collection), int(Theme)}) {
        // For kind 0 the row is 1020 + 2 × 420 = 1860, just below the year at 1020 and the place
        // at 1440.
        const int y = 1020 + (2 + kind) * kRow;
        // Their short labels leave the lists room for a publisher's whole name.
        makeLabel(kCombo2[kind], right, y, 1200);
        makeCombo(kind, right + 1250, y, 2200);
    }

    // For an existing title, the inventory number, call number and copy count are shown but cannot
    // be typed.
    if (!newTitle) {
        for (int i : {int(Inventaire), int(Cote), int(Exemplaires)})
            text1_[i]->setEnabled(false);
    }
}

QLabel* TitleForm::label(int index) const
{
    const auto it = labels_.find(index);
    // Null for an index that was never built.
    return it == labels_.end() ? nullptr : it->second;
}

void TitleForm::showList(int kind, const RefNames& list, int position)
{
    ui::KeyedCombo* c = combos_[kind];
    c->clear();
    for (const NameEntry& e : list.entries())
        c->addEntry(e.name, e.num);
    // The position is clamped into the list: 9 on a five-entry list selects 4, and an empty list
    // selects nothing (-1).
    c->setCurrentIndex(c->count() > 0 ? std::clamp(position, 0, c->count() - 1) : -1);
}

void TitleForm::show(const TitleEntry& e, const TitleLists& lists)
{
    for (int i = 0; i < 8; ++i)
        text1_[i]->setText(e.text1[size_t(i)]);
    annee_->setText(e.annee);
    lieu_->setText(e.lieu);
    for (int k = 0; k < 4; ++k)
        showList(k, lists.list(k), e.choix[size_t(k)]);
    // Out-of-range languages are clamped here as well, so options_ is never indexed past its four
    // entries.
    options_[std::clamp(e.langue, 0, 3)]->setChecked(true);
}

TitleEntry TitleForm::read() const
{
    TitleEntry e;
    for (int i = 0; i < 8; ++i)
        e.text1[size_t(i)] = text1_[i]->text();
    e.annee = annee_->text();
    e.lieu = lieu_->text();
    for (int k = 0; k < 4; ++k)
        e.choix[size_t(k)] = std::max(0, combos_[k]->currentIndex());
    e.langue = 0;
    // The last checked option wins. If none is checked, langue stays 0.
    for (int i = 0; i < 4; ++i)
        if (options_[i]->isChecked())
            e.langue = i;
    return e;
}

void TitleForm::setMoves(std::map<int, int> down, std::map<int, int> up)
{
    down_ = std::move(down);
    up_ = std::move(up);
    // Only entries of down get an Enter connection. Up has no Enter counterpart.
    for (const auto& [from, to] : down_)
        connect(text1_[from], &QLineEdit::returnPressed, this, [this, from = from] { move(from, down_); });
}

void TitleForm::move(int from, const std::map<int, int>& moves)
{
    // A box with no entry in the map keeps the focus.
    const auto it = moves.find(from);
    if (it != moves.end())
        text1_[it->second]->setFocus(Qt::TabFocusReason);
}

bool TitleForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<ui::TextBox*>(watched);
    if (!box)
        return QObject::eventFilter(watched, event);
    int index = -1;
    // Stays -1 for the year and place boxes, which then get only the focus selection.
    for (int i = 0; i < 8; ++i)
        if (text1_[i] == box)
            index = i;
    switch (event->type()) {
    case QEvent::FocusIn: {
        QPointer<ui::TextBox> b(box);
        // Deferred to the next turn of the event loop, so the selection lands after the box's own
        // focus handling. QPointer skips it if the box is gone by then.
        QTimer::singleShot(0, box, [b] {
            if (b)
                b->setSelection(0, 60);
        });
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (index >= 0 && key == Qt::Key_Down) {
            move(index, down_);
            // The arrow is consumed, so the box does not handle it too.
            return true;
        }
        if (index >= 0 && key == Qt::Key_Up) {
            move(index, up_);
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing focus to another window, a popup or the menu bar does not count as leaving, so
        // switching windows does not trigger the copies check.
        const bool leaving = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                             reason != Qt::MenuBarFocusReason;
        // Only on a new title, where the copy count can be typed. An empty count brings the
        // message and then the focus back to the box.
        if (newTitle_ && index == Exemplaires && leaving && box->text().trimmed().isEmpty()) {
            QPointer<ui::TextBox> b(box);
            // Deferred so that the message and the refocus happen after the current focus change
            // has finished.
            QTimer::singleShot(0, box, [b] {
                if (!b)
                    return;
                ui::message(QStringLiteral("Le nombre d'exemplaires est obligatoire"), ui::Buttons::Ok,
                            ui::Icon::Information, QStringLiteral("EL SORVANE"));
                b->setFocus(Qt::OtherFocusReason);
            });
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lib
