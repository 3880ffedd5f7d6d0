// The news service's answer as the news panel reads it: what makes an
// answer usable, which addresses are kept for the link and the picture,
// and the one warning a refused answer or address leaves.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Game/Screens/NewsAnswer.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using bookstore::IsWebAddress;
using bookstore::NewsItem;
using bookstore::ReadNewsAnswer;
using ostrac::String;

std::string TextOf(const ostrac::Ref<String>& text) { return text ? ostrac::Utf8(text) : "<none>"; }

// Searching backwards from position 0 can match only at the very start, so a message with "News: "
// further in, or from another part of the program, is not counted.
size_t NewsWarnings(const LogCapture& log)
{
    size_t count = 0;
    for (const std::string& message : log.Messages())
        count += message.rfind("News: ", 0) == 0 ? 1 : 0;
    return count;
}

struct AnswerCase
{
    const char* name;
    std::string answer;
    // The expected return value. It can be true along with a warning, when just the link or the
    // picture is refused.
    bool read;
    const char* message;
    const char* targetURL;
    const char* imageURL;
    bool hasCode;
    // Warnings the reading leaves in the log.
    size_t warnings;
};

TEST(NewsAnswer, AnswersAreReadOrRefusedWithOneWarning)
{
    // Forty arrays inside the answer's object make 41 levels. The url and message of that row are
    // good, so the nesting alone has it refused.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // A url or message that is missing or no text refuses the whole answer, while a link of
    // another scheme or a bad picture address costs that address alone.
    const AnswerCase cases[] = {
        {"text only", R"j({"url":"http://news.test/a","message":"New shelves!"})j", true, "New shelves!",
         "http://news.test/a", "<none>", false, 0},
        {"with a picture and a code",
         R"j({"code":7,"url":"https://n.test/b","image":"HTTPS://n.test/p.png","message":"M"})j", true, "M",
         "https://n.test/b", "HTTPS://n.test/p.png", true, 0},
        {"a link of another scheme", R"j({"url":"javascript:alert(1)","message":"M"})j", true, "M", "<none>", "<none>",
         false, 1},
        {"a picture from a file", R"j({"url":"http://n.test","image":"file:///etc/passwd","message":"M"})j", true, "M",
         "http://n.test", "<none>", false, 1},
        {"a picture address that is no text", R"j({"url":"http://n.test","image":3,"message":"M"})j", true, "M",
         "http://n.test", "<none>", false, 1},
        {"an array", R"j(["url","message"])j", false, "<none>", "<none>", "<none>", false, 1},
        {"no JSON", "<html>busy</html>", false, "<none>", "<none>", "<none>", false, 1},
        {"empty", "", false, "<none>", "<none>", "<none>", false, 1},
        {"without url", R"j({"message":"M"})j", false, "<none>", "<none>", "<none>", false, 1},
        {"without message", R"j({"url":"http://n.test"})j", false, "<none>", "<none>", "<none>", false, 1},
        {"a url that is no text", R"j({"url":5,"message":"M"})j", false, "<none>", "<none>", "<none>", false, 1},
        {"a null message", R"j({"url":"http://n.test","message":null})j", false, "<none>", "<none>", "<none>", false,
         1},
        {"nested past the reader's depth", R"j({"url":"http://n.test","message":"M","x":)j" + deep + "}", false,
         "<none>", "<none>", "<none>", false, 1},
    };
    for (const AnswerCase& c : cases)
    {
        // Log and item are new for each row, so nothing from an earlier row is counted or compared
        // again.
        LogCapture log;
        NewsItem item;
        EXPECT_EQ(c.read, ReadNewsAnswer(String::Create(c.answer.c_str()), item)) << c.name;
        // The fields are checked after a refusal too: the row without a message has a good url,
        // yet targetURL must stay null.
        EXPECT_EQ(c.message, TextOf(item.message)) << c.name;
        EXPECT_EQ(c.targetURL, TextOf(item.targetURL)) << c.name;
        EXPECT_EQ(c.imageURL, TextOf(item.imageURL)) << c.name;
        EXPECT_EQ(c.hasCode, item.hasCode) << c.name;
        EXPECT_EQ(c.warnings, NewsWarnings(log)) << c.name;
    }
}

TEST(NewsAnswer, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses)
{
    const std::pair<const char*, bool> cases[] = {
        {"http://n.test", true}, {"HTTPS://n.test/x?y=1", true}, {"http://", false},        {"https:/n.test", false},
        {"ftp://n.test", false}, {"mailto:a@n.test", false},     {" http://n.test", false}, {"", false},
    };
    for (const auto& [address, web] : cases)
        EXPECT_EQ(web, IsWebAddress(String::Create(address))) << address;
    // Null stands outside the table, whose rows all go through String::Create.
    EXPECT_FALSE(IsWebAddress(nullptr));
}
}  // namespace
