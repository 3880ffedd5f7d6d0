// Line splitting and cutting of PrintConsoleLines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Support/PrintConsoleLines.h"
#include "Tests/Support/LogCapture.h"

TEST(PrintConsoleLines, PrintsEachLineOnceWithoutBlankLines)
{
    struct Case
    {
        const char* text;
        // -1 asks for the default width, which the long-line test shows to be 1023 characters.
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"\r\n\r\nA\r\n\r\nB", -1, {"A\n", "B\n"}},
        {"one\ntwo\n\n\nthree\n", -1, {"one\n", "two\n", "three\n"}},
        {"\n\r\n", -1, {}},
        {"", -1, {}},
        {"abcdefg", 3, {"abc\n", "def\n", "g\n"}},
        {"abc\ndef", 3, {"abc\n", "def\n"}},
        {"abcd", 0, {"abcd\n"}},  // outside the contract: read as the default width
    };
    for (const Case& c : cases)
    {
        // Created inside the loop and before the call, so that each row is compared with the
        // output of its own call.
        LogCapture capture;
        PrintConsoleLines(c.text, c.width);
        EXPECT_EQ(c.lines, capture.Texts()) << "text \"" << c.text << "\" width " << c.width;
        for (const LogCapture::Write& write : capture.Writes())
        {
            EXPECT_EQ(kConsolePlain, write.level);
            // The line travels as an argument of "%s\n", so a percent sign in the text is not read
            // as a format directive.
            EXPECT_EQ(std::string("%s\n"), write.format);
        }
    }
}

TEST(PrintConsoleLines, LongLineIsCutInto1023CharacterPieces)
{
    std::string text(3000, 'x');
    // Index 1023 is the first character of the second piece. The marker makes a character lost or
    // repeated at the cut visible among equal ones.
    text[1023] = 'y';
    LogCapture capture;
    PrintConsoleLines(text.c_str(), -1);
    std::vector<std::string> texts = capture.Texts();
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ(1024u, texts[0].size());
    EXPECT_EQ(1024u, texts[1].size());
    // 3000 - 2 * 1023 leaves 954 characters, and the newline makes 955.
    EXPECT_EQ(955u, texts[2].size());
    EXPECT_EQ('y', texts[1][0]);
    EXPECT_EQ(text, texts[0].substr(0, 1023) + texts[1].substr(0, 1023) + texts[2].substr(0, 954));
}
