/*
 * J_livres owns its BookRegister and hands it by reference to FicheWindow, which runs the shared
 * register behaviour. Commands arrive by index through runCommand. The "Numéro" page filters by
 * call number, and the "Divers" page filters by title, author and theme; both hand the register's
 * filter result to afterCriteria. Nouveau and Modifier put a key in globals::Texte_Temp_2, open an
 * entry window through openNew_ or openTitle_, then let the register take in what came back.
 * Printing hides the criteria panel and the commands until validatePrint or cancelPrint brings the
 * commands back.
 */
#include "library/books/book_register_window.h"

#include "common/state/globals.h"
#include "library/books/new_title_window.h"
#include "library/books/title_window.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace lib {

J_livres::J_livres(QWidget* parent) : J_livres(std::make_unique<BookRegister>(), parent) {}

// The base is built first, from *books. Moving the unique_ptr into books_ keeps the same object,
// so the reference FicheWindow holds stays valid for the window's life.
J_livres::J_livres(std::unique_ptr<BookRegister> books, QWidget* parent)
    : FicheWindow(*books, bookRegisterLook(), parent), books_(std::move(books))
{
    // These default entry windows capture this; setEntryWindows can replace both before a command
    // runs.
    openNew_ = [this] { showNewTitle(this); };
    openTitle_ = [this] { showTitle(this); };
    buildCriteria();
    whiteBoxes(this);
    // The print panel's pictures close it whatever the print did.
    if (auto* go = printPanel()->findChild<ui::PictureCommand*>(QStringLiteral("Image3_0")))
        go->setAction([this] { validatePrint(); });
    if (auto* close = printPanel()->findChild<ui::PictureCommand*>(QStringLiteral("Image3_1")))
        close->setAction([this] { cancelPrint(); });
}

void J_livres::buildCriteria()
{
    // Validating this page calls applyCote.
    QWidget* numero = addCriteriaPage(QStringLiteral("Numéro"), QStringLiteral("SSTab1_0"), 2, 3, [this] { applyCote(); });
    auto* coteLabel = new QLabel(QStringLiteral("Cote"), numero);
    coteLabel->setObjectName(QStringLiteral("Label1_13"));
    coteLabel->setFont(ui::palette::labelFont());
    ui::placeTwips(coteLabel, 240, 400, 900, 300);
    cote_ = new ui::TextBox(QStringLiteral("Text1_1"), numero);
    cote_->setMaxLength(10);
    cote_->setFont(ui::palette::textFont());
    // Only lowercase ASCII letters are shifted up, so 'b' (98) becomes 'B' (66); digits,
    // punctuation and accented letters pass unchanged.
    cote_->setKeyFilter([](int code, QLineEdit*) { return code >= 'a' && code <= 'z' ? code - 32 : code; });
    ui::placeTwips(cote_, 1200, 370, 1500, 330);

    QWidget* divers = addCriteriaPage(QStringLiteral("Divers"), QStringLiteral("SSTab1_1"), 4, 5, [this] { applyCriteria(); });
    criteria_ = std::make_unique<TitleCriteria>(divers, TitleCriteriaLook{.checks = true,
                                                                          .captionBase = QStringLiteral("SSCheck1"),
                                                                          .titleName = QStringLiteral("Text1_0"),
                                                                          .captionLeft = 150,
                                                                          .captionTop = 150,
                                                                          .captionWidth = 1100,
                                                                          .inputLeft = 1300,
                                                                          .inputTop = 150,
                                                                          .inputWidth = 3700,
                                                                          .rightToLeftLists = true});
}

// The lists are filled and the grid refreshed even when the load fails, so the window shows what
// the register holds after the error rather than older content.
bool J_livres::load()
{
    const bool ok = books_->load();
    criteria_->fill(books_->authors(), books_->themes());
    refreshGrid();
    return ok;
}

void J_livres::setEntryWindows(std::function<void()> newTitle, std::function<void()> title)
{
    openNew_ = std::move(newTitle);
    openTitle_ = std::move(title);
}

void J_livres::runCommand(int index)
{
    // Indices 0 to 5 match the command pictures in order; any other index is ignored.
    switch (index) {
    case 0: cmdNouveau(); break;
    case 1: cmdModifier(); break;
    case 2: cmdSupprimer(); break;
    case 3: cmdFiltre(); break;
    case 4: cmdImprimer(); break;
    case 5: cmdQuitter(); break;
    default: break;
    }
}

void J_livres::cmdNouveau()
{
    // The window leaves "-1" here whenever nothing is saved, so afterNew sees "-1" unless a save
    // handed back a new Num.
    globals::Texte_Temp_2 = QStringLiteral("-1");
    openNew_();
    // The row goes to the end; the chosen row and its highlight stay.
    if (books_->afterNew())
        grid_->setEnabled(true);
}

void J_livres::cmdModifier()
{
    // An empty key means there is no title to modify, so no window opens and afterModify does not
    // run.
    const auto key = books_->titleToModify();
    if (!key)
        return;
    globals::Texte_Temp_2 = QString::number(*key);
    openTitle_();
    books_->afterModify();
}

void J_livres::cmdSupprimer()
{
    // The row is chosen again only for an actual deletion; any other outcome leaves the grid's
    // choice as it was.
    if (books_->deleteChosen() == BookRegister::Deletion::Deleted)
        chooseRow(books_->chosen());
}

void J_livres::cmdFiltre()
{
    openCriteria();
}

void J_livres::cmdImprimer()
{
    // While the print panel is up, the commands stay hidden; cancelPrint is what shows them again.
    criteriaPanel()->hide();
    showCommands(false);
    printPanel()->raise();
    printPanel()->show();
}

void J_livres::cmdQuitter()
{
    unload(0);
}

void J_livres::applyCote()
{
    afterCriteria(books_->filterCote(cote_->text()));
}

void J_livres::applyCriteria()
{
    // The title box counts only while it is checked; the lists count once chosen.
    const QString title = criteria_->check(0)->isChecked() ? criteria_->title()->text() : QString();
    // An unchecked title box counts as an empty title, whatever text it still holds.
    afterCriteria(books_->filterCriteria(title, criteria_->author(), criteria_->theme()));
}

bool J_livres::print(bool arabic, report::Destination destination, const QString& outputPath)
{
    return books_->printCatalogue(arabic, destination, outputPath, this);
}

void J_livres::validatePrint(const QString& pdfPath)
{
    // cancelPrint runs whatever runPrint did, so the panel always closes after a validation.
    runPrint(pdfPath);
    cancelPrint();
}

void J_livres::cancelPrint()
{
    printPanel()->hide();
    showCommands(true);
}

}  // namespace lib
