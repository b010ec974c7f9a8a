#pragma once
// Key-value tables in a local SQLite database: a native layer of sql_*
// functions that run prepared statements, and the SQL table over them.
//
// Keys and values only ever travel as bound parameters. A table name is
// accepted only when it is a plain identifier (a letter or '_', then letters,
// digits or '_', at most 64 characters); any other name is refused with a log
// line and nothing runs.
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.hpp"

// One statement for the native layer: text with '?' placeholders and the
// values bound to them, in order.
struct SqlStatement {
    std::string text;
    std::vector<std::string> params;
};

bool sql_is_identifier(const std::string& name);

// The database "<name>.db" in the engine's data folder, or an in-memory one
// when the engine keeps its data in memory. The name must be a plain file
// name. Opening closes a database that was open.
bool sql_init(const std::string& name);
bool sql_createTable(const SqlStatement& statement, const std::string& table);
bool sql_deleteTable(const SqlStatement& statement, const std::string& table);
bool sql_insertData(const SqlStatement& statement);
bool sql_deleteData(const SqlStatement& statement);
bool sql_updateData(const SqlStatement& statement);
// The first column of the first row, or nothing (no row, or a failure).
std::optional<std::string> sql_getDataInfo(const SqlStatement& statement);
void sql_close();
bool sql_is_open();

class SQL : public Singleton<SQL> {
public:
    bool open(const std::string& name) { return sql_init(name); }
    bool createTable(const std::string& table);
    bool deleTable(const std::string& table);
    bool insertData(const std::string& key, const std::string& value, const std::string& table);
    bool deleteData(const std::string& key, const std::string& table);
    bool updateData(const std::string& key, const std::string& value, const std::string& table);
    // The value of the key, or nothing when the table has no such row.
    std::optional<std::string> getDataInfo(const std::string& key, const std::string& table);
    void close() { sql_close(); }
};
