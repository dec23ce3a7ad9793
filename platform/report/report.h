// The report engine. A print is a template file (our own text format, templates/FORMAT.md),
// a data file (any database of the system), an optional selection and a destination.
//
// Promises:
//  - A selection is a value (terms of field, comparison and typed value, or a key list on one
//    field); it becomes an SQL condition whose values are all bound, never spliced into SQL.
//    formulaText() shows it in the programs' formula notation, for display and logs only.
//  - A key list of any length (32 767 keys and more) selects in one statement.
//  - build() reads the data once and returns the laid-out document; a preview keeps that
//    document, so later writes to `textes` or scratch tables do not change it.
//  - DATE fields print as dd/MM/yyyy (yyyy/MM/dd under the format `ymd`); the day of the print
//    ({today}) reads yyyy/MM/dd in a right-to-left print; right-to-left templates put the first
//    column on the right and their text is shaped and ordered by Qt.
//  - Failures (missing or malformed template, engine error, unwritable file) come back as a
//    Result that says so; only the preview path shows the message itself.
//  - One template may serve French and Arabic: the print names the language (Options) and the
//    template's entries for that language (direction, font, texts, captions) are the ones used.
//  - The print may name a query variant of the template and hand it named values; a named
//    value is bound where the query names it and printed as it is in texts, never read as SQL
//    or as a placeholder.
//  - Sums are exact at the decimals they print with (amounts in centimes, quantities in
//    thousandths): each row is rounded on its shortest decimal form, so a total is the sum of
//    the printed values and 0.1 + 0.2 prints 0.30.
//  - A column may print each row's number in the print (field `#`), 1 for the first row.
//  - A template whose number (size, margin, width, card size) is not a finite number in range
//    is refused with a message naming its line.
//  - In a right-to-left document a value placed inside a text line that holds no Arabic letter
//    (a number, a date, a sum) is wrapped in a left-to-right isolate (U+2066 ... U+2069), so
//    it reads in its own order inside Arabic text; values written side by side with nothing
//    between them (a surname and a first name) are isolated together, so the whole reads in its
//    order. Page::lines() leaves those marks out.
#pragma once

#include <QDate>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <stdexcept>
#include <utility>
#include <vector>

class QWidget;
class QPainter;

namespace report {

// A failure of the engine: `number` is the database engine's error number when the data
// side failed, 0 otherwise; `message` is the text shown to the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, int number = 0);
    int number() const { return number_; }
    QString message() const { return message_; }

private:
    int number_;
    QString message_;
};

enum class Compare { Equal, GreaterOrEqual, LessOrEqual };
enum class Logic { And, Or };

// A typed value of a selection term.
class Value {
public:
    enum class Kind { Integer, Number, Text, YesNo, Date };
    Value(int v) : kind_(Kind::Integer), integer_(v) {}
    Value(qint64 v) : kind_(Kind::Integer), integer_(v) {}
    Value(double v) : kind_(Kind::Number), number_(v) {}
    Value(const QString& v) : kind_(Kind::Text), text_(v) {}
    Value(const char* v) : kind_(Kind::Text), text_(QString::fromUtf8(v)) {}
    Value(bool v) : kind_(Kind::YesNo), yes_(v) {}
    Value(const QDate& v) : kind_(Kind::Date), date_(v) {}

    Kind kind() const { return kind_; }
    QString formulaText() const;  // 5, 2.5, 'X', True, date(2024,03,15)
    QVariant sqlValue() const;    // the bound parameter
    QVariant variant() const;     // the value itself: qint64, double, QString, bool or QDate

private:
    Kind kind_;
    qint64 integer_ = 0;
    double number_ = 0;
    QString text_;
    bool yes_ = false;
    QDate date_;
};

// One comparison; `field` is "table.field" or "field" (a name the program writes, not input).
// `tight` writes the formula without a blank before the comparison ("{t.f}<= ...").
struct Term {
    QString field;
    Compare op = Compare::Equal;
    Value value = 0;
    bool tight = false;
};

class Selection {
public:
    Selection() = default;  // selects every row
    explicit Selection(const Term& first);
    // Appends a term; `word` is the connector as the formula writes it ("And" and "or" by
    // default). As in SQL, and binds tighter than or.
    Selection& add(Logic logic, const Term& term, const QString& word = QString());
    Selection& andWhere(const QString& field, Compare op, const Value& v, bool tight = false);
    Selection& orWhere(const QString& field, Compare op, const Value& v, bool tight = false);

    // Equality with any of the keys, in list order ("{f} = k1 or {f} = k2 ...").
    static Selection keys(const QString& field, const std::vector<qint64>& keys);
    static Selection textKeys(const QString& field, const QStringList& keys);

    bool isEmpty() const;
    QString formulaText() const;
    // The SQL condition; its bound values are appended to `params`. Throws Error on a field
    // name that is not a plain (table.)name.
    QString sqlCondition(QVariantList& params) const;

private:
    struct Link {
        Logic logic;
        QString word;
        Term term;
    };
    std::vector<Link> terms_;
    QString keyField_;
    std::vector<Value> keys_;
    bool isKeyList_ = false;
};

// The language a print asks of its template. A template written for one language ignores it.
enum class Language { French, Arabic };

// Values a print hands to its template by name: `{param:name}` prints one in a text and
// `:name` binds one in the template's query. A name is a letter or _ followed by letters,
// digits or _; case does not matter.
class NamedValues {
public:
    // Sets (or replaces) a value. Throws Error on a name that is not a plain name.
    NamedValues& set(const QString& name, const Value& value);
    const Value* find(const QString& name) const;  // nullptr when not given
    bool isEmpty() const { return values_.empty(); }

private:
    std::vector<std::pair<QString, Value>> values_;
};

// What a print tells its template beyond the data file and the selection.
struct Options {
    Language language = Language::French;
    QString variant;     // name of a [query:name] section of the template; empty: [query] alone
    NamedValues values;  // {param:name} and :name
};

// The intermediate document: pages of positioned text cells and rules, in points (1/72 in)
// from the page's top-left corner. Alignment is visual (left/right already resolved).
struct Cell {
    QRectF rect;
    QString text;
    Qt::Alignment align = Qt::AlignLeft;
    double pointSize = 9;
    bool bold = false;
};

struct Page {
    std::vector<Cell> cells;
    std::vector<QLineF> rules;
    // Cells grouped by row, top to bottom, each row read in the document's direction and
    // joined by " | " (direction isolates left out).
    QStringList lines(Qt::LayoutDirection direction = Qt::LeftToRight) const;
};

struct Document {
    QString title;  // the print's own title (the template's `title`, else its headline)
    QSizeF pageSize;  // points, as printed (orientation applied)
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QString fontFamily;
    int rowCount = 0;  // data rows printed (cards, in a card layout)
    std::vector<Page> pages;
    QString text() const;  // every page's lines, pages separated by a form feed
};

enum class Destination { Preview, Pdf, Printer };

struct Request {
    QString templatePath;
    QString dataFile;
    Selection selection;
    Destination destination = Destination::Preview;
    QString outputPath;    // Pdf: the file to write
    QString printerName;   // Printer: empty for the default printer
    QWidget* parent = nullptr;  // Preview: the owner of the window
    Options options;       // language, query variant and named values
};

struct Result {
    bool ok = false;
    int errorNumber = 0;
    QString message;  // empty when ok
    int pageCount = 0;
    explicit operator bool() const { return ok; }
};

// Reads the template and the data and lays the pages out. Throws Error.
Document build(const QString& templatePath, const QString& dataFile,
               const Selection& selection = Selection());
Document build(const QString& templatePath, const QString& dataFile, const Selection& selection,
               const Options& options);

// Builds and sends to the destination. In the preview path a failure is also shown to the user.
Result print(const Request& request);

Result writePdf(const Document& document, const QString& path);
Result printDocument(const Document& document, const QString& printerName = QString());
// Draws one page on a painter whose device has `dotsPerPoint` device units per point.
void paintPage(QPainter& painter, const Document& document, int pageIndex, double dotsPerPoint);
// A modeless preview window (pages, zoom, print, save as PDF) holding its own copy of the
// document; deleted when closed. It belongs to the modal window on top when there is one, else
// to `parent`'s window (the active window when none is given): it opens over that window with
// the focus, over the available area of the screen, titled with the document's title, its
// commands in the working language (right to left in Arabic).
QWidget* showPreview(const Document& document, QWidget* parent = nullptr);

}  // namespace report
