#include "utils/SQL.hpp"

#include <sqlite3.h>

#include <cctype>
#include <filesystem>

#include "engine/engine.hpp"
#include "engine/log.hpp"

namespace {

sqlite3*& db() {
    static sqlite3* d = nullptr;
    return d;
}

void report(const std::string& what) { eng::log("SQL: " + what); }

bool plain_file_name(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

// Runs one statement; `row` receives the first column of the first row.
bool run(const SqlStatement& st, std::optional<std::string>* row = nullptr) {
    sqlite3* d = db();
    if (!d) {
        report("no database is open for: " + st.text);
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(d, st.text.c_str(), int(st.text.size()), &stmt, nullptr) != SQLITE_OK) {
        report(std::string("cannot prepare '") + st.text + "': " + sqlite3_errmsg(d));
        return false;
    }
    bool ok = true;
    if (sqlite3_bind_parameter_count(stmt) != int(st.params.size())) {
        report("'" + st.text + "' takes " + std::to_string(sqlite3_bind_parameter_count(stmt)) + " values, given " +
               std::to_string(st.params.size()));
        ok = false;
    }
    for (size_t i = 0; ok && i < st.params.size(); ++i)
        ok = sqlite3_bind_text(stmt, int(i) + 1, st.params[i].data(), int(st.params[i].size()), SQLITE_TRANSIENT) ==
             SQLITE_OK;
    if (ok) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (row) {
                const unsigned char* t = sqlite3_column_text(stmt, 0);
                int n = sqlite3_column_bytes(stmt, 0);
                *row = t ? std::string(reinterpret_cast<const char*>(t), size_t(n)) : std::string();
            }
        } else if (rc != SQLITE_DONE) {
            report(std::string("'") + st.text + "' failed: " + sqlite3_errmsg(d));
            ok = false;
        }
    }
    sqlite3_finalize(stmt);
    return ok;
}

bool checked_table(const std::string& table) {
    if (sql_is_identifier(table)) return true;
    report("refused the table name '" + table + "': not a plain identifier");
    return false;
}

}  // namespace

bool sql_is_identifier(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    if (!(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

bool sql_init(const std::string& name) {
    sql_close();
    if (!plain_file_name(name)) {
        report("refused the database name '" + name + "': not a plain file name");
        return false;
    }
    std::string file = ":memory:";
    if (eng::Engine::hasCurrent() && !eng::engine().options().dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(eng::engine().options().dataDir, ec);
        file = (eng::engine().options().dataDir / (name + ".db")).string();
    }
    sqlite3* d = nullptr;
    if (sqlite3_open(file.c_str(), &d) != SQLITE_OK) {
        report("cannot open the database '" + file + "': " + (d ? sqlite3_errmsg(d) : "out of memory"));
        if (d) sqlite3_close(d);
        return false;
    }
    db() = d;
    // Every write is its own committed transaction; WAL keeps them cheap.
    sqlite3_exec(d, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(d, 1000);
    return true;
}

bool sql_createTable(const SqlStatement& statement, const std::string& table) {
    return checked_table(table) && run(statement);
}

bool sql_deleteTable(const SqlStatement& statement, const std::string& table) {
    return checked_table(table) && run(statement);
}

bool sql_insertData(const SqlStatement& statement) { return run(statement); }
bool sql_deleteData(const SqlStatement& statement) { return run(statement); }
bool sql_updateData(const SqlStatement& statement) { return run(statement); }

std::optional<std::string> sql_getDataInfo(const SqlStatement& statement) {
    std::optional<std::string> row;
    if (!run(statement, &row)) return std::nullopt;
    return row;
}

void sql_close() {
    if (db()) sqlite3_close(db());
    db() = nullptr;
}

bool sql_is_open() { return db() != nullptr; }

// --- the table ---------------------------------------------------------------------

bool SQL::createTable(const std::string& table) {
    if (!checked_table(table)) return false;
    return sql_createTable({"create table " + table + "(key varchar(30) primary key,value text)", {}}, table);
}

bool SQL::deleTable(const std::string& table) {
    if (!checked_table(table)) return false;
    return sql_deleteTable({"drop table " + table, {}}, table);
}

bool SQL::insertData(const std::string& key, const std::string& value, const std::string& table) {
    if (!checked_table(table)) return false;
    return sql_insertData({"insert into " + table + "(key,value) values(?,?)", {key, value}});
}

bool SQL::deleteData(const std::string& key, const std::string& table) {
    if (!checked_table(table)) return false;
    return sql_deleteData({"delete from " + table + " where key=?", {key}});
}

bool SQL::updateData(const std::string& key, const std::string& value, const std::string& table) {
    if (!checked_table(table)) return false;
    return sql_updateData({"update " + table + " set value=? where key=?", {value, key}});
}

std::optional<std::string> SQL::getDataInfo(const std::string& key, const std::string& table) {
    if (!checked_table(table)) return std::nullopt;
    return sql_getDataInfo({"select value from " + table + " where key=?", {key}});
}
