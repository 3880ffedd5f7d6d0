#include "Tests/Support/BackendEventRows.h"

#include <sqlite3.h>

int64_t CountEventRows(const std::filesystem::path& database, const std::string& name)
{
    sqlite3* connection = nullptr;
    int64_t count = -1;
    if (sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(connection, "SELECT COUNT(*) FROM events WHERE name = ?1", -1, &statement, nullptr) ==
            SQLITE_OK)
        {
            sqlite3_bind_text(statement, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW)
                count = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(connection);
    return count;
}
