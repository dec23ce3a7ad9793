#include "platform/ui/translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace ui {

namespace {
std::unique_ptr<QTranslator>& installed()
{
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
    arabicInForce() = arabic;
    if (!QCoreApplication::instance())
        return false;
    // Set once and explicitly, so that an Arabic translation does not turn every window over.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    if (installed()) {
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    auto translator = std::make_unique<QTranslator>();
    const QString name = arabic ? QStringLiteral("qtbase_ar") : QStringLiteral("qtbase_fr");
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed() = std::move(translator);
    return true;
}

Qt::LayoutDirection qtDialogDirection() { return arabicInForce() ? Qt::RightToLeft : Qt::LeftToRight; }

}  // namespace ui
