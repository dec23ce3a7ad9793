// A VFS over the default one that counts the pages read of a main database file.
#include "platform/db/pages_read.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace db::detail {

namespace {

// Page-type bytes, which are the first byte of a b-tree page header in the SQLite file format:
// table leaf, index leaf and index interior. A table interior page matches none of them, so it
// adds to pages and to no other count.
constexpr unsigned char kTableLeaf = 0x0D;
constexpr unsigned char kIndexLeaf = 0x0A;
constexpr unsigned char kIndexInterior = 0x02;
// On page 1 the b-tree header starts this many bytes into the page buffer, so header[0] there is
// still the page type.
constexpr int kFirstPageHeader = 100;  // the file's own header comes before page 1's

// Counts for one main database file, with a flag per page number already seen, so that each page
// adds to the counts once however often SQLite reads it.
struct Counted {
    PageCounts counts;
    std::vector<bool> seen;  // by page number

    // Called with the bytes of one whole page just read. It derives the page number from the
    // offset and reads the cell count from header bytes 3 and 4. It updates the counts only the
    // first time that number is seen; a table leaf read again adds its cells to rowsReadAgain
    // instead.
    void read(const unsigned char* page, int size, sqlite3_int64 offset)
    {
        // Zero-based: with 4096-byte pages, offset 8192 gives 2. Only number 0 holds the file
        // header.
        const auto number = std::size_t(offset / size);
        const unsigned char* header = page + (number == 0 ? kFirstPageHeader : 0);
        // Big-endian cell count: bytes 0x01 and 0x2C give 300.
        const qint64 cells = (header[3] << 8) | header[4];
        // Growing to half again the current size beyond the needed index keeps resizes rare during
        // a sequential scan. With 100 flags, reading number 100 resizes to 100 + 1 + 50 = 151.
        if (number >= seen.size()) seen.resize(number + 1 + seen.size() / 2);
        if (seen[number]) {
            if (header[0] == kTableLeaf) counts.rowsReadAgain += cells;
            return;
        }
        seen[number] = true;
        ++counts.pages;
        if (header[0] == kTableLeaf) {
            ++counts.tableLeaves;
            counts.rows += cells;
        } else if (header[0] == kIndexLeaf || header[0] == kIndexInterior) {
            counts.indexEntries += cells;
        }
    }
};

// The file SQLite is given: the default VFS's own file follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite hands this struct over as an sqlite3_file, and every cast
    // below relies on base sitting at offset zero.
    sqlite3_file base;
    // Set by xOpen to the bytes just past this struct, where the default VFS's own file lives;
    // every method forwards to it.
    sqlite3_file* real;
    Counted* counted;  // the main database file's; null for its journals
};

// Set once in countingVfs() before the VFS is registered, so it is set before any xOpen runs.
sqlite3_vfs* defaultVfs = nullptr;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// Closes the underlying file first, then frees the counts. After that, pageCounts() can no longer
// reach them through this file.
int xClose(sqlite3_file* f)
{
    File* file = reinterpret_cast<File*>(f);
    const int rc = file->real->pMethods->xClose(file->real);
    delete file->counted;
    file->counted = nullptr;
    return rc;
}

int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    File* file = reinterpret_cast<File*>(f);
    // The read always goes to the real file; counting only looks at the bytes afterwards and never
    // changes rc.
    const int rc = file->real->pMethods->xRead(file->real, buffer, amount, offset);
    // A whole page: a power of two from 512 bytes, at its own place (the other reads are of the
    // file's header).
    const bool page = amount >= 512 && (amount & (amount - 1)) == 0 && offset % amount == 0;
    // Counts only successful whole-page reads of the main file. A 100-byte header read at offset 0
    // fails the page test; a 4096-byte read at 8192 passes it.
    if (rc == SQLITE_OK && file->counted && page) file->counted->read(static_cast<const unsigned char*>(buffer), amount, offset);
    return rc;
}

// Every other method passes straight through to the default VFS's file, with that file's own
// pointer.
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xWrite(real(f), b, n, o); }
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

// The methods of the default VFS's files up to its own version (the unix one gives the third).
const sqlite3_io_methods kMethods[] = {
    {1, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
     xSectorSize, xDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {2, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
     xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, nullptr, nullptr},
    {3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
     xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch},
};

// Places the default VFS's file directly after File, in the block SQLite allocated (szOsFile
// covers both), and opens it there. It then picks the method table that matches the real file's
// version, so SQLite never calls a method the real file lacks.
int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->counted = nullptr;
    // Zeroing leaves real->pMethods null, so an open that never set methods is recognised below.
    std::memset(file->real, 0, std::size_t(defaultVfs->szOsFile));
    const int rc = defaultVfs->xOpen(defaultVfs, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK || !file->real->pMethods) {
        // SQLite closes only a file that has methods.
        if (file->real->pMethods) file->real->pMethods->xClose(file->real);
        // A null pMethods tells SQLite not to call xClose on this file.
        f->pMethods = nullptr;
        // An open that reported success but set no methods is returned as SQLITE_CANTOPEN.
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    // Only the main database file gets counts. Journals, WAL and temporary files keep counted null
    // and are read uncounted.
    if (flags & SQLITE_OPEN_MAIN_DB) file->counted = new Counted;
    const int version = file->real->pMethods->iVersion;
    // Version 3 or above takes kMethods[2], version 2 takes kMethods[1], and anything else takes
    // kMethods[0]; for example, a real file of version 3 gets the table with xFetch.
    f->pMethods = &kMethods[version >= 3 ? 2 : version == 2 ? 1 : 0];
    return SQLITE_OK;
}

constexpr const char* kName = "ecole-pages-lues";

}  // namespace

// std::call_once registers the VFS once, even when the first calls come from several threads.
const char* countingVfs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Static, because SQLite keeps the pointer after registration.
        static sqlite3_vfs vfs;
        defaultVfs = sqlite3_vfs_find(nullptr);
        // Copies every method of the default VFS, so that only xOpen and the per-file size differ.
        vfs = *defaultVfs;
        vfs.pNext = nullptr;
        vfs.zName = kName;
        // SQLite allocates this many bytes per file: the wrapper plus the real file behind it.
        vfs.szOsFile = int(sizeof(File)) + defaultVfs->szOsFile;
        vfs.xOpen = xOpen;
        // The second argument, 0, keeps it from becoming the default VFS, so only opens that name
        // it use it.
        sqlite3_vfs_register(&vfs, 0);
    });
    return kName;
}

const PageCounts* pageCounts(sqlite3* db)
{
    sqlite3_file* f = nullptr;
    // SQLITE_FCNTL_FILE_POINTER yields the sqlite3_file of the "main" schema.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f) return nullptr;
    // Only xOpen sets these method pointers, so matching one shows the file is a File; only then
    // is the cast valid.
    const bool ours = f->pMethods == &kMethods[0] || f->pMethods == &kMethods[1] || f->pMethods == &kMethods[2];
    const File* file = reinterpret_cast<const File*>(f);
    return ours && file->counted ? &file->counted->counts : nullptr;
}

}  // namespace db::detail
