#include "engine/prefs.hpp"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>

#include "engine/log.hpp"

namespace eng {

namespace fs = std::filesystem;

namespace {
enum Kind { kInt = 1, kReal = 2, kText = 3 };
}

PreferenceStore::~PreferenceStore() { close(); }

void PreferenceStore::close() {
    cache_.clear();
    for (auto* st : {get_, put_, del_})
        if (st) sqlite3_finalize(st);
    get_ = put_ = del_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool PreferenceStore::prepare() { return prepareStore() == Opened::Ok; }

PreferenceStore::Opened PreferenceStore::prepareStore() {
    // The game is the store's only user while it runs: holding the file lock for
    // the whole run spares two lock round trips per committed write.
    const char* schema =
        "PRAGMA locking_mode=EXCLUSIVE;"
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, value);"
        "BEGIN EXCLUSIVE; COMMIT;"
        "SELECT count(*) FROM preferences;";
    char* err = nullptr;
    int rc = sqlite3_exec(db_, schema, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string e = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        int code = rc & 0xff;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return Opened::Busy;
        log("preference store " + path_.string() + ": " + e);
        return Opened::Broken;
    }
    if (sqlite3_prepare_v2(db_, "SELECT value FROM preferences WHERE key=?1", -1, &get_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT INTO preferences(key,value) VALUES(?1,?2) "
                                "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                           -1, &put_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM preferences WHERE key=?1", -1, &del_, nullptr) != SQLITE_OK) {
        log("preference store " + path_.string() + ": " + sqlite3_errmsg(db_));
        return Opened::Broken;
    }
    return Opened::Ok;
}

PreferenceStore::Opened PreferenceStore::openFile(const fs::path& file) {
    close();
    path_ = file;
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        log("preference store " + file.string() + ": cannot be opened: " + (db_ ? sqlite3_errmsg(db_) : "?"));
        close();
        return Opened::Broken;
    }
    sqlite3_busy_timeout(db_, 2000);
    Opened r = prepareStore();
    if (r != Opened::Ok) close();
    return r;
}

bool PreferenceStore::open(const fs::path& dir) {
    movedAside_.reset();
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::path file = dir / "prefs.sqlite3";
    Opened first = openFile(file);
    if (first == Opened::Ok) return true;
    if (first == Opened::Busy) {
        // Another running game holds it: never touch a store that is in use.
        log("preference store " + file.string() +
            " is in use by another running game; this run keeps its settings in memory");
        openInMemory();
        return false;
    }
    if (fs::exists(file, ec)) {
        // Keep the broken file for the player (never overwrite or delete it).
        auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
        fs::path aside = dir / ("prefs.sqlite3.broken-" + std::to_string(stamp));
        for (int n = 1; fs::exists(aside, ec); ++n)
            aside = dir / ("prefs.sqlite3.broken-" + std::to_string(stamp) + "-" + std::to_string(n));
        fs::rename(file, aside, ec);
        if (ec) {
            log("preference store " + file.string() + " is not a valid store and could not be moved aside (" +
                ec.message() + "); this run keeps its settings in memory");
            openInMemory();
            return false;
        }
        for (const char* side : {"-wal", "-shm"}) {
            fs::path p = file.string() + side;
            if (fs::exists(p, ec)) fs::rename(p, aside.string() + side, ec);
        }
        movedAside_ = aside;
        log("preference store " + file.string() + " is not a valid store; moved aside to " + aside.string() +
            " and started a new one");
        if (openFile(file) == Opened::Ok) return true;
    }
    log("preference store " + file.string() + ": no store could be opened; this run keeps its settings in memory");
    openInMemory();
    return false;
}

void PreferenceStore::openInMemory() {
    close();
    path_.clear();
    sqlite3_open(":memory:", &db_);
    prepare();
}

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

const PreferenceStore::Value& PreferenceStore::read(const std::string& key) {
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    Value v = Missing{};
    if (auto* st = lookup(key)) {
        switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER: v = int64_t(sqlite3_column_int64(st, 0)); break;
            case SQLITE_FLOAT: v = sqlite3_column_double(st, 0); break;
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
    if (auto* d = std::get_if<double>(&v)) return int64_t(*d);
    if (auto* s = std::get_if<std::string>(&v)) return std::strtoll(s->c_str(), nullptr, 10);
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
    if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return def;
}

bool PreferenceStore::has(const std::string& key) { return !std::holds_alternative<Missing>(read(key)); }

void PreferenceStore::write(const std::string& key, int kind, int64_t i, double d, const std::string* s) {
    if (!put_) return;
    sqlite3_reset(put_);
    // Both texts outlive the step (the statement is reset before we return).
    sqlite3_bind_text(put_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (kind == kInt) sqlite3_bind_int64(put_, 2, i);
    else if (kind == kReal) sqlite3_bind_double(put_, 2, d);
    else sqlite3_bind_text(put_, 2, s->data(), int(s->size()), SQLITE_STATIC);
    // Each statement is its own committed transaction (autocommit).
    int rc = sqlite3_step(put_);
    sqlite3_reset(put_);
    if (rc != SQLITE_DONE) {
        log("preference store " + path_.string() + ": write of '" + key + "' failed: " + sqlite3_errmsg(db_));
        cache_.erase(key);  // read it back from the store next time
        return;
    }
    if (kind == kInt) cache_[key] = i;
    else if (kind == kReal) cache_[key] = d;
    else cache_[key] = *s;
}

void PreferenceStore::begin() {
    if (!db_) return;
    if (batchDepth_++ == 0) sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
}

void PreferenceStore::end(bool commit) {
    if (!db_ || batchDepth_ == 0) return;
    if (--batchDepth_ > 0) return;
    if (commit && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    if (commit) log("preference store " + path_.string() + ": commit failed: " + sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    cache_.clear();  // read back what the store really holds
}

void PreferenceStore::setBool(const std::string& key, bool v) { write(key, kInt, v ? 1 : 0, 0, nullptr); }
void PreferenceStore::setInteger(const std::string& key, int64_t v) { write(key, kInt, v, 0, nullptr); }
void PreferenceStore::setDouble(const std::string& key, double v) { write(key, kReal, 0, v, nullptr); }
void PreferenceStore::setString(const std::string& key, const std::string& v) { write(key, kText, 0, 0, &v); }

void PreferenceStore::remove(const std::string& key) {
    if (!del_) return;
    sqlite3_reset(del_);
    sqlite3_bind_text(del_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(del_);
    sqlite3_reset(del_);
    cache_[key] = Missing{};
}

}  // namespace eng
