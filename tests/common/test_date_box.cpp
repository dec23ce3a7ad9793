// The one date box: the typed key sequences every box of both programs answers alike, and the
// period's boxes that wait for their last day before they check what is typed.
#include "common/window_designs/date_box.h"
#include "platform/ui/entry.h"
#include "platform/ui/message.h"
#include "support/date_boxes.h"

#include <gtest/gtest.h>

namespace {

class DateBox : public ::testing::Test {
protected:
    ui::MessageInterceptor messages;
};

TEST_F(DateBox, AnswersEveryTypedSequence)
{
    QWidget window;
    common::wireDateBox(new ui::DateBox(QStringLiteral("Text1"), &window));
    testsupport::checkEveryDateBox(&window, QStringLiteral("a bare box"));
}

TEST_F(DateBox, APeriodChecksItsBoxesOnceItsLastDayIsTyped)
{
    QWidget window;
    ui::DateBox* boxes[2] = {new ui::DateBox(QStringLiteral("Text1_0"), &window),
                             new ui::DateBox(QStringLiteral("Text1_1"), &window)};
    for (ui::DateBox* b : boxes)
        common::wireDateBox(b, {.checkWhen = [&boxes] { return !boxes[1]->text().trimmed().isEmpty(); }});
    testsupport::typeDateKeys(boxes[0], "31042024");
    EXPECT_EQ(boxes[0]->leave(), 0);
    EXPECT_EQ(boxes[0]->text(), "31/04/2024");
    EXPECT_EQ(messages.count(), 0);
    testsupport::typeDateKeys(boxes[1], "01052024");
    EXPECT_EQ(boxes[0]->leave(), 1);
    EXPECT_EQ(boxes[0]->text(), "31/04/2024");
    EXPECT_EQ(messages.last().text, "Date incorrecte");
}

// The filter a program hands decides the keys; the rest of the box stays the same.
TEST_F(DateBox, TakesTheProgramsKeyFilter)
{
    QWidget window;
    auto* box = new ui::DateBox(QStringLiteral("Text1"), &window);
    common::wireDateBox(box, {.keys = [](const QString&, int& key) { return key = key == '9' ? 0 : key; }});
    testsupport::typeDateKeys(box, "19129");
    EXPECT_EQ(box->text(), "11/2");
}

}  // namespace
