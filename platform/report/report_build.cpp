// Filling a template: reads the letterhead row and the query's rows, then lays the pages out
// with fixed row heights, so that the layout costs the same for every row.
#include "platform/db/db.h"
#include "platform/report/report.h"
#include "platform/report/report_template.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

namespace report {

namespace {

constexpr double kMmToPt = 72.0 / 25.4;
constexpr double kLineFactor = 1.6;

QString formatNumber(double v, const QString& picture, QChar group) {
    const qsizetype dot = picture.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : static_cast<int>(picture.size() - dot - 1);
    const bool grouped = picture.left(dot < 0 ? picture.size() : dot).contains(QLatin1Char(' '));
    QString s = QString::number(v, 'f', decimals);
    if (!grouped) return s;
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative) s.remove(0, 1);
    qsizetype end = s.indexOf(QLatin1Char('.'));
    if (end < 0) end = s.size();
    for (qsizetype i = end - 3; i > 0; i -= 3) s.insert(i, group);
    return negative ? QLatin1Char('-') + s : s;
}

QString dayMonthYear(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The printed text of a value under a column format ("date", "yesno:Oui/Non", a number
// picture such as "### ##0.00", or none). Right to left, thousands are grouped by a no-break
// space, which keeps a number in one piece inside Arabic text.
QString formatValue(const QVariant& v, const QString& format, QChar group = QLatin1Char(' ')) {
    if (v.isNull() || !v.isValid()) return {};
    const int type = v.metaType().id();
    if (type == QMetaType::QDate) return dayMonthYear(v.toDate());
    if (type == QMetaType::QDateTime) return dayMonthYear(v.toDateTime().date());
    if (format.compare(u"date", Qt::CaseInsensitive) == 0) {
        const QString s = v.toString().trimmed();
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        return d.isValid() ? dayMonthYear(d) : s;
    }
    if (format.startsWith(u"yesno:", Qt::CaseInsensitive)) {
        const QStringList words = format.mid(6).split(QLatin1Char('/'));
        const bool yes = type == QMetaType::Bool ? v.toBool() : v.toDouble() != 0;
        return words.value(yes ? 0 : 1);
    }
    if (!format.isEmpty() && (format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#')))) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? formatNumber(d, format, group) : v.toString();
    }
    if (type == QMetaType::Double || type == QMetaType::Float) return QString::number(v.toDouble(), 'g', 15);
    if (type == QMetaType::Bool) return v.toBool() ? QStringLiteral("Oui") : QStringLiteral("Non");
    return v.toString();
}

// Counts and sums of a run of rows; money is summed in centimes so totals carry no binary error.
struct Totals {
    int count = 0;
    QHash<QString, qint64> centimes;  // by lower-case field
    void reset() { count = 0; centimes.clear(); }
};

struct Layout {
    const Template& t;
    Document doc;
    QHash<QString, QString> letterhead;  // lower-case field -> printed text
    QHash<QString, int> columnIndex;    // lower-case query field -> index in a row
    std::vector<int> cellColumns;        // row index of each template column
    QHash<QString, QString> sumFormats;  // lower-case field -> format of its column

    double left = 0, right = 0, top = 0, bottom = 0, footerTop = 0, y = 0;
    std::vector<double> colX, colW;  // visual positions of the template columns
    double tableTop = -1;
    struct Deferred {
        int page;
        size_t cell;
        const TextLine* line;
    };
    std::vector<Deferred> deferred;

    explicit Layout(const Template& tpl) : t(tpl) {}

    Page& page() { return doc.pages.back(); }
    QChar group() const { return t.direction == Qt::RightToLeft ? QChar(0x00A0) : QLatin1Char(' '); }

    Qt::Alignment visual(Align a) const {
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

    void setUp() {
        QSizeF size = QPageSize(t.pageSize).size(QPageSize::Point);
        if (t.orientation == QPageLayout::Landscape) size.transpose();
        doc.pageSize = size;
        doc.direction = t.direction;
        doc.fontFamily = t.font;
        doc.title = t.name;
        left = t.margins.left() * kMmToPt;
        top = t.margins.top() * kMmToPt;
        right = size.width() - t.margins.right() * kMmToPt;
        bottom = size.height() - t.margins.bottom() * kMmToPt;
        double footer = 0;
        for (const TextLine& l : t.pageFooter)
            if (!l.sameRow) footer += l.pointSize * kLineFactor;
        footerTop = bottom - footer;

        // Column widths are weights over the printable width; right to left, the first column
        // stands at the right edge.
        double weights = 0;
        for (const Column& c : t.columns) weights += c.width;
        double x = 0;
        for (const Column& c : t.columns) {
            const double w = (right - left) * c.width / weights;
            colW.push_back(w);
            colX.push_back(t.direction == Qt::RightToLeft ? right - x - w : left + x);
            x += w;
        }
        for (const Column& c : t.columns) {
            const QString key = c.field.toLower();
            if (!c.format.isEmpty() && !sumFormats.contains(key)) sumFormats.insert(key, c.format);
        }
    }

    QString expand(const TextLine& l, const Totals* totals, const QString& groupValue, int pageNo) const {
        QString out;
        for (const Segment& s : l.segments) {
            switch (s.kind) {
            case Segment::Kind::Literal: out += s.text; break;
            case Segment::Kind::Letterhead: out += letterhead.value(s.text.toLower()); break;
            case Segment::Kind::Page: out += QString::number(pageNo); break;
            case Segment::Kind::Pages: out += QString::number(doc.pages.size()); break;
            case Segment::Kind::Count: out += QString::number(totals ? totals->count : 0); break;
            case Segment::Kind::Sum: {
                const qint64 c = totals ? totals->centimes.value(s.text.toLower()) : 0;
                out += formatValue(static_cast<double>(c) / 100.0, sumFormats.value(s.text.toLower(), QStringLiteral("0.00")), group());
                break;
            }
            case Segment::Kind::Value: out += groupValue; break;
            case Segment::Kind::Today: out += dayMonthYear(QDate::currentDate()); break;
            }
        }
        return out;
    }

    static double linesHeight(const std::vector<TextLine>& lines) {
        double h = 0;
        for (const TextLine& l : lines)
            if (!l.sameRow) h += l.pointSize * kLineFactor;
        return h;
    }

    // Emits text lines from y on; a `cell` shares the row of the line before it.
    void emitLines(const std::vector<TextLine>& lines, const Totals* totals, const QString& groupValue) {
        double rowTop = y, rowHeight = 0;
        for (const TextLine& l : lines) {
            const double h = l.pointSize * kLineFactor;
            if (!l.sameRow) {
                rowTop += rowHeight;
                rowHeight = h;
            } else {
                rowHeight = std::max(rowHeight, h);
            }
            Cell c;
            c.rect = QRectF(left, rowTop, right - left, h);
            c.align = visual(l.align) | Qt::AlignVCenter;
            c.pointSize = l.pointSize;
            c.bold = l.bold;
            if (l.usesPages()) deferred.push_back({static_cast<int>(doc.pages.size()) - 1, page().cells.size(), &l});
            else c.text = expand(l, totals, groupValue, 0);
            page().cells.push_back(std::move(c));
        }
        y = rowTop + rowHeight;
    }

    double rowHeight() const { return t.fontSize * kLineFactor; }

    void closeTable() {
        if (tableTop < 0) return;
        for (size_t i = 0; i < colX.size(); ++i) page().rules.emplace_back(colX[i], tableTop, colX[i], y);
        page().rules.emplace_back(right, tableTop, right, y);
        page().rules.emplace_back(left, y, right, y);
        tableTop = -1;
    }

    void openTable() {
        tableTop = y;
        page().rules.emplace_back(left, y, right, y);
        const double h = rowHeight() * 1.2;
        for (size_t i = 0; i < t.columns.size(); ++i) {
            Cell c;
            c.rect = QRectF(colX[i], y, colW[i], h);
            c.text = t.columns[i].caption;
            c.align = Qt::AlignHCenter | Qt::AlignVCenter;
            c.pointSize = t.fontSize;
            c.bold = true;
            page().cells.push_back(std::move(c));
        }
        y += h;
        page().rules.emplace_back(left, y, right, y);
    }

    // A new page: title (page 1), page header, page footer, and the column captions unless
    // only the summary is left to print.
    void newPage(bool withTable = true) {
        if (!doc.pages.empty()) closeTable();
        doc.pages.emplace_back();
        y = top;
        if (doc.pages.size() == 1) emitLines(t.title, nullptr, {});
        emitLines(t.pageHeader, nullptr, {});
        const double saved = y;
        y = footerTop;
        emitLines(t.pageFooter, nullptr, {});
        y = saved;
        if (withTable) openTable();
    }

    // Makes room for `h` points on the current page, breaking the page when needed.
    void room(double h, bool withTable = true) {
        if (y + h > footerTop + 0.01) newPage(withTable);
    }

    // Group lines span the table's width: the column rules stop above them and start again
    // below them.
    void emitBlock(const std::vector<TextLine>& lines, const Totals* totals, const QString& groupValue) {
        if (lines.empty()) return;
        room(linesHeight(lines));
        closeTable();
        emitLines(lines, totals, groupValue);
        page().rules.emplace_back(left, y, right, y);
        tableTop = y;
    }

    void emitSummary(const Totals& all) {
        closeTable();
        if (t.summary.empty()) return;
        y += t.fontSize * 0.5;
        room(linesHeight(t.summary), false);
        emitLines(t.summary, &all, {});
    }

    void emitRow(const std::vector<QVariant>& row) {
        const double h = rowHeight();
        room(h);
        for (size_t i = 0; i < t.columns.size(); ++i) {
            Cell c;
            c.rect = QRectF(colX[i], y, colW[i], h);
            c.text = formatValue(row[cellColumns[i]], t.columns[i].format, group());
            c.align = visual(t.columns[i].align) | Qt::AlignVCenter;
            c.pointSize = t.fontSize;
            page().cells.push_back(std::move(c));
        }
        y += h;
        ++doc.rowCount;
    }

    void finish() {
        closeTable();
        for (const Deferred& d : deferred)
            doc.pages[d.page].cells[d.cell].text = expand(*d.line, nullptr, {}, d.page + 1);
    }
};

void addToTotals(Totals& totals, const std::vector<QVariant>& row, const QHash<QString, int>& sums) {
    ++totals.count;
    for (auto it = sums.begin(); it != sums.end(); ++it) {
        const QVariant& v = row[it.value()];
        if (!v.isNull()) totals.centimes[it.key()] += std::llround(v.toDouble() * 100.0);
    }
}

void collectSums(const std::vector<TextLine>& lines, QHash<QString, int>& sums, const QHash<QString, int>& index,
                 const QString& templateName) {
    for (const TextLine& l : lines)
        for (const Segment& s : l.segments)
            if (s.kind == Segment::Kind::Sum) {
                const QString key = s.text.toLower();
                if (!index.contains(key))
                    throw Error(QStringLiteral("Modèle d'impression %1 incorrect : champ %2 absent de la requête").arg(templateName, s.text),
                                db::err::ItemNotFound);
                sums.insert(key, index.value(key));
            }
}

}  // namespace

Document build(const QString& templatePath, const QString& dataFile, const Selection& selection) {
    const Template t = loadTemplate(templatePath);
    try {
        db::Database base = db::Workspace::local().openDatabase(dataFile, true);
        Layout lay(t);
        lay.setUp();

        if (!t.letterhead.isEmpty()) {
            db::Recordset rs = base.openRecordset(QStringLiteral("select * from [%1]").arg(t.letterhead),
                                                  db::RecordsetType::Snapshot);
            QSet<QString> known;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                known.insert(rs.fieldName(i).toLower());
                if (!rs.eof()) lay.letterhead.insert(rs.fieldName(i).toLower(), formatValue(rs.field(i), QString()));
            }
            rs.close();
            // A misspelt letterhead field would print blank without a word: refuse the template.
            for (const auto* lines : {&t.title, &t.pageHeader, &t.pageFooter, &t.summary, &t.groupHeader, &t.groupFooter})
                for (const TextLine& l : *lines)
                    for (const Segment& s : l.segments)
                        if (s.kind == Segment::Kind::Letterhead && !known.contains(s.text.toLower()))
                            throw Error(QStringLiteral("Modèle d'impression %1 incorrect : champ %2.%3 absent").arg(t.name, t.letterhead, s.text),
                                        db::err::ItemNotFound);
        }

        QVariantList params;
        QString sql = QStringLiteral("select ") + t.select + QStringLiteral(" from ") + t.from;
        QStringList conditions;
        if (!t.where.isEmpty()) conditions << QLatin1Char('(') + t.where + QLatin1Char(')');
        if (!selection.isEmpty()) conditions << QLatin1Char('(') + selection.sqlCondition(params) + QLatin1Char(')');
        if (!conditions.isEmpty()) sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
        if (!t.order.isEmpty()) sql += QStringLiteral(" order by ") + t.order;

        db::Recordset rs = base.openRecordset(sql, db::RecordsetType::Snapshot, params);
        const int n = rs.fieldCount();
        for (int i = 0; i < n; ++i) {
            const QString name = rs.fieldName(i).toLower();
            if (!lay.columnIndex.contains(name)) lay.columnIndex.insert(name, i);
        }
        auto indexOf = [&](const QString& field) {
            const QString key = field.toLower();
            if (!lay.columnIndex.contains(key))
                throw Error(QStringLiteral("Modèle d'impression %1 incorrect : champ %2 absent de la requête").arg(t.name, field),
                            db::err::ItemNotFound);
            return lay.columnIndex.value(key);
        };
        for (const Column& c : t.columns) lay.cellColumns.push_back(indexOf(c.field));
        const int groupIndex = t.groupBy.isEmpty() ? -1 : indexOf(t.groupBy);
        QHash<QString, int> sums;
        collectSums(t.summary, sums, lay.columnIndex, t.name);
        collectSums(t.groupFooter, sums, lay.columnIndex, t.name);

        Totals all, group;
        QString groupText;
        bool firstRow = true;
        std::vector<QVariant> row(n);
        lay.newPage();
        for (; !rs.eof(); rs.moveNext()) {
            for (int i = 0; i < n; ++i) row[i] = rs.field(i);
            if (groupIndex >= 0) {
                const QString value = formatValue(row[groupIndex], QString());
                if (firstRow || value.compare(groupText, Qt::CaseInsensitive) != 0) {
                    if (!firstRow) lay.emitBlock(t.groupFooter, &group, groupText);
                    group.reset();
                    groupText = value;
                    lay.emitBlock(t.groupHeader, nullptr, groupText);
                }
            }
            firstRow = false;
            lay.emitRow(row);
            addToTotals(all, row, sums);
            addToTotals(group, row, sums);
        }
        rs.close();
        if (groupIndex >= 0 && !firstRow) lay.emitBlock(t.groupFooter, &group, groupText);
        lay.emitSummary(all);
        lay.finish();
        base.close();
        return std::move(lay.doc);
    } catch (const db::Error& e) {
        throw Error(db::errorText(e), e.number());
    }
}

QStringList Page::lines(Qt::LayoutDirection direction) const {
    std::vector<const Cell*> sorted;
    sorted.reserve(cells.size());
    for (const Cell& c : cells) sorted.push_back(&c);
    const bool rtl = direction == Qt::RightToLeft;
    std::stable_sort(sorted.begin(), sorted.end(), [rtl](const Cell* a, const Cell* b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.01) return a->rect.top() < b->rect.top();
        return rtl ? a->rect.right() > b->rect.right() : a->rect.left() < b->rect.left();
    });
    QStringList out;
    double rowTop = -1;
    QStringList row;
    for (const Cell* c : sorted) {
        if (std::abs(c->rect.top() - rowTop) > 0.01) {
            if (!row.isEmpty()) out << row.join(QStringLiteral(" | "));
            row.clear();
            rowTop = c->rect.top();
        }
        if (!c->text.isEmpty()) row << c->text;
    }
    if (!row.isEmpty()) out << row.join(QStringLiteral(" | "));
    return out;
}

QString Document::text() const {
    QStringList pagesText;
    for (const Page& p : pages) pagesText << p.lines(direction).join(QLatin1Char('\n'));
    return pagesText.join(QLatin1Char('\f'));
}

}  // namespace report
