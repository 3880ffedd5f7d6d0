// The backend client over its two stores, the local SQLite database and a
// PostgreSQL server the tests start themselves, with the same expectations:
// the query shapes, the objects kept once per player, the greater-score
// rule, 64-bit integer keys, outside text as plain values, text that is not
// UTF-8, analytics rows, and tasks that fault or are canceled.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>

#include "Platform/Backend/BackendClient.h"
#include "Platform/Backend/SQLiteBackendStore.h"
#include "Tests/Support/BackendTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Runs one set of expectations against both stores through the same client calls. The fixture
// gives each test a fresh folder or an emptied server and opens a client on it; tests start tasks,
// wait until the client is idle, then read results or faults from the task objects. To see which
// event rows reached the store, a test closes the client and reads them with SQL. Two further
// suites use no database: one gives the client a store that throws, the other turns JSON rows into
// objects.
constexpr auto kBound = std::chrono::seconds(10);
// 2^32 is 4294967296, past 2147483647, the largest signed 32-bit count of seconds, which ends in
// 2038. Its low 32 bits are zero, so cutting it to 32 bits anywhere would give back 0.
constexpr int64_t kPast2038 = int64_t{1} << 32;

BackendQuery ScoresOf(const std::string& network)
{
    BackendQuery query;
    query.className = "Score";
    query.equalTo = {{"network", network}};
    query.orderByDescending = "score";
    return query;
}

enum class StoreKind
{
    kSQLite,
    kPostgreSQL,
};

// Each TEST_P below runs once per StoreKind. The server is reached as s_Server, so a test can also
// work on it past the client.
class BackendClientTest : public WithPostgreSQLServer<testing::TestWithParam<StoreKind>>
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at once apart. The test's name ends in the
        // store's, as in AnalyticsEventsAreRowsOfTheStore/SQLite, so the two runs of one test do
        // not share a folder either.
        folder =
            std::filesystem::temp_directory_path() / ("backend-test-" + std::to_string(::getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        if (GetParam() == StoreKind::kPostgreSQL)
        {
            UseEmptyServer();
            // A skip or a fatal failure inside UseEmptyServer returns from that function alone, so
            // SetUp must stop here itself or it would go on to open a client without a server.
            if (IsSkipped() || HasFatalFailure())
                return;
        }
        client = OpenClient();
        ASSERT_TRUE(client);
    }
    void TearDown() override
    {
        // The client goes first, because its local database lies in the folder removed next.
        client.reset();
        std::filesystem::remove_all(folder);
    }

    // A client of the test's store; a second one shares it.
    std::unique_ptr<BackendClient> OpenClient()
    {
        return GetParam() == StoreKind::kSQLite ? BackendClient::OpenLocal(folder.string())
                                                : BackendClient::OpenServer(s_Server->Address());
    }

    // The store's analytics events, oldest first: name and dimensions.
    std::vector<std::pair<std::string, std::string>> EventRows()
    {
        // Reads the table past the client; the tests that call this close their client first.
        // event_id gives the order, so rows[0] is the first event tracked.
        constexpr char kEvents[] = "SELECT name, dimensions FROM events ORDER BY event_id";
        std::vector<std::pair<std::string, std::string>> rows;
        if (GetParam() == StoreKind::kPostgreSQL)
        {
            std::vector<std::vector<std::string>> table;
            EXPECT_TRUE(s_Server->Execute(kEvents, &table));
            for (const std::vector<std::string>& row : table)
                rows.emplace_back(row.at(0), row.at(1));
            return rows;
        }
        sqlite3* database = nullptr;
        EXPECT_EQ(SQLITE_OK, sqlite3_open((folder / BackendClient::kLocalDatabaseName).c_str(), &database));
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database, kEvents, -1, &statement, nullptr);
        // The text pointers SQLite returns hold only until the next step, so each row is copied
        // into strings here.
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                              reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
        sqlite3_finalize(statement);
        sqlite3_close(database);
        return rows;
    }

    // Waits (bounded) for the task and gives its result.
    template <class T> T Await(const BackendTask<T>& task)
    {
        // This waits for everything queued on the fixture's client, not just the given task; a
        // task of another client needs that client's own wait. The checks are EXPECTs because an
        // ASSERT cannot leave a function that returns a value, so a faulted task is reported and
        // its Result still returned.
        EXPECT_TRUE(client->WaitUntilIdle(kBound));
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.IsFaulted()) << task.Exception();
        return task.Result();
    }

    BackendObject Saved(const BackendObject& object) { return Await(client->SaveAsync(object)); }

    // Gives -1 when the player has no score. No test here submits -1, so a lost row cannot pass
    // for a score.
    int64_t ScoreOf(const std::string& uid)
    {
        BackendQuery query = ScoresOf("Facebook");
        query.equalTo.push_back({"uid", uid});
        std::optional<BackendObject> found = Await(client->FirstAsync(query));
        return found ? found->keys.at("score").integer : -1;
    }

    std::filesystem::path folder;
    std::unique_ptr<BackendClient> client;
};

INSTANTIATE_TEST_SUITE_P(Stores, BackendClientTest, testing::Values(StoreKind::kSQLite, StoreKind::kPostgreSQL),
                         [](const testing::TestParamInfo<StoreKind>& info) {
                             return info.param == StoreKind::kSQLite ? "SQLite" : "PostgreSQL";
                         });

TEST_P(BackendClientTest, ASecondSubmissionForOnePlayerUpdatesTheOneObject)
{
    const BackendObject first = Saved(Score("p1", 10, "Ann"));
    // The second score is the lower one, so the name has to change on the same object even when
    // the score does not win.
    const BackendObject second = Saved(Score("p1", 5, "Anna"));
    EXPECT_EQ(first.objectId, second.objectId);
    EXPECT_EQ(1u, Await(client->FindAsync(ScoresOf("Facebook"))).size());
    EXPECT_EQ("Anna", second.keys.at("first_name").text);
    // Gifts are not kept once per player.
    BackendObject gift;
    gift.className = "Gift";
    gift.keys = {{"uid", BackendValue::Text("p1")}, {"network", BackendValue::Text("Facebook")}};
    EXPECT_NE(Saved(gift).objectId, Saved(gift).objectId);
}

TEST_P(BackendClientTest, AStoredScoreIsReplacedOnlyByAGreaterOne)
{
    // The cases build on each other, as the stored score carries over: 40 after 100 keeps 100, an
    // equal 100 changes nothing, 101 replaces it, and 2^32 replaces 101, which it could not do if
    // its low 32 bits alone were compared.
    struct Case
    {
        int64_t submitted;
        int64_t kept;
    } cases[] = {{100, 100}, {40, 100}, {100, 100}, {101, 101}, {kPast2038, kPast2038}};
    for (const Case& c : cases)
    {
        const BackendObject saved = Saved(Score("p1", c.submitted, "Name" + std::to_string(c.submitted)));
        EXPECT_EQ(c.kept, saved.keys.at("score").integer) << c.submitted;
        EXPECT_EQ("Name" + std::to_string(c.submitted), saved.keys.at("first_name").text) << "names always change";
    }
}

TEST_P(BackendClientTest, TwoRacingClientsKeepTheGreaterScore)
{
    std::unique_ptr<BackendClient> other = OpenClient();
    ASSERT_TRUE(other);
    // The row exists before the race, so the rounds contend over updating one object, not over
    // creating it.
    Saved(Score("racer", 1));
    for (int round = 0; round < 20; ++round)
    {
        // Round 0 submits 1000 and 995, round 1 submits 1010 and 1005. Both beat the score the
        // previous round left, so a store that compared and wrote in separate unguarded steps
        // could let the lower one land last; the higher must remain in either order.
        const int64_t high = 1000 + round * 10;
        BackendTask<BackendObject> a = client->SaveAsync(Score("racer", high));
        BackendTask<BackendObject> b = other->SaveAsync(Score("racer", high - 5));
        ASSERT_TRUE(client->WaitUntilIdle(kBound));
        ASSERT_TRUE(other->WaitUntilIdle(kBound));
        EXPECT_FALSE(a.IsFaulted()) << a.Exception();
        EXPECT_FALSE(b.IsFaulted()) << b.Exception();
        EXPECT_EQ(high, ScoreOf("racer")) << round;
    }
}

TEST_P(BackendClientTest, TheWorldTopListIsTheFiftyHighestInDescendingOrder)
{
    // 37 and 61 share no factor, so the 60 scores are distinct: 0 to 60 without 24. The highest,
    // 60, comes from i = 28 (1036 = 16 * 61 + 60), away from both ends of the insertion order. The
    // saves are not awaited; the find queued behind them must still see them all.
    for (int i = 0; i < 60; ++i)
        client->SaveAsync(Score("p" + std::to_string(i), (i * 37) % 61));
    BackendQuery top = ScoresOf("Facebook");
    top.limit = 50;
    const std::vector<BackendObject> found = Await(client->FindAsync(top));
    ASSERT_EQ(50u, found.size());
    for (size_t i = 1; i < found.size(); ++i)
        EXPECT_GE(found[i - 1].keys.at("score").integer, found[i].keys.at("score").integer) << i;
    EXPECT_EQ(60, found.front().keys.at("score").integer);
    EXPECT_TRUE(Await(client->FindAsync(ScoresOf("Private"))).empty()) << "another network's rows are not listed";
}

TEST_P(BackendClientTest, TheMembershipFilterCombinesWithTheEqualityFilters)
{
    for (const char* uid : {"me", "friend", "stranger"})
        client->SaveAsync(Score(uid, 5));
    BackendQuery friends = ScoresOf("Facebook");
    friends.containedIn = {{"uid", {"friend", "me"}}};
    EXPECT_EQ(2u, Await(client->FindAsync(friends)).size());
    friends.containedIn = {{"uid", {"me"}}};
    const std::vector<BackendObject> alone = Await(client->FindAsync(friends));
    ASSERT_EQ(1u, alone.size()) << "the player's own row with no friends";
    EXPECT_EQ("me", alone[0].keys.at("uid").text);
    // An empty list matches nothing; if it were dropped as no filter, all three rows would come
    // back.
    friends.containedIn = {{"uid", {}}};
    EXPECT_TRUE(Await(client->FindAsync(friends)).empty());
}

TEST_P(BackendClientTest, OutsideTextIsStoredAndFoundAsPlainText)
{
    // Both kinds of quotes, statement ends and a comment mark: pasted into SQL this would change
    // the statement. Passed as a value it must come back byte for byte.
    const std::string hostile = "x'); DROP TABLE objects; -- \" OR 1=1; SELECT * FROM object_keys WHERE '1'='1";
    Saved(Score(hostile, 7));
    Saved(Score("plain", 3));
    BackendQuery byHostile = ScoresOf("Facebook");
    byHostile.equalTo.push_back({"uid", hostile});
    const std::vector<BackendObject> found = Await(client->FindAsync(byHostile));
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(hostile, found[0].keys.at("uid").text);
    // back() is the uid filter appended above. Read as SQL, this value would make the condition
    // true for every row; as text it equals no stored uid.
    byHostile.equalTo.back().second = "' OR '1'='1";
    EXPECT_TRUE(Await(client->FindAsync(byHostile)).empty());
    BackendQuery inList = ScoresOf("Facebook");
    // The second entry would close a JSON string and list early if the list's text were not
    // escaped.
    inList.containedIn = {{"uid", {hostile, "\"]"}}};
    EXPECT_EQ(1u, Await(client->FindAsync(inList)).size());
    // Both rows are still there, so none of the text ran as a statement.
    EXPECT_EQ(2u, Await(client->FindAsync(ScoresOf("Facebook"))).size());
}

// Text a script can hand over that is not UTF-8: an emoji cut in half (the
// lone surrogate as the UTF-16 conversion leaves it), a two-byte sequence cut
// short, a byte no UTF-8 text holds, and an overlong slash.
struct InvalidText
{
    const char* name;
    std::string bytes;
};
const InvalidText kInvalidTexts[] = {
    {"a lone surrogate", "ab\xED\xA0\x80"},
    {"a cut sequence", "caf\xC3"},
    {"the byte 0xFF", "\xFF"},
    {"an overlong slash", "\xC0\xAF"},
};
// U+FFFD in UTF-8, which stands in for a byte that belongs to no valid sequence.
constexpr char kReplacementCharacter[] = "\xEF\xBF\xBD";

TEST_P(BackendClientTest, TextThatIsNotUTF8EndsEachTaskAndTheClientGoesOn)
{
    for (const InvalidText& text : kInvalidTexts)
    {
        SCOPED_TRACE(text.name);
        BackendQuery query = ScoresOf("Facebook");
        query.equalTo.push_back({"first_name", text.bytes});
        query.containedIn = {{"uid", {"me", text.bytes}}};
        BackendTask<std::vector<BackendObject>> found = client->FindAsync(query);
        BackendTask<BackendObject> saved = client->SaveAsync(Score(text.bytes, 5, text.bytes));
        BackendTask<bool> tracked = client->TrackEventAsync("Level", {{"name", text.bytes}});
        ASSERT_TRUE(client->WaitUntilIdle(kBound));
        ASSERT_TRUE(found.IsCompleted() && saved.IsCompleted() && tracked.IsCompleted());
        // The event succeeds on both stores because its dimensions are written as JSON with the
        // bad bytes already replaced, so the store receives valid UTF-8.
        EXPECT_FALSE(tracked.IsFaulted()) << tracked.Exception();
        if (GetParam() == StoreKind::kSQLite)
        {
            // SQLite keeps bytes as they come; the filter's JSON carries the
            // replacement character instead, so it matches nothing.
            EXPECT_FALSE(saved.IsFaulted()) << saved.Exception();
            EXPECT_FALSE(found.IsFaulted()) << found.Exception();
            EXPECT_TRUE(found.Result().empty());
        }
        else
        {
            // The server refuses text its encoding cannot hold: a failure with its reason.
            EXPECT_TRUE(!saved.IsFaulted() || !saved.Exception().empty());
            EXPECT_TRUE(!found.IsFaulted() || !found.Exception().empty());
        }
    }
    // An ordinary save and find on the same client show that the tasks above left it usable.
    Saved(Score("me", 9));
    BackendQuery mine = ScoresOf("Facebook");
    mine.equalTo.push_back({"uid", "me"});
    EXPECT_EQ(1u, Await(client->FindAsync(mine)).size());
    client.reset();
    const std::vector<std::pair<std::string, std::string>> rows = EventRows();
    // One event per invalid text, in the order of kInvalidTexts, so rows[0] belongs to the lone
    // surrogate.
    ASSERT_EQ(std::size(kInvalidTexts), rows.size());
    EXPECT_EQ(std::string("{\"name\":\"ab") + kReplacementCharacter + kReplacementCharacter + kReplacementCharacter +
                  "\"}",
              rows[0].second)
        << "a surrogate's three bytes are no sequence of UTF-8: each becomes one replacement character";
    for (const auto& row : rows)
        EXPECT_NE(std::string::npos, row.second.find(kReplacementCharacter)) << row.second;
}

TEST_P(BackendClientTest, TextWithANulIsRefusedAlikeByEveryStore)
{
    using namespace std::string_literals;
    BackendObject note;
    // The s suffix keeps what follows the NUL: this name has 5 characters, where a plain C string
    // would end after "No".
    note.className = "No\0te"s;
    BackendQuery byValue = ScoresOf("Facebook");
    byValue.equalTo.push_back({"first_name", "Ann\0a"s});
    BackendQuery inList = ScoresOf("Facebook");
    inList.containedIn = {{"uid", {"me", "m\0e"s}}};
    BackendObject nulKey = Score("p1", 1);
    nulKey.keys["ke\0y"s] = BackendValue::Text("value");
    // Each case sends a NUL through a different place where text enters: values, names, ids,
    // filters and events. The cases are functions so that each task starts inside the loop, under
    // that round's LogCapture.
    const struct
    {
        const char* name;
        std::function<std::string(BackendClient&)> faultOf;
    } cases[] = {
        {"a text value", [](BackendClient& c) { return FaultOf(c, c.SaveAsync(Score("p1", 1, "abc\0def"s))); }},
        {"a key's name", [&](BackendClient& c) { return FaultOf(c, c.SaveAsync(nulKey)); }},
        {"a class name", [&](BackendClient& c) { return FaultOf(c, c.SaveAsync(note)); }},
        {"an object id", [](BackendClient& c) { return FaultOf(c, c.GetAsync("Gift", "ab\0c"s)); }},
        {"a filter's value", [&](BackendClient& c) { return FaultOf(c, c.FindAsync(byValue)); }},
        {"a membership value", [&](BackendClient& c) { return FaultOf(c, c.FindAsync(inList)); }},
        {"an event's name", [](BackendClient& c) { return FaultOf(c, c.TrackEventAsync("Lev\0el"s, {})); }},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        // The fault is compared with one constant, so both stores must refuse in the same words,
        // although SQLite and PostgreSQL differ in how they treat a NUL in text.
        EXPECT_EQ(BackendStore::kNulTextError, c.faultOf(*client)) << c.name;
        EXPECT_TRUE(log.Contains(std::string("Backend: ") + BackendStore::kNulTextError + " (in ")) << log.Text();
    }
    EXPECT_TRUE(Await(client->FindAsync(ScoresOf("Facebook"))).empty()) << "nothing of the refused saves landed";
    // "No" is what the refused note's class would become if cut at the NUL. Finding exactly the 1
    // object saved here shows that the note was not stored under the shortened name.
    BackendObject no;
    no.className = "No";
    Saved(no);
    BackendQuery ofNo;
    ofNo.className = "No";
    EXPECT_EQ(1u, Await(client->FindAsync(ofNo)).size());

    // An event's dimensions travel as JSON, which writes the NUL as an escape.
    Await(client->TrackEventAsync("Level", {{"name", "a\0b"s}}));
    client.reset();
    const std::vector<std::pair<std::string, std::string>> rows = EventRows();
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("{\"name\":\"a\\u0000b\"}", rows[0].second);
}

TEST_P(BackendClientTest, AValueOfAMegabyteIsSavedReadBackAndFound)
{
    if (GetParam() == StoreKind::kPostgreSQL)
    {
        // A database made before: its index on the values is dropped.
        client.reset();
        // A PostgreSQL B-tree entry must fit in about a third of a page, so with this index in
        // place the save of a long value could fail. Opening the store again has to remove it.
        ASSERT_TRUE(s_Server->Execute("CREATE INDEX object_keys_by_text ON object_keys(key, text_value)"));
        client = OpenClient();
        ASSERT_TRUE(client);
    }
    std::string large(1 << 20, 'x');
    // Every seventh character becomes a letter: a at 0, h at 7, o at 14. Parts swapped or shifted
    // on the way then show up, which a plain run of x would hide.
    for (size_t i = 0; i < large.size(); i += 7)
        large[i] = static_cast<char>('a' + i % 26);
    const std::string filter = large.substr(0, 8192);
    BackendObject save;
    save.className = "Save";
    save.keys = {{"network", BackendValue::Text("Facebook")},
                 {"uid", BackendValue::Text("p1")},
                 {"data", BackendValue::Text(large)},
                 {"head", BackendValue::Text(filter)}};
    const BackendObject saved = Saved(save);
    EXPECT_EQ(large, saved.keys.at("data").text);
    std::optional<BackendObject> read = Await(client->GetAsync("Save", saved.objectId));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->keys.at("data").text == large);
    BackendQuery byHead;
    byHead.className = "Save";
    byHead.equalTo = {{"head", filter}};
    EXPECT_EQ(1u, Await(client->FindAsync(byHead)).size());
    // One character more than the stored 8192 must match nothing, which a comparison cut to a
    // fixed length would get wrong.
    byHead.equalTo = {{"head", filter + "y"}};
    EXPECT_TRUE(Await(client->FindAsync(byHead)).empty());
}

TEST_P(BackendClientTest, SeveralClientsOnOneStoreWaitForEachOtherInsteadOfFailing)
{
    constexpr int kClients = 4;
    constexpr int kRounds = 40;
    std::vector<std::unique_ptr<BackendClient>> clients;
    for (int i = 0; i < kClients; ++i)
        clients.push_back(OpenClient());
    std::vector<BackendTask<BackendObject>> saves;
    std::vector<BackendTask<std::vector<BackendObject>>> finds;
    // Tasks are queued without waiting, so the 160 saves and 160 finds of the four clients can
    // overlap on one store. A lock held by one client has to delay the others, not fault their
    // tasks.
    for (int round = 0; round < kRounds; ++round)
    {
        for (int i = 0; i < kClients; ++i)
        {
            ASSERT_TRUE(clients[i]);
            BackendObject gift;
            gift.className = "Gift";
            gift.keys = {{"from", BackendValue::Text(std::to_string(i))}};
            saves.push_back(clients[i]->SaveAsync(gift));
            BackendQuery gifts;
            gifts.className = "Gift";
            finds.push_back(clients[i]->FindAsync(gifts));
        }
    }
    for (const std::unique_ptr<BackendClient>& each : clients)
        ASSERT_TRUE(each->WaitUntilIdle(kBound));
    // Comparing with kNoFault makes a failure print the task's own fault text.
    for (const BackendTask<BackendObject>& save : saves)
        EXPECT_EQ(kNoFault, save.IsFaulted() ? save.Exception() : kNoFault);
    for (const BackendTask<std::vector<BackendObject>>& find : finds)
        EXPECT_EQ(kNoFault, find.IsFaulted() ? find.Exception() : kNoFault);
    BackendQuery gifts;
    gifts.className = "Gift";
    EXPECT_EQ(static_cast<size_t>(kClients * kRounds), Await(client->FindAsync(gifts)).size());
}

TEST_P(BackendClientTest, GetFindsAnObjectByIdAndASaveOfItUpdatesIt)
{
    BackendObject gift;
    gift.className = "Gift";
    gift.keys = {{"accept_status", BackendValue::Text("N")}, {"delaytime", BackendValue::Integer(kPast2038)}};
    BackendObject saved = Saved(gift);
    // saved carries the id the store gave, so saving it again updates that object. delaytime goes
    // through both saves and must keep its 64 bits.
    saved.keys["accept_status"] = BackendValue::Text("Y");
    Saved(saved);
    std::optional<BackendObject> found = Await(client->GetAsync("Gift", saved.objectId));
    ASSERT_TRUE(found);
    EXPECT_EQ("Y", found->keys.at("accept_status").text);
    EXPECT_EQ(kPast2038, found->keys.at("delaytime").integer);
    EXPECT_FALSE(Await(client->GetAsync("Score", saved.objectId))) << "the id of another class's object";
    EXPECT_FALSE(Await(client->GetAsync("Gift", "missing")));
}

TEST_P(BackendClientTest, InjectedFaultsAndCancellationsEndTheTaskWithoutAResult)
{
    Saved(Score("p1", 5));
    // Each injection comes right before the call it is for and is spent on that task. The third
    // task gets none and so finds the 1 score.
    client->InjectNextOutcome(BackendClient::Outcome::kFault, "The service is unavailable");
    BackendTask<std::optional<BackendObject>> faulted = client->FirstAsync(ScoresOf("Facebook"));
    client->InjectNextOutcome(BackendClient::Outcome::kCancel);
    BackendTask<std::vector<BackendObject>> canceled = client->FindAsync(ScoresOf("Facebook"));
    BackendTask<std::vector<BackendObject>> after = client->FindAsync(ScoresOf("Facebook"));
    ASSERT_TRUE(client->WaitUntilIdle(kBound));
    EXPECT_TRUE(faulted.IsCompleted() && faulted.IsFaulted() && !faulted.IsCanceled());
    EXPECT_EQ("The service is unavailable", faulted.Exception());
    // A task that ended without a result still answers Result(), with an empty value of its type.
    EXPECT_FALSE(faulted.Result());
    EXPECT_TRUE(canceled.IsCompleted() && canceled.IsCanceled() && !canceled.IsFaulted());
    EXPECT_TRUE(canceled.Result().empty());
    EXPECT_EQ(1u, after.Result().size()) << "only the next task is affected";
}

TEST_P(BackendClientTest, AContinuationRunsOnceTheTaskEndsAndThenCompletesItsOwnTask)
{
    // Empty until the continuation runs. The store holds no scores, so a run sets 0, while 99
    // below would mean that it never ran.
    std::optional<size_t> seen;
    BackendTask<bool> continued =
        client->FindAsync(ScoresOf("Facebook")).ContinueWith([&](const BackendTask<std::vector<BackendObject>>& task) {
            seen = task.Result().size();
        });
    ASSERT_TRUE(client->WaitUntilIdle(kBound));
    EXPECT_TRUE(continued.IsCompleted());
    EXPECT_EQ(0u, seen.value_or(99));
    bool late = false;
    client->EmptyAsync();
    ASSERT_TRUE(client->WaitUntilIdle(kBound));
    // This task is finished before ContinueWith is called on it, so the continuation has to run
    // inside that call; no wait follows it.
    BackendTask<bool> done = client->EmptyAsync();
    ASSERT_TRUE(client->WaitUntilIdle(kBound));
    EXPECT_TRUE(done.ContinueWith([&](const BackendTask<bool>&) { late = true; }).IsCompleted());
    EXPECT_TRUE(late) << "a continuation of a completed task runs at once";
}

TEST_P(BackendClientTest, AnalyticsEventsAreRowsOfTheStore)
{
    Await(client->TrackEventAsync("AppOpened", {}));
    Await(client->TrackEventAsync("Level", {{"name", "Store'; --"}}));
    client.reset();
    const std::vector<std::pair<std::string, std::string>> rows = EventRows();
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("AppOpened", rows[0].first);
    EXPECT_EQ("{\"name\":\"Store'; --\"}", rows[1].second);
}

TEST_P(BackendClientTest, AStoreThatCannotBeOpenedGivesNoClient)
{
    client.reset();
    if (GetParam() == StoreKind::kPostgreSQL)
    {
        // The server is running and only the database name is wrong. The log must name the port
        // and the database that were tried.
        BackendServerAddress closed = s_Server->Address();
        closed.database = "missing";
        LogCapture log;
        EXPECT_FALSE(BackendClient::OpenServer(closed));
        EXPECT_TRUE(log.Contains("Backend: cannot reach the server pellmora@127.0.0.1:" + closed.port + "/missing"))
            << log.Text();
        return;
    }
    std::filesystem::create_directories(folder);
    {
        // "wb" overwrites the database the fixture's client made. SQLite opens a file without
        // reading it, so wrong contents show at the first access; OpenLocal has to reach that
        // point before it can decide to give no client.
        std::FILE* file = std::fopen((folder / BackendClient::kLocalDatabaseName).c_str(), "wb");
        std::fputs("this is not a database file at all, just text that is long enough", file);
        std::fclose(file);
    }
    EXPECT_FALSE(BackendClient::OpenLocal(folder.string()));
}

// A store whose queries throw, as a library call inside one can.
class ThrowingStore final : public BackendStore
{
    // Finding is the one operation that throws; the others report success and do nothing.
    bool FindStored(const BackendQuery&, std::vector<BackendObject>&, std::string&) override
    {
        throw std::runtime_error("the query's library threw");
    }
    bool GetStored(const std::string&, const std::string&, std::optional<BackendObject>&, std::string&) override
    {
        return true;
    }
    bool SaveStored(BackendObject&, std::string&) override { return true; }
    bool TrackEventStored(const std::string&, const std::map<std::string, std::string>&, std::string&) override
    {
        return true;
    }
};

TEST(BackendClientWorker, AStoreThatThrowsFaultsItsTaskAndTheNextTaskRuns)
{
    LogCapture log;
    BackendClient client(std::make_unique<ThrowingStore>(), "a throwing store");
    BackendTask<std::vector<BackendObject>> thrown = client.FindAsync(ScoresOf("Facebook"));
    // Queued behind the throwing task. An exception that left a thread's function would end the
    // whole process, so it has to be caught for the one task, whose fault then carries the
    // exception's text.
    BackendTask<bool> next = client.EmptyAsync();
    ASSERT_TRUE(client.WaitUntilIdle(kBound));
    EXPECT_TRUE(thrown.IsCompleted() && thrown.IsFaulted());
    EXPECT_EQ("the query's library threw", thrown.Exception());
    EXPECT_TRUE(next.IsCompleted() && next.Result());
    EXPECT_TRUE(log.Contains("the query's library threw")) << log.Text();
}
}  // namespace

// Only a local database that opening made counts as made: a second client
// of it, or a client of a server, finds one that was there.
TEST_P(BackendClientTest, OnlyTheFirstOpeningOfALocalDatabaseMakesIt)
{
    // SetUp emptied the folder before the fixture's client opened, so the local file is that
    // client's making. The second client opens while the first is still open.
    EXPECT_EQ(GetParam() == StoreKind::kSQLite, client->MadeStore());
    EXPECT_FALSE(OpenClient()->MadeStore());
}

TEST(BackendRows, RowsOfTextAndIntegerKeysBecomeObjectsAndAnythingElseIsRefusedWhole)
{
    std::vector<BackendObject> objects;
    std::string error;
    // A whole number becomes an integer value and a string a text value. The rows give no id, so
    // objectId stays empty.
    ASSERT_TRUE(BackendObjectsFromJson(
        R"([{"class": "Score", "keys": {"uid": "a", "score": 12}}, {"class": "Gift", "keys": {}}])", objects, error))
        << error;
    ASSERT_EQ(2u, objects.size());
    EXPECT_EQ("Score", objects[0].className);
    EXPECT_EQ(BackendValue::Text("a"), objects[0].keys.at("uid"));
    EXPECT_EQ(BackendValue::Integer(12), objects[0].keys.at("score"));
    EXPECT_TRUE(objects[0].objectId.empty());
    EXPECT_TRUE(objects[1].keys.empty());

    // Each entry pairs a bad input with a piece of the error it must give. Rows count from 0, so
    // the 7 after one good row is "row 1".
    const struct
    {
        const char* rows;
        const char* error;
    } kRefused[] = {
        {"not json", "no JSON array"},
        {R"({"class": "Score"})", "no JSON array"},
        {R"([{"class": "Score", "keys": {}}, 7])", "row 1"},
        {R"([{"keys": {}}])", "row 0"},
        {R"([{"class": "", "keys": {}}])", "row 0"},
        {R"([{"class": "Score", "keys": []}])", "row 0"},
        {R"([{"class": "Score", "keys": {"score": 1.5}}])", "row 0"},
        {R"([{"class": "Score", "keys": {"uid": null}}])", "row 0"},
    };
    for (const auto& c : kRefused)
    {
        // The list starts with one object, so finding it empty afterwards proves that a refusal
        // clears it. In the "row 1" case the good row 0 is dropped as well.
        objects.assign(1, BackendObject{});
        EXPECT_FALSE(BackendObjectsFromJson(c.rows, objects, error)) << c.rows;
        EXPECT_TRUE(objects.empty()) << c.rows;
        EXPECT_NE(std::string::npos, error.find(c.error)) << c.rows << ": " << error;
    }
}
