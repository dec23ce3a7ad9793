// What the inventory reports share besides their sheets: where a print goes, the entries of a
// chooser, names of the code tables read afresh, the school year as printed, the message of a
// missing template and the guard every handler runs its work under.
//
// Names are read afresh each time they are needed: a window shown beside the main window may
// outlive a reopening of the database (the register, the import and the repair reopen it), so
// none of them holds a recordset between two events.
#pragma once

#include "common/window_designs/register_base.h"
#include "platform/report/report.h"

#include <QHash>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace reports {

// Where a print goes: the preview by default, a PDF file for tests and tools.
struct Output {
    report::Destination destination = report::Destination::Preview;
    QString path{};  // Pdf
    QWidget* parent = nullptr;
};

// One entry of a chooser: the key of its record and the text shown.
struct Choice {
    qint64 key = 0;
    QString text{};
};

// The French and Arabic names of a code table, by key.
class Names {
public:
    // Every row of `table`; `arabic` may be empty (the table has no Arabic name).
    static Names read(const QString& table, const QString& french, const QString& arabic = QString());
    // Blank when no row has the key (a deleted entry, -1).
    QString french(qint64 key) const { return names_.value(key).first; }
    QString arabic(qint64 key) const { return names_.value(key).second; }
    QString name(qint64 key, bool inArabic) const { return inArabic ? arabic(key) : french(key); }
    bool has(qint64 key) const { return names_.contains(key); }

private:
    QHash<qint64, std::pair<QString, QString>> names_;
};

// One name of a row found by its key, trimmed; blank when no row has the key.
QString nameOf(const QString& table, const QString& field, qint64 key);

// The entries of a chooser from a statement: its `num` and the name in the interface language
// (`arabic` when Langue_Courante is 1, else `french`), in the order the engine returns them.
std::vector<Choice> readChoices(const QString& sql, const QString& french, const QString& arabic,
                                const QVariantList& params = {});

// The school year as the sheets print it: 2023/2024.
QString schoolYear();

// The message of a missing template: Fichier '\name' absent, "ATTENTION", critical icon.
common::Notice absent(const QString& templateName);

// Runs a handler's work; an engine error is shown as "Erreur N° ..." and the window stays as
// it is. Returns false when the work failed.
bool guarded(const std::function<void()>& work);

}  // namespace reports
