// What every window of Sorvane does the one way: each of its date boxes answers the typed key
// sequences alike, with the library's own date-key filter, in French and in Arabic; Escape and the
// title bar's close leave as its quit command does.
#include "test_loans_fixture.h"

#include "library/books/book_cards_window.h"
#include "library/books/book_chooser_window.h"
#include "library/books/book_register_window.h"
#include "library/books/new_title_window.h"
#include "library/books/title_window.h"
#include "library/lists/class_init.h"
#include "library/lists/classes.h"
#include "library/lists/list_editor.h"
#include "library/loans/loan_conditions.h"
#include "library/loans/new_subscriber_window.h"
#include "library/loans/subscriber_chooser_window.h"
#include "library/loans/subscriber_register_window.h"
#include "library/loans/subscriber_window.h"
#include "library/shell/archive_window.h"
#include "library/shell/guide.h"
#include "library/shell/repair_window.h"
#include "library/stats/activity_window.h"
#include "library/stats/loan_statement_window.h"
#include "library/stats/monthly_window.h"
#include "library/stats/numbers.h"
#include "library/stats/overdue_window.h"
#include "support/date_boxes.h"
#include "support/widgets.h"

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

// Escape and the title bar's close run the window's quit command in every window, Escape once the
// panels it opens with are closed.
TEST_F(WindowHabits, EscapeAndTheTitleBarsCloseLeaveAsTheQuitCommandDoes)
{
    using testsupport::inMode;
    using testsupport::loaded;
    using testsupport::OpenedWindow;
    // A subscriber and a title: the registers and the choosers open on their lists.
    addSubscriber({.carte = "E1", .nom = "BENALI", .prenom = "Amine", .classe = 1});
    addTitle(QStringLiteral("R001"), QStringLiteral("Les Misérables"), 2, hugo);
    const OpenedWindow windows[] = {
        {"book register", loaded([] { return std::make_unique<lib::J_livres>(); })},
        {"subscriber register", loaded([] { return std::make_unique<lib::J_abon>(); })},
        {"re-admission", loaded([] { return std::make_unique<lib::Reintegr>(); })},
        {"new title", loaded([] { return std::make_unique<lib::livres_N>(); })},
        {"title file", loaded([] { return std::make_unique<lib::livres>(); })},
        {"new subscriber", loaded([] { return std::make_unique<lib::Abonne_N>(); })},
        {"subscriber file", loaded([] { return std::make_unique<lib::Abonnes>(); })},
        {"subscriber chooser", loaded([] { return std::make_unique<lib::rech_abon>(); })},
        {"book chooser", loaded([] {
             // The statement of the books to choose from, as the opener hands it over.
             globals::Texte_Temp_1 = QStringLiteral("select * from livre where suppr = False order by n_inscri");
             return std::make_unique<lib::rech_livre>();
         })},
        {"book cards", loaded([] { return std::make_unique<lib::edit_fich>(); })},
        {"loan conditions", [] { return std::make_unique<lib::F_Cond_Pret>(); }},
        // These four open with their criteria in front: the first Escape closes them.
        {"activity report", loaded([] { return std::make_unique<lib::stats::F_Rapp>(); }), 2},
        {"monthly report", loaded([] { return std::make_unique<lib::stats::F_Rapp2>(); }), 2},
        {"overdue loans", loaded([] { return std::make_unique<lib::stats::retard>(); })},
        {"loans of a subscriber",
         loaded([] { return std::make_unique<lib::stats::LoanStatementWindow>(lib::stats::Member::Subscriber); }), 2},
        {"loans of a title",
         loaded([] { return std::make_unique<lib::stats::LoanStatementWindow>(lib::stats::Member::Title); }), 2},
        {"numbers", [] { return std::make_unique<lib::stats::Fnombres>(); }},
        {"classes", [] { return std::make_unique<lib::F_Classe>(); }},
        {"authors", inMode(globals::Genre_Liste::Auteurs, [] { return std::make_unique<lib::F_2>(); })},
        {"class initialisation", [] { return std::make_unique<lib::F_Init>(); }},
        {"archive", inMode(globals::Mode_Archive::Archiver, [] { return std::make_unique<lib::F_Arch2>(); })},
        {"import", inMode(globals::Mode_Archive::Importer, [] { return std::make_unique<lib::F_Arch2>(); })},
        {"repair", [] { return std::make_unique<lib::Mecano2>(); }},
        {"guide", [] { return std::make_unique<lib::Guide>(); }},
        // (`class`: the title lists' enumerator lib::Auteur hides the window's name.)
        {"author", [] { return std::make_unique<class lib::Auteur>(); }},
    };
    for (const OpenedWindow& w : windows)
        testsupport::checkLeftByKeys(w);
}

}  // namespace
