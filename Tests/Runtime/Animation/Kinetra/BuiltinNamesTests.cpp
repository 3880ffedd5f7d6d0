// The runtime's name tables: IDs as the standard CRC-32, the positions the
// clip code relies on, the attribute lookup by name, and the human
// description's bone and muscle names.
#include "Runtime/Animation/Kinetra/BuiltinNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/Animation/Kinetra/Human.h"

namespace
{
using namespace kinetra;

// The table entries are tied to fixed positions: code that uses an index instead of a name depends
// on them. The last entry is checked at the count minus one, so inserting a name shifts it and
// fails here.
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
    // Two calls must return the same table, so a pointer to it can be compared and kept.
    EXPECT_EQ(GetBuiltinNameTable(), GetBuiltinNameTable());
}

// The round trip from index to name and back fails if two entries share a name, and the set counts
// the distinct names to show the same thing directly.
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

// A position and rotation pair takes 3 + 4 = 7 channels. Motion fills 0 to 6, root 7 to 13, and
// the four goals 14 to 41. Then come 52 body muscles from 42 and 20 per hand from 94 and 114.
// "RootT.xx" shows that a known name followed by more text does not match.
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

namespace human_trait_names
{
using namespace kinetra;

// The lists exist only between the two calls, so every comparison comes before the release. After
// it the getters return null and the pointers fetched earlier must not be used.
TEST(HumanTraitNames, ListTheBodyThenEachHandAndLiveBetweenSetUpAndCleanUp)
{
    InitHumanTraitNames();
    const std::string* bones = HumanBoneNames();
    const std::string* muscles = MuscleNames();
    ASSERT_NE(nullptr, bones);
    ASSERT_NE(nullptr, muscles);
    struct Entry
    {
        const std::string* list;
        uint32_t index;
        const char* name;
    };
    // Bones are 24 for the body and 15 per hand, so the right hand starts at 24 + 15 = 39. Muscles
    // are 52 for the body and 20 per hand, so the right hand starts at 72. The left index spread
    // is 52 + 5 = 57, and the same 52 + 5 appears in the attribute index below.
    const Entry entries[] = {{bones, 0, "Hips"},
                             {bones, 23, "Jaw"},
                             {bones, 24, "Left Thumb Proximal"},
                             {bones, 28, "Left Index Intermediate"},
                             {bones, 38, "Left Little Distal"},
                             {bones, 39, "Right Thumb Proximal"},
                             {bones, kHumanBoneNameCount - 1, "Right Little Distal"},
                             {muscles, 0, "Spine Front-Back"},
                             {muscles, 51, "Right Hand In-Out"},
                             {muscles, 52, "Left Thumb 1 Stretched"},
                             {muscles, 57, "Left Index Spread"},
                             {muscles, 72, "Right Thumb 1 Stretched"},
                             {muscles, kMuscleNameCount - 1, "Right Little 3 Stretched"}};
    for (const Entry& entry : entries)
        EXPECT_EQ(entry.name, entry.list[entry.index]) << entry.index;
    // The clip attributes of the body and the fingers use the same words.
    EXPECT_EQ(std::string("LeftHand.Index.Spread"), GetAnimationAttributeName(kFirstGoalAttribute + 28 + 52 + 5));
    ReleaseHumanTraitNames();
    EXPECT_EQ(nullptr, HumanBoneNames());
    EXPECT_EQ(nullptr, MuscleNames());
}

// A hand has bones 0 to 14 and muscles 0 to 19, so 15 and 20 are the first indices outside. Bones
// go three to a finger, so 11 is 3 × 3 + 2, the ring finger's last. Muscles go four to a finger,
// so 14 is 3 × 4 + 2, its third.
TEST(HumanTraitNames, AnIndexOutsideTheHandGivesTheBareSide)
{
    EXPECT_EQ("Left ", FingerBoneName("Left ", 15));
    EXPECT_EQ("Right ", FingerBoneName("Right ", -1));
    EXPECT_EQ("Left ", FingerMuscleName("Left ", 20));
    EXPECT_EQ("Right Ring Distal", FingerBoneName("Right ", 11));
    EXPECT_EQ("Right Ring 2 Stretched", FingerMuscleName("Right ", 14));
}
}  // namespace human_trait_names
