// Laying a filled template out on pages: tables, documents and cards, with fixed row heights
// so that every row or card costs the same. Internal to the engine.
#pragma once

#include "platform/report/report.h"
#include "platform/report/report_template.h"

#include <QHash>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <vector>

namespace report {

// Counts and exact sums of a run of rows; each sum is kept as a whole number of its smallest
// printed unit (centimes, thousandths).
struct Totals {
    int count = 0;
    std::vector<qint64> sums;  // by index into Layout::sums
    void reset() {
        count = 0;
        std::fill(sums.begin(), sums.end(), 0);
    }
};

class Layout {
public:
    Layout(const Template& t, const NamedValues& values);

    // The letterhead row: lower-case field -> value; `known` holds every field of the table.
    void setLetterhead(const QHash<QString, QVariant>& values, const QStringList& known);
    // The query's columns by lower-case name. Throws Error when the template names a field the
    // query does not give.
    void setFields(const QHash<QString, int>& index);
    int fieldIndex(const QString& field) const;

    // The first data row (none for an empty print): fields printed in titles, headers and the
    // summary. Then every row in order, then finish().
    void start(const std::vector<QVariant>* firstRow);
    void row(const std::vector<QVariant>& values, bool last);
    void finish();

    Document doc;

private:
    struct Context {
        const Totals* totals = nullptr;
        QString groupValue;
        const std::vector<QVariant>* row = nullptr;
    };
    struct Sum {
        int index;     // in a row
        int decimals;  // the unit it is kept in
    };
    struct Deferred {
        int page;
        size_t cell;
        const std::vector<Segment>* segments;
        std::optional<Totals> totals;
        QString groupValue;
        std::vector<QVariant> row;
    };

    Page& page() { return doc.pages.back(); }
    QChar group() const;
    Qt::Alignment visual(Align a) const;
    QString isolate(const QString& value) const;
    int sumSlot(const Segment& s) const;
    QString expand(const std::vector<Segment>& segments, const Context& ctx, int pageNo) const;
    QString heading() const;
    void addCell(const QRectF& rect, const std::vector<Segment>& segments, const Context& ctx, Qt::Alignment align,
                 double pointSize, bool bold);
    void emitLines(const std::vector<TextLine>& lines, const Context& ctx, double from, double to);
    double linesHeight(const std::vector<TextLine>& lines) const;
    double rowHeight() const { return t.fontSize * 1.6; }
    void columnSpan(const TextLine& l, double& from, double& to) const;
    void newPage(bool withTable = true);
    void room(double h, bool withTable = true);
    void openTable();
    void closeTable();
    void emitBlock(const std::vector<TextLine>& lines, const Context& ctx);
    void emitRow(const std::vector<QVariant>& values, bool last);
    void emitCard(const std::vector<QVariant>& values);
    void closeCards();
    void emitSummary();
    void addToTotals(Totals& totals, const std::vector<QVariant>& values) const;
    void setUpGeometry();

    const Template& t;
    const NamedValues& values_;
    QHash<QString, QVariant> letterhead_;
    QHash<QString, int> fields_;
    std::vector<int> cellColumns_;  // row index of each template column
    int groupIndex_ = -1;
    std::vector<Sum> sums_;
    QHash<QString, int> sumSlots_;      // "field/decimals" -> index into sums_
    QHash<QString, QString> formats_;   // lower-case field -> format of its column

    std::vector<QVariant> firstRow_, groupRow_;
    Totals all_, group_;
    QString groupText_;
    bool anyRow_ = false;

    double left = 0, right = 0, top = 0, bottom = 0, footerTop = 0, y = 0;
    std::vector<double> colX, colW;  // visual positions of the template columns
    double tableTop = -1;
    double tailHeight_ = 0;  // what follows the last row of a document: kept on its page

    // Cards: size and gaps in points, cards across, the grid's top on this page, placed cards.
    double cardW = 0, cardH = 0, gapA = 0, gapD = 0, pad = 0, markSpace = 0;
    int across = 0, rowsOnPage = 0, cardsOnPage = 0;
    double cardsTop = 0, cardsLeft = 0, cardsRight = 0;

    std::vector<Deferred> deferred;
};

}  // namespace report
