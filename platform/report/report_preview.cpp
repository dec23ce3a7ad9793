// The preview window and the print entry point that drives the destinations.
#include "platform/report/report.h"
#include "platform/report/report_preview.h"
#include "platform/ui/geometry.h"
#include "platform/ui/message.h"
#include "platform/ui/translations.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

namespace report {

namespace {

// The preview speaks the working language: the one Qt's own dialogs were last given.
bool arabicCommands() { return ui::qtDialogDirection() == Qt::RightToLeft; }

// Reads the working language again on each call, so every caption follows the direction in force
// when it is built or refreshed. Both literals are UTF-8 in the source, hence fromUtf8.
QString caption(const char* french, const char* arabic)
{
    return arabicCommands() ? QString::fromUtf8(arabic) : QString::fromUtf8(french);
}

// A file name from the print's title: the characters a file name cannot hold become dashes.
QString fileNameOf(const QString& title)
{
    QString name = title;
    // Each of the nine reserved characters and each control character is replaced in place, so a
    // title "Liste 3/A" becomes "Liste 3-A". simplified() then trims and collapses blanks. A title
    // that ends up empty falls back to "impression".
    for (QChar& c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control) c = QLatin1Char('-');
    name = name.simplified();
    return name.isEmpty() ? QStringLiteral("impression") : name;
}

}  // namespace

// The document is copied into document_, so the window outlives the caller's Document.
// WA_DeleteOnClose makes every way of closing (the close button, Escape, the window frame) destroy
// the window.
PreviewWindow::PreviewWindow(const Document& document, QWidget* parent)
    : QWidget(parent, Qt::Window), document_(document) {
    setObjectName(QStringLiteral("ReportPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(document_.title);
    // The commands read in the working language's direction; the page keeps its own.
    const bool arabic = arabicCommands();
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);

    auto* bar = new QHBoxLayout;
    // Builds one bar button that calls a no-argument member of PreviewWindow through the captured
    // member pointer. NoFocus keeps a click from moving the keyboard focus onto the button. The
    // bool returned by close() is discarded by the lambda.
    auto button = [&](const QString& name, const QString& caption, auto slot) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
        bar->addWidget(b);
        return b;
    };
    // Right to left the first page stands at the right edge: the arrows point the other way.
    button(QStringLiteral("FirstPage"), arabic ? QStringLiteral(">|") : QStringLiteral("|<"), &PreviewWindow::firstPage);
    button(QStringLiteral("PreviousPage"), arabic ? QStringLiteral(">") : QStringLiteral("<"), &PreviewWindow::previousPage);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("PageLabel"));
    bar->addWidget(pageLabel_);
    button(QStringLiteral("NextPage"), arabic ? QStringLiteral("<") : QStringLiteral(">"), &PreviewWindow::nextPage);
    button(QStringLiteral("LastPage"), arabic ? QStringLiteral("|<") : QStringLiteral(">|"), &PreviewWindow::lastPage);
    zoom_ = new QComboBox(this);
    zoom_->setObjectName(QStringLiteral("Zoom"));
    // Each entry stores its percent as item data, which zoomPercent() reads back; index 2 is the
    // 100 % entry, the starting zoom.
    for (int z : {50, 75, 100, 125, 150, 200}) zoom_->addItem(QStringLiteral("%1 %").arg(z), z);
    zoom_->setCurrentIndex(2);
    // Any change of zoom redraws the current page at the new scale.
    connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { showPage(); });
    bar->addWidget(zoom_);
    bar->addStretch();
    button(QStringLiteral("PrintButton"), caption("Imprimer", "طباعة"), &PreviewWindow::printWithDialog);
    button(QStringLiteral("SavePdfButton"), caption("Enregistrer en PDF", "حفظ بصيغة PDF"), &PreviewWindow::saveAsPdf);
    button(QStringLiteral("CloseButton"), caption("Fermer", "إغلاق"), &PreviewWindow::close);

    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("PageImage"));
    image_->setAlignment(Qt::AlignCenter);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(image_);
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Dark);
    scroll->setLayoutDirection(document_.direction);  // an Arabic page opens on its right edge

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);
    showPage();
}

// Only Escape is handled here; every other key goes on to QWidget's default handling.
void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

int PreviewWindow::zoomPercent() const { return zoom_->currentData().toInt(); }

void PreviewWindow::setZoomPercent(int percent) {
    const int i = zoom_->findData(percent);
    // A percent missing from the list (for example 110) leaves the zoom unchanged.
    if (i >= 0) zoom_->setCurrentIndex(i);
}

QImage PreviewWindow::pageImage(int index, double dotsPerPoint) const {
    // The pixel size is the page size in points times dotsPerPoint. The recorded resolution uses
    // the same factor, at 72 points per inch and 0.0254 m per inch: at 1 dot per point it gives 72
    // dpi, about 2835 dots per metre.
    const QSize size = (document_.pageSize * dotsPerPoint).toSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = qRound(dotsPerPoint * 72.0 / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, document_, index, dotsPerPoint);
    return image;
}

void PreviewWindow::showPage() {
    const int count = pageCount();
    // Clamping makes every navigation safe to call blindly. previousPage on page 0 asks for -1 and
    // stays on 0, and an empty document keeps page 0, which paintPage leaves blank.
    page_ = std::clamp(page_, 0, std::max(0, count - 1));
    // With no page the label reads "0 / 2"-style counts as "0 / 0" rather than "1 / 0".
    pageLabel_->setText(caption("Page %1 / %2", "صفحة %1 / %2").arg(count ? page_ + 1 : 0).arg(count));
    const double screenDpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    // Points to screen pixels: at 100 % on a 96 dpi screen k = 96 / 72 ≈ 1.33. Without a screen,
    // 96 dpi is assumed.
    const double k = zoomPercent() / 100.0 * screenDpi / 72.0;
    image_->setPixmap(QPixmap::fromImage(pageImage(page_, k)));
}

void PreviewWindow::setPage(int index) {
    page_ = index;
    showPage();
}

void PreviewWindow::firstPage() { setPage(0); }
void PreviewWindow::previousPage() { setPage(page_ - 1); }
void PreviewWindow::nextPage() { setPage(page_ + 1); }
// With no page this asks for -1, which showPage clamps to 0.
void PreviewWindow::lastPage() { setPage(pageCount() - 1); }

void PreviewWindow::printWithDialog() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setLayoutDirection(ui::qtDialogDirection());
    if (dialog.exec() != QDialog::Accepted) return;
    // Only the printer name chosen in the dialog is passed on; printDocument sets up its own
    // QPrinter from that name.
    const Result r = printDocument(document_, printer.printerName());
    if (!r) ui::message(r.message, ui::Buttons::Ok, ui::Icon::Critical);
}

void PreviewWindow::saveAsPdf() {
    QFileDialog dialog(this, caption("Enregistrer en PDF", "حفظ بصيغة PDF"), QString(), QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The suggested name comes from the title through fileNameOf, and the dialog is at least 760 ×
    // 460.
    dialog.selectFile(fileNameOf(document_.title) + QStringLiteral(".pdf"));
    dialog.setLayoutDirection(ui::qtDialogDirection());
    dialog.resize(dialog.sizeHint().expandedTo(QSize(760, 460)));
    // The detail list's last column (the date of change) takes the room left, not a fixed cut.
    if (auto* details = dialog.findChild<QTreeView*>())
        details->header()->setStretchLastSection(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty()) return;
    // The extension is checked case-insensitively, so "Liste.PDF" is kept as it is and "Liste"
    // becomes "Liste.pdf".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    const Result r = writePdf(document_, path);
    if (!r) ui::message(r.message, ui::Buttons::Ok, ui::Icon::Critical);
}

QWidget* showPreview(const Document& document, QWidget* parent) {
    // The preview belongs to the window that is waiting for the user: the modal window on top
    // when there is one (a window beside it would take no input until it closed), else the
    // window that asked. So it opens over that window and takes the focus.
    QWidget* owner = QApplication::activeModalWidget();
    // Without a modal window, the window holding parent is used, else whichever window is active.
    if (!owner) owner = parent ? parent->window() : QApplication::activeWindow();
    auto* w = new PreviewWindow(document, owner);
    ui::showOnAvailableArea(w);
    w->raise();
    w->activateWindow();
    return w;
}

// Builds the document once, then hands it to a single destination. PDF and printer results are
// returned as those writers produce them. An Error keeps its number and message, and any other
// std::exception keeps only its text.
Result print(const Request& request) {
    Result r;
    try {
        const Document doc = build(request.templatePath, request.dataFile, request.selection, request.options);
        switch (request.destination) {
        case Destination::Preview:
            showPreview(doc, request.parent);
            r.ok = true;
            r.pageCount = static_cast<int>(doc.pages.size());
            return r;
        case Destination::Pdf: return writePdf(doc, request.outputPath);
        case Destination::Printer: return printDocument(doc, request.printerName);
        }
    } catch (const Error& e) {
        r.errorNumber = e.number();
        r.message = e.message();
    } catch (const std::exception& e) {
        r.message = QString::fromUtf8(e.what());
    }
    // Only a preview reports its failure to the user itself; for PDF and printer requests the
    // caller receives the Result and must show it.
    if (request.destination == Destination::Preview)
        ui::message(r.message, ui::Buttons::Ok, ui::Icon::Critical);
    return r;
}

}  // namespace report
