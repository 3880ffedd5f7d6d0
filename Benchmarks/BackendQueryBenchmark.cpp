// The backend client's top 50 of 10,000 "Score" objects (FindAsync, the task
// handed to the worker and polled until complete) beside the same query as
// one prepared statement on the same database, for the SQLite store and for
// a PostgreSQL server the benchmark starts itself, and a floor row: an empty
// task completed on the worker and polled. Prints the client's time as a
// ratio of the statement's and of the floor's.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "Benchmarks/RatioReporter.h"
#include "Platform/Backend/BackendClient.h"
#include "Tests/Support/PostgreSQLTestServer.h"

namespace
{
constexpr int kScores = 10000;
constexpr int kTop = 50;

std::filesystem::path Folder()
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("backend-benchmark-" + std::to_string(getpid()));
    return folder;
}

// Fills the store's tables in one transaction, as 10,000 saves would leave them.
void FillScores(const std::filesystem::path& database)
{
    sqlite3* connection = nullptr;
    sqlite3_open(database.c_str(), &connection);
    sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* object = nullptr;
    sqlite3_stmt* key = nullptr;
    sqlite3_prepare_v2(connection,
                       "INSERT INTO objects(object_id, class, network, uid, created_at, updated_at) "
                       "VALUES(?1, 'Score', 'Facebook', ?1, 0, 0)",
                       -1, &object, nullptr);
    sqlite3_prepare_v2(connection,
                       "INSERT INTO object_keys(object_id, key, int_value, text_value) VALUES(?1, ?2, ?3, ?4)", -1,
                       &key, nullptr);
    auto addKey = [&](const std::string& id, const char* name, const std::string* text, int64_t value) {
        sqlite3_bind_text(key, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(key, 2, name, -1, SQLITE_STATIC);
        if (text != nullptr)
        {
            sqlite3_bind_null(key, 3);
            sqlite3_bind_text(key, 4, text->c_str(), -1, SQLITE_TRANSIENT);
        }
        else
        {
            sqlite3_bind_int64(key, 3, value);
            sqlite3_bind_null(key, 4);
        }
        sqlite3_step(key);
        sqlite3_reset(key);
    };
    const std::string network = "Facebook";
    for (int i = 0; i < kScores; ++i)
    {
        const std::string id = "player" + std::to_string(i);
        const std::string name = "Name" + std::to_string(i);
        sqlite3_bind_text(object, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(object);
        sqlite3_reset(object);
        addKey(id, "uid", &id, 0);
        addKey(id, "network", &network, 0);
        addKey(id, "first_name", &name, 0);
        addKey(id, "last_name", &name, 0);
        addKey(id, "score", nullptr, (i * 7919) % 100003);
    }
    sqlite3_finalize(object);
    sqlite3_finalize(key);
    sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(connection);
}

BackendClient& Client()
{
    static std::unique_ptr<BackendClient> client = [] {
        std::filesystem::remove_all(Folder());
        std::unique_ptr<BackendClient> made = BackendClient::OpenLocal(Folder().string());
        FillScores(Folder() / BackendClient::kLocalDatabaseName);
        return made;
    }();
    return *client;
}

template <class T> void Poll(const BackendTask<T>& task)
{
    while (!task.IsCompleted())
        std::this_thread::yield();
}

// The server and a client over it, its tables filled as Client()'s are;
// none when the server cannot start.
PostgreSQLTestServer& Server()
{
    static PostgreSQLTestServer server;
    return server;
}

BackendClient* ServerClient()
{
    static std::unique_ptr<BackendClient> client = []() -> std::unique_ptr<BackendClient> {
        if (!Server().Running())
            return nullptr;
        std::unique_ptr<BackendClient> made = BackendClient::OpenServer(Server().Address());
        const std::string rows = " FROM generate_series(0, " + std::to_string(kScores - 1) + ") i";
        Server().Execute("INSERT INTO objects(object_id, class, network, uid, created_at, updated_at) "
                         "SELECT 'player' || i, 'Score', 'Facebook', 'player' || i, 0, 0" +
                         rows +
                         ";"
                         "INSERT INTO object_keys SELECT 'player' || i, 'uid', NULL, 'player' || i" +
                         rows +
                         ";"
                         "INSERT INTO object_keys SELECT 'player' || i, 'network', NULL, 'Facebook'" +
                         rows +
                         ";"
                         "INSERT INTO object_keys SELECT 'player' || i, 'first_name', NULL, 'Name' || i" +
                         rows +
                         ";"
                         "INSERT INTO object_keys SELECT 'player' || i, 'last_name', NULL, 'Name' || i" +
                         rows +
                         ";"
                         "INSERT INTO object_keys SELECT 'player' || i, 'score', (i * 7919) % 100003, NULL" +
                         rows + "; ANALYZE");
        return made;
    }();
    return client.get();
}

BackendQuery Top50()
{
    BackendQuery top;
    top.className = "Score";
    top.equalTo = {{"network", "Facebook"}};
    top.orderByDescending = "score";
    top.limit = kTop;
    return top;
}

void FindAsyncTop50(benchmark::State& state, BackendClient& client)
{
    const BackendQuery top = Top50();
    for (auto _ : state)
    {
        BackendTask<std::vector<BackendObject>> task = client.FindAsync(top);
        Poll(task);
        benchmark::DoNotOptimize(task.Result().size());
    }
}

void BM_FindAsyncTop50(benchmark::State& state) { FindAsyncTop50(state, Client()); }

void BM_FindAsyncTop50PostgreSQL(benchmark::State& state)
{
    if (BackendClient* client = ServerClient())
        FindAsyncTop50(state, *client);
    else
        state.SkipWithError(("PostgreSQL rows skipped: " + Server().SkipReason()).c_str());
}

// The peer: the objects and all their keys in one statement, prepared once.
void BM_PreparedStatementTop50(benchmark::State& state)
{
    Client();
    sqlite3* connection = nullptr;
    sqlite3_open((Folder() / BackendClient::kLocalDatabaseName).c_str(), &connection);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection,
                       "SELECT k.object_id, k.key, k.int_value, k.text_value FROM (SELECT o.object_id, o.rowid AS r, "
                       "s.int_value AS score FROM objects o JOIN object_keys s ON s.object_id = o.object_id AND "
                       "s.key = 'score' JOIN object_keys n ON n.object_id = o.object_id AND n.key = 'network' AND "
                       "n.text_value = ?1 WHERE o.class = 'Score' ORDER BY score DESC, r LIMIT ?2) t "
                       "JOIN object_keys k ON k.object_id = t.object_id ORDER BY t.score DESC, t.r, k.key",
                       -1, &statement, nullptr);
    for (auto _ : state)
    {
        sqlite3_bind_text(statement, 1, "Facebook", -1, SQLITE_STATIC);
        sqlite3_bind_int(statement, 2, kTop);
        size_t rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
        {
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 3));
            ++rows;
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
}

// The peer on the server: the same statement, prepared once on a connection of its own.
void BM_PreparedStatementTop50PostgreSQL(benchmark::State& state)
{
    if (ServerClient() == nullptr)
    {
        state.SkipWithError(("PostgreSQL rows skipped: " + Server().SkipReason()).c_str());
        return;
    }
    const BackendServerAddress address = Server().Address();
    const char* const keywords[] = {"host", "port", "dbname", "user", nullptr};
    const char* const values[] = {address.host.c_str(), address.port.c_str(), address.database.c_str(),
                                  address.user.c_str(), nullptr};
    PGconn* connection = PQconnectdbParams(keywords, values, 0);
    // As the store's own connections run.
    PQclear(PQexec(connection, "SET jit = off"));
    PQclear(PQprepare(connection, "top",
                      "SELECT k.object_id, k.key, k.int_value, k.text_value FROM (SELECT o.object_id, o.made AS r, "
                      "s.int_value AS score FROM objects o JOIN object_keys s ON s.object_id = o.object_id AND "
                      "s.key = 'score' JOIN object_keys n ON n.object_id = o.object_id AND n.key = 'network' AND "
                      "n.text_value = $1 WHERE o.class = 'Score' ORDER BY score DESC, r LIMIT $2::bigint) t "
                      "JOIN object_keys k ON k.object_id = t.object_id ORDER BY t.score DESC, t.r, k.key",
                      0, nullptr));
    const std::string limit = std::to_string(kTop);
    const char* const parameters[] = {"Facebook", limit.c_str()};
    for (auto _ : state)
    {
        PGresult* result = PQexecPrepared(connection, "top", 2, parameters, nullptr, nullptr, 0);
        for (int row = 0; row < PQntuples(result); ++row)
        {
            benchmark::DoNotOptimize(PQgetvalue(result, row, 0));
            benchmark::DoNotOptimize(PQgetvalue(result, row, 3));
        }
        PQclear(result);
    }
    PQfinish(connection);
}

void BM_EmptyTaskHandOff(benchmark::State& state)
{
    BackendClient& client = Client();
    for (auto _ : state)
    {
        BackendTask<bool> task = client.EmptyAsync();
        Poll(task);
        benchmark::DoNotOptimize(task.Result());
    }
}

BENCHMARK(BM_FindAsyncTop50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreparedStatementTop50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindAsyncTop50PostgreSQL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreparedStatementTop50PostgreSQL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyTaskHandOff)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    const int result = RatioReporter::RunAll(
        argc, argv,
        std::vector<RatioReporter::Pair>{
            {"FindAsync top 50 / prepared statement", "BM_FindAsyncTop50", "BM_PreparedStatementTop50"},
            {"FindAsync top 50 / empty task hand-off", "BM_FindAsyncTop50", "BM_EmptyTaskHandOff"},
            {"PostgreSQL FindAsync top 50 / prepared statement", "BM_FindAsyncTop50PostgreSQL",
             "BM_PreparedStatementTop50PostgreSQL"}});
    std::filesystem::remove_all(Folder());
    return result;
}
