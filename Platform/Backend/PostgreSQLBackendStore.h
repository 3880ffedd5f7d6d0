// The backend's store on a PostgreSQL server (libpq), in the layout of the
// SQLite store: an objects table, a key table and an events table, made on
// first use, and the same query shapes as fixed prepared statements. The
// server is named by address only; its password comes from libpq's own
// sources (the password file or the environment), never from the caller.
#pragma once

#include <memory>
#include <string>

#include "Platform/Backend/BackendStore.h"

struct pg_conn;

struct BackendServerAddress
{
    std::string host;
    std::string port;
    std::string database;
    std::string user;
};

class PostgreSQLBackendStore : public BackendStore
{
public:
    static const char* const kSchema;
    static constexpr int kConnectTimeoutSeconds = 10;

    // Null, with the reason logged, when the server cannot be reached or the
    // database cannot hold the tables.
    static std::unique_ptr<PostgreSQLBackendStore> Open(const BackendServerAddress& address);
    // "user@host:port/database".
    static std::string Describe(const BackendServerAddress& address);
    ~PostgreSQLBackendStore() override;

    bool Find(const BackendQuery& query, std::vector<BackendObject>& found, std::string& error) override;
    bool Get(const std::string& className, const std::string& objectId, std::optional<BackendObject>& found,
             std::string& error) override;
    bool Save(BackendObject& object, std::string& error) override;
    bool TrackEvent(const std::string& name, const std::map<std::string, std::string>& dimensions,
                    std::string& error) override;

private:
    explicit PostgreSQLBackendStore(pg_conn* connection) : m_Connection(connection) {}
    bool Prepare(std::string& error);
    // Fills each object's keys.
    bool ReadKeys(std::vector<BackendObject>& objects, std::string& error);
    bool SaveInTransaction(BackendObject& object, std::string& error);
    bool Run(const char* sql, std::string& error);

    pg_conn* m_Connection;
};
