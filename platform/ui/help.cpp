/*
 * Shows a help HTML file. An existing file goes first to the desktop viewer, which is the
 * replaceable function or else os::openDocument. Only when that fails does it go into one program
 * window of its own, kept under kKey, where helpBrowser finds its text browser again.
 */
#include "platform/ui/help.h"

#include "platform/os/os.h"
#include "platform/ui/window.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace ui {

namespace {
const QString kKey = QStringLiteral("HelpWindow");

// A function-local static, built on first use. Left empty, openHelpPage falls back to
// os::openDocument.
std::function<bool(const QString&)>& viewer()
{
    static std::function<bool(const QString&)> v;
    return v;
}
}  // namespace

void setDesktopViewer(std::function<bool(const QString&)> v) { viewer() = std::move(v); }

HelpShown openHelpPage(const QString& path, const QString& title)
{
    const QString file = os::resolve(path);
    if (!QFileInfo::exists(file))
        return HelpShown::Missing;
    const bool opened = viewer() ? viewer()(file) : os::openDocument(file);
    if (opened)
        return HelpShown::Desktop;
    const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    QWidget* w = showOnce(kKey, [&] {
        auto* window = new QWidget(nullptr, Qt::Window);
        window->setObjectName(kKey);
        auto* browser = new QTextBrowser(window);
        browser->setObjectName(QStringLiteral("HelpBrowser"));
        browser->setOpenExternalLinks(true);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        // Escape closes it, also where no window manager draws a close box.
        auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), window);
        QObject::connect(close, &QShortcut::activated, window, &QWidget::close);
        // Capped at 90% of the screen's free area: on an 800×600 area this gives 720×540, while
        // larger screens keep 800×600.
        QSize size(800, 600);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size() * 0.9);
        window->resize(size);
        return window;
    });
    // Title and source are set on every call rather than in the factory, so a window kept from an
    // earlier call shows the new page.
    w->setWindowTitle(title);
    if (auto* browser = w->findChild<QTextBrowser*>())
        browser->setSource(url);
    return HelpShown::OwnWindow;
}

QTextBrowser* helpBrowser()
{
    QWidget* w = openWindow(kKey);
    // Null when no help window is open, as when the desktop viewer took the page.
    return w ? w->findChild<QTextBrowser*>() : nullptr;
}

}  // namespace ui
