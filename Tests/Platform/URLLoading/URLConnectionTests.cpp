// URL loading against a server on 127.0.0.1: pages and statuses, transport
// failures, refused protocols, cancelling, credentials in the URL, and the
// helper that answers on a job-queue worker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/URLLoading/URLFetch.h"
#include "Platform/URLLoading/URLLoadingSettings.h"
#include "Runtime/Threading/JobScheduling.h"
#include "Runtime/Threading/Thread.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/LoopbackHTTPServer.h"
#include "Tests/Support/TestCertificateAuthority.h"

namespace
{
URLRequest Get(const std::string& url)
{
    URLRequest request;
    request.url = url;
    return request;
}
}  // namespace

TEST(URLFetch, AnswersPagesAndStatusesAndReportsTransportFailures)
{
    LoopbackHTTPServer server;
    server.SetPage("/books", {200, "text/plain", "three shelves", false});
    const URLFetchResult page = FetchURL(Get(server.URL("/books")));
    EXPECT_EQ("", page.error);
    EXPECT_EQ(200, page.response.statusCode);
    EXPECT_EQ("three shelves", page.data);
    EXPECT_EQ("text/plain", page.response.contentType);

    const URLFetchResult missing = FetchURL(Get(server.URL("/nowhere")));
    EXPECT_EQ("", missing.error) << "an HTTP error status is an answer";
    EXPECT_EQ(404, missing.response.statusCode);

    // A status line without a code is no answer, whatever follows it.
    LoopbackHTTPServer::Page noStatus(200, "text/plain", "not a page");
    noStatus.rawHeaderBlock = "HTTP/20\r\n\r\n";
    server.SetPage("/nostatus", noStatus);
    const URLFetchResult garbled = FetchURL(Get(server.URL("/nostatus")));
    EXPECT_NE("", garbled.error);
    EXPECT_EQ(0, garbled.response.statusCode);
    EXPECT_EQ("", garbled.data);

    // A port nobody listens on: connect to the server's port after it is gone.
    std::string closedURL;
    {
        LoopbackHTTPServer gone;
        closedURL = gone.URL("/");
    }
    const URLFetchResult refused = FetchURL(Get(closedURL));
    EXPECT_NE("", refused.error);
    EXPECT_EQ(0, refused.response.statusCode);
}

TEST(URLFetch, SpeaksOnlyTheWebProtocols)
{
    const char* urls[] = {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "dict://127.0.0.1/"};
    for (const char* url : urls)
    {
        const URLFetchResult result = FetchURL(Get(url));
        EXPECT_NE("", result.error) << url;
        EXPECT_EQ("", result.data) << url;
    }
}

TEST(URLFetch, ACancelFlagEndsATransferInProgress)
{
    LoopbackHTTPServer server;
    server.SetPage("/slow", {200, "text/plain", "late", true});
    std::atomic<bool> cancel{false};
    URLFetchResult result;
    std::thread loader([&] { result = FetchURL(Get(server.URL("/slow")), &cancel); });
    ASSERT_TRUE(server.WaitForHeldRequest());
    cancel = true;
    const bool finished = FinishesWithin(kBoundedWait, [&] { loader.join(); }, [&] { server.Release(); });
    EXPECT_TRUE(finished) << "the transfer ends without the server's answer";
    server.Release();
    EXPECT_NE("", result.error);
    EXPECT_EQ("", result.data);
}

TEST(URLFetch, AStalledTransferEndsAtTheStallLimit)
{
    URLLoadingSettings settings = GetURLLoadingSettings();
    const URLLoadingSettings before = settings;
    settings.stallTimeout = std::chrono::milliseconds(150);
    SetURLLoadingSettings(settings);
    LoopbackHTTPServer server;
    LoopbackHTTPServer::Page page(200, "text/plain", std::string(800, 'p'));
    page.stallsAfterHeaders = true;
    page.bytesBeforeStall = 300;
    server.SetPage("/stall", page);
    URLFetchResult result;
    const bool finished = FinishesWithin(
        std::chrono::seconds(1), [&] { result = FetchURL(Get(server.URL("/stall"))); }, [&] { server.Release(); });
    SetURLLoadingSettings(before);
    EXPECT_TRUE(finished) << "the stall ends the transfer without the server's help";
    EXPECT_NE(std::string::npos, result.error.find("stalled")) << result.error;
    EXPECT_EQ(std::string(300, 'p'), result.data);
}

TEST(URLFetch, AServerThatNeverAnswersOrTricklesEndsAtTheStallLimit)
{
    URLLoadingSettings settings = GetURLLoadingSettings();
    const URLLoadingSettings before = settings;
    settings.stallTimeout = std::chrono::milliseconds(150);
    SetURLLoadingSettings(settings);
    struct Case
    {
        const char* name;
        bool heldBack;
        size_t pieceBytes;
    };
    // One byte every 20 ms keeps the connection busy but never makes progress.
    const Case cases[] = {{"accepts and never answers", true, 0}, {"sends a byte at a time", false, 1}};
    for (const Case& c : cases)
    {
        LoopbackHTTPServer server;
        LoopbackHTTPServer::Page page(200, "text/plain", std::string(1000, 't'), c.heldBack);
        page.pieceBytes = c.pieceBytes;
        page.pieceDelay = std::chrono::milliseconds(20);
        server.SetPage("/slow", page);
        URLFetchResult result;
        EXPECT_TRUE(FinishesWithin(
            std::chrono::seconds(1), [&] { result = FetchURL(Get(server.URL("/slow"))); }, [&] { server.Release(); }))
            << c.name;
        EXPECT_NE(std::string::npos, result.error.find("stalled")) << c.name << ": " << result.error;
        EXPECT_GT(1000u, result.data.size()) << c.name;
    }
    SetURLLoadingSettings(before);
}

TEST(URLFetch, ABodyPastTheLimitFailsKeepingNoMoreThanTheLimit)
{
    URLLoadingSettings settings = GetURLLoadingSettings();
    const URLLoadingSettings before = settings;
    settings.maximumBodyBytes = 1000;
    SetURLLoadingSettings(settings);
    struct Case
    {
        const char* name;
        bool omitsLength;
        size_t pieceBytes;
    };
    const Case cases[] = {
        {"announced", false, 0}, {"without a length", true, 0}, {"in pieces, unannounced", true, 300}};
    for (const Case& c : cases)
    {
        LoopbackHTTPServer server;
        LoopbackHTTPServer::Page page(200, "text/plain", std::string(5000, 'b'));
        page.omitsContentLength = c.omitsLength;
        page.pieceBytes = c.pieceBytes;
        server.SetPage("/large", page);
        const URLFetchResult result = FetchURL(Get(server.URL("/large")));
        EXPECT_NE("", result.error) << c.name;
        EXPECT_GE(1000u, result.data.size()) << c.name;
    }
    LoopbackHTTPServer server;
    server.SetPage("/fits", {200, "text/plain", std::string(1000, 'f'), false});
    const URLFetchResult fits = FetchURL(Get(server.URL("/fits")));
    SetURLLoadingSettings(before);
    EXPECT_EQ("", fits.error) << "a body of exactly the limit";
    EXPECT_EQ(1000u, fits.data.size());
}

TEST(URLFetch, CredentialsInTheURLAnswerTheFirstChallengeOnly)
{
    LoopbackHTTPServer server;
    LoopbackHTTPServer::Page ledger(200, "text/plain", "ledger");
    ledger.credentials = "clerk:quill";
    server.SetPage("/ledger", ledger);
    // Redirects on the same host carry nothing either until a challenge.
    LoopbackHTTPServer::Page hop(302, "text/plain", "");
    hop.headers.push_back("Location: /ledger");
    server.SetPage("/hop", hop);
    struct Case
    {
        const char* userAndPassword;
        const char* path;
        long status;
        const char* data;
        // The request of the conversation that answers the challenge.
        size_t answering;
    };
    const Case cases[] = {{"clerk:quill", "/ledger", 200, "ledger", 1},
                          {"clerk:wrong", "/ledger", 401, "credentials needed", 1},
                          {"clerk:quill", "/hop", 200, "ledger", 2}};
    size_t requestsBefore = 0;
    for (const Case& c : cases)
    {
        const URLFetchResult result = FetchURL(Get(server.URLWithCredentials(c.userAndPassword, c.path)));
        EXPECT_EQ("", result.error) << c.userAndPassword << c.path;
        EXPECT_EQ(c.status, result.response.statusCode) << c.userAndPassword << c.path;
        EXPECT_EQ(c.data, result.data) << c.userAndPassword << c.path;
        EXPECT_EQ(std::string::npos, result.response.url.find("clerk")) << "the URL is rebuilt without them";
        const auto received = server.ReceivedRequests();
        ASSERT_EQ(requestsBefore + c.answering + 1, received.size()) << c.userAndPassword << c.path;
        for (size_t index = requestsBefore; index < received.size(); ++index)
            EXPECT_EQ(index == requestsBefore + c.answering, received[index].Header("Authorization").has_value())
                << c.userAndPassword << c.path << " request " << index - requestsBefore;
        requestsBefore = received.size();
    }
}

TEST(URLConnection, TheHandlerRunsOnAWorkerWithTheAnswer)
{
    CreateJobQueue();
    if (GetJobWorkerCount() == 0)
    {
        DestroyJobQueue();
        GTEST_SKIP() << "one processor: no worker to run on";
    }
    LoopbackHTTPServer server;
    server.SetPage("/stock", {200, "text/plain", "12 books", false});
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id handlerThread;
    URLResponse response;
    std::string data = "unset";
    std::string error = "unset";
    std::atomic<bool> handled{false};
    JobFence fence;
    CustomSendAsynchronousRequest(Get(server.URL("/stock")), fence,
                                  [&](const URLResponse& answered, const std::string& bytes, const std::string& why) {
                                      handlerThread = std::this_thread::get_id();
                                      response = answered;
                                      data = bytes;
                                      error = why;
                                      handled = true;
                                  });
    // Not synced at once: a thread waiting on a fence may run the job itself.
    const auto deadline = std::chrono::steady_clock::now() + kBoundedWait;
    while (!handled && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(handled.load());
    SyncJobFence(fence);
    EXPECT_EQ(200, response.statusCode);
    EXPECT_EQ("12 books", data);
    EXPECT_EQ("", error);
    EXPECT_NE(caller, handlerThread);
    DestroyJobQueue();
}

TEST(URLFetch, TLSPeersAreTrustedOnlyThroughTheConfiguredAuthority)
{
    LoopbackHTTPServer server(LoopbackHTTPServer::Transport::TLS);
    server.SetPage("/secure", {200, "text/plain", "sealed", false});
    const URLLoadingSettings before = GetURLLoadingSettings();

    URLLoadingSettings stranger = before;
    stranger.trustedCertificatesPEM = TestCertificateAuthority::Stranger().CertificatePEM();
    SetURLLoadingSettings(stranger);
    const URLFetchResult untrusted = FetchURL(Get(server.URL("/secure")));
    EXPECT_NE("", untrusted.error) << "another authority's trust does not cover the server";
    EXPECT_EQ("", untrusted.data);

    URLLoadingSettings trusting = before;
    trusting.trustedCertificatesPEM = TestCertificateAuthority::Get().CertificatePEM();
    SetURLLoadingSettings(trusting);
    const URLFetchResult trusted = FetchURL(Get(server.URL("/secure")));
    SetURLLoadingSettings(before);
    EXPECT_EQ("", trusted.error);
    EXPECT_EQ("sealed", trusted.data);
    EXPECT_EQ(1, server.RequestCount()) << "the untrusted attempt never got to send its request";
}
