// Every grid of Sorvane that lists a card or a call number shows one of ten characters whole, and
// the chooser and the registers of subscribers a surname and a first name of twenty letters, in
// French and in Arabic, at the size of their windows.
#include "test_loans_fixture.h"

#include "library/books/book_cards_window.h"
#include "library/books/book_chooser_window.h"
#include "library/books/book_register_window.h"
#include "library/loans/subscriber_chooser_window.h"
#include "library/loans/subscriber_register_window.h"
#include "library/loans/subscriber_window.h"
#include "library/stats/loan_statement_window.h"
#include "library/stats/overdue_window.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QStyle>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The fixture holds the widest values the grids must show: ten-character cards and call number,
// and a surname and a first name of exactly twenty letters each.
class IdentifiersWhole : public LoansTest {
protected:
    void SetUp() override
    {
        LoansTest::SetUp();
        subscriber = addSubscriber({.carte = QStringLiteral("MW20250417"),
                                    .nom = QStringLiteral("OULED BENABDERRAHMAN"),
                                    .prenom = QStringLiteral("Mohamed El Amine Ali"),
                                    .classe = 2});
        // This subscriber is marked removed, with its own twenty-letter names, for the grids that
        // list removed subscribers.
        addSubscriber({.carte = QStringLiteral("MW20250419"),
                       .nom = QStringLiteral("BOUABDELLAH BENAISSA"),
                       .prenom = QStringLiteral("Fatima Zohra Nour El"),
                       .classe = 1,
                       .suppr = true});
        addTitle(QStringLiteral("MW20250418"), QStringLiteral("Histoire de l'Algérie contemporaine"), 1, hugo, roman);
        // The loan links the subscriber to the title, so the loan grids have a row, and by
        // 2025-03-15 it is past due for the overdue grid.
        addLoan(QStringLiteral("MW20250417"), QStringLiteral("MW20250418"), QDate(2025, 2, 1));
    }
    qint64 subscriber = 0;
};

// The loans of a subscriber, or the borrowers of a title, listed for the card or call number typed.
std::unique_ptr<QWidget> statementOf(lib::stats::Member member, const QString& typed)
{
    // member says whether the typed text is a card or a call number, and cmdAfficher fills the
    // grid from it.
    auto w = std::make_unique<lib::stats::LoanStatementWindow>(member);
    w->load();
    w->statement().setTyped(typed);
    w->cmdAfficher();
    return w;
}

struct GridCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> open;
    QList<int> whole;  // the columns of the identifiers and the names
};

TEST_F(IdentifiersWhole, EveryGridShowsThemWhole)
{
    const QString subscriberNum = QString::number(subscriber);
    // Wraps a factory so the window is built and loaded before it is shown; the result converts to
    // a QWidget pointer, the type every case returns.
    const auto loaded = [](auto make) {
        return [make]() -> std::unique_ptr<QWidget> {
            auto w = make();
            w->load();
            return w;
        };
    };
    // Each case names its grid, opens it loaded, and lists the columns whose text must fit whole.
    const GridCase cases[] = {
        {"subscriber register", loaded([] { return std::make_unique<lib::J_abon>(); }), {1, 2, 3}},
        {"re-admission", loaded([] { return std::make_unique<lib::Reintegr>(); }), {1, 2, 3}},
        {"subscriber chooser", loaded([] { return std::make_unique<lib::rech_abon>(); }), {0, 1, 2}},
        {"overdue loans",
         [] {
             auto w = std::make_unique<lib::stats::retard>();
             w->load(QDate(2025, 3, 15));
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {1, 4}},
        {"loans of a subscriber", [] { return statementOf(lib::stats::Member::Subscriber, QStringLiteral("MW20250417")); }, {1}},
        {"borrowers of a title", [] { return statementOf(lib::stats::Member::Title, QStringLiteral("MW20250418")); }, {1}},
        {"subscriber file",
         [subscriberNum] {
             // The subscriber file opens on the subscriber whose number is in Texte_Temp_2.
             globals::Texte_Temp_2 = subscriberNum;
             auto w = std::make_unique<lib::Abonnes>();
             w->load();
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {0}},
        {"book register", loaded([] { return std::make_unique<lib::J_livres>(); }), {1}},
        {"book chooser",
         loaded([] {
             // The book chooser lists what this query in Texte_Temp_1 selects: the titles not
             // removed, ordered by inventory number.
             globals::Texte_Temp_1 = QStringLiteral("select * from livre where suppr = False order by n_inscri");
             return std::make_unique<lib::rech_livre>();
         }),
         {0}},
        {"book cards", loaded([] { return std::make_unique<lib::edit_fich>(); }), {1}},
    };
    // Each grid is checked in French (-1) and in Arabic (1), because the columns must hold the
    // texts of both.
    for (const int language : {-1, 1}) {
        globals::Langue_Courante = std::int16_t(language);
        for (const GridCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (language == 1 ? ", Arabic" : ""));
            const std::unique_ptr<QWidget> w = c.open();
            w->show();
            // Lets the shown window lay out before the widths are measured.
            QCoreApplication::processEvents();
            auto* grid = w->findChild<ui::Grid*>(QStringLiteral("Grid1"));
            ASSERT_NE(grid, nullptr);
            // The text as the cell lays it out, between the cell's margins.
            const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
            const QFontMetricsF metrics(grid->font());
            bool listed = false;
            for (int r = 0; r < grid->rowCount(); ++r)
                for (const int col : c.whole) {
                    const QString text = grid->text(r, col);
                    // At least one cell must show a fixture identifier, so an empty grid cannot
                    // pass.
                    listed = listed || text.contains(QStringLiteral("MW2025041"));
                    EXPECT_GE(grid->columnWidth(col), int(std::ceil(metrics.horizontalAdvance(text))) + margin)
                        << text.toStdString();
                }
            EXPECT_TRUE(listed);
            // Nothing to scroll sideways.
            int sum = 0;
            for (int col = 0; col < grid->columnCount(); ++col)
                sum += grid->columnWidth(col);
            // The columns together fit the viewport, so there is no sideways scroll, and the
            // window fits a 1024-pixel-wide screen.
            EXPECT_LE(sum, grid->viewport()->width());
            EXPECT_LE(w->frameGeometry().width(), 1024);
        }
    }
    // Restores French for the tests that follow.
    globals::Langue_Courante = -1;
}

}  // namespace
