// The echo request's layout and checksum, the raw socket's reply check, the
// local address list on injected interface lists and the real one, and a
// service's address resolved from its default host.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "Platform/NetworkKit/IcmpEcho.h"
#include "Platform/NetworkKit/LocalAddresses.h"
#include "Platform/NetworkKit/SystemAddress.h"
#include "Tests/Support/LogCapture.h"

namespace
{
TEST(IcmpEcho, TheRequestIsSixtyFourBytesWhoseChecksumVerifies)
{
    const RakNet::EchoRequest request = RakNet::BuildEchoRequest(0, 0);
    EXPECT_EQ(8, request[0]);
    EXPECT_EQ(0, request[1]);
    for (size_t i = 4; i < 8; ++i)
        EXPECT_EQ(0, request[i]) << i;
    for (size_t i = 8; i < request.size(); ++i)
        EXPECT_EQ('X', request[i]) << i;
    // A packet with its checksum in place sums to all ones: 0 complemented.
    EXPECT_EQ(0, RakNet::InternetChecksum(request.data(), request.size()));
}

TEST(IcmpEcho, TheChecksumAddsAnOddLastByteAsItIsAndFoldsTheCarries)
{
    const unsigned char odd[] = {0x01};
    EXPECT_EQ(static_cast<uint16_t>(~0x0001u), RakNet::InternetChecksum(odd, sizeof odd));
    // 0xFFFF + 0x0001 carries once; the fold gives 0x0001.
    const unsigned char carry[] = {0xFF, 0xFF, 0x01, 0x00};
    uint16_t first, second;
    std::memcpy(&first, carry, 2);
    std::memcpy(&second, carry + 2, 2);
    uint32_t sum = uint32_t{first} + second;
    sum = (sum >> 16) + (sum & 0xFFFF);
    EXPECT_EQ(static_cast<uint16_t>(~sum), RakNet::InternetChecksum(carry, sizeof carry));
}

// An IPv4 header of `words` 32-bit words, then an ICMP header.
std::vector<unsigned char> RawPacket(unsigned char type, uint16_t identifier, uint16_t sequence, int words = 5)
{
    std::vector<unsigned char> packet(static_cast<size_t>(words) * 4 + 8 + 56, 'X');
    packet[0] = static_cast<unsigned char>(0x40 | words);
    const size_t icmp = static_cast<size_t>(words) * 4;
    packet[icmp] = type;
    packet[icmp + 1] = 0;
    packet[icmp + 4] = static_cast<unsigned char>(identifier >> 8);
    packet[icmp + 5] = static_cast<unsigned char>(identifier);
    packet[icmp + 6] = static_cast<unsigned char>(sequence >> 8);
    packet[icmp + 7] = static_cast<unsigned char>(sequence);
    return packet;
}

TEST(IcmpEcho, ARawSocketTakesOnlyTheEchoReplyOfItsOwnIdentifierAndSequence)
{
    struct Case
    {
        const char* what;
        std::vector<unsigned char> packet;
        bool taken;
    };
    std::vector<unsigned char> shortHeader = RawPacket(0, 77, 0);
    shortHeader[0] = 0x44;
    std::vector<unsigned char> ipv6 = RawPacket(0, 77, 0);
    ipv6[0] = 0x65;
    std::vector<unsigned char> cut = RawPacket(0, 77, 0);
    cut.resize(24);
    const Case cases[] = {
        {"the reply", RawPacket(0, 77, 0), true},
        {"a reply behind IP options", RawPacket(0, 77, 0, 7), true},
        {"the request itself, seen on loopback", RawPacket(8, 77, 0), false},
        {"another process's reply", RawPacket(0, 78, 0), false},
        {"another sequence", RawPacket(0, 77, 1), false},
        {"a header shorter than IPv4's", shortHeader, false},
        {"not IPv4", ipv6, false},
        {"cut inside the ICMP header", cut, false},
        {"empty", {}, false},
    };
    for (const Case& each : cases)
        EXPECT_EQ(each.taken, RakNet::IsEchoReplyTo(each.packet.data(), each.packet.size(), 77, 0)) << each.what;
}

// An interface list as getifaddrs gives it.
class InterfaceList
{
public:
    void Add(const char* name, const char* ip, bool up = true)
    {
        sockaddr_in& address = m_Addresses.emplace_back();
        address.sin_family = AF_INET;
        inet_pton(AF_INET, ip, &address.sin_addr);
        Append(name, reinterpret_cast<sockaddr*>(&address), up);
    }
    void AddIPv6(const char* name)
    {
        sockaddr_in& address = m_Addresses.emplace_back();
        address.sin_family = AF_INET6;
        Append(name, reinterpret_cast<sockaddr*>(&address), true);
    }
    const ifaddrs* Head() const { return m_Interfaces.empty() ? nullptr : &m_Interfaces.front(); }

private:
    void Append(const char* name, sockaddr* address, bool up)
    {
        ifaddrs& entry = m_Interfaces.emplace_back();
        entry.ifa_name = const_cast<char*>(name);
        entry.ifa_flags = up ? IFF_UP : 0;
        entry.ifa_addr = address;
        if (m_Interfaces.size() > 1)
            m_Interfaces[m_Interfaces.size() - 2].ifa_next = &entry;
    }
    std::deque<sockaddr_in> m_Addresses;
    std::deque<ifaddrs> m_Interfaces;
};

TEST(LocalAddresses, LoopbackIsLeftOutAndOtherIPv4AddressesCount)
{
    InterfaceList list;
    list.Add("lo", "127.0.0.1");
    list.Add("wlan0", "192.168.1.20");
    list.AddIPv6("wlan0");
    list.Add("down0", "10.9.9.9", false);
    list.Add("rmnet0", "10.64.3.7");
    RakNet::LocalAddressEntries entries;
    entries[2].fill('z');
    ASSERT_EQ(2, RakNet::CollectLocalAddresses(list.Head(), entries));
    EXPECT_STREQ("192.168.1.20", entries[0].data());
    EXPECT_STREQ("10.64.3.7", entries[1].data());
    EXPECT_STREQ("", entries[2].data()) << "the entries are zero-filled first";
}

TEST(LocalAddresses, TenAreKeptOfTwelveWithLoopbackAmongThem)
{
    InterfaceList list;
    std::vector<std::string> ips;
    for (int i = 0; i < 12; ++i)
        ips.push_back("10.0.0." + std::to_string(i + 1));
    for (int i = 0; i < 12; ++i)
    {
        if (i == 5)
            list.Add("lo", "127.0.0.1");
        list.Add("eth", ips[static_cast<size_t>(i)].c_str());
    }
    RakNet::LocalAddressEntries entries;
    ASSERT_EQ(10, RakNet::CollectLocalAddresses(list.Head(), entries));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ips[static_cast<size_t>(i)], entries[static_cast<size_t>(i)].data());
}

TEST(LocalAddresses, TheRealListHoldsNoLoopbackAndOnlyDottedTexts)
{
    RakNet::LocalAddressEntries entries;
    const int kept = RakNet::GetLocalAddresses(entries);
    ASSERT_GE(kept, 0);
    ASSERT_LE(kept, RakNet::kMaxLocalAddresses);
    for (int i = 0; i < kept; ++i)
    {
        in_addr parsed{};
        EXPECT_EQ(1, inet_pton(AF_INET, entries[static_cast<size_t>(i)].data(), &parsed));
        EXPECT_STRNE("127.0.0.1", entries[static_cast<size_t>(i)].data());
    }
}
TEST(ResolveAddress, AnAssignedAddressStaysAndAnUnassignedOneTakesTheDefaultHost)
{
    constexpr const char* kError = "Cannot resolve the test's service address";
    struct Case
    {
        const char* what;
        uint32_t address;
        const char* host;
        bool resolved;
        uint32_t expected;
    };
    const Case cases[] = {
        {"an assigned address", 0x0A000001, "127.0.0.1", true, 0x0A000001},
        {"a dotted default", 0, "10.1.2.3", true, 0x0A010203},
        {"a name", 0, "localhost", true, 0x7F000001},
        {"nothing to resolve", 0, "", false, 0},
        {"no default host", 0, nullptr, false, 0},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        RakNet::SystemAddress address;
        address.binaryAddress = each.address;
        address.port = 50005;
        LogCapture log;
        EXPECT_EQ(each.resolved, RakNet::ResolveAddress(address, each.host, kError));
        EXPECT_EQ(each.expected, address.binaryAddress);
        EXPECT_EQ(50005, address.port) << "the port is kept";
        EXPECT_EQ(each.resolved ? 0u : 1u, log.Count(kError));
    }
}
}  // namespace
