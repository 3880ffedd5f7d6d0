// Welding merges positions that compare equal as floats, whatever the sign
// of a zero or the size of their bit patterns, and refuses index data it cannot remap safely.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Meshes/WeldVertices.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Runs WeldVertices on copies of tabled positions and indices and compares both arrays and the
// result with what the table expects. The welding edits its arrays in place, so the inputs stay in
// vectors and each test converts them to engine arrays and back for comparison. Two further tests
// cover input that is refused, where the arrays must come back unchanged and a message must be
// logged.
struct WeldCase
{
    const char* name;
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    bool merged;
    std::vector<Vector3f> keptPositions;
    std::vector<uint16_t> weldedIndices;
};

// GoogleTest finds this by its name and the argument's namespace and prints the case's name in
// place of its raw bytes.
void PrintTo(const WeldCase& weldCase, std::ostream* out) { *out << weldCase.name; }

template <class T>
DynamicArray<T> ToArray(const std::vector<T>& values)
{
    DynamicArray<T> array;
    array.assign(values.begin(), values.end());
    return array;
}

template <class T>
std::vector<T> ToVector(const DynamicArray<T>& array)
{
    return std::vector<T>(array.begin(), array.end());
}

class WeldVerticesCases : public testing::TestWithParam<WeldCase>
{
};

TEST_P(WeldVerticesCases, KeepsTheFirstOfEqualPositionsAndRemapsIndices)
{
    const WeldCase& weldCase = GetParam();
    DynamicArray<Vector3f> positions = ToArray(weldCase.positions);
    DynamicArray<uint16_t> indices = ToArray(weldCase.indices);
    DynamicArray<uint16_t> remap;

    // The result tells whether anything was merged: it is false for distinct or empty positions as
    // well as for refused input.
    EXPECT_EQ(weldCase.merged, WeldVertices(positions, indices, remap));
    EXPECT_EQ(weldCase.keptPositions, ToVector(positions));
    EXPECT_EQ(weldCase.weldedIndices, ToVector(indices));
}

// Equal to 0.0f as a float but different in its sign bit, so a hash of the raw bits would put the
// two zeroes apart unless it evens them out first.
const float kNegativeZero = -0.0f;

// In the case of the zeroes, positions 0 and 1 become 0, and 2 and 3 become 1, so indices 3, 2, 1,
// 0 turn into 1, 1, 0, 0. The case names become parts of test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Positions, WeldVerticesCases,
    testing::Values(WeldCase{"PairsOfEqualPositions",
                             {{1, 2, 3}, {1, 2, 3}, {4, 5, 6}, {4, 5, 6}},
                             {0, 1, 2, 3},
                             true,
                             {{1, 2, 3}, {4, 5, 6}},
                             {0, 0, 1, 1}},
                    WeldCase{"AllDistinct",
                             {{1, 2, 3}, {3, 2, 1}, {0, 0, 1}},
                             {2, 1, 0, 2},
                             false,
                             {{1, 2, 3}, {3, 2, 1}, {0, 0, 1}},
                             {2, 1, 0, 2}},
                    WeldCase{
                        "ZeroesOfEitherSign",
                        {{0, 0, 0}, {kNegativeZero, kNegativeZero, kNegativeZero}, {1, kNegativeZero, 2}, {1, 0, 2}},
                        {3, 2, 1, 0},
                        true,
                        {{0, 0, 0}, {1, kNegativeZero, 2}},
                        {1, 1, 0, 0}},
                    // Bit patterns whose hash terms overflow 32 bits, which the hash
                    // wraps on unsigned words.
                    WeldCase{"LargeBitPatterns",
                             {{-3e38f, -3e38f, 3e38f}, {-2e38f, -3e38f, 3e38f}, {-3e38f, -3e38f, 3e38f}},
                             {0, 1, 2},
                             true,
                             {{-3e38f, -3e38f, 3e38f}, {-2e38f, -3e38f, 3e38f}},
                             {0, 1, 0}},
                    WeldCase{"NoPositions", {}, {}, false, {}, {}}),
    [](const testing::TestParamInfo<WeldCase>& info) { return info.param.name; });

TEST(WeldVertices, RefusesIndicesPastThePositionsAndLeavesEverythingUntouched)
{
    LogCapture log;
    const std::vector<Vector3f> kPositions = {{1, 1, 1}, {1, 1, 1}, {2, 2, 2}};
    // Index 3 is the first value past three positions. The first two positions are equal, so a
    // weld begun before the indices were checked would show in the arrays.
    const std::vector<uint16_t> kIndices = {0, 1, 3};
    DynamicArray<Vector3f> positions = ToArray(kPositions);
    DynamicArray<uint16_t> indices = ToArray(kIndices);
    DynamicArray<uint16_t> remap;

    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(kPositions, ToVector(positions));
    EXPECT_EQ(kIndices, ToVector(indices));
    EXPECT_TRUE(log.Contains("WeldVertices: index 3 at 2 is past the 3 positions"));
}

TEST(WeldVertices, RefusesMorePositionsThanSixteenBitIndicesAddress)
{
    LogCapture log;
    // The limit is 65536, the number of values a 16-bit index can take, and the loop tries it and
    // one more.
    for (size_t count : {kMaxWeldPositions, kMaxWeldPositions + 1})
    {
        DynamicArray<Vector3f> positions;
        positions.resize_initialized(count, Vector3f(1.0f, 2.0f, 3.0f));
        DynamicArray<uint16_t> indices;
        // 0xFFFF is in range for both counts, so the second is refused for its count alone.
        indices.push_back(0xFFFF);
        DynamicArray<uint16_t> remap;
        const bool fits = count <= kMaxWeldPositions;

        EXPECT_EQ(fits, WeldVertices(positions, indices, remap)) << count;
        // All positions are equal, so a weld that runs leaves one position and turns index 65535
        // into 0.
        EXPECT_EQ(fits ? 1u : count, positions.size());
        EXPECT_EQ(fits ? 0 : 0xFFFF, indices[0]);
    }
    EXPECT_TRUE(log.Contains("WeldVertices: 65537 positions are more than 16-bit indices address"));
}
}  // namespace
