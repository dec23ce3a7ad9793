// The purchasing window in French and in Arabic: the orders list, an order of five lines, the
// invoice made from it with the import chooser, the period filter, and the eight prints (an
// order and an invoice in either language, the two lists in either language) as pictures of
// their pages.
#include "shots.h"

#include "common/state/globals.h"
#include "inventory/purchasing/prints.h"
#include "inventory/purchasing/purchasing_db.h"
#include "inventory/purchasing/purchasing_window.h"
#include "platform/report/report.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace shots {

namespace {

using purchasing::Kind;

// A print as the program makes it (common::printReport, which hands the template the values
// every print has), sent to <name>.pdf, then each of its pages as a picture, as the printer
// would put it on paper at 72 dots per inch, built from the same request.
void printShot(Output& out, common::PrintJob job, const QString& name)
{
    job.destination = report::Destination::Pdf;
    job.outputPath = out.pdfFile(name);
    if (common::printReport(job) != common::PrintOutcome::Printed) {
        std::fprintf(stderr, "screenshots: %s not printed\n", qPrintable(job.templateName));
        return;
    }
    std::printf("%s\n", qPrintable(job.outputPath));
    const report::Request request = common::requestFor(job);
    try {
        const report::Document d = report::build(request.templatePath, request.dataFile, request.selection, request.options);
        for (int p = 0; p < int(d.pages.size()); ++p) {
            QImage image(d.pageSize.toSize(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            report::paintPage(painter, d, p, 1.0);
            painter.end();
            const QString file = out.file(name + (p > 0 ? QStringLiteral("_%1").arg(p + 1) : QString()));
            if (image.save(file))
                std::printf("%s\n", qPrintable(file));
        }
    } catch (const report::Error& e) {
        std::fprintf(stderr, "screenshots: %s\n", qPrintable(e.message()));
    }
}

// One order of five lines, typed as a user would through the frame.
void typeOrder(purchasing::Purchasing& p)
{
    p.startNew(Kind::Order, QDate::currentDate());
    purchasing::DocumentFrame& f = p.orderFrame;
    f.setBox(1, QStringLiteral("BC-2026-014"));
    f.setBox(2, QStringLiteral("Librairie du Port"));
    f.setBox(3, QStringLiteral("038 86 12 40"));
    f.setBox(4, QStringLiteral("Annaba"));
    const char* lines[5][3] = {{"Cahiers 96 pages", "200", "45.50"},
                               {"Stylos bleus", "500", "12"},
                               {"Craie blanche (boîte)", "40", "180"},
                               {"Registre d'inventaire", "2", "1250"},
                               {"Classeurs", "60", "215.75"}};
    for (const auto& l : lines) {
        f.setBox(5, QString::fromUtf8(l[0]));
        f.setBox(6, QString::fromUtf8(l[1]));
        f.setBox(7, QString::fromUtf8(l[2]));
        f.addLine();
    }
    p.save(Kind::Order);
}

}  // namespace

void purchasingShots(Output& out, const QString& templates)
{
    for (const char* name : {"BC_RCP_A.RPT", "BC_RCP_L.RPT", "F_RCP_A.RPT", "F_RCP_L.RPT", "BCOMMD_A.RPT",
                             "BCOMMD_L.RPT", "FACTUR_A.RPT", "FACTUR_L.RPT"})
        QFile::copy(QDir(templates).filePath(QString::fromLatin1(name)),
                    common::templatePath(QString::fromLatin1(name)));
    try {
        purchasing::buildTemplate(common::templatePath(QStringLiteral("BCOMM_00.mdb")));
    } catch (const db::Error& e) {
        std::fprintf(stderr, "screenshots: %s\n", qPrintable(e.description()));
        return;
    }
    using namespace globals;
    Nom_Etab_F = QStringLiteral("Lycée des Oliviers");
    Ligne2_Etab_F = QStringLiteral("Route de la Gare");
    Wilaya_F = QStringLiteral("BLIDA");
    Nom_Etab_A = QStringLiteral("ثانوية الزيتون");
    Ligne2_Etab_A = QStringLiteral("طريق المحطة");
    Wilaya_A = QStringLiteral("البليدة");

    for (const int16_t language : {int16_t(-1), int16_t(1)}) {
        Langue_Courante = language;
        const QString tag = QLatin1Char('_') + languageTag();
        purchasing::F_BC w;
        if (!w.load())
            return;
        purchasing::Purchasing& p = w.state();
        if (p.orders.empty()) {
            typeOrder(p);
            // The invoice made from the order: its own number and bank fields typed after.
            p.startNew(Kind::Invoice, QDate::currentDate());
            p.importOrder(p.orders.row(0).num);
            p.invoiceFrame.setBox(1, QStringLiteral("F-2026-118"));
            p.invoiceFrame.setBox(5, QStringLiteral("000231049875612"));
            p.invoiceFrame.setBox(6, QStringLiteral("CCP 0012345678 clé 90"));
            p.invoiceFrame.setBox(7, QStringLiteral("BNA Annaba Centre"));
            p.save(Kind::Invoice);
            if (!w.load())
                return;
        }
        out.save(w, QStringLiteral("F_BC") + tag);
        w.runCommand(3);
        out.save(w, QStringLiteral("F_BC_filter") + tag);
        w.filterCommand(1);
        w.runCommand(1);
        out.save(w, QStringLiteral("F_BC_order") + tag);
        w.frameCommand(4);
        w.runCommand(7);
        w.openImport();
        out.save(w, QStringLiteral("F_BC_import") + tag);
        w.importCommand(1);
        w.frameCommand(5);
        w.runCommand(8);
        out.save(w, QStringLiteral("F_BC_invoice") + tag);

        // The prints: the lists in the program's language, one order and one invoice in each.
        for (const Kind kind : {Kind::Order, Kind::Invoice}) {
            const common::PrintJob list = purchasing::listJob(p, kind, language == 1);
            printShot(out, list, QStringLiteral("print_") + QFileInfo(list.templateName).baseName());
        }
        p.orderFrame.arabicPrint = p.invoiceFrame.arabicPrint = language == 1;
        for (const Kind kind : {Kind::Order, Kind::Invoice}) {
            p.list(kind).choose(0);
            p.startModify(kind, QDate::currentDate());
            const common::PrintJob one = purchasing::documentJob(p, kind);
            printShot(out, one, QStringLiteral("print_") + QFileInfo(one.templateName).baseName());
        }
        w.runCommand(5);
    }
}

}  // namespace shots
