// What every window of Sorvane does the one way: each of its date boxes answers the typed key
// sequences alike, with the library's own date-key filter, in French and in Arabic.
#include "test_loans_fixture.h"

#include "library/books/new_title_window.h"
#include "library/books/title_window.h"
#include "library/loans/new_subscriber_window.h"
#include "library/loans/subscriber_window.h"
#include "library/stats/activity_window.h"
#include "library/stats/overdue_window.h"
#include "support/date_boxes.h"

#include <functional>
#include <memory>

namespace {

class WindowHabits : public LoansTest {};

struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

TEST_F(WindowHabits, EveryDateBoxAnswersTheTypedSequences)
{
    const WindowCase windows[] = {
        {"new subscriber", [] { return std::make_unique<lib::Abonne_N>(); }},
        {"subscriber file", [] { return std::make_unique<lib::Abonnes>(); }},
        {"new title", [] { return std::make_unique<lib::livres_N>(); }},
        {"title file", [] { return std::make_unique<lib::livres>(); }},
        {"overdue loans", [] { return std::make_unique<lib::stats::retard>(); }},
        {"activity report", [] { return std::make_unique<lib::stats::F_Rapp>(); }},
    };
    for (const int language : {-1, 1}) {
        globals::Langue_Courante = language;
        for (const WindowCase& w : windows) {
            const std::unique_ptr<QWidget> window = w.make();
            testsupport::checkEveryDateBox(window.get(), QString::fromLatin1(w.name) +
                                                             (language == 1 ? QStringLiteral(", Arabic") : QString()));
        }
    }
}

}  // namespace
