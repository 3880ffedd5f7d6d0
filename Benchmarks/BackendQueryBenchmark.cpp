// The backend client's top 50 of 10,000 "Score" objects (FindAsync, the task
// handed to the worker and polled until complete) beside the same query as
// one prepared statement on the same database, for the SQLite store and for
// a PostgreSQL server the benchmark starts itself, and a floor row: an empty
// task completed on the worker and polled. The game's own request rides on
// top: SocialHelper.GetTopWorld on an engine started on the built data,
// through the framework's coroutine and the backend on the same SQLite
// database, polled a frame at a time until its callback runs, beside the
// floor of turning 50 fetched rows into the screen's UserData records.
// Prints the client's time as a ratio of the statement's and of the floors'.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "Benchmarks/RatioReporter.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Framework/Cloud.h"
#include "Managed/Framework/ConfigRecords.h"
#include "Managed/Framework/Local.h"
#include "Managed/Framework/Social.h"
#include "Managed/Game/Social/SocialHelper.h"
#include "Managed/Parse/ParseClient.h"
#include "Platform/Backend/BackendClient.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Tests/Support/PostgreSQLTestServer.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
// Measures a top-50 query at several depths, from a raw prepared statement up to the game's own
// call, over the same generated scores. The lazily built Client() and ServerClient() own the
// filled stores, and Folder() is where the SQLite database, the copied game data and the documents
// path meet. main starts the game first, which also creates the local store, then runs the
// benchmarks and deletes the folder. Rows whose engine or server is not available report
// themselves as skipped, and the rest still run.
constexpr int kScores = 10000;
constexpr int kTop = 50;

std::filesystem::path Folder()
{
    // The process id in the name keeps two runs at the same time out of each other's files. The
    // path is only computed here, not created.
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("backend-benchmark-" + std::to_string(getpid()));
    return folder;
}

// Fills the store's tables in one transaction, as 10,000 saves would leave them.
void FillScores(const std::filesystem::path& database)
{
    // Only inserts, so the tables must already exist; Client() opens the store before calling
    // this.
    sqlite3* connection = nullptr;
    sqlite3_open(database.c_str(), &connection);
    // Without the transaction SQLite would commit each of the 60,000 inserts by itself: 10,000
    // objects and five keys for each.
    sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* object = nullptr;
    sqlite3_stmt* key = nullptr;
    // ?1 appears twice, so one bound id fills both object_id and uid.
    sqlite3_prepare_v2(connection,
                       "INSERT INTO objects(object_id, class, network, uid, created_at, updated_at) "
                       "VALUES(?1, 'Score', 'Facebook', ?1, 0, 0)",
                       -1, &object, nullptr);
    sqlite3_prepare_v2(connection,
                       "INSERT INTO object_keys(object_id, key, int_value, text_value) VALUES(?1, ?2, ?3, ?4)", -1,
                       &key, nullptr);
    // Stores one key of an object, filling either the text or the integer column and setting the
    // other to null. A null text pointer selects the integer. Bindings survive sqlite3_reset, so
    // all four are set again on each call; otherwise a score row could keep the text of the row
    // before it.
    auto addKey = [&](const std::string& id, const char* name, const std::string* text, int64_t value) {
        // SQLITE_TRANSIENT makes SQLite copy the string, while SQLITE_STATIC on the key name
        // relies on it being a literal that outlives the statement.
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
        // Spreads the scores so that insertion order is not rank order: player 12 gets 95028,
        // player 13 gets 102947 - 100003 = 2944. As 100003 is prime and larger than the player
        // count, no two scores are equal.
        addKey(id, "score", nullptr, (i * 7919) % 100003);
    }
    // Both statements must be finalized before sqlite3_close, which refuses to close a connection
    // that still has some.
    sqlite3_finalize(object);
    sqlite3_finalize(key);
    sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(connection);
}

BackendClient& Client()
{
    static std::unique_ptr<BackendClient> client = [] {
        // A process id can be reused, so a folder left by an earlier run is removed first. This
        // wipes everything under Folder(), so Client() has to be called before anything else is
        // put there.
        std::filesystem::remove_all(Folder());
        std::unique_ptr<BackendClient> made = BackendClient::OpenLocal(Folder().string());
        // Writes over a second connection to the database file that the client has just opened.
        FillScores(Folder() / BackendClient::kLocalDatabaseName);
        return made;
    }();
    return *client;
}

template <class T>
void Poll(const BackendTask<T>& task)
{
    // Spins without a time limit, giving up the processor between checks, so the measured time
    // includes the hand-over to the worker and back.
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

// Returns null when the server is not running, and callers must test for it. The outcome is kept,
// so a failed start is not tried again. Server() is first used inside the initializer and so
// finishes construction before the client does, which means the client is destroyed first at exit,
// while the server object still exists.
BackendClient* ServerClient()
{
    static std::unique_ptr<BackendClient> client = []() -> std::unique_ptr<BackendClient> {
        if (!Server().Running())
            return nullptr;
        std::unique_ptr<BackendClient> made = BackendClient::OpenServer(Server().Address());
        // generate_series includes both ends, hence kScores - 1: it yields 0 to 9999, as the loop
        // in FillScores does.
        const std::string rows = " FROM generate_series(0, " + std::to_string(kScores - 1) + ") i";
        // Builds the same ids, names and scores as FillScores, so both databases answer the query
        // with the same players. The key inserts name no columns and depend on the order
        // object_id, key, int_value, text_value. ANALYZE refreshes the planner's statistics after
        // the bulk load.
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
    // The query is built once, outside the timed loop.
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
    // The first call also starts the server and fills its tables, all before the timed loop
    // begins.
    if (BackendClient* client = ServerClient())
        FindAsyncTop50(state, *client);
    else
        state.SkipWithError(("PostgreSQL rows skipped: " + Server().SkipReason()).c_str());
}

// The peer: the objects and all their keys in one statement, prepared once.
void BM_PreparedStatementTop50(benchmark::State& state)
{
    // Called for its effect alone: it creates and fills the database that is opened next on a
    // separate connection.
    Client();
    sqlite3* connection = nullptr;
    sqlite3_open((Folder() / BackendClient::kLocalDatabaseName).c_str(), &connection);
    sqlite3_stmt* statement = nullptr;
    // The inner select applies the limit before the keys are joined, so it counts objects and not
    // rows: 50 objects with five keys each give 250 rows. The outer ORDER BY repeats the ranking
    // because a join does not promise to keep its input's order, and the rowid settles equal
    // scores.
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
            // Reads the id and the text value so that the columns are really fetched. For a score
            // row the text column is null, and only the pointer is passed on.
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 3));
            ++rows;
        }
        // Returns the statement to its start so that the next iteration can bind and step it
        // again.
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
    // A local copy, because the values array points into its strings and they must outlive the
    // connect call.
    const BackendServerAddress address = Server().Address();
    // libpq reads the two arrays in parallel up to the null keyword, so their entries must stay in
    // the same order.
    const char* const keywords[] = {"host", "port", "dbname", "user", nullptr};
    const char* const values[] = {address.host.c_str(), address.port.c_str(), address.database.c_str(),
                                  address.user.c_str(), nullptr};
    PGconn* connection = PQconnectdbParams(keywords, values, 0);
    // As the store's own connections run.
    PQclear(PQexec(connection, "SET jit = off"));
    // The same query shape as the SQLite one, with the made column settling equal scores in place
    // of rowid. No parameter types are passed, so the server works them out, helped by the bigint
    // cast on the limit.
    PQclear(PQprepare(connection, "top",
                      "SELECT k.object_id, k.key, k.int_value, k.text_value FROM (SELECT o.object_id, o.made AS r, "
                      "s.int_value AS score FROM objects o JOIN object_keys s ON s.object_id = o.object_id AND "
                      "s.key = 'score' JOIN object_keys n ON n.object_id = o.object_id AND n.key = 'network' AND "
                      "n.text_value = $1 WHERE o.class = 'Score' ORDER BY score DESC, r LIMIT $2::bigint) t "
                      "JOIN object_keys k ON k.object_id = t.object_id ORDER BY t.score DESC, t.r, k.key",
                      0, nullptr));
    const std::string limit = std::to_string(kTop);
    // Both parameters travel as text, so the limit is sent as the string "50"; its std::string
    // must live as long as the loop.
    const char* const parameters[] = {"Facebook", limit.c_str()};
    for (auto _ : state)
    {
        // Returns once the whole result has arrived, so the loop below only reads local memory.
        // Each result is owned by the caller and has to be cleared in every iteration.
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
        // Carries no query, so what remains is the cost of queueing, completing and noticing a
        // task.
        BackendTask<bool> task = client.EmptyAsync();
        Poll(task);
        benchmark::DoNotOptimize(task.Result());
    }
}

// The engine on the built data with the framework's services over the same
// database as Client(): the player known to a network controller that
// fetches no pictures, and the game's social helper. False when it cannot start.
bool StartGame()
{
    // Must come first: it empties Folder(), and the data copied below would be lost if the store
    // were created later.
    Client();
    InstallBindings();
    // Points the documents path at the folder that holds Client()'s database.
    SetDocumentsFolderPath(Folder().c_str());
    const std::string data = (Folder() / "Data").string();
    if (!CopyDataFolderTo(data, MainDataContent::kComplete) || !StartEngine(data))
        return false;
    // From here on time moves only through AdvanceManualClock, so the number of frames does not
    // depend on real time.
    UseManualClock();
    // A quiet scene: the boot scene would start its own services and move on.
    LoadSceneOperation* load = LoadSceneAsync("Controls", -1, false, true);
    if (load == nullptr)
        return false;
    load->Release();
    // Two frames of a sixtieth of a second let the player loop run after the scene was requested.
    for (int frame = 0; frame < 2; ++frame)
    {
        AdvanceManualClock(1.0 / 60.0);
        PlayerLoop();
    }
    using MoxelEngine::PlayerPrefs;
    using ostrac::String;
    // Default-constructed settings are stored as XML before Local::Init runs, so the four keys
    // exist by then.
    PlayerPrefs::SetString(String::Create("SocialConfig"), ostrac::New<Tollfen::SocialConfig>()->GetXML());
    PlayerPrefs::SetString(String::Create("CloudConfig"), ostrac::New<Tollfen::CloudConfig>()->GetXML());
    PlayerPrefs::SetString(String::Create("AdConfig"), ostrac::New<Tollfen::AdConfig>()->GetXML());
    PlayerPrefs::SetString(String::Create("PushConfig"), ostrac::New<Tollfen::PushConfig>()->GetXML());
    Tollfen::Local::Init();
    Parse::ParseClient::Initialize(String::Create("benchmark"), String::Create("key"));
    // Gives the class a script before it is added as a component below.
    CreateMonoScriptForClass(ostrac::ClassOf<Tollfen::ISocialInterface>());
    const ostrac::Ref<MoxelEngine::GameObject> services =
        MoxelEngine::GameObject::Create(String::Create("TollfenObject"));
    services->AddComponent<Tollfen::ParseCloud>();
    const ostrac::Ref<Tollfen::ISocialInterface> player = services->AddComponent<Tollfen::ISocialInterface>();
    // One of the players in the filled table. Its score is 0, the lowest of all, so it is not
    // among the top 50.
    player->userId = String::Create("player0");
    player->isLoggedIn = true;
    // The controller is registered for the network before that network is selected.
    Tollfen::Social::SetController(Tollfen::SocialNetwork::Facebook, player);
    Tollfen::Social::SelectNetwork(Tollfen::SocialNetwork::Facebook);
    MoxelEngine::GameObject::Create(String::Create("SocialHelper"))->AddComponent<bookstore::SocialHelper>();
    return true;
}

// Set once by main before the benchmarks run; the two benchmarks that need the engine check it and
// skip themselves when it is false.
bool g_GameStarted = false;
// Raised by the callback and compared by the waiting loop, which is how a finished request is
// noticed.
int g_TopListsArrived = 0;
void CountTopList() { ++g_TopListsArrived; }

void BM_GetTopWorldTop50(benchmark::State& state)
{
    if (!g_GameStarted)
    {
        state.SkipWithError("the engine did not start on the built data");
        return;
    }
    // Ends the wait if the callback does not come: 10,000 frames are about 167 seconds on the
    // manual clock.
    constexpr int kFrameBound = 10000;
    for (auto _ : state)
    {
        // Taken before the request, so a callback that arrives during the call itself also counts
        // and no frame is run.
        const int before = g_TopListsArrived;
        bookstore::SocialHelper::GetTopWorld(bookstore::getMeAndFriendCallbackDel::Create(&CountTopList).Get(), kTop);
        for (int frame = 0; g_TopListsArrived == before; ++frame)
        {
            if (frame == kFrameBound)
            {
                state.SkipWithError("the top list did not arrive");
                // SkipWithError does not leave the loop by itself, so the function has to return.
                return;
            }
            AdvanceManualClock(1.0 / 60.0);
            // The whole frame is part of the measured time, not only the work of the request.
            PlayerLoop();
        }
    }
    // Checked once after the loop: a list of another length would mean the timing was of different
    // work.
    if (bookstore::SocialHelper::topWorld->Count() != kTop)
        state.SkipWithError("the top list is not 50 rows long");
}

// The floor: the framework's 50 fetched rows made into the screen's records.
void BM_UserDataFromFiftyRows(benchmark::State& state)
{
    if (!g_GameStarted)
    {
        state.SkipWithError("the engine did not start on the built data");
        return;
    }
    // The source rows are built once before timing, so only the conversion is measured.
    const ostrac::Ref<ostrac::List<Tollfen::UserInfo*>> rows = ostrac::List<Tollfen::UserInfo*>::Create();
    for (int i = 0; i < kTop; ++i)
    {
        ostrac::Ref<Tollfen::UserInfo> row = ostrac::New<Tollfen::UserInfo>();
        row->id = ostrac::String::Create(("player" + std::to_string(i)).c_str());
        row->firstName = row->lastName = ostrac::String::Create(("Name" + std::to_string(i)).c_str());
        row->score = i;
        rows->Add(row.Get());
    }
    for (auto _ : state)
    {
        // Writes into the same topWorld list that GetTopWorld's result is read from.
        bookstore::SocialHelper::Refill(bookstore::SocialHelper::topWorld.Get(), rows.Get());
        benchmark::DoNotOptimize(bookstore::SocialHelper::topWorld->Count());
    }
}

BENCHMARK(BM_GetTopWorldTop50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UserDataFromFiftyRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindAsyncTop50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreparedStatementTop50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindAsyncTop50PostgreSQL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreparedStatementTop50PostgreSQL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyTaskHandOff)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // Has to finish before RunAll, since the benchmarks only read the flag. A failure here does
    // not stop the program; the store benchmarks still run.
    g_GameStarted = StartGame();
    // Each pair divides the time of the first named benchmark by that of the second, so the
    // strings must match the registered function names. The result is kept so that the folder can
    // be removed before returning it.
    const int result = RatioReporter::RunAll(
        argc, argv,
        std::vector<RatioReporter::Pair>{
            {"GetTopWorld top 50 / prepared statement", "BM_GetTopWorldTop50", "BM_PreparedStatementTop50"},
            {"GetTopWorld top 50 / UserData from 50 rows", "BM_GetTopWorldTop50", "BM_UserDataFromFiftyRows"},
            {"FindAsync top 50 / prepared statement", "BM_FindAsyncTop50", "BM_PreparedStatementTop50"},
            {"FindAsync top 50 / empty task hand-off", "BM_FindAsyncTop50", "BM_EmptyTaskHandOff"},
            {"PostgreSQL FindAsync top 50 / prepared statement", "BM_FindAsyncTop50PostgreSQL",
             "BM_PreparedStatementTop50PostgreSQL"}});
    // Deletes the database and the copied data, so it must wait until all benchmarks are done.
    std::filesystem::remove_all(Folder());
    return result;
}
