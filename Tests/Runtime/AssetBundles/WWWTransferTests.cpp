// Downloads through WWW::Create against the loopback server, pumped the way
// the frame loop pumps them: requests and what the server receives, the
// response as the request keeps it, errors, progress, credentials, abort,
// stalls, coded bodies, redirects, and the caps that keep outside input
// from steering the transfer.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/URLLoading/WWWConnection.h"
#include "Runtime/AssetBundles/iPhoneWWW.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/DownloadTestSupport.h"
#include "Tests/Support/LoopbackHTTPServer.h"
#include "Tests/Support/TestCertificateAuthority.h"

namespace
{
using Page = LoopbackHTTPServer::Page;

// A null body with length -1 stands for no body, which makes the request a GET.
WWWHolder Get(const std::string& url, const WWWHeaders& headers = {})
{
    return WWWHolder(WWW::Create(url.c_str(), nullptr, -1, headers));
}

// The body goes in as a pointer and a length, so an empty string arrives as length 0 rather than
// as a null pointer, and it too must end up as a GET.
WWWHolder Post(const std::string& url, const std::string& body, const WWWHeaders& headers = {})
{
    return WWWHolder(
        WWW::Create(url.c_str(), body.data(), static_cast<int32_t>(body.size()), headers));
}

// The data may be null when nothing has arrived, and that reads as an empty string here. The size
// is passed explicitly, so zero bytes inside a body do not cut it short.
std::string DataOf(WWW& request)
{
    const uint8_t* data = request.GetData();
    return data == nullptr ? "" : std::string(reinterpret_cast<const char*>(data), request.GetSize());
}

// A request without an error gives a null pointer, which must not reach the std::string
// constructor. Tests therefore compare with "" to say that there was no error.
std::string ErrorOf(WWW& request) { return request.GetError() != nullptr ? request.GetError() : ""; }

// The body goes out in pieces 20 ms apart, so that pumping can observe the request between them.
// For example, 4000 bytes in pieces of 1000 make four pieces. Tests that need another pace
// overwrite pieceDelay afterwards.
Page SlowPage(std::string body, size_t pieceBytes)
{
    Page page(200, "text/plain", std::move(body));
    page.pieceBytes = pieceBytes;
    page.pieceDelay = std::chrono::milliseconds(20);
    return page;
}

// The text compressed by zlib with those window bits (gzip or zlib framing).
std::string Compressed(const std::string& text, int windowBits)
{
    // The zeroed struct leaves the allocator fields null, which tells zlib to use its own
    // allocation functions.
    z_stream stream = {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the output can take, so the single deflate call with
    // Z_FINISH below writes the whole stream without a loop.
    std::string coded(deflateBound(&stream, text.size()), '\0');
    // zlib's input pointer is not const by default, hence the cast; deflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(coded.data());
    stream.avail_out = static_cast<uInt>(coded.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case, so it is cut to the bytes really written. Leftover
    // zeros would otherwise be sent as part of the body.
    coded.resize(stream.total_out);
    deflateEnd(&stream);
    return coded;
}

// Starts a GET of a page that the server holds back (before answering, or
// after its headers) and returns once the server has the request.
WWWHolder StartHeldRequest(LoopbackHTTPServer& server, bool stallsAfterHeaders)
{
    Page page(200, "text/plain", "late");
    // Just one of the two flags is set: the server either sends nothing at all, or sends the
    // headers and then stops.
    page.heldBack = !stallsAfterHeaders;
    page.stallsAfterHeaders = stallsAfterHeaders;
    server.SetPage("/held", page);
    WWWHolder request = Get(server.URL("/held"));
    // The transfer moves only while the connections are pumped, so the wait for the server to
    // receive the request has to pump them.
    EXPECT_TRUE(PumpConnectionsUntil([&] { return server.RequestCount() == 1; }));
    EXPECT_TRUE(server.WaitForHeldRequest());
    return request;
}

class WWWTransfer : public ::testing::Test
{
protected:
    // The settings last as long as the fixture, so they cover the whole test body. A test that
    // needs other limits declares a second scope of its own, which ends before this one.
    ScopedTestURLSettings m_Settings;
};
}  // namespace

TEST_F(WWWTransfer, AGetSendsItsHeadersAndTheVersionAndReportsProgressOnTheWay)
{
    LoopbackHTTPServer server;
    server.SetPage("/shelf", SlowPage(std::string(4000, 'b'), 1000));
    // The second header tries to set the engine's version itself; the last check of this test
    // shows that the given "0.0" does not reach the server.
    WWWHolder request = Get(server.URL("/shelf"), {{"X-Shelf", "poetry"}, {"X-Moxel-Version", "0.0"}});
    std::vector<float> progress;
    // The callback samples progress while the transfer is pumped. Four pieces 20 ms apart leave
    // time for samples between 0 and 1.
    ASSERT_TRUE(PumpUntilDone(*request, [&] { progress.push_back(request->GetProgress()); }));

    EXPECT_EQ("", ErrorOf(*request));
    EXPECT_EQ(std::string(4000, 'b'), DataOf(*request));
    EXPECT_EQ(1.0f, request->GetProgress());
    // Both bounds are strict because a sample of 0 before the first piece, or of 1 at the end,
    // would not show any movement.
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0.0f && p < 1.0f; }))
        << "progress moves while the body arrives";
    // rfind with position 0 can match only at the start, so this checks that the status line comes
    // first in the recorded headers.
    EXPECT_EQ(0, request->GetResponseHeaders().rfind("Status: HTTP/1.1 200 OK\n", 0));
    EXPECT_NE(std::string::npos, request->GetResponseHeaders().find("Content-Type: text/plain\n"));

    const std::vector<LoopbackHTTPServer::Request> received = server.ReceivedRequests();
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ("GET", received[0].method);
    EXPECT_EQ("poetry", received[0].Header("X-Shelf"));
    EXPECT_EQ("5.1.1f1", received[0].Header("X-Moxel-Version")) << "the engine's version replaces a given one";
}

TEST_F(WWWTransfer, ABodyMakesAPostAndAnEmptyBodyAGet)
{
    struct Case
    {
        std::string body;
        const char* method;
        WWWHeaders headers;
    };
    // A POST's own length replaces a given one.
    const Case cases[] = {{"title=Dune&copies=2", "POST", {{"Content-Length", "999"}}}, {"", "GET", {}}};
    // Each case gets a server of its own, so the count of one received request holds for both. The
    // first body is 19 bytes long, and the server must see "19" instead of the given 999.
    for (const Case& c : cases)
    {
        LoopbackHTTPServer server;
        server.SetPage("/order", Page(200, "text/plain", "ok"));
        WWWHolder request = Post(server.URL("/order"), c.body, c.headers);
        ASSERT_TRUE(PumpUntilDone(*request));
        EXPECT_EQ("", ErrorOf(*request));
        const auto received = server.ReceivedRequests();
        ASSERT_EQ(1u, received.size());
        EXPECT_EQ(c.method, received[0].method) << c.body;
        EXPECT_EQ(c.body, received[0].body);
        if (!c.body.empty())
        {
            EXPECT_EQ(std::to_string(c.body.size()), received[0].Header("Content-Length"));
        }
    }
}

TEST_F(WWWTransfer, AnErrorStatusEndsTheRequestAndStillRecordsItsHeaders)
{
    LoopbackHTTPServer server;
    // No page is set for this path, and the server answers with 404. The error text is built from
    // the status code and its reason phrase.
    WWWHolder request = Get(server.URL("/missing"));
    ASSERT_TRUE(PumpUntilDone(*request));
    EXPECT_EQ("404: Not Found", ErrorOf(*request));
    EXPECT_EQ(0, request->GetResponseHeaders().rfind("Status: HTTP/1.1 404 Not Found\n", 0));
    EXPECT_EQ(1.0f, request->GetProgress());
}

TEST_F(WWWTransfer, WithoutALengthProgressStaysAtZeroUntilDone)
{
    LoopbackHTTPServer server;
    Page page = SlowPage(std::string(3000, 'n'), 1000);
    // Without a length there is no total to divide by, so the request cannot tell how far it is
    // until it ends.
    page.omitsContentLength = true;
    server.SetPage("/feed", page);
    WWWHolder request = Get(server.URL("/feed"));
    bool sawData = false;
    ASSERT_TRUE(PumpUntilDone(*request, [&] {
        // Progress becomes 1 when the request finishes, so the check for zero applies only to
        // samples taken before that.
        if (!request->IsDone())
        {
            sawData = sawData || request->GetSize() > 0;
            EXPECT_EQ(0.0f, request->GetProgress());
        }
    }));
    // Without this check the test would pass even if the callback never saw a partly received
    // body, and the zero progress above would prove nothing.
    EXPECT_TRUE(sawData) << "the body arrived in pieces";
    EXPECT_EQ(1.0f, request->GetProgress());
    EXPECT_EQ(3000u, request->GetSize());
}

TEST_F(WWWTransfer, CredentialsInTheURLAnswerTheFirstChallengeOnly)
{
    LoopbackHTTPServer server(LoopbackHTTPServer::Transport::TLS);
    Page page(200, "text/plain", "ledger");
    page.credentials = "clerk:quill";
    server.SetPage("/ledger", page);
    struct Case
    {
        const char* userAndPassword;
        const char* error;
        const char* data;
    };
    // With the right pair the page is delivered. With the wrong one the second 401 is final, and
    // the text that came with it is kept as the data.
    const Case cases[] = {{"clerk:quill", "", "ledger"}, {"clerk:wrong", "401: Unauthorized", "credentials needed"}};
    // The server counts requests across both cases, so each case looks only at the two entries it
    // added: 0 and 1 first, then 2 and 3.
    int requestsBefore = 0;
    for (const Case& c : cases)
    {
        WWWHolder request = Get(server.URLWithCredentials(c.userAndPassword, "/ledger"));
        ASSERT_TRUE(PumpUntilDone(*request));
        EXPECT_EQ(c.error, ErrorOf(*request)) << c.userAndPassword;
        EXPECT_EQ(std::string::npos, request->GetURL().find("clerk")) << "the URL is rebuilt without them";
        const auto received = server.ReceivedRequests();
        // A third request would mean that refused credentials were tried again. The assertion also
        // guards the indexing below.
        ASSERT_EQ(requestsBefore + 2, static_cast<int>(received.size())) << "asked once, answered once";
        EXPECT_FALSE(received[requestsBefore].Header("Authorization").has_value()) << "first asked without them";
        EXPECT_TRUE(received[requestsBefore + 1].Header("Authorization").has_value());
        requestsBefore = static_cast<int>(received.size());
    }
}

TEST_F(WWWTransfer, CancelAbortsAStalledRequestAtOnce)
{
    LoopbackHTTPServer server;
    // The server has sent its headers and then stopped, so the request cannot finish by itself and
    // only Cancel can end it.
    WWWHolder request = StartHeldRequest(server, true);
    const float progressBefore = request->GetProgress();
    request->Cancel();
    // Nothing is pumped between Cancel and this check, so Cancel itself must finish the request
    // and remove its connection.
    EXPECT_TRUE(request->IsDone()) << "done without another frame";
    EXPECT_EQ("Aborted", ErrorOf(*request));
    EXPECT_EQ(progressBefore, request->GetProgress());
    EXPECT_EQ(0, WWWConnectionsRunning());
    // Cancelling a request that is already done must leave its state and error as they are.
    request->Cancel();
    EXPECT_EQ("Aborted", ErrorOf(*request));
}

TEST_F(WWWTransfer, AnAnnouncedLengthIsNeverAllocatedAhead)
{
    // The body cap is lifted so only the buffer's sizing stands between the
    // announcement and an allocation far beyond any machine.
    ScopedTestURLSettings settings([](URLLoadingSettings& s) { s.maximumBodyBytes = uint64_t{1} << 50; });
    LoopbackHTTPServer server;
    Page page(200, "application/octet-stream", "first bytes");
    // The announced 2^42 bytes lie below the lifted cap of 2^50, so the length alone does not get
    // the response refused. Only 11 bytes are really sent.
    page.announcedLength = uint64_t{1} << 42;
    server.SetPage("/huge", page);
    WWWHolder request = Get(server.URL("/huge"));
    ASSERT_TRUE(PumpUntilDone(*request));
    EXPECT_NE("", ErrorOf(*request)) << "the server closed long before the length it announced";
    EXPECT_EQ("first bytes", DataOf(*request)) << "what arrived is kept";
}

TEST_F(WWWTransfer, BodiesAndHeadersPastTheirCapsFail)
{
    // The caps are tested in three ways: a body of 5000 bytes whose size shows only as it arrives,
    // the same body with its length announced, and a header of over 3000 bytes in front of a body
    // that is itself small enough.
    ScopedTestURLSettings settings([](URLLoadingSettings& s) {
        s.maximumBodyBytes = 1000;
        s.maximumHeaderBytes = 2000;
    });
    LoopbackHTTPServer server;
    Page unannounced(200, "text/plain", std::string(5000, 'x'));
    unannounced.omitsContentLength = true;
    Page announced(200, "text/plain", std::string(5000, 'x'));
    Page headers(200, "text/plain", "small");
    headers.headers.push_back("X-Padding: " + std::string(3000, 'p'));
    server.SetPage("/unannounced", unannounced);
    server.SetPage("/announced", announced);
    server.SetPage("/headers", headers);
    for (const char* path : {"/unannounced", "/announced", "/headers"})
    {
        WWWHolder request = Get(server.URL(path));
        ASSERT_TRUE(PumpUntilDone(*request)) << path;
        EXPECT_NE("", ErrorOf(*request)) << path;
        // How much is kept may differ between the three cases, from nothing up to the cap, so only
        // the upper bound is checked.
        EXPECT_LE(request->GetSize(), 1000u) << path;
    }
}

TEST_F(WWWTransfer, OnlyTheWebsSchemesAreSpokenRedirectsIncluded)
{
    LoopbackHTTPServer server;
    server.SetPage("/target", Page(200, "text/plain", "arrived"));
    Page toTarget(302, "text/plain", "");
    // This location has no scheme or host and must be resolved against the server that sent it.
    toTarget.headers.push_back("Location: /target");
    Page toFile(302, "text/plain", "");
    toFile.headers.push_back("Location: file:///etc/hostname");
    server.SetPage("/moved", toTarget);
    server.SetPage("/to-file", toFile);

    // An allowed redirect is followed first, so that the failures below are known to come from the
    // scheme and not from redirects as such.
    WWWHolder followed = Get(server.URL("/moved"));
    ASSERT_TRUE(PumpUntilDone(*followed));
    EXPECT_EQ("", ErrorOf(*followed));
    EXPECT_EQ("arrived", DataOf(*followed));

    // The first URL starts as an ordinary web request and turns into a file URL only through its
    // redirect; the others ask for a refused scheme directly. The ftp URL names the port of the
    // running server, so a closed port cannot be the reason for its failure.
    for (const std::string& url : {server.URL("/to-file"), std::string("file:///etc/hostname"),
                                  "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/"})
    {
        WWWHolder refused = Get(url);
        ASSERT_TRUE(PumpUntilDone(*refused)) << url;
        EXPECT_NE("", ErrorOf(*refused)) << url;
        EXPECT_EQ("", DataOf(*refused)) << url;
    }
}

TEST_F(WWWTransfer, AHeaderThatCouldInjectAnotherRefusesTheRequestUnsent)
{
    LoopbackHTTPServer server;
    // The five cases are a line break in the value, a zero byte in the value, a space in the name,
    // a colon in the name, and an empty name. The second value is built with an explicit length of
    // 3, because a plain literal would end at the zero byte.
    const WWWHeaders refused[] = {{{"X-Note", "a\r\nX-Evil: 1"}}, {{"X-Note", std::string("a\0b", 3)}},
                                  {{"Bad Name", "v"}}, {{"X-Note:", "v"}}, {{"", "v"}}};
    for (const WWWHeaders& headers : refused)
    {
        WWWHolder request = Get(server.URL("/"), headers);
        // The refusal happens inside Create: the request is done before any connection has been
        // pumped.
        EXPECT_TRUE(request->IsDone());
        EXPECT_NE("", ErrorOf(*request)) << headers.begin()->first;
    }
    // One round of pumping gives a request that was queued in spite of its error a chance to go
    // out before the server's count is checked.
    WWWConnectionsPerform();
    EXPECT_EQ(0, server.RequestCount());
}

TEST_F(WWWTransfer, AnUntrustedCertificateFails)
{
    LoopbackHTTPServer server(LoopbackHTTPServer::Transport::TLS);
    server.SetPage("/secure", Page(200, "text/plain", "sealed"));
    // This scope replaces the trusted certificates with that of an authority which did not sign
    // the server's certificate, so the chain cannot be verified.
    ScopedTestURLSettings untrusting([](URLLoadingSettings& s) {
        s.trustedCertificatesPEM = TestCertificateAuthority::Stranger().CertificatePEM();
    });
    WWWHolder request = Get(server.URL("/secure"));
    ASSERT_TRUE(PumpUntilDone(*request));
    EXPECT_NE("", ErrorOf(*request));
    // The handshake fails before any HTTP is spoken, so neither path nor headers reach the server.
    EXPECT_EQ(0, server.RequestCount());
}

TEST_F(WWWTransfer, ReleasingARunningRequestStopsItsTransfer)
{
    LoopbackHTTPServer server;
    WWWHolder request = StartHeldRequest(server, false);
    // This drops the test's own reference while the server still withholds its answer. The
    // connection has to go with it, without waiting for a response or for another pump.
    request.reset();
    EXPECT_EQ(0, WWWConnectionsRunning());
    // The held page is let go before the server itself is destroyed.
    server.Release();
}

TEST_F(WWWTransfer, AStalledTransferFailsOnceNoByteMovedForTheStallLimit)
{
    ScopedTestURLSettings settings([](URLLoadingSettings& s) { s.stallTimeout = std::chrono::milliseconds(150); });
    const std::string body(1000, 's');
    struct Case
    {
        const char* name;
        bool heldBack;
        size_t bytesBeforeStall;
    };
    // The stall is placed at three points of the exchange. In the last one 400 of the 1000 bytes
    // arrive first, and they must still be there after the failure.
    const Case cases[] = {
        {"before the response", true, 0}, {"after the headers", false, 0}, {"in the middle of the body", false, 400}};
    for (const Case& c : cases)
    {
        LoopbackHTTPServer server;
        Page page(200, "text/plain", body);
        page.heldBack = c.heldBack;
        page.stallsAfterHeaders = !c.heldBack;
        page.bytesBeforeStall = c.bytesBeforeStall;
        server.SetPage("/stall", page);
        WWWHolder request = Get(server.URL("/stall"));
        // The wait blocks this thread, so it is bounded to one second, well above the limit of
        // 0.15. Releasing the server is the way out for a wait that would otherwise hang.
        EXPECT_TRUE(FinishesWithin(
            std::chrono::seconds(1), [&] { request->WaitForCompletion(); }, [&] { server.Release(); }))
            << c.name;
        EXPECT_NE(std::string::npos, ErrorOf(*request).find("stalled")) << c.name << ": " << ErrorOf(*request);
        // The message gives the limit in seconds, so 150 ms reads as 0.15.
        EXPECT_NE(std::string::npos, ErrorOf(*request).find("0.15 seconds")) << ErrorOf(*request);
        EXPECT_EQ(c.bytesBeforeStall, request->GetSize()) << c.name << ": what arrived is kept";
        EXPECT_EQ(0, WWWConnectionsRunning());
    }
}

TEST_F(WWWTransfer, ASlowTransferThatKeepsMovingOutlastsTheStallLimit)
{
    ScopedTestURLSettings settings([](URLLoadingSettings& s) { s.stallTimeout = std::chrono::milliseconds(250); });
    LoopbackHTTPServer server;
    // Twelve pieces 30 ms apart: longer in all than the limit, never idle for it.
    Page page = SlowPage(std::string(1200, 't'), 100);
    page.pieceDelay = std::chrono::milliseconds(30);
    server.SetPage("/trickle", page);
    WWWHolder request = Get(server.URL("/trickle"));
    ASSERT_TRUE(PumpUntilDone(*request));
    EXPECT_EQ("", ErrorOf(*request));
    EXPECT_EQ(1200u, request->GetSize());
}

// The stall rule must look at how much arrives and not only at whether something did. One byte
// every 20 ms brings about 7 bytes in 150 ms, which counts as stalled, while the 100 bytes every
// 30 ms of the test above do not.
TEST_F(WWWTransfer, ATrickleOfSingleBytesIsAStall)
{
    ScopedTestURLSettings settings([](URLLoadingSettings& s) { s.stallTimeout = std::chrono::milliseconds(150); });
    LoopbackHTTPServer server;
    // A byte every 20 ms: the connection never idles for the limit, yet
    // the whole body would take 20 seconds.
    Page page = SlowPage(std::string(1000, 'b'), 1);
    page.pieceDelay = std::chrono::milliseconds(20);
    server.SetPage("/trickle", page);
    WWWHolder request = Get(server.URL("/trickle"));
    EXPECT_TRUE(FinishesWithin(
        std::chrono::seconds(1), [&] { request->WaitForCompletion(); }, [&] { server.Release(); }));
    EXPECT_NE(std::string::npos, ErrorOf(*request).find("stalled")) << ErrorOf(*request);
    EXPECT_EQ(0, WWWConnectionsRunning());
}

TEST_F(WWWTransfer, ACodedBodyReachesTheGameDecodedWithProgressWithinOne)
{
    std::string text;
    // The running number makes each line differ, so the compressed text stays large enough to be
    // sent in several pieces of 4096 bytes.
    for (int line = 0; text.size() < 200000; ++line)
        text += "Shelf " + std::to_string(line) + ": poetry, history, atlases\n";
    struct Case
    {
        const char* coding;
        int windowBits;
    };
    // zlib's window bits: 16 + 15 writes a gzip member, 15 a zlib stream.
    const Case cases[] = {{"gzip", 16 + MAX_WBITS}, {"deflate", MAX_WBITS}};
    for (const Case& c : cases)
    {
        LoopbackHTTPServer server;
        Page page = SlowPage(Compressed(text, c.windowBits), 4096);
        page.pieceDelay = std::chrono::milliseconds(2);
        page.headers.push_back(std::string("Content-Encoding: ") + c.coding);
        server.SetPage("/catalogue", page);
        WWWHolder request = Get(server.URL("/catalogue"));
        // The announced length counts compressed bytes while GetSize counts decoded ones. Dividing
        // one by the other would give a progress far above 1 for text that compresses this well,
        // so the largest sample is kept and checked.
        float largestProgress = 0.0f;
        ASSERT_TRUE(
            PumpUntilDone(*request, [&] { largestProgress = std::max(largestProgress, request->GetProgress()); }));
        EXPECT_EQ("", ErrorOf(*request)) << c.coding;
        EXPECT_EQ(text.size(), request->GetSize()) << c.coding;
        // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of 200000
        // characters.
        EXPECT_TRUE(DataOf(*request) == text) << c.coding << ": the body as the server meant it";
        EXPECT_LE(largestProgress, 1.0f) << c.coding;
        const auto received = server.ReceivedRequests();
        ASSERT_EQ(1u, received.size());
        // The header is optional, and the next line dereferences it, so its absence has to end the
        // test here.
        ASSERT_TRUE(received[0].Header("Accept-Encoding").has_value());
        EXPECT_NE(std::string::npos, received[0].Header("Accept-Encoding")->find(c.coding));
    }
}

TEST_F(WWWTransfer, TheURLAfterARedirectIsTheOneTheRequestWasMadeFor)
{
    LoopbackHTTPServer server;
    server.SetPage("/new-shelf", Page(200, "text/plain", "moved stock"));
    Page moved(301, "text/plain", "");
    moved.headers.push_back("Location: /new-shelf");
    server.SetPage("/old-shelf", moved);
    WWWHolder request = Get(server.URL("/old-shelf"));
    ASSERT_TRUE(PumpUntilDone(*request));
    EXPECT_EQ("moved stock", DataOf(*request)) << "the redirect was followed";
    // The request keeps the address it was given; the target of the redirect shows only in the
    // data.
    EXPECT_EQ(server.URL("/old-shelf"), request->GetURL());
}
