// A parsed template file (format: templates/FORMAT.md), read for one language and one query
// variant. Internal to the engine.
#pragma once

#include "platform/report/report.h"

#include <QHash>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <vector>

namespace report {

enum class Align { Start, Center, End, Left, Right };

enum class LayoutKind { Table, Document, Cards };

// A piece of a text line: literal text or a placeholder.
struct Segment {
    enum class Kind { Literal, Letterhead, Page, Pages, Count, Sum, Value, Today, Field, Param };
    Kind kind = Kind::Literal;
    QString text;    // literal text, or the field / value name of a placeholder
    QString format;  // the placeholder's own format; empty when it gives none
};

struct TextLine {
    Align align = Align::Start;
    double pointSize = 9;
    bool bold = false;
    bool box = false;      // a frame around the text's box
    bool sameRow = false;  // a `cell` entry: shares the row of the line before it
    // The text stands over these columns of the table (query fields) instead of the whole
    // width; empty for the whole width.
    QString firstColumn, lastColumn;
    std::vector<Segment> segments;
    int line = 0;  // line in the template file, for messages
    bool usesPages() const;
};

// The column field that prints each row's number in the print (1, 2, 3 ...) instead of a query
// field.
inline constexpr char16_t kRowNumberField[] = u"#";

struct Column {
    std::vector<Segment> caption;
    QString field;  // a query field, or kRowNumberField
    double width = 10;
    Align align = Align::Start;
    QString format;
    int line = 0;
};

// Fixed-size cards, several to a page. Sizes in mm.
struct Cards {
    double width = 0, height = 0;
    double gapAcross = 0, gapDown = 0;
    double padding = 2;
    bool frame = true;
    bool cutMarks = false;
    std::vector<TextLine> lines;
};

struct Template {
    QString name;
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QMarginsF margins{10, 10, 10, 10};  // mm
    QString font = QStringLiteral("Noto Sans");
    double fontSize = 9;
    LayoutKind layout = LayoutKind::Table;

    QString select, from, where, order;
    QString written;     // table whose rows print in the order they were written; empty: none
    QString letterhead;  // table whose first row fills {table.field}
    QHash<QString, int> queryLines;  // line of each query key chosen (select, from, ...), for messages

    std::vector<TextLine> title, pageHeader, pageFooter, summary, groupHeader, groupFooter;
    // The print's own title (the preview's and the PDF's): the `title` of [page], else the first
    // of the largest lines of [title]; empty when the template has neither.
    std::vector<Segment> heading;
    int headingLine = 0;
    std::vector<Column> columns;
    QString groupBy;
    int groupLine = 0;
    Cards cards;
};

// Throws Error: "Fichier <name> Absent" when the file is missing, a line-numbered message when
// the text is malformed (in either language), or when the variant is not in the template.
Template loadTemplate(const QString& path, Language language = Language::French, const QString& variant = QString());

// The decimals a format prints with: digits after the point of a number picture; -1 for a
// format that is not a number picture.
int formatDecimals(const QString& format);

}  // namespace report
