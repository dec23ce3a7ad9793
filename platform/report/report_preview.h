// The preview window: one page at a time, zoom, print (with the print dialog), save as PDF.
// It keeps its own copy of the document it was given. Escape closes it, as "Fermer" does.
#pragma once

#include "platform/report/report.h"

#include <QImage>
#include <QWidget>

class QComboBox;
class QKeyEvent;
class QLabel;

namespace report {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(const Document& document, QWidget* parent = nullptr);

    const Document& document() const { return document_; }
    int pageCount() const { return static_cast<int>(document_.pages.size()); }
    int currentPage() const { return page_; }
    void setPage(int index);
    int zoomPercent() const;
    void setZoomPercent(int percent);
    // One page drawn at `dotsPerPoint` device pixels per point.
    QImage pageImage(int index, double dotsPerPoint) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPage();
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void printWithDialog();
    void saveAsPdf();

    Document document_;
    int page_ = 0;
    QLabel* pageLabel_ = nullptr;
    QLabel* image_ = nullptr;
    QComboBox* zoom_ = nullptr;
};

}  // namespace report
