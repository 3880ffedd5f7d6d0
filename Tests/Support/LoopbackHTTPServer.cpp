#include "Tests/Support/LoopbackHTTPServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/TestCertificateAuthority.h"

namespace
{
constexpr int kPollMilliseconds = 10;
constexpr int kListenBacklog = 16;
// A request larger than this is a fault of the test, not something to serve.
constexpr size_t kMaximumRequestBytes = 64u << 20;
constexpr const char* kHeaderEnd = "\r\n\r\n";

std::string ReasonPhrase(int status)
{
    switch (status)
    {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Base64(const std::string& text)
{
    std::string encoded(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    encoded.resize(static_cast<size_t>(length));
    return encoded;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
}  // namespace

// One accepted connection, plain or TLS, over a non-blocking socket; every
// wait polls in short steps and gives up once the server stops.
class LoopbackHTTPServer::Stream
{
public:
    Stream(int socket, SSL_CTX* context, const std::atomic<bool>& stopping) : m_Socket(socket), m_Stopping(stopping)
    {
        fcntl(m_Socket, F_SETFL, fcntl(m_Socket, F_GETFL) | O_NONBLOCK);
        if (context != nullptr)
        {
            m_TLS = SSL_new(context);
            SSL_set_fd(m_TLS, m_Socket);
        }
    }

    ~Stream()
    {
        if (m_TLS != nullptr)
        {
            if (m_HandshakeDone)
                SSL_shutdown(m_TLS);
            SSL_free(m_TLS);
        }
        close(m_Socket);
    }

    bool Handshake()
    {
        if (m_TLS == nullptr)
            return true;
        for (;;)
        {
            const int result = SSL_accept(m_TLS);
            if (result == 1)
                return m_HandshakeDone = true;
            if (!WaitAfter(result))
                return false;
        }
    }

    // Bytes read, or 0 once the peer closed, the connection failed or the server stops.
    size_t Receive(char* buffer, size_t size)
    {
        for (;;)
        {
            if (m_TLS != nullptr)
            {
                const int count = SSL_read(m_TLS, buffer, static_cast<int>(size));
                if (count > 0)
                    return static_cast<size_t>(count);
                if (!WaitAfter(count))
                    return 0;
                continue;
            }
            const ssize_t count = recv(m_Socket, buffer, size, 0);
            if (count > 0)
                return static_cast<size_t>(count);
            if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || !WaitUntil(POLLIN))
                return 0;
        }
    }

    bool Send(const char* data, size_t size)
    {
        while (size > 0)
        {
            size_t sent = 0;
            if (m_TLS != nullptr)
            {
                const int count = SSL_write(m_TLS, data, static_cast<int>(std::min<size_t>(size, 1u << 20)));
                if (count <= 0)
                {
                    if (!WaitAfter(count))
                        return false;
                    continue;
                }
                sent = static_cast<size_t>(count);
            }
            else
            {
                const ssize_t count = send(m_Socket, data, size, MSG_NOSIGNAL);
                if (count < 0)
                {
                    if ((errno != EAGAIN && errno != EWOULDBLOCK) || !WaitUntil(POLLOUT))
                        return false;
                    continue;
                }
                sent = static_cast<size_t>(count);
            }
            data += sent;
            size -= sent;
        }
        return true;
    }

private:
    // After a TLS call that did not complete: waits for what it wants.
    bool WaitAfter(int result)
    {
        switch (SSL_get_error(m_TLS, result))
        {
            case SSL_ERROR_WANT_READ: return WaitUntil(POLLIN);
            case SSL_ERROR_WANT_WRITE: return WaitUntil(POLLOUT);
            default: return false;
        }
    }

    bool WaitUntil(short events)
    {
        while (!m_Stopping)
        {
            pollfd ready = {m_Socket, events, 0};
            const int count = poll(&ready, 1, kPollMilliseconds);
            if (count > 0)
                return (ready.revents & (events | POLLHUP | POLLERR)) != 0;
            if (count < 0 && errno != EINTR)
                return false;
        }
        return false;
    }

    int m_Socket;
    const std::atomic<bool>& m_Stopping;
    SSL* m_TLS = nullptr;
    bool m_HandshakeDone = false;
};

std::optional<std::string> LoopbackHTTPServer::Request::Header(const std::string& name) const
{
    for (const auto& [headerName, value] : headers)
        if (EqualIgnoringCase(headerName, name))
            return value;
    return std::nullopt;
}

LoopbackHTTPServer::LoopbackHTTPServer(Transport transport) : m_Transport(transport)
{
    if (m_Transport == Transport::TLS)
        m_TLSContext = TestCertificateAuthority::Get().NewServerContext();
    m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(m_Listener, kListenBacklog);
    socklen_t length = sizeof(address);
    getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_Port = ntohs(address.sin_port);
    m_Thread = std::thread([this] { Serve(); });
}

LoopbackHTTPServer::~LoopbackHTTPServer()
{
    m_Stopping = true;
    Release();
    m_Thread.join();
    for (std::thread& connection : m_Connections)
        connection.join();
    close(m_Listener);
    if (m_TLSContext != nullptr)
        SSL_CTX_free(m_TLSContext);
}

void LoopbackHTTPServer::SetPage(const std::string& path, Page page)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Pages[path] = std::move(page);
}

std::string LoopbackHTTPServer::URL(const std::string& path) const
{
    return URLWithCredentials("", path);
}

std::string LoopbackHTTPServer::URLWithCredentials(const std::string& userAndPassword, const std::string& path) const
{
    const std::string scheme = m_Transport == Transport::TLS ? "https://" : "http://";
    const std::string userInfo = userAndPassword.empty() ? "" : userAndPassword + "@";
    return scheme + userInfo + "127.0.0.1:" + std::to_string(m_Port) + path;
}

bool LoopbackHTTPServer::WaitForHeldRequest()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Changed.wait_for(lock, kBoundedWait, [this] { return m_HeldRequestArrived; });
}

void LoopbackHTTPServer::Release()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Released = true;
    m_Changed.notify_all();
}

std::vector<LoopbackHTTPServer::Request> LoopbackHTTPServer::ReceivedRequests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Received;
}

bool LoopbackHTTPServer::WaitForRequestCount(int count)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Changed.wait_for(lock, kBoundedWait, [&] { return static_cast<int>(m_Received.size()) >= count; });
}

void LoopbackHTTPServer::Serve()
{
    while (!m_Stopping)
    {
        pollfd listener = {m_Listener, POLLIN, 0};
        if (poll(&listener, 1, kPollMilliseconds) <= 0)
            continue;
        const int connection = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        m_Connections.emplace_back([this, connection] {
            Stream stream(connection, m_TLSContext, m_Stopping);
            if (stream.Handshake())
                Answer(stream);
        });
    }
}

bool LoopbackHTTPServer::ReadRequest(Stream& stream, Request& request)
{
    std::string bytes;
    char buffer[16384];
    size_t headerEnd = std::string::npos;
    while ((headerEnd = bytes.find(kHeaderEnd)) == std::string::npos)
    {
        const size_t count = stream.Receive(buffer, sizeof(buffer));
        if (count == 0 || bytes.size() > kMaximumRequestBytes)
            return false;
        bytes.append(buffer, count);
    }
    std::istringstream lines(bytes.substr(0, headerEnd));
    std::string line;
    std::getline(lines, line);
    std::istringstream requestLine(line);
    requestLine >> request.method >> request.path;
    while (std::getline(lines, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            request.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
    }
    request.body = bytes.substr(headerEnd + std::strlen(kHeaderEnd));
    const std::optional<std::string> length = request.Header("Content-Length");
    const size_t expected = length ? std::strtoull(length->c_str(), nullptr, 10) : 0;
    if (expected > kMaximumRequestBytes)
        return false;
    while (request.body.size() < expected)
    {
        const size_t count = stream.Receive(buffer, sizeof(buffer));
        if (count == 0)
            return false;
        request.body.append(buffer, count);
    }
    return true;
}

LoopbackHTTPServer::Page LoopbackHTTPServer::PageFor(const Request& request)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Pages.find(request.path);
    if (found == m_Pages.end())
        return Page{404, "text/plain", "no page", false};
    Page page = found->second;
    if (!page.credentials.empty() && request.Header("Authorization") != "Basic " + Base64(page.credentials))
    {
        Page challenge{401, "text/plain", "credentials needed", false};
        challenge.headers.push_back("WWW-Authenticate: Basic realm=\"loopback\"");
        return challenge;
    }
    return page;
}

bool LoopbackHTTPServer::HoldUntilReleased()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_HeldRequestArrived = true;
    m_Changed.notify_all();
    return m_Changed.wait_for(lock, kBoundedWait, [this] { return m_Released; }) && !m_Stopping;
}

void LoopbackHTTPServer::Answer(Stream& stream)
{
    Request request;
    if (!ReadRequest(stream, request))
        return;
    const Page page = PageFor(request);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Received.push_back(request);
        ++m_Requests;
        m_Changed.notify_all();
    }
    if (page.heldBack && !HoldUntilReleased())
        return;
    SendPage(stream, page);
}

void LoopbackHTTPServer::SendPage(Stream& stream, const Page& page)
{
    std::string head = page.rawHeaderBlock;
    if (head.empty())
    {
        head = "HTTP/1.1 " + std::to_string(page.status) + " " + ReasonPhrase(page.status) +
               "\r\nContent-Type: " + page.contentType + "\r\n";
        for (const std::string& header : page.headers)
            head += header + "\r\n";
        if (!page.omitsContentLength)
            head += "Content-Length: " + std::to_string(page.announcedLength.value_or(page.body.size())) + "\r\n";
        head += "Connection: close\r\n\r\n";
    }
    if (!stream.Send(head.data(), head.size()))
        return;
    size_t sent = 0;
    if (page.stallsAfterHeaders)
    {
        sent = std::min(page.bytesBeforeStall, page.body.size());
        if (!stream.Send(page.body.data(), sent) || !HoldUntilReleased())
            return;
    }
    const size_t piece = page.pieceBytes > 0 ? page.pieceBytes : std::max<size_t>(page.body.size(), 1);
    for (size_t offset = sent; offset < page.body.size(); offset += piece)
    {
        if (offset > sent && page.pieceDelay.count() > 0)
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            if (m_Changed.wait_for(lock, page.pieceDelay, [this] { return m_Stopping.load(); }))
                return;
        }
        if (!stream.Send(page.body.data() + offset, std::min(piece, page.body.size() - offset)))
            return;
    }
}
