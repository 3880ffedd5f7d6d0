/*
 * Carries one SQLite statement from preparation to finalizing. The constructor compiles the SQL,
 * the chainable Bind calls fill its parameters, and each Step that returns true makes a row
 * available to the column readers. Parameters count from 1, columns from 0. Fail keeps and logs
 * SQLite's message for a failed preparation or step.
 */
#include "Platform/Database/SQLiteStatement.h"

#include <sqlite3.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

const char* DatabaseFileName(sqlite3* database)
{
    const char* name = database != nullptr ? sqlite3_db_filename(database, "main") : nullptr;
    return name != nullptr && *name != '\0' ? name : "(in memory)";
}

// The owner pointer is kept, not copied, so its text must outlive the statement.
SQLiteStatement::SQLiteStatement(sqlite3* database, const char* sql, const char* owner)
    : m_Database(database), m_Owner(owner)
{
    m_LastResult = sqlite3_prepare_v2(database, sql, -1, &m_Statement, nullptr);
    if (m_LastResult != SQLITE_OK)
    {
        Fail("cannot prepare a statement");
        m_Statement = nullptr;
    }
}

SQLiteStatement::~SQLiteStatement() { sqlite3_finalize(m_Statement); }

SQLiteStatement& SQLiteStatement::Bind(int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go before the
    // statement steps.
    if (m_Statement != nullptr)
        sqlite3_bind_text(m_Statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

SQLiteStatement& SQLiteStatement::Bind(int index, int64_t value)
{
    if (m_Statement != nullptr)
        sqlite3_bind_int64(m_Statement, index, value);
    return *this;
}

SQLiteStatement& SQLiteStatement::Bind(int index, double value)
{
    if (m_Statement != nullptr)
        sqlite3_bind_double(m_Statement, index, value);
    return *this;
}

SQLiteStatement& SQLiteStatement::BindNull(int index)
{
    if (m_Statement != nullptr)
        sqlite3_bind_null(m_Statement, index);
    return *this;
}

bool SQLiteStatement::Step()
{
    if (m_Statement == nullptr)
        return false;
    const int result = sqlite3_step(m_Statement);
    // Step returns false both at the end and on failure; Execute tells them apart by this code.
    m_LastResult = result;
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        Fail("a statement failed");
    return false;
}

bool SQLiteStatement::Execute()
{
    if (m_Statement == nullptr)
        return false;
    // Rows are discarded; only the final code matters.
    while (Step())
    {}
    return m_LastResult == SQLITE_DONE;
}

std::string SQLiteStatement::Text(int column) const
{
    // The text is fetched before its length, since fetching may convert the value and change its
    // byte count. NULL reads as an empty string; IsNull tells the two apart.
    const unsigned char* text = sqlite3_column_text(m_Statement, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                         static_cast<size_t>(sqlite3_column_bytes(m_Statement, column)))
                           : std::string();
}

int64_t SQLiteStatement::Integer(int column) const { return sqlite3_column_int64(m_Statement, column); }

double SQLiteStatement::Real(int column) const { return sqlite3_column_double(m_Statement, column); }

bool SQLiteStatement::IsNull(int column) const { return sqlite3_column_type(m_Statement, column) == SQLITE_NULL; }

std::vector<uint8_t> SQLiteStatement::Blob(int column) const
{
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(m_Statement, column));
    const int size = sqlite3_column_bytes(m_Statement, column);
    // SQLite gives a null pointer for a zero-length blob, so NULL and empty both become an empty
    // vector.
    return bytes != nullptr && size > 0 ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}

void SQLiteStatement::Fail(const char* what)
{
    // The message belongs to the connection, so it must be read before another call on it replaces
    // it.
    m_Error = FormatString("%s: %s in the database %s: %s", m_Owner, what, DatabaseFileName(m_Database),
                           sqlite3_errmsg(m_Database))
                  .c_str();
    LogError(m_Error.c_str());
}
