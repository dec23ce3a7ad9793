/*
 * Builds the F_Rapp window and drives its ActivityReport. The top panels show the report's title
 * and period, the grid and the TT row show its rows and totals, and a criteria panel holds the two
 * date boxes, the breakdown options and the run and close commands. load fills both dates with
 * today and shows the criteria. cmdExecuter picks the breakdown, runs the report and copies its
 * results into the window through showReport. The command row from countCommands reopens the
 * criteria, prints, or unloads the window.
 */
#include "library/stats/activity_window.h"

#include "common/window_designs/date_box.h"
#include "common/state/globals.h"
#include "common/texts/text_format.h"
#include "library/base/key_filters.h"
#include "library/stats/window_parts.h"

#include <QMouseEvent>

namespace lib::stats {

namespace {

// Sizes and positions are in twips. The grid's left edge and top anchor every heading and the
// totals row.
constexpr int kWidth = 12315, kHeight = 6675;
constexpr int kGridLeft = 120, kGridTop = 2000;

// There are ten columns, one per ActivityRow cell: number, label, then M, F, Total and % for loans
// and again for returns. The widths add up to 550 + 2640 + 8 × 950 = 10790 twips, so from left 120
// the grid ends at 10910, inside the 12315 width.
const std::vector<ColumnLook> kColumns = {{550, true}, {2640, false}, {950, true}, {950, true}, {950, true},
                                          {950, true}, {950, true},   {950, true}, {950, true}, {950, true}};

ui::Panel3D* titlePanel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                        int height, bool large)
{
    // Every title panel is inset and dark red on light grey. Only the report's own title uses the
    // large font.
    auto* p = new ui::Panel3D(name, parent, ui::Panel3D::Bevel::Inset);
    p->setCaption(caption);
    p->captionLabel()->setFont(large ? ui::palette::largeFont() : ui::palette::labelFont());
    ui::setColors(p, ui::palette::darkRed, ui::palette::lightGrey);
    ui::placeTwips(p, left, top, width, height);
    return p;
}

// A label that acts on a click (the Arabic labels beside the options and the check box).
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& name, const QString& text, QWidget* parent, std::function<void()> click)
        : QLabel(text, parent), click_(std::move(click))
    {
        setObjectName(name);
        setFont(ui::palette::arabicFont(ui::palette::points::normal));
    }

protected:
    // The release is accepted and the callback runs for any mouse button, so the label works as a
    // click target for the control beside it.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        e->accept();
        if (click_)
            click_();
    }

private:
    std::function<void()> click_;
};

}  // namespace

F_Rapp::F_Rapp(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("F_Rapp"));
    setBlankTitle();
    setSizeTwips(kWidth, kHeight);
    ui::setColors(this, Qt::black, ui::palette::lightGrey);
    setAutoFillBackground(true);
    const bool arabic = globals::Langue_Courante == 1;
    const QString reportTitle = arabic ? QStringLiteral("نـشاط الـمـكـتبة") : QStringLiteral("Rapport d'activité");

    titlePanel(this, QStringLiteral("SSPanel1_0"), reportTitle, 120, 100, 4000, 500, true);
    // These two panels are kept so showReport can rewrite their captions. They start with the
    // report's initial title and period.
    breakdown_ = titlePanel(this, QStringLiteral("SSPanel1_1"), report_.title(), 120, 700, 5200, 400, false);
    period_ = titlePanel(this, QStringLiteral("SSPanel1_3"), report_.period(), 5500, 700, 4300, 400, false);

    countCommands(this, kWidth, arabic, [this] { cmdAutreChoix(); }, [this] { cmdImprimer(); }, [this] { unload(); });

    // Headings: column, label index, French, Arabic.
    struct Heading {
        int column, index;
        const char* fr;
        const char* ar;
    };
    // Each heading ties a grid column to the index of its Label2 control, so the control numbering
    // differs from the column order. For example, column 2 takes index 4 and column 4 takes index
    // 0.
    const Heading headings[10] = {{0, 6, "N°", "الرقم"},   {1, 3, "Désignation", "الـقـسـم"}, {2, 4, "M", "ذكور"},
                                  {3, 2, "F", "إناث"},      {4, 0, "Total", "مجموع"},          {5, 1, "%", "نسبة"},
                                  {6, 5, "M", "ذكور"},      {7, 7, "F", "إناث"},               {8, 8, "Total", "مجموع"},
                                  {9, 9, "%", "نسبة"}};
    // The two group headings span columns 2 to 5 and 6 to 9, in the band that starts 700 twips
    // above the grid.
    headingOver(this, QStringLiteral("Label2_10"), QString::fromUtf8(arabic ? "الـمـسـتـفـدون" : "Prêts"), kColumns,
                kGridLeft, kGridTop - 700, 2, 5);
    headingOver(this, QStringLiteral("Label2_11"), QString::fromUtf8(arabic ? "إسـتـرجـاع" : "Restitution"), kColumns,
                kGridLeft, kGridTop - 700, 6, 9);
    // Columns 0 and 1 fill the whole 700-twip band, from 1300 to 2000. The other columns sit in
    // its lower 370 twips, from 1630, under their group heading.
    for (const Heading& h : headings)
        headingOver(this, ui::controlName(QStringLiteral("Label2"), h.index), QString::fromUtf8(arabic ? h.ar : h.fr),
                    kColumns, kGridLeft, h.column < 2 ? kGridTop - 700 : kGridTop - 370, h.column, h.column,
                    h.column < 2 ? 700 : 370);
    // The grid is 3700 twips high, so its bottom edge is at 5700.
    grid_ = makeGrid(this, kColumns, kGridLeft, kGridTop, 3700);
    connect(grid_, &ui::Grid::rowClicked, grid_, [this](int r) { grid_->highlightRow(r); });
    // The totals row starts at 5750, 50 twips below the grid's bottom edge.
    const int totalsTop = kGridTop + 3750;
    QLabel* totalsCaption = headingOver(this, QStringLiteral("Label2_12"),
                                        QString::fromUtf8(arabic ? "الـمـجـمـوع" : "Totaux --->"), kColumns,
                                        kGridLeft, totalsTop, 0, 1);
    // The caption is drawn without a filled background of its own.
    totalsCaption->setAutoFillBackground(false);
    // Only indices 2 to 9 get a TT label, so totals_[0] and totals_[1] stay null.
    for (int c = 2; c <= 9; ++c) {
        totals_[c] = headingOver(this, ui::controlName(QStringLiteral("TT"), c), QString(), kColumns, kGridLeft,
                                 totalsTop, c, c);
        ui::setColors(totals_[c], ui::palette::darkRed, ui::palette::lightYellow);
    }

    // The criteria panel over the right part of the grid.
    criteria_ = new ui::Panel3D(QStringLiteral("SSPanel2"), this);
    ui::setColors(criteria_, Qt::black, ui::palette::lightGrey);
    // The panel spans 5400 to 12100 twips, inside the window's width, and covers the right part of
    // the grid while it is shown.
    ui::placeTwips(criteria_, 5400, 1300, 6700, 4900);
    titlePanel(criteria_, QStringLiteral("SSPanel1_2"), reportTitle, 200, 150, 6300, 450, true);
    const char* const dateFr[2] = {"Entre le", "Et le"};
    const char* const dateAr[2] = {"بـين", "و"};
    for (int i = 0; i < 2; ++i) {
        auto* fr = new QLabel(QString::fromUtf8(dateFr[i]), criteria_);
        fr->setObjectName(ui::controlName(QStringLiteral("Label1"), i));
        fr->setFont(ui::palette::labelFont());
        ui::placeTwips(fr, 300, 900 + i * 500, 1100, 360);
        dates_[i] = new ui::DateBox(ui::controlName(QStringLiteral("Text1"), i), criteria_);
        // Both date boxes use the date key filter. Each line puts the French label to the left of
        // its box and the Arabic one to the right, one line every 500 twips.
        common::wireDateBox(dates_[i], {.keys = Filtre_Touche_Date_Annee});
        dates_[i]->setFont(ui::palette::textFont());
        ui::placeTwips(dates_[i], 1500, 870 + i * 500, 1400, 360);
        auto* ar = new QLabel(QString::fromUtf8(dateAr[i]), criteria_);
        ar->setObjectName(ui::controlName(QStringLiteral("Label1"), 2 + i));
        ar->setFont(ui::palette::arabicFont(ui::palette::points::normal));
        ui::placeTwips(ar, 3000, 900 + i * 500, 900, 360);
    }
    // Enter in the first date moves to the second; Enter in the second runs the report, as the
    // valider command does.
    connect(dates_[0], &QLineEdit::returnPressed, dates_[1], [this] { dates_[1]->setFocus(); });
    connect(dates_[1], &QLineEdit::returnPressed, this, [this] { cmdExecuter(); });

    check_ = new QCheckBox(QStringLiteral("Autres critères"), criteria_);
    check_->setObjectName(QStringLiteral("SSCheck1"));
    check_->setFont(ui::palette::labelFont());
    ui::placeTwips(check_, 300, 2000, 2200, 360);
    // Clicking the Arabic label toggles the check box, which emits the same toggled signal that
    // shows or hides the options frame.
    auto* lab3 = new ClickLabel(QStringLiteral("Lab3"), QStringLiteral("شروط البحث"), criteria_, [this] { check_->toggle(); });
    ui::placeTwips(lab3, 2600, 2000, 1400, 360);

    auto* frame = new ui::Panel3D(QStringLiteral("SSFrame1"), criteria_, ui::Panel3D::Bevel::Inset);
    frame_ = frame;
    ui::placeTwips(frame, 300, 2450, 3900, 2250);
    auto* books = new QLabel(QStringLiteral("Livres .."), frame);
    books->setObjectName(QStringLiteral("Label1_4"));
    books->setFont(ui::palette::labelFont());
    ui::setColors(books, ui::palette::darkRed);
    ui::placeTwips(books, 150, 80, 1500, 330);
    const char* const optionsFr[3] = {"Genre", "Langue", "Classes"};
    const char* const optionsAr[3] = {"الـنـوع", "اللـغـة", "أقـسـام"};
    for (int i = 0; i < 3; ++i) {
        // Option tops are 450, 900 and 1600 twips. The third is pushed down 250 so that the line
        // at 1380 separates Classes from Genre and Langue.
        const int top = 450 + i * 450 + (i == 2 ? 250 : 0);
        options_[i] = new QRadioButton(QString::fromUtf8(optionsFr[i]), frame);
        options_[i]->setObjectName(ui::controlName(QStringLiteral("SSOption1"), i));
        options_[i]->setFont(ui::palette::labelFont());
        ui::placeTwips(options_[i], 300, top, 1600, 360);
        auto* ar = new ClickLabel(ui::controlName(QStringLiteral("Lab4"), i), QString::fromUtf8(optionsAr[i]), frame,
                                  [this, i] { options_[i]->setChecked(true); });
        ui::placeTwips(ar, 2100, top, 1500, 360);
    }
    auto* line = new QFrame(frame);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    ui::placeTwips(line, 150, 1380, 3500, 60);
    // Genre is the default option. The frame starts hidden, and while the box is unchecked the
    // Global breakdown is used.
    options_[0]->setChecked(true);
    frame->hide();
    connect(check_, &QCheckBox::toggled, frame, [frame](bool on) { frame->setVisible(on); });

    ui::pictureCommand(criteria_, QStringLiteral("Image1_0"), "valider", 4800, 3300, [this] { cmdExecuter(); });
    ui::pictureCommand(criteria_, QStringLiteral("Image1_1"), "fermer", 5600, 3300, [this] { cmdFermer(); }, {.stops = true});
    ui::installHoverReset(criteria_);
    ui::installHoverReset(this);
}

void F_Rapp::load(const QDate& today)
{
    // Both dates start as today's date, which is a one-day period until one of them is changed.
    for (ui::DateBox* d : dates_)
        d->setText(textfmt::dateText(today));
    // raise puts the panel above the grid it overlaps before it is shown.
    criteria_->raise();
    criteria_->show();
}

void F_Rapp::showReport()
{
    // Captions, grid and totals are all rewritten from the report, so a failed run still shows the
    // blank row and the title that count set.
    breakdown_->setCaption(report_.title());
    period_->setCaption(report_.period());
    std::vector<ui::GridRecord> records;
    records.reserve(report_.rows().size());
    for (const ActivityRow& r : report_.rows())
        records.push_back({QStringList(r.cells.begin(), r.cells.end()), std::nullopt});
    grid_->fillRecords(std::move(records));
    for (int c = 2; c <= 9; ++c)
        totals_[c]->setText(report_.totals()[size_t(c)]);
}

void F_Rapp::cmdExecuter()
{
    // The breakdown is Global unless the check box is on. Then a checked Genre gives Theme, a
    // checked Langue gives Language, and anything else gives Class.
    Breakdown b = Breakdown::Global;
    if (check_->isChecked())
        b = options_[0]->isChecked() ? Breakdown::Theme : options_[1]->isChecked() ? Breakdown::Language : Breakdown::Class;
    // A refused period changes nothing; an empty list still shows its new title and period.
    if (!report_.checkPeriod(dates_[0]->text(), dates_[1]->text()))
        return;
    bool done = false;
    {
        // The hourglass lives only for the run, so it is gone before the grid is refilled.
        ui::Hourglass wait;
        done = report_.run(dates_[0]->text(), dates_[1]->text(), b);
    }
    // The window is refreshed even when the run fails, but the criteria are hidden only after a
    // successful one.
    showReport();
    if (done)
        criteria_->hide();
}

void F_Rapp::cmdFermer()
{
    // Closing only hides the criteria over whatever the grid shows; the window itself stays open.
    criteria_->hide();
}

void F_Rapp::cmdAutreChoix()
{
    criteria_->raise();
    criteria_->show();
}

void F_Rapp::cmdImprimer()
{
    // The print always goes to a preview parented to this window, and its outcome is not used.
    report_.print(report::Destination::Preview, QString(), this);
}

}  // namespace lib::stats
