/*
 * Turns the bytes of a freshly generated GUID into hexadecimal text, two digits per byte in memory
 * order, and returns them as a script string.
 */
#include "Platform/ScriptRuntime/Guid.h"

#include <cstring>
#include <string>

#include "Platform/ScriptRuntime/String.h"
#include "Runtime/Support/Guid.h"

namespace ostrac
{
namespace
{
// Where the dashes of the standard form fall, counted in bytes.
constexpr int kDashesAfterByte[] = {4, 6, 8, 10};
}  // namespace

Ref<String> NewGuidText()
{
    GUID guid;
    GenerateGUID(guid);
    uint8_t bytes[sizeof(guid.data)];
    std::memcpy(bytes, guid.data, sizeof(bytes));
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < static_cast<int>(sizeof(bytes)); ++i)
    {
        // A dash goes in before the digits of its byte: at i == 4 it follows the eight digits of
        // bytes 0 to 3.
        for (int dash : kDashesAfterByte)
        {
            if (i == dash)
                text += '-';
        }
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return String::Create(text.c_str());
}
}  // namespace ostrac
