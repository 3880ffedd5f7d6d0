// GeoGuid: the kit's 16-byte identity of a system, probe set, cube map or
// light. Ordered by the first 64-bit word, then the second, both unsigned.
#pragma once

#include <cstdint>

namespace Geo
{
struct GeoGuid
{
    uint64_t A = 0;
    uint64_t B = 0;

    friend bool operator==(const GeoGuid& a, const GeoGuid& b) { return a.A == b.A && a.B == b.B; }
    friend bool operator<(const GeoGuid& a, const GeoGuid& b) { return a.A < b.A || (a.A == b.A && a.B < b.B); }
};
}  // namespace Geo
