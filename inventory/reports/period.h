// The register over a period without its window (periode): the items in service entered
// between two dates, listed on the register base, and their print on the French-only template
// reg_pe_F.RPT with the directorate letterhead and the period in textes.D1 and D2.
#pragma once

#include "common/window_designs/print.h"
#include "common/window_designs/register_base.h"
#include "common/window_designs/register_window.h"
#include "inventory/reports/lookups.h"

#include <QVariant>
#include <QString>

namespace reports {

// One listed item.
struct PeriodRow {
    qint64 num = 0;
    QString number{}, entry{};  // n_inscri, date_entree (dd/MM/yyyy)
    qint64 designation = -1, origin = -1, assignment = -1;
    double price = 0;
};

// The grid's cells.
enum class PeriodCell { Number, Entry, Designation, Origin, Price, Assignment, Exit, Remark, Count };

struct PeriodMember {
    common::ListingMember listing;
    common::RegisterLook look;
};
const PeriodMember& periodMember();

class PeriodRegister : public common::Listing<PeriodRow> {
public:
    PeriodRegister();

    // The period proposed at opening: the oldest and the newest entry dates of the items in
    // service (both blank when there is none).
    static std::pair<QString, QString> proposedPeriod();

    // Checks both dates (each a valid day, the second not before the first) and lists the
    // items of the period; a refusal or an empty period says so and changes nothing.
    common::FilterOutcome search(QString from, QString to);
    // The period of the last successful search: the first date as typed, the second as a date
    // (db::dateParam: the days a QDate cannot hold stay ISO text).
    const QString& firstDate() const { return first_; }
    const QVariant& lastDate() const { return last_; }

    // Prints the listed items (at most the print bound, with its warning) in French.
    common::PrintOutcome print(const Output& output = {}) const;
    static QString templateName() { return QStringLiteral("reg_pe_F.RPT"); }

protected:
    void read(db::Recordset& rs, std::vector<PeriodRow>& out) const override;
    qint64 keyOf(const PeriodRow& r) const override { return r.num; }
    QString cell(const PeriodRow& r, int c) const override;

private:
    Names designations_, origins_, assignments_;
    QString first_;
    QVariant last_;
};

}  // namespace reports
