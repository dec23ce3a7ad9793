// Writes screenshots of windows in French and in Arabic into OUTDIR, for looking at them:
//   screenshots OUTDIR [kit] [lists] [maint] [purchasing] [suppliers] [stock] [books]
// kit: a list window built with the window kit, and a message box; lists: inventory's reference
// lists; maint: the maintenance and information windows; purchasing: the purchasing window and
// its eight prints (pictures of their pages, and the PDF files); suppliers: the supplier windows,
// and their prints as PDF files; stock: the entries and exits of consumables and their prints
// as PDF files; books: the library's book cards window and book chooser, and the cards and the
// catalogue as PDF files. All of them when none is named.
// Offscreen by default; under Xvfb (QT_QPA_PLATFORM=xcb) the screen is grabbed as well.
#include "shots.h"

#include "common/state/globals.h"
#include "platform/ui/geometry.h"
#include "platform/ui/message.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

namespace shots {

QString Output::file(const QString& name) const { return QDir(folder_).filePath(name + QStringLiteral(".png")); }

QString Output::pdfFile(const QString& name) const { return QDir(folder_).filePath(name + QStringLiteral(".pdf")); }

void Output::save(QWidget& window, const QString& name)
{
    ui::centerOnScreen(&window);
    window.show();
    QApplication::processEvents();
    if (window.grab().save(file(name)))
        std::printf("%s\n", qPrintable(file(name)));
    else {
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(file(name)));
        ++failures_;
    }
    if (QGuiApplication::platformName() == QLatin1String("xcb") && window.screen())
        window.screen()->grabWindow(0).save(file(name + QStringLiteral("_screen")));
    window.hide();
}

QString languageTag() { return globals::Langue_Courante == 1 ? QStringLiteral("ar") : QStringLiteral("fr"); }

void setEstablishment()
{
    using namespace globals;
    Nom_Etab_F = QStringLiteral("Lycée des Oliviers").leftJustified(40);
    Ligne2_Etab_F = QStringLiteral("Blida").leftJustified(20);
    Wilaya_F = QStringLiteral("BLIDA").leftJustified(20);
    Nom_Etab_A = QStringLiteral("ثانوية الزيتون").leftJustified(40);
    Ligne2_Etab_A = QStringLiteral("البليدة").leftJustified(20);
    Wilaya_A = QStringLiteral("البليدة").leftJustified(20);
}

}  // namespace shots

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: screenshots OUTDIR [kit] [lists] [maint] [purchasing] [suppliers] [stock] [books]\n");
        return 2;
    }
    const QString folder = args.takeFirst();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "screenshots: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    const QStringList known = {QStringLiteral("kit"), QStringLiteral("lists"), QStringLiteral("maint"),
                               QStringLiteral("purchasing"), QStringLiteral("suppliers"), QStringLiteral("stock"),
                               QStringLiteral("books")};
    for (const QString& a : args)
        if (!known.contains(a)) {
            std::fprintf(stderr, "screenshots: unknown set %s (kit, lists, maint, purchasing, suppliers, stock, books)\n",
                         qPrintable(a));
            return 2;
        }
    const QStringList sets = args.isEmpty() ? known : args;

    shots::Output out(folder);
    if (sets.contains(QStringLiteral("kit")))
        shots::kitShots(out);
    if (sets.contains(QStringLiteral("suppliers"))) {
        // A program folder of its own: the supplier rows stay out of the other sets' pictures.
        shots::ProgramFolder program;
        if (!program.ready()) {
            std::fprintf(stderr, "screenshots: cannot lay out a program folder\n");
            return 1;
        }
        ui::MessageInterceptor quiet;
        shots::suppliersShots(out, QStringLiteral(ECOLE_TEMPLATE_DIR), folder);
    }
    if (sets.contains(QStringLiteral("stock")))
        shots::stockShots(out, QStringLiteral(ECOLE_TEMPLATE_DIR), folder);  // its own program folder
    if (sets.contains(QStringLiteral("books"))) {
        ui::MessageInterceptor quiet;
        shots::booksShots(out, QStringLiteral(ECOLE_TEMPLATE_DIR), folder);  // its own program folder
    }
    if (sets.contains(QStringLiteral("lists")) || sets.contains(QStringLiteral("maint")) ||
        sets.contains(QStringLiteral("purchasing"))) {
        shots::ProgramFolder program;
        if (!program.ready()) {
            std::fprintf(stderr, "screenshots: cannot lay out a program folder\n");
            return 1;
        }
        // Any message a window would show is answered with its default button, not waited for.
        ui::MessageInterceptor quiet;
        if (sets.contains(QStringLiteral("lists")))
            shots::listsShots(out);
        if (sets.contains(QStringLiteral("maint")))
            shots::maintShots(out);
        if (sets.contains(QStringLiteral("purchasing")))
            shots::purchasingShots(out, QStringLiteral(ECOLE_TEMPLATE_DIR));
    }
    return out.failures() == 0 ? 0 : 1;
}
