// Beep, process-wide formats, display resolution, keyboard layout and printers.
#include "platform/os/os.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QMutex>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>

#include <atomic>

namespace os {
namespace {

// Counts every call to beep, including calls made without a widget application, so beepCount
// reports requests even when no sound can be played.
std::atomic<int> beeps{0};
// When set, currentResolution, changeResolution and toggleKeyboardLayout hand their work to this
// object instead of the display; null means the real display is used.
std::atomic<DisplayKeyboard*> standIn{nullptr};

// Seeded from the system locale on first use; every read and write of the two strings takes the
// mutex.
struct Formats {
    QMutex mutex;
    QString shortDate = QLocale::system().dateFormat(QLocale::ShortFormat);
    QString decimal = QLocale::system().decimalPoint();
};

Formats& formats() {
    // Function-local static, so it is built on the first call and its initialisation is
    // thread-safe in C++11.
    static Formats f;
    return f;
}

// A tool of the X display, run with an argument list; empty without a display or the tool.
QString xTool(const char* name) {
    // Without DISPLAY no tool is looked up, so callers take their failure paths.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return {};
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

bool run(const QString& program, const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.start(program, args);
    // Waits at most 10 seconds; on timeout the process is killed and briefly reaped, the output is
    // left untouched and the call fails.
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    // Output is read even on a nonzero exit, but the result is true only for a normal exit with
    // code 0.
    if (output) *output = QString::fromLocal8Bit(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

void beep() {
    ++beeps;
    // QApplication::beep needs a widget application, so it is skipped under a core or GUI-only
    // application.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

int beepCount() {
    return beeps.load();
}

bool setShortDateFormat(const QString& format) {
    // Allows only d, M, y, space, slash, dot and hyphen, and requires each of d, M and y:
    // "dd/MM/yyyy" passes, while "dd/MM" fails and leaves the stored format unchanged.
    static const QRegularExpression allowed(QStringLiteral("^[dMy /.\\-]+$"));
    if (!allowed.match(format).hasMatch() || !format.contains(QLatin1Char('d')) ||
        !format.contains(QLatin1Char('M')) || !format.contains(QLatin1Char('y')))
        return false;
    QMutexLocker guard(&formats().mutex);
    formats().shortDate = format;
    return true;
}

QString shortDateFormat() {
    QMutexLocker guard(&formats().mutex);
    return formats().shortDate;
}

bool setDecimalSeparator(const QString& separator) {
    // Accepts exactly one character that is neither a digit nor whitespace, so "," passes but "",
    // "5" and ", " fail.
    if (separator.size() != 1 || separator[0].isDigit() || separator[0].isSpace()) return false;
    QMutexLocker guard(&formats().mutex);
    formats().decimal = separator;
    return true;
}

QString decimalSeparator() {
    QMutexLocker guard(&formats().mutex);
    return formats().decimal;
}

void setDisplayKeyboard(DisplayKeyboard* s) {
    standIn = s;
}

Resolution currentResolution() {
    if (DisplayKeyboard* s = standIn.load()) return s->current();
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // Scales by the device pixel ratio to get physical pixels: a 1280x720 logical screen
            // at ratio 1.5 gives 1920x1080.
            const QSize size = screen->size() * screen->devicePixelRatio();
            return {size.width(), size.height()};
        }
    }
    const QString xrandr = xTool("xrandr");
    QString out;
    if (!xrandr.isEmpty() && run(xrandr, {QStringLiteral("--current")}, &out)) {
        static const QRegularExpression current(QStringLiteral("current (\\d+) x (\\d+)"));
        const auto m = current.match(out);
        if (m.hasMatch()) return {m.captured(1).toInt(), m.captured(2).toInt()};
    }
    return {};
}

bool changeResolution(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (DisplayKeyboard* s = standIn.load()) return s->change(width, height);
    const QString xrandr = xTool("xrandr");
    QString out;
    if (xrandr.isEmpty() || !run(xrandr, {QStringLiteral("--current")}, &out)) return false;
    // The primary output, else the first connected one.
    static const QRegularExpression connected(QStringLiteral("^(\\S+) connected( primary)?"),
                                              QRegularExpression::MultilineOption);
    QString output;
    for (auto it = connected.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        // Keeps the first connected output until a primary one replaces it and ends the scan:
        // "HDMI-1 connected" followed by "eDP-1 connected primary" selects eDP-1.
        if (output.isEmpty() || !m.captured(2).isEmpty()) output = m.captured(1);
        if (!m.captured(2).isEmpty()) break;
    }
    if (output.isEmpty()) return false;
    // The mode is passed as "WxH", such as 1024x768, and xrandr's exit status decides the result.
    return run(xrandr, {QStringLiteral("--output"), output, QStringLiteral("--mode"),
                        QStringLiteral("%1x%2").arg(width).arg(height)});
}

namespace {

// The layout groups of the X keyboard, with their variants, as setxkbmap reports them.
bool queryLayouts(const QString& setxkbmap, QStringList* layouts, QStringList* variants) {
    QString out;
    if (!run(setxkbmap, {QStringLiteral("-query")}, &out)) return false;
    layouts->clear();
    variants->clear();
    // Afterwards, variants are padded with empty strings so each layout has a partner for the
    // paired moves below.
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        // Takes the text after the first colon, so "layout:     fr,ara" yields two groups.
        const QString value = line.section(QLatin1Char(':'), 1).trimmed();
        if (line.startsWith(QLatin1String("layout:"))) *layouts = value.split(QLatin1Char(','));
        if (line.startsWith(QLatin1String("variant:"))) *variants = value.split(QLatin1Char(','));
    }
    while (variants->size() < layouts->size()) *variants << QString();
    return true;
}

}  // namespace

bool toggleKeyboardLayout(bool arabic) {
    if (DisplayKeyboard* s = standIn.load()) return s->toggleKeyboard(arabic);
    const QString setxkbmap = xTool("setxkbmap");
    const QString layout = arabic ? QStringLiteral("ara") : QStringLiteral("fr");
    QStringList layouts, variants;
    if (setxkbmap.isEmpty() || !queryLayouts(setxkbmap, &layouts, &variants)) return false;
    // With layouts "fr,ara" and arabic true, the index is 1, and both lists are reordered to
    // "ara,fr" so the pairs stay aligned. A missing layout fails, and one already first succeeds
    // without running the tool.
    const qsizetype wanted = layouts.indexOf(layout);
    if (wanted < 0) return false;
    if (wanted == 0) return true;
    // The first group is the active one after a new layout list is set.
    layouts.move(wanted, 0);
    variants.move(wanted, 0);
    if (!run(setxkbmap, {QStringLiteral("-layout"), layouts.join(QLatin1Char(',')),
                         QStringLiteral("-variant"), variants.join(QLatin1Char(','))}))
        return false;
    // Some servers accept the request and keep their keymap: report what is in force.
    return queryLayouts(setxkbmap, &layouts, &variants) && layouts.value(0) == layout;
}

QStringList printers() {
    // A set variable, even an empty one, replaces the system list; entries are separated by
    // semicolons and empty ones are dropped, so "a;;b" gives two printers.
    if (qEnvironmentVariableIsSet("ECOLE_PRINTERS"))
        return qEnvironmentVariable("ECOLE_PRINTERS").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return QPrinterInfo::availablePrinterNames();
}

QString defaultPrinter() {
    // With the override set, the system default is ignored and the first listed name is used; with
    // no printers the result is an empty string.
    if (!qEnvironmentVariableIsSet("ECOLE_PRINTERS")) {
        const QString name = QPrinterInfo::defaultPrinterName();
        if (!name.isEmpty()) return name;
    }
    const QStringList all = printers();
    return all.isEmpty() ? QString() : all.first();
}

}  // namespace os
