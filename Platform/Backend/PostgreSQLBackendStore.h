// The backend's store on a PostgreSQL server (libpq), in the layout of the
// SQLite store: an objects table, a key table and an events table, made on
// first use, and the same query shapes as fixed prepared statements. The
// server is named by address only; its password comes from libpq's own
// sources (the password file or the environment), never from the caller.
// Every wait on the server is bounded: a statement that gets no answer in
// time fails, and a lost connection is made again (a few tries, further
// apart each time) before the next call, or at once for a call that is safe
// to run twice: the reads, and the saves of an object known by its id or
// kept once per player.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "Platform/Backend/BackendStore.h"

struct pg_conn;
struct pg_result;

struct BackendServerAddress
{
    std::string host;
    std::string port;
    std::string database;
    std::string user;
};

struct BackendServerLimits
{
    // How long a statement may run on the server, and how long the store
    // waits for any answer of it (a server that stopped answering at all).
    std::chrono::milliseconds statementTimeout{30000};
    // How long making the connection again may take, per try.
    std::chrono::milliseconds connectTimeout{10000};
    // The tries at making a lost connection again, the first at once and
    // each next one after twice the previous pause.
    int reconnectTries = 4;
    std::chrono::milliseconds firstReconnectPause{100};
};

class PostgreSQLBackendStore : public BackendStore
{
public:
    static const char* const kSchema;
    // Idle seconds before the first keepalive probe, seconds between probes,
    // and the unanswered probes after which the connection counts as lost.
    static constexpr int kKeepaliveIdleSeconds = 30;
    static constexpr int kKeepaliveIntervalSeconds = 10;
    static constexpr int kKeepaliveProbes = 3;

    // Null, with the reason logged, when the server cannot be reached or the
    // database cannot hold the tables.
    static std::unique_ptr<PostgreSQLBackendStore> Open(const BackendServerAddress& address,
                                                        const BackendServerLimits& limits = BackendServerLimits());
    // "user@host:port/database".
    static std::string Describe(const BackendServerAddress& address);
    ~PostgreSQLBackendStore() override;

    void Abandon() override { m_Abandoned = true; }

private:
    PostgreSQLBackendStore(pg_conn* connection, const BackendServerLimits& limits, std::string where)
        : m_Connection(connection), m_Limits(limits), m_Where(std::move(where))
    {}

    bool FindStored(const BackendQuery& query, std::vector<BackendObject>& found, std::string& error) override;
    bool GetStored(const std::string& className, const std::string& objectId, std::optional<BackendObject>& found,
                   std::string& error) override;
    bool SaveStored(BackendObject& object, std::string& error) override;
    bool TrackEventStored(const std::string& name, const std::map<std::string, std::string>& dimensions,
                          std::string& error) override;

    // Runs the call on a live connection, making it again first when it was
    // lost; when the call loses it, makes it again and, when rerunning is
    // safe, runs the call once more.
    template <class Call>
    bool Attempt(bool safeToRerun, std::string& error, const Call& call);
    bool Reconnect(std::string& error);
    // Waits, bounded, until the socket can be read or written; false once
    // the deadline has passed or the store is abandoned.
    bool WaitForSocket(bool forWriting, std::chrono::steady_clock::time_point deadline);
    // The answer of the statement just sent, bounded by the statement
    // timeout; null with the reason when there is none.
    pg_result* Answer(bool sent, std::string& error);

    bool Prepare(std::string& error);
    // Fills each object's keys.
    bool ReadKeys(std::vector<BackendObject>& objects, std::string& error);
    bool SaveInTransaction(BackendObject& object, std::string& error);
    bool Run(const char* sql, std::string& error);

    pg_conn* m_Connection;
    BackendServerLimits m_Limits;
    std::string m_Where;
    // Set when a statement went unanswered: the connection is mid-statement
    // and is made again before the next call.
    bool m_Broken = false;
    std::atomic<bool> m_Abandoned{false};
};
