// The test database over SQLite.
#include "GameKitTestDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "Platform/GameKit/GameKitStore.h"
#include "Tests/Support/EncodedImages.h"

namespace
{
// A prepared statement with its values bound, finalized at the end of the scope. The first value
// goes to ?1, the second to ?2, and so on.
struct Statement
{
    Statement(sqlite3* database, const char* sql, const std::vector<GameKitTestDatabase::Value>& values)
    {
        // When the SQL does not compile, SQLite leaves the statement null: the failure is
        // reported, the loop binds nothing, and finalizing null does nothing.
        EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(database, sql, -1, &statement, nullptr)) << sqlite3_errmsg(database);
        for (size_t i = 0; statement != nullptr && i < values.size(); ++i)
        {
            // SQLite counts parameters from 1, the vector from 0.
            const int index = static_cast<int>(i + 1);
            const GameKitTestDatabase::Value& value = values[i];
            // One alternative matches at most, and nullptr falls through to the last branch as
            // NULL. SQLITE_TRANSIENT makes SQLite copy texts and blobs, so the values need not
            // outlive the constructor. The length -1 ends a text at its first zero byte.
            if (const auto* integer = std::get_if<int64_t>(&value))
                sqlite3_bind_int64(statement, index, *integer);
            else if (const auto* real = std::get_if<double>(&value))
                sqlite3_bind_double(statement, index, *real);
            else if (const auto* text = std::get_if<std::string>(&value))
                sqlite3_bind_text(statement, index, text->c_str(), -1, SQLITE_TRANSIENT);
            else if (const auto* blob = std::get_if<std::vector<uint8_t>>(&value))
                sqlite3_bind_blob(statement, index, blob->data(), static_cast<int>(blob->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(statement, index);
        }
    }
    ~Statement() { sqlite3_finalize(statement); }
    sqlite3_stmt* statement = nullptr;
};

}  // namespace

GameKitTestDatabase::GameKitTestDatabase()
{
    // mkdtemp replaces the six X in place, which is why the pattern is a writable string and is
    // itself the folder's name afterwards. Every database gets a folder of its own.
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "gamekitXXXXXX").string();
    m_Folder = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    EXPECT_FALSE(m_Folder.empty());
    m_Path = m_Folder + "/gamecenter.sqlite";
    EXPECT_EQ(SQLITE_OK, sqlite3_open(m_Path.c_str(), &m_Database));
    // The schema comes from the store itself, so the tables here cannot drift from those the
    // service expects.
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(m_Database, GameKitStore::kSchema, nullptr, nullptr, nullptr));
}

GameKitTestDatabase::~GameKitTestDatabase()
{
    // Closed before its folder is removed. No statement is left open at this point, because each
    // one lives only inside the call that made it.
    sqlite3_close(m_Database);
    // With an error code remove_all reports instead of throwing, which a destructor must not do. A
    // folder that cannot be removed does not fail the test.
    std::error_code ignored;
    if (!m_Folder.empty())
        std::filesystem::remove_all(m_Folder, ignored);
}

// For statements that return no rows: a SELECT that finds one would step to SQLITE_ROW and fail
// the check. A broken constraint fails it too, with the SQL and SQLite's message.
void GameKitTestDatabase::Execute(const char* sql, const std::vector<Value>& values)
{
    Statement statement(m_Database, sql, values);
    EXPECT_EQ(SQLITE_DONE, sqlite3_step(statement.statement)) << sql << ": " << sqlite3_errmsg(m_Database);
}

// Steps once, so further rows are ignored. A NULL in the column also reads as 0 and cannot be told
// from a missing row.
int64_t GameKitTestDatabase::QueryInteger(const char* sql, const std::vector<Value>& values)
{
    Statement statement(m_Database, sql, values);
    return sqlite3_step(statement.statement) == SQLITE_ROW ? sqlite3_column_int64(statement.statement, 0) : 0;
}

double GameKitTestDatabase::QueryReal(const char* sql, const std::vector<Value>& values)
{
    Statement statement(m_Database, sql, values);
    return sqlite3_step(statement.statement) == SQLITE_ROW ? sqlite3_column_double(statement.statement, 0) : 0.0;
}

void GameKitTestDatabase::AddLocalPlayer(const std::string& id, const std::string& alias, bool underage,
                                         const std::vector<uint8_t>& photo)
{
    // The flag is stored as 1 or 0, typed so that it picks the integer alternative. An empty photo
    // becomes NULL, not a blob of length 0, so "no photo" has one form in the table.
    Execute("INSERT INTO local_player(player_id, alias, underage, photo) VALUES(?1, ?2, ?3, ?4)",
            {id, alias, int64_t{underage ? 1 : 0}, photo.empty() ? Value(nullptr) : Value(photo)});
}

void GameKitTestDatabase::AddPlayer(const std::string& id, const std::string& alias, bool isFriend,
                                    const std::vector<uint8_t>& photo, int64_t photoDelayMilliseconds)
{
    // The delay is stored in milliseconds next to the photo; the default of 0 asks for none.
    Execute("INSERT INTO players(player_id, alias, is_friend, photo, photo_delay_ms) VALUES(?1, ?2, ?3, ?4, ?5)",
            {id, alias, int64_t{isFriend ? 1 : 0}, photo.empty() ? Value(nullptr) : Value(photo),
             photoDelayMilliseconds});
}

void GameKitTestDatabase::AddScore(const std::string& category, const std::string& playerID, int64_t value,
                                   int64_t date)
{
    // A plain insert: adding a second score for the same player is a second INSERT, never an
    // update of the first.
    Execute("INSERT INTO scores(category, player_id, value, date) VALUES(?1, ?2, ?3, ?4)",
            {category, playerID, value, date});
}

// Leaves a row pairing an operation's name with the message it is to fail with. Nothing fails in
// this call itself.
void GameKitTestDatabase::Fail(const std::string& operation, const std::string& message)
{
    Execute("INSERT INTO failures(operation, message) VALUES(?1, ?2)", {operation, message});
}

std::vector<uint8_t> FlatPNG(int width, int height, uint8_t red, uint8_t green, uint8_t blue)
{
    // Four bytes for each pixel, row after row, with alpha 255 for opaque: 2 x 3 pixels make 6 x 4
    // = 24 bytes.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {red, green, blue, 255});
    return EncodePNG(width, height, rgba);
}
