// Fuzz target: a download's transfer state fed a scripted server on
// 127.0.0.1. The input is the server's side of the conversation: up to
// three replies, separated by kReplySeparator, each sent whole to the next
// connection's request and followed by closing it. Selector bit 0 downloads
// through the engine's WWW (pumped a frame at a time), else through
// FetchURL; bit 1 puts credentials in the URL; bits 4-7 send each reply in
// pieces of that many bytes. Whatever the server says, the transfer ends
// within the stall bound, keeps no more than the size caps, and sends the
// URL's credentials with one request at most.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>
#include <thread>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/URLLoading/URLFetch.h"
#include "Platform/URLLoading/URLLoadingSettings.h"
#include "Platform/URLLoading/WWWConnection.h"
#include "Runtime/AssetBundles/WWW.h"

namespace
{
constexpr std::string_view kReplySeparator = "\n--next reply--\n";
constexpr size_t kMaximumReplies = 3;
constexpr uint64_t kBodyCap = 64 * 1024;
constexpr size_t kWWWConversationHeaderCap = 4 * 1024;
constexpr std::chrono::milliseconds kStallLimit{300};
// Far past the stall limit: a transfer still running then hangs.
constexpr std::chrono::seconds kTransferBound{10};
constexpr int kPollMilliseconds = 5;
constexpr size_t kRequestCap = 64 * 1024;

int g_Listener = -1;
int g_Port = 0;

std::vector<std::string_view> SplitReplies(std::string_view script)
{
    std::vector<std::string_view> replies;
    while (replies.size() + 1 < kMaximumReplies)
    {
        const size_t end = script.find(kReplySeparator);
        if (end == std::string_view::npos)
            break;
        replies.push_back(script.substr(0, end));
        script.remove_prefix(end + kReplySeparator.size());
    }
    replies.push_back(script);
    return replies;
}

bool WaitReadable(int socket, const std::atomic<bool>& finished)
{
    while (!finished)
    {
        pollfd entry = {socket, POLLIN, 0};
        const int ready = poll(&entry, 1, kPollMilliseconds);
        if (ready > 0)
            return true;
        if (ready < 0)
            return false;
    }
    return false;
}

// The request's head, read up to its blank line; its body, if any, is
// left unread, as a server that answers early leaves it.
std::string ReadRequestHead(int connection, const std::atomic<bool>& finished)
{
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kRequestCap)
    {
        if (!WaitReadable(connection, finished))
            break;
        const ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        head.append(buffer, static_cast<size_t>(got));
    }
    return head;
}

void SendReply(int connection, std::string_view reply, size_t pieceBytes)
{
    const size_t piece = pieceBytes > 0 ? pieceBytes : std::max<size_t>(reply.size(), 1);
    for (size_t offset = 0; offset < reply.size(); offset += piece)
    {
        const size_t length = std::min(piece, reply.size() - offset);
        if (send(connection, reply.data() + offset, length, MSG_NOSIGNAL) != static_cast<ssize_t>(length))
            return;
    }
}

bool CarriesAuthorization(const std::string& head)
{
    for (size_t line = head.find("\r\n"); line != std::string::npos; line = head.find("\r\n", line + 2))
        if (strncasecmp(head.c_str() + line + 2, "Authorization:", 14) == 0)
            return true;
    return false;
}

// Answers each connection with the next reply until the client is done;
// connections past the script get the last reply again.
class ScriptedServer
{
public:
    ScriptedServer(std::vector<std::string_view> replies, size_t pieceBytes)
        : m_Replies(std::move(replies)), m_PieceBytes(pieceBytes), m_Thread([this] { Serve(); })
    {}
    ~ScriptedServer()
    {
        m_Finished = true;
        m_Thread.join();
    }
    int AuthorizedRequests() const { return m_AuthorizedRequests.load(); }

private:
    void Serve()
    {
        size_t next = 0;
        while (WaitReadable(g_Listener, m_Finished))
        {
            const int connection = accept4(g_Listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            if (CarriesAuthorization(ReadRequestHead(connection, m_Finished)))
                ++m_AuthorizedRequests;
            SendReply(connection, m_Replies[std::min(next++, m_Replies.size() - 1)], m_PieceBytes);
            close(connection);
        }
    }

    std::vector<std::string_view> m_Replies;
    size_t m_PieceBytes;
    std::atomic<bool> m_Finished{false};
    std::atomic<int> m_AuthorizedRequests{0};
    std::thread m_Thread;
};

void DownloadThroughWWW(const std::string& url)
{
    WWW* request = WWW::Create(url.c_str(), nullptr, -1, {});
    FuzzCheck(request != nullptr);
    const auto deadline = std::chrono::steady_clock::now() + kTransferBound;
    while (!request->IsDone())
    {
        FuzzCheck(std::chrono::steady_clock::now() < deadline);
        WWWConnectionsPerform();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FuzzCheck(request->GetSize() <= kBodyCap);
    FuzzCheck(request->GetSize() == 0 || request->GetData() != nullptr);
    const float progress = request->GetProgress();
    FuzzCheck(progress >= 0.0f && progress <= 1.0f);
    FuzzCheck(request->GetResponseHeaders().size() <= kWWWConversationHeaderCap + 1024);
    request->Release();
}

void DownloadThroughFetch(const std::string& url)
{
    URLRequest request;
    request.url = url;
    const URLFetchResult result = FetchURL(request);
    FuzzCheck(result.data.size() <= kBodyCap);
    // A transfer that reports no error has an answer.
    FuzzCheck(!result.error.empty() || result.response.statusCode != 0);
}
}  // namespace

void FuzzSetUp()
{
    g_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    FuzzCheck(g_Listener >= 0 && bind(g_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
              listen(g_Listener, 16) == 0 &&
              getsockname(g_Listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
    g_Port = ntohs(address.sin_port);

    URLLoadingSettings settings = GetURLLoadingSettings();
    settings.maximumBodyBytes = kBodyCap;
    settings.maximumHeaderBytes = kWWWConversationHeaderCap;
    settings.stallTimeout = kStallLimit;
    SetURLLoadingSettings(settings);
}

void FuzzOneInput(const FuzzInput& input)
{
    const std::string_view script(reinterpret_cast<const char*>(input.bytes), input.size);
    const bool withCredentials = (input.selector & 2) != 0;
    const std::string url = std::string("http://") + (withCredentials ? "user:s3cret@" : "") +
                            "127.0.0.1:" + std::to_string(g_Port) + "/page";
    int authorizedRequests = 0;
    {
        ScriptedServer server(SplitReplies(script), input.selector >> 4);
        if ((input.selector & 1) != 0)
            DownloadThroughWWW(url);
        else
            DownloadThroughFetch(url);
        authorizedRequests = server.AuthorizedRequests();
    }
    FuzzCheck(authorizedRequests <= (withCredentials ? 1 : 0));
}
