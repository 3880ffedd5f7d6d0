// IcmpEcho: one ICMP echo there and back to an IPv4 address, as the network
// manager's ping measures it. The request is 64 bytes: type 8, code 0, the
// Internet checksum, identifier, sequence and 56 bytes of 'X'. A datagram
// ICMP socket is used where the process's group may open one; otherwise a
// raw socket where the process may, which sees every ICMP packet of the
// host: its replies are taken only when they are echo replies carrying the
// request's identifier and sequence, the IP header stripped.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace RakNet
{
constexpr size_t kEchoRequestBytes = 64;
using EchoRequest = std::array<unsigned char, kEchoRequestBytes>;

// RFC 1071: the 16-bit words added (an odd last byte as is), the carries
// folded twice, the sum complemented.
uint16_t InternetChecksum(const unsigned char* data, size_t length);

EchoRequest BuildEchoRequest(uint16_t identifier, uint16_t sequence);

// Whether bytes a raw socket received (an IPv4 header first) are the echo
// reply to the request of that identifier and sequence.
bool IsEchoReplyTo(const unsigned char* data, size_t length, uint16_t identifier, uint16_t sequence);

// The socket calls of one echo, each as the system call it stands for
// (-1 with errno set on failure); a test replaces some of them.
class EchoSocket
{
public:
    virtual ~EchoSocket();
    // A datagram ICMP socket, else a raw one.
    virtual bool Open();
    virtual bool SetReceiveTimeout(int seconds);
    virtual bool Connect(uint32_t networkOrderAddress);
    virtual ssize_t Send(const EchoRequest& request);
    // Up to length bytes of the reply (for a raw socket, the reply's ICMP
    // part); 0 when the peer sent nothing, -1 on a failure or time-out.
    virtual ssize_t Receive(unsigned char* buffer, size_t length);
    virtual bool Close();
    bool IsOpen() const { return m_Socket >= 0; }
    bool IsRaw() const { return m_Raw; }

protected:
    int m_Socket = -1;
    bool m_Raw = false;
    uint16_t m_Identifier = 0;
    uint16_t m_Sequence = 0;
};
}  // namespace RakNet
