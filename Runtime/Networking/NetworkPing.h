// PingTime: one ping's record, shared by whoever asked for it and the
// network manager's ping thread, which measures the time there and back to
// the record's IPv4 address with one ICMP echo and publishes it. The caller
// polls IsDone and GetTime; either side may release the record last.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace RakNet
{
class EchoSocket;
}  // namespace RakNet

class PingTime
{
public:
    // One reference, the creator's.
    static PingTime* Create(const std::string& ip);
    void Retain() { m_References.fetch_add(1, std::memory_order_relaxed); }
    // Frees the record with the last reference.
    void Release();

    std::string GetIP() const;
    int32_t GetTime() const;
    bool IsDone() const;
    void SetTime(int32_t milliseconds);
    void SetDone(bool done);

private:
    explicit PingTime(const std::string& ip) : m_IP(ip) {}
    ~PingTime() = default;

    mutable std::mutex m_Lock;
    int32_t m_Time = -1;
    bool m_Done = false;
    std::string m_IP;
    std::atomic<int32_t> m_References{1};
};

// The ping thread's routine: one echo through the socket, the time stored
// (-1 unless measured) and then done, on every path; the record's
// reference the routine was given is released at the end.
void RunPing(PingTime& ping, RakNet::EchoSocket& socket);
