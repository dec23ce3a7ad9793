// A parsed template file (format: templates/FORMAT.md). Internal to the engine.
#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <vector>

namespace report {

enum class Align { Start, Center, End, Left, Right };

// A piece of a text line: literal text or a placeholder.
struct Segment {
    enum class Kind { Literal, Letterhead, Page, Pages, Count, Sum, Value, Today };
    Kind kind = Kind::Literal;
    QString text;  // literal text, or the field name of Letterhead / Sum
};

struct TextLine {
    Align align = Align::Start;
    double pointSize = 9;
    bool bold = false;
    bool sameRow = false;  // a `cell` entry: shares the row of the line before it
    std::vector<Segment> segments;
    bool usesPages() const;
};

struct Column {
    QString caption;
    QString field;
    double width = 10;
    Align align = Align::Start;
    QString format;
};

struct Template {
    QString name;
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QMarginsF margins{10, 10, 10, 10};  // mm
    QString font = QStringLiteral("Noto Sans");
    double fontSize = 9;

    QString select, from, where, order;
    QString letterhead;  // table whose first row fills {table.field}

    std::vector<TextLine> title, pageHeader, pageFooter, summary, groupHeader, groupFooter;
    std::vector<Column> columns;
    QString groupBy;
};

// Throws Error: "Fichier <name> Absent" when the file is missing, a line-numbered message when
// the text is malformed.
Template loadTemplate(const QString& path);

}  // namespace report
