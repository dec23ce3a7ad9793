// The boxes, reference lists and language options of a title, as the new-title window and the
// correction tab of the title window show them, with their typing rules: digit boxes, the call
// number in capitals without blanks, the date box with its mask and check on leaving, the price
// box, the moves of Enter and the arrows, and the list buttons that open the list editor F_2.
#pragma once

#include "library/books/title_entry.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QLabel;
class QRadioButton;
class QToolButton;
class QWidget;

namespace ui {
class DateBox;
class Frame3D;
class KeyedCombo;
class TextBox;
}  // namespace ui

namespace lib {

// Shows F_2 on the list of kind `genre` modally over `parent` (Mode_Dialogue set first).
void openListEditor(std::int16_t genre, QWidget* parent);
// For tests: replaces the list editor (nothing replaced while `show` is empty).
void replaceListEditor(std::function<void(std::int16_t)> show);

// The top both title windows share: the light orange ground of a window `widthTwips` wide, the
// boxed heading with its shadow, and the save and quit pictures at its top right (the quit is
// the window's, for Escape and the title bar's close).
void buildTitleWindowTop(QWidget* window, int widthTwips, const QString& heading, const QString& headingName,
                         const QString& shadowName, std::function<void()> save, std::function<void()> quit);

// Runs a reading of a list again; an engine error is reported and false returned.
bool readListAgain(const std::function<void()>& read);

class TitleForm : public QObject {
    Q_OBJECT
public:
    // The form on `page`, its left column from (left, top). `newTitle`: the inventory number,
    // call number and copies can be typed (else they are shown only).
    TitleForm(QWidget* page, int left, int top, bool newTitle);

    ui::TextBox* text1(int i) const { return text1_[i]; }
    ui::TextBox* text2(int i) const { return i == 2 ? annee_ : lieu_; }
    ui::KeyedCombo* combo(int kind) const { return combos_[kind]; }
    QToolButton* listButton(int kind) const { return buttons_[kind]; }
    QRadioButton* option(int i) const { return options_[i]; }
    QLabel* label(int index) const;

    // Fills the four lists and the boxes.
    void show(const TitleEntry& e, const TitleLists& lists);
    // One list again, on the position given.
    void showList(int kind, const RefNames& list, int position);
    // The boxes, choices and option as the user left them.
    TitleEntry read() const;
    // Enter and Down move the focus along `down`, Up along `up` (Text1 indices).
    void setMoves(std::map<int, int> down, std::map<int, int> up);

signals:
    void listButtonClicked(int kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void move(int from, const std::map<int, int>& moves);
    ui::TextBox* text1_[8] = {};
    ui::TextBox* annee_ = nullptr;
    ui::TextBox* lieu_ = nullptr;
    ui::KeyedCombo* combos_[4] = {};
    QToolButton* buttons_[4] = {};
    QRadioButton* options_[4] = {};
    std::map<int, QLabel*> labels_;
    std::map<int, int> down_, up_;
    bool newTitle_ = false;
};

// A list button of either title window (`Title` is NewTitle or TitleFile): the entry as typed
// is kept, F_2 edits list `kind` over `window`, and the list is read again and shown with the
// entry's choice. An engine error leaves the list shown as it was.
template <class Title>
void editTitleList(Title& title, TitleForm& form, int kind, QWidget* window)
{
    title.entry = form.read();
    openListEditor(std::int16_t(kind), window);
    if (readListAgain([&] { title.reloadList(kind); }))
        form.showList(kind, title.lists().list(kind), title.entry.choix[size_t(kind)]);
}

}  // namespace lib
