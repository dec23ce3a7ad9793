/*
 * Builds and runs the movement journal window: a heading, three picture commands, a grid bound to
 * the Journal member, and a raised frame holding the two period boxes. load() fills the boxes with
 * a proposed period and shows only the frame. list() asks the journal to search the typed period
 * and, once rows are listed, hides the frame and brings back print and the period command.
 * runCommand routes print, quit and another period, the last bringing the frame back. showJournal
 * shows the window modally only after load() succeeded.
 */
#include "inventory/stock/journal_window.h"

#include "common/window_designs/date_box.h"
#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/window_designs/register_window.h"
#include "common/texts/text_format.h"
#include "common/texts/typed_dates.h"
#include "inventory/stock/movements.h"
#include "inventory/stock/stock.h"
#include "inventory/stock/window_parts.h"
#include "platform/ui/labels.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace stock {

namespace {

// Wide enough for the names beside amounts and quantities shown whole.
constexpr int kWidth = 13800, kHeight = 7800;

// Every refusal in this window is a critical message with only an OK button.
void refuse(const QString& text, const QString& title)
{
    ui::message(text, ui::Buttons::Ok, ui::Icon::Critical, title);
}

}  // namespace

// The language is read once here and passed to every bilingual caption built below.
JournalWindow::JournalWindow(QWidget* parent) : ui::Window(parent), arabic_(globals::Langue_Courante == 1)
{
    setObjectName(QStringLiteral("periode_perm"));
    setBlankTitle(2);
    setSizeTwips(kWidth, kHeight);
    ui::setColors(this, Qt::black, ui::palette::lightGrey);
    setAutoFillBackground(true);
    build();
}

void JournalWindow::build()
{
    auto* heading = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    heading->setCaption(tr2(arabic_, "Récap périodique d'inventaire Permanent", "سجل الجرد"));
    heading->captionLabel()->setFont(ui::palette::largeFont());
    ui::setColors(heading->captionLabel(), ui::palette::darkRed);
    ui::placeTwips(heading, 120, 120, kWidth - 240, 500);
    ui::label(this, QStringLiteral("Label44"), QStringLiteral("(Inventaire Permanent)"), (kWidth - 3000) / 2, 660, 3000,
              320, kCentredCaption);

    // The first number of each entry is the index runCommand receives (0 print, 2 other dates, 1
    // quit). The created commands are stored in commands_ by that index.
    commandRow(this, arabic_,
               {{0, "imprimer", "Imprimer", " طباعة ", 360},
                {2, "rechercher", "Autres dates", " تغيير التاريخ ", 1860},
                {1, "quitter", "Quiter", " مـغادرة ", 3360}},
               1400,
               [this](int index) { runCommand(index); }, commands_.data());

    grid_ = new ui::Grid(QStringLiteral("Grid1"), 8, this);
    grid_->setFont(ui::palette::textFont());
    grid_->setBackground(ui::palette::lightYellow);
    // The grid shows the rows of journal_, so a successful search in list() is what fills it.
    showListing(grid_, journal_, arabic_);
    ui::placeTwips(grid_, 360, 2250, kWidth - 720, kHeight - 2450);
    // The two groups over the columns: the entries (3 to 5) and the exits (6 and 7).
    QLabel* entries =
        ui::label(this, QStringLiteral("Label1_2"), tr2(arabic_, "Entrees", "الـمصدر"), 360, 1950, 0, 320, kCentredCaption);
    QLabel* exits =
        ui::label(this, QStringLiteral("Label1_5"), tr2(arabic_, "Sortie", "خروجه"), 360, 1950, 0, 320, kCentredCaption);
    grid_->placeOver(entries, 3, 5);
    grid_->placeOver(exits, 6, 7);
    // A single click highlights the whole row. A double click does the same and then reopens the
    // period frame, the same path as the "Autres dates" command.
    const auto wholeRow = [this](int row) { grid_->highlightRow(row); };
    connect(grid_, &ui::Grid::rowClicked, this, wholeRow);
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this, wholeRow](int row) {
        wholeRow(row);
        runCommand(2);
    });

    // The period frame sits centred over the grid. It is shown by load() and command 2 and hidden
    // once a period is listed.
    frame_ = new QFrame(this);
    frame_->setObjectName(QStringLiteral("Frame1"));
    frame_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame_->setAutoFillBackground(true);
    ui::setColors(frame_, Qt::black, ui::palette::lightGrey);
    ui::placeTwips(frame_, (kWidth - 4200) / 2, 2700, 4200, 2200);
    ui::label(frame_, QStringLiteral("Label3"), QStringLiteral("Période"), 200, 150, 2000, 320, kCaption);
    ui::label(frame_, QStringLiteral("Label4_0"), QStringLiteral("du"), 200, 650, 500, 320, kCaption);
    ui::label(frame_, QStringLiteral("Label4_1"), QStringLiteral("Au"), 200, 1100, 500, 320, kCaption);
    // Box 0 takes the start date and box 1 the end date, each at most 10 characters, stacked 450
    // twips apart.
    for (int i = 0; i < 2; ++i) {
        auto* b = new ui::DateBox(ui::controlName(QStringLiteral("Text1"), i), frame_);
        b->setFont(ui::palette::textFont());
        b->setMaxLength(10);
        ui::placeTwips(b, 800, 620 + 450 * i, 1400, 340);
        dates_[size_t(i)] = b;
    }
    // The start is checked on leaving only once an end is typed.
    common::wireDateBox(dates_[0], {.checkWhen = [this] { return !dates_[1]->text().trimmed().isEmpty(); }});
    // The end box uses the same condition, so an empty end box is not checked when left, and the
    // empty text reaches the journal's search.
    common::wireDateBox(dates_[1], {.checkWhen = [this] { return !dates_[1]->text().trimmed().isEmpty(); }});
    // Enter in the start box moves on to the end box rather than listing.
    connect(dates_[0], &QLineEdit::returnPressed, this, [this] { dates_[1]->setFocus(); });
    auto* ok = new QPushButton(QStringLiteral("OK"), frame_);
    ok->setObjectName(QStringLiteral("SSCommand2"));
    ui::placeTwips(ok, 2600, 600, 1300, 420);
    // A refused search leaves the frame open for another attempt.
    connect(ok, &QPushButton::clicked, this, [this] { list(); });
    auto* quit = new QPushButton(tr2(arabic_, "Quiter", " مـغادرة "), frame_);
    quit->setObjectName(QStringLiteral("SSCommand1"));
    ui::placeTwips(quit, 2600, 1150, 1300, 420);
    // Quitting from the frame closes the window without listing anything.
    connect(quit, &QPushButton::clicked, this, [this] { unload(); });
    ui::installHoverReset(this);
}

// Nothing is read when the yearly database is closed. An empty proposed start leaves the boxes as
// they were. An engine error is shown and returns false, so showJournal never shows the window.
bool JournalWindow::load()
{
    if (!globals::Base_Exercice.isOpen()) {
        refuse(QStringLiteral("Base de données non ouverte"), QStringLiteral("ATTENTION"));
        return false;
    }
    try {
        const std::pair<QString, QString> period = Journal::proposedPeriod();
        if (!period.first.isEmpty()) {
            dates_[0]->setText(period.first);
            dates_[1]->setText(period.second);
        }
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return false;
    }
    // Print and "another period" stay hidden until a period is listed.
    commands_[0]->hide();
    commands_[2]->hide();
    frame_->show();
    return true;
}

bool JournalWindow::list()
{
    // Any outcome other than Listed leaves the frame and the commands as they are.
    if (journal_.search(dates_[0]->text(), dates_[1]->text()) != common::FilterOutcome::Listed)
        return false;
    frame_->hide();
    for (int i : {0, 2})
        commands_[size_t(i)]->show();
    return true;
}

void JournalWindow::runCommand(int index, const PrintTarget& target)
{
    switch (index) {
    case 0:
        try {
            // The print takes the journal's own period and rows, so it matches the last successful
            // search. An engine error is shown and the window stays open.
            printJournal(journal_.first(), journal_.last(), journal_.rows(), target);
        } catch (const db::Error& e) {
            common::showEngineError(e);
        }
        break;
    case 1: unload(); break;
    case 2:
        // This gives the same state load() leaves: frame on top, print and period commands hidden,
        // focus in the start box.
        frame_->show();
        frame_->raise();
        commands_[0]->hide();
        commands_[2]->hide();
        dates_[0]->setFocus();
        break;
    default: break;
    }
}

void showJournal(QWidget* parent)
{
    // The window lives on the stack, and showModal returns only when it is closed.
    JournalWindow w(parent);
    if (w.load())
        w.showModal();
}

}  // namespace stock
