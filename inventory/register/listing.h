// What the item register and the register of written-off items share, without a window: the
// member description that tells them apart, the reference names, the listing statement with
// its bound values, the rows it lists, the two filters and the print.
#pragma once

#include "platform/report/report.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

class QWidget;

namespace reg {

// A statement and the values bound into it (filters never splice input into SQL).
struct Statement {
    QString sql;
    QVariantList params;
};

// One listed row of table `lignes` (keys are 32-bit; references as stored).
struct Row {
    qint64 num = 0;
    int n_inscri = 0;
    QString dateEntree;  // dd/MM/yyyy
    int designation = -1, origine = -1, affectation = -1, etat = -1, fournisseur = -1;
    int sortie = 0;
    double prix = 0;
    bool suppr = false;
    QString dateSortie;  // dd/MM/yyyy; empty when Null
    QString obs, numSerie;
    // The exit date as the grids show it: only for a written-off item that has one.
    QString exitCell() const { return suppr ? dateSortie : QString(); }
};

// One entry of a reference list: its key, the French name (grids) and the name shown in the
// entry card's language.
struct RefEntry {
    qint64 key = 0;
    QString french;
    QString shown;
};

struct RefList {
    std::vector<RefEntry> entries;
    QHash<qint64, QString> frenchByKey;
    // French name of a key; blank when no row has it (deleted entry, -1, 0).
    QString french(qint64 key) const { return frenchByKey.value(key); }
    bool empty() const { return entries.empty(); }
    int indexOf(qint64 key) const;
};

enum class Column { Number, Entry, Designation, Origin, Price, Assignment, Exit, Cause, Mark };

struct ColumnDef {
    Column what;
    QString label;  // object name of its title label ("Label1_7")
    QString french, arabic;
    int width;  // twips
    Qt::Alignment align;
};

// What the two grid-and-filter windows do differently.
struct RegisterMember {
    QString window;           // "lignes" / "New_Sort"
    bool writtenOffOnly;      // lists only written-off items
    bool numberBothRequired;  // number filter needs both bounds
    bool swapReversed;        // a reversed range is exchanged (else refused)
    QString numberTitle;      // title of the number filter's refusals
    int printBound;           // rows a print takes at most; 0: no bound
    QString printTitleF, printTitleA;  // textes.ch4
    QString titleF, titleA;            // the title panel
    std::vector<ColumnDef> columns;    // Grid1
};

const RegisterMember& itemMember();
const RegisterMember& writtenOffMember();

enum class FilterOutcome { Listed, Refused, Empty };
enum class SortOrder { Number, Alphabetic };

// Whole number of a text: digits only once trimmed (a leading "-" when `negative`).
std::optional<qint64> wholeNumber(const QString& text, bool negative = false);

// The state and the work shared by both registers. A caller opens the main database first.
class Listing {
public:
    explicit Listing(const RegisterMember& member);
    virtual ~Listing() = default;
    const RegisterMember& member() const { return m_; }

    // Reads the reference lists (designat, origine, Affect, etats, fournisseurs, sortie).
    void loadNames();
    const RefList& designations() const { return designat_; }
    const RefList& origins() const { return origine_; }
    const RefList& assignments() const { return affect_; }
    const RefList& states() const { return etats_; }
    const RefList& suppliers() const { return fournisseurs_; }
    const RefList& causes() const { return sortie_; }

    // The unfiltered listing statement (the window's Texte_Sql at load).
    Statement baseStatement() const;
    const Statement& statement() const { return current_; }
    // Runs the statement and lists its rows; the first row becomes the chosen one.
    void fill(const Statement& st);
    void fill() { fill(current_); }

    const std::vector<Row>& rows() const { return rows_; }
    int count() const { return int(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    const Row& row(int i) const { return rows_[size_t(i)]; }
    int rowOfKey(qint64 num) const;
    // Cells of a listed row as Grid1 shows them.
    QStringList cells(int i) const;
    QString cell(const Row& r, Column c) const;

    int chosen() const { return chosen_; }
    void choose(int row);

    // Largest inventory number of the last fill (0 when none is positive).
    int largestNumber() const { return largest_; }

    // The two filters. The boxes may be exchanged (the register swaps a reversed range).
    FilterOutcome filterNumbers(QString& from, QString& to, SortOrder order);
    FilterOutcome filterDates(QString& from, QString& to, SortOrder order);

    // Prints the listed items in Arabic or French. Destination Preview shows the engine's
    // window; Pdf writes outputPath. False when refused or failed (the message was shown).
    bool print(bool arabic, report::Destination dest = report::Destination::Preview,
               const QString& outputPath = QString(), QWidget* parent = nullptr);
    // Keys the print selects: the listed rows, bounded by the member.
    std::vector<qint64> printKeys() const;
    static QString templateName(bool arabic) { return arabic ? "regist_A.rpt" : "regist_F.RPT"; }

protected:
    // After every fill of the rows (window states that follow the rows start again).
    virtual void filled() {}
    void readRows(const Statement& st, std::vector<Row>& out) const;
    FilterOutcome adopt(const Statement& st);
    Statement filtered(const QString& condition, const QVariantList& params, SortOrder order) const;

    const RegisterMember& m_;
    RefList designat_, origine_, affect_, etats_, fournisseurs_, sortie_;
    Statement current_;
    std::vector<Row> rows_;
    int chosen_ = 0;
    int largest_ = 0;
};

// Messages of both registers.
void refuse(const QString& text, const QString& title = QStringLiteral("ATTENTION"));
void inform(const QString& text);  // information icon, "EL TARVEL"
void reportEngineError(int number, const QString& description);

}  // namespace reg
