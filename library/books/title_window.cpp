/*
 * Runs the modal file of one title. The constructor lays out two tabs: a correction form, and a
 * copies grid with its column titles and a removal picture. load() asks TitleFile for the title,
 * then fills the form, the two caption labels and the grid. The save and removal commands first
 * copy the form back into title_.entry, then hand the work to TitleFile. showTitle must call
 * load() before showModal(): when load() fails, the window is never shown.
 */
#include "library/books/title_window.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "library/books/title_form.h"
#include "library/base/fiche_window.h"
#include "platform/ui/ui.h"

#include <QLabel>

#include <vector>

namespace lib {

namespace {

// The removal picture at the right of the copies tab.
constexpr int kRemovalLeft = 8600;

// The column titles over the borrowers, framed on light cyan, over two lines if need be.
const ui::LabelLook kColumnTitle{.fore = Qt::black,
                                 .back = ui::palette::lightCyan,
                                 .align = Qt::AlignCenter,
                                 .frame = QFrame::Box | QFrame::Plain,
                                 .wordWrap = true};

}  // namespace

livres::livres(QWidget* parent) : ui::Window(parent)
{
    // Only Langue_Courante 1 gives the two tab captions in Arabic; every other value keeps them in
    // French.
    const bool arabic = globals::Langue_Courante == 1;
    setObjectName(QStringLiteral("livres"));
    setWindowTitle(QStringLiteral("Gestion des Livres"));
    setSizeTwips(9840, 5940);
    buildTitleWindowTop(this, 9840, QStringLiteral("Modifications"), QStringLiteral("Label1_9"),
                        QStringLiteral("Label1_26"), [this] { cmdEnregistrer(); }, [this] { cmdQuitter(); });

    tabs_ = new ui::TabPanel(QStringLiteral("SSTab1"), this);
    ui::placeTwips(tabs_, 120, 780, 9600, 5040);
    QWidget* correction = tabs_->addPage(arabic ? QString::fromUtf8("مـراجـعـة") : QStringLiteral("Correction"),
                                         QStringLiteral("SSTab1_0"));
    QWidget* details = tabs_->addPage(arabic ? QString::fromUtf8("تفاصيل و حذف") : QStringLiteral("Détail et Suppressions"),
                                      QStringLiteral("SSTab1_1"));

    form_ = new TitleForm(correction, 60, 360, false);
    // The first set of pairs forms a closed cycle (Titre, Tomes, Tome, DateEntree, Prix, then back
    // to Titre). The second runs the same fields in reverse from Prix and stops at Titre, which
    // has no pair in it.
    form_->setMoves({{Titre, Tomes}, {Tomes, Tome}, {Tome, DateEntree}, {DateEntree, Prix}, {Prix, Titre}},
                    {{Prix, DateEntree}, {DateEntree, Tome}, {Tome, Tomes}, {Tomes, Titre}});
    // The list button's kind is passed unchanged to cmdListe.
    connect(form_, &TitleForm::listButtonClicked, this, [this](int kind) { cmdListe(kind); });

    ui::label(details, QStringLiteral("Label1_13"), QStringLiteral("Titre"), 240, 240, 900, 300);
    // An Arabic title or author stays beside its caption.
    titre_ = ui::label(details, QStringLiteral("Label1_14"), QString(), 1200, 240, 6000, 300,
                       {.fore = ui::palette::darkRed});
    ui::label(details, QStringLiteral("Label1_8"), QStringLiteral("Auteur"), 240, 600, 900, 300);
    auteur_ = ui::label(details, QStringLiteral("Label1_15"), QString(), 1200, 600, 6000, 300,
                        {.fore = ui::palette::darkRed});

    struct Column {
        const char* label;
        const char* caption;
        int width;
    };
    // The two narrow titles need more than their designed 580 twips in today's font, even on
    // two lines, and a loan date more than 1080: the borrower's name gives them what they lack.
    const Column columns[5] = {{"Label1_16", "N° d'ordre", 740},
                               {"Label1_17", "N° d'inscr", 740},
                               {"Label1_22", "Date du prêt", 1250},
                               {"Label1_23", "N°", 830},
                               {"Label1_24", "Nom et prénom", 2460}};
    grid_ = new ui::Grid(QStringLiteral("Grid1"), 5, details);
    int x = 240;
    // The Abonné title starts where the fourth column does: 240 + 740 + 740 + 1250 = 2970 twips.
    // Its width, 830 + 2460 = 3290, covers the last two columns. It sits at 900, one row above the
    // column titles at 1200.
    QLabel* subscriber = ui::label(details, QStringLiteral("Label1_25"), QStringLiteral("Abonné"), 240 + 740 + 740 + 1250,
                                   900, 830 + 2460, 300, kColumnTitle);
    // The narrow columns' titles take two lines.
    std::vector<QLabel*> titles;
    // x advances by each width, so the titles sit side by side at 240, 980, 1720, 2970 and 3800,
    // ending at 6260. Each grid column gets the same width as its title.
    for (int c = 0; c < 5; ++c) {
        auto* l = ui::label(details, QString::fromLatin1(columns[c].label), QString::fromUtf8(columns[c].caption), x,
                            1200, columns[c].width, 480, kColumnTitle);
        l->setFont(ui::palette::smallFont(true));
        titles.push_back(l);
        grid_->setColumnWidthTwips(c, columns[c].width);
        grid_->setColumnAlignment(c, Qt::AlignHCenter);
        x += columns[c].width;
    }
    // The borrower's name takes the room of the tab up to the removal picture.
    grid_->setColumnKind(4, ui::ColumnKind::Name);
    grid_->setFont(ui::palette::textFont());
    grid_->setBackground(ui::palette::lightYellow);
    // The grid is 8600 - 240 - 120 = 8240 twips wide, which leaves 120 twips before the removal
    // picture. Its top at 1680 is where the 480-twip titles placed at 1200 end.
    ui::placeTwips(grid_, 240, 1680, kRemovalLeft - 240 - 120, 2700);
    // Each title is placed over its own single column; the Abonné title is given columns 3 to 4.
    for (int c = 0; c < 5; ++c)
        grid_->placeOver(titles[size_t(c)], c, c);
    grid_->placeOver(subscriber, 3, 4);
    connect(grid_, &ui::Grid::rowClicked, this, [this](int r) { clickCopy(r); });

    removal_ = ui::pictureCommand(details, QStringLiteral("Image4"), QStringLiteral("supprimer"), kRemovalLeft, 2400,
                                  [this] { cmdSupprimer(); }, {.width = 700, .height = 700});
    // Hidden until clickCopy finds a removable row.
    removal_->hide();
    ui::installHoverReset(details);
    tabs_->setCurrentIndex(0);
    whiteBoxes(this);
}

bool livres::load()
{
    // A false load returns without any message. An engine error is reported, and it leaves the
    // same "-1" in Texte_Temp_2 that cmdQuitter leaves.
    try {
        if (!title_.load())
            return false;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        globals::Texte_Temp_2 = QStringLiteral("-1");
        return false;
    }
    form_->show(title_.entry, title_.lists());
    titre_->setText(title_.shown().text1[Titre]);
    auteur_->setText(title_.authorName());
    showCopies();
    return true;
}

// Builds one grid record per copy, with its five cells in column order. clickCopy(0) then marks
// the first row and decides whether the removal picture shows.
void livres::showCopies()
{
    std::vector<ui::GridRecord> rows;
    for (const CopyRow& c : title_.copies())
        rows.push_back({{c.ordre, c.inscri, c.datePret, c.carte, c.nom}, std::nullopt});
    grid_->fillRecords(std::move(rows));
    clickCopy(0);
}

void livres::clickCopy(int row)
{
    // A row outside the grid is ignored, and current_ keeps its last value.
    if (row < 0 || row >= grid_->rowCount())
        return;
    current_ = row;
    grid_->setCurrentGridRow(row);
    // When the title has no copies, no row is highlighted even though row 0 was selected.
    grid_->highlightRow(title_.copies().empty() ? -1 : row);
    removal_->setVisible(title_.removable(row));
}

void livres::cmdEnregistrer()
{
    // Every outcome except Refused closes the window with 1.
    title_.entry = form_->read();
    if (title_.save() != SaveOutcome::Refused)
        unload(1);
}

void livres::cmdQuitter()
{
    globals::Texte_Temp_2 = QStringLiteral("-1");
    unload(0);
}

void livres::cmdListe(int kind)
{
    editTitleList(title_, *form_, kind, this);
}

// The form is read into the entry first, as for a save. Only a Removed outcome closes the window;
// any other outcome leaves it open.
void livres::cmdSupprimer()
{
    title_.entry = form_->read();
    if (title_.removeCopy(current_) == TitleFile::Removal::Removed)
        unload(1);
}

void showTitle(QWidget* parent)
{
    // The window lives on the stack, so it is destroyed when showTitle returns.
    livres window(parent);
    if (!window.load())
        return;
    window.showModal();
}

}  // namespace lib
