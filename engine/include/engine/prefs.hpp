#pragma once
// The persistent preference store: one SQLite file, one row per key. Every
// setter has committed its write before it returns.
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

    // Opens (or creates) `dir`/prefs.sqlite3. A file that cannot be opened or
    // is no valid store is moved aside (reported with its path) and a new one
    // is started. Returns false only when no store at all could be opened; the
    // store then keeps values in memory for this run.
    bool open(const std::filesystem::path& dir);
    // An in-memory store (no file).
    void openInMemory();
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    // Where a broken file was moved, when open() had to move one.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

    bool getBool(const std::string& key, bool def = false);
    int64_t getInteger(const std::string& key, int64_t def = 0);
    double getDouble(const std::string& key, double def = 0);
    std::string getString(const std::string& key, const std::string& def = "");
    bool has(const std::string& key);

    void setBool(const std::string& key, bool v);
    void setInteger(const std::string& key, int64_t v);
    void setDouble(const std::string& key, double v);
    void setString(const std::string& key, const std::string& v);
    void remove(const std::string& key);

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
    enum class Opened { Ok, Busy, Broken };
    Opened openFile(const std::filesystem::path& file);
    Opened prepareStore();
    bool prepare();
    sqlite3_stmt* lookup(const std::string& key);  // stepped; caller resets
    void write(const std::string& key, int kind, int64_t i, double d, const std::string* s);
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    std::filesystem::path path_;
    std::optional<std::filesystem::path> movedAside_;
};

}  // namespace eng
