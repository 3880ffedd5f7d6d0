// A local Game Center database made by a test in its own temporary folder:
// the service's tables, rows added with bound values, and single values
// read back.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

// The date the tests give the rows they add: a day after the epoch.
inline constexpr int64_t kLongAgo = 86400;

class GameKitTestDatabase
{
public:
    using Value = std::variant<std::nullptr_t, int64_t, double, std::string, std::vector<uint8_t>>;

    GameKitTestDatabase();
    ~GameKitTestDatabase();
    GameKitTestDatabase(const GameKitTestDatabase&) = delete;
    GameKitTestDatabase& operator=(const GameKitTestDatabase&) = delete;

    const std::string& Path() const { return m_Path; }
    void Execute(const char* sql, const std::vector<Value>& values = {});
    // The first column of the first row; 0 or "" when there is none.
    int64_t QueryInteger(const char* sql, const std::vector<Value>& values = {});
    double QueryReal(const char* sql, const std::vector<Value>& values = {});

    void AddLocalPlayer(const std::string& id, const std::string& alias, bool underage = false,
                        const std::vector<uint8_t>& photo = {});
    void AddPlayer(const std::string& id, const std::string& alias, bool isFriend,
                   const std::vector<uint8_t>& photo = {}, int64_t photoDelayMilliseconds = 0);
    void AddScore(const std::string& category, const std::string& playerID, int64_t value, int64_t date);
    void Fail(const std::string& operation, const std::string& message);

private:
    std::string m_Folder;
    std::string m_Path;
    sqlite3* m_Database = nullptr;
};

// A PNG of one flat colour.
std::vector<uint8_t> FlatPNG(int width, int height, uint8_t red, uint8_t green, uint8_t blue);
