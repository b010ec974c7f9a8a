/*
 * Keeps typed settings in an SQLite table, with a cache of decoded values in front of it. open()
 * decides how the run works: on the file itself, on a new file filled from a damaged one that was
 * moved aside, or on an in-memory database that ends with the run. Getters go through read(),
 * which fills cache_, and setters through write(), which changes the table first and the cache
 * after it. The three prepared statements are shared by all calls and reset around each use.
 * Batches nest by a counter, and only the outermost begin() and end() touch the transaction.
 */
#include "engine/prefs.hpp"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/log.hpp"

namespace eng {

namespace fs = std::filesystem;

namespace {
// Tells write() which of its value arguments to bind and cache.
enum Kind { kInt = 1, kReal = 2, kText = 3 };

// The low byte is SQLite's primary code and the bits above it carry detail, so
// SQLITE_CORRUPT_INDEX counts as damage too.
bool isDamage(int rc) {
    int code = rc & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}
// Both codes speak of a lock in the way, not of a bad file.
bool isBusy(int rc) {
    int code = rc & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Runs a statement that answers rows; each row's first column goes to `row`.
int eachRow(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    // A normal end becomes SQLITE_OK. On an error part way, row has already had the rows before
    // it, which copyRowsFrom() builds on.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The length is asked for after the text, because the conversion to text may change it. It also
// keeps a NUL inside the value, and a NULL column becomes an empty string.
std::string text(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, col))) : std::string();
}

std::string errnoText(int e) { return std::error_code(e, std::generic_category()).message(); }

// A key the game could have written: text, not empty, valid UTF-8 without NUL.
bool validKey(sqlite3_stmt* st, int col) {
    // The type is asked for first, since column_text may convert the value in place.
    if (sqlite3_column_type(st, col) != SQLITE_TEXT) return false;
    const unsigned char* t = sqlite3_column_text(st, col);
    int n = sqlite3_column_bytes(st, col);
    if (!t || n <= 0) return false;
    for (int i = 0; i < n;) {
        unsigned char c = t[i];
        // The lead byte's high bits give the sequence length: 0xC3 starts two bytes and 0xE2
        // three. A stray continuation byte such as 0x80 gives 0 and is refused.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (c == 0 || len == 0 || i + len > n) return false;
        // The mask strips the length marker. For 0xC3 0xA9 it is 0x1F and leaves 3; the next byte
        // then makes (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) {
            if ((t[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t[i + k] & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are no text.
        static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += len;
    }
    return true;
}

// The WAL files beside a store, which SQLite makes next to it.
const char* const kSideFiles[] = {"-wal", "-shm"};

// Removes the side files of `store` that a read-only reader made, unless its
// -wal holds anything (then both stay for SQLite to recover).
void removeMadeSideFiles(const fs::path& store, const std::vector<fs::path>& made) {
    std::error_code ec;
    fs::path wal = store.string() + "-wal";
    // Bytes in the -wal may be commits the main file does not have yet. If its size cannot be
    // read, file_size answers its largest value, so the files stay then as well.
    if (fs::exists(fs::symlink_status(wal, ec)) && fs::file_size(wal, ec) != 0) return;
    for (auto& p : made)
        if (fs::is_regular_file(fs::symlink_status(p, ec))) fs::remove(p, ec);
}
}  // namespace

PreferenceStore::~PreferenceStore() { close(); }

void PreferenceStore::close() {
    cache_.clear();
    // sqlite3_close refuses a connection that still has prepared statements, so these go first.
    for (auto* st : {get_, put_, del_})
        if (st) sqlite3_finalize(st);
    get_ = put_ = del_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    // SQLite rolls back a transaction left open when its connection closes, so counting starts
    // again from 0.
    batchDepth_ = 0;
}

bool PreferenceStore::prepare() { return prepareStore() == Opened::Ok; }

// Needs db_ open and leaves it open on failure, for the caller to close. The steps run from
// reading to writing: the lock mode, the table's shape and the quick check come before the
// statements that may change the file.
PreferenceStore::Opened PreferenceStore::prepareStore() {
    // The class of the failure steers open(): Busy and Failed leave the file where it is, Damaged
    // has it moved aside. An empty `what` takes SQLite's own message.
    auto fail = [&](int rc, const std::string& what) {
        lastError_ = what.empty() ? std::string(sqlite3_errmsg(db_)) : what;
        if (isBusy(rc)) return Opened::Busy;
        if (isDamage(rc)) return Opened::Damaged;
        return Opened::Failed;
    };
    // The game is the store's only user while it runs: holding the file lock for
    // the whole run spares two lock round trips per committed write.
    int rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "");
    // Nothing is written before the file is known to be a sound store (or empty):
    // an SQLite file of something else is never written into.
    bool anyTable = false, ours = false;
    rc = eachRow(db_, "SELECT name FROM sqlite_schema WHERE type='table'", [&](sqlite3_stmt* st) {
        anyTable = true;
        if (text(st, 0) == "preferences") ours = true;
    });
    if (rc != SQLITE_OK) return fail(rc, "");
    // A file without tables passes both branches and gets its table from the schema below.
    if (ours) {
        bool key = false, value = false;
        rc = eachRow(db_, "PRAGMA table_info(preferences)", [&](sqlite3_stmt* st) {
            std::string c = text(st, 1);
            key = key || c == "key";
            value = value || c == "value";
        });
        if (rc != SQLITE_OK) return fail(rc, "");
        // NOTADB is passed although SQLite reported no error, so that the file is classed as
        // Damaged and moved aside.
        if (!key || !value) return fail(SQLITE_NOTADB, "its table \"preferences\" lacks the columns key and value");
    } else if (anyTable) {
        return fail(SQLITE_NOTADB, "it is an SQLite file of something else (no table \"preferences\")");
    }
    std::string check;
    int checkRows = 0;
    rc = eachRow(db_, "PRAGMA quick_check", [&](sqlite3_stmt* st) {
        // A sound file answers exactly one row, "ok". Otherwise the rows name faults, and the
        // first one is kept for the message.
        if (checkRows++ == 0) check = text(st, 0);
    });
    if (rc != SQLITE_OK) return fail(rc, std::string("SQLite's quick check finds damage: ") + sqlite3_errmsg(db_));
    if (checkRows != 1 || check != "ok") return fail(SQLITE_CORRUPT, "SQLite's quick check finds damage: " + check);

    // The value column has no declared type, so SQLite does not convert between integers, reals
    // and text. The empty exclusive transaction takes the lock now, and the locking mode set above
    // keeps it, so a second game finds the store busy when it opens, not at its first write.
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, value);"
        "BEGIN EXCLUSIVE; COMMIT;";
    char* err = nullptr;
    rc = sqlite3_exec(db_, schema, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string e = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        return fail(rc, e);
    }
    // The statements live until close(). If one fails to prepare, those before it stay in their
    // members for close() to finalize.
    if ((rc = sqlite3_prepare_v2(db_, "SELECT value FROM preferences WHERE key=?1", -1, &get_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, "INSERT INTO preferences(key,value) VALUES(?1,?2) "
                                      "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                                 -1, &put_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, "DELETE FROM preferences WHERE key=?1", -1, &del_, nullptr)) != SQLITE_OK)
        return fail(rc, "");
    return Opened::Ok;
}

// Leaves either a prepared store or nothing open: after a failure both the connection and path_
// are gone, while lastError_ keeps the reason for open() to report.
PreferenceStore::Opened PreferenceStore::openFile(const fs::path& file) {
    close();
    path_ = file;
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It holds the message and
        // must still be closed.
        lastError_ = std::string("cannot be opened: ") + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        close();
        path_.clear();
        return isDamage(rc) ? Opened::Damaged : Opened::Failed;
    }
    // A lock held elsewhere is waited for up to 2000 ms before it is reported as busy.
    sqlite3_busy_timeout(db_, 2000);
    Opened r = prepareStore();
    if (r != Opened::Ok) {
        close();
        path_.clear();
    }
    return r;
}

// Copies what can be read from `file` into the store that is open now and returns the number of
// distinct keys found. `complete` tells whether the plain scan reached its end; rows left out for
// an unusable key do not clear it. Reading is finished and the source closed before the first
// value is written.
size_t PreferenceStore::copyRowsFrom(const fs::path& file, bool& complete) {
    complete = false;
    // A reader of a store in WAL mode makes its -wal and -shm beside it, with
    // the store's mode: of a read-only store they would stay read-only and stop
    // the next run that may write it. The ones this reading made go again.
    std::vector<fs::path> made;
    std::error_code ec;
    // Noted before the file is opened, as afterwards nothing would tell the side files made here
    // from those that were there.
    for (const char* side : kSideFiles) {
        fs::path p = file.string() + side;
        if (!fs::exists(fs::symlink_status(p, ec))) made.push_back(p);
    }
    sqlite3* src = nullptr;
    // Read only, never creating or changing anything beside the file; a store
    // in a folder we may not write is read as it stands (immutable).
    int rc = sqlite3_open_v2(file.c_str(), &src, SQLITE_OPEN_READONLY, nullptr);
    // Opening reads nothing yet, so a small query shows whether the file can be used. Both
    // variables are captured by reference, so the second attempt below is tested the same way.
    auto readable = [&] {
        return rc == SQLITE_OK && sqlite3_exec(src, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!readable()) {
        sqlite3_close(src);
        src = nullptr;
        std::string uri = "file:" + file.string() + "?immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (!readable()) {
            sqlite3_close(src);
            removeMadeSideFiles(file, made);
            return 0;
        }
    }
    std::map<std::string, Value> rows;
    std::set<std::string> garbled;  // keys of rows left out, as read
    // k and v are column numbers, which differ between the queries below. A row may turn up in
    // more than one pass, and the first value found for a key stays.
    auto take = [&](sqlite3_stmt* st, int k, int v) {
        if (!validKey(st, k)) {
            garbled.insert(text(st, k));
            return;
        }
        std::string key = text(st, k);
        if (rows.count(key)) return;
        // NULL and blobs take the default branch and are kept as text, a NULL as an empty string,
        // in line with read().
        switch (sqlite3_column_type(st, v)) {
            case SQLITE_INTEGER: rows[key] = int64_t(sqlite3_column_int64(st, v)); break;
            case SQLITE_FLOAT: rows[key] = sqlite3_column_double(st, v); break;
            default: rows[key] = text(st, v);
        }
    };
    int64_t maxRowid = 0;
    rc = eachRow(src, "SELECT rowid, key, value FROM preferences", [&](sqlite3_stmt* st) {
        // Tells the row by row search below how far the scan got.
        maxRowid = std::max<int64_t>(maxRowid, sqlite3_column_int64(st, 0));
        take(st, 1, 2);
    });
    complete = rc == SQLITE_OK;
    if (!complete) {
        // A damaged page ends the scan: look the rows up one by one past it,
        // by row number and through the key index.
        sqlite3_stmt* one = nullptr;
        if (sqlite3_prepare_v2(src, "SELECT key, value FROM preferences WHERE rowid=?1", -1, &one, nullptr) ==
            SQLITE_OK) {
            // Tries 10000 numbers past the last row seen but none above 200000, which bounds the
            // time spent on a damaged file: a scan that stopped at row 500 leads to lookups up to
            // 10500.
            int64_t last = std::min<int64_t>(maxRowid + 10000, 200000);
            for (int64_t r = 1; r <= last; ++r) {
                sqlite3_reset(one);
                sqlite3_bind_int64(one, 1, r);
                // A lookup that meets a damaged page fails alone, and the loop goes on with the
                // next number.
                if (sqlite3_step(one) == SQLITE_ROW) take(one, 0, 1);
            }
            sqlite3_finalize(one);
        }
        // SQLite made this index for the text primary key. The query needs only the key, so it can
        // be answered from the index even where the table's own pages are damaged. The values are
        // then looked up one at a time.
        std::vector<std::string> keys;
        eachRow(src, "SELECT key FROM preferences INDEXED BY sqlite_autoindex_preferences_1 ORDER BY key",
                [&](sqlite3_stmt* st) { keys.push_back(text(st, 0)); });
        if (sqlite3_prepare_v2(src, "SELECT key, value FROM preferences WHERE key=?1", -1, &one, nullptr) ==
            SQLITE_OK) {
            for (auto& k : keys) {
                if (rows.count(k)) continue;
                sqlite3_reset(one);
                sqlite3_bind_text(one, 1, k.data(), int(k.size()), SQLITE_STATIC);
                if (sqlite3_step(one) == SQLITE_ROW) take(one, 0, 1);
            }
            sqlite3_finalize(one);
        }
    }
    sqlite3_close(src);
    removeMadeSideFiles(file, made);
    if (!garbled.empty())
        notice("preference store " + file.string() + ": " + std::to_string(garbled.size()) +
            " rows whose keys are not text are left out");
    // Written as one batch, so the copied values are committed together and not row by row.
    batch([&] {
        for (auto& [k, v] : rows) {
            if (auto* i = std::get_if<int64_t>(&v)) setInteger(k, *i);
            else if (auto* d = std::get_if<double>(&v)) setDouble(k, *d);
            else if (auto* s = std::get_if<std::string>(&v)) setString(k, *s);
        }
    });
    // write() has put each copied value into the cache; it is emptied so that values are loaded
    // again only when asked for.
    cache_.clear();
    return rows.size();
}

// Without a file there is nothing to read, and the run starts empty. A given file is only read
// from. `why` must be worded to follow "preference store ", since the notice is put together
// around it.
void PreferenceStore::openCopyInMemory(const fs::path* file, const std::string& why) {
    openInMemory();
    std::string copy;
    if (file) {
        bool complete = false;
        rowsKept_ = copyRowsFrom(*file, complete);
        copy = rowsKept_ ? "; this run works on an in-memory copy of its " + std::to_string(rowsKept_) + " saved values" +
                               (complete ? "" : " (some could not be read)")
                         : "; none of its values could be read, this run starts from nothing in memory";
    } else {
        copy = "; this run keeps its values in memory";
    }
    notice("preference store " + why + copy + ". Nothing will be saved.");
}

// No value turns counting off, 0 counts and logs commits without ever exiting, and 3 ends the
// process right after the third commit.
void PreferenceStore::exitAfterCommit(std::optional<uint64_t> n) {
    exitAfter_ = n;
    commits_ = 0;
}

void PreferenceStore::committed() {
    if (!exitAfter_) return;
    ++commits_;
    notice("preference store: commit " + std::to_string(commits_));
    if (*exitAfter_ != 0 && commits_ >= *exitAfter_) {
        // _exit runs no destructors, so the store is not closed, just as in a kill. It does not
        // flush stdio either, so that is done by hand to keep the notices.
        std::fflush(nullptr);
        ::_exit(kExitedAfterCommit);
    }
}

namespace {
// The kill tests' hook from the environment: unset, or a decimal count.
std::optional<uint64_t> exitAfterFromEnvironment() {
    const char* v = std::getenv("ENGINE_PREFS_EXIT_AFTER_COMMIT");
    if (!v) return std::nullopt;
    std::string s(v);
    // A number of 18 digits fits into 64 bits, so stoull below cannot go out of range.
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) {
        log("ENGINE_PREFS_EXIT_AFTER_COMMIT='" + s + "' is not a decimal count; ignored");
        return std::nullopt;
    }
    return std::stoull(s);
}
}  // namespace

// Returns true only when this run works on the file in `dir`; otherwise it turns to an in-memory
// store, so that settings can still be read and set. The checks before openFile() sort out files
// that must stay untouched and give each case its own reason.
bool PreferenceStore::open(const fs::path& dir) {
    // Set before a store is opened, so the commit that fills a new store counts too.
    exitAfterCommit(exitAfterFromEnvironment());
    movedAside_.reset();
    rowsKept_ = 0;
    std::error_code ec;
    fs::path file = dir / "prefs.sqlite3";
    fs::create_directories(dir, ec);
    if (ec) {
        openCopyInMemory(nullptr, "folder " + dir.string() + " cannot be made (" + ec.message() + ")");
        return false;
    }
    // SQLite refuses a path longer than its limit; say so rather than "cannot open".
    std::string full = fs::absolute(file, ec).string();
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // With an mxPathname of 512, a full path of 503 characters passes and one of 504 does not,
    // which is the mxPathname - 9 in the message.
    if (vfs && full.size() + 8 >= size_t(vfs->mxPathname)) {
        openCopyInMemory(nullptr, file.string() + ": its path is " + std::to_string(full.size()) +
                                      " characters long, and SQLite takes paths of at most " +
                                      std::to_string(vfs->mxPathname - 9) + " for a store; choose a shorter data folder");
        return false;
    }
    // The link itself is looked at, not its target. A dangling link therefore counts as existing
    // and is turned down below, instead of having a file made through it.
    auto status = fs::symlink_status(file, ec);
    bool exists = !ec && fs::exists(status);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        openCopyInMemory(nullptr, file.string() + " cannot be reached (" + ec.message() + "); it is left as it is");
        return false;
    }
    if (exists) {
        fs::file_status target = fs::status(file, ec);
        if (ec || !fs::is_regular_file(target)) {
            openCopyInMemory(nullptr, file.string() + " is not a file" + (ec ? " (" + ec.message() + ")" : std::string()) +
                                          "; it is left as it is");
            return false;
        }
        // An unreadable store has nothing to copy, so no file is passed on. One that merely cannot
        // be written still lends its values to the in-memory copy.
        if (::access(file.c_str(), R_OK) != 0) {
            openCopyInMemory(nullptr, file.string() + " cannot be read (" + errnoText(errno) + "); it is left as it is");
            return false;
        }
        if (::access(file.c_str(), W_OK) != 0) {
            openCopyInMemory(&file, file.string() + " cannot be written (" + errnoText(errno) + "); it is left as it is");
            return false;
        }
        // SQLite makes its -wal and -shm in this folder, so a writable file alone is not enough.
        if (::access(dir.c_str(), W_OK | X_OK) != 0) {
            openCopyInMemory(&file, file.string() + ": its folder cannot be written (" + errnoText(errno) +
                                        "); the store is left as it is");
            return false;
        }
        // Side files left read-only (by a run of an older build on a read-only
        // store) would refuse every write: they take the store's own mode.
        for (const char* side : kSideFiles) {
            fs::path p = file.string() + side;
            if (!fs::is_regular_file(fs::symlink_status(p, ec)) || ::access(p.c_str(), W_OK) == 0) continue;
            struct stat st {};
            // Only the read and write bits are taken over: a store of mode 0755 gives 0644.
            // access() is asked again, since those bits may still not let this user write.
            if (::stat(file.c_str(), &st) != 0 || ::chmod(p.c_str(), st.st_mode & 0666) != 0 ||
                ::access(p.c_str(), W_OK) != 0) {
                openCopyInMemory(&file, file.string() + ": its " + p.filename().string() + " cannot be written (" +
                                            errnoText(errno) + "); the store is left as it is");
                return false;
            }
        }
    }
    Opened first = openFile(file);
    if (first == Opened::Ok) return true;
    if (first == Opened::Busy) {
        // Another running game holds it: never touch a store that is in use.
        notice("preference store " + file.string() +
            " is in use by another running game; this run keeps its settings in memory");
        openInMemory();
        return false;
    }
    // Damage reported for a file that is not there leaves nothing to move aside, so it is handled
    // like a failure.
    if (first == Opened::Failed || !fs::exists(file, ec)) {
        // An I/O or permission fault is no damage: the file stays where it is.
        std::string why = lastError_;
        if (exists) openCopyInMemory(&file, file.string() + " cannot be used (" + why + "); it is left as it is");
        else openCopyInMemory(nullptr, file.string() + " cannot be made (" + why + ")");
        return false;
    }
    // Damaged, or no store of ours: keep it for the player (never overwrite or delete it).
    std::string why = lastError_;
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    fs::path aside = dir / ("prefs.sqlite3.broken-" + std::to_string(stamp));
    // Two runs within one second would share a stamp, and rename replaces an existing file, so a
    // number is added until the name is free.
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = dir / ("prefs.sqlite3.broken-" + std::to_string(stamp) + "-" + std::to_string(n));
    fs::rename(file, aside, ec);
    if (ec) {
        openCopyInMemory(&file, file.string() + " is not a valid store (" + why + ") and could not be moved aside (" +
                                    ec.message() + ")");
        return false;
    }
    // SQLite finds side files by the store's name. They move along so that the old store keeps its
    // pending commits and the new one does not meet a -wal that is not its own.
    for (const char* side : {"-wal", "-shm"}) {
        fs::path p = file.string() + side;
        if (fs::exists(p, ec)) fs::rename(p, aside.string() + side, ec);
    }
    movedAside_ = aside;
    if (openFile(file) != Opened::Ok) {
        // The old values now lie under the new name, so the copy is made from there.
        openCopyInMemory(&aside, file.string() + " is not a valid store (" + why + "); moved aside to " +
                                     aside.string() + ", but no new store could be started (" + lastError_ + ")");
        return false;
    }
    bool complete = false;
    rowsKept_ = copyRowsFrom(aside, complete);
    notice("preference store " + file.string() + " is not a valid store (" + why + "); moved aside to " + aside.string() +
        " and started a new one holding the " + std::to_string(rowsKept_) + " values that could still be read" +
        (complete ? "" : " (some could not be read)"));
    return true;
}

// Runs the same preparation as for a file, so the other methods work on the same table and
// statements and need not know which kind is open.
void PreferenceStore::openInMemory() {
    close();
    path_.clear();
    sqlite3_open(":memory:", &db_);
    prepare();
}

// Returns the statement standing on its row, which the caller must reset after reading, or null
// when there is no such key or no prepared store.
sqlite3_stmt* PreferenceStore::lookup(const std::string& key) {
    if (!get_) return nullptr;
    sqlite3_reset(get_);
    // The key outlives the statement's use of it (reset before we return the value).
    sqlite3_bind_text(get_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (sqlite3_step(get_) != SQLITE_ROW) {
        sqlite3_reset(get_);
        return nullptr;
    }
    return get_;
}

// An absent key is cached as Missing, so asking again does not reach SQLite. The result refers
// into cache_ and must not be kept across a write, a rollback or close().
const PreferenceStore::Value& PreferenceStore::read(const std::string& key) {
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    Value v = Missing{};
    if (auto* st = lookup(key)) {
        switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER: v = int64_t(sqlite3_column_int64(st, 0)); break;
            case SQLITE_FLOAT: v = sqlite3_column_double(st, 0); break;
            // A row holding NULL counts as present and empty; only an absent row stays Missing.
            case SQLITE_NULL: v = std::string(); break;
            default: {
                const unsigned char* t = sqlite3_column_text(st, 0);
                v = t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, 0)))
                      : std::string();
            }
        }
        sqlite3_reset(st);
    }
    return cache_.emplace(key, std::move(v)).first->second;
}

// The default is for a missing key only. Text is true just for "true" and "1", so "yes" gives
// false whatever def is.
bool PreferenceStore::getBool(const std::string& key, bool def) {
    const Value& v = read(key);
    if (auto* i = std::get_if<int64_t>(&v)) return *i != 0;
    if (auto* d = std::get_if<double>(&v)) return *d != 0;
    if (auto* s = std::get_if<std::string>(&v)) return *s == "true" || *s == "1";
    return def;
}

int64_t PreferenceStore::getInteger(const std::string& key, int64_t def) {
    const Value& v = read(key);
    if (auto* i = std::get_if<int64_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) {
        // NaN has no integer value, and converting it would be undefined.
        if (std::isnan(*d)) return def;
        // 2^63 is exact in a double; anything from there on saturates.
        if (*d >= 9223372036854775808.0) return INT64_MAX;
        if (*d < -9223372036854775808.0) return INT64_MIN;
        // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
        return int64_t(*d);
    }
    // Text is read up to the first character that does not fit: "12px" gives 12, and "abc" gives
    // 0, not def.
    if (auto* s = std::get_if<std::string>(&v)) return std::strtoll(s->c_str(), nullptr, 10);  // saturates
    return def;
}

double PreferenceStore::getDouble(const std::string& key, double def) {
    const Value& v = read(key);
    if (auto* i = std::get_if<int64_t>(&v)) return double(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* s = std::get_if<std::string>(&v)) return std::strtod(s->c_str(), nullptr);
    return def;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& def) {
    const Value& v = read(key);
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    // to_string writes six decimals, so 0.5 comes back as "0.500000".
    if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return def;
}

bool PreferenceStore::has(const std::string& key) { return !std::holds_alternative<Missing>(read(key)); }

// Looks only at the value argument that `kind` selects; for kText, s must not be null. Without a
// prepared statement the call does nothing.
void PreferenceStore::write(const std::string& key, int kind, int64_t i, double d, const std::string* s) {
    if (!put_) return;
    sqlite3_reset(put_);
    // Both texts outlive the step (the statement is reset before we return).
    sqlite3_bind_text(put_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (kind == kInt) sqlite3_bind_int64(put_, 2, i);
    else if (kind == kReal) sqlite3_bind_double(put_, 2, d);
    else sqlite3_bind_text(put_, 2, s->data(), int(s->size()), SQLITE_STATIC);
    // Outside a batch each statement commits on its own (autocommit); inside one it waits for the batch.
    int rc = sqlite3_step(put_);
    sqlite3_reset(put_);
    if (rc != SQLITE_DONE) {
        // One line for the first failure of a run of them, not one per write.
        if (failedWrites_++ == 0)
            notice("preference store " + path_.string() + ": write of '" + key + "' failed: " + sqlite3_errmsg(db_) +
                " (later failures are counted, not logged)");
        cache_.erase(key);  // read it back from the store next time
        return;
    }
    // A single failure has been logged in full already, so this line comes only after two or more.
    if (failedWrites_ > 1)
        notice("preference store " + path_.string() + ": writes work again after " + std::to_string(failedWrites_) +
            " failed");
    failedWrites_ = 0;
    // Cached only once the step has worked. Inside a batch the cache still runs ahead of the
    // commit, which is why end() empties it on a rollback.
    if (kind == kInt) cache_[key] = i;
    else if (kind == kReal) cache_[key] = d;
    else cache_[key] = *s;
    if (batchDepth_ == 0) committed();
}

// SQLite does not nest BEGIN, so inner calls only raise the count.
void PreferenceStore::begin() {
    if (!db_) return;
    if (batchDepth_++ == 0) sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
}

// An inner end() only lowers the count and its flag has no effect; the outermost call decides for
// all the writes since the first begin().
void PreferenceStore::end(bool commit) {
    if (!db_ || batchDepth_ == 0) return;
    if (--batchDepth_ > 0) return;
    if (commit && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        committed();
        return;
    }
    if (commit) notice("preference store " + path_.string() + ": commit failed: " + sqlite3_errmsg(db_));
    // Reached when a rollback is asked for and when COMMIT fails, which can leave the transaction
    // open.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    cache_.clear();  // read back what the store really holds
}

// Stored as the integer 0 or 1, so getInteger() can read it too.
void PreferenceStore::setBool(const std::string& key, bool v) { write(key, kInt, v ? 1 : 0, 0, nullptr); }
void PreferenceStore::setInteger(const std::string& key, int64_t v) { write(key, kInt, v, 0, nullptr); }
void PreferenceStore::setDouble(const std::string& key, double v) { write(key, kReal, 0, v, nullptr); }
void PreferenceStore::setString(const std::string& key, const std::string& v) { write(key, kText, 0, 0, &v); }

void PreferenceStore::remove(const std::string& key) {
    if (!del_) return;
    sqlite3_reset(del_);
    sqlite3_bind_text(del_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(del_);
    sqlite3_reset(del_);
    cache_[key] = Missing{};
    // Deleting a key that is not there also ends in SQLITE_DONE, so it counts as a commit as well.
    if (rc == SQLITE_DONE && batchDepth_ == 0) committed();
}

}  // namespace eng
