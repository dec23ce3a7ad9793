#include "inventory/stock/year_chooser.h"

#include "common/damage.h"
#include "common/entry.h"
#include "common/globals.h"
#include "common/invent_db.h"
#include "inventory/stock/fiscal_year.h"
#include "platform/os/os.h"

#include <QLabel>

namespace stock {

namespace {

constexpr int kWidth = 3600, kHeight = 4200;

QString yearFile(int year)
{
    return os::resolve(os::join(os::programFolder(), QStringLiteral("\\Perm") + QString::number(year) + QStringLiteral(".mdb")));
}

void inPlace(int year)
{
    ui::message(QStringLiteral("Exercice  ") + QString::number(year) + QStringLiteral(" en place"), ui::Buttons::Ok,
                ui::Icon::Information, QStringLiteral("EL TARVEL"));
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
    for (int k = 0; k <= Decalage_Exercice; ++k)
        years_->addEntry(QString::number(Exercice_Initial + k), Exercice_Initial + k);
    years_->setCurrentRow(years_->count() - 1);
    connect(years_, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    const struct {
        int index;
        const char* role;
        int left;
    } pictures[] = {{0, "valider", 800}, {1, "annuler", 2200}};
    for (const auto& p : pictures) {
        auto action = p.index == 0 ? std::function<void()>([this] { choose(); }) : [this] { cancel(); };
        ui::pictureCommand(this, ui::controlName(QStringLiteral("Image1"), p.index), QString::fromLatin1(p.role),
                           p.left, 3250, std::move(action), {.quits = p.index == 1});
    }
    ui::installHoverReset(this);
}

bool YearChooser::choose()
{
    using namespace globals;
    const int row = years_->currentRow();
    if (row < 0)
        return false;
    const int year = int(years_->keyAt(row));
    const QString path = yearFile(year);
    if (!common::Fichier_Existe(path, 0)) {
        // The chooser's own words, then what every check says of a file that is gone.
        ui::message(QStringLiteral("Base de données inexistante\n") + common::damageText(common::DamageKind::Absent, path),
                    ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
        return false;
    }
    // A damaged file is refused and named before anything changes; the window stays open.
    if (!yearFileSound(path, QStringLiteral("L'exercice ") + QString::number(year) +
                                       QStringLiteral(" ne peut être mis en place")))
        return false;
    const std::int16_t keptYear = Annee_Exercice, keptLast = Dernier_Exercice;
    const QString keptPath = Chemin_Base_Exercice;
    common::Ferme_Base_Exercice();
    Dernier_Exercice = row == years_->count() - 1 ? 1 : 0;
    Annee_Exercice = std::int16_t(year);
    Chemin_Base_Exercice = path;
    if (!common::Ouvre_Base_Exercice()) {
        // The opening said why; the year in place stays, its file open again.
        Annee_Exercice = keptYear;
        Dernier_Exercice = keptLast;
        Chemin_Base_Exercice = keptPath;
        common::Ouvre_Base_Exercice();
        inPlace(keptYear);
        Mode_Dialogue = 0;
        unload();
        return true;
    }
    inPlace(year);
    Mode_Dialogue = 1;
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
    globals::Mode_Dialogue = 0;
    YearChooser w(parent);
    w.showModal();
}

}  // namespace stock
