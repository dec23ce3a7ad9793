/*
 * Builds one window that lists loans either for one subscriber or for the borrowers of one title,
 * depending on the Member it is given. All lookups and listing happen in the LoanStatement held in
 * statement_; the window only copies that object's names and rows into its labels and grid. The
 * constructor builds two areas. The list panel holds the grid, its headings, the language choice
 * and the quit, print and other-choice commands. The choice frame sits over the panel and is where
 * the card or call number is typed, looked up or picked. load() fills the grid and raises the
 * frame. Afficher lists and closes the frame only on success, and Autre choix brings the frame
 * back with the panel disabled until it closes.
 */
#include "library/stats/loan_statement_window.h"

#include "library/base/key_filters.h"
#include "library/stats/window_parts.h"
#include "platform/ui/labels.h"

#include <QGroupBox>

namespace lib::stats {

namespace {

// The window's size and the grid's top-left corner, in twips. The grid's height is whatever
// kHeight leaves below kGridTop, less 300.
constexpr int kWidth = 11200, kHeight = 7200;
constexpr int kGridLeft = 240, kGridTop = 2100;

// The card or the call number whole; the names, or the title and its author, share what it leaves.
constexpr auto kCode = ui::ColumnKind::Code;
constexpr auto kName = ui::ColumnKind::Name;
// Seven columns, one under each heading built in the constructor. Their widths sum to 9420 twips,
// which fits the 11200-twip window with kGridLeft at 240.
const std::vector<ColumnLook> kColumns = {{600, true},  {1100, true, kCode}, {2240, false, kName}, {2240, false, kName},
                                          {1320, true}, {1320, true},        {600, true}};
// A subscriber's loans show titles of up to 40 characters beside their authors: the title takes
// the room the window has right of the grid and some of the dates'.
const std::vector<ColumnLook> kTitleColumns = {{600, true},  {1100, true, kCode}, {3300, false, kName},
                                               {2100, false, kName}, {1220, true}, {1220, true}, {600, true}};

// The names the window found or lists, sunk in white.
const ui::LabelLook kShown{.fore = ui::palette::darkRed, .back = Qt::white, .frame = QFrame::Panel | QFrame::Sunken};

}  // namespace

// The member is fixed here for the window's life. It only changes captions, object names, which
// name labels exist, the column widths and the key filter; the controls themselves are the same
// either way.
LoanStatementWindow::LoanStatementWindow(Member member, QWidget* parent) : ui::Window(parent), statement_(member)
{
    const bool subscriber = member == Member::Subscriber;
    setObjectName(subscriber ? QStringLiteral("statis1") : QStringLiteral("statis"));
    setBlankTitle();
    setSizeTwips(kWidth, kHeight);
    ui::setColors(this, Qt::black, ui::palette::lightGrey);
    setAutoFillBackground(true);

    // The list panel, covering the window.
    panel_ = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    ui::setColors(panel_, Qt::black, ui::palette::lightGrey);
    ui::placeTwips(panel_, 0, 0, kWidth, kHeight);
    ui::label(panel_, QStringLiteral("Label3_4"),
              subscriber ? QStringLiteral("Livres empruntés par l'abonné :")
                         : QStringLiteral("Abonnés ayant emprunté le titre :"),
              240, 200, 5200, 400, titleLook())
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A subscriber is named in one wide label, so listed_[1] stays null and showRows checks it
    // before writing. A title gets two labels, title and author, each with its caption.
    if (subscriber) {
        listed_[0] = ui::label(panel_, QStringLiteral("Label3_5"), QString(), 240, 700, 6000, 330, kShown);
    } else {
        ui::label(panel_, QStringLiteral("Label1_3"), QStringLiteral("Titre"), 240, 700, 800, 330);
        listed_[0] = ui::label(panel_, QStringLiteral("Label3_5"), QString(), 1100, 700, 5200, 330, kShown);
        ui::label(panel_, QStringLiteral("Label1_10"), QStringLiteral("Auteur"), 240, 1100, 800, 330);
        listed_[1] = ui::label(panel_, QStringLiteral("Label3_6"), QString(), 1100, 1100, 5200, 330, kShown);
    }
    // The same vector must drive both the grid and every heading, so that each heading's position
    // and width line up with its column.
    const std::vector<ColumnLook>& columns = subscriber ? kTitleColumns : kColumns;
    struct Heading {
        int index;
        const char* caption;
    };
    // Each entry pairs the number put into its control name with its caption. The array order is
    // the column order, so headings[c] is placed over column c.
    const Heading headings[7] = {{8, "Ordre"},
                                 {5, subscriber ? "Cote" : "N° Carte"},
                                 {4, subscriber ? "Titre" : "Nom"},
                                 {2, subscriber ? "Auteur" : "Prénom"},
                                 {6, "Prêt"},
                                 {7, "Restitution"},
                                 {9, "Nbre"}};
    grid_ = makeGrid(panel_, columns, kGridLeft, kGridTop, kHeight - kGridTop - 300);
    // The Dates heading spans columns 4 and 5 one level up. Its top is 660 above the grid and its
    // height 300, so it ends 360 above the grid, exactly where the single-column headings begin.
    grid_->placeOver(
        headingOver(panel_, QStringLiteral("Label1_1"), QStringLiteral("Dates"), columns, kGridLeft, kGridTop - 660, 4, 5, 300),
        4, 5);
    for (int c = 0; c < 7; ++c)
        grid_->placeOver(headingOver(panel_, ui::controlName(QStringLiteral("Label1"), headings[c].index),
                                     QString::fromUtf8(headings[c].caption), columns, kGridLeft, kGridTop - 360, c, c,
                                     360),
                         c, c);

    auto* languages = new QGroupBox(panel_);
    languages->setObjectName(QStringLiteral("Frame1"));
    ui::placeTwips(languages, kWidth - 4000, 150, 1500, 800);
    options_[0] = new QRadioButton(QStringLiteral("Arabe"), languages);
    options_[1] = new QRadioButton(QStringLiteral("Français"), languages);
    // Both buttons share the QGroupBox as parent, so Qt's auto-exclusivity lets only one be
    // checked. cmdImprimer reads options_[0].
    for (int i = 0; i < 2; ++i) {
        options_[i]->setObjectName(ui::controlName(QStringLiteral("SSOption1"), i));
        options_[i]->setFont(ui::palette::labelFont());
        ui::placeTwips(options_[i], 100, 80 + i * 340, 1300, 320);
    }
    options_[0]->setChecked(true);

    auto* panelHint = new ui::HintLabel(QStringLiteral("Label4_0"), panel_);
    const char* const roles[3] = {"quitter", "imprimer", "filtre"};
    const char* const hints[3] = {" Quitter ", " Imprimer ", " Autre choix "};
    // The actions are indexed with roles and hints, placed at x = 8900, 9600 and 10300 twips for
    // quit, print and other choice.
    const std::function<void()> actions[3] = {[this] { unload(); }, [this] { cmdImprimer(); },
                                              [this] { cmdAutreChoix(); }};
    for (int i = 0; i < 3; ++i)
        ui::pictureCommand(panel_, ui::controlName(QStringLiteral("Image2"), i), roles[i], kWidth - 2300 + i * 700, 250,
                           actions[i], {.hint = panelHint, .hintText = QString::fromUtf8(hints[i])});
    ui::installHoverReset(panel_);

    // The choice frame over the middle of the window.
    frame_ = new ui::Panel3D(QStringLiteral("SSFrame1"), this);
    ui::setColors(frame_, Qt::black, ui::palette::lightOrange);
    ui::placeTwips(frame_, 2300, 1800, 6600, 3300);
    ui::label(frame_, QStringLiteral("Label3_3"),
              subscriber ? QStringLiteral("Abonné ciblé :") : QStringLiteral("Livre ciblé :"), 240, 150, 4000, 400,
              titleLook())
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui::label(frame_, QStringLiteral("Label1_0"), subscriber ? QStringLiteral("Carte") : QStringLiteral("Cote"), 240,
              800, 1000, 330);
    box_ = new ui::TextBox(QStringLiteral("Text1"), frame_);
    box_->setFont(ui::palette::textFont());
    ui::placeTwips(box_, 1300, 770, 1600, 360);
    // A call number as printed on the book, as the loans' search takes it: capitals, no blank.
    if (!subscriber)
        box_->setKeyFilter([](int code, QLineEdit*) { return Filtre_Numero(code); });
    // textEdited fires only on the user's own edits, not on setText. That is why cmdChoisir
    // refreshes statement_ and the names itself after filling the box.
    connect(box_, &QLineEdit::textEdited, this, [this](const QString& t) {
        statement_.setTyped(t);
        showNames();
    });
    connect(box_, &QLineEdit::returnPressed, this, [this] { cmdChercher(); });
    if (subscriber) {
        // The card is also looked up when the box is left holding text.
        connect(box_, &QLineEdit::editingFinished, this, [this] {
            // Searches only when focus has really left, the box is not blank after trimming, and
            // no name is shown yet. Enter, already handled by returnPressed, and leaving after a
            // successful lookup therefore do not search again.
            if (!box_->hasFocus() && !box_->text().trimmed().isEmpty() && statement_.firstName().isEmpty() &&
                statement_.secondName().isEmpty())
                cmdChercher();
        });
    }
    ui::label(frame_, QStringLiteral("Label2_0"), subscriber ? QStringLiteral("Nom") : QStringLiteral("Titre"), 240,
              1350, 1000, 330);
    found_[0] = ui::label(frame_, QStringLiteral("Label3_0"), QString(), 1300, 1350, 5000, 330, kShown);
    ui::label(frame_, subscriber ? QStringLiteral("Label2_1") : QStringLiteral("Label3_1"),
              subscriber ? QStringLiteral("Prénom") : QStringLiteral("Auteur"), 240, 1800, 1000, 330);
    found_[1] = ui::label(frame_, subscriber ? QStringLiteral("Label3_1") : QStringLiteral("Label3_2"), QString(), 1300,
                          1800, 5000, 330, kShown);

    auto* frameHint = new ui::HintLabel(QStringLiteral("Label4_1"), frame_);
    const bool blanks = subscriber;  // the title's frame names its commands without blanks
    auto hintText = [blanks](const char* t) {
        const QString s = QString::fromUtf8(t);
        return blanks ? u' ' + s + u' ' : s;
    };
    ui::pictureCommand(frame_, QStringLiteral("Image1_0"), "valider", 3000, 2400, [this] { cmdAfficher(); },
                       {.hint = frameHint, .hintText = hintText("Afficher")});
    ui::pictureCommand(frame_, QStringLiteral("Image1_1"), "fermer", 3800, 2400, [this] { cmdFermerCadre(); },
                       {.hint = frameHint, .hintText = hintText("Quitter"), .stops = true});
    ui::pictureCommand(frame_, QStringLiteral("Image1_2"), "rechercher", 3000, 730, [this] { cmdChercher(); },
                       {.width = 450, .height = 450});
    ui::pictureCommand(frame_, QStringLiteral("Image1_3"), "dossier", 3600, 700, [this] { cmdChoisir(); },
                       {.hint = frameHint, .hintText = hintText("Recherche")});
    ui::installHoverReset(frame_);
    ui::installHoverReset(this);
}

// Unlike cmdAutreChoix, the panel is left enabled while the frame is shown here.
void LoanStatementWindow::load()
{
    statement_.load();
    showRows();
    frame_->raise();
    frame_->show();
    panel_->setEnabled(true);
}

void LoanStatementWindow::showNames()
{
    found_[0]->setText(statement_.firstName());
    found_[1]->setText(statement_.secondName());
}

// Each statement row becomes one grid record with no second value. The names above the list are
// refreshed from statement_ after the grid.
void LoanStatementWindow::showRows()
{
    std::vector<ui::GridRecord> records;
    records.reserve(statement_.rows().size());
    for (const StatementRow& r : statement_.rows())
        records.push_back({QStringList(r.cells.begin(), r.cells.end()), std::nullopt});
    grid_->fillRecords(std::move(records));
    listed_[0]->setText(statement_.listedFirst());
    if (listed_[1])
        listed_[1]->setText(statement_.listedSecond());
}

// Takes the box's text again rather than relying on textEdited, so a search after setText still
// uses what is shown.
void LoanStatementWindow::cmdChercher()
{
    statement_.setTyped(box_->text());
    statement_.lookUp();
    showNames();
}

// The box and names change only when choose reports a pick. Otherwise the previous entry stays as
// it was.
void LoanStatementWindow::cmdChoisir()
{
    if (statement_.choose(this)) {
        box_->setText(statement_.typed());
        showNames();
    }
}

void LoanStatementWindow::cmdAfficher()
{
    // The rows are redrawn whether or not list succeeds. The frame closes only on success, so a
    // failed entry can be corrected in place.
    const bool listed = statement_.list();
    showRows();
    if (listed)
        cmdFermerCadre();
}

void LoanStatementWindow::cmdFermerCadre()
{
    frame_->hide();
    // Re-enables the panel that cmdAutreChoix disabled.
    panel_->setEnabled(true);
}

void LoanStatementWindow::cmdAutreChoix()
{
    frame_->raise();
    frame_->show();
    panel_->setEnabled(false);
}

void LoanStatementWindow::cmdImprimer()
{
    // Always a preview with no output path. true for the first option (Arabe) is passed as the
    // language choice.
    statement_.print(options_[0]->isChecked(), report::Destination::Preview, QString(), this);
}

}  // namespace lib::stats
