/*
 * Lists the device's IPv4 addresses as text. GetLocalAddresses fetches and frees the system's
 * interface list, and CollectLocalAddresses filters it into the fixed entries, packed from the
 * front with the unused ones left zero.
 */
#include "Platform/NetworkKit/LocalAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"

namespace RakNet
{
int CollectLocalAddresses(const ifaddrs* interfaces, LocalAddressEntries& entries)
{
    for (auto& entry : entries)
        entry.fill('\0');
    int kept = 0;
    for (const ifaddrs* each = interfaces; each != nullptr && kept < kMaxLocalAddresses; each = each->ifa_next)
    {
        if ((each->ifa_flags & IFF_UP) == 0 || each->ifa_addr == nullptr || each->ifa_addr->sa_family != AF_INET)
            continue;
        // The entry is only a candidate until kept moves on; a skipped address is wiped and the
        // next interface writes to the same place, so there are no gaps.
        std::array<char, kLocalAddressTextBytes>& entry = entries[static_cast<size_t>(kept)];
        const in_addr address = reinterpret_cast<const sockaddr_in*>(each->ifa_addr)->sin_addr;
        if (inet_ntop(AF_INET, &address, entry.data(), kLocalAddressTextBytes) == nullptr)
        {
            PrintConsole("%s: inet_ntop failed!\n", each->ifa_name != nullptr ? each->ifa_name : "");
            entry.fill('\0');
            continue;
        }
        if (std::strcmp(entry.data(), "127.0.0.1") == 0)
        {
            entry.fill('\0');
            continue;
        }
        ++kept;
    }
    return kept;
}

int GetLocalAddresses(LocalAddressEntries& entries)
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
    {
        for (auto& entry : entries)
            entry.fill('\0');
        const std::string message = std::string("Error getting interface addresses: ") + std::strerror(errno);
        LogMessage(message.c_str(), 0, "", 0, kLogModeError);
        return 0;
    }
    const int kept = CollectLocalAddresses(interfaces, entries);
    // The entries hold their own text, so the list can go.
    freeifaddrs(interfaces);
    return kept;
}
}  // namespace RakNet
