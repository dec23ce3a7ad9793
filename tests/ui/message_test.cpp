/*
 * Tests the message layer three ways. A MessageInterceptor answers boxes from its queue of
 * scripted answers, then from each box's default button, and records every message. With nested
 * interceptors the inner one answers, and the outer one resumes its own queue once the inner is
 * destroyed. The Hourglass wait cursor nests. The parametrised suite shows real boxes, reads each
 * one from a zero-delay timer that runs inside the box's modal loop, then rejects the box so
 * message returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QCursor>
#include <QMessageBox>
#include <QTimer>

#include "platform/ui/message.h"

using namespace ui;

TEST(Message, InterceptorAnswersFromScriptThenDefaultsAndRecordsEverything)
{
    setProgramTitle("El_tarvel");
    MessageInterceptor in{Answer::No};
    // The one scripted No answers this box whatever its buttons; every later call finds the script
    // empty.
    EXPECT_EQ(message("Confirmer supression de ligne N°  3", Buttons::YesNo, Icon::Question, "Confirmation"),
              Answer::No);
    // Script used up: the default button answers.
    EXPECT_EQ(message("Saisie incomplète", Buttons::Ok, Icon::Critical, "ATTENTION"), Answer::Ok);
    // With the script empty, YesNo answers Yes and YesNoDefaultNo answers No, so the default
    // follows the buttons argument.
    EXPECT_EQ(message("q", Buttons::YesNo), Answer::Yes);
    EXPECT_EQ(message("q", Buttons::YesNoDefaultNo), Answer::No);
    // Called with its text alone, the box offers Ok and answers it.
    EXPECT_EQ(message("Cette fiche ne peut pas être supprimée"), Answer::Ok);

    // Every call is recorded, scripted or defaulted alike: five calls give five records, in call
    // order.
    ASSERT_EQ(in.count(), 5);
    const MessageRecord first = in.messages()[0];
    EXPECT_EQ(first.text, QString("Confirmer supression de ligne N°  3"));
    EXPECT_EQ(first.title, QString("Confirmation"));
    EXPECT_EQ(first.icon, Icon::Question);
    EXPECT_EQ(first.buttons, Buttons::YesNo);
    EXPECT_EQ(first.answer, Answer::No);
    EXPECT_EQ(in.messages()[1].icon, Icon::Critical);
    // No title of its own: the program's.
    EXPECT_EQ(in.last().title, QString("El_tarvel"));
    EXPECT_EQ(in.last().icon, Icon::None);
    // The program title is process-wide; clearing it keeps later tests from inheriting it.
    setProgramTitle(QString());
}

TEST(Message, NestedInterceptorAnswersAndOuterResumes)
{
    MessageInterceptor outer{Answer::Yes};
    {
        MessageInterceptor inner{Answer::Cancel};
        EXPECT_EQ(message("inner", Buttons::YesNoCancel), Answer::Cancel);
        // The inner interceptor took this box, so the outer one counts nothing until the inner is
        // gone.
        EXPECT_EQ(inner.count(), 1);
    }
    // Scripting after the inner one has gone adds to the outer queue: the outer's first Yes still
    // answers first, then this No.
    outer.script(Answer::No);
    EXPECT_EQ(message("a", Buttons::YesNo), Answer::Yes);
    EXPECT_EQ(message("b", Buttons::YesNo), Answer::No);
    EXPECT_EQ(outer.count(), 2);
}

TEST(Hourglass, NestsAndRestoresAndReleasesOnce)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        Hourglass outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            Hourglass inner;
            // A second release of the same guard does nothing, and the outer guard's wait cursor
            // is still set.
            inner.release();
            inner.release();
            EXPECT_NE(QApplication::overrideCursor(), nullptr);
        }
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The box as shown: its direction and its buttons' language follow its text, whatever the
// interface's language.
struct ShownCase {
    const char* name;
    const char* text;
    Buttons buttons;
    Qt::LayoutDirection direction;
    QStringList captions;  // in the box's order of standard buttons
};

class MessageShown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(MessageShown, TakesDirectionAndButtonsFromItsText)
{
    const ShownCase& c = GetParam();
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    QStringList captions;
    // With zero delay the lambda runs only once message has entered the box's modal loop, so the
    // active modal widget is the box itself.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        direction = box->layoutDirection();
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        box->reject();
    });
    message(QString::fromUtf8(c.text), c.buttons);
    EXPECT_EQ(direction, c.direction);
    // Sorting both lists makes the check independent of the order in which the box lists its
    // buttons.
    captions.sort();
    QStringList expected = c.captions;
    expected.sort();
    EXPECT_EQ(captions, expected);
}

const ShownCase kShown[] = {
    {"French", "Saisie incomplète", Buttons::Ok, Qt::LeftToRight, {"OK"}},
    {"FrenchQuestion", "Confirmer suppression ?", Buttons::YesNo, Qt::LeftToRight, {"&Oui", "&Non"}},
    {"Arabic", "تأكـيد  انـتهاء  الـحـصـة", Buttons::YesNo, Qt::RightToLeft, {"نعم", "لا"}},
    {"ArabicWithFileName", "لا يوجد الملف /home/ecole/ARCHIVES/invent.MDB", Buttons::OkCancel, Qt::RightToLeft,
     {"موافق", "إلغاء"}},
    {"MostlyFrenchWithArabicWord", "Menu --> Inventaire Permanent  -  الـجـرد الـدائـم", Buttons::Ok,
     Qt::LeftToRight, {"OK"}},
};

INSTANTIATE_TEST_SUITE_P(Message, MessageShown, ::testing::ValuesIn(kShown),
                         [](const auto& info) { return std::string(info.param.name); });
