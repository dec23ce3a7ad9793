/*
 * Keeps at most one Qt translator installed, swapping it when the language changes, and remembers
 * the last language asked for even before an application exists. qtDialogDirection reads that
 * remembered flag. setMenuDirection gives menus one shared proxy style that paints each item's
 * caption in the menu's own direction rather than the application's.
 */
#include "platform/ui/translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTranslator>

#include <memory>

namespace ui {

namespace {
std::unique_ptr<QTranslator>& installed()
{
    // Qt keeps only a pointer to an installed translator, so the translator itself is held here
    // for as long as it stays installed.
    static std::unique_ptr<QTranslator> t;
    return t;
}
bool& arabicInForce()
{
    static bool a = false;
    return a;
}
}  // namespace

bool useQtLanguage(bool arabic)
{
    // Recorded before the application check, so qtDialogDirection follows the language even when
    // no translator can be installed.
    arabicInForce() = arabic;
    if (!QCoreApplication::instance())
        return false;
    // Set once and explicitly, so that an Arabic translation does not turn every window over.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    if (installed()) {
        // Removed from Qt before it is destroyed, so Qt never holds a pointer to a deleted
        // translator.
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    auto translator = std::make_unique<QTranslator>();
    const QString name = arabic ? QStringLiteral("qtbase_ar") : QStringLiteral("qtbase_fr");
    // On a failed load the previous translator is already gone, which leaves Qt's built-in English
    // texts.
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed() = std::move(translator);
    return true;
}

namespace {
// The desktop style draws a menu's captions with the painter's direction, which is the
// application's: this one gives the painter the menu's own.
class MenuStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element != CE_MenuItem || !painter || !option) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The painter serves every item of the menu, so its direction is put back after this item.
        const Qt::LayoutDirection before = painter->layoutDirection();
        painter->setLayoutDirection(option->direction);
        QProxyStyle::drawControl(element, option, painter, widget);
        painter->setLayoutDirection(before);
    }
};
}  // namespace

void setMenuDirection(QMenu* menu, Qt::LayoutDirection direction)
{
    // Made once, on the first call that finds an application, and parented to it so it goes with
    // the application; without one, only the menu's direction is set.
    static MenuStyle* style = nullptr;
    if (!style && QCoreApplication::instance()) {
        style = new MenuStyle;
        style->setParent(QCoreApplication::instance());
    }
    if (style && menu->style() != style)
        menu->setStyle(style);
    menu->setLayoutDirection(direction);
}

Qt::LayoutDirection qtDialogDirection() { return arabicInForce() ? Qt::RightToLeft : Qt::LeftToRight; }

}  // namespace ui
