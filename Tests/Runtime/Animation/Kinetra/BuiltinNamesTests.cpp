// The runtime's name tables: IDs as the standard CRC-32, the positions the
// clip code relies on, and the attribute lookup by name.
#include "Runtime/Animation/Kinetra/BuiltinNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
using namespace kinetra;

TEST(BuiltinNames, IDsAreTheStandardChecksumOfTheWholeName)
{
    EXPECT_EQ(0xBE047A60u, NameID("T"));
    EXPECT_EQ(0xBE047A60u, GetBuiltinNameID(0));
    EXPECT_EQ(NameID("LeftFoot.WeightT"), GetBuiltinNameID(67));
    EXPECT_STREQ("GravityWeight", GetBuiltinNameTable()[kBuiltinGravityWeight].name);
    EXPECT_STREQ("PositionX", GetBuiltinNameTable()[kBuiltinPositionX].name);
    EXPECT_STREQ("QuaternionX", GetBuiltinNameTable()[kBuiltinQuaternionX].name);
    EXPECT_STREQ("ScaleX", GetBuiltinNameTable()[kBuiltinScaleX].name);
    EXPECT_STREQ("DynamicCurve", GetBuiltinNameTable()[kBuiltinNameCount - 1].name);
    EXPECT_EQ(GetBuiltinNameTable(), GetBuiltinNameTable());
}

TEST(AnimationAttributes, EveryNameFindsItsOwnIndex)
{
    std::set<std::string> names;
    for (int32_t i = 0; i < int32_t(kAnimationAttributeCount); ++i)
    {
        names.insert(GetAnimationAttributeName(i));
        EXPECT_EQ(i, GetMuscleCurveIndex(GetAnimationAttributeName(i))) << GetAnimationAttributeName(i);
    }
    EXPECT_EQ(size_t(kAnimationAttributeCount), names.size());
}

TEST(AnimationAttributes, PositionsOfTheChannelGroups)
{
    struct Case
    {
        const char* name;
        int32_t index;
    } cases[] = {
        {"MotionT.x", 0},
        {"MotionQ.w", 6},
        {"RootT.x", 7},
        {"RootQ.w", 13},
        {"LeftFootT.x", 14},
        {"RightHandQ.w", 41},
        {"Spine Front-Back", 42},
        {"Right Hand In-Out", 93},
        {"LeftHand.Thumb.1 Stretched", 94},
        {"LeftHand.Little.3 Stretched", 113},
        {"RightHand.Thumb.1 Stretched", 114},
        {"RightHand.Little.3 Stretched", 133},
        {"RootT.xx", -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index, GetMuscleCurveIndex(c.name)) << c.name;
}
}  // namespace
