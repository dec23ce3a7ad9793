#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/os/os.h"
#include "platform/ui/entry.h"
#include "platform/ui/lists.h"

using namespace ui;

namespace {

// Stand-ins for the programs' own procedures: a date filter by position, the slash mask and a
// length check.
int dateKey(int key, QLineEdit* box)
{
    if (key == 8)
        return key;
    const auto in = [key](char lo, char hi) { return key >= lo && key <= hi; };
    switch (box->text().size()) {
    case 0: return in('0', '3') ? key : 0;
    case 1:
    case 4: return in('0', '9') ? key : 0;
    case 3: return in('0', '1') ? key : 0;
    default: return key;
    }
}
QString slashMask(const QString& t)
{
    const qsizetype n = t.trimmed().size();
    return n == 2 || n == 5 ? t + "/" : t;
}
int lengthCheck(const QString& t) { return t.size() < 10 ? 1 : 0; }

// A first letter a..z (and the codes after it up to 132) is raised; a comma becomes a point.
int capitalFirst(int key, QLineEdit* box)
{
    if (box->text().trimmed().isEmpty() && key >= 97 && key <= 132)
        return key - 32;
    return key;
}
int decimal(int key, QLineEdit* box)
{
    if (key > 32) {
        if (key == ',')
            return box->text().contains('.') ? 0 : '.';
        if (!QString("1234567890.-").contains(QChar(key)))
            return 0;
        if (key == '.' && box->text().contains('.'))
            return 0;
    }
    return key == 32 ? 0 : key;
}

void press(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent ev(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &ev);
}
void typeKeys(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        press(w, c.toUpper().unicode(), QString(c));
}
void paste(QWidget* w, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    press(w, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
}
// Types, then pastes when there is something to paste.
void enter(TextBox& box, KeyFilter filter, const QString& typed, const QString& pasted)
{
    if (filter)
        box.setKeyFilter(std::move(filter));
    typeKeys(&box, typed);
    if (!pasted.isEmpty())
        paste(&box, pasted);
}

DateBox* makeDateBox(QWidget* parent)
{
    auto* box = new DateBox("Text1_0", parent);
    box->setMask(slashMask);
    box->setKeyFilter(dateKey);
    box->setLeaveCheck(lengthCheck);
    return box;
}

}  // namespace

TEST(TextBox, FilterDropsOrChangesTypedAndPastedKeys)
{
    struct Case {
        const char* name;
        KeyFilter filter;
        QString typed;
        QString pasted;
        QString expected;
    } cases[] = {
        {"capital first, typed", capitalFirst, "ab", "", "Ab"},
        {"capital first, pasted", capitalFirst, "", "ab", "Ab"},
        {"capital first, code 123", capitalFirst, "{", "", "["},
        {"decimal, typed", decimal, "1,5,2 x", "", "1.52"},
        {"decimal, pasted", decimal, "", "-1,5.2 a", "-1.52"},
        {"decimal, paste stops at line break", decimal, "", "12\n34", "12"},
        {"arabic passes a filter that only changes latin", capitalFirst, "", "باب", "باب"},
    };
    for (const Case& c : cases) {
        TextBox box("Text1_1");
        enter(box, c.filter, c.typed, c.pasted);
        EXPECT_EQ(box.text(), c.expected) << c.name;
    }
}

// A box at its maximum length takes nothing more and says so with a beep, whether the character
// is typed or pasted, with or without a key filter; a selection it replaces makes room.
TEST(TextBox, FullBoxRefusesAloud)
{
    struct Case {
        const char* name;
        KeyFilter filter;
        QString typed;
        QString pasted;
        QString expected;
        int beeps;
    } cases[] = {
        {"typed up to the length", nullptr, "123456", "", "123456", 0},
        {"typed beyond, no filter", nullptr, "1234567", "", "123456", 1},
        {"typed beyond, filtered", decimal, "1001.25", "", "1001.2", 1},
        {"pasted beyond, no filter", nullptr, "", "1001.25", "1001.2", 1},
        {"pasted beyond, filtered: one beep", decimal, "", "1001.2567", "1001.2", 1},
        {"a refused key on a full box is no cut", decimal, "123456x", "", "123456", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextBox box("Text1_7");
        box.setMaxLength(6);
        const int before = os::beepCount();
        enter(box, c.filter, c.typed, c.pasted);
        EXPECT_EQ(box.text(), c.expected);
        EXPECT_EQ(os::beepCount() - before, c.beeps);
        // Typed over a selection, the box takes the key.
        box.selectAll();
        typeKeys(&box, "9");
        EXPECT_EQ(box.text(), "9");
        EXPECT_EQ(os::beepCount() - before, c.beeps);
    }
}

TEST(TextBox, BackspaceReachesTheFilterAndWorks)
{
    TextBox box("Text1_1");
    QList<int> seen;
    box.setKeyFilter([&](int key, QLineEdit*) { seen << key; return key; });
    typeKeys(&box, "ab");
    press(&box, Qt::Key_Backspace, "\b");
    EXPECT_EQ(box.text(), "a");
    EXPECT_EQ(seen, (QList<int>{'a', 'b', 8}));
    // Keys without a character are not key presses for the filter.
    press(&box, Qt::Key_Left, QString());
    EXPECT_EQ(seen.size(), 3);
}

// A box is white on whatever ground it stands, a panel's grey or orange included, and light grey
// while disabled; a colour the program gives the box itself wins.
TEST(TextBox, WhiteOnAnyGroundGreyWhenLocked)
{
    const QColor grounds[] = {QColor(192, 192, 192), QColor(255, 224, 192)};
    for (const QColor& ground : grounds) {
        QWidget panel;
        // A box made before the panel takes its colours, and boxes made after.
        auto* early = new TextBox("Text1_0", &panel);
        QPalette pal = panel.palette();
        pal.setColor(QPalette::Window, ground);
        pal.setColor(QPalette::Base, ground);
        panel.setPalette(pal);
        auto* late = new TextBox("Text1_1", &panel);
        auto* date = new DateBox("Text1_2", &panel);
        for (QLineEdit* box : {static_cast<QLineEdit*>(early), static_cast<QLineEdit*>(late),
                               static_cast<QLineEdit*>(date)}) {
            EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white)) << ground.name().toStdString();
            EXPECT_EQ(box->palette().color(QPalette::Inactive, QPalette::Base), QColor(Qt::white));
            box->setEnabled(false);
            EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::Base), QColor(192, 192, 192));
        }
        QPalette own = late->palette();
        own.setColor(QPalette::Base, Qt::yellow);
        late->setPalette(own);
        EXPECT_EQ(late->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::yellow));
    }
}

TEST(DateBox, TypedDateIsMaskedAndFilteredByPosition)
{
    QWidget w;
    DateBox* box = makeDateBox(&w);
    typeKeys(box, "4");  // tens of the day above 3: dropped
    EXPECT_EQ(box->text(), "");
    typeKeys(box, "25");
    EXPECT_EQ(box->text(), "25/");
    EXPECT_EQ(box->cursorPosition(), 3);
    typeKeys(box, "2");  // tens of the month above 1: dropped
    typeKeys(box, "12");
    EXPECT_EQ(box->text(), "25/12/");
    typeKeys(box, "2024x");  // from the sixth character on, everything passes; 10 at most
    EXPECT_EQ(box->text(), "25/12/2024");
}

// Two boxes holding refused dates: leaving the first for the second brings the focus back to
// the first, once, without the second being checked as the focus leaves it; a box whose window
// closes is not checked.
TEST(DateBox, ARefusedBoxTakesTheFocusBackWithoutCheckingItsNeighbour)
{
    QWidget w;
    DateBox* boxes[2] = {makeDateBox(&w), makeDateBox(&w)};
    int rejected[2] = {};
    for (int i : {0, 1}) {
        boxes[i]->move(0, 40 * i);
        boxes[i]->setLeaveCheck(lengthCheck, true);
        boxes[i]->setText(QStringLiteral("12/05/"));
        QObject::connect(boxes[i], &DateBox::rejected, [&rejected, i] { ++rejected[i]; });
    }
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    boxes[0]->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(boxes[0]->hasFocus());

    boxes[1]->setFocus(Qt::TabFocusReason);
    for (int turn = 0; turn < 5; ++turn)
        QApplication::processEvents();
    EXPECT_TRUE(boxes[0]->hasFocus());
    EXPECT_EQ(rejected[0], 1);
    EXPECT_EQ(rejected[1], 0);
    EXPECT_EQ(boxes[0]->text(), "12/05/");

    w.hide();
    for (int turn = 0; turn < 5; ++turn)
        QApplication::processEvents();
    EXPECT_EQ(rejected[0], 1);
}

TEST(DateBox, PastedTextGoesThroughTheKeyHookAndTheMask)
{
    QWidget w;
    DateBox* box = makeDateBox(&w);
    paste(box, "x4 25122024");
    EXPECT_EQ(box->text(), "25/12/2024");
}

// The check runs once the focus change is over, and a refused text stays to be corrected.
TEST(DateBox, LeavingWithAnInvalidDateKeepsItAndRejectsIt)
{
    QWidget w;
    DateBox* box = makeDateBox(&w);
    int rejected = 0;
    QObject::connect(box, &DateBox::rejected, [&] { ++rejected; });
    typeKeys(box, "1205");
    ASSERT_EQ(box->text(), "12/05/");

    // Switching to another window is not leaving the box.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &away);
    QCoreApplication::processEvents();
    EXPECT_EQ(rejected, 0);

    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &tab);
    EXPECT_EQ(rejected, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->text(), "12/05/");
    EXPECT_EQ(rejected, 1);

    box->clear();
    typeKeys(box, "01012024");
    EXPECT_EQ(box->leave(), 0);
    EXPECT_EQ(box->text(), "01/01/2024");
}

// A chosen name longer than its box shows its beginning and an ellipsis, in a box written
// right to left too; a name that fits shows whole.
TEST(KeyedCombo, ALongNameShowsItsBeginning)
{
    struct Case {
        const char* name;
        Qt::LayoutDirection direction;
        int width;
        bool whole;
    };
    const Case cases[] = {{"NarrowRightToLeft", Qt::RightToLeft, 90, false},
                          {"NarrowLeftToRight", Qt::LeftToRight, 90, false},
                          {"WideRightToLeft", Qt::RightToLeft, 400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::KeyedCombo combo(QStringLiteral("Combo2_0"));
        combo.setLayoutDirection(c.direction);
        combo.addEntry(QString(), -1);
        combo.addEntry(QStringLiteral("Casbah Editions"), 7);
        combo.resize(c.width, 24);
        combo.selectKey(7);
        const QString shown = combo.shownText();
        if (c.whole) {
            EXPECT_EQ(shown, "Casbah Editions");
        } else {
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Cas"))) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        }
    }
}
