/*
 * Builds a modal window listing fiscal years from Exercice_Initial to Exercice_Initial +
 * Decalage_Exercice, with the last one selected, and puts the chosen year in place through
 * switchFiscalYear. A double-click or the first picture command calls choose(), and the second
 * picture calls cancel(). Both set globals::Mode_Dialogue before unloading the window, so a caller
 * of showYearChooser can read the result once the modal window returns. It is 1 only when the
 * switch reported Opened and 0 in every other case.
 */
#include "inventory/stock/year_chooser.h"

#include "common/file_safety/damage.h"
#include "common/state/globals.h"
#include "inventory/stock/fiscal_year.h"
#include "inventory/stock/fiscal_year_switch.h"

#include <QLabel>

namespace stock {

namespace {

// The window size in twips. The caption and the list are placed relative to it: the list is 3600 -
// 1200 = 2400 twips wide, starting 600 twips in.
constexpr int kWidth = 3600, kHeight = 4200;

void tell(const QString& text, ui::Icon icon, const QString& title = QStringLiteral("EL TARVEL"))
{
    ui::message(text, ui::Buttons::Ok, icon, title);
}

}  // namespace

YearChooser::YearChooser(QWidget* parent) : ui::Window(parent)
{
    using namespace globals;
    setObjectName(QStringLiteral("Form18A"));
    setBlankTitle();
    setSizeTwips(kWidth, kHeight);
    ui::setColors(this, Qt::black, ui::palette::lightGrey);
    setAutoFillBackground(true);
    auto* caption = new QLabel(Langue_Courante == 1 ? QString::fromUtf8(" السـنـة  ") : QStringLiteral("Exercice"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    caption->setFont(ui::palette::labelFont());
    ui::setColors(caption, ui::palette::darkRed);
    caption->setAlignment(Qt::AlignCenter);
    ui::placeTwips(caption, 300, 200, kWidth - 600, 320);
    years_ = new ui::KeyedList(QStringLiteral("List1"), this);
    years_->setFont(ui::palette::textFont());
    ui::placeTwips(years_, 600, 650, kWidth - 1200, 2400);
    // The bound is inclusive and each entry is keyed by the year itself. With Exercice_Initial
    // 2019 and Decalage_Exercice 2, the list holds 2019, 2020 and 2021.
    for (int k = 0; k <= Decalage_Exercice; ++k)
        years_->addEntry(QString::number(Exercice_Initial + k), Exercice_Initial + k);
    // Selects the last year. On an empty list this sets row -1, which choose() treats as no
    // selection.
    years_->setCurrentRow(years_->count() - 1);
    connect(years_, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    const struct {
        int index;
        const char* role;
        int left;
    } pictures[] = {{0, "valider", 800}, {1, "annuler", 2200}};
    for (const auto& p : pictures) {
        // Index 0 is bound to choose() and index 1 to cancel(). Only index 1 is marked as quitting
        // the window.
        auto action = p.index == 0 ? std::function<void()>([this] { choose(); }) : [this] { cancel(); };
        ui::pictureCommand(this, ui::controlName(QStringLiteral("Image1"), p.index), QString::fromLatin1(p.role),
                           p.left, 3250, std::move(action), {.quits = p.index == 1});
    }
    ui::installHoverReset(this);
}

bool YearChooser::choose()
{
    const int row = years_->currentRow();
    // With no selected row nothing is switched and the window stays open.
    if (row < 0)
        return false;
    // The entry's key, not its text, gives the year handed to the switch.
    const YearSwitchResult r = switchFiscalYear(int(years_->keyAt(row)));
    const QString chosen = QStringLiteral("L'exercice ") + QString::number(r.chosen) +
                           QStringLiteral(" ne peut être mis en place\n");
    switch (r.outcome) {
    case YearSwitch::Missing:
        // The chooser's own words, then what every check says of a file that is gone.
        tell(QStringLiteral("Base de données inexistante\n") + common::damageText(common::DamageKind::Absent, r.file),
             ui::Icon::Critical, QStringLiteral("ATTENTION"));
        return false;
    case YearSwitch::Refused:  // told by the check; the window stays open
        return false;
    case YearSwitch::Opened:
        tell(QStringLiteral("Exercice  ") + QString::number(r.inPlace) + QStringLiteral(" en place"),
             ui::Icon::Information);
        break;
    case YearSwitch::NotOpened:
        tell(chosen + QStringLiteral("L'exercice ") + QString::number(r.inPlace) + QStringLiteral(" reste en place."),
             ui::Icon::Exclamation);
        break;
    case YearSwitch::NeitherOpened:
        tell(chosen + closedYearRefusal().value_or(QString()), ui::Icon::Critical);
        break;
    }
    // NotOpened and NeitherOpened still close the window after their message, but they report 0
    // like a cancel.
    globals::Mode_Dialogue = r.outcome == YearSwitch::Opened ? 1 : 0;
    unload();
    return true;
}

void YearChooser::cancel()
{
    globals::Mode_Dialogue = 0;
    unload();
}

void showYearChooser(QWidget* parent)
{
    // Reset before the window is shown, so a value left by an earlier dialogue is never read as a
    // switch. Closing the window without either command therefore leaves 0.
    globals::Mode_Dialogue = 0;
    YearChooser w(parent);
    w.showModal();
}

}  // namespace stock
