// The rules for request headers from scripts, the response header text
// scripts read, and what a URL's user information may do.
#include <gtest/gtest.h>

#include "Platform/URLLoading/HTTPHeaderRules.h"
#include "Platform/URLLoading/HTTPResponseHeaders.h"
#include "Platform/URLLoading/URLCredentials.h"

TEST(HTTPHeaderRules, NamesMustBeTokensAndValuesSingleLines)
{
    struct Case
    {
        std::string name;
        std::string value;
        bool accepted;
    };
    const Case cases[] = {
        {"X-Shelf", "poetry; aisle 3", true},
        {"Content-Type", "", true},
        {"X-Shelf", "a\r\nX-Evil: 1", false},
        {"X-Shelf", "a\nb", false},
        {"X-Shelf", std::string("a\0b", 3), false},
        {"", "v", false},
        {"Bad Name", "v", false},
        {"Name:", "v", false},
        {"N\x7f", "v", false},
        {"N\xc3\xa9", "v", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.accepted, CheckRequestHeaders({{c.name, c.value}}).empty()) << c.name << " = " << c.value;
}

TEST(HTTPResponseHeaders, KeepOnlyTheLastResponseInTheOrderReceived)
{
    HTTPResponseHeaders headers(4096);
    for (const char* line : {"HTTP/1.1 302 Found\r\n", "Location: /b\r\n", "\r\n", "HTTP/1.1 404 Nope\r\n",
                             "Content-Type:  text/plain \r\n", "X-Folded: a\r\n", " continued\r\n", "no colon\r\n",
                             "Set-Cookie: a=1\r\n", "Set-Cookie: b=2\r\n", "\r\n"})
        ASSERT_TRUE(headers.AddLine(line));
    EXPECT_EQ(404, headers.Status());
    EXPECT_EQ("Status: HTTP/1.1 404 Not Found\nContent-Type: text/plain\nX-Folded: a\nSet-Cookie: a=1\n"
              "Set-Cookie: b=2\n",
              headers.HeaderText())
        << "the phrase is the standard one, not the server's";
}

TEST(HTTPResponseHeaders, CountChallengesAndStopAtTheCap)
{
    HTTPResponseHeaders headers(64);
    EXPECT_EQ("", headers.HeaderText()) << "nothing before a status line";
    EXPECT_TRUE(headers.AddLine("HTTP/1.1 401 Unauthorized\r\n"));
    EXPECT_TRUE(headers.AddLine("HTTP/1.1 401 Unauthorized\r\n"));
    EXPECT_EQ(2, headers.ChallengeCount());
    EXPECT_FALSE(headers.AddLine("X-Long: " + std::string(64, 'l')));
}

TEST(URLCredentials, AreTakenOutOfTheURLAndOnlyTravelWhereTheyCannotBeRead)
{
    struct Case
    {
        const char* url;
        const char* rebuilt;
        const char* user;
        const char* password;
        bool mayCarry;
        const char* forLog;
    };
    const Case cases[] = {
        {"https://clerk:qu%40ll@books.test:8443/a/b?q=1#top", "https://books.test:8443/a/b?q=1#top", "clerk", "qu@ll",
         true, "https://books.test:8443/a/b"},
        {"http://clerk:quill@127.0.0.1:80/x", "http://127.0.0.1:80/x", "clerk", "quill", true, "http://127.0.0.1:80/x"},
        {"http://clerk:quill@books.test/x", "http://books.test/x", "clerk", "quill", false, "http://books.test/x"},
        {"http://books.test/x?token=secret", "http://books.test/x?token=secret", "", "", false, "http://books.test/x"},
        {"http://:secret@books.test/x", "http://books.test/x", "", "secret", false, "http://books.test/x"},
        {"http://@books.test/x", "http://books.test/x", "", "", false, "http://books.test/x"},
    };
    for (const Case& c : cases)
    {
        const URLWithoutCredentials split = SplitURLCredentials(c.url);
        EXPECT_EQ(c.rebuilt, split.url) << c.url;
        EXPECT_EQ(c.user, split.user) << c.url;
        EXPECT_EQ(c.password, split.password) << c.url;
        EXPECT_EQ(c.mayCarry, MayCarryCredentials(c.url)) << c.url;
        EXPECT_EQ(c.forLog, URLForLog(c.url)) << c.url;
    }
    EXPECT_EQ("<unreadable URL>", URLForLog("::not a url"));
}

TEST(URLCredentials, OnlyLoopbackLiteralsAndLocalhostAreThisMachine)
{
    struct Case
    {
        const char* host;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", true},
        {"127.255.255.254", true},
        {"localhost", true},
        {"LOCALHOST", true},
        {"::1", true},
        {"[::1]", true},
        {"127.attacker.example", false},
        {"127.0.0.1.evil", false},
        {"127.0.0.1.", false},
        {"127.0.0.256", false},
        {"127.0.0.01", false},
        {"127.1", false},
        {"127..0.1", false},
        {"127.0.0.", false},
        {"128.0.0.1", false},
        {"localhost.evil", false},
        {"localhost.", false},
        {"::ffff:127.0.0.1", false},
        {"[::ffff:127.0.0.1]", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.loopback, IsLoopbackHost(c.host)) << c.host;
}

TEST(URLCredentials, AreRefusedOverHttpToAnyOtherHost)
{
    struct Case
    {
        const char* url;
        bool mayCarry;
    };
    const Case cases[] = {
        {"http://user:s3cret@127.attacker.example/", false},
        {"http://user:s3cret@127.0.0.1.evil/", false},
        {"http://user:s3cret@localhost.evil/", false},
        {"http://user:s3cret@[::ffff:127.0.0.1]/", false},
        {"http://user:s3cret@books.test/", false},
        {"http://user:s3cret@127.255.255.254:8080/", true},
        {"http://user:s3cret@[::1]:8080/", true},
        {"http://user:s3cret@LocalHost/", true},
        // libcurl connects to 127.0.0.1 for these, and says so in the host it parses.
        {"http://user:s3cret@127.1/", true},
        {"http://user:s3cret@2130706433/", true},
        {"https://user:s3cret@127.attacker.example/", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mayCarry, MayCarryCredentials(c.url)) << c.url;
}
