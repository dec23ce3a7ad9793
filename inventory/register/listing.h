// What the item register and the register of written-off items share, without a window: the
// member description that tells them apart, the reference names, the rows of table `lignes`
// they list (on the shared register base), the two filters and the print.
#pragma once

#include "common/window_designs/register_base.h"
#include "common/window_designs/register_window.h"
#include "platform/report/report.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

namespace reg {

using common::FilterOutcome;
using common::Statement;
using common::wholeNumber;

// A stored date: its day, or the text of a day the calendar lacks (29/02/2100 passes the
// date check and is kept as typed).
struct Day {
    QDate date;
    QString typed;  // only for a day the calendar lacks
    static Day of(const QVariant& stored);
    static Day of(const QString& text);  // dd/mm/yyyy
    QString text() const;                // dd/MM/yyyy; empty when Null
};

// One listed row of table `lignes` (keys are 32-bit; references as stored).
struct Row {
    qint64 num = 0;
    int n_inscri = 0;
    Day entry;
    int designation = -1, origine = -1, affectation = -1, etat = -1, fournisseur = -1;
    int sortie = 0;
    double prix = 0;
    bool suppr = false;
    Day exit;
    QString obs, numSerie;
    bool marked = false;  // chosen for a reassignment or a write-off
    // After a reassignment, the destination's name as the destination list showed it (the
    // Arabic name in the Arabic interface), until the register is listed again.
    QString assignmentShown;
    // The exit date as the grids show it: only for a written-off item that has one.
    QString exitCell() const { return suppr ? exit.text() : QString(); }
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
    QHash<qint64, int> indexByKey;
    // French name of a key; blank when no row has it (deleted entry, -1, 0).
    QString french(qint64 key) const { return frenchByKey.value(key); }
    bool empty() const { return entries.empty(); }
    int indexOf(qint64 key) const { return indexByKey.value(key, -1); }
};

// The cells of a listed row; the grids show some of them.
enum class Column { Number, Entry, Designation, Origin, Price, Assignment, Exit, Cause, Mark, Count };

// What the two grid-and-filter windows do differently.
struct RegisterMember {
    common::ListingMember listing;
    common::RegisterLook look;
    QString printTitleF, printTitleA;  // textes.ch4
};

const RegisterMember& itemMember();
const RegisterMember& writtenOffMember();

enum class SortOrder { Number, Alphabetic };

// The state and the work shared by both registers. A caller opens the main database first.
class Listing : public common::Listing<Row> {
public:
    explicit Listing(const RegisterMember& member);

    // Reads the reference lists (designat, origine, Affect, etats, fournisseurs, sortie).
    void loadNames();
    const RefList& designations() const { return designat_; }
    const RefList& origins() const { return origine_; }
    const RefList& assignments() const { return affect_; }
    const RefList& states() const { return etats_; }
    const RefList& suppliers() const { return fournisseurs_; }
    const RefList& causes() const { return sortie_; }

    // Cells of a listed row as Grid1 shows them.
    QStringList cells(int i) const;
    QString cell(const Row& r, Column c) const;

    // Largest inventory number listed (0 when none is positive).
    int largestNumber() const { return largest_; }

    // The two filters. The boxes may be exchanged (the register swaps a reversed range).
    FilterOutcome filterNumbers(QString& from, QString& to, SortOrder order);
    FilterOutcome filterDates(QString& from, QString& to, SortOrder order);

    // Prints the listed items in Arabic or French. Destination Preview shows the engine's
    // window; Pdf writes outputPath. False when refused or failed (the message was shown).
    bool print(bool arabic, report::Destination dest = report::Destination::Preview,
               const QString& outputPath = QString(), QWidget* parent = nullptr);
    static QString templateName(bool arabic) { return arabic ? "regist_A.rpt" : "regist_F.RPT"; }
    // What the print tells the templates: the query variant of the order the rows are listed in.
    report::Options printOptions() const;

protected:
    void read(db::Recordset& rs, std::vector<Row>& out) const override;
    qint64 keyOf(const Row& r) const override { return r.num; }
    QString cell(const Row& r, int c) const override { return cell(r, Column(c)); }
    void filled() override;

    const RegisterMember& rm_;
    RefList designat_, origine_, affect_, etats_, fournisseurs_, sortie_;
    int largest_ = 0;
};

// Messages of both registers.
void refuse(const QString& text, const QString& title = QStringLiteral("ATTENTION"));
void inform(const QString& text);  // information icon, "EL TARVEL"

}  // namespace reg
