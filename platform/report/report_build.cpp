// Filling a template: reads the letterhead row and the query's rows and hands them to the
// layout (report_layout.cpp).
#include "platform/db/db.h"
#include "platform/report/report.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_template.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// A `:name` parameter has to begin with a letter or underscore and go on with letters, digits or
// underscores, so a colon followed by a digit or a blank is copied as plain text.
bool identStart(QChar c) { return c.isLetter() || c == u'_'; }
bool identPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The template's query text with each `:name` turned into a bound value of the print's;
// quoted texts, [names] and #dates# are left as they are. A value is never spliced.
QString bindNames(const QString& key, const QString& sql, QVariantList& params, const NamedValues& values, const Template& t) {
    // The scan walks the text once and copies it to `out`, except for parameters. Values are
    // appended to `params`, which the caller shares across every part of the query.
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        // A quoted text, a [name] or a #date# is copied whole up to its closing character, so a
        // colon inside it is not taken for a parameter. When there is no closing character, `e`
        // becomes `n` and the rest of the text is copied as it is.
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'#') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype e = sql.indexOf(close, i + 1);
            e = e < 0 ? n : e + 1;
            out += sql.mid(i, e - i);
            i = e;
        } else if (c == u':' && i + 1 < n && identStart(sql[i + 1])) {
            // Each `:name` adds one value and one `?`, in the order they appear. For "a = :x or b
            // = :y", `params` gains x then y, and the text becomes "a = ? or b = ?".
            qsizetype e = i + 1;
            while (e < n && identPart(sql[e])) ++e;
            const QString name = sql.mid(i + 1, e - i - 1);
            const Value* v = values.find(name);
            // An unknown name stops the print. The error cites the template line recorded under
            // `key` for this part of the query.
            if (!v)
                throw Error(QStringLiteral("Modèle d'impression %1 incorrect, ligne %2 : valeur « %3 » non donnée par l'impression")
                                .arg(t.name)
                                .arg(t.queryLines.value(key))
                                .arg(name));
            params << v->variant();
            out += QLatin1Char('?');
            i = e;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

Document build(const QString& templatePath, const QString& dataFile, const Selection& selection) {
    return build(templatePath, dataFile, selection, Options());
}

Document build(const QString& templatePath, const QString& dataFile, const Selection& selection, const Options& options) {
    // The template is loaded outside the try, so only the database steps below have a db::Error
    // turned into a report Error.
    const Template t = loadTemplate(templatePath, options.language, options.variant);
    try {
        db::Database base = db::Workspace::local().openDatabase(dataFile, true);
        Layout lay(t, options.values);

        if (!t.letterhead.isEmpty()) {
            // Only the letterhead's first record is read. Its values are stored under lower-cased
            // names, but every field name is kept in `known` even when the table is empty. A
            // template can then name an existing field of an empty letterhead and print it blank,
            // without refusal.
            db::Recordset rs = base.openRecordset(QStringLiteral("select * from [%1]").arg(t.letterhead),
                                                  db::RecordsetType::Snapshot);
            QHash<QString, QVariant> values;
            QStringList known;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                known << rs.fieldName(i);
                if (!rs.eof()) values.insert(rs.fieldName(i).toLower(), rs.field(i));
            }
            rs.close();
            lay.setLetterhead(values, known);
        }

        // select, from, where, the program's selection, then the order: the bound values follow
        // the text.
        QVariantList params;
        // The parts are bound in text order (select, from, where, then the selection's own
        // condition, which appends to the same `params`, then order), so each `?` meets its value.
        QString sql = QStringLiteral("select ") + bindNames(QStringLiteral("select"), t.select, params, options.values, t) + QStringLiteral(" from ") +
                      bindNames(QStringLiteral("from"), t.from, params, options.values, t);
        QStringList conditions;
        // Each condition is wrapped in parentheses so that an "or" in the template's where cannot
        // swallow the selection's condition once the two are joined with "and".
        if (!t.where.isEmpty()) conditions << QLatin1Char('(') + bindNames(QStringLiteral("where"), t.where, params, options.values, t) + QLatin1Char(')');
        if (!selection.isEmpty()) conditions << QLatin1Char('(') + selection.sqlCondition(params) + QLatin1Char(')');
        if (!conditions.isEmpty()) sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
        QStringList order;
        if (!t.order.isEmpty()) order << bindNames(QStringLiteral("order"), t.order, params, options.values, t);
        // A scratch table has no key to sort on: its rows come in the order they were written,
        // which is the order of their row ids.
        if (!t.written.isEmpty()) order << QStringLiteral("[%1].rowid").arg(t.written);
        if (!order.isEmpty()) sql += QStringLiteral(" order by ") + order.join(QStringLiteral(", "));

        db::Recordset rs = base.openRecordset(sql, db::RecordsetType::Snapshot, params);
        const int n = rs.fieldCount();
        // Column names are matched without case. When two columns share a name, as a join may
        // give, the first one wins.
        QHash<QString, int> index;
        for (int i = 0; i < n; ++i) {
            const QString name = rs.fieldName(i).toLower();
            if (!index.contains(name)) index.insert(name, i);
        }
        lay.setFields(index);

        // One buffer is reused for every record. The layout copies what it needs to keep, such as
        // the first row, a group's row or a deferred line's row.
        std::vector<QVariant> row(n);
        auto read = [&] {
            for (int i = 0; i < n; ++i) row[size_t(i)] = rs.field(i);
        };
        // The first record is handed to start before the loop, so the heading, the captions and
        // the page headers can show its fields. The loop then reads that same record again as its
        // first row, because no moveNext has happened yet.
        if (rs.eof()) {
            lay.start(nullptr);
        } else {
            read();
            lay.start(&row);
        }
        // Each pass reads the current record, moves on, and then reports whether that was the last
        // one. With three records, row is called with last false, false, true.
        while (!rs.eof()) {
            read();
            rs.moveNext();
            lay.row(row, rs.eof());
        }
        rs.close();
        // finish fills the lines that print page counts. The finished document is then moved out
        // of the layout.
        lay.finish();
        base.close();
        return std::move(lay.doc);
    } catch (const db::Error& e) {
        // Database failures reach the caller as a report Error that keeps the database's text and
        // error number.
        throw Error(db::errorText(e), e.number());
    }
}

// Plain text of a page: cells sort top to bottom, then by leading edge in the reading direction.
// Tops within 0.01 pt count as one row, and the cells of a row are joined with " | ".
QStringList Page::lines(Qt::LayoutDirection direction) const {
    std::vector<const Cell*> sorted;
    sorted.reserve(cells.size());
    for (const Cell& c : cells) sorted.push_back(&c);
    const bool rtl = direction == Qt::RightToLeft;
    // A stable sort keeps the order of emission for cells that tie on both top and edge.
    std::stable_sort(sorted.begin(), sorted.end(), [rtl](const Cell* a, const Cell* b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.01) return a->rect.top() < b->rect.top();
        return rtl ? a->rect.right() > b->rect.right() : a->rect.left() < b->rect.left();
    });
    QStringList out;
    // Starting from -1 makes the first cell open a new row.
    double rowTop = -1;
    QStringList row;
    for (const Cell* c : sorted) {
        if (std::abs(c->rect.top() - rowTop) > 0.01) {
            // Empty cells are skipped, so a row made only of empty cells gives no line.
            if (!row.isEmpty()) out << row.join(QStringLiteral(" | "));
            row.clear();
            rowTop = c->rect.top();
        }
        // The isolate marks that isolate() adds are stripped, so the text reads as it was written.
        if (!c->text.isEmpty()) row << QString(c->text).remove(QChar(0x2066)).remove(QChar(0x2069));
    }
    if (!row.isEmpty()) out << row.join(QStringLiteral(" | "));
    return out;
}

// Lines of a page are joined by newlines, and pages by form feeds.
QString Document::text() const {
    QStringList pagesText;
    for (const Page& p : pages) pagesText << p.lines(direction).join(QLatin1Char('\n'));
    return pagesText.join(QLatin1Char('\f'));
}

}  // namespace report
