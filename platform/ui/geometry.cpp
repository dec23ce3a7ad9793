/*
 * Converts twips to pixels at the primary screen's logical dpi, and uses that to place, size,
 * centre and colour widgets. Each conversion made without an explicit dpi asks screenDpi again.
 * setCommandBand stores the main window's band in one static record, and centerOnScreen reads it,
 * so a window centred across the band drops just below it. The band's surface is held through a
 * QPointer, so a destroyed surface is ignored.
 */
#include "platform/ui/geometry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace ui {

namespace {
// The height a window manager adds above and below a window: its title bar and borders.
constexpr int kFrameAllowance = 40;
}  // namespace

// Without a QGuiApplication, as in a console run, there is no screen to ask, so 96 is used; a
// screen reporting a non-positive dpi gets the same.
double screenDpi()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 96.0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96.0;
    const double dpi = screen->logicalDotsPerInch();
    return dpi > 0 ? dpi : 96.0;
}

// Rounds to the nearest pixel: at 96 dpi, 100 twips give 100 × 96 / 1440 = 6.67, so 7 px. Each
// value is rounded alone, so px(left) + px(width) may differ by one from px(left + width).
int px(int twips, double dpi) { return int(std::lround(twips * dpi / 1440.0)); }
int px(int twips) { return px(twips, screenDpi()); }
// The inverse rounds too, so a round trip can drift: at 96 dpi, 7 px give 105 twips. `dpi` must
// not be zero.
int twips(int pixels, double dpi) { return int(std::lround(pixels * 1440.0 / dpi)); }
int twips(int pixels) { return twips(pixels, screenDpi()); }

QRect rectTwips(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(rectTwips(left, top, width, height));
}

void setFixedSizeTwips(QWidget* w, int width, int height)
{
    w->setFixedSize(px(width), px(height));
}

QString controlName(const QString& base, int index)
{
    return index < 0 ? base : base + QLatin1Char('_') + QString::number(index);
}

namespace {
struct CommandBand {
    QPointer<QWidget> surface;
    QRect rect;
};
CommandBand& commandBand()
{
    static CommandBand band;
    return band;
}
}  // namespace

void setCommandBand(QWidget* surface, const QRect& rect)
{
    commandBand() = {surface, rect};
}

void centerOnScreen(QWidget* w)
{
    QScreen* screen = w->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Once the window is shown, the size includes the frame, so the window is centred title bar
    // and all.
    const QSize size = w->isVisible() ? w->frameGeometry().size() : w->size();
    QPoint at(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    const CommandBand& band = commandBand();
    // Only a band that is shown and lies in another window can move `w`; centring the main window
    // itself ignores its own band.
    if (band.surface && band.surface->isVisible() && band.surface->window() != w) {
        const QRect shown(band.surface->mapToGlobal(band.rect.topLeft()), band.rect.size());
        // A hidden window's size leaves out the frame the window manager draws round it.
        const int frame = w->isVisible() ? 0 : kFrameAllowance;
        // Example: on a screen 1080 high, a window 800 high gets y = 140. A band from 100 to 180
        // holds that top, and 181 + 800 + 40 = 1021 fits above the screen's bottom row 1079, so
        // the window moves to y 181. Without that room it stays centred.
        if (at.y() > shown.top() && at.y() <= shown.bottom() && at.x() < shown.right() &&
            at.x() + size.width() > shown.left() && shown.bottom() + 1 + size.height() + frame <= area.bottom())
            at.setY(shown.bottom() + 1);
    }
    w->move(at);
}

void showOnAvailableArea(QWidget* w)
{
    QScreen* screen = w->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The geometry is set before maximising so that, where nothing maximises the window, it
    // already covers the available area.
    if (screen)
        w->setGeometry(screen->availableGeometry());
    w->showMaximized();
}

void setColors(QWidget* w, const QColor& fore, const QColor& back)
{
    QPalette pal = w->palette();
    if (fore.isValid()) {
        pal.setColor(QPalette::WindowText, fore);
        pal.setColor(QPalette::Text, fore);
        pal.setColor(QPalette::ButtonText, fore);
    }
    if (back.isValid()) {
        pal.setColor(QPalette::Window, back);
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Button, back);
    }
    w->setPalette(pal);
    // The background is auto-filled only for a valid back colour, so an invalid one lets the
    // parent's ground show through.
    w->setAutoFillBackground(back.isValid());
}

void setFittedText(QLabel* label, const QString& text, Qt::TextElideMode mode)
{
    const int room = label->contentsRect().width() - 2 * label->margin() - 2;
    const QString shown = label->fontMetrics().elidedText(text, mode, room);
    label->setText(shown);
    // The hint is emptied when the whole text fits, so an earlier cut text's hint does not linger.
    label->setToolTip(shown == text ? QString() : text);
}

}  // namespace ui
