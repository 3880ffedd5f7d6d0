// Every way the routine ends publishes: a caller that polls a record whose
// ping failed before its receive would otherwise wait for ever.
#include "Runtime/Networking/NetworkPing.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstring>

#include "Platform/NetworkKit/IcmpEcho.h"
#include "Platform/NetworkKit/KitClock.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"

namespace
{
constexpr int kReceiveTimeoutSeconds = 1;

// Reads errno, so it has to be called straight after the failure, before another call can
// overwrite it.
void LogSystemError(const char* text)
{
    const std::string message = std::string(text) + ": " + std::strerror(errno);
    LogMessage(message.c_str(), 0, "", 0, kLogModeError);
}

// One echo; the time there and back, or -1.
int32_t MeasureEcho(const std::string& ip, RakNet::EchoSocket& socket)
{
    in_addr address{};
    // Only dotted IPv4 text passes; a host name does not. inet_pton returns 0 for malformed text
    // without setting errno, so EINVAL is set by hand to give the log line a meaningful reason.
    if (inet_pton(AF_INET, ip.c_str(), &address) != 1)
    {
        errno = EINVAL;
        LogSystemError("Ping: Error during connect");
        return -1;
    }
    if (!socket.Open())
    {
        LogSystemError("Ping: Error creating socket");
        return -1;
    }
    // Stays -1 unless the last branch below is reached. The chain has no early return, so a socket
    // that opened is closed on each path.
    int32_t time = -1;
    if (!socket.SetReceiveTimeout(kReceiveTimeoutSeconds))
        LogSystemError("Ping: Error setting socket options");
    else if (!socket.Connect(address.s_addr))
        LogSystemError("Ping: Error during connect");
    else
    {
        const RakNet::EchoRequest request = RakNet::BuildEchoRequest(0, 0);
        const uint64_t sent = RakNet::GetTime();
        // The size is cast to a signed type because a result of -1, compared with an unsigned
        // size, would turn into a huge number and pass as success.
        if (socket.Send(request) < static_cast<ssize_t>(request.size()))
            LogSystemError("Ping: Error sending ICMP packet");
        else
        {
            unsigned char reply[RakNet::kEchoRequestBytes];
            const ssize_t received = socket.Receive(reply, sizeof reply);
            if (received < 0)
                LogSystemError("Ping: Error receiving ICMP packet response. Possibly a timeout.");
            else if (received == 0)
                PrintConsole("Ping: Nothing to receive");
            else
                time = static_cast<int32_t>(RakNet::GetTime() - sent);
        }
    }
    // A failed close is only logged; a time already measured is kept.
    if (!socket.Close())
        LogSystemError("Ping: Error closing socket");
    return time;
}
}  // namespace

PingTime* PingTime::Create(const std::string& ip) { return new PingTime(ip); }

void PingTime::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // With two holders the first call sees 2 and leaves the record, the second sees 1 and deletes
    // it. The acquire-release order makes the other holder's earlier writes visible before the
    // delete.
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

std::string PingTime::GetIP() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_IP;
}

int32_t PingTime::GetTime() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Time;
}

bool PingTime::IsDone() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Done;
}

void PingTime::SetTime(int32_t milliseconds)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Time = milliseconds;
}

void PingTime::SetDone(bool done)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Done = done;
}

void RunPing(PingTime& ping, RakNet::EchoSocket& socket)
{
    // Clears an earlier result, so a record used again does not show it as the new one.
    ping.SetTime(-1);
    ping.SetDone(false);
    const std::string ip = ping.GetIP();
    int32_t time = -1;
    if (ip.empty())
        LogMessage("No IP present in PingTime structure.", 0, "", 0, kLogModeError);
    else
        time = MeasureEcho(ip, socket);
    // The time goes in before the flag: a caller that sees IsDone return true then reads the final
    // time.
    ping.SetTime(time);
    ping.SetDone(true);
    // Must stay last, since the record may be gone once this returns.
    ping.Release();
}
