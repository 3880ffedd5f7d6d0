// A small HTTP/1.1 server on 127.0.0.1 for tests of URL loading, over plain
// TCP or over TLS with a certificate issued at test time (see
// TestCertificateAuthority). Each path answers with a fixed page: a status,
// headers and a body, sent whole, slowly, without a length, with a length
// that lies, or held back until released; a page may also ask for Basic
// credentials. Every request it receives is recorded for the test to read.
// Nothing in it waits without a bound, and each connection has a thread of
// its own, so a stalled reply does not hold up the next request.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

class LoopbackHTTPServer
{
public:
    enum class Transport
    {
        Plain,
        TLS
    };

    struct Page
    {
        Page() = default;
        Page(int status, std::string contentType, std::string body, bool heldBack = false)
            : status(status), contentType(std::move(contentType)), body(std::move(body)), heldBack(heldBack)
        {
        }

        int status = 200;
        std::string contentType = "text/html";
        std::string body;
        // Answered only once Release() is called (or the server stops).
        bool heldBack = false;
        // Further header lines, each "Name: value", after the content type.
        std::vector<std::string> headers;
        // Sends the headers (and the first bytesBeforeStall bytes of the
        // body) and then nothing more until released.
        bool stallsAfterHeaders = false;
        size_t bytesBeforeStall = 0;
        // When not empty, sent in place of the built status line and headers
        // (a test's malformed block); the body follows it.
        std::string rawHeaderBlock;
        // No Content-Length: the body ends when the connection closes.
        bool omitsContentLength = false;
        // A Content-Length to announce in place of the body's own.
        std::optional<uint64_t> announcedLength;
        // The body goes out in pieces of this size with a pause between them.
        size_t pieceBytes = 0;
        std::chrono::milliseconds pieceDelay{0};
        // "user:password": a request without these Basic credentials gets
        // 401 with a challenge instead of the page.
        std::string credentials;
    };

    struct Request
    {
        std::string method;
        std::string path;
        // In the order received; names as the client wrote them.
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        // The value of the first header of that name (compared ignoring
        // case), or nothing.
        std::optional<std::string> Header(const std::string& name) const;
    };

    explicit LoopbackHTTPServer(Transport transport = Transport::Plain);
    ~LoopbackHTTPServer();
    LoopbackHTTPServer(const LoopbackHTTPServer&) = delete;
    LoopbackHTTPServer& operator=(const LoopbackHTTPServer&) = delete;

    void SetPage(const std::string& path, Page page);
    // "http://127.0.0.1:<port><path>", or https for the TLS server.
    std::string URL(const std::string& path) const;
    // The same with "user:password@" before the host.
    std::string URLWithCredentials(const std::string& userAndPassword, const std::string& path) const;
    int Port() const { return m_Port; }
    // Whether a request for a held-back or stalling page has arrived,
    // waiting up to the bound.
    bool WaitForHeldRequest();
    void Release();
    int RequestCount() const { return m_Requests.load(); }
    // Every request received so far, in order of arrival.
    std::vector<Request> ReceivedRequests() const;
    // Whether the request count reached `count`, waiting up to the bound.
    bool WaitForRequestCount(int count);

private:
    class Stream;

    void Serve();
    void Answer(Stream& stream);
    bool ReadRequest(Stream& stream, Request& request);
    Page PageFor(const Request& request);
    bool HoldUntilReleased();
    void SendPage(Stream& stream, const Page& page);

    Transport m_Transport;
    SSL_CTX* m_TLSContext = nullptr;
    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stopping{false};
    std::atomic<int> m_Requests{0};
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::map<std::string, Page> m_Pages;
    std::vector<Request> m_Received;
    bool m_HeldRequestArrived = false;
    bool m_Released = false;
    std::vector<std::thread> m_Connections;
    std::thread m_Thread;
};
