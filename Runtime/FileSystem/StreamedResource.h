// StreamedResource: a byte range inside a resource file, read later rather
// than loaded with its owner.
#pragma once

#include <cstdint>
#include <string>

struct StreamedResource
{
    bool operator==(const StreamedResource& other) const = default;

    std::string m_Source;
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;
};
