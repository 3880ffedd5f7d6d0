// Text forms of the kit's addresses and peer identifiers.
#include "Platform/NetworkKit/SystemAddress.h"

#include <cinttypes>
#include <cstdio>

namespace RakNet
{
std::string SystemAddress::ToString(bool withPort) const
{
    char text[32];
    const uint32_t a = binaryAddress;
    if (withPort)
        std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", a >> 24, a >> 16 & 0xFF, a >> 8 & 0xFF, a & 0xFF, port);
    else
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", a >> 24, a >> 16 & 0xFF, a >> 8 & 0xFF, a & 0xFF);
    return text;
}

std::string RakNetGUID::ToString() const
{
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, g);
    return text;
}
}  // namespace RakNet
