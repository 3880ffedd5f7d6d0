// WWW as scripts use it against the loopback server: requests with forms,
// bodies and headers, coroutines that wait on them, bodies, text by the
// response's charset, response headers, textures, errors, and the handle
// after Dispose.
#include <gtest/gtest.h>

#include <algorithm>

#include "AssetScriptTest.h"
#include "Managed/Engine/CacheIndex.h"
#include "Tests/Support/LogCapture.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/WWW.h"
#include "Managed/Engine/WWWHeaderText.h"
#include "Managed/Engine/WWWTranscoder.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/URLLoading/WWWConnection.h"
#include "Runtime/Images/ImageEncodingPNG.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Support/DownloadTestSupport.h"
#include "Tests/Support/LoopbackHTTPServer.h"

using ScriptWWW = MoxelEngine::WWW;
using MoxelEngine::WWWForm;
using ostrac::Array;
using ostrac::Ref;
using ostrac::String;
using namespace ostrac::literals;
using Page = LoopbackHTTPServer::Page;

namespace wwwscripts
{
// Notes "waiting", yields its request, then notes "resumed".
class Downloader : public MoxelEngine::MonoBehaviour
{
public:
    // Runs in two parts: up to the yield when the coroutine starts, and the rest once the yielded
    // request is done. The journal therefore shows whether the wait is over.
    ostrac::Enumerator Fetch()
    {
        Note("waiting");
        co_yield Ref<ostrac::Object>(request.Get());
        Note("resumed");
    }

    // Must be set before Fetch starts, since Fetch reads it when it yields. The reference also
    // lets the test look at the same request from outside the coroutine.
    Ref<ScriptWWW> request;
};
}  // namespace wwwscripts

OSTRAC_GAME_CLASS(wwwscripts::Downloader, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(Fetch); }

namespace
{
// Class and message are compared together, so a null reference raised for another reason does not
// match.
const RaisedException kDisposed{"System.NullReferenceException", "WWW class has already been disposed."};

// The text, or "<null>" so that a test can tell null from empty.
std::string TextOrNull(const String* text) { return text != nullptr ? ostrac::Utf8(text) : "<null>"; }

// Copies by range rather than as a C string, so zero bytes inside the array are kept. A null array
// gives "<null>" and an empty one gives "".
std::string Bytes(const Array<uint8_t>& bytes)
{
    return bytes ? std::string(bytes.begin(), bytes.end()) : std::string("<null>");
}

// Copies the characters one to one without any decoding, so "\x7f" becomes the single byte 0x7F.
Array<uint8_t> ByteArray(const std::string& bytes)
{
    Array<uint8_t> array = Array<uint8_t>::Create(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array.begin());
    return array;
}

// Builds the flat array that InitWWW takes for headers, in which names and values alternate.
Array<Ref<String>> Strings(std::initializer_list<const char*> texts)
{
    Array<Ref<String>> array = Array<Ref<String>>::Create(static_cast<int32_t>(texts.size()));
    int32_t i = 0;
    for (const char* text : texts)
        array[i++] = String::Create(text);
    return array;
}

// Gives a fresh form to the callback and returns its encoded body, so no fields carry over from
// one case to the next.
std::string FormBody(const std::function<void(WWWForm&)>& fill)
{
    Ref<WWWForm> form = WWWForm::Create();
    fill(*form);
    return Bytes(form->data());
}

// Gives each test its own loopback server and URL settings. The settings are declared before the
// server, so they are in place when it starts and are still there when it is destroyed.
class WWWScripts : public AssetScriptTest
{
protected:
    // The texture's native object, destroyed with the fixture.
    Texture2D* Kept(const Ref<MoxelEngine::Texture2D>& texture)
    {
        // A null script texture gives a null result and registers nothing, which leaves the caller
        // to assert on the pointer.
        Texture2D* native = texture ? NativeOf<Texture2D>(texture.Get()) : nullptr;
        if (native != nullptr)
            Keep(native->GetInstanceID());
        return native;
    }

    Ref<String> URL(const std::string& path) { return String::Create(m_Server.URL(path).c_str()); }
    Ref<ScriptWWW> Get(const std::string& path) { return ScriptWWW::Create(URL(path).Get()); }

    // Drives the connections until the request reports that it is done, whether it succeeded or
    // failed. Callers check the result before reading text or headers, because those raise while
    // the request is still running.
    bool Finish(ScriptWWW& request)
    {
        return PumpConnectionsUntil([&] { return request.isDone(); });
    }

    // A page whose Content-Type is given, with the body's bytes.
    std::string TextOfPage(const std::string& contentType, const std::string& body)
    {
        // Setting the same path again replaces the page, so a table of cases can call this in a
        // loop.
        m_Server.SetPage("/text", Page(200, contentType, body));
        Ref<ScriptWWW> request = Get("/text");
        EXPECT_TRUE(Finish(*request));
        return TextOrNull(request->text().Get());
    }

    ScopedTestURLSettings m_Settings;
    LoopbackHTTPServer m_Server;
};
}  // namespace

TEST_F(WWWScripts, FormsEncodeTheirFieldsAsURLEncodedText)
{
    struct Case
    {
        const char* what;
        std::function<void(WWWForm&)> fill;
        const char* body;
    };
    // Each body is the exact text expected. In the first case the space becomes "+" and the
    // ampersand becomes "%26", since a bare "&" would start the next field; the integer 5 is
    // written as its decimal text.
    const Case cases[] = {
        {"blank, ampersand and an integer",
         [](WWWForm& f) {
             f.AddField("name"_str.Get(), "A B&C"_str.Get());
             f.AddField("n"_str.Get(), 5);
         },
         "name=A+B%26C&n=5"},
        {"UTF-8 in lower-case hexadecimal, the name too",
         [](WWWForm& f) { f.AddField("a/b"_str.Get(), "\xc3\xa9"_str.Get()); }, "a%2fb=%c3%a9"},
        {"unreserved marks pass, controls and DEL do not",
         [](WWWForm& f) { f.AddField("k"_str.Get(), "-._~*()\t\n\x7f"_str.Get()); }, "k=-._~*()%09%0a%7f"},
        {"a value in another encoding, the name still UTF-8",
         [](WWWForm& f) {
             // The same letter shows which encoding was used: in Latin-1 it is the one byte E9, in
             // UTF-8 the two bytes C3 A9. The expected body has both, with only the value
             // following the given encoding.
             Ref<ostrac::Encoding> latin1 = ostrac::Encoding::GetEncoding("iso-8859-1"_str.Get());
             f.AddField("\xc3\xa9"_str.Get(), "\xc3\xa9"_str.Get(), latin1.Get());
         },
         "%c3%a9=%e9"},
        {"no fields", [](WWWForm&) {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.body, FormBody(c.fill)) << c.what;

    Ref<WWWForm> form = WWWForm::Create();
    form->AddField("x"_str.Get(), "y"_str.Get());
    // This is the type kept for the single field, while the header checked below describes the
    // whole body. A plain text field has no file name, hence the null entry.
    EXPECT_EQ("text/plain; charset=\"utf-8\"", TextOrNull((*form->types)[0].Get()));
    EXPECT_EQ(nullptr, (*form->fileNames)[0].Get());
    const Ref<ostrac::StringDictionary> formHeaders = form->headers();
    const auto& headers = formHeaders->Entries();
    // An assertion rather than an expectation, because the lines below index the first entry.
    ASSERT_EQ(1u, headers.size());
    EXPECT_EQ("Content-Type", TextOrNull(headers[0].first.Get()));
    EXPECT_EQ("application/x-www-form-urlencoded", TextOrNull(headers[0].second.Get()));
}

TEST_F(WWWScripts, EachFormDrawsItsOwnAlphanumericBoundary)
{
    Ref<WWWForm> first = WWWForm::Create();
    Ref<WWWForm> second = WWWForm::Create();
    const std::string a = Bytes(first->boundary);
    EXPECT_EQ(40u, a.size());
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
    EXPECT_NE(a, Bytes(second->boundary));
}

TEST_F(WWWScripts, TranscoderTablesAndEscapes)
{
    using MoxelEngine::WWWTranscoder;
    // A space is written as "_", so a real underscore has to be escaped as "=5F" to stay distinct,
    // and "=" itself becomes "=3D" because it starts an escape.
    EXPECT_EQ("A_B=3D=5F",
              TextOrNull(WWWTranscoder::QPEncode("A B=_"_str.Get(), ostrac::Encoding::UTF8().Get()).Get()));
    // The high half of 0xAF is 10 and picks "a"; the low half is 15 and picks "F". The one capital
    // in the table proves that the digits come from the table passed in.
    EXPECT_EQ("aF", Bytes(WWWTranscoder::Byte2Hex(0xAF, ByteArray("0123456789abcdeF"))));
    // 0xFF needs entry 15, but this table has only four, so the lookup raises instead of reading
    // past the end.
    EXPECT_EQ((RaisedException{"System.IndexOutOfRangeException", "Index was outside the bounds of the array."}),
              RaisedBy([] { WWWTranscoder::Byte2Hex(0xFF, ByteArray("0123")); }));
    // Space (0x20) and tilde (0x7E) are the two ends of the printable range; 0x7F, just above it,
    // already counts as not clean.
    EXPECT_TRUE(WWWTranscoder::SevenBitClean(ByteArray(" ~")));
    EXPECT_FALSE(WWWTranscoder::SevenBitClean(ByteArray("\x7f")));

    EXPECT_EQ(nullptr, ScriptWWW::EscapeURL(nullptr).Get());
    // Empty text gives empty text even with a null encoding, whereas non-empty text with a null
    // encoding gives null.
    EXPECT_EQ("", TextOrNull(ScriptWWW::EscapeURL(""_str.Get(), nullptr).Get()));
    EXPECT_EQ(nullptr, ScriptWWW::EscapeURL("a"_str.Get(), nullptr).Get());
    EXPECT_EQ("a+b%2fc", TextOrNull(ScriptWWW::EscapeURL("a b/c"_str.Get()).Get()));
}

TEST_F(WWWScripts, HeaderBlocksParseIntoUpperCaseKeys)
{
    struct Case
    {
        const char* block;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // The cases fix several rules. A header without a value gets no entry, a status line counts
    // only when it comes first, and a lone carriage return also ends a line. "Server" and "server"
    // fold into one key, whose later value "b" wins.
    const Case cases[] = {
        {"HTTP/1.1 200 OK\nContent-Type: text/html; charset=ISO-8859-1\nX-Empty:",
         {{"STATUS", "HTTP/1.1 200 OK"}, {"CONTENT-TYPE", "text/html; charset=ISO-8859-1"}}},
        {"Server: a\r\nHTTP/1.1 404 Not Found\r\nserver: b",
         {{"SERVER", "b"}}},
        {"HTTP/1.1 200 OK\rHTTP/1.1 302 Found", {{"STATUS", "HTTP/1.1 200 OK"}}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        Ref<ostrac::StringDictionary> parsed = ScriptWWW::ParseHTTPHeaderString(String::Create(c.block).Get());
        // The pairs go into a vector, so the comparison also covers the order of the entries and
        // their number.
        std::vector<std::pair<std::string, std::string>> entries;
        for (const auto& [key, value] : parsed->Entries())
            entries.emplace_back(TextOrNull(key.Get()), TextOrNull(value.Get()));
        EXPECT_EQ(c.expected, entries) << c.block;
    }
    EXPECT_EQ((RaisedException{"System.ArgumentException", "input was null to ParseHTTPHeaderString"}),
              RaisedBy([] { ScriptWWW::ParseHTTPHeaderString(nullptr); }));
}

TEST_F(WWWScripts, TextIsDecodedByTheResponsesCharsetFromAFixedSet)
{
    struct Case
    {
        const char* contentType;
        std::string body;
        const char* text;
        const char* logged;
    };
    // In windows-1252 the byte 0x80 is the euro sign, which tells it apart from Latin-1. For
    // 'ISO-8859-1' in single quotes, the opening quote is dropped but the closing quote and the
    // space after it stay in the name. That name is not supported, so the body is read as UTF-8
    // and the name logged; a control byte in a name is logged as a visible escape.
    const Case cases[] = {
        {"text/html; charset=ISO-8859-1", "caf\xe9", "caf\xc3\xa9", nullptr},
        {"text/plain; charset=utf-8;format=flowed", "caf\xc3\xa9", "caf\xc3\xa9", nullptr},
        {"text/plain; CHARSET = \"windows-1252\"", "\x80", "\xe2\x82\xac", nullptr},
        {"text/plain", "caf\xc3\xa9", "caf\xc3\xa9", nullptr},
        {"text/plain; charset='ISO-8859-1' ; q", "caf\xc3\xa9", "caf\xc3\xa9",
         "Unsupported encoding: 'ISO-8859-1' '"},
        {"text/plain; charset=ebcdic\x01x", "ok", "ok", "Unsupported encoding: 'ebcdic\\x01x'"},
        {"text/plain; charset=/etc/passwd", "ok", "ok", "Unsupported encoding: '/etc/passwd'"},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps the count of one from including messages of earlier
        // cases.
        LogCapture log(LogCaptureHooks::kConsole);
        EXPECT_EQ(c.text, TextOfPage(c.contentType, c.body)) << c.contentType;
        if (c.logged != nullptr)
        {
            EXPECT_EQ(1u, log.Count(c.logged)) << c.contentType << "\n" << log.Text();
        }
    }
}

TEST_F(WWWScripts, AnUnsupportedCharsetsNameIsCutInTheLog)
{
    LogCapture log(LogCaptureHooks::kConsole);
    // Must be longer than kLoggedEncodingNameLength, or nothing would be cut. The two counts below
    // pin the cut from both sides: that many letters are logged, and one more is not.
    const std::string name(300, 'z');
    EXPECT_EQ("ok", TextOfPage("text/plain; charset=" + name, "ok"));
    EXPECT_EQ(1u, log.Count("Unsupported encoding: '" + std::string(kLoggedEncodingNameLength, 'z') + "'"));
    EXPECT_EQ(0u, log.Count(std::string(kLoggedEncodingNameLength + 1, 'z')));
}

TEST_F(WWWScripts, ACoroutineYieldingARequestResumesWhenItIsDone)
{
    Page page(200, "text/plain", "news");
    // The four bytes of "news" go out in pieces of two with a delay, so the request is still
    // running when the first frame has passed.
    page.pieceBytes = 2;
    page.pieceDelay = std::chrono::milliseconds(30);
    m_Server.SetPage("/news", page);
    Moxel::GameObject& holder = MakeGameObject("Holder");
    MonoBehaviour& behaviour = AddScript<wwwscripts::Downloader>(holder);
    auto& downloader = InstanceOf<wwwscripts::Downloader>(behaviour);
    downloader.request = Get("/news");
    // The request has to be assigned by now, as Fetch hands it to the scheduler at its yield.
    downloader.StartCoroutine(downloader.Fetch());
    RunFrame();
    EXPECT_FALSE(downloader.request->isDone());
    // Searches the whole journal, so the check does not depend on what else was noted or how often
    // it is asked.
    const auto resumed = [] {
        const std::vector<std::string>& journal = Journal();
        return std::find(journal.begin(), journal.end(), "resumed") != journal.end();
    };
    EXPECT_FALSE(resumed()) << "it waits while the body arrives";
    // Each round also runs a frame, because coroutines are resumed by frames; pumping the
    // connections alone would finish the request and leave the coroutine waiting.
    ASSERT_TRUE(PumpConnectionsUntil(resumed, [&] { RunFrame(); }));
    EXPECT_TRUE(downloader.request->isDone());
    EXPECT_EQ("news", TextOrNull(downloader.request->text().Get()));
}

TEST_F(WWWScripts, AFormPostsItsBodyWithItsContentType)
{
    m_Server.SetPage("/form", Page(200, "text/plain", "thanks"));
    Ref<WWWForm> form = WWWForm::Create();
    form->AddField("a"_str.Get(), "1"_str.Get());
    form->AddField("b"_str.Get(), "2"_str.Get());
    Ref<ScriptWWW> request = ScriptWWW::Create(URL("/form").Get(), form.Get());
    ASSERT_TRUE(Finish(*request));
    const auto received = m_Server.ReceivedRequests();
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ("POST", received[0].method);
    EXPECT_EQ("a=1&b=2", received[0].body);
    EXPECT_EQ("application/x-www-form-urlencoded", received[0].Header("Content-Type"));
    // Only the class name is compared here, not the message. The count below is still the one
    // request posted above, so the failed call added none.
    EXPECT_EQ(kNullReference.className,
              RaisedBy([&] { ScriptWWW::Create(URL("/form").Get(), nullptr); }).className);
    EXPECT_EQ(1, m_Server.RequestCount()) << "a null form sends nothing";
}

TEST_F(WWWScripts, HeaderPairsSendOnlyWholePairsAndNothingThatCouldInject)
{
    m_Server.SetPage("/h", Page(200, "text/plain", "ok"));
    const std::string url = m_Server.URL("/h");
    // Built empty and then started through InitWWW, which takes the header array directly.
    Ref<ScriptWWW> paired = ostrac::New<ScriptWWW>();
    // Three strings make one whole pair and a name without a value. "X-Shelf" is sent with
    // "poetry", while "X-Lone" is left out and does not fail the request.
    paired->InitWWW(String::Create(url.c_str()).Get(), nullptr, Strings({"X-Shelf", "poetry", "X-Lone"}));
    ASSERT_TRUE(Finish(*paired));
    auto received = m_Server.ReceivedRequests();
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ("poetry", received[0].Header("X-Shelf"));
    EXPECT_FALSE(received[0].Header("X-Lone").has_value());
    // No pair names this header, so it is one the request adds by itself.
    EXPECT_EQ("5.1.1f1", received[0].Header("X-Moxel-Version"));

    Ref<ScriptWWW> injecting = ostrac::New<ScriptWWW>();
    // The line break inside the value would end the X-Shelf header and start a second one, so the
    // request is refused on creation: it is already done, with an error, before any connection is
    // pumped.
    injecting->InitWWW(String::Create(url.c_str()).Get(), nullptr, Strings({"X-Shelf", "a\r\nX-Evil: 1"}));
    EXPECT_TRUE(injecting->isDone());
    EXPECT_NE("<null>", TextOrNull(injecting->error().Get()));
    // Gives the connections a turn before counting; without it, a request wrongly queued would not
    // yet have reached the server and the count would prove nothing.
    WWWConnectionsPerform();
    EXPECT_EQ(1, m_Server.RequestCount()) << "the refused request is never sent";
}

TEST_F(WWWScripts, BytesAreEmptyWhileRunningAndWhatArrivedAfterAnError)
{
    Page stalled(200, "text/plain", "late");
    // The server answers with headers and then holds back the body, which keeps the request
    // running for as long as the test needs.
    stalled.stallsAfterHeaders = true;
    m_Server.SetPage("/stalled", stalled);
    Page cut(200, "text/plain", "partial");
    // The page announces 100 bytes but has only the seven of "partial", so the transfer ends
    // short. That gives an error together with a body that did arrive.
    cut.announcedLength = 100;
    m_Server.SetPage("/cut", cut);

    Ref<ScriptWWW> running = Get("/stalled");
    // Waits for the server to have the request, so that the checks below look at a transfer under
    // way and not at one still to be sent.
    ASSERT_TRUE(PumpConnectionsUntil([&] { return m_Server.RequestCount() == 1; }));
    const Array<uint8_t> whileRunning = running->bytes();
    // The array has to exist and be empty; a running request gives no null here.
    ASSERT_TRUE(static_cast<bool>(whileRunning));
    EXPECT_EQ(0, whileRunning.Length());
    EXPECT_EQ(nullptr, running->error().Get());

    Ref<ScriptWWW> failed = Get("/cut");
    ASSERT_TRUE(Finish(*failed));
    EXPECT_NE("<null>", TextOrNull(failed->error().Get()));
    EXPECT_EQ("partial", Bytes(failed->bytes()));
    // This request would never finish by itself, so it is ended here.
    running->Dispose();
}

TEST_F(WWWScripts, ErrorsAndHeadersOfAMissingPage)
{
    // No page is set for this path, so the server answers 404. The two checks that follow need the
    // request unfinished and therefore come before any pumping.
    Ref<ScriptWWW> request = Get("/missing");
    EXPECT_EQ((RaisedException{"MoxelEngine.MoxelException", "WWW is not finished downloading yet"}),
              RaisedBy([&] { request->responseHeaders(); }));
    // This message says "ready" where the one for the headers says "finished"; scripts can see
    // both texts, so they are checked separately.
    EXPECT_EQ((RaisedException{"MoxelEngine.MoxelException", "WWW is not ready downloading yet"}),
              RaisedBy([&] { request->text(); }));
    ASSERT_TRUE(Finish(*request));
    // A 404 is reported as an error made of code and reason, yet its headers stay readable and its
    // progress still reaches 1.
    EXPECT_EQ("404: Not Found", TextOrNull(request->error().Get()));
    Ref<ostrac::StringDictionary> headers = request->responseHeaders();
    Ref<String> status;
    ASSERT_TRUE(headers->TryGetValue("STATUS"_str, status));
    EXPECT_EQ("HTTP/1.1 404 Not Found", TextOrNull(status.Get()));
    EXPECT_EQ(1.0f, request->progress());
}

TEST_F(WWWScripts, OnlyWebURLsAreFetched)
{
    // Other schemes end like a failed download: the request becomes done, has an error and gives
    // an empty body instead of raising.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/"})
    {
        Ref<ScriptWWW> request = ScriptWWW::Create(String::Create(url).Get());
        ASSERT_TRUE(Finish(*request)) << url;
        EXPECT_NE("<null>", TextOrNull(request->error().Get())) << url;
        EXPECT_EQ(0, request->bytes().Length()) << url;
    }
}

TEST_F(WWWScripts, DisposeAbortsAtOnceAndEveryLaterCallRaises)
{
    Page stalled(200, "text/plain", "late");
    stalled.stallsAfterHeaders = true;
    m_Server.SetPage("/stalled", stalled);
    Ref<ScriptWWW> request = Get("/stalled");
    // The transfer must be under way before Dispose, or the drop from one running connection to
    // none would not show an abort.
    ASSERT_TRUE(PumpConnectionsUntil([&] { return m_Server.RequestCount() == 1; }));
    EXPECT_EQ(1, WWWConnectionsRunning());
    request->Dispose();
    EXPECT_EQ(0, WWWConnectionsRunning()) << "the transfer stopped without another frame";
    // Destroying again after Dispose is allowed and does nothing visible, unlike the members
    // listed next.
    EXPECT_EQ(kNothingRaised, RaisedBy([&] { request->DestroyWWW(true); }));

    // Each call is wrapped so that it runs inside RaisedBy; the name only labels a failure.
    const std::pair<const char*, std::function<void()>> members[] = {
        {"bytes", [&] { request->bytes(); }},
        {"error", [&] { request->error(); }},
        {"isDone", [&] { request->isDone(); }},
        {"progress", [&] { request->progress(); }},
        {"responseHeadersString", [&] { request->responseHeadersString(); }},
        {"texture", [&] { request->texture(); }},
        {"assetBundle", [&] { request->assetBundle(); }},
    };
    for (const auto& [name, call] : members)
        EXPECT_EQ(kDisposed, RaisedBy(call)) << name;
}

TEST_F(WWWScripts, ADownloadedImageBecomesATextureAndABrokenOneTheErrorImage)
{
    // Only the size of the image matters, since the test compares width and height and not pixels.
    Image image(3, 2, kTexFormatRGBA32);
    DynamicArray<uint8_t> png(kMemTempAllocId);
    ASSERT_TRUE(EncodeImageToPNG(image, png));
    const std::string pngBytes(png.begin(), png.end());
    std::string broken = pngBytes;
    // A PNG starts with an 8-byte signature, then the 4-byte length and 4-byte type of its first
    // chunk, so the width begins at byte 16, high byte first. The width 3 becomes 0x7F000003, or
    // 2130706435.
    broken[16] = '\x7f';  // the width's top byte: a huge image with a bad checksum
    m_Server.SetPage("/cover.png", Page(200, "image/png", pngBytes));
    m_Server.SetPage("/broken.png", Page(200, "image/png", broken));
    struct Case
    {
        const char* path;
        int width;
        int height;
    };
    for (const Case& c : {Case{"/cover.png", 3, 2}, Case{"/broken.png", kErrorImageSize, kErrorImageSize}})
    {
        Ref<ScriptWWW> request = Get(c.path);
        // Unlike text, asking for the texture too early does not raise; it gives the error image.
        Ref<MoxelEngine::Texture2D> early = request->texture();
        // Every call to texture makes a new native object, so the early one and the final one are
        // both registered for destruction.
        Texture2D* earlyNative = Kept(early);
        ASSERT_NE(nullptr, earlyNative);
        EXPECT_EQ(kErrorImageSize, earlyNative->GetDataWidth()) << "not done yet";
        ASSERT_TRUE(Finish(*request));
        Ref<MoxelEngine::Texture2D> texture = request->texture();
        Texture2D* native = Kept(texture);
        ASSERT_NE(nullptr, native) << c.path;
        EXPECT_EQ(c.width, native->GetDataWidth()) << c.path;
        EXPECT_EQ(c.height, native->GetDataHeight()) << c.path;
        EXPECT_NE(early.Get(), texture.Get()) << "each call makes a new texture";
    }
}

TEST_F(WWWScripts, ACacheIndexCrossesWithACopyOfItsName)
{
    MoxelEngine::CacheIndex index{"shelf.bundle"_str, 4096, 7};
    // The native form holds the name as a C string of its own, which stays valid until
    // ReleaseCacheIndexNative is called; each converted index needs that call.
    MoxelEngine::CacheIndexNative native = MoxelEngine::CacheIndexToNative(index);
    ASSERT_NE(nullptr, native.name);
    EXPECT_STREQ("shelf.bundle", native.name);
    // Converted back while the native name is still held, since the release below takes it away.
    const MoxelEngine::CacheIndex back = MoxelEngine::CacheIndexFromNative(native);
    EXPECT_EQ("shelf.bundle", TextOrNull(back.name.Get()));
    EXPECT_EQ(4096, back.bytesUsed);
    EXPECT_EQ(7, back.expires);
    MoxelEngine::ReleaseCacheIndexNative(native);
    // The release also clears the pointer in the caller's struct, so no stale name is left to
    // read.
    EXPECT_EQ(nullptr, native.name);
    // An index without a name converts to a null pointer, not to an empty string.
    EXPECT_EQ(nullptr, MoxelEngine::CacheIndexToNative({}).name);
}
