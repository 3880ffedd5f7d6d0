// What the backend's test suites share: one PostgreSQL server per suite,
// started before its first test, with empty tables for each test, and a
// task's ending told as one text.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Platform/Backend/BackendClient.h"
#include "Tests/Support/PostgreSQLTestServer.h"

inline constexpr char kNoFault[] = "(no fault)";

// A player's score row as the game saves it.
inline BackendObject Score(const std::string& uid, int64_t score, const std::string& firstName = "First")
{
    BackendObject object;
    object.className = "Score";
    object.keys = {{"uid", BackendValue::Text(uid)},
                   {"network", BackendValue::Text("Facebook")},
                   {"first_name", BackendValue::Text(firstName)},
                   {"score", BackendValue::Integer(score)}};
    return object;
}

// The task's error once the client's tasks have ended (bounded); kNoFault
// when it succeeded.
template <class T>
std::string FaultOf(BackendClient& client, const BackendTask<T>& task,
                    std::chrono::milliseconds bound = std::chrono::seconds(20))
{
    EXPECT_TRUE(client.WaitUntilIdle(bound));
    EXPECT_TRUE(task.IsCompleted());
    return task.IsFaulted() ? task.Exception() : kNoFault;
}

// Base is the suite's gtest base (testing::Test, testing::TestWithParam).
template <class Base>
class WithPostgreSQLServer : public Base
{
protected:
    static void SetUpTestSuite() { s_Server = new PostgreSQLTestServer(); }
    static void TearDownTestSuite()
    {
        delete s_Server;
        s_Server = nullptr;
    }
    // Skips the test when the server did not start; drops the backend's
    // tables, so that the store makes them again.
    void UseEmptyServer()
    {
        if (!s_Server->Running())
            GTEST_SKIP() << "PostgreSQL cases skipped: " << s_Server->SkipReason();
        ASSERT_TRUE(s_Server->Execute("DROP TABLE IF EXISTS objects, object_keys, events"));
    }

    static inline PostgreSQLTestServer* s_Server = nullptr;
};
