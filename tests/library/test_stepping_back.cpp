// Every face of every Sorvane window that holds a panel or a date box, in French and in Arabic:
// Escape steps back one level (the panel in front closes as its stop does, then the window leaves
// as its quit does) and the title bar's close leaves the window as its quit does, whatever the
// focus holds, and nothing typed is kept.
#include "test_loans_fixture.h"

#include "library/books/book_cards_window.h"
#include "library/books/book_chooser_window.h"
#include "library/books/book_register_window.h"
#include "library/books/new_title_window.h"
#include "library/books/title_window.h"
#include "library/lists/classes.h"
#include "library/lists/list_editor.h"
#include "library/loans/new_subscriber_window.h"
#include "library/loans/subscriber_chooser_window.h"
#include "library/loans/subscriber_register_window.h"
#include "library/loans/subscriber_window.h"
#include "library/stats/activity_window.h"
#include "library/stats/loan_statement_window.h"
#include "library/stats/monthly_window.h"
#include "library/stats/overdue_window.h"
#include "support/rows.h"
#include "support/stepping_back.h"

#include <QTabWidget>

namespace {

using testsupport::clickOn;
using testsupport::Face;
using testsupport::OpenWindow;
using testsupport::WindowFaces;

// The fixture adds one subscriber and two titles. An open loan of H2 lets the subscriber's file
// offer its return face. The ids of E1 and H1 are kept so the file windows can receive them.
class SteppingBack : public LoansTest {
protected:
    void SetUp() override
    {
        LoansTest::SetUp();
        subscriber = addSubscriber({.carte = "E1", .nom = "BENALI", .prenom = "Karim", .classe = 2});
        title = addTitle(QStringLiteral("H1"), QStringLiteral("Notre-Dame de Paris"), 2, hugo, roman);
        addTitle(QStringLiteral("H2"), QStringLiteral("Les Misérables"), 1, hugo, roman);
        // An open loan, so that the subscriber's file offers its return.
        addLoan(QStringLiteral("E1"), QStringLiteral("H2"), QDate(2025, 3, 1));
    }

    // What the program keeps: the rows of every table a face could write.
    static QStringList written()
    {
        // Each table's name is placed before its rows, so any row a face kept shows up under its
        // table when two snapshots differ.
        QStringList out;
        for (const char* t : {"abonne", "pret", "livre", "inscri", "Auteurs", "Themes", "Classes"})
            out << QString::fromLatin1(t) << testsupport::tableRows(globals::Base_Principale, QString::fromLatin1(t));
        return out;
    }

    // These hold the ids returned by addSubscriber and addTitle. They are handed to the file
    // windows as text through Texte_Temp_2.
    qint64 subscriber = 0, title = 0;
};

template <class W>
W* as(QWidget* w)
{
    // The cast is not checked, so callers must pass a widget that really is a W.
    return static_cast<W*>(w);
}

// The window, made after its opener's hand-over, then loaded as its opener loads it.
template <class W>
OpenWindow opened(std::function<void()> handOver, std::function<void(W*)> load)
{
    // The hand-over runs before make_unique, so the globals it sets are already in place when W is
    // built. Empty functions are skipped.
    return {[handOver] {
                if (handOver)
                    handOver();
                return std::make_unique<W>();
            },
            [load](QWidget* w) {
                if (load)
                    load(as<W>(w));
            }};
}

std::function<void(QWidget*)> clicks(std::initializer_list<const char*> names)
{
    // The names are copied into a vector because an initializer_list's array does not outlive this
    // call, while the returned lambda does.
    const std::vector<const char*> all(names);
    return [all](QWidget* w) {
        for (const char* n : all)
            clickOn(w, n);
    };
}

std::function<void(QWidget*)> onTab(const char* command, const char* tabs, int index)
{
    // The tab is chosen only after the command has been clicked, so the face opens on the given
    // tab index of the named QTabWidget.
    return [command, tabs, index](QWidget* w) {
        clickOn(w, command);
        w->findChild<QTabWidget*>(QString::fromLatin1(tabs))->setCurrentIndex(index);
    };
}

std::vector<WindowFaces> everyWindow(qint64 subscriber, qint64 title)
{
    // The test's today, 15 March 2025, falls after the open loan of 1 March 2025.
    const QDate today(2025, 3, 15);
    // Each call builds a hand-over that sets Texte_Temp_2 when run. The subscriber file gets E1's
    // id, and the new-subscriber window gets -1.
    const auto handOver = [](const QString& num) { return [num] { globals::Texte_Temp_2 = num; }; };
    const auto oneSubscriber = handOver(QString::number(subscriber));
    return {
        {"subscriber file",
         opened<lib::Abonnes>(oneSubscriber, [](lib::Abonnes* w) { w->load(); }),
         {{"the file", {}, nullptr, nullptr, "Text1_0"},
          {"class", clicks({"Image2_8"}), "SSPanel2", "Image1_1"},
          {"book search", onTab("SSCommand1_0", "SSTab2", 0), "SSTab2", "Image2_5"},
          {"loan", onTab("SSCommand1_0", "SSTab2", 1), "SSTab2", "Image2_4"},
          {"return", clicks({"SSCommand1_1"}), "SSPanel3", "Image2_6", "Text1_11"}}},
        {"new subscriber",
         opened<lib::Abonne_N>(handOver(QStringLiteral("-1")), [](lib::Abonne_N* w) { w->load(); }),
         {{"the entry", {}, nullptr, nullptr, "Text1_0"}, {"class", clicks({"Image2_2"}), "SSPanel2", "Image1_1"}}},
        {"new title", opened<lib::livres_N>({}, [](lib::livres_N* w) { w->load(); }), {{"the entry"}}},
        {"title file",
         opened<lib::livres>(handOver(QString::number(title)), [](lib::livres* w) { w->load(); }),
         {{"the file"}}},
        {"subscriber register",
         opened<lib::J_abon>({}, [](lib::J_abon* w) { w->load(); }),
         {{"the register"}, {"criteria", clicks({"Image1_3"}), "SSPanel1", "Image2_1"}}},
        {"re-admission",
         opened<lib::Reintegr>({}, [](lib::Reintegr* w) { w->load(); }),
         {{"the register"}, {"criteria", clicks({"Image1_3"}), "SSPanel1", "Image2_1"}}},
        {"book register",
         opened<lib::J_livres>({}, [](lib::J_livres* w) { w->load(); }),
         {{"the register"},
          {"criteria", clicks({"Image1_3"}), "SSPanel1", "Image2_1"},
          {"print", clicks({"Image1_4"}), "SSPanel2", "Image3_1"}}},
        {"subscriber chooser",
         opened<lib::rech_abon>({}, [](lib::rech_abon* w) { w->load(); }),
         {{"the list"}, {"criteria", clicks({"Image1_0"}), "SSPanel1", "Image2_1", "Text1_0"}}},
        {"book chooser",
         opened<lib::rech_livre>(
             [] { globals::Texte_Temp_1 = QStringLiteral("select * from livre where suppr = False order by n_inscri"); },
             [](lib::rech_livre* w) { w->load(); }),
         {{"the list"}, {"search", clicks({"SSCommand1_0"}), "SSPanel1", "Image2_1"}}},
        {"book cards",
         opened<lib::edit_fich>({}, [](lib::edit_fich* w) { w->load(); }),
         {{"the window"}, {"filter", clicks({"Image2_2"}), "SSPanel1", "Image1_1"}}},
        {"authors",
         opened<lib::F_2>([] { globals::Mode_Dialogue = globals::Genre_Liste::Auteurs; }, {}),
         {{"the list"}, {"new author", clicks({"Image2_0"}), "SSPanel2", "Image1_1", "Text1_0"}}},
        {"classes",
         opened<lib::F_Classe>({}, {}),
         {{"the list"}, {"new class", clicks({"Image2_0"}), "SSPanel2", "Image1_1", "Text1_0"}}},
        {"overdue loans",
         opened<lib::stats::retard>({}, [today](lib::stats::retard* w) { w->load(today); }),
         {{"the list"}, {"another date", clicks({"Image1_1"}), "SSPanel1", "Image2_1"}}},
        {"loans of a subscriber",
         {[] { return std::make_unique<lib::stats::LoanStatementWindow>(lib::stats::Member::Subscriber); }},
         {{"the choice", [](QWidget* w) { as<lib::stats::LoanStatementWindow>(w)->load(); }, "SSFrame1", "Image1_1"}}},
        {"monthly report",
         opened<lib::stats::F_Rapp2>({}, {}),
         {{"the month", [today](QWidget* w) { as<lib::stats::F_Rapp2>(w)->load(today); }, "SSPanel2", "Image1_1",
           "Text1"}}},
        {"activity report",
         opened<lib::stats::F_Rapp>({}, {}),
         {{"the criteria", [today](QWidget* w) { as<lib::stats::F_Rapp>(w)->load(today); }, "SSPanel2", "Image1_1"}}},
    };
}

TEST_F(SteppingBack, EveryFaceOfEveryWindow)
{
    // A language of -1 means French and 1 means Arabic. everyWindow is rebuilt inside the loop, so
    // every window is made after the language is set.
    for (const int language : {-1, 1}) {
        globals::Langue_Courante = language;
        for (const WindowFaces& w : everyWindow(subscriber, title)) {
            SCOPED_TRACE(language == 1 ? "Arabic" : "French");
            testsupport::checkSteppingBack(w, [] { return written(); });
        }
    }
    // The language is set back to French so that later tests start from it.
    globals::Langue_Courante = -1;
}

}  // namespace
