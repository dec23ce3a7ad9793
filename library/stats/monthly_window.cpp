/*
 * Builds the F_Rapp2 window around the MonthlyReport held in report_. It lays out the title,
 * period panel and school year; a seven-column grid with two-level headings and a totals row; the
 * teachers' loan count; four free lines; and a choice panel with the month list and year box. load
 * fills the months in the program's language, selects today's month and year and shows the choice
 * panel. Calculating runs compute under an hourglass, always redraws from report_, and hides the
 * choice panel only when compute succeeds. Each free line writes into report_.freeLines on every
 * change, so print uses exactly what is typed.
 */
#include "library/stats/monthly_window.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "library/stats/window_parts.h"
#include "platform/ui/labels.h"

#include <QKeyEvent>

namespace lib::stats {

namespace {

const ui::LabelLook kCaption{.fore = ui::palette::darkRed};

constexpr int kWidth = 12000, kHeight = 8800;
constexpr int kGridLeft = 240, kGridTop = 1900;

// Seven columns summing to 7990 twips: number, class, pupils, then boys, girls, total loans and
// ratio.
const std::vector<ColumnLook> kColumns = {{550, true}, {1690, false}, {950, true}, {950, true},
                                          {950, true}, {950, true},   {950, true}};

// An inset panel with a caption, in darkRed on lightGrey. large picks the bigger font used for
// titles.
ui::Panel3D* titlePanel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                        int height, bool large)
{
    auto* p = new ui::Panel3D(name, parent, ui::Panel3D::Bevel::Inset);
    p->setCaption(caption);
    p->captionLabel()->setFont(large ? ui::palette::largeFont() : ui::palette::labelFont());
    ui::setColors(p, ui::palette::darkRed, ui::palette::lightGrey);
    ui::placeTwips(p, left, top, width, height);
    return p;
}

// Up, Down and Enter move between the four free lines.
class FreeLines : public QObject {
public:
    FreeLines(ui::TextBox* const (&boxes)[4], QObject* parent) : QObject(parent)
    {
        for (int i = 0; i < 4; ++i) {
            boxes_[i] = boxes[i];
            boxes[i]->installEventFilter(this);
        }
    }

protected:
    // Returns false for every other key so typing still reaches the box. Down or Enter on the last
    // box, and Up on the first, also pass through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (int i = 0; i < 4; ++i) {
            if (watched != boxes_[i])
                continue;
            if ((key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) && i < 3) {
                boxes_[i + 1]->setFocus();
                return true;
            }
            if (key == Qt::Key_Up && i > 0) {
                boxes_[i - 1]->setFocus();
                return true;
            }
        }
        return false;
    }

private:
    ui::TextBox* boxes_[4] = {};
};

}  // namespace

F_Rapp2::F_Rapp2(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("F_Rapp2"));
    setBlankTitle();
    setSizeTwips(kWidth, kHeight);
    ui::setColors(this, Qt::black, ui::palette::lightGrey);
    setAutoFillBackground(true);
    const bool arabic = globals::Langue_Courante == 1;

    titlePanel(this, QStringLiteral("SSPanel1_0"), MonthlyReport::reportTitle(), 240, 100, 4500, 500, true);
    period_ = titlePanel(this, QStringLiteral("SSPanel1_1"), QString(), 240, 700, 5800, 400, false);
    schoolYear_ =
        ui::label(this, QStringLiteral("Label2_9"), MonthlyReport::schoolYear(), 4900, 200, 1400, 360, kCaption);

    countCommands(this, kWidth, arabic, [this] { cmdAutreChoix(); }, [this] { cmdImprimer(); }, [this] { unload(); });

    struct Heading {
        int index;
        const char* fr;
        const char* ar;
    };
    const Heading headings[7] = {{6, "N°", "الرقم"},     {3, "Classe", "الـقـسـم"}, {13, "Eleves", "التلاميذ"},
                                 {4, "M", "ذكور"},       {2, "F", "إناث"},           {0, "Total", "مجموع"},
                                 {1, "%", "نسبة"}};
    // "Prêts" spans columns 3 to 6 above their own headings. Columns 0 to 2 get one 700-tall
    // heading covering both levels, while the other four are 370 tall and start 370 above the
    // grid.
    headingOver(this, QStringLiteral("Label2_10"), QString::fromUtf8(arabic ? "الـمـسـتـفـدون" : "Prêts"), kColumns,
                kGridLeft, kGridTop - 700, 3, 6);
    for (int c = 0; c < 7; ++c)
        headingOver(this, ui::controlName(QStringLiteral("Label2"), headings[c].index),
                    QString::fromUtf8(arabic ? headings[c].ar : headings[c].fr), kColumns, kGridLeft,
                    c < 3 ? kGridTop - 700 : kGridTop - 370, c, c, c < 3 ? 700 : 370);
    // The grid is 3300 tall; the totals row starts 50 twips below it.
    grid_ = makeGrid(this, kColumns, kGridLeft, kGridTop, 3300);
    connect(grid_, &ui::Grid::rowClicked, grid_, [this](int r) { grid_->highlightRow(r); });
    const int totalsTop = kGridTop + 3350;
    headingOver(this, QStringLiteral("Label2_12"), QString::fromUtf8(arabic ? "الـمـجـمـوع" : "Totaux --->"), kColumns,
                kGridLeft, totalsTop, 0, 1)
        ->setAutoFillBackground(false);
    // Only columns 2 to 6 get a totals label, the same range that showReport writes.
    for (int c = 2; c <= 6; ++c) {
        totals_[c] = headingOver(this, ui::controlName(QStringLiteral("TT"), c), QString(), kColumns, kGridLeft,
                                 totalsTop, c, c);
        ui::setColors(totals_[c], ui::palette::darkRed, ui::palette::lightYellow);
    }

    // The teachers' loans and the free lines, under the grid; their captions in the working language.
    const ui::LabelLook textCaption{
        .font = arabic ? ui::palette::arabicFont(ui::palette::points::normal) : ui::palette::labelFont(),
        .fore = ui::palette::darkRed};
    int top = totalsTop + 550;
    ui::label(
        this, QStringLiteral("Label2_5"),
        arabic ? QStringLiteral("الكتب الـمستعارة من قبل الأساتذة") : QStringLiteral("Prêts aux enseignants  --->"),
        kGridLeft, top, 4000, 360, textCaption);
    teachers_ =
        ui::label(this, QStringLiteral("Label4"), QString(), kGridLeft + 4200, top, 900, 360,
                  {.fore = ui::palette::darkRed, .align = Qt::AlignCenter, .frame = QFrame::Box | QFrame::Plain});
    top += 450;
    ui::label(
        this, QStringLiteral("Label2_7"),
        arabic ? QStringLiteral("العناوين المطلوبة و الغير متوفرة") : QStringLiteral("Titres demandés et inexistants"),
        kGridLeft, top, 6000, 360, textCaption);
    ui::label(this, QStringLiteral("Label2_8"),
              arabic ? QStringLiteral("ملاحظات مـختلفة") : QStringLiteral("Observations diverses"), kGridLeft,
              top + 1150, 6000, 360, textCaption);
    for (int i = 0; i < 4; ++i) {
        free_[i] = new ui::TextBox(ui::controlName(QStringLiteral("Text2"), i), this);
        free_[i]->setMaxLength(75);
        free_[i]->setFont(ui::palette::textFont());
        // The lines sit at top+380 and top+760 under the first caption, then at top+1530 and
        // top+1910 under the second, which is 1150 lower.
        ui::placeTwips(free_[i], kGridLeft, top + 380 + (i % 2) * 380 + (i / 2) * 1150, kWidth - 2 * kGridLeft, 360);
        connect(free_[i], &QLineEdit::textChanged, this, [this, i](const QString& t) { report_.freeLines[size_t(i)] = t; });
    }
    new FreeLines(free_, this);

    // The choice panel over the grid.
    choice_ = new ui::Panel3D(QStringLiteral("SSPanel2"), this);
    ui::setColors(choice_, Qt::black, ui::palette::lightGrey);
    ui::placeTwips(choice_, 6400, 1300, 5300, 4700);
    titlePanel(choice_, QStringLiteral("SSPanel1_2"), MonthlyReport::reportTitle(), 200, 150, 4900, 450, true);
    months_ = new QListWidget(choice_);
    months_->setObjectName(QStringLiteral("List1"));
    months_->setFont(ui::palette::textFont());
    ui::placeTwips(months_, 300, 800, 2600, 3600);
    connect(months_, &QListWidget::itemDoubleClicked, this, [this] { cmdCalculer(); });
    year_ = new ui::TextBox(QStringLiteral("Text1"), choice_);
    // Five digits can be typed, but compute accepts exactly four after trimming, so "20245" is
    // refused there.
    year_->setMaxLength(5);
    year_->setFont(ui::palette::textFont());
    year_->setKeyFilter([](int code, QLineEdit*) { return common::Filtre_Chiffres(code); });
    ui::placeTwips(year_, 3200, 800, 1000, 360);
    connect(year_, &QLineEdit::returnPressed, this, [this] { cmdCalculer(); });
    ui::pictureCommand(choice_, QStringLiteral("Image1_0"), "valider", 3200, 2800, [this] { cmdCalculer(); });
    ui::pictureCommand(choice_, QStringLiteral("Image1_1"), "fermer", 4100, 2800, [this] { cmdFermer(); }, {.stops = true});
    ui::installHoverReset(choice_);
    ui::installHoverReset(this);
}

void F_Rapp2::load(const QDate& today)
{
    months_->clear();
    const bool arabic = globals::Langue_Courante == 1;
    for (int m = 1; m <= 12; ++m)
        months_->addItem(arabic ? globals::Mois_A[size_t(m)] : globals::Mois_F[size_t(m)]);
    // Row m-1 holds month m, which is why cmdCalculer adds 1 to currentRow.
    months_->setCurrentRow(today.month() - 1);
    year_->setText(QString::number(today.year()));
    choice_->raise();
    choice_->show();
}

void F_Rapp2::showReport()
{
    period_->setCaption(report_.period());
    std::vector<ui::GridRecord> records;
    records.reserve(report_.rows().size());
    for (const MonthlyRow& r : report_.rows())
        records.push_back({QStringList(r.cells.begin(), r.cells.end()), std::nullopt});
    grid_->fillRecords(std::move(records));
    for (int c = 2; c <= 6; ++c)
        totals_[c]->setText(report_.totals()[size_t(c)]);
    teachers_->setText(report_.teachers());
}

void F_Rapp2::cmdCalculer()
{
    bool done = false;
    {
        // The hourglass lasts only while compute runs, including any refusal message it shows.
        ui::Hourglass wait;
        done = report_.compute(months_->currentRow() + 1, year_->text());
    }
    // Redrawn even on failure, showing the reset single blank row if compute got past the year
    // check. The choice panel stays open to correct the month or year.
    showReport();
    if (done)
        choice_->hide();
}

void F_Rapp2::cmdFermer()
{
    // Hides the panel without touching the report already shown.
    choice_->hide();
}

void F_Rapp2::cmdAutreChoix()
{
    choice_->raise();
    choice_->show();
}

void F_Rapp2::cmdImprimer()
{
    report_.print(report::Destination::Preview, QString(), this);
}

}  // namespace lib::stats
