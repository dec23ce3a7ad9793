// The prints of the movements: the entries of a period (S3_PermF.RPT, French only) and, with
// one template in the current language (S4_PermF.RPT), the exits of a period and an exit
// voucher. Also the voucher's signatories file Dir_Data.TXT of the program folder.
//
// Promises:
//  - Each print looks for its template first, then checks its input in the order of its
//    refusals; a refused print writes nothing into `textes`.
//  - Period dates are typed day/month/year dates the date check takes, compared as dates.
//    A voucher number is a whole number of at most nine digits, bound, never spliced.
//  - The texts go into the first row of `textes` of the yearly file (added when missing), and
//    the engine reads the yearly file.
//  - Dir_Data.TXT holds six lines (title and name of three signatories), each a text between
//    double quotes, in Windows-1256. A quote inside a text is written doubled and read back
//    as one. A short, unreadable or missing file leaves the defaults in what it does not give.
#pragma once

#include "common/window_designs/print.h"
#include "platform/report/report.h"

#include <QString>
#include <array>

class QWidget;

namespace stock {

using Signatories = std::array<QString, 6>;  // title 1, name 1, title 2, name 2, title 3, name 3

inline constexpr int kSignatoryWidth = 25;

// "Le Directeur", "", "L'Intendant", "", "Le Magasinier", "".
Signatories defaultSignatories();
// The program folder's Dir_Data.TXT.
QString signatoriesPath();
// Each text cut or padded to 25 characters.
Signatories readSignatories(const QString& path);
// The whole file, or nothing of it (the former file stays) and false.
bool writeSignatories(const QString& path, const Signatories& texts);
QByteArray encodeSignatories(const Signatories& texts);
Signatories decodeSignatories(const QByteArray& bytes);

// Where a print goes.
struct PrintTarget {
    report::Destination destination = report::Destination::Preview;
    QString outputPath;  // Pdf
    QWidget* parent = nullptr;
    report::Request* sent = nullptr;  // when given, the request as sent (tests, tools)
};

// A print of the yearly file to `target` in French (-1) or Arabic (1), the language the engine
// asks of the template; the request as sent goes to target.sent when one is given.
common::PrintJob yearlyJob(const QString& templateName, const common::Notice& missing, std::int16_t language,
                           common::Letterhead letterhead, const PrintTarget& target);

// The entries dated in the period, in French whatever the language of the screen.
common::PrintOutcome printEntries(const QString& first, const QString& last, const PrintTarget& target = {});
// The exits dated in the period (opening rows written as exits included), in Langue_Courante.
common::PrintOutcome printExitList(const QString& first, const QString& last, const PrintTarget& target = {});
// Every exit that carries the voucher number, dated by the latest of them, with the
// signatories as the boxes show them, in Langue_Courante.
common::PrintOutcome printVoucher(const QString& number, const Signatories& signatories,
                                  const PrintTarget& target = {});

}  // namespace stock
