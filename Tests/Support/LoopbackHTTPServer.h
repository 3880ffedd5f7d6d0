// A tiny HTTP/1.0 server on 127.0.0.1 for tests of URL loading: it answers
// each path with a fixed status and body, and can hold a path's answer back
// until released, so a test can act while a load is in progress. Nothing in
// it waits without a bound.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class LoopbackHTTPServer
{
public:
    struct Page
    {
        int status = 200;
        std::string contentType = "text/html";
        std::string body;
        // Answered only once Release() is called (or the server stops).
        bool heldBack = false;
    };

    LoopbackHTTPServer();
    ~LoopbackHTTPServer();
    LoopbackHTTPServer(const LoopbackHTTPServer&) = delete;
    LoopbackHTTPServer& operator=(const LoopbackHTTPServer&) = delete;

    void SetPage(const std::string& path, Page page);
    // "http://127.0.0.1:<port><path>".
    std::string URL(const std::string& path) const;
    // Whether a request for a held-back page has arrived, waiting up to the bound.
    bool WaitForHeldRequest();
    void Release();
    int RequestCount() const { return m_Requests.load(); }

private:
    void Serve();
    void Answer(int connection);

    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stopping{false};
    std::atomic<int> m_Requests{0};
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::map<std::string, Page> m_Pages;
    bool m_HeldRequestArrived = false;
    bool m_Released = false;
    std::thread m_Thread;
};
