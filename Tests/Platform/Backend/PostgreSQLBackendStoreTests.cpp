// The PostgreSQL store against a server of the tests' own that goes away:
// restarted in the middle of a run, stopped where it stands (no answers at
// all), and connected to again with its tables in place.
#include <gtest/gtest.h>

#include <chrono>

#include "Platform/Backend/BackendClient.h"
#include "Tests/Support/BackendTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Short limits, so that a server that never answers fails a task quickly.
const BackendServerLimits kShortLimits{std::chrono::milliseconds(500), std::chrono::milliseconds(500), 2,
                                       std::chrono::milliseconds(50)};

BackendObject Gift(const std::string& from)
{
    BackendObject gift;
    gift.className = "Gift";
    gift.keys = {{"from", BackendValue::Text(from)}};
    return gift;
}

BackendQuery OfClass(const std::string& className)
{
    BackendQuery query;
    query.className = className;
    return query;
}

class PostgreSQLBackendStoreTest : public WithPostgreSQLServer<testing::Test>
{
protected:
    void SetUp() override { UseEmptyServer(); }

    // A client of a store with these limits, closing within the bound.
    static std::unique_ptr<BackendClient> OpenClient(const BackendServerLimits& limits,
                                                     std::chrono::milliseconds closeBound = BackendClient::kCloseBound)
    {
        std::unique_ptr<PostgreSQLBackendStore> store = PostgreSQLBackendStore::Open(s_Server->Address(), limits);
        if (!store)
            return nullptr;
        return std::make_unique<BackendClient>(std::move(store), "the test's server", closeBound);
    }

    static size_t Rows(const std::string& sql)
    {
        std::vector<std::vector<std::string>> rows;
        EXPECT_TRUE(s_Server->Execute(sql, &rows)) << sql;
        return rows.size();
    }
};

// Lets a paused server go on whatever the test's end.
struct ResumeOnExit
{
    const PostgreSQLTestServer& server;
    ~ResumeOnExit() { server.Resume(); }
};

TEST_F(PostgreSQLBackendStoreTest, SavesAfterTheServerRestartsLand)
{
    std::unique_ptr<BackendClient> client = OpenClient(BackendServerLimits());
    ASSERT_TRUE(client);
    EXPECT_EQ(kNoFault, FaultOf(*client, client->SaveAsync(Score("p1", 1))));

    // A call safe to run twice is run again on the connection made again.
    ASSERT_TRUE(s_Server->Restart());
    LogCapture log;
    EXPECT_EQ(kNoFault, FaultOf(*client, client->SaveAsync(Score("p1", 2))));
    EXPECT_TRUE(log.Contains("Backend: connected to the server")) << log.Text();
    EXPECT_EQ(kNoFault, FaultOf(*client, client->FindAsync(OfClass("Score"))));
    ASSERT_TRUE(s_Server->Restart());
    EXPECT_EQ(kNoFault, FaultOf(*client, client->FindAsync(OfClass("Score"))));

    // A new object is not sent twice: the call that met the lost connection
    // fails, and the next one lands.
    ASSERT_TRUE(s_Server->Restart());
    EXPECT_NE(kNoFault, FaultOf(*client, client->SaveAsync(Gift("lost"))));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kNoFault, FaultOf(*client, client->SaveAsync(Gift("after " + std::to_string(i)))));
    ASSERT_TRUE(s_Server->Restart());
    EXPECT_NE(kNoFault, FaultOf(*client, client->TrackEventAsync("Lost", {})));
    EXPECT_EQ(kNoFault, FaultOf(*client, client->TrackEventAsync("Landed", {})));
    client.reset();

    EXPECT_EQ(5u, Rows("SELECT 1 FROM objects WHERE class = 'Gift'"));
    EXPECT_EQ(1u, Rows("SELECT 1 FROM object_keys WHERE key = 'score' AND int_value = 2"));
    EXPECT_EQ(1u, Rows("SELECT 1 FROM events"));
}

TEST_F(PostgreSQLBackendStoreTest, AServerThatStopsAnsweringFailsTheTaskInTimeAndIsUsedAgainLater)
{
    std::unique_ptr<BackendClient> client = OpenClient(kShortLimits);
    ASSERT_TRUE(client);
    {
        s_Server->Pause();
        ResumeOnExit resume{*s_Server};
        const auto start = std::chrono::steady_clock::now();
        EXPECT_NE(std::string::npos,
                  FaultOf(*client, client->FindAsync(OfClass("Score"))).find("gave no answer in 500 ms"));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // The next call cannot connect again either, and says so.
        EXPECT_NE(std::string::npos,
                  FaultOf(*client, client->SaveAsync(Score("p1", 1))).find("could not be made again"));
    }
    EXPECT_EQ(kNoFault, FaultOf(*client, client->SaveAsync(Score("p1", 1))));
}

TEST_F(PostgreSQLBackendStoreTest, ClosingWaitsABoundedTimeForAServerThatStoppedAnswering)
{
    std::unique_ptr<BackendClient> client = OpenClient(BackendServerLimits(), std::chrono::milliseconds(300));
    ASSERT_TRUE(client);
    s_Server->Pause();
    ResumeOnExit resume{*s_Server};
    BackendTask<BackendObject> stuck = client->SaveAsync(Score("p1", 1));
    BackendTask<BackendObject> waiting = client->SaveAsync(Score("p2", 1));
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(log.Contains("were still running when the client closed: the store is abandoned")) << log.Text();
    EXPECT_TRUE(stuck.IsCompleted() && stuck.IsFaulted());
    EXPECT_FALSE(waiting.IsCompleted()) << "the tasks still waiting are dropped";
}

TEST_F(PostgreSQLBackendStoreTest, ConnectingToTablesThatExistPrintsNoNotice)
{
    ASSERT_TRUE(OpenClient(BackendServerLimits()));
    testing::internal::CaptureStderr();
    std::unique_ptr<BackendClient> again = OpenClient(BackendServerLimits());
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(again);
    EXPECT_EQ(std::string::npos, printed.find("NOTICE")) << printed;
}
}  // namespace
