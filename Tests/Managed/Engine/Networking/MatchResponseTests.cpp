// Match-making replies as the client reads them: what each reply gives the
// callback, the log lines (server text cut and escaped), the format errors
// that leave a partly filled response, the errors that end the coroutine,
// the texts of requests and responses, and the access token kept from a
// create or join.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Engine/Networking/MatchReply.h"
#include "Managed/Engine/Networking/Utility.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ScriptStrings.h"

namespace
{
using namespace MoxelEngine::Networking;
using namespace MoxelEngine::Networking::Match;
using ostrac::Ref;

// Feeds reply texts to ResponseForReply and checks three results together: the response object,
// the captured log lines, and the access token that Utility then returns for the network. A usable
// reply gives a filled response and stores its token under the network id. A reply with a missing
// or malformed field still gives a response but stores no token, an unreadable one gives null, and
// a value of the wrong type raises an exception. The closing tests cover the request texts, the
// identifier texts and the token's Base64 form without a reply.
constexpr char kZeroToken[] =
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==";
// The Base64 of the bytes 0, 1, ..., 63.
constexpr char kCountingToken[] =
    "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+Pw==";

// The network id goes in without quotes, so a caller can pass a number past Int64, a negative one
// or even an object such as {} to test how the field is read. The token is put between quotes as
// it stands and must not contain any itself.
std::string CreateReply(const std::string& networkId, const std::string& token = kCountingToken)
{
    return R"({"success":true,"extendedInfo":"","address":"10.0.0.1","port":7777,"networkId":)" + networkId +
           R"(,"accessTokenString":")" + token + R"(","nodeId":2,"usingRelay":false})";
}

class MatchReplies : public testing::Test
{
protected:
    // Kept tokens live in Utility beyond a single test. Without this reset, a token stored by one
    // test could be returned to a later one that expects none for the same network id.
    ~MatchReplies() override { Utility::ResetForTests(); }

    template <class T>
    Ref<T> Reply(const std::string& text, const char* error = "")
    {
        // The temporary script strings live until this full expression ends, so the raw pointers
        // stay valid for the whole call.
        return ResponseForReply<T>(ScriptString(error).Get(), ScriptString(text).Get());
    }

    // The class name of what the reply raised, empty when nothing.
    template <class T>
    std::string RaisedBy(const std::string& text)
    {
        // CallScript puts the script exception here instead of letting it leave the call; the
        // reference stays null when the reply was read without one.
        Ref<ostrac::Exception> raised;
        ostrac::CallScript([&] { return Reply<T>(text); }, &raised);
        return raised ? raised->GetClass()->GetName() : "";
    }

    // Collects the lines logged during one test. Tests that run several replies clear it between
    // them, because counts and positions cover everything since the last Clear.
    LogCapture m_Log;
};
}  // namespace

TEST_F(MatchReplies, ASuccessfulCreateGivesTheFilledResponseOneLineAndKeepsTheToken)
{
    Ref<CreateMatchResponse> response = Reply<CreateMatchResponse>(CreateReply("4660"));
    ASSERT_NE(nullptr, response.Get());
    EXPECT_TRUE(response->success);
    EXPECT_EQ("10.0.0.1", ostrac::Utf8(response->address.Get()));
    EXPECT_EQ(7777, response->port);
    // 4660 is 0x1234, which appears in the log line below padded to 16 hex digits; the node id is
    // padded to 4.
    EXPECT_EQ(Types::NetworkID{4660}, response->networkId);
    EXPECT_EQ(Types::NodeID{2}, response->nodeId);
    EXPECT_FALSE(response->usingRelay);
    ASSERT_EQ(1u, m_Log.Entries().size());
    // The message is compared whole, which also shows that the access token does not appear in the
    // log.
    EXPECT_EQ("JSON Response: [[MoxelEngine.Networking.Match.CreateMatchResponse]-success:True-extendedInfo:]-"
              "address:10.0.0.1,port:7777,networkId:0x0000000000001234,nodeId:0x0002,usingRelay:False",
              m_Log.Entries()[0].message);
    EXPECT_EQ(kLogModeScriptLog, m_Log.Entries()[0].mode);
    EXPECT_EQ(kCountingToken,
              ostrac::Utf8(Utility::GetAccessTokenForNetwork(Types::NetworkID{4660})->GetByteString().Get()));
    // The neighbouring id was never stored and reads back like a newly created token, so the kept
    // token belongs to its own network only.
    EXPECT_EQ(kZeroToken,
              ostrac::Utf8(Utility::GetAccessTokenForNetwork(Types::NetworkID{4661})->GetByteString().Get()));
}

TEST_F(MatchReplies, AJoinKeepsItsTokenAndATokenOfAnotherLengthIsRefused)
{
    ASSERT_NE(nullptr, Reply<JoinMatchResponse>(CreateReply("7")).Get());
    EXPECT_EQ(kCountingToken,
              ostrac::Utf8(Utility::GetAccessTokenForNetwork(Types::NetworkID{7})->GetByteString().Get()));

    // Four Base64 characters such as "AAAA" hold only three bytes, not 64. A refused token costs
    // only the token: the response is still returned, a line is logged, and nothing is stored for
    // network 8.
    for (const char* token : {"AAAA", "not base64!", ""})
    {
        m_Log.Clear();
        ASSERT_NE(nullptr, Reply<CreateMatchResponse>(CreateReply("8", token)).Get()) << token;
        EXPECT_TRUE(m_Log.Contains("access token is not the Base64 text of 64 bytes")) << token;
        EXPECT_EQ(kZeroToken,
                  ostrac::Utf8(Utility::GetAccessTokenForNetwork(Types::NetworkID{8})->GetByteString().Get()));
    }
}

TEST_F(MatchReplies, ANetworkIdPastInt64ParsesWhole)
{
    // This is 2^63, one more than the largest Int64. Reading it through a signed integer or a
    // double would risk a changed id, so the logged hex form is checked as well.
    Ref<CreateMatchResponse> response = Reply<CreateMatchResponse>(CreateReply("9223372036854775808"));
    ASSERT_NE(nullptr, response.Get());
    EXPECT_EQ(Types::NetworkID{9223372036854775808ull}, response->networkId);
    EXPECT_TRUE(m_Log.Contains("networkId:0x8000000000000000"));
}

TEST_F(MatchReplies, FailuresGiveNoResponseWithTheirErrorLines)
{
    const struct
    {
        const char* name;
        const char* text;
        const char* error;
        // The exact messages expected, in the order they must be logged.
        std::vector<std::string> lines;
    } kCases[] = {
        {"transport error", "partial", "404: Not Found", {"Request error: 404: Not Found", "Raw response: partial"}},
        {"not JSON", "<html>", "", {"Could not parse: <html>"}},
        {"JSON array", "[1]", "", {"Could not parse: [1]"}},
        {"number too large", R"({"success":true,"networkId":18446744073709551616})", "",
         {R"(Could not parse: {"success":true,"networkId":18446744073709551616})"}},
        {"empty", "", "", {"Could not parse: "}},
    };
    for (const auto& c : kCases)
    {
        m_Log.Clear();
        EXPECT_EQ(nullptr, Reply<CreateMatchResponse>(c.text, c.error).Get()) << c.name;
        const std::vector<LogCapture::Entry> entries = m_Log.Entries();
        // Stops the test on a different count, so the loop below cannot index past the expected
        // lines.
        ASSERT_EQ(c.lines.size(), entries.size()) << c.name;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            EXPECT_EQ(c.lines[i], entries[i].message) << c.name;
            EXPECT_EQ(kLogModeScriptError, entries[i].mode) << c.name;
        }
    }
    // Zero is the id a response holds before one is read, so a token stored too early would show
    // up here.
    EXPECT_EQ(kZeroToken, ostrac::Utf8(Utility::GetAccessTokenForNetwork(Types::NetworkID{0})->GetByteString().Get()));
}

TEST_F(MatchReplies, ServerTextIsLoggedCutAndEscaped)
{
    // The reply is 614 bytes long and has to stay longer than kMaxLoggedReplyBytes, otherwise
    // nothing is cut and the checks on the ending no longer hold.
    const std::string reply = "<html>\r\n\t\x1b[31m" + std::string(600, 'x');
    EXPECT_EQ(nullptr, Reply<BasicResponse>(reply).Get());
    ASSERT_EQ(1u, m_Log.Entries().size());
    const std::string line = m_Log.Entries()[0].message;
    // The prefix "Could not parse: " takes 17 characters and the escaped start of the reply 20,
    // which makes 37.
    EXPECT_EQ("Could not parse: <html>\\r\\n\\t\\x1b[31m", line.substr(0, 37));
    // No raw control character may reach the log, where it could start a new line or drive a
    // terminal.
    EXPECT_EQ(std::string::npos, line.find_first_of("\r\n\t\x1b"));
    EXPECT_EQ("...", line.substr(line.size() - 3));
    // 14 bytes of markup and controls become 20 characters; the rest of the cut is "x".
    EXPECT_EQ(37 + (kMaxLoggedReplyBytes - 14) + 3, line.size());

    // A multi-byte character is never split by the cut.
    m_Log.Clear();
    // The three-byte character begins at the last byte that would still fit. Cutting strictly by
    // length would keep one third of it, so it is dropped whole and the line ends after the last
    // "y".
    EXPECT_EQ(nullptr, Reply<BasicResponse>(std::string(kMaxLoggedReplyBytes - 1, 'y') + "\xE2\x82\xAC").Get());
    EXPECT_EQ("Could not parse: " + std::string(kMaxLoggedReplyBytes - 1, 'y') + "...", m_Log.Entries()[0].message);
}

TEST_F(MatchReplies, FormatErrorsLeaveThePartlyFilledResponse)
{
    // Fields are read in a fixed order and reading stops at the first error, so the logged message
    // tells how far it came. "tRuE " is accepted as true despite its case and trailing space,
    // which shows in success and in the reader going on until the port is missing. The word
    // "seven" as port is text that cannot be converted and gives the number format message.
    const struct
    {
        const char* name;
        const char* text;
        const char* logged;
        bool success;
    } kCases[] = {
        {"create without extendedInfo", R"({"success":true,"address":"a"})", "extendedInfo not found in JSON dictionary",
         true},
        {"server failure", R"({"success":false,"extendedInfo":"full"})", "FAILURE Returned from server: full", false},
        {"text that is no number", R"({"success":true,"extendedInfo":"","address":"a","port":"seven"})",
         "Input string was not in a correct format.", true},
        {"boolean as text", R"({"success":"tRuE ","extendedInfo":"","address":"a"})", "port not found", true},
    };
    for (const auto& c : kCases)
    {
        m_Log.Clear();
        Ref<CreateMatchResponse> response = Reply<CreateMatchResponse>(c.text);
        ASSERT_NE(nullptr, response.Get()) << c.name;
        EXPECT_EQ(c.success, response->success) << c.name;
        EXPECT_TRUE(m_Log.Contains(c.logged)) << c.name << "\n" << m_Log.Text();
        // The response line is logged besides the error, and "Could not parse" stays reserved for
        // replies that gave no object.
        EXPECT_TRUE(m_Log.Contains("JSON Response: ")) << c.name;
        EXPECT_EQ(0, m_Log.Count("Could not parse")) << c.name;
        // None of these texts carries a network id, so the field keeps its initial zero.
        EXPECT_EQ(Types::NetworkID{0}, response->networkId) << c.name;
    }
    // An incomplete response must not store a token, not even under that zero id.
    EXPECT_EQ(kZeroToken, ostrac::Utf8(Utility::GetAccessTokenForNetwork(Types::NetworkID{0})->GetByteString().Get()));
}

TEST_F(MatchReplies, ListRepliesGiveTheirMatchesAndCounts)
{
    Ref<ListMatchResponse> empty = Reply<ListMatchResponse>(R"({"success":true,"extendedInfo":"","matches":[]})");
    ASSERT_NE(nullptr, empty.Get());
    // An empty array gives a list with no entries, not a null list.
    ASSERT_NE(nullptr, empty->matches.Get());
    EXPECT_EQ(0, empty->matches->Count());
    EXPECT_EQ("JSON Response: [[MoxelEngine.Networking.Match.ListMatchResponse]-success:True-extendedInfo:]-matches.Count:0",
              m_Log.Entries().back().message);

    m_Log.Clear();
    Ref<ListMatchResponse> failed = Reply<ListMatchResponse>(R"({"success":false,"extendedInfo":"down"})");
    ASSERT_NE(nullptr, failed.Get());
    EXPECT_FALSE(failed->success);
    // After a server failure the matches are never read and the list stays null. The log text
    // still has to print a count of 0 for it, so callers must check the list before using it while
    // ToString copes by itself.
    EXPECT_EQ(nullptr, failed->matches.Get());
    EXPECT_TRUE(m_Log.Contains("-matches.Count:0"));

    // The match leaves out averageEloScore and matchAttributes on purpose: both are optional and
    // show up below as 0 and an empty count.
    Ref<ListMatchResponse> full = Reply<ListMatchResponse>(
        R"({"success":true,"extendedInfo":"","matches":[{"networkId":5,"name":"Shop","maxSize":4,"currentSize":1,)"
        R"("isPrivate":false,"directConnectInfos":[{"nodeId":1,"publicAddress":"p","privateAddress":"q"}]}]})");
    ASSERT_NE(nullptr, full.Get());
    ASSERT_EQ(1, full->matches->Count());
    Ref<MatchDesc> match = (*full->matches)[0];
    EXPECT_EQ("[MoxelEngine.Networking.Match.MatchDesc]-networkId:0x0000000000000005,name:Shop,averageEloScore:0,"
              "maxSize:4,currentSize:1,isPrivate:False,matchAttributes.Count:0,directConnectInfos.Count:1",
              ostrac::Utf8(match->ToString().Get()));
    // The node id prints as a plain decimal here, unlike the padded hex of the other texts.
    EXPECT_EQ("[MoxelEngine.Networking.Match.MatchDirectConnectInfo]-nodeId:1,publicAddress:p,privateAddress:q",
              ostrac::Utf8((*match->directConnectInfos)[0]->ToString().Get()));
}

TEST_F(MatchReplies, ValuesOfTheWrongShapeEndTheCoroutineWithoutAResponse)
{
    // 4294967296 is 2^32 and fits no 32-bit port, and -1 fits no unsigned id; both overflow. An
    // object where a number belongs cannot be cast at all. These raise, whereas a text that is no
    // number is only logged and leaves a response.
    const struct
    {
        const char* name;
        // Held as std::string because the texts are built at run time; a plain pointer into such a
        // temporary would dangle.
        std::string text;
        const char* raised;
    } kCases[] = {
        {"port out of range", CreateReply("1").replace(CreateReply("1").find("7777"), 4, "4294967296"),
         "OverflowException"},
        {"negative network id", CreateReply("-1"), "OverflowException"},
        {"object as a number", CreateReply("{}"), "InvalidCastException"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.raised, RaisedBy<CreateMatchResponse>(c.text)) << c.name;
    // A null among the matches is refused like any other entry that is no object.
    EXPECT_EQ("InvalidCastException",
              RaisedBy<ListMatchResponse>(R"({"success":true,"extendedInfo":"","matches":[null]})"));
    // The port case carried a well-formed token for network 1, yet the exception came before it
    // could be stored.
    EXPECT_EQ(kZeroToken, ostrac::Utf8(Utility::GetAccessTokenForNetwork(Types::NetworkID{1})->GetByteString().Get()));
}

TEST(MatchRequestTexts, EachRequestShowsItsBaseTextAndItsOwnFields)
{
    Ref<CreateMatchRequest> create = CreateMatchRequest::Create();
    create->name = ScriptString("Books");
    create->size = 4;
    create->advertise = true;
    create->password = ScriptString("");
    Ref<JoinMatchRequest> join = JoinMatchRequest::Create();
    // 255 is 0xFF, printed with 16 digits. The invalid network id further down prints as sixteen F
    // digits, and node 10 as 0x000A.
    join->networkId = Types::NetworkID{255};
    Ref<DropConnectionRequest> drop = DropConnectionRequest::Create();
    drop->networkId = Types::NetworkID::Invalid;
    drop->nodeId = Types::NodeID{10};
    Ref<ListMatchRequest> list = ListMatchRequest::Create();
    list->pageSize = 10;
    list->nameFilter = ScriptString("B");
    const struct
    {
        // Held by the base type, so the loop also checks that ToString picks the text of the
        // actual request.
        Ref<Request> request;
        const char* text;
    } kCases[] = {
        {create, "[[MoxelEngine.Networking.Match.CreateMatchRequest]-SourceID:0x0000000000000000,AppID:0x0000000000000000,"
                 "domain:0]-name:Books,size:4,advertise:True,HasPassword:NO,matchAttributes.Count:0"},
        {join, "[[MoxelEngine.Networking.Match.JoinMatchRequest]-SourceID:0x0000000000000000,AppID:0x0000000000000000,"
               "domain:0]-networkId:0x00000000000000FF,HasPassword:YES"},
        {drop, "[[MoxelEngine.Networking.Match.DropConnectionRequest]-SourceID:0x0000000000000000,AppID:"
               "0x0000000000000000,domain:0]-networkId:0xFFFFFFFFFFFFFFFF,nodeId:0x000A"},
        {list, "[[MoxelEngine.Networking.Match.ListMatchRequest]-SourceID:0x0000000000000000,AppID:0x0000000000000000,"
               "domain:0]-pageSize:10,pageNum:0,nameFilter:B,matchAttributeFilterLessThan.Count:0, "
               "matchAttributeFilterGreaterThan.Count:0"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.text, ostrac::Utf8(c.request->ToString().Get()));
    // The version is set by Create and does not appear in the text above, so it is checked
    // separately.
    EXPECT_EQ(1, create->version);
}

TEST(MatchIdentifiers, InvalidValuesTravelAsTheirNameAndTokensAsBase64)
{
    EXPECT_EQ("Invalid", Types::IdentifierText(Types::AppID::Invalid));
    // A node's invalid value is 0, while a network's is the largest 64-bit number. That is why
    // 18446744073709551614, one below it, still prints as digits, and so does node 65535.
    EXPECT_EQ("Invalid", Types::IdentifierText(Types::NodeID{0}));
    EXPECT_EQ("18446744073709551614", Types::IdentifierText(Types::NetworkID{18446744073709551614ull}));
    EXPECT_EQ("65535", Types::IdentifierText(Types::NodeID{65535}));
    const std::string zero = ostrac::Utf8(Types::NetworkAccessToken::Create()->GetByteString().Get());
    EXPECT_EQ(kZeroToken, zero);
    // Base64 turns every started group of three bytes into four characters: 64 bytes make 22
    // groups and so 88 characters.
    EXPECT_EQ(88u, zero.size());
    // Four more characters after the padding make the text too long, and the result is null
    // instead of a shortened token.
    EXPECT_EQ(nullptr,
              Types::NetworkAccessToken::FromByteString(ScriptString(std::string(kZeroToken) + "AAAA").Get()).Get());
    // Reading a token and writing it again must give the same text.
    EXPECT_EQ(
        kCountingToken,
        ostrac::Utf8(
            Types::NetworkAccessToken::FromByteString(ScriptString(kCountingToken).Get())->GetByteString().Get()));
}
