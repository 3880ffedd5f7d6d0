// Once-only messages and their reset.
#include <gtest/gtest.h>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Support/LogMessageOnce.h"
#include "Tests/Support/LogCapture.h"

// Checks which messages count as repeats by counting the captured console writes. The memory of
// reported messages is shared by the whole process, so the fixture clears it before and after each
// test.
class LogMessageOnceTest : public testing::Test
{
protected:
    void SetUp() override { ResetLogMessageOnce(); }
    void TearDown() override { ResetLogMessageOnce(); }

    LogCapture m_Capture;
};

TEST_F(LogMessageOnceTest, EachTripleIsReportedOnce)
{
    LogMessageOnce("Missing font", kLogModeWarning, 10);
    LogMessageOnce("Missing font", kLogModeWarning, 10);
    LogMessageOnce("Missing font", kLogModeWarning, 12);  // another object
    LogMessageOnce("Missing font", kLogModeError, 10);    // another mode
    LogMessageOnce("Missing fon", kLogModeWarning, 10);   // a prefix is another text
    LogMessageOnce("Missing font", kLogModeError, 10);
    // Six calls give four writes: the second and the last repeat an earlier text, mode and number.
    ASSERT_EQ(4u, m_Capture.Writes().size());
    EXPECT_EQ("Missing font\n \n(Filename:  Line: 0)\n\n", m_Capture.Writes()[0].text);
    EXPECT_EQ(kConsoleWarning, m_Capture.Writes()[0].level);
    // Write 2 comes from the fourth call, as the repeat left no entry.
    EXPECT_EQ(kConsoleError, m_Capture.Writes()[2].level);
    EXPECT_EQ("Missing fon\n \n(Filename:  Line: 0)\n\n", m_Capture.Writes()[3].text);
}

TEST_F(LogMessageOnceTest, ResetLetsMessagesAppearAgain)
{
    LogMessageOnce("Scene message", kLogModeLog, 0);
    LogMessageOnce("Scene message", kLogModeLog, 0);
    ResetLogMessageOnce();
    LogMessageOnce("Scene message", kLogModeLog, 0);
    LogMessageOnce("Scene message", kLogModeLog, 0);
    // One write from before the reset and one from after it.
    EXPECT_EQ(2u, m_Capture.Writes().size());
}

TEST_F(LogMessageOnceTest, TextsWithEmbeddedBytesAreComparedWhole)
{
    // The explicit length keeps the bytes after the null; from a bare literal, each text would be
    // just "a".
    LogMessageOnce(std::string("a\0b", 3), kLogModeLog, 0);
    LogMessageOnce(std::string("a\0c", 3), kLogModeLog, 0);
    LogMessageOnce(std::string("a\0b", 3), kLogModeLog, 0);
    EXPECT_EQ(2u, m_Capture.Writes().size());
}
