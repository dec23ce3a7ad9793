// The loans of one subscriber (statis1) and the borrowers of one title (statis), without a
// window: one class told which of the two it serves. The member (a card or a call number) is
// typed or handed back by its chooser, looked up, listed with its loans oldest first, and printed.
//
// Promises:
//  - The typed card or call number is a bound value in the look-up, the listing and the print's
//    selection; a quote in it is compared as the text it is.
//  - Counts are 64-bit. "Restitution" and "Nbre" of a returned loan read the due date
//    (Date_rest) and the days from the loan date to it.
//  - The look-up of a card finds subscribers not removed; the listing of a card lists its loans
//    whoever holds it. The look-up of a call number finds titles not removed; the listing of a
//    title names every borrower, removed or not.
//  - The print writes the letterhead in the option's language and the member's own fields
//    (ch11 to ch13 for a subscriber, ch10 to ch12 for a title); Langue_Courante comes back.
#pragma once

#include "common/window_designs/print.h"

#include <QHash>
#include <QString>
#include <array>
#include <vector>

namespace lib::stats {

enum class Member { Subscriber, Title };

// Columns 0 to 6 of the grid.
struct StatementRow {
    std::array<QString, 7> cells;
};

class LoanStatement {
public:
    explicit LoanStatement(Member member) : member_(member) {}
    Member member() const { return member_; }

    // Form_Load: the author names and the look-up tables; false after an engine error.
    bool load();

    // The card or call number box, Text1: a change empties the names found.
    void setTyped(const QString& text);
    const QString& typed() const { return typed_; }

    // Image1(2) or Enter: "Critère omis" when empty; the names of the member when found,
    // else the member's own message. True when found.
    bool lookUp();
    // Image1(3): the chooser (rech_abon or rech_livre) and, after a choice, the look-up.
    // True when a choice was made.
    bool choose(QWidget* parent = nullptr);
    // Label3(0) and Label3(1) of a subscriber (nom, prenom), Label3(0) and Label3(2) of a
    // title (title, author), each with its leading blank as shown.
    const QString& firstName() const { return names_[0]; }
    const QString& secondName() const { return names_[1]; }

    // Image1(0): the loans, oldest first. False when there is none (message shown) or after an
    // engine error; the grid then keeps one blank row.
    bool list();
    const std::vector<StatementRow>& rows() const { return rows_; }
    qint64 count() const { return count_; }
    // The heading of the list panel (the subscriber's name; the title and the author).
    const QString& listedFirst() const { return listed_[0]; }
    const QString& listedSecond() const { return listed_[1]; }

    QString templateName(bool arabic) const;
    // Image2(1): "Aucun livre sélectionné" with an empty box; otherwise the print of the
    // member's loans in the option's language.
    common::PrintOutcome print(bool arabic, report::Destination destination = report::Destination::Preview,
                               const QString& outputPath = QString(), QWidget* parent = nullptr) const;

private:
    QString authorName(const QVariant& num, bool arabic) const;

    Member member_;
    QString typed_;
    std::array<QString, 2> names_{};
    std::array<QString, 2> listed_{};
    std::vector<StatementRow> rows_{StatementRow{}};
    qint64 count_ = 0;
    // Authors by number: French and Arabic names.
    QHash<qint64, std::pair<QString, QString>> authors_;
};

}  // namespace lib::stats
