// EnumNames: the names of an enumeration's values, one table beside each
// enum whose stored or script-visible values a person writes by name. The
// engine and the scripting layer both read this header, so a table serves
// every reader of the enum: the data builder takes content text by these
// names.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace ostrac
{
struct EnumValueName
{
    const char* name;
    int64_t value;
};

using EnumNames = std::span<const EnumValueName>;

// False when the table holds no such name; names match exactly.
constexpr bool FindEnumValue(EnumNames names, std::string_view name, int64_t& value)
{
    for (const EnumValueName& entry : names)
    {
        if (name == entry.name)
        {
            value = entry.value;
            return true;
        }
    }
    return false;
}
}  // namespace ostrac
