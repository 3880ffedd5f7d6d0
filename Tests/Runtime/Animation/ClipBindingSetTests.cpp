// A controller's clips merged into one binding set: which transform
// bindings stay constant and where they are listed, value slots and the
// per-clip curve maps, layer masks, parameter routing and the gravity
// weight, and clips whose bindings run past their curves.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ClipBindingSet.h"
#include "Runtime/Animation/Kinetra/BuiltinNames.h"
#include "Tests/Runtime/Animation/ClipBindingFixtures.h"
#include "Tests/Support/LogCapture.h"

using namespace kinetra;
using namespace clipbindings;

namespace
{
// Each test describes a clip by a count of streamed curves, a list of constant values and a list
// of bindings. The bindings take up curves in order, streamed ones first: three for a position or
// scale, four for a rotation, one for a float. The curve counts therefore decide which bindings
// are animated. The fixture merges the clips into one set and keeps it, and the tests read it
// directly or through small index helpers. The path values ascend from arm through leg to hand,
// and the expected transform order relies on that.
constexpr uint32_t kArm = 0x1001;
constexpr uint32_t kLeg = 0x1002;
constexpr uint32_t kHand = 0x1003;

class ClipBindingSetBuild : public testing::Test
{
protected:
    // Runs after the test body's locals are gone, clips included, so releasing the set must not
    // depend on clip memory. The allocator is a member and is still alive here.
    ~ClipBindingSetBuild() override { DestroyClipBindingSet(set, allocator); }

    // Keeps only the latest set. A test that calls this twice must destroy the first set itself,
    // or the pointer to it is overwritten and the set leaks.
    ClipBindingSet& Build(std::vector<ClipBindingSource> clips, const TestController& controller = TestController())
    {
        set = CreateClipBindingSet(controller.Get(), clips, allocator);
        EXPECT_NE(nullptr, set);
        return *set;
    }
    // The index is the clip's position in the list given to Build, counting missing and rejected
    // clips too.
    const ClipCurveMap& ClipMap(uint32_t clip) const { return set->clipBindings->clips[clip]; }
    const ValueConstant& Value(uint32_t index) const { return set->clipBindings->values->m_ValueArray[index]; }

    memory::KinetraAllocator allocator{kMemAnimationId};
    ClipBindingSet* set = nullptr;
};

TEST_F(ClipBindingSetBuild, EqualConstantsStayConstantAndListAfterTheAnimated)
{
    struct Case
    {
        float second;
        uint32_t animatedCount;
    };
    // With 0.5 both clips agree on the leg scale (0.5, 0.5, 0.5), so it stays constant and adds
    // three values. With 0.6 only x differs, yet the whole binding becomes animated and no
    // constant values remain.
    for (const Case c : {Case{0.5f, 1}, Case{0.6f, 2}})
    {
        // Clip A: arm position animated, leg scale constant 0.5; clip B: leg scale constant c.second.
        TestClip a(3, {0.5f, 0.5f, 0.5f},
                   {TransformCurveBinding(kArm, kTransformBindingPosition),
                    TransformCurveBinding(kLeg, kTransformBindingScale)});
        TestClip b(0, {c.second, 0.5f, 0.5f}, {TransformCurveBinding(kLeg, kTransformBindingScale)});
        ClipBindingSet& built = Build({a.Source(), b.Source()});
        ASSERT_EQ(2u, built.transformBindingCount) << c.second;
        EXPECT_EQ(c.animatedCount, built.animatedTransformCount) << c.second;
        EXPECT_EQ(kArm, built.transformBindings[0].path) << c.second;
        EXPECT_EQ(kLeg, built.transformBindings[1].path) << c.second;
        EXPECT_EQ(c.animatedCount == 1 ? 3u : 0u, built.constantValueCount) << c.second;
        if (built.constantValueCount == 3)
        {
            EXPECT_EQ(0.5f, built.constantValues[0]);
        }
        // The next round's Build overwrites the pointer, so this set goes now. Clearing it keeps
        // the fixture's destructor from releasing the same set again.
        DestroyClipBindingSet(set, allocator);
        set = nullptr;
    }
}

TEST_F(ClipBindingSetBuild, AnimatedInOneClipIsAnimatedAndFloatsAlwaysAre)
{
    // Constants 1, 2, 3 feed the arm position and 4 feeds the float. Clip b streams the same
    // position, which is enough to make it animated for the whole set.
    TestClip a(0, {1, 2, 3, 4}, {TransformCurveBinding(kArm, kTransformBindingPosition), FloatCurveBinding(kArm, 77)});
    TestClip b(3, {}, {TransformCurveBinding(kArm, kTransformBindingPosition)});
    ClipBindingSet& built = Build({a.Source(), b.Source()});
    EXPECT_EQ(1u, built.animatedTransformCount);
    // The float is constant in its only clip, yet its value 4 is not listed here: this array
    // serves transform bindings.
    EXPECT_EQ(0u, built.constantValueCount);
    ASSERT_EQ(1u, built.floatBindingCount);
    EXPECT_EQ(77u, built.floatBindings[0].attribute);
}

TEST_F(ClipBindingSetBuild, DisjointClipsMapMinusOneForEachOthersValues)
{
    TestClip a(2, {}, {FloatCurveBinding(kArm, 1), FloatCurveBinding(kArm, 2)});
    TestClip b(4, {}, {TransformCurveBinding(kLeg, kTransformBindingRotation)});
    ClipBindingSet& built = Build({a.Source(), b.Source()});
    ASSERT_EQ(2u, built.floatBindingCount);
    ASSERT_EQ(1u, built.transformBindingCount);
    // Floats first, then transforms, each with its index within its type.
    EXPECT_EQ(kFloatValueType, Value(0).m_Type);
    EXPECT_EQ(1u, Value(1).m_Index);
    EXPECT_EQ(kRotationValueType, Value(2).m_Type);
    EXPECT_EQ(kLeg, Value(2).m_ID);
    EXPECT_EQ(0u, Value(2).m_Index);

    EXPECT_EQ(0, ClipMap(0).curveIndex[kFloatValues][0]);
    EXPECT_EQ(1, ClipMap(0).curveIndex[kFloatValues][1]);
    // -1 means that the set has this value but the clip has no curve for it, so a reader must test
    // for it before using it as a curve index.
    EXPECT_EQ(-1, ClipMap(0).curveIndex[kRotationValues][0]);
    EXPECT_EQ(-1, ClipMap(1).curveIndex[kFloatValues][0]);
    EXPECT_EQ(-1, ClipMap(1).curveIndex[kFloatValues][1]);
    EXPECT_EQ(0, ClipMap(1).curveIndex[kRotationValues][0]);
    // No clip binds a position, so there is no table at all, unlike the -1 entries of a table that
    // exists.
    EXPECT_EQ(nullptr, ClipMap(1).curveIndex[kPositionValues]);
    EXPECT_EQ(2, ClipMap(0).neededCurveCount);
    EXPECT_EQ(4, ClipMap(1).neededCurveCount);
    EXPECT_EQ(1, ClipMap(1).listIndex);
}

TEST_F(ClipBindingSetBuild, ALayerMaskKeepsItsPathsTheRootAndEveryFloat)
{
    // Ten curves cover three positions of three curves each plus one float. The bindings are given
    // as root, hand, arm to show that the set sorts them itself.
    TestClip clip(10, {},
                  {TransformCurveBinding(kRootPathHash, kTransformBindingPosition),
                   TransformCurveBinding(kHand, kTransformBindingPosition),
                   TransformCurveBinding(kArm, kTransformBindingPosition), FloatCurveBinding(kArm, 5)});
    // The layers have an empty mask, the hand at weight 1 and the hand at weight 0. An empty mask
    // lets everything through, while a listed path at weight 0 does not pass.
    const TestController controller({{}, {{kHand, 1.0f}}, {{kHand, 0.0f}}});
    Build({clip.Source()}, controller);
    const ValueArrayMask& open = *set->clipBindings->layerMasks[0];
    const ValueArrayMask& hand = *set->clipBindings->layerMasks[1];
    const ValueArrayMask& closed = *set->clipBindings->layerMasks[2];
    // Positions in path order: root, arm, hand.
    ASSERT_EQ(3u, hand.counts[kPositionValues]);
    const bool expectedOpen[] = {true, true, true};
    // The root passes although the mask does not list it, while the unlisted arm is blocked. In
    // the weight 0 layer the root is blocked as well.
    const bool expectedHand[] = {true, false, true};
    const bool expectedClosed[] = {false, false, false};
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(expectedOpen[i], open.masks[kPositionValues][i]) << i;
        EXPECT_EQ(expectedHand[i], hand.masks[kPositionValues][i]) << i;
        EXPECT_EQ(expectedClosed[i], closed.masks[kPositionValues][i]) << i;
    }
    EXPECT_TRUE(hand.masks[kFloatValues][0]);
    EXPECT_TRUE(closed.masks[kFloatValues][0]);
}

TEST_F(ClipBindingSetBuild, ParametersAndTheGravityWeightFindTheirFloats)
{
    const uint32_t gravity = GetBuiltinNameID(kBuiltinGravityWeight);
    EXPECT_EQ(ComputeBindingHash("GravityWeight"), gravity);
    GenericBinding unslotted = FloatCurveBinding(0, 900, AnimationBindingClass::kAnimator);
    unslotted.customType = 8;
    TestClip clip(4, {},
                  {FloatCurveBinding(0, 300, AnimationBindingClass::kAnimator), FloatCurveBinding(kArm, 5), unslotted,
                   FloatCurveBinding(0, gravity, 207)});
    // No curve has attribute 111, so the first parameter routes to -1. The second matches the
    // animator binding 300.
    const TestController controller({{}}, {111, 300});
    ClipBindingSet& built = Build({clip.Source()}, controller);
    ASSERT_EQ(3u, built.floatBindingCount);
    EXPECT_EQ(-1, set->clipBindings->parameterFloatIndex[0]);
    // The float's position is looked up and checked through its attribute, so the test does not
    // depend on how floats are sorted. The assertion keeps -1 from being used as an index.
    const int32_t routed = set->clipBindings->parameterFloatIndex[1];
    ASSERT_GE(routed, 0);
    EXPECT_EQ(300u, built.floatBindings[routed].attribute);
    const int32_t gravityIndex = set->clipBindings->gravityWeightIndex;
    ASSERT_GE(gravityIndex, 0);
    EXPECT_EQ(gravity, built.floatBindings[gravityIndex].attribute);
    EXPECT_EQ(4, set->clipBindings->curveMapKind);
}

TEST_F(ClipBindingSetBuild, NoControllerGivesNoSetAndMissingClipsGiveNothing)
{
    TestClip clip(1, {}, {FloatCurveBinding(kArm, 5)});
    EXPECT_EQ(nullptr, CreateClipBindingSet(nullptr, std::vector<ClipBindingSource>{clip.Source()}, allocator));
    // The missing clip still occupies entry 0 with null pointers, so the real clip stays at index
    // 1 and list positions remain valid.
    ClipBindingSet& built = Build({ClipBindingSource(), clip.Source()});
    EXPECT_EQ(1u, built.floatBindingCount);
    EXPECT_EQ(nullptr, ClipMap(0).clipConstant);
    EXPECT_EQ(nullptr, ClipMap(0).curveIndex[kFloatValues]);
    EXPECT_EQ(&clip.Constant(), ClipMap(1).clipConstant);
}

TEST_F(ClipBindingSetBuild, BindingsPastTheClipsCurvesLeaveTheClipOut)
{
    // Must exist before Build, since the warning is logged while the set is being made.
    LogCapture log;
    TestClip fits(3, {}, {TransformCurveBinding(kArm, kTransformBindingPosition)});
    // A rotation needs four curves; the clip holds one animated and two constant.
    TestClip overruns(1, {0.0f, 0.0f}, {TransformCurveBinding(kLeg, kTransformBindingRotation)});
    ClipBindingSet& built = Build({fits.Source("Fits"), overruns.Source("Overruns")});
    EXPECT_EQ(1u, built.transformBindingCount);
    EXPECT_EQ(kArm, built.transformBindings[0].path);
    // The whole clip is dropped, its entry stays with a null constant, and its leg rotation never
    // reaches the merged bindings.
    EXPECT_EQ(nullptr, ClipMap(1).clipConstant);
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_NE(std::string::npos, log.Messages()[0].find("'Overruns'"));
}

TEST_F(ClipBindingSetBuild, MotionCurvesAndNeededCurvesFollowTheIndex)
{
    TestClip clip(2, {}, {FloatCurveBinding(kArm, 5)});
    // Has to be set before Build reads the clip. The float binding uses curve 0 and this entry
    // names curve 5, so the needed count is 5 + 1 = 6.
    clip.Constant().m_IndexArray.values[3] = 5;
    ClipBindingSet& built = Build({clip.Source()});
    EXPECT_TRUE(built.clipBindings->hasMotionCurves);
    EXPECT_EQ(6, ClipMap(0).neededCurveCount);
}
}  // namespace
