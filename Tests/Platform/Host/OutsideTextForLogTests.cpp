// Outside text in log lines: control bytes escaped, long text cut with a
// mark, through the helper and through the readers that log such text.
#include <gtest/gtest.h>

#include "Platform/Host/DeviceProfile.h"
#include "Platform/Host/OutsideTextForLog.h"
#include "Platform/Host/URLOpener.h"
#include "Tests/Support/LogCapture.h"

TEST(OutsideTextForLog, EscapesControlBytesAndCutsLongTextWithAMark)
{
    const std::string full(kLoggedOutsideTextLength, 'a');
    const std::string cutMark(kLoggedTextCutMark);
    // A two-byte character straddling the limit is dropped whole, never split.
    const std::string straddling = std::string(kLoggedOutsideTextLength - 1, 'a') + "\xc3\xa9";
    std::string escapedNewlines;
    for (size_t i = 0; i < kLoggedOutsideTextLength; ++i)
        escapedNewlines += "\\x0a";
    struct Case
    {
        std::string text;
        std::string logged;
    };
    const Case cases[] = {
        {"plain text, caf\xc3\xa9", "plain text, caf\xc3\xa9"},
        {"a\r\nERROR: forged\x1b[2J", "a\\x0d\\x0aERROR: forged\\x1b[2J"},
        {std::string("nul\0tab\tdel\x7f", 12), "nul\\x00tab\\x09del\\x7f"},
        {"", ""},
        {full, full},
        {full + "b", full + cutMark},
        {straddling, std::string(kLoggedOutsideTextLength - 1, 'a') + cutMark},
        {std::string(kLoggedOutsideTextLength + 1, '\n'), escapedNewlines + cutMark},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.logged, OutsideTextForLog(c.text)) << c.text;
}

TEST(OutsideTextForLog, ReadersLogOutsideTextSafely)
{
    // A carriage return inside a line, a terminal escape and a length far past the cut.
    const std::string hostile = "x\rForged line\x1b" + std::string(4 * kLoggedOutsideTextLength, 'z');
    {
        LogCapture log;
        ParseDeviceProfile("colour=" + hostile + "\n");
        EXPECT_NE(std::string::npos, log.Text().find(OutsideTextForLog("colour=" + hostile))) << log.Text();
        EXPECT_EQ(std::string::npos, log.Text().find("Forged line\x1b"));
    }
    {
        LogCapture log;
        EXPECT_EQ(-1, SpawnURLOpener(("sms:" + hostile).c_str()));
        EXPECT_NE(std::string::npos, log.Text().find(OutsideTextForLog("sms:" + hostile))) << log.Text();
        EXPECT_EQ(std::string::npos, log.Text().find("Forged line\x1b"));
    }
}
