// GUID generation from the kernel's random source, and GUID text.
#include "Runtime/Support/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Support/ArgumentChecks.h"

namespace
{
// Fills the buffer with random bytes, retrying after signals; false on a real error.
bool FillRandom(uint8_t* buffer, size_t count)
{
    size_t filled = 0;
    while (filled < count)
    {
        const ssize_t got = getrandom(buffer + filled, count - filled, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            LogError(FormatString("GenerateGUID: no random bytes from the system (%s)", std::strerror(errno)).c_str(),
                     __LINE__);
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    return true;
}
} // namespace

void GenerateGUID(GUID& guid)
{
    uint8_t bytes[16] = {};
    if (FillRandom(bytes, sizeof(bytes)))
    {
        // Mark the bytes as a random UUID: version 4, variant 10xx.
        bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
        bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    }
    else
    {
        std::memset(bytes, 0, sizeof(bytes));
    }
    std::memcpy(guid.data, bytes, sizeof(bytes));
}

void GUIDToHexChars(const GUID& guid, char* out)
{
    if (IsMissingPointer(out, "GUIDToHexChars"))
        return;
    static constexpr char kDigits[] = "0123456789abcdef";
    for (uint32_t word : guid.data)
    {
        for (int digit = 0; digit < 8; ++digit, word >>= 4)
            *out++ = kDigits[word & 0xF];
    }
}

std::string GUIDToString(const GUID& guid)
{
    std::string text(32, '0');
    GUIDToHexChars(guid, text.data());
    return text;
}
