/*
 * Counts the subscribers and the titles and shows them on a small modal card that closes on any
 * click. countGeneralNumbers runs both counts inside one try, so an engine error gives no numbers
 * at all, and the card then shows zeros. The constructor builds the rounded card, a title and two
 * lines of three labels each, filing every label under its Label4 index in labels_. Mouse releases
 * on the labels and the title reach eventFilter, a press on the window itself reaches
 * mousePressEvent, and both unload the card.
 */
#include "library/stats/numbers.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "library/base/library_db.h"

#include <QMouseEvent>

namespace lib::stats {

namespace {

// Card size in twips. The card shape, the title width and the quit picture's left edge are all
// derived from these two values.
constexpr int kWidth = 6000, kHeight = 3900;

}  // namespace

std::optional<GeneralNumbers> countGeneralNumbers()
{
    try {
        GeneralNumbers n;
        // If either count throws, the catch drops the partial result and returns nullopt, never a
        // GeneralNumbers with only the subscribers set.
        n.subscribers = abonnesInscrits();
        n.titles = titresInscrits();
        return n;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return std::nullopt;
    }
}

Fnombres::Fnombres(QWidget* parent) : ui::Window(parent, true)
{
    setObjectName(QStringLiteral("Fnombres"));
    setBlankTitle();
    setSizeTwips(kWidth, kHeight);
    ui::setColors(this, Qt::black, ui::palette::lightGrey);
    setAutoFillBackground(true);

    auto* card = new ui::Shape(QStringLiteral("Shape1"), this, ui::Shape::Kind::RoundedRectangle);
    card->setFill(ui::palette::lightYellow);
    card->setBorder(Qt::red, 2);
    // Inset 240 twips on each side gives 6000 - 480 = 5520 wide. The bottom sits at 200 + 2650 =
    // 2850, above the quit picture at 3000.
    ui::placeTwips(card, 240, 200, kWidth - 480, 2650);

    auto* title = new QLabel(QStringLiteral("Données numériques globales"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(ui::palette::largeFont());
    ui::setColors(title, ui::palette::darkRed);
    ui::placeTwips(title, 400, 400, kWidth - 800, 450);

    const std::optional<GeneralNumbers> n = countGeneralNumbers();
    // Lines of the card: French label, number, Arabic label.
    const int lines[2][3] = {{0, 3, 2}, {1, 4, 5}};
    const char* const french[2] = {"Abonnés", "Titres"};
    const char* const arabic[2] = {"الـمـنـخرطـون", "الـعـناويـن"};
    // When there are no counts, both numbers show as 0.
    const qint64 values[2] = {n ? n->subscribers : 0, n ? n->titles : 0};
    for (int line = 0; line < 2; ++line) {
        const int top = 1200 + line * 700;
        const QString texts[3] = {QString::fromUtf8(french[line]), QString::number(values[line]),
                                  QString::fromUtf8(arabic[line])};
        const Qt::Alignment align[3] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter,
                                        Qt::AlignRight | Qt::AlignVCenter};
        const int left[3] = {600, 2300, 3600};
        const int width[3] = {1600, 1300, 1950};
        for (int k = 0; k < 3; ++k) {
            auto* l = new QLabel(texts[k], this);
            const int index = lines[line][k];
            l->setObjectName(ui::controlName(QStringLiteral("Label4"), index));
            l->setAlignment(align[k]);
            l->setFont(k == 2 ? ui::palette::arabicFont() : ui::palette::labelFont());
            if (k == 1)
                ui::setColors(l, ui::palette::darkRed);
            ui::placeTwips(l, left[k], top, width[k], 450);
            // Mouse releases on this label go to eventFilter, which closes the card.
            l->installEventFilter(this);
            labels_[index] = l;
        }
    }
    title->installEventFilter(this);

    // Centred: (6000 - 600) / 2 = 2700 twips from the left.
    ui::pictureCommand(this, QStringLiteral("Image1"), QStringLiteral("quitter"), (kWidth - 600) / 2, 3000,
                       [this] { unload(); });
    ui::installHoverReset(this);
}

void Fnombres::mousePressEvent(QMouseEvent* e)
{
    // A click anywhere on the card closes it.
    e->accept();
    unload();
}

bool Fnombres::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        unload();
        // The release is consumed here, so the watched label never gets it.
        return true;
    }
    return ui::Window::eventFilter(watched, event);
}

}  // namespace lib::stats
