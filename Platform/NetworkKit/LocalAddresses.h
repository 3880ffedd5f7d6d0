// The device's own IPv4 addresses, as a host tells others how to reach it on
// the same network: up to ten dotted texts, loopback left out, in the order
// the system lists its interfaces.
#pragma once

#include <array>

struct ifaddrs;

namespace RakNet
{
constexpr int kMaxLocalAddresses = 10;
constexpr int kLocalAddressTextBytes = 16;
using LocalAddressEntries = std::array<std::array<char, kLocalAddressTextBytes>, kMaxLocalAddresses>;

// Zero-fills the entries and fills them from the system's interface list;
// the number filled (0, with the error logged, when there is no list).
int GetLocalAddresses(LocalAddressEntries& entries);
// The same from a given list: each interface that is up and has an IPv4
// address, until ten count.
int CollectLocalAddresses(const ifaddrs* interfaces, LocalAddressEntries& entries);
}  // namespace RakNet
