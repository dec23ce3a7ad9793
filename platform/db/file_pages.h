// A database file read page by page as the file format lays it out, without the engine. The
// engine gives up on a table at its first page that cannot be read; this reader passes such a
// page by, so that a repair keeps every row on a page still reachable from its table's root.
// Where the file's header is lost it reads the pages at the size they show, and where the
// schema's own pages are lost it finds the tables' trees among the pages.
// Internal to platform/db.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <functional>
#include <vector>

namespace db::detail {

// One field of a stored row. Text and blob bytes point into the reader's memory and are valid
// during the call that hands them over; text is in the file's own encoding.
struct StoredValue {
    int type = SQLITE_NULL;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    sqlite3_int64 integer = 0;
    double real = 0;
    const char* bytes = nullptr;
    int size = 0;
};

class FilePages {
public:
    // False when the file cannot be read, or neither its header nor its pages are those of a
    // database file. A file whose header is lost is read at the page size its pages show, as the
    // engine writes them (no bytes reserved at the end of a page, text in UTF-8).
    bool open(const QString& path);
    // SQLITE_UTF8, SQLITE_UTF16LE or SQLITE_UTF16BE: the encoding of every text in the file.
    int textEncoding() const { return encoding_; }
    // A text field as text.
    QString text(const StoredValue& v) const;
    // Binds `v` to parameter `index` of `st`.
    void bind(sqlite3_stmt* st, int index, const StoredValue& v) const;

    // The fields of one row as stored, in column order; a row whose last fields could not be read
    // (an overflow page lost) has fewer of them.
    using Row = std::function<void(sqlite3_int64 rowid, const std::vector<StoredValue>& fields)>;
    // Every row of the rowid table whose tree begins at page `root`, in rowid order. A page that
    // cannot be read (past the end of the file, not a page of such a tree, met before) is passed
    // by with the pages below it; a row cut short by the end of the file is left out.
    void readTable(quint32 root, const Row& row);
    // The first page of every tree of a rowid table the pages hold, page 1 aside: each page of
    // such a tree that no page of another points to. The pages the header lists as free are
    // left out; an empty table's tree is one too.
    std::vector<quint32> tableTrees();

private:
    struct Page {
        const uchar* data = nullptr;
        qint64 size = 0;  // bytes present in the file, at most the usable size
    };
    Page page(quint32 number) const;
    bool readHeader();
    bool guessPageSize();
    std::vector<bool> freePages() const;
    void walk(quint32 number, int depth, std::vector<bool>& seen, const Row& row);
    void readCell(const Page& p, qint64 at, const Row& row);
    void decodeRecord(const uchar* record, qint64 present, sqlite3_int64 rowid, const Row& row);

    QFile file_;
    QByteArray copy_;  // the file's bytes when it cannot be mapped
    const uchar* data_ = nullptr;
    qint64 size_ = 0;
    qint64 pageSize_ = 0;
    qint64 usable_ = 0;  // the page size less the bytes reserved at the end of each page
    quint32 pages_ = 0;
    int encoding_ = SQLITE_UTF8;
    bool headerLost_ = false;
    QByteArray payload_;                // a payload gathered from its overflow pages
    std::vector<StoredValue> fields_;  // the row being decoded
};

}  // namespace db::detail
