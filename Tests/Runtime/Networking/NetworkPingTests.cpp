// Ping: the routine's every ending publishes the time and done, through an
// echo socket whose calls a test scripts, and a real echo of 127.0.0.1 run
// by the manager's ping thread where the process may open an ICMP socket.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>

#include "Platform/NetworkKit/IcmpEcho.h"
#include "Platform/NetworkKit/KitClock.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkPing.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Each call succeeds unless the test names it as the one that fails.
class ScriptedSocket : public RakNet::EchoSocket
{
public:
    // One value for each call of the routine that can fail, and kReceiveNothing for a receive that
    // returns no bytes without being an error.
    enum class Failing
    {
        kNothing,
        kOpen,
        kTimeout,
        kConnect,
        kSend,
        kReceive,
        kReceiveNothing,
    };
    explicit ScriptedSocket(Failing failing) : m_Failing(failing) {}

    // The assignment in the second branch records the opening and gives the true result; a refused
    // open leaves opened false, so no close is expected of it.
    bool Open() override { return Fails(Failing::kOpen) ? false : (opened = true); }
    bool SetReceiveTimeout(int) override { return !Fails(Failing::kTimeout); }
    bool Connect(uint32_t) override { return !Fails(Failing::kConnect); }
    ssize_t Send(const RakNet::EchoRequest& request) override
    {
        // A failing send reports a short count of 10 rather than -1, so a check for negative
        // results alone would miss it.
        return Fails(Failing::kSend) ? 10 : static_cast<ssize_t>(request.size());
    }
    ssize_t Receive(unsigned char*, size_t length) override
    {
        // Returns before Fails is asked, so errno isn't set: nothing received is an ending of its
        // own, apart from the -1 that comes with ETIMEDOUT.
        if (m_Failing == Failing::kReceiveNothing)
            return 0;
        return Fails(Failing::kReceive) ? -1 : static_cast<ssize_t>(length);
    }
    bool Close() override
    {
        closed = true;
        return true;
    }

    bool opened = false;
    bool closed = false;

private:
    bool Fails(Failing call) const
    {
        if (m_Failing != call)
            return false;
        // Set at the failing call itself, as a system call does, so that a routine which reads
        // errno finds a code there.
        errno = ETIMEDOUT;
        return true;
    }
    Failing m_Failing;
};

TEST(NetworkPing, EveryEndingOfTheRoutinePublishesTheTimeAndDone)
{
    using Failing = ScriptedSocket::Failing;
    struct Case
    {
        Failing failing;
        // A null means that no log text is looked for; measured says whether the time must have
        // become zero or more.
        const char* reported;
        bool measured;
    };
    const Case cases[] = {
        {Failing::kNothing, nullptr, true},
        {Failing::kOpen, "Ping: Error creating socket", false},
        {Failing::kTimeout, "Ping: Error setting socket options", false},
        {Failing::kConnect, "Ping: Error during connect", false},
        {Failing::kSend, "Ping: Error sending ICMP packet", false},
        {Failing::kReceive, "Ping: Error receiving ICMP packet response. Possibly a timeout.", false},
        {Failing::kReceiveNothing, nullptr, false},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(static_cast<int>(each.failing));
        PingTime* ping = PingTime::Create("127.0.0.1");
        // Create and Retain make two references and the test gives back one, which leaves the
        // other for RunPing to release.
        ping->Retain();
        ScriptedSocket socket(each.failing);
        LogCapture log;
        RunPing(*ping, socket);
        EXPECT_TRUE(ping->IsDone());
        EXPECT_EQ(each.measured, ping->GetTime() >= 0);
        if (each.reported != nullptr)
        {
            EXPECT_TRUE(log.Contains(each.reported)) << log.Text();
        }
        EXPECT_EQ(socket.opened, socket.closed) << "an opened socket is closed on every path";
        ping->Release();
    }
}

TEST(NetworkPing, ARecordWithoutAnAddressIsReportedAndDone)
{
    PingTime* ping = PingTime::Create("");
    ping->Retain();
    ScriptedSocket socket(ScriptedSocket::Failing::kNothing);
    LogCapture log;
    RunPing(*ping, socket);
    EXPECT_TRUE(log.Contains("No IP present in PingTime structure."));
    // The missing address ends the routine before it opens the socket, so no close is due either.
    EXPECT_FALSE(socket.opened);
    EXPECT_TRUE(ping->IsDone());
    EXPECT_EQ(-1, ping->GetTime());
    ping->Release();
}

// Permission to open an ICMP socket depends on the process's rights, so the tests find out by
// trying.
bool CanOpenEchoSocket()
{
    RakNet::EchoSocket probe;
    return probe.Open();
}

// The real socket, whose first reply is dropped as if it never came: the
// next receive waits out the time-out.
class DroppingSocket : public RakNet::EchoSocket
{
public:
    ssize_t Receive(unsigned char* buffer, size_t length) override
    {
        EchoSocket::Receive(buffer, length);
        return EchoSocket::Receive(buffer, length);
    }
};

TEST(NetworkPing, AnEchoNeverAnsweredEndsAfterTheSecondsTimeOut)
{
    if (!CanOpenEchoSocket())
        GTEST_SKIP() << "this process may open neither a datagram nor a raw ICMP socket";
    PingTime* ping = PingTime::Create("127.0.0.1");
    ping->Retain();
    DroppingSocket socket;
    LogCapture log;
    const uint64_t start = RakNet::GetTime();
    RunPing(*ping, socket);
    const uint64_t waited = RakNet::GetTime() - start;
    EXPECT_TRUE(ping->IsDone());
    EXPECT_EQ(-1, ping->GetTime());
    // With a one-second time-out and a clock in milliseconds, 900 allows for rounding and an early
    // wake-up, and 3000 for a busy machine. The lower bound also shows that the second receive did
    // wait.
    EXPECT_GE(waited, 900u);
    EXPECT_LT(waited, 3000u);
    EXPECT_TRUE(log.Contains("Possibly a timeout."));
    ping->Release();
}

TEST(NetworkPing, TheManagersPingThreadMeasuresLoopback)
{
    NetworkManager manager(kMemManagerId, kCreateAndRegister);
    manager.SetHooks({[](const MessageDescriptor&, MessageData&) {}, [] { return true; }, [] { return 0.0; }, {}});
    PingTime* ping = PingTime::Create("127.0.0.1");
    manager.QueuePing(*ping);
    EXPECT_EQ(1u, manager.GetQueuedPingCount());
    LogCapture log;
    // The ping ends on another thread, so the loop polls; the deadline turns a ping that never
    // ends into a failed assertion below instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ping->IsDone() && std::chrono::steady_clock::now() < deadline)
    {
        manager.NetworkUpdate();
        RakSleep(1);
    }
    manager.NetworkReset();
    EXPECT_EQ(0u, manager.GetQueuedPingCount());
    ASSERT_TRUE(ping->IsDone());
    // The ping must be done in both branches: without permission it ends with -1 and a logged open
    // error, as in the scripted case.
    if (CanOpenEchoSocket())
    {
        EXPECT_GE(ping->GetTime(), 0);
        EXPECT_LT(ping->GetTime(), 1000);
    }
    else
    {
        EXPECT_EQ(-1, ping->GetTime());
        EXPECT_TRUE(log.Contains("Ping: Error creating socket"));
    }
    ping->Release();
}

TEST(NetworkPing, QueuedPingsAreReleasedWithTheManager)
{
    PingTime* ping = PingTime::Create("127.0.0.1");
    {
        NetworkManager manager(kMemManagerId, kCreateAndRegister);
        manager.QueuePing(*ping);
        // No NetworkUpdate has run, so the ping is still queued here; cleanup has to drop it
        // unrun, which is why it isn't done afterwards.
        manager.CleanupBeforeDestroy();
        EXPECT_EQ(0u, manager.GetQueuedPingCount());
    }
    // The creator's reference is the last: AddressSanitizer sees any other.
    EXPECT_FALSE(ping->IsDone());
    ping->Release();
}
}  // namespace
