// Strip-to-list conversion: counts, winding by position parity, degenerate
// joins, and the 32-bit widening.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Support/TriangleStrips.h"

namespace
{
// Runs each strip of a table through the triangle count and through both conversions, 16-bit and
// 32-bit, and compares all three with one expected list. That list also sizes the output buffers,
// so a row fixes both what is written and where writing has to end. Large indices have a check of
// their own.
struct StripCase
{
    const char* label;
    std::vector<uint16_t> strip;
    std::vector<uint16_t> triangles;
};

// At an odd position the first two corners swap: in {0, 1, 2, 3} the second triangle 1, 2, 3 comes
// out as 2, 1, 3. Dropped degenerates still count as positions, so in {0, 1, 2, 2, 3, 4} the
// triangle 2, 3, 4 sits at position 3 and becomes 3, 2, 4.
const StripCase kStripCases[] = {
    {"empty", {}, {}},
    {"one index", {4}, {}},
    {"two indices", {4, 5}, {}},
    {"one triangle", {0, 1, 2}, {0, 1, 2}},
    {"two triangles", {0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
    {"joined by a repeated index", {0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}},
    {"joined strips", {0, 1, 2, 2, 3, 3, 4, 5}, {0, 1, 2, 4, 3, 5}},
    {"all degenerate", {1, 1, 2, 2, 3, 3}, {}},
};

TEST(TriangleStrips, CountAndConvertFollowPositionParity)
{
    for (const StripCase& c : kStripCases)
    {
        const int count = static_cast<int>(c.strip.size());
        EXPECT_EQ(static_cast<int>(c.triangles.size() / 3), CountTrianglesInStrip(c.strip.data(), count)) << c.label;

        // One guard entry past the expected end must stay untouched.
        std::vector<uint16_t> out16(c.triangles.size() + 1, 0xBEEF);
        ConvertStripToTriangles(c.strip.data(), count, out16.data());
        EXPECT_EQ(c.triangles, std::vector<uint16_t>(out16.begin(), out16.end() - 1)) << c.label;
        EXPECT_EQ(0xBEEF, out16.back()) << c.label;

        std::vector<uint32_t> out32(c.triangles.size() + 1, 0xDEADBEEF);
        ConvertStripToTriangles32(c.strip.data(), count, out32.data());
        EXPECT_EQ(std::vector<uint32_t>(c.triangles.begin(), c.triangles.end()),
                  std::vector<uint32_t>(out32.begin(), out32.end() - 1))
            << c.label;
        EXPECT_EQ(0xDEADBEEFu, out32.back()) << c.label;
    }
}

TEST(TriangleStrips, WideningKeepsIndicesAboveTheSignedRange)
{
    // All three have the top bit set; a sign-extending copy would turn 65535 into 4294967295.
    const uint16_t strip[] = {40000, 65535, 32768};
    uint32_t out[3] = {};
    ConvertStripToTriangles32(strip, 3, out);
    EXPECT_EQ(40000u, out[0]);
    EXPECT_EQ(65535u, out[1]);
    EXPECT_EQ(32768u, out[2]);
}
}  // namespace
