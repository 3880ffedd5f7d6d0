// One prepared SQLite statement with bound parameters; a statement that
// failed to prepare steps to nothing. Failures are logged, prefixed with the
// name of the service that owns the database and naming its file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The database's file name, "(in memory)" for one without a file.
const char* DatabaseFileName(sqlite3* database);

class SQLiteStatement
{
public:
    SQLiteStatement(sqlite3* database, const char* sql, const char* owner);
    ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    SQLiteStatement& Bind(int index, const std::string& text);
    SQLiteStatement& Bind(int index, int64_t value);
    SQLiteStatement& Bind(int index, double value);
    SQLiteStatement& BindNull(int index);

    // True while there is a row.
    bool Step();
    // True when the statement ran to its end.
    bool Execute();
    // SQLite's code for the last step (or the failed preparation).
    int Result() const { return m_LastResult; }

    std::string Text(int column) const;
    int64_t Integer(int column) const;
    double Real(int column) const;
    bool IsNull(int column) const;
    std::vector<uint8_t> Blob(int column) const;

    // The logged error of the statement's failure; empty while it has none.
    const std::string& Error() const { return m_Error; }

private:
    void Fail(const char* what);

    sqlite3* m_Database;
    sqlite3_stmt* m_Statement = nullptr;
    const char* m_Owner;
    int m_LastResult = 0;
    std::string m_Error;
};
