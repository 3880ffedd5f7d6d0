// The backend's store in one SQLite database file: an objects table (id,
// class, network and uid for the classes kept once per player, created and
// updated times), a key table (object id, key, integer or text value) and
// an events table. Made with its schema on first use.
#pragma once

#include <memory>
#include <string>

#include "Platform/Backend/BackendStore.h"

struct sqlite3;

class SQLiteBackendStore : public BackendStore
{
public:
    static const char* const kSchema;
    static constexpr int kBusyTimeoutMilliseconds = 10000;

    // Null, with the reason logged, when the database cannot be opened or
    // given its schema.
    static std::unique_ptr<SQLiteBackendStore> Open(const std::string& path);
    ~SQLiteBackendStore() override;

private:
    bool FindStored(const BackendQuery& query, std::vector<BackendObject>& found, std::string& error) override;
    bool GetStored(const std::string& className, const std::string& objectId, std::optional<BackendObject>& found,
                   std::string& error) override;
    bool SaveStored(BackendObject& object, std::string& error) override;
    bool TrackEventStored(const std::string& name, const std::map<std::string, std::string>& dimensions,
                          std::string& error) override;

    explicit SQLiteBackendStore(sqlite3* database) : m_Database(database) {}
    bool ReadKeys(BackendObject& object, std::string& error);
    bool SaveInTransaction(BackendObject& object, std::string& error);
    bool Run(const char* sql, std::string& error);

    sqlite3* m_Database;
};
