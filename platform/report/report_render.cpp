// Painting the laid-out document with Qt (shaping and bidirectional ordering come from Qt's
// text layout) on a PDF writer, a printer or a preview image.
#include "platform/report/report.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextOption>

#include <cmath>

namespace report {

namespace {

constexpr double kPadding = 3.0;  // points inside each cell

bool hasRightToLeft(const QString& text) {
    for (const QChar ch : text) {
        const QChar::Direction d = ch.direction();
        if (d == QChar::DirR || d == QChar::DirAL) return true;
    }
    return false;
}

QPageLayout pageLayout(const Document& d) {
    const bool landscape = d.pageSize.width() > d.pageSize.height();
    const QSizeF portrait = landscape ? d.pageSize.transposed() : d.pageSize;
    return QPageLayout(QPageSize(portrait, QPageSize::Point), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

Result failure(const QString& message) {
    Result r;
    r.message = message;
    return r;
}

}  // namespace

void paintPage(QPainter& painter, const Document& document, int pageIndex, double k) {
    if (pageIndex < 0 || pageIndex >= static_cast<int>(document.pages.size())) return;
    const Page& page = document.pages[pageIndex];
    painter.save();
    painter.setLayoutDirection(document.direction);
    QPen pen(Qt::black);
    pen.setWidthF(0.6 * k);
    painter.setPen(pen);
    for (const QLineF& l : page.rules) painter.drawLine(QLineF(l.p1() * k, l.p2() * k));

    struct FontEntry {
        QFont font;
        QFontMetricsF metrics;
    };
    QHash<int, FontEntry*> fonts;
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    for (const Cell& c : page.cells) {
        // A size no template can give (templates are checked) is skipped, never turned into
        // an integer it does not fit.
        if (c.text.isEmpty() || !std::isfinite(c.pointSize) || c.pointSize <= 0 || c.pointSize > 1000) continue;
        const int key = static_cast<int>(c.pointSize * 10) * 2 + (c.bold ? 1 : 0);
        FontEntry* f = fonts.value(key);
        if (!f) {
            QFont font(document.fontFamily);
            font.setPointSizeF(c.pointSize);
            font.setBold(c.bold);
            // Unhinted, so that a text takes the same share of its cell on a screen page as in
            // the PDF and is cut in neither.
            font.setHintingPreference(QFont::PreferNoHinting);
            f = new FontEntry{font, QFontMetricsF(font, painter.device())};
            fonts.insert(key, f);
        }
        painter.setFont(f->font);
        const QRectF r(c.rect.left() * k + kPadding * k, c.rect.top() * k, c.rect.width() * k - 2 * kPadding * k,
                       c.rect.height() * k);
        QString text = c.text;
        if (f->metrics.horizontalAdvance(text) > r.width()) text = f->metrics.elidedText(text, Qt::ElideRight, r.width());
        // Cell alignment is already visual; a cell holding no right-to-left letter (a price, a
        // date, a serial number) reads left to right even in an Arabic document, so "1 001.00"
        // keeps its groups in order.
        option.setAlignment(c.align | Qt::AlignAbsolute);
        option.setTextDirection(document.direction == Qt::RightToLeft && hasRightToLeft(text) ? Qt::RightToLeft
                                                                                              : Qt::LeftToRight);
        painter.drawText(r, text, option);
    }
    qDeleteAll(fonts);
    painter.restore();
}

Result writePdf(const Document& document, const QString& path) {
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("ecole_admin"));
        writer.setPageLayout(pageLayout(document));
        QPainter painter;
        if (!painter.begin(&writer)) return failure(QStringLiteral("Impossible d'écrire le fichier %1").arg(path));
        const double k = writer.resolution() / 72.0;
        for (int i = 0; i < static_cast<int>(document.pages.size()); ++i) {
            if (i > 0) writer.newPage();
            paintPage(painter, document, i, k);
        }
        if (!painter.end()) return failure(QStringLiteral("Impossible d'écrire le fichier %1").arg(path));
    }
    const QFileInfo written(path);
    if (!written.exists() || written.size() == 0) return failure(QStringLiteral("Impossible d'écrire le fichier %1").arg(path));
    Result r;
    r.ok = true;
    r.pageCount = static_cast<int>(document.pages.size());
    return r;
}

Result printDocument(const Document& document, const QString& printerName) {
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty()) printer.setPrinterName(printerName);
    if (!printer.isValid()) return failure(QStringLiteral("Aucune imprimante disponible"));
    printer.setFullPage(true);
    printer.setDocName(document.title);
    printer.setPageLayout(pageLayout(document));
    QPainter painter;
    if (!painter.begin(&printer)) return failure(QStringLiteral("Impression impossible sur %1").arg(printer.printerName()));
    const double k = printer.resolution() / 72.0;
    for (int i = 0; i < static_cast<int>(document.pages.size()); ++i) {
        if (i > 0) printer.newPage();
        paintPage(painter, document, i, k);
    }
    painter.end();
    Result r;
    r.ok = true;
    r.pageCount = static_cast<int>(document.pages.size());
    return r;
}

}  // namespace report
