/*
 * Builds a grid-and-filter register window over a Listing: a title panel, a row of picture
 * commands, a grid whose columns come from the member, a hidden filter tab with number and date
 * pages, and a hidden print panel. refreshGrid fills the grid from listing_.cells, keys each row
 * by its num and then chooses the first row. chooseRow keeps listing_'s choice and the grid
 * highlight in step. Opening the filter tab or the print panel disables frame3_, so only that
 * panel takes input until it is closed. The filters write the possibly rewritten boxes back and
 * close the tab only when rows were listed.
 */
#include "inventory/register/register_window.h"

#include "common/entry.h"
#include "common/globals.h"
#include "platform/ui/ui.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace reg {

namespace {

const QColor kOrange(255, 224, 192);
const QColor kCyan(192, 255, 255);
const QColor kDarkRed(192, 0, 0);
const QColor kGridGround(255, 255, 192);

// Up and Down move between the two boxes of a filter.
class BoxKeys : public QObject {
public:
    // An empty function lets that key pass, so the first box handles only Down and the second only
    // Up.
    BoxKeys(QObject* parent, std::function<void()> up, std::function<void()> down)
        : QObject(parent), up_(std::move(up)), down_(std::move(down)) {}

protected:
    // A handled arrow key is consumed, so the box never moves its own cursor for it.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Up && up_) { up_(); return true; }
            if (key == Qt::Key_Down && down_) { down_(); return true; }
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> up_, down_;
};

// Selects a box's whole text when it gains focus, so typing replaces the old value.
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The selection is deferred to the event loop so that it runs after the focus event has
        // been fully handled.
        if (e->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(o))
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

void RegisterWindow::selectOnFocus(QWidget* box)
{
    // The filter is parented to the box, so it is deleted together with it.
    box->installEventFilter(new SelectOnFocus(box));
}

// The window measures 12615 × 8055 twips. Commands start at 3640 and step by 1480, each 1470 wide,
// so six commands end at 3640 + 5 × 1480 + 1470 = 12510, inside the frame.
RegisterWindow::RegisterWindow(Listing& listing, const RegisterMember& member, const WindowNames& names,
                               const std::vector<CommandDef>& commands, QWidget* parent)
    : ui::Window(parent, false), listing_(listing), names_(names)
{
    arabic_ = globals::Langue_Courante == 1;
    setObjectName(member.window);
    setBlankTitle();
    setSizeTwips(12615, 8055);
    ui::setColors(this, Qt::black, kOrange);

    frame3_ = new QWidget(this);
    frame3_->setObjectName("SSFrame3");
    ui::placeTwips(frame3_, 0, 0, 12615, 8055);
    ui::installHoverReset(frame3_);

    title_ = new ui::Panel3D("SSPanel1", frame3_);
    ui::placeTwips(title_, 120, 120, 3300, 700);
    title_->setCaption(arabic_ ? member.titleA : member.titleF);
    title_->captionLabel()->setFont(ui::designedFont("Arial", 14, true));
    ui::setColors(title_, kDarkRed, Qt::white);
    ui::addShadow(title_, "SSPanel3", QColor(64, 64, 64), 120);

    int left = 3640;
    for (const CommandDef& c : commands) {
        auto* cmd = new ui::PictureCommand(ui::controlName("Crecettes", c.index),
                                           ui::controlName(names.captionBase, c.index), frame3_);
        cmd->setPicture(c.picture, 32);
        cmd->setCaption(arabic_ ? c.arabic : c.french);
        cmd->captionLabel()->setFont(ui::designedFont("Arial", 9.75, true));
        ui::setColors(cmd->captionLabel(), kDarkRed);
        ui::placeTwips(cmd, left, 60, 1470, 1000);
        // The longest Arabic caption is set a little smaller rather than cut.
        for (double pt = 9.25; pt >= 7.5 && cmd->captionLabel()->fontMetrics().horizontalAdvance(
                                               cmd->caption()) > ui::px(1440);
             pt -= 0.5)
            cmd->captionLabel()->setFont(ui::designedFont("Arial", pt, true));
        const int index = c.index;
        cmd->setAction([this, index] { runCommand(index); });
        commands_[index] = cmd;
        left += 1480;
    }

    const auto& cols = member.columns;
    // Column titles sit left to right from x = 120, each as wide as its column. They stand at top
    // 1140 with height 300, which ends exactly at the grid's top of 1440.
    grid_ = new ui::Grid("Grid1", int(cols.size()), frame3_);
    int x = 120;
    for (size_t i = 0; i < cols.size(); ++i) {
        const ColumnDef& c = cols[i];
        columnTitles_.push_back(titleLabel(frame3_, c.label, arabic_ ? c.arabic : c.french, x, 1140, c.width,
                                           300, kCyan));
        grid_->setColumnWidthTwips(int(i), c.width);
        grid_->setColumnAlignment(int(i), c.align);
        x += c.width;
    }
    grid_->setBackground(kGridGround);
    grid_->setFont(ui::designedFont("MS Sans Serif", 9.75));
    ui::placeTwips(grid_, 120, 1440, 11895, 6255);
    connect(grid_, &ui::Grid::rowClicked, this, [this](int r) { chooseRow(r); });

    // ---- filter tab
    tab_ = new ui::TabPanel("SSTab1", this);
    ui::placeTwips(tab_, 3600, 2000, 5400, 3300);
    QWidget* pageNumber = tab_->addPage("Numéro", "SSTab1_Numero");
    QWidget* pageDate = tab_->addPage("Date", "SSTab1_Date");
    auto makePage = [&](QWidget* page, bool dates) {
        const QString boxBase = dates ? "Text4" : "Text3";
        const QStringList labels = dates ? QStringList{"Du", "Au"} : QStringList{"Ligne N°", "à la ligne N°"};
        for (int i = 0; i < 2; ++i) {
            auto* label = new QLabel(labels[i], page);
            ui::placeTwips(label, 240, 300 + i * 500, 1500, 300);
            ui::TextBox* box;
            if (dates) {
                auto* d = new ui::DateBox(ui::controlName(boxBase, i), page);
                dates_[i] = d;
                box = d;
                box->setMaxLength(10);
            } else {
                box = new ui::TextBox(ui::controlName(boxBase, i), page);
                // A number box takes at most 8 characters, and only the keys Filtre_Chiffres lets
                // through.
                box->setMaxLength(8);
                box->setKeyFilter([](int code, QLineEdit*) { return common::Filtre_Chiffres(code); });
                numbers_[i] = box;
            }
            ui::placeTwips(box, 1800, 300 + i * 500, 1500, 320);
        }
        auto* frame = new QGroupBox("Classement sur", page);
        frame->setObjectName(dates ? "SSFrame2" : "SSFrame4");
        ui::placeTwips(frame, 240, 1350, 3000, 1100);
        QRadioButton** order = dates ? dateOrder_ : numberOrder_;
        const QString optBase = dates ? "SSOption2" : "SSOption1";
        order[0] = new QRadioButton("N° d'inscription", frame);
        order[1] = new QRadioButton(names.alphabetic, frame);
        for (int i = 0; i < 2; ++i) {
            order[i]->setObjectName(ui::controlName(optBase, i));
            ui::placeTwips(order[i], 150, 300 + i * 350, 2700, 300);
        }
        order[0]->setChecked(true);
        for (int i = 0; i < 2; ++i) {
            // The number page uses indexes 0 and 1 and the date page 2 and 3, so the four picture
            // names never repeat.
            const int index = (dates ? 2 : 0) + i;
            auto* img = new ui::PictureCommand(ui::controlName("Image2", index), QString(), page);
            img->setPicture(i == 0 ? "filtre" : "fermer", 32);
            ui::placeTwips(img, 3700 + i * 700, 1700, 600, 600);
            if (i == 1)
                img->setAction([this] { closeFilter(); });
            else if (dates)
                img->setAction([this] { runDateFilter(); });
            else
                img->setAction([this] { runNumberFilter(); });
        }
        ui::installHoverReset(page);
    };
    makePage(pageNumber, false);
    makePage(pageDate, true);
    tab_->setCurrentIndex(1);  // "Date" first
    tab_->hide();

    // Enter in the first box moves to the second; Enter in the second runs that page's filter.
    connect(numbers_[0], &QLineEdit::returnPressed, this, [this] { numbers_[1]->setFocus(); });
    connect(numbers_[1], &QLineEdit::returnPressed, this, [this] { runNumberFilter(); });
    numbers_[0]->installEventFilter(new BoxKeys(numbers_[0], {}, [this] { numbers_[1]->setFocus(); }));
    numbers_[1]->installEventFilter(new BoxKeys(numbers_[1], [this] { numbers_[0]->setFocus(); }, {}));
    for (int i = 0; i < 2; ++i)
        wireDateBox(dates_[i], [this] { return !dates_[1]->text().trimmed().isEmpty(); });
    connect(dates_[0], &QLineEdit::returnPressed, this, [this] { dates_[1]->setFocus(); });
    connect(dates_[1], &QLineEdit::returnPressed, this, [this] { runDateFilter(); });
    dates_[0]->installEventFilter(new BoxKeys(dates_[0], {}, [this] { dates_[1]->setFocus(); }));
    dates_[1]->installEventFilter(new BoxKeys(dates_[1], [this] { dates_[0]->setFocus(); }, {}));

    // ---- print panel
    printPanel_ = smallPanel(names.printPanel, names.printTitle, names.printShadow, "Imprimer en . . .", 4300,
                             2600, 3800, 1900);
    printArabic_ = new QRadioButton("Arabe", printPanel_);
    printArabic_->setObjectName(names.printArabic);
    printFrench_ = new QRadioButton("Fançais", printPanel_);
    printFrench_->setObjectName(names.printFrench);
    ui::placeTwips(printArabic_, 400, 800, 1500, 300);
    ui::placeTwips(printFrench_, 400, 1200, 1500, 300);
    printArabic_->setChecked(true);
    auto* go = new ui::PictureCommand(names.printGo, QString(), printPanel_);
    go->setPicture("imprimer", 32);
    ui::placeTwips(go, 2200, 900, 600, 600);
    go->setAction([this] { runPrint(); });
    auto* close = new ui::PictureCommand(names.printClose, QString(), printPanel_);
    close->setPicture("fermer", 32);
    ui::placeTwips(close, 2900, 900, 600, 600);
    close->setAction([this] { closePrint(); });
    ui::installHoverReset(printPanel_);
    printPanel_->hide();
}

QLabel* RegisterWindow::titleLabel(QWidget* parent, const QString& name, const QString& text, int l, int t,
                                   int w, int h, const QColor& ground)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setFont(ui::designedFont("MS Sans Serif", 9.75, true));
    ui::setColors(label, Qt::black, ground);
    ui::placeTwips(label, l, t, w, h);
    return label;
}

// The shadow sits 120 twips right of and below the head, and raise keeps the head on top of it.
QWidget* RegisterWindow::smallPanel(const QString& name, const QString& titleName, const QString& shadowName,
                                    const QString& title, int left, int top, int width, int height)
{
    auto* panel = new ui::Panel3D(name, this);
    ui::placeTwips(panel, left, top, width, height);
    ui::setColors(panel, Qt::black, QColor(192, 192, 192));
    auto* shadow = new QLabel(panel);
    shadow->setObjectName(shadowName);
    ui::setColors(shadow, Qt::black, Qt::black);
    ui::placeTwips(shadow, 360, 240, width - 600, 400);
    auto* head = titleLabel(panel, titleName, title, 240, 120, width - 600, 400, Qt::white);
    head->raise();
    return panel;
}

// Returns null for an index that no command was made with.
ui::PictureCommand* RegisterWindow::command(int index) const
{
    const auto it = commands_.find(index);
    return it == commands_.end() ? nullptr : it->second;
}

// A row count of 0 only clears the grid. Only row 0 looks up an existing item to reuse; every
// other cell gets a new, read-only item with its column's alignment. When cells returns fewer
// texts than the grid has columns, the rest show empty. blockSignals gives back its earlier state,
// which is restored afterwards.
void RegisterWindow::fillGrid(ui::Grid* grid, int rows, const std::function<QStringList(int)>& cells,
                              const std::function<qint64(int)>& key)
{
    grid->setUpdatesEnabled(false);
    grid->clearRows();
    if (rows > 0) {
        const int columns = grid->columnCount();
        grid->setRowCount(rows);
        // Each cell would announce itself to the view; the grid is repainted once at the end.
        const bool blocked = grid->model()->blockSignals(true);
        std::vector<Qt::Alignment> align;
        for (int c = 0; c < columns; ++c)
            align.push_back(grid->columnAlignment(c));
        for (int r = 0; r < rows; ++r) {
            const QStringList texts = cells(r);
            for (int c = 0; c < columns; ++c) {
                QTableWidgetItem* it = r == 0 ? grid->item(0, c) : nullptr;
                if (!it) {
                    it = new QTableWidgetItem(texts.value(c));
                    it->setTextAlignment(align[size_t(c)]);
                    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                    grid->setItem(r, c, it);
                } else {
                    it->setText(texts.value(c));
                }
            }
            grid->setKey(r, key(r));
        }
        grid->model()->blockSignals(blocked);
    }
    grid->setUpdatesEnabled(true);
    grid->viewport()->update();
}

// An empty listing disables the grid and hides the pictures of commandsNeedingRows. chooseRow(0)
// still runs; it does nothing when the grid has no row.
void RegisterWindow::refreshGrid()
{
    const int n = listing_.count();
    fillGrid(grid_, n, [this](int r) { return listing_.cells(r); },
             [this](int r) { return listing_.row(r).num; });
    grid_->setEnabled(n > 0);
    // The pictures hidden on an empty register show again once it has rows.
    for (int index : commandsNeedingRows())
        if (auto* cmd = command(index))
            cmd->image()->setVisible(n > 0);
    chooseRow(0);
}

// A row outside the grid is ignored. When the grid keeps a blank row but the listing is empty, the
// row becomes current but no row is highlighted.
void RegisterWindow::chooseRow(int row)
{
    if (row < 0 || row >= grid_->rowCount())
        return;
    listing_.choose(row);
    grid_->setCurrentGridRow(row);
    if (listing_.empty())
        grid_->highlightRow(-1);
    else
        grid_->highlightRow(row);
}

// The mask gets a copy because Masque_Date takes a non-const reference.
void RegisterWindow::wireDateBox(ui::DateBox* box, std::function<bool()> checkOnLeave)
{
    box->setMaxLength(10);
    selectOnFocus(box);
    box->setMask([](const QString& text) {
        QString t = text;
        return common::Masque_Date(t);
    });
    box->setKeyFilter([](int code, QLineEdit* b) {
        // Backspace (code 8) on fewer than 7 trimmed characters clears the whole box and swallows
        // the key. "12/03" is cleared this way, while "12/03/20" loses one character.
        if (code == 8) {
            // A short date is typed again from the start.
            if (b->text().trimmed().size() < 7) {
                b->clear();
                return 0;
            }
            return 8;
        }
        int key = code;
        return common::Filtre_Touche_Date(b->text(), key);
    });
    box->setLeaveCheck(
        [checkOnLeave](const QString& text) {
            // Leaving an empty box, or leaving while checkOnLeave says no, gives 0; otherwise the
            // result of Controle_Date is returned.
            if (text.trimmed().isEmpty() || (checkOnLeave && !checkOnLeave()))
                return 0;
            return int(common::Controle_Date(text));
        },
        true);
}

void RegisterWindow::openFilter()
{
    frame3_->setEnabled(false);
    tab_->raise();
    tab_->show();
}

void RegisterWindow::closeFilter()
{
    tab_->hide();
    frame3_->setEnabled(true);
}

// The boxes are written back even when nothing is listed, so a range the listing swapped or
// corrected shows as it was used.
void RegisterWindow::runNumberFilter()
{
    QString from = numbers_[0]->text(), to = numbers_[1]->text();
    const FilterOutcome r = listing_.filterNumbers(
        from, to, numberOrder_[0]->isChecked() ? SortOrder::Number : SortOrder::Alphabetic);
    numbers_[0]->setText(from);
    numbers_[1]->setText(to);
    if (r == FilterOutcome::Listed) {
        afterFilter();
        closeFilter();
    }
}

void RegisterWindow::runDateFilter()
{
    QString from = dates_[0]->text(), to = dates_[1]->text();
    const FilterOutcome r = listing_.filterDates(
        from, to, dateOrder_[0]->isChecked() ? SortOrder::Number : SortOrder::Alphabetic);
    dates_[0]->setText(from);
    dates_[1]->setText(to);
    if (r == FilterOutcome::Listed) {
        afterFilter();
        closeFilter();
    }
}

// An empty listing never opens the print panel.
void RegisterWindow::openPrint()
{
    if (listing_.empty())
        return;
    frame3_->setEnabled(false);
    printPanel_->raise();
    printPanel_->show();
}

void RegisterWindow::closePrint()
{
    printPanel_->hide();
    frame3_->setEnabled(true);
}

// The go picture calls this without a path, which gives the preview; a path writes a PDF there.
bool RegisterWindow::runPrint(const QString& pdfPath)
{
    return listing_.print(printArabic_->isChecked(),
                          pdfPath.isEmpty() ? report::Destination::Preview : report::Destination::Pdf, pdfPath,
                          this);
}

}  // namespace reg
