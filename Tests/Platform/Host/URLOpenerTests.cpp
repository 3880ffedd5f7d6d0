// Opening URLs: allow-listed schemes reach the opener as one argument of a
// program started without a shell; anything else is refused and logged.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Platform/Host/URLOpener.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A stand-in for xdg-open that writes its argument count and arguments, one a line.
class RecordingOpener : public testing::Test
{
protected:
    // Gives each test its own folder, named after the test, and first removes what an earlier run
    // may have left: an old record file would look like an opener that had already run.
    void SetUp() override
    {
        m_Folder = std::filesystem::path(testing::TempDir()) /
                   (std::string("opener-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        m_Record = m_Folder / "record";
        const std::filesystem::path program = m_Folder / "record-opener";
        // The script writes the argument count and the arguments to a ".part" file and renames it
        // when complete. Recorded polls for the final name, so it never reads a half-written
        // record.
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << m_Record.string() << ".part'\n"
                               << "mv '" << m_Record.string() << ".part' '" << m_Record.string() << "'\n";
        chmod(program.c_str(), 0700);
        SetURLOpenerProgram(program.c_str());
    }
    void TearDown() override
    {
        // The opener program and the scheme list outlive the fixture, so both go back to their
        // defaults.
        SetURLOpenerProgram(nullptr);
        RestoreDefaultURLSchemes();
        std::filesystem::remove_all(m_Folder);
    }

    // The recorded lines once the opener wrote them; empty when it did not within the bound.
    std::vector<std::string> Recorded(std::chrono::milliseconds bound) const
    {
        // The opener runs as a separate process, so its record can appear some time after the call
        // returns. When the file never appears, the stream fails to open and the list stays empty.
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!std::filesystem::exists(m_Record) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::vector<std::string> lines;
        std::ifstream file(m_Record);
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    std::filesystem::path m_Folder;
    std::filesystem::path m_Record;
};
}  // namespace

// Covers the scheme check alone, without starting a program. Letter case does not matter, but the
// scheme must start the text, begin with a letter and end at a colon: a leading space or "-"
// fails, and so does "http" by itself.
TEST(URLOpenerSchemes, OnlyWellFormedAllowListedSchemesPass)
{
    struct Case
    {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"http://example.com/", true},  {"HTTPS://example.com/", true}, {"mailto:shop@example.com", true},
        {"javascript:alert(1)", false}, {"file:///etc/passwd", false},  {"ftp://example.com", false},
        {" http://example.com", false}, {"-http://x", false},           {"http//example.com", false},
        {"", false},                    {"http", false},                {"ht tp://x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.allowed, IsURLSchemeAllowed(c.url)) << c.url;
    EXPECT_FALSE(IsURLSchemeAllowed(nullptr));

    // The new list replaces the default one rather than adding to it, so http is refused until the
    // defaults are restored.
    SetAllowedURLSchemes({"pellmora"});
    EXPECT_TRUE(IsURLSchemeAllowed("pellmora:shop"));
    EXPECT_FALSE(IsURLSchemeAllowed("http://example.com/"));
    RestoreDefaultURLSchemes();
}

TEST_F(RecordingOpener, AnAllowedURLReachesTheOpenerAsOneUntouchedArgument)
{
    // Text a shell would expand, split or run.
    const std::string url = "https://example.com/a b?q=$(touch " + (m_Folder / "ran").string() +
                            ")&r=`id`;touch " + (m_Folder / "ran2").string() + " *";
    MoxelOpenURL(url.c_str());
    const std::vector<std::string> lines = Recorded(kBoundedWait);
    // The URL has no line break, so exactly two lines are expected: the count and the URL.
    // Splitting at its spaces would raise the count, and a shell would have created "ran" or
    // "ran2".
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("1", lines[0]) << "one argument";
    EXPECT_EQ(url, lines[1]);
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "ran"));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "ran2"));
}

TEST_F(RecordingOpener, RefusedURLsAreLoggedAndNeverReachTheOpener)
{
    // These fail for different reasons: "-n" has no scheme and would read as an option to the
    // opener, while "sms:123" is well formed but not on the list.
    const char* urls[] = {"javascript:alert(document.cookie)", "file:///etc/passwd", "-n", "sms:123"};
    for (const char* url : urls)
    {
        LogCapture log;
        EXPECT_EQ(-1, SpawnURLOpener(url)) << url;
        MoxelOpenURL(url);
        EXPECT_NE(std::string::npos, log.Text().find("refused")) << url;
    }
    // A passing run waits out the whole bound here, which gives an opener started by mistake time
    // to write its record.
    EXPECT_TRUE(Recorded(kStaysBlocked).empty());
}

TEST_F(RecordingOpener, AMissingOpenerIsLogged)
{
    SetURLOpenerProgram((m_Folder / "no-such-opener").c_str());
    LogCapture log;
    // The scheme is allowed, so the failure comes from starting the program. A refusal also
    // returns -1; the log text tells the two apart.
    EXPECT_EQ(-1, SpawnURLOpener("http://example.com/"));
    EXPECT_NE(std::string::npos, log.Text().find("cannot start"));
}
