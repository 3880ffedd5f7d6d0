// The serial worker when a piece of work throws: the failure is logged and
// handed to the work's failure handler, and the thread runs the next piece.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Database/SerialWorker.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// How long a test waits for the worker to run what it was given.
constexpr auto kWorkBound = std::chrono::seconds(10);

TEST(SerialWorker, WorkThatThrowsIsReportedAsItsFailureAndTheNextWorkRuns)
{
    LogCapture log;
    std::vector<std::string> seen;
    SerialWorker worker;
    worker.Post([] { throw std::runtime_error("no handler"); });
    worker.Post([] { throw std::runtime_error("handled"); },
                [&](const std::string& error) { seen.push_back("failure: " + error); });
    worker.Post([] { throw 7; }, [&](const std::string& error) { seen.push_back("failure: " + error); });
    worker.Post([] { throw std::runtime_error("first"); },
                [](const std::string&) { throw std::runtime_error("the handler threw too"); });
    worker.Post([&] { seen.push_back("next"); });
    ASSERT_TRUE(worker.WaitUntilIdle(kWorkBound));
    EXPECT_EQ(
        (std::vector<std::string>{"failure: handled", "failure: an exception that is not a std::exception", "next"}),
        seen);
    for (const char* logged : {"no handler", "handled", "the handler threw too"})
        EXPECT_TRUE(log.Contains(logged)) << logged << "\n" << log.Text();
}
}  // namespace
