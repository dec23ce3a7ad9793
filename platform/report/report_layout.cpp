/*
 * Lays out a print's pages in points. The constructor and setFields check every name the template
 * uses against the print's values and the query's columns before anything is drawn. Then start,
 * one row call per record, and finish move a cursor `y` down each page. Records become table rows
 * or cards in a grid, with group header and footer blocks between them, and room breaks pages
 * through newPage, which lays out the title, header, footer and captions. Sums are kept as scaled
 * whole numbers, and lines that print the page count are stored as Deferred and filled in finish.
 */
#include "platform/report/report_layout.h"

#include "platform/db/db.h"
#include "platform/report/report_format.h"

#include <QFileInfo>

#include <cmath>

namespace report {

namespace {

// Millimetres to points: 1 mm is about 2.835 pt.
constexpr double kMmToPt = 72.0 / 25.4;
// A line is 1.6 times its point size tall, so a 10 pt line takes 16 pt.
constexpr double kLineFactor = 1.6;
constexpr double kMarkLength = 4 * kMmToPt;  // cut marks: length, and distance from the card
constexpr double kMarkOffset = 1 * kMmToPt;

bool hasRightToLeft(const QString& text) {
    for (const QChar ch : text) {
        const QChar::Direction d = ch.direction();
        if (d == QChar::DirR || d == QChar::DirAL) return true;
    }
    return false;
}

// Every list of segments of a template with the line it comes from.
template <typename F>
void forEachText(const Template& t, F f) {
    // Every part of the template is visited, including group and card lines that the layout or
    // grouping may not use, so names in those parts are checked too.
    for (const auto* lines : {&t.title, &t.pageHeader, &t.pageFooter, &t.summary, &t.groupHeader, &t.groupFooter, &t.cards.lines})
        for (const TextLine& l : *lines) f(l.segments, l.line);
    for (const Column& c : t.columns) f(c.caption, c.line);
    f(t.heading, t.headingLine);
}

[[noreturn]] void refuse(const Template& t, int line, const QString& what, int number = 0) {
    throw Error(QStringLiteral("Modèle d'impression %1 incorrect, ligne %2 : %3").arg(t.name).arg(line).arg(what), number);
}

// The same field summed at two precisions gets two slots: "Montant" at 2 decimals is "montant/2",
// and at 0 decimals it is "montant/0".
QString sumKey(const QString& field, int decimals) { return field.toLower() + QLatin1Char('/') + QString::number(decimals); }

}  // namespace

// Every print value named by the template is checked here, and the first missing one is refused.
Layout::Layout(const Template& tpl, const NamedValues& values) : t(tpl), values_(values) {
    forEachText(t, [&](const std::vector<Segment>& segments, int line) {
        for (const Segment& s : segments)
            if (s.kind == Segment::Kind::Param && !values_.find(s.text))
                refuse(t, line, QStringLiteral("valeur « %1 » non donnée par l'impression").arg(s.text));
    });
    for (const Column& c : t.columns) {
        const QString key = c.field.toLower();
        // When a field appears in several columns, the first column's format wins. It serves as
        // the default format for that field's sums.
        if (!c.format.isEmpty() && !formats_.contains(key)) formats_.insert(key, c.format);
    }
    setUpGeometry();
}

void Layout::setUpGeometry() {
    // The page size is taken in points, with width and height swapped for landscape.
    QSizeF size = QPageSize(t.pageSize).size(QPageSize::Point);
    if (t.orientation == QPageLayout::Landscape) size.transpose();
    doc.pageSize = size;
    doc.direction = t.direction;
    doc.fontFamily = t.font;
    left = t.margins.left() * kMmToPt;
    top = t.margins.top() * kMmToPt;
    right = size.width() - t.margins.right() * kMmToPt;
    bottom = size.height() - t.margins.bottom() * kMmToPt;
    // Body lines and cards must end above footerTop, where the footer lines are drawn.
    footerTop = bottom - linesHeight(t.pageFooter);

    // Column widths are weights over the printable width; right to left, the first column
    // stands at the right edge.
    double weights = 0;
    for (const Column& c : t.columns) weights += c.width;
    double x = 0;
    for (const Column& c : t.columns) {
        // Worked example: a printable width of 500 with weights 1 and 3 gives widths 125 and 375.
        // Left to right, the x positions are left and left+125; right to left, they are right-125
        // and left.
        const double w = (right - left) * c.width / weights;
        colW.push_back(w);
        colX.push_back(t.direction == Qt::RightToLeft ? right - x - w : left + x);
        x += w;
    }

    if (t.layout == LayoutKind::Cards) {
        cardW = t.cards.width * kMmToPt;
        cardH = t.cards.height * kMmToPt;
        gapA = t.cards.gapAcross * kMmToPt;
        gapD = t.cards.gapDown * kMmToPt;
        pad = t.cards.padding * kMmToPt;
        // Cut marks stand outside the cards, within the printable area.
        markSpace = t.cards.cutMarks ? kMarkLength + kMarkOffset : 0;
        cardsLeft = left + markSpace;
        cardsRight = right - markSpace;
        // Columns of cards are counted as floor((width + gap) / (card + gap)). A width of 500,
        // cards of 150 and a gap of 10 give floor(3.19) = 3. The 1e-9 keeps an exact fit from
        // rounding down.
        across = static_cast<int>(std::floor((cardsRight - cardsLeft + gapA) / (cardW + gapA) + 1e-9));
        if (across < 1)
            throw Error(QStringLiteral("Modèle d'impression %1 incorrect : la fiche et ses marques de coupe dépassent la largeur de la page").arg(t.name));
    }
}

// This has to run before anything expands a letterhead segment. Its keys are lower-case names,
// while `known` is searched without case.
void Layout::setLetterhead(const QHash<QString, QVariant>& values, const QStringList& known) {
    letterhead_ = values;
    // A misspelt letterhead field would print blank without a word: refuse the template.
    forEachText(t, [&](const std::vector<Segment>& segments, int line) {
        for (const Segment& s : segments)
            if (s.kind == Segment::Kind::Letterhead && !known.contains(s.text, Qt::CaseInsensitive))
                refuse(t, line, QStringLiteral("champ %1.%2 absent").arg(t.letterhead, s.text), db::err::ItemNotFound);
    });
}

// Field names are looked up lower-cased, and -1 means the query has no such column.
int Layout::fieldIndex(const QString& field) const { return fields_.value(field.toLower(), -1); }

void Layout::setFields(const QHash<QString, int>& index) {
    fields_ = index;
    auto need = [&](const QString& field, int line) {
        const int i = fieldIndex(field);
        if (i < 0) refuse(t, line, QStringLiteral("champ %1 absent de la requête").arg(field), db::err::ItemNotFound);
        return i;
    };
    // The row-number column takes index -1 and prints the running row count instead of a query
    // value.
    for (const Column& c : t.columns) cellColumns_.push_back(c.field == QStringView(kRowNumberField) ? -1 : need(c.field, c.line));
    if (!t.groupBy.isEmpty()) groupIndex_ = need(t.groupBy, t.groupLine);
    forEachText(t, [&](const std::vector<Segment>& segments, int line) {
        for (const Segment& s : segments) {
            if (s.kind == Segment::Kind::Field) need(s.text, line);
            if (s.kind != Segment::Kind::Sum) continue;
            const int i = need(s.text, line);
            // A sum's own format has to be a number picture.
            if (!s.format.isEmpty() && formatDecimals(s.format) < 0)
                refuse(t, line, QStringLiteral("une somme se présente avec une image de nombre, pas « %1 »").arg(s.format));
            if (sumSlot(s) >= 0) continue;  // the same sum named twice
            // A sum's decimals come from its own picture, else from its column's format, else 2.
            int d = formatDecimals(s.format.isEmpty() ? formats_.value(s.text.toLower()) : s.format);
            if (d < 0) d = 2;
            sumSlots_.insert(sumKey(s.text, d), static_cast<int>(sums_.size()));
            sums_.push_back({i, d});
        }
    });
    // The totals get one slot per registered sum, so setFields has to come before start and row.
    all_.sums.assign(sums_.size(), 0);
    group_.sums.assign(sums_.size(), 0);
}

// The slot of a sum: its field at the decimals of its format (its own, its column's, or
// two, the centimes).
int Layout::sumSlot(const Segment& s) const {
    // This rebuilds the same key setFields used, so a segment finds its slot. It gives -1 for a
    // sum that setFields did not register.
    int d = formatDecimals(s.format.isEmpty() ? formats_.value(s.text.toLower()) : s.format);
    if (d < 0) d = 2;
    return sumSlots_.value(sumKey(s.text, d), -1);
}

// Right to left, thousands are separated by a no-break space, which keeps a number's groups from
// splitting at a line end.
QChar Layout::group() const { return t.direction == Qt::RightToLeft ? QChar(0x00A0) : QLatin1Char(' '); }

// Start and End follow the print's direction, while Left, Right and Center are fixed.
Qt::Alignment Layout::visual(Align a) const {
    const bool rtl = t.direction == Qt::RightToLeft;
    switch (a) {
    case Align::Start: return rtl ? Qt::AlignRight : Qt::AlignLeft;
    case Align::End: return rtl ? Qt::AlignLeft : Qt::AlignRight;
    case Align::Center: return Qt::AlignHCenter;
    case Align::Left: return Qt::AlignLeft;
    case Align::Right: return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

// Inside Arabic text a number, a date or a Latin word keeps its own order.
QString Layout::isolate(const QString& value) const {
    // In a right-to-left print, a non-empty value with no right-to-left character is wrapped in
    // U+2066 and U+2069, the left-to-right isolate and its closing mark.
    if (t.direction != Qt::RightToLeft || value.isEmpty() || hasRightToLeft(value)) return value;
    return QChar(0x2066) + value + QChar(0x2069);
}

QString Layout::expand(const std::vector<Segment>& segments, const Context& ctx, int pageNo) const {
    QString out;
    // Values written side by side with nothing between them ("{nom}{prenom}") read as one value:
    // isolated together they keep their order; one that holds Arabic keeps each part apart.
    QStringList run;
    // A run of adjacent values is isolated as one piece when none of them holds Arabic. For
    // example, "12" and "kg" become one isolated "12kg". Otherwise each part is isolated on its
    // own, and a part that holds Arabic stays unwrapped.
    auto flush = [&] {
        if (run.isEmpty()) return;
        const QString joined = run.join(QString());
        if (!hasRightToLeft(joined)) {
            out += isolate(joined);
        } else {
            for (const QString& v : run) out += isolate(v);
        }
        run.clear();
    };
    for (const Segment& s : segments) {
        switch (s.kind) {
        case Segment::Kind::Literal:
            flush();
            out += s.text;
            break;
        case Segment::Kind::Letterhead: run << formatValue(letterhead_.value(s.text.toLower()), s.format, group()); break;
        case Segment::Kind::Page: run << QString::number(pageNo); break;
        case Segment::Kind::Pages: run << QString::number(doc.pages.size()); break;
        // The count prints 0 in a context without totals.
        case Segment::Kind::Count: run << QString::number(ctx.totals ? ctx.totals->count : 0); break;
        case Segment::Kind::Sum: {
            QString format = s.format.isEmpty() ? formats_.value(s.text.toLower()) : s.format;
            // A sum with no number picture prints with "0.00", which matches the two decimals its
            // slot was made with.
            if (formatDecimals(format) < 0) format = QStringLiteral("0.00");
            const int slot = sumSlot(s);
            const qint64 v = ctx.totals && slot >= 0 ? ctx.totals->sums[size_t(slot)] : 0;
            run << scaledText(v, formatDecimals(format), pictureGrouped(format), group());
            break;
        }
        case Segment::Kind::Value: run << ctx.groupValue; break;
        case Segment::Kind::Today: {
            // The day of the print reads year first in a right-to-left print, as Arabic texts
            // write their days: one form for every Arabic print.
            const bool rtl = t.direction == Qt::RightToLeft;
            // With no format, the day prints year first in a right-to-left print and as dd/MM/yyyy
            // otherwise.
            run << formatValue(QDate::currentDate(), s.format.isEmpty() && rtl ? QStringLiteral("ymd") : s.format,
                               group());
            break;
        }
        case Segment::Kind::Field: {
            const int i = fieldIndex(s.text);
            // A field prints nothing when there is no row, as in the heading of a print with no
            // records.
            if (ctx.row && i >= 0) run << formatValue((*ctx.row)[size_t(i)], s.format, group());
            break;
        }
        case Segment::Kind::Param:
            if (const Value* v = values_.find(s.text)) run << formatValue(v->variant(), s.format, group());
            break;
        }
    }
    flush();
    return out;
}

// The print's title as its first page shows it, in one line; the file's name when it has none.
QString Layout::heading() const {
    // The heading is expanded as page 1 with the first record's fields. It is called from start
    // before any page exists, so a page-count segment in it reads 0.
    QString text = expand(t.heading, Context{nullptr, {}, anyRow_ ? &firstRow_ : nullptr}, 1);
    text.remove(QChar(0x2066)).remove(QChar(0x2069));
    text = text.simplified();
    return text.isEmpty() ? QFileInfo(t.name).completeBaseName() : text;
}

double Layout::linesHeight(const std::vector<TextLine>& lines) const {
    double h = 0;
    // Only lines that start a row add height: rows at 10 and 12 pt give 16 + 19.2 = 35.2 pt.
    for (const TextLine& l : lines)
        if (!l.sameRow) h += l.pointSize * kLineFactor;
    return h;
}

void Layout::columnSpan(const TextLine& l, double& from, double& to) const {
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(t.columns.size()); ++i) {
        // Column names match without case, and the first match wins. If either end is not found,
        // `from` and `to` are left as given, which is the full width.
        if (first < 0 && t.columns[size_t(i)].field.compare(l.firstColumn, Qt::CaseInsensitive) == 0) first = i;
        if (last < 0 && t.columns[size_t(i)].field.compare(l.lastColumn, Qt::CaseInsensitive) == 0) last = i;
    }
    if (first < 0 || last < 0) return;
    if (first > last) std::swap(first, last);
    from = colX[size_t(first)];
    to = colX[size_t(first)] + colW[size_t(first)];
    // The span is the union of the column rectangles, so it also covers columns laid out right to
    // left.
    for (int i = first; i <= last; ++i) {
        from = std::min(from, colX[size_t(i)]);
        to = std::max(to, colX[size_t(i)] + colW[size_t(i)]);
    }
}

// Emits text lines from y on, between `from` and `to`; a `cell` shares the row of the line
// before it. Lines that print page numbers are filled in once the pages are counted.
void Layout::emitLines(const std::vector<TextLine>& lines, const Context& ctx, double from, double to) {
    // A line that starts a row begins below the tallest line of the row before it. A line that
    // shares the row keeps the row's top and can make the row taller.
    double rowTop = y, rowHeight = 0;
    for (const TextLine& l : lines) {
        const double h = l.pointSize * kLineFactor;
        if (!l.sameRow) {
            rowTop += rowHeight;
            rowHeight = h;
        } else {
            rowHeight = std::max(rowHeight, h);
        }
        double a = from, b = to;
        if (!l.firstColumn.isEmpty()) columnSpan(l, a, b);
        Cell c;
        c.rect = QRectF(a, rowTop, b - a, h);
        c.align = visual(l.align) | Qt::AlignVCenter;
        c.pointSize = l.pointSize;
        c.bold = l.bold;
        // A line that prints page counts is left blank for now. It records its page, its cell's
        // index, and copies of the totals and row, so finish can expand it once the page count is
        // final.
        if (l.usesPages()) {
            Deferred d{static_cast<int>(doc.pages.size()) - 1, page().cells.size(), &l.segments, std::nullopt, ctx.groupValue, {}};
            if (ctx.totals) d.totals = *ctx.totals;
            if (ctx.row) d.row = *ctx.row;
            deferred.push_back(std::move(d));
        } else {
            c.text = expand(l.segments, ctx, static_cast<int>(doc.pages.size()));
        }
        // A boxed line gets four rules around its own cell.
        if (l.box) {
            const QRectF& r = c.rect;
            page().rules.emplace_back(r.topLeft(), r.topRight());
            page().rules.emplace_back(r.topRight(), r.bottomRight());
            page().rules.emplace_back(r.bottomRight(), r.bottomLeft());
            page().rules.emplace_back(r.bottomLeft(), r.topLeft());
        }
        page().cells.push_back(std::move(c));
    }
    // The cursor ends below the last row of lines.
    y = rowTop + rowHeight;
}

void Layout::closeTable() {
    // A tableTop below zero means no table is open.
    if (tableTop < 0) return;
    // The column rules run from the captions down to the cursor, one at each column's x plus one
    // at the right edge, and a rule closes the bottom.
    for (size_t i = 0; i < colX.size(); ++i) page().rules.emplace_back(colX[i], tableTop, colX[i], y);
    page().rules.emplace_back(right, tableTop, right, y);
    page().rules.emplace_back(left, y, right, y);
    tableTop = -1;
}

void Layout::openTable() {
    tableTop = y;
    page().rules.emplace_back(left, y, right, y);
    // The caption row is 1.2 times a body row. Captions are expanded with the first record's
    // fields.
    const double h = rowHeight() * 1.2;
    const Context ctx{nullptr, {}, anyRow_ ? &firstRow_ : nullptr};
    for (size_t i = 0; i < t.columns.size(); ++i) {
        Cell c;
        c.rect = QRectF(colX[i], y, colW[i], h);
        c.text = expand(t.columns[i].caption, ctx, static_cast<int>(doc.pages.size()));
        c.align = Qt::AlignHCenter | Qt::AlignVCenter;
        c.pointSize = t.fontSize;
        c.bold = true;
        page().cells.push_back(std::move(c));
    }
    y += h;
    page().rules.emplace_back(left, y, right, y);
}

// A new page: title (page 1, or every page of a document), page header, page footer, then the
// column captions or the grid of cards, unless only the summary is left to print.
void Layout::newPage(bool withTable) {
    // Before the first page there is nothing to close.
    if (!doc.pages.empty()) {
        closeTable();
        closeCards();
    }
    doc.pages.emplace_back();
    y = top;
    const Context ctx{nullptr, {}, anyRow_ ? &firstRow_ : nullptr};
    if (doc.pages.size() == 1 || t.layout == LayoutKind::Document) emitLines(t.title, ctx, left, right);
    emitLines(t.pageHeader, ctx, left, right);
    // The footer is drawn at footerTop, and then the cursor returns to below the header.
    const double saved = y;
    y = footerTop;
    emitLines(t.pageFooter, ctx, left, right);
    y = saved;
    if (t.layout == LayoutKind::Cards) {
        cardsTop = y + markSpace;
        cardsOnPage = 0;
        // The number of card rows is counted like `across`. It can come out below 1, which
        // emitCard refuses.
        rowsOnPage = static_cast<int>(std::floor((footerTop - markSpace - cardsTop + gapD) / (cardH + gapD) + 1e-9));
    } else if (withTable) {
        openTable();
    }
}

// Makes room for `h` points on the current page, breaking the page when needed.
void Layout::room(double h, bool withTable) {
    // The 0.01 pt slack keeps an exact fit from breaking the page.
    if (y + h > footerTop + 0.01) newPage(withTable);
}

// Group lines span the table's width: the column rules stop above them and start again
// below them.
void Layout::emitBlock(const std::vector<TextLine>& lines, const Context& ctx) {
    // An empty block draws nothing and leaves the table open. Otherwise the block ends with a
    // rule, and tableTop moves below it so the column rules of the next rows start there.
    if (lines.empty()) return;
    room(linesHeight(lines));
    closeTable();
    emitLines(lines, ctx, left, right);
    page().rules.emplace_back(left, y, right, y);
    tableTop = y;
}

void Layout::emitRow(const std::vector<QVariant>& values, bool last) {
    const double h = rowHeight();
    // A document keeps its totals under its lines: the last line goes over with them.
    double need = h;
    // The last row also reserves the group footer and summary, but only when all of them fit
    // within an empty page's body. For example, a 16 pt row with a 60 pt tail needs 76 pt.
    if (last && t.layout == LayoutKind::Document && h + tailHeight_ < footerTop - top) need += tailHeight_;
    room(need);
    for (size_t i = 0; i < t.columns.size(); ++i) {
        Cell c;
        c.rect = QRectF(colX[i], y, colW[i], h);
        const int column = cellColumns_[i];
        // The row number is read before the increment, so the first row prints 1.
        c.text = formatValue(column < 0 ? QVariant(doc.rowCount + 1) : values[size_t(column)], t.columns[i].format, group());
        c.align = visual(t.columns[i].align) | Qt::AlignVCenter;
        c.pointSize = t.fontSize;
        page().cells.push_back(std::move(c));
    }
    y += h;
    ++doc.rowCount;
}

// Cards fill a page row by row, each row in the reading direction.
void Layout::emitCard(const std::vector<QVariant>& values) {
    // A page is full when it holds `across` × rowsOnPage cards. With rowsOnPage below 1, the
    // product is 0, so the next check refuses.
    if (cardsOnPage >= across * std::max(rowsOnPage, 0)) newPage();
    if (rowsOnPage < 1)
        throw Error(QStringLiteral("Modèle d'impression %1 incorrect : la fiche ne tient pas entre l'en-tête et le pied de page").arg(t.name));
    // Cards are placed row by row. With 3 across, the fifth card (index 4) goes in row 1, column
    // 1.
    const int r = cardsOnPage / across, c = cardsOnPage % across;
    const double x = t.direction == Qt::RightToLeft ? cardsRight - cardW - c * (cardW + gapA) : cardsLeft + c * (cardW + gapA);
    const double cardTop = cardsTop + r * (cardH + gapD);
    if (t.cards.frame) {
        const QRectF box(x, cardTop, cardW, cardH);
        page().rules.emplace_back(box.topLeft(), box.topRight());
        page().rules.emplace_back(box.topRight(), box.bottomRight());
        page().rules.emplace_back(box.bottomRight(), box.bottomLeft());
        page().rules.emplace_back(box.bottomLeft(), box.topLeft());
    }
    // Card lines run inside the padding. Afterwards the cursor sits at the card's bottom, whatever
    // height its lines took.
    y = cardTop + pad;
    emitLines(t.cards.lines, Context{nullptr, {}, &values}, x + pad, x + cardW - pad);
    y = cardTop + cardH;
    ++cardsOnPage;
    ++doc.rowCount;
}

// The cut marks of the cards of the page: short rules outside the grid, in line with every
// card edge.
void Layout::closeCards() {
    if (t.layout != LayoutKind::Cards || cardsOnPage == 0) return;
    // Rows are ceil(cards / across), so 7 cards 3 across make 3 rows. A single row is only as wide
    // as its cards.
    const int rows = (cardsOnPage + across - 1) / across;
    const int cols = rows > 1 ? across : cardsOnPage;
    if (t.cards.cutMarks) {
        std::vector<double> xs, ys;
        // Edges within 0.01 pt share one mark, so cards with a gap of zero do not get doubled
        // marks.
        auto add = [](std::vector<double>& v, double p) {
            for (double q : v)
                if (std::abs(q - p) < 0.01) return;
            v.push_back(p);
        };
        for (int c = 0; c < cols; ++c) {
            const double x = t.direction == Qt::RightToLeft ? cardsRight - cardW - c * (cardW + gapA) : cardsLeft + c * (cardW + gapA);
            add(xs, x);
            add(xs, x + cardW);
        }
        for (int r = 0; r < rows; ++r) {
            add(ys, cardsTop + r * (cardH + gapD));
            add(ys, cardsTop + r * (cardH + gapD) + cardH);
        }
        // Right to left, the x values are stored in descending order, hence minmax. The y values
        // are ascending, so front and back are the ends.
        const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
        const double gridLeft = *minX, gridRight = *maxX, gridTop = ys.front(), gridBottom = ys.back();
        for (double x : xs) {
            page().rules.emplace_back(x, gridTop - kMarkOffset - kMarkLength, x, gridTop - kMarkOffset);
            page().rules.emplace_back(x, gridBottom + kMarkOffset, x, gridBottom + kMarkOffset + kMarkLength);
        }
        for (double yy : ys) {
            page().rules.emplace_back(gridLeft - kMarkOffset - kMarkLength, yy, gridLeft - kMarkOffset, yy);
            page().rules.emplace_back(gridRight + kMarkOffset, yy, gridRight + kMarkOffset + kMarkLength, yy);
        }
    }
    // The cursor moves below the last card row and its marks, so the summary starts beneath them.
    y = cardsTop + rows * (cardH + gapD) - gapD + markSpace;
    cardsOnPage = 0;
}

void Layout::emitSummary() {
    closeTable();
    closeCards();
    if (t.summary.empty()) return;
    // Half a font size of space precedes the summary. Passing false means a page break here opens
    // no caption row.
    y += t.fontSize * 0.5;
    room(linesHeight(t.summary), false);
    emitLines(t.summary, Context{&all_, {}, anyRow_ ? &firstRow_ : nullptr}, left, right);
}

void Layout::addToTotals(Totals& totals, const std::vector<QVariant>& values) const {
    // The count grows for every row. A null or non-numeric value adds nothing to the sums.
    ++totals.count;
    for (size_t i = 0; i < sums_.size(); ++i) {
        const QVariant& v = values[size_t(sums_[i].index)];
        if (v.isNull()) continue;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            if (const auto scaled = scaledDecimal(d, sums_[i].decimals)) totals.sums[i] += *scaled;
    }
}

void Layout::start(const std::vector<QVariant>* firstRow) {
    anyRow_ = firstRow != nullptr;
    // The first record is copied so that the heading, captions, titles and page headers can show
    // its fields.
    if (firstRow) firstRow_ = *firstRow;
    doc.title = heading();
    if (t.layout == LayoutKind::Document) {
        // For a document, tailHeight_ matches what finish prints after the last row: the group
        // footer when grouping, plus the half-font gap and the summary.
        tailHeight_ = (groupIndex_ >= 0 ? linesHeight(t.groupFooter) : 0) +
                      (t.summary.empty() ? 0 : t.fontSize * 0.5 + linesHeight(t.summary));
    }
    newPage();
}

void Layout::row(const std::vector<QVariant>& values, bool last) {
    // Cards are not grouped. Only the overall totals grow.
    if (t.layout == LayoutKind::Cards) {
        emitCard(values);
        addToTotals(all_, values);
        return;
    }
    if (groupIndex_ >= 0) {
        const QString value = formatValue(values[size_t(groupIndex_)], QString());
        // Groups compare on printed text without case, so "abc" and "ABC" fall in one group. The
        // first row always opens a group.
        if (all_.count == 0 || value.compare(groupText_, Qt::CaseInsensitive) != 0) {
            // The closing footer uses the group's totals and the row that opened the group. Totals
            // are reset before the new header, which has none.
            if (all_.count > 0) emitBlock(t.groupFooter, Context{&group_, groupText_, &groupRow_});
            group_.reset();
            groupText_ = value;
            groupRow_ = values;
            emitBlock(t.groupHeader, Context{nullptr, groupText_, &groupRow_});
        }
    }
    // The row is added to the totals after any footer is drawn, so a footer never counts the first
    // row of the next group.
    emitRow(values, last);
    addToTotals(all_, values);
    addToTotals(group_, values);
}

void Layout::finish() {
    // The last group's footer is drawn here, since no later row triggers it.
    if (groupIndex_ >= 0 && all_.count > 0) emitBlock(t.groupFooter, Context{&group_, groupText_, &groupRow_});
    emitSummary();
    closeTable();
    // Every page exists by now, so each deferred line is expanded with its page's 1-based number
    // and the total page count.
    for (const Deferred& d : deferred) {
        const Context ctx{d.totals ? &*d.totals : nullptr, d.groupValue, d.row.empty() ? nullptr : &d.row};
        doc.pages[size_t(d.page)].cells[d.cell].text = expand(*d.segments, ctx, d.page + 1);
    }
}

}  // namespace report
