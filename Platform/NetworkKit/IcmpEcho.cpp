/*
 * Builds ICMP echo requests, recognises their replies and wraps the socket calls that carry them.
 * The calls go Open, SetReceiveTimeout and Connect, then Send and Receive, then Close. Open
 * settles whether the socket is a datagram or a raw one, and Send and Receive follow that choice:
 * on a raw socket both use the object's own identifier and sequence, so the reply can be matched.
 */
#include "Platform/NetworkKit/IcmpEcho.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace RakNet
{
namespace
{
constexpr unsigned char kEchoRequestType = 8;
constexpr unsigned char kEchoReplyType = 0;
constexpr unsigned char kEchoFill = 'X';
constexpr size_t kIcmpHeaderBytes = 8;
constexpr size_t kMinimumIPHeaderBytes = 20;

uint16_t ReadBigEndian16(const unsigned char* at) { return static_cast<uint16_t>(at[0] << 8 | at[1]); }
}  // namespace

uint16_t InternetChecksum(const unsigned char* data, size_t length)
{
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 1 < length; i += 2)
    {
        uint16_t word;
        // The words are summed in the machine's own byte order, which the end-around carry permits
        // as long as the result is stored in that order too. The copy avoids an unaligned read.
        std::memcpy(&word, data + i, sizeof word);
        sum += word;
    }
    if (i < length)
        sum += data[i];
    // The second fold takes in a carry made by the first: 0x2FFFE becomes 0x10000, then 0x10001,
    // whose low half 0x0001 is complemented to 0xFFFE.
    sum = (sum >> 16) + (sum & 0xFFFFu);
    sum += sum >> 16;
    return static_cast<uint16_t>(~sum);
}

EchoRequest BuildEchoRequest(uint16_t identifier, uint16_t sequence)
{
    EchoRequest request{};
    request[0] = kEchoRequestType;
    request[1] = 0;
    request[4] = static_cast<unsigned char>(identifier >> 8);
    request[5] = static_cast<unsigned char>(identifier);
    request[6] = static_cast<unsigned char>(sequence >> 8);
    request[7] = static_cast<unsigned char>(sequence);
    std::fill(request.begin() + kIcmpHeaderBytes, request.end(), kEchoFill);
    // In the words' own order, as they lie in the packet.
    const uint16_t checksum = InternetChecksum(request.data(), request.size());
    // Stored last, because the sum covers every other field and counts its own two bytes as zero.
    std::memcpy(request.data() + 2, &checksum, sizeof checksum);
    return request;
}

bool IsEchoReplyTo(const unsigned char* data, size_t length, uint16_t identifier, uint16_t sequence)
{
    if (length < kMinimumIPHeaderBytes || data[0] >> 4 != 4)
        return false;
    // The low nibble counts 32-bit words: 0x45 gives 5 * 4 = 20 bytes, and the longest header is
    // 60.
    const size_t header = static_cast<size_t>(data[0] & 0x0F) * 4;
    if (header < kMinimumIPHeaderBytes || length < header + kIcmpHeaderBytes)
        return false;
    const unsigned char* icmp = data + header;
    return icmp[0] == kEchoReplyType && icmp[1] == 0 && ReadBigEndian16(icmp + 4) == identifier &&
           ReadBigEndian16(icmp + 6) == sequence;
}

EchoSocket::~EchoSocket()
{
    if (m_Socket >= 0)
        ::close(m_Socket);
}

bool EchoSocket::Open()
{
    m_Socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    m_Raw = false;
    if (m_Socket >= 0)
        return true;
    // The second socket call may overwrite errno; when both fail, the caller sees the datagram
    // socket's error.
    const int datagramError = errno;
    m_Socket = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (m_Socket < 0)
    {
        errno = datagramError;
        return false;
    }
    m_Raw = true;
    // A raw socket's replies are told apart by their identifier: the
    // process's, where the kernel writes its own for a datagram socket.
    m_Identifier = static_cast<uint16_t>(::getpid());
    return true;
}

bool EchoSocket::SetReceiveTimeout(int seconds)
{
    // Zero seconds means no time-out to the system, so Receive could then wait forever.
    const timeval timeout{seconds, 0};
    return ::setsockopt(m_Socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) == 0;
}

bool EchoSocket::Connect(uint32_t networkOrderAddress)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = networkOrderAddress;
    return ::connect(m_Socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

ssize_t EchoSocket::Send(const EchoRequest& request)
{
    // On a raw socket the caller's request is replaced by one with the identifier and sequence
    // that Receive looks for.
    const EchoRequest sent = m_Raw ? BuildEchoRequest(m_Identifier, m_Sequence) : request;
    return ::send(m_Socket, sent.data(), sent.size(), 0);
}

ssize_t EchoSocket::Receive(unsigned char* buffer, size_t length)
{
    if (!m_Raw)
        return ::recv(m_Socket, buffer, length, 0);
    // Everything ICMP of the host arrives here, this request on loopback
    // among it; each read waits the time-out at most.
    unsigned char packet[kMinimumIPHeaderBytes * 3 + kEchoRequestBytes];
    for (;;)
    {
        const ssize_t received = ::recv(m_Socket, packet, sizeof packet, 0);
        if (received <= 0)
            return received;
        const auto size = static_cast<size_t>(received);
        if (!IsEchoReplyTo(packet, size, m_Identifier, m_Sequence))
            continue;
        const size_t header = static_cast<size_t>(packet[0] & 0x0F) * 4;
        // The match has already ensured at least 8 bytes past the header. An 84-byte packet with a
        // 20-byte header gives 64, cut to length if that is smaller.
        const size_t reply = std::min(length, size - header);
        std::memcpy(buffer, packet + header, reply);
        return static_cast<ssize_t>(reply);
    }
}

bool EchoSocket::Close()
{
    // The member is cleared first, so the destructor does not close the descriptor again even when
    // this close fails.
    const int socket = m_Socket;
    m_Socket = -1;
    return ::close(socket) == 0;
}
}  // namespace RakNet
