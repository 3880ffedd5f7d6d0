#include "Tests/Support/LoopbackHTTPServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <sstream>

#include "Tests/Support/BoundedWait.h"

namespace
{
constexpr int kPollMilliseconds = 10;

std::string ReasonPhrase(int status)
{
    switch (status)
    {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        default: return "Status";
    }
}
}  // namespace

LoopbackHTTPServer::LoopbackHTTPServer()
{
    m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(m_Listener, 8);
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
    close(m_Listener);
}

void LoopbackHTTPServer::SetPage(const std::string& path, Page page)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Pages[path] = std::move(page);
}

std::string LoopbackHTTPServer::URL(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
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
        Answer(connection);
        close(connection);
    }
}

void LoopbackHTTPServer::Answer(int connection)
{
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos && !m_Stopping)
    {
        pollfd readable = {connection, POLLIN, 0};
        if (poll(&readable, 1, kPollMilliseconds) <= 0)
            continue;
        const ssize_t count = recv(connection, buffer, sizeof(buffer), 0);
        if (count <= 0)
            return;
        request.append(buffer, static_cast<size_t>(count));
    }
    ++m_Requests;
    std::istringstream line(request);
    std::string method, path;
    line >> method >> path;

    Page page;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        const auto found = m_Pages.find(path);
        if (found == m_Pages.end())
            page = Page{404, "text/plain", "no page", false};
        else
            page = found->second;
        if (page.heldBack)
        {
            m_HeldRequestArrived = true;
            m_Changed.notify_all();
            m_Changed.wait_for(lock, kBoundedWait, [this] { return m_Released; });
        }
    }
    const std::string answer = "HTTP/1.0 " + std::to_string(page.status) + " " + ReasonPhrase(page.status) +
                               "\r\nContent-Type: " + page.contentType + "\r\nContent-Length: " +
                               std::to_string(page.body.size()) + "\r\nConnection: close\r\n\r\n" + page.body;
    send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
}
