// The names of authors, themes, publishers and collections as the book windows show them: a
// list of entries (Num and name, in the order of the French names) and the name of a stored
// number, found without a scan.
//
// Promises:
//  - A number that no entry carries (no reference, -1, an entry deleted since) has no name;
//    a repeated number gives the name of its first entry.
//  - The reference lists of the title windows begin with an entry that stands for none: no
//    name, number -1. The filter lists (register, chooser, cards) have no such entry.
//  - An entry whose name is Null in the language shown shows an empty name.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace lib {

struct NameEntry {
    qint64 num = -1;
    QString name;
};

class RefNames {
public:
    const std::vector<NameEntry>& entries() const { return entries_; }
    int size() const { return int(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    const NameEntry& at(int i) const { return entries_[size_t(i)]; }
    void add(qint64 num, const QString& name);
    // First entry carrying the number; -1 when none.
    int indexOf(qint64 num) const { return first_.value(num, -1); }
    // Name of the first entry carrying the number; empty when none.
    QString nameOf(qint64 num) const;
    QStringList names() const;

private:
    std::vector<NameEntry> entries_;
    QHash<qint64, int> first_;
};

// The number that stands for no reference in a title.
inline constexpr qint64 kNone = -1;

// Authors and themes with their French names (the register's, the chooser's and the cards'
// lists). Engine errors reach the caller.
RefNames readAuthors();
RefNames readThemes();
// The list of kind `genre` (Genre_Liste 0 publishers, 1 collections, 2 themes, 3 authors) of
// the title windows: the entry for none, then the rows in the order of the French names, each
// named in Arabic when `arabic`, else in French.
RefNames readTitleList(std::int16_t genre, bool arabic);

}  // namespace lib
