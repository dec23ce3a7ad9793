// Every date box of Sorvane holding a refused day, in French and in Arabic: leaving its window or
// its panel says nothing and closes it, and every command that saves the day refuses it with the
// date message.
#include "test_loans_fixture.h"

#include "library/books/new_title_window.h"
#include "library/books/title_window.h"
#include "library/loans/new_subscriber_window.h"
#include "library/loans/subscriber_window.h"
#include "library/stats/activity_window.h"
#include "library/stats/overdue_window.h"
#include "support/date_boxes.h"

#include <QTabWidget>

#include <vector>

namespace {

using testsupport::OpenWindow;
using testsupport::RefusedDateCase;

// Fixture that adds one subscriber and one title, so the subscriber-file and title-file windows
// have an existing row to load.
class RefusedDates : public LoansTest {
protected:
    void SetUp() override
    {
        LoansTest::SetUp();
        subscriber = addSubscriber({.carte = "E1", .nom = "BENALI", .prenom = "Karim", .classe = 2});
        title = addTitle(QStringLiteral("H1"), QStringLiteral("Notre-Dame de Paris"), 2, hugo, roman);
    }
    // Row ids of the added subscriber and title; they stay zero until SetUp fills them.
    qint64 subscriber = 0, title = 0;
};

// Unchecked static_cast: callers must pass the widget that the matching factory built.
template <class W>
W* as(QWidget* w)
{
    return static_cast<W*>(w);
}

// Every window of Sorvane that holds a date box, with the faces that show its boxes.
struct DateWindow {
    const char* name;
    // The factory that builds the window, paired with the call that loads it.
    OpenWindow window;
    // The date boxes of this window, each with the buttons that leave it and the buttons that save
    // it.
    QList<RefusedDateCase> boxes;
};

// The ids are turned into text once, here, and are handed to each window only when its factory
// runs.
std::vector<DateWindow> dateWindows(qint64 subscriber, qint64 title)
{
    const QString subscriberNum = QString::number(subscriber), titleNum = QString::number(title);
    // The returned lambda copies num and writes it to globals::Texte_Temp_2 when called, so each
    // window reads its own id, not the id left by the window built before it.
    const auto handOver = [](const QString& num) { return [num] { globals::Texte_Temp_2 = num; }; };
    const auto newSubscriber = handOver(QStringLiteral("-1"));
    const auto oneSubscriber = handOver(subscriberNum);
    const auto oneTitle = handOver(titleNum);
    return {
        {"new subscriber",
         {[newSubscriber] {
              newSubscriber();
              return std::make_unique<lib::Abonne_N>();
          },
          [](QWidget* w) { as<lib::Abonne_N>(w)->load(); }},
         {{.box = "Text1_6", .leave = {"Image2_1"}, .take = {"Image2_0"}}}},
        {"subscriber file",
         {[oneSubscriber] {
              oneSubscriber();
              return std::make_unique<lib::Abonnes>();
          },
          [](QWidget* w) { as<lib::Abonnes>(w)->load(); }},
         {{.box = "Text1_6", .leave = {"Image2_1"}, .take = {"Image2_0"}},
          {.box = "Text1_10",
           .open =
               [](QWidget* w) {
                   as<lib::Abonnes>(w)->cmdNouveauPret();
                   // cmdNouveauPret runs before the tab switch; index 1 of SSTab2 is the part this
                   // case expects leaving Image2_4 to close.
                   w->findChild<QTabWidget*>("SSTab2")->setCurrentIndex(1);
               },
           .leave = {"Image2_4"},
           .closes = "SSTab2",
           .take = {"Image2_2"}}}},
        {"new title",
         {[] { return std::make_unique<lib::livres_N>(); }, [](QWidget* w) { as<lib::livres_N>(w)->load(); }},
         {{.box = "Text1_6", .leave = {"Image2_1"}, .take = {"Image2_0"}}}},
        {"title file",
         {[oneTitle] {
              oneTitle();
              return std::make_unique<lib::livres>();
          },
          [](QWidget* w) { as<lib::livres>(w)->load(); }},
         {{.box = "Text1_6", .leave = {"Image2_1"}, .take = {"Image2_0"}}}},
        {"overdue loans",
         {[] { return std::make_unique<lib::stats::retard>(); },
          [](QWidget* w) { as<lib::stats::retard>(w)->load(QDate(2025, 3, 15)); }},
         {{.box = "Text1",
           .open = [](QWidget* w) { as<lib::stats::retard>(w)->cmdAutreDate(); },
           .leave = {"Image2_1"},
           .closes = "SSPanel1"},
          {.box = "Text1",
           .open = [](QWidget* w) { as<lib::stats::retard>(w)->cmdAutreDate(); },
           .leave = {"Image1_2"}}}},
        {"activity report",
         {[] { return std::make_unique<lib::stats::F_Rapp>(); },
          [](QWidget* w) { as<lib::stats::F_Rapp>(w)->load(QDate(2025, 3, 15)); }},
         {{.box = "Text1_1", .leave = {"Image1_1"}, .closes = "SSPanel2"},
          {.box = "Text1_1", .leave = {"Image2_2"}}}},
    };
}

// Each case in French and in Arabic.
template <class Check>
void inBothLanguages(const std::vector<DateWindow>& windows, Check check)
{
    // With -1 the case name has no suffix (French) and with 1 it gets ", Arabic", so every window
    // and box is checked once in each language.
    for (const int language : {-1, 1}) {
        globals::Langue_Courante = language;
        for (const DateWindow& w : windows)
            check(QString::fromLatin1(w.name) + (language == 1 ? ", Arabic" : ""), w);
    }
    // Puts the language back to -1, so tests that run afterwards start in French.
    globals::Langue_Courante = -1;
}

TEST_F(RefusedDates, NeitherHoldTheWindowNorReachASave)
{
    inBothLanguages(dateWindows(subscriber, title), [](const QString& name, const DateWindow& w) {
        // checkRefusedDates gets the name with its language suffix, so a failure names both the
        // window and the language.
        testsupport::checkRefusedDates(name, w.window, w.boxes);
    });
}

}  // namespace
