#pragma once
// The persistent preference store: one SQLite file, one row per key. Every
// setter has committed its write before it returns (inside a batch: when the
// batch ends).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PreferenceStore {
public:
    PreferenceStore() = default;
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Opens (or creates) `dir`/prefs.sqlite3 and checks it (SQLite's quick
    // check, the store's table). Every problem is logged with the path:
    // - a damaged file, or an SQLite file of something else, is moved aside
    //   (never deleted) and a new store is started holding every row that
    //   could still be read from it;
    // - a file that cannot be written (permissions, a read-only folder, an
    //   I/O error) or read, a path too long for SQLite, or a store in use by
    //   another running game is left as it is, and this run works on an
    //   in-memory copy of whatever could be read: nothing will be saved.
    // Returns true when writes reach the file.
    bool open(const std::filesystem::path& dir);
    // An in-memory store (no file).
    void openInMemory();
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    // Where a broken file was moved, when open() had to move one.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }
    // Rows copied from a damaged or unwritable file by the last open().
    size_t rowsKept() const { return rowsKept_; }
    // Whether writes reach a file (false: an in-memory store).
    bool saving() const { return db_ != nullptr && !path_.empty(); }

    bool getBool(const std::string& key, bool def = false);
    // A REAL outside the 64-bit range saturates; NaN reads `def`.
    int64_t getInteger(const std::string& key, int64_t def = 0);
    double getDouble(const std::string& key, double def = 0);
    std::string getString(const std::string& key, const std::string& def = "");
    bool has(const std::string& key);

    void setBool(const std::string& key, bool v);
    void setInteger(const std::string& key, int64_t v);
    void setDouble(const std::string& key, double v);
    void setString(const std::string& key, const std::string& v);
    void remove(const std::string& key);

    // A test hook for runs killed midway: once armed, every commit of the
    // store (a write outside a batch, a batch's end) is logged with its number
    // since the arming ("preference store: commit N"), and with n > 0 the
    // process ends with _exit(kExitedAfterCommit) right after the nth one. n 0
    // only logs; nullopt disarms. open() arms it from the environment variable
    // ENGINE_PREFS_EXIT_AFTER_COMMIT (a decimal count) when that is set.
    static constexpr int kExitedAfterCommit = 86;
    void exitAfterCommit(std::optional<uint64_t> n);

    // Runs the setters inside fn as one committed write: all of them or none
    // are in the store when batch returns. Batches may nest.
    template <class F>
    void batch(F&& fn) {
        begin();
        try {
            fn();
        } catch (...) {
            end(false);
            throw;
        }
        end(true);
    }

private:
    void begin();
    void end(bool commit);
    int batchDepth_ = 0;
    // Write-through cache of what the store holds (the game is its only writer).
    struct Missing {};
    using Value = std::variant<Missing, int64_t, double, std::string>;
    const Value& read(const std::string& key);
    std::unordered_map<std::string, Value> cache_;
    enum class Opened { Ok, Busy, Damaged, Failed };
    Opened openFile(const std::filesystem::path& file);
    Opened prepareStore();
    bool prepare();
    // Every row of the file that can be read, into a store that is open.
    size_t copyRowsFrom(const std::filesystem::path& file, bool& complete);
    // In memory, holding what can be read of `file` (none: empty).
    void openCopyInMemory(const std::filesystem::path* file, const std::string& why);
    std::string lastError_;
    sqlite3_stmt* lookup(const std::string& key);  // stepped; caller resets
    void write(const std::string& key, int kind, int64_t i, double d, const std::string* s);
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    std::filesystem::path path_;
    std::optional<std::filesystem::path> movedAside_;
    size_t rowsKept_ = 0;
    size_t failedWrites_ = 0;
    void committed();
    std::optional<uint64_t> exitAfter_;
    uint64_t commits_ = 0;
};

}  // namespace eng
