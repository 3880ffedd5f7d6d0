// Animation clips: the stored form in every read kind and its type tree,
// the range with its rules for reference curves, events and unusable sample
// rates, the motion answers with and without a constant, the humanoid test,
// name changes heard by users, packed rotation curves and constants that do
// not fit their data.
#include "Runtime/Animation/AnimationClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationEventTransfer.h"
#include "Runtime/Animation/ClipCurvesTransfer.h"
#include "Runtime/Animation/GenericBindingTransfer.h"
#include "Runtime/Animation/Kinetra/BuiltinNames.h"
#include "Runtime/Meshes/CompressedAnimationCurve.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Tests/Runtime/Animation/StoredClipLayout.h"
#include "Tests/Runtime/Numerics/CurveKeyTimes.h"
#include "Tests/Runtime/Numerics/TypeTreeLines.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/RecordingRemap.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The keys go in exactly in the order given, unsorted and unchecked, so a caller can build a curve
// whose times fall, repeat or are NaN. Values are copied from a default key, since the tests that
// use this compare times and key counts.
template <class Curve> Curve KeysAt(std::initializer_list<float> times)
{
    Curve curve;
    std::vector<typename Curve::Key> keys;
    for (float time : times)
        keys.emplace_back(time, typename Curve::Key().value);
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

// The path is the same for each track; a test that has to tell tracks apart in a log message
// overwrites it afterwards.
FloatCurve FloatTrack(const char* attribute, int32_t classID, std::initializer_list<float> times)
{
    FloatCurve track;
    track.path = "Entrance/Door";
    track.attribute = attribute;
    track.classID = classID;
    track.curve = KeysAt<AnimationCurve>(times);
    return track;
}

// Fields other than time and function name keep their defaults. The time isn't checked, so NaN and
// infinity pass through for the tests on loading.
AnimationEvent EventAt(float time, const char* function)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = function;
    return event;
}

// The first-level fields of the clip's type tree, one "type name" per line.
std::vector<std::string> TreeFields(AnimationClip& clip, uint32_t flags = kNoTransferInstructionFlags)
{
    TypeTree tree;
    GenerateTypeTree(clip, tree, flags);
    std::vector<std::string> fields;
    // The space in the prefix matters: with "1" alone, a line at level 10 would match too.
    for (const std::string& line : TypeTreeLines(tree))
        if (line.rfind("1 ", 0) == 0)
        {
            // "1 type name size flags version": drop the level and the last three.
            std::string field = line.substr(2);
            // Cutting from the right keeps type names that hold spaces: a line such as "1 unsigned
            // int m_MuscleClipSize 4 0x0 v1" ends as "unsigned int m_MuscleClipSize".
            for (int i = 0; i < 3; ++i)
                field.erase(field.rfind(' '));
            fields.push_back(field);
        }
    return fields;
}

// Clips made through NewClip or Load belong to the fixture and live until TearDown, so tests can
// hold plain references to several at once. A test that makes a clip with ProduceObject itself has
// to destroy it itself.
class AnimationClipTest : public testing::Test
{
protected:
    AnimationClipTest()
    {
        // The fixture is constructed anew for each test, while class registration lasts for the
        // process. Only the first test to find the class missing registers it.
        if (Object::ClassIDToClassInfo(AnimationClip::kClassID) == nullptr)
        {
            RegisterClassInfoOf<AnimationClip>();
            Object::RunClassRegistration();
        }
    }
    void TearDown() override
    {
        // Destruction runs after the test body, so a hook still set at that point would be called
        // for these clips as well.
        for (AnimationClip* clip : m_Clips)
            DestroySingleObject(clip);
    }

    // The clip is neither read nor awoken here. Tests that want a loaded clip use Load; those that
    // check what a read does by itself start from this one.
    AnimationClip& NewClip()
    {
        AnimationClip* clip = ProduceObject<AnimationClip>();
        EXPECT_NE(nullptr, clip);
        m_Clips.push_back(clip);
        return *clip;
    }

    // A clip read from `stored` and awoken, as loading leaves it.
    template <class Read = StreamedBinaryRead<false>> AnimationClip& Load(StoredClip& stored)
    {
        // Each call makes another clip, so a test can change the same stored form and load it
        // again without touching the clips it already holds.
        AnimationClip& clip = NewClip();
        const DynamicArray<uint8_t> bytes = WriteToBytes(stored);
        const ReadResult result = ReadFromBytes<Read>(clip, bytes);
        // A read that runs past the bytes marks the test as failed but doesn't stop it; the clip
        // is still awoken and returned.
        EXPECT_FALSE(result.outOfBounds);
        clip.AwakeFromLoad(0);
        return clip;
    }

    std::vector<AnimationClip*> m_Clips;
};

// The stored values and list sizes are mostly different from one another (11, 22, 95, 3; one
// rotation curve but two position curves), so a read that swaps two neighbouring fields shows up
// as a wrong value.
TEST_F(AnimationClipTest, ReadsEveryStoredField)
{
    StoredClip stored;
    stored.rotationCurves.resize(1);
    stored.rotationCurves[0].path = "Entrance/Door";
    stored.rotationCurves[0].curve = KeysAt<AnimationCurveQuaternion>({0.0f, 0.5f});
    stored.positionCurves.resize(2);
    stored.floatCurves.push_back(FloatTrack("m_LocalScale.x", 4, {0.25f}));
    stored.pptrCurves.resize(1);
    stored.pptrCurves[0].curve.push_back(PPtrKeyframe{0.0f, PPtr<Object>(0)});
    stored.sampleRate = 30.0f;
    stored.wrapMode = 2;
    stored.bounds.center = Vector3f(1.0f, 2.0f, 3.0f);
    GenericBinding binding;
    binding.path = 11;
    binding.attribute = 22;
    binding.classID = 95;
    binding.customType = 3;
    binding.isPPtrCurve = true;
    stored.bindings.genericBindings.push_back(binding);
    stored.events = {EventAt(0.5f, "OpenSound"), EventAt(1.0f, "Opened")};

    {
        // The name and the legacy flag aren't set by this test; both expectations rest on the
        // defaults of StoredClip. The same default name appears in the log messages the later
        // tests look for.
        AnimationClip& clip = Load(stored);
        EXPECT_STREQ("Door1Open", clip.GetName());
        EXPECT_TRUE(clip.IsLegacy());
        ASSERT_EQ(1u, clip.GetRotationCurves().size());
        EXPECT_EQ("Entrance/Door", clip.GetRotationCurves()[0].path);
        EXPECT_EQ(2, clip.GetRotationCurves()[0].curve.GetKeyCount());
        EXPECT_EQ(2u, clip.GetPositionCurves().size());
        ASSERT_EQ(1u, clip.GetFloatCurves().size());
        EXPECT_EQ("m_LocalScale.x", clip.GetFloatCurves()[0].attribute);
        EXPECT_EQ(4, clip.GetFloatCurves()[0].classID);
        ASSERT_EQ(1u, clip.GetPPtrCurves().size());
        EXPECT_EQ(30.0f, clip.GetSampleRate());
        EXPECT_EQ(2, clip.GetWrapMode());
        EXPECT_EQ(3.0f, clip.GetBounds().center.z);
        ASSERT_EQ(1u, clip.GetBindingConstant().genericBindings.size());
        const GenericBinding& read = clip.GetBindingConstant().genericBindings[0];
        EXPECT_EQ(11u, read.path);
        EXPECT_EQ(22u, read.attribute);
        EXPECT_EQ(95, read.classID);
        EXPECT_EQ(3, read.customType);
        EXPECT_TRUE(read.isPPtrCurve);
        ASSERT_EQ(2u, clip.GetEvents().size());
        EXPECT_EQ("Opened", clip.GetEvents()[1].functionName);
        // The constant was read, but a stored size of 0 leaves the clip without one.
        EXPECT_EQ(nullptr, clip.GetRuntimeClipConstant());
    }
}

// The clip is read but not awoken, so this covers the read and write alone, without anything
// loading may change afterwards. Comparing raw bytes also covers fields that have no getter in
// these tests.
TEST_F(AnimationClipTest, WriteGivesBackTheBytesItWasReadFrom)
{
    StoredClip stored;
    stored.floatCurves.push_back(FloatTrack("m_Intensity", 108, {0.0f, 2.0f}));
    stored.events = {EventAt(1.0f, "Ring")};
    const DynamicArray<uint8_t> bytes = WriteToBytes(stored);
    AnimationClip& clip = NewClip();
    ReadFromBytes<StreamedBinaryRead<false>>(clip, bytes);
    const DynamicArray<uint8_t> written = WriteToBytes(clip);
    // This has to stop the test on a mismatch, because the memcmp below reads the same number of
    // bytes from both arrays.
    ASSERT_EQ(bytes.size(), written.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), written.data(), bytes.size()));
}

// The order is part of the stored form, so moving a field in the transfer fails here even if a
// round trip still works. With no flags set the compressed curves are listed; the scan test
// further down covers the form without them.
TEST_F(AnimationClipTest, TypeTreeListsTheFieldsInStoredOrder)
{
    const std::vector<std::string> expected = {
        "string m_Name",
        "bool m_Legacy",
        "bool m_Compressed",
        "bool m_UseHighQualityCurve",
        "vector m_RotationCurves",
        "vector m_CompressedRotationCurves",
        "vector m_PositionCurves",
        "vector m_ScaleCurves",
        "vector m_FloatCurves",
        "vector m_PPtrCurves",
        "float m_SampleRate",
        "int m_WrapMode",
        "AABB m_Bounds",
        "unsigned int m_MuscleClipSize",
        "ClipMuscleConstant m_MuscleClip",
        "AnimationClipBindingConstant m_ClipBindingConstant",
        "vector m_Events",
    };
    EXPECT_EQ(expected, TreeFields(NewClip()));
}

// One row holds what goes into the stored clip and the range it must give. An empty pptrKeys means
// no reference curve at all, not a curve without keys.
struct RangeCase
{
    const char* name;
    std::vector<FloatCurve> floatCurves;
    std::vector<float> pptrKeys;
    float sampleRate;
    std::vector<float> events;
    float start, stop;
};

// A reference key holds its object for one sample, so keys at 0 and 1 with a rate of 30 stop at 1
// + 1/30, about 1.033. With a rate of 0, infinity, NaN or -30 the stop stays at the last key, 1.
// Events widen the range on either side: one at 1.5 moves the stop, one at -0.25 moves the start.
// A loaded clip with nothing in it answers 0 to 1.
TEST_F(AnimationClipTest, RangeSpansKeysReferenceSamplesAndEvents)
{
    const float inf = std::numeric_limits<float>::infinity();
    const RangeCase cases[] = {
        {"nothing", {}, {}, 60.0f, {}, 0.0f, 1.0f},
        {"reference keys hold one sample", {}, {0.0f, 1.0f}, 30.0f, {}, 0.0f, 1.0f + 1.0f / 30.0f},
        {"a later event", {FloatTrack("a", 4, {0.0f, 1.0f})}, {}, 60.0f, {1.5f}, 0.0f, 1.5f},
        {"an earlier event", {FloatTrack("a", 4, {0.0f, 1.0f})}, {}, 60.0f, {-0.25f}, -0.25f, 1.0f},
        {"rate 0 adds nothing", {}, {0.0f, 1.0f}, 0.0f, {}, 0.0f, 1.0f},
        {"infinite rate adds nothing", {}, {0.0f, 1.0f}, inf, {}, 0.0f, 1.0f},
        {"NaN rate adds nothing", {}, {0.0f, 1.0f}, std::nanf(""), {}, 0.0f, 1.0f},
        {"negative rate adds nothing", {}, {0.0f, 1.0f}, -30.0f, {}, 0.0f, 1.0f},
    };
    for (const RangeCase& range : cases)
    {
        SCOPED_TRACE(range.name);
        StoredClip stored;
        stored.floatCurves = range.floatCurves;
        // Resizing without this check would give the rows without reference keys an empty curve,
        // which is a different input from no curve.
        if (!range.pptrKeys.empty())
        {
            stored.pptrCurves.resize(1);
            for (float time : range.pptrKeys)
                stored.pptrCurves[0].curve.push_back(PPtrKeyframe{time, PPtr<Object>(0)});
        }
        stored.sampleRate = range.sampleRate;
        for (float time : range.events)
            stored.events.push_back(EventAt(time, "Step"));
        const AnimationClip::Range result = Load(stored).GetRange();
        EXPECT_FLOAT_EQ(range.start, result.first);
        EXPECT_FLOAT_EQ(range.stop, result.second);
    }
}

// A clip that was never read or awoken answers 0 to 0. That differs from a loaded clip without
// content, which answers 0 to 1 in the test above.
TEST_F(AnimationClipTest, RangeIsEmptyUntilTheClipIsLoaded)
{
    const AnimationClip::Range range = NewClip().GetRange();
    EXPECT_EQ(0.0f, range.first);
    EXPECT_EQ(0.0f, range.second);
}

// The duration is the stop time less the start time, 2.0 - 0.5 = 1.5. The average speed (3, 4, 0)
// has length 5, and with an angular speed of 2 the apparent speed becomes 10.
TEST_F(AnimationClipTest, MotionAnswersComeFromTheConstant)
{
    StoredClip stored;
    // A size other than 0 is what lets the clip keep its constant; with 0 the pointer checked
    // below would be null.
    stored.muscleClipSize = 512;
    stored.constant.m_StartTime = 0.5f;
    stored.constant.m_StopTime = 2.0f;
    stored.constant.m_AverageSpeed = {3.0f, 4.0f, 0.0f, 0.0f};
    stored.constant.m_AverageAngularSpeed = 2.0f;
    stored.constant.m_LoopTime = true;
    AnimationClip& clip = Load(stored);
    ASSERT_NE(nullptr, clip.GetRuntimeClipConstant());
    EXPECT_FLOAT_EQ(1.5f, clip.GetAverageDuration());
    EXPECT_FLOAT_EQ(10.0f, clip.GetApparentSpeed());
    EXPECT_TRUE(clip.IsLooping());

    // An angular speed of 0 must not wipe out the result: the apparent speed is then the plain
    // length, 5. This loads a second clip and leaves the first one as it was.
    stored.constant.m_AverageAngularSpeed = 0.0f;
    EXPECT_FLOAT_EQ(5.0f, Load(stored).GetApparentSpeed());

    // Without a constant the getters must answer zero or false instead of reading through a null
    // pointer.
    AnimationClip& fresh = NewClip();
    EXPECT_EQ(0.0f, fresh.GetAverageDuration());
    EXPECT_EQ(0.0f, fresh.GetApparentSpeed());
    EXPECT_EQ(0.0f, fresh.GetAverageSpeed().x);
    EXPECT_FALSE(fresh.IsLooping());
}

// Both the class and the channel name count. "Spine Front-Back" on class 95 makes the clip human,
// but the same name on class 4 doesn't, and neither do the root and motion channels or an unknown
// name on class 95.
TEST_F(AnimationClipTest, HumanMotionNeedsAnAnimatorMuscleCurve)
{
    struct HumanCase
    {
        const char* attribute;
        int32_t classID;
        bool human;
    };
    const HumanCase cases[] = {
        {"RootT.x", 95, false},       {"MotionQ.w", 95, false},       {"Spine Front-Back", 4, false},
        {"not a channel", 95, false}, {"Spine Front-Back", 95, true},
    };
    for (const HumanCase& human : cases)
    {
        SCOPED_TRACE(human.attribute);
        StoredClip stored;
        stored.floatCurves.push_back(FloatTrack(human.attribute, human.classID, {0.0f}));
        EXPECT_EQ(human.human, Load(stored).IsHumanMotion());
    }
}

// Of the five events, the NaN and the infinite one go, and the rest come out as 0.5, 1.0, 1.0.
// "late" and "later" share a time and must keep their stored order, so the sort has to be stable.
// Dropping and sorting each report once per clip, not once per event.
TEST_F(AnimationClipTest, LoadingSortsEventsAndDropsThoseAtNoFiniteTime)
{
    StoredClip stored;
    stored.events = {EventAt(1.0f, "late"), EventAt(std::nanf(""), "never"), EventAt(0.5f, "first"),
                     EventAt(1.0f, "later"), EventAt(std::numeric_limits<float>::infinity(), "never")};
    // The capture must exist before Load, since the messages are logged while the clip loads.
    LogCapture log;
    AnimationClip& clip = Load(stored);
    std::vector<std::string> order;
    for (const AnimationEvent& event : clip.GetEvents())
        order.push_back(event.functionName);
    EXPECT_EQ((std::vector<std::string>{"first", "late", "later"}), order);
    EXPECT_EQ(1u, log.Count("AnimationClip 'Door1Open': 2 events at a time that is not finite are dropped"));
    EXPECT_EQ(1u, log.Count("AnimationClip 'Door1Open': its events are not in time order and are sorted"));
    // Had the infinite event still counted, the stop would be infinite too.
    EXPECT_FLOAT_EQ(1.0f, clip.GetRange().second);
}

// A bad curve keeps its place in the list and loses just its keys, so the count of four and the
// indexes stay valid. The three bad forms are a falling time (0, 2, 1), a repeated time (0, 0) and
// a NaN.
TEST_F(AnimationClipTest, CurvesWithDisorderedKeysAreUsedWithoutKeys)
{
    StoredClip stored;
    stored.floatCurves = {FloatTrack("rising", 4, {0.0f, 1.0f}), FloatTrack("falling", 4, {0.0f, 2.0f, 1.0f}),
                          FloatTrack("repeated", 4, {0.0f, 0.0f}), FloatTrack("nan", 4, {std::nanf("")})};
    // Its own path ties one message to this curve; the other two bad curves share the path
    // "Entrance/Door".
    stored.floatCurves[1].path = "Entrance/Falling";
    LogCapture log;
    AnimationClip& clip = Load(stored);
    ASSERT_EQ(4u, clip.GetFloatCurves().size());
    EXPECT_EQ(2, clip.GetFloatCurves()[0].curve.GetKeyCount());
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(0, clip.GetFloatCurves()[i].curve.GetKeyCount()) << clip.GetFloatCurves()[i].attribute;
    EXPECT_EQ(1u, log.Count("AnimationClip 'Door1Open': the curve of 'Entrance/Falling' has key times that are not "
                            "finite or not rising"));
    // Matching on the common part of the text counts all three bad curves, including the one
    // already found by its path.
    EXPECT_EQ(3u, log.Count("has key times that are not finite or not rising"));
    // The stop comes from the "rising" curve. If the keys of "falling" still counted, it would be
    // 2.
    EXPECT_FLOAT_EQ(1.0f, clip.GetRange().second);
}

QuaternionCurve RotationTrack(const char* path, std::initializer_list<float> times)
{
    QuaternionCurve track;
    track.path = path;
    track.curve = KeysAt<AnimationCurveQuaternion>(times);
    return track;
}

// The curve goes through the real packer, so tests start from well-formed packed data and then
// damage single counts by hand. The path is copied separately because the packer is handed just
// the curve.
CompressedAnimationCurve Packed(const QuaternionCurve& track)
{
    CompressedAnimationCurve packed;
    packed.m_Path = track.path;
    EXPECT_TRUE(packed.CompressQuaternionCurve(track.curve));
    return packed;
}

// When the compressed flag is set, the packed list alone decides the rotation curves. "Stale" must
// vanish, while the two packed curves come out in stored order with their key times exactly equal,
// not merely close. Checking the event, which is stored last, shows that the fields after the
// curves are still read from the right place.
TEST_F(AnimationClipTest, CompressedClipHoldsExactlyItsUnpackedCurves)
{
    StoredClip stored;
    stored.compressed = true;
    // Uncompressed curves stored beside the packed ones are not kept.
    stored.rotationCurves = {RotationTrack("Stale", {0.0f})};
    stored.compressedCurves = {Packed(RotationTrack("Entrance/Door", {0.0f, 0.5f, 1.25f})),
                               Packed(RotationTrack("Entrance/Door/Handle", {0.25f}))};
    stored.events = {EventAt(0.5f, "Step")};
    AnimationClip& clip = Load(stored);
    EXPECT_TRUE(clip.IsCompressed());
    ASSERT_EQ(2u, clip.GetRotationCurves().size());
    EXPECT_EQ("Entrance/Door", clip.GetRotationCurves()[0].path);
    EXPECT_EQ((std::vector<float>{0.0f, 0.5f, 1.25f}), KeyTimes(clip.GetRotationCurves()[0].curve));
    EXPECT_EQ("Entrance/Door/Handle", clip.GetRotationCurves()[1].path);
    EXPECT_EQ(1u, clip.GetEvents().size());

    // Written back, the clip packs its curves again and reads the same.
    StoredClip written;
    ReadFromBytes<StreamedBinaryRead<false>>(written, WriteToBytes(clip));
    EXPECT_TRUE(written.compressed);
    // The unpacked curves the clip holds in memory must not be written next to the packed ones, or
    // the data would be stored twice.
    EXPECT_TRUE(written.rotationCurves.empty());
    ASSERT_EQ(2u, written.compressedCurves.size());
    // This clip is not awoken, so its curves must already have been unpacked by the read itself.
    AnimationClip& again = NewClip();
    ReadFromBytes<StreamedBinaryRead<false>>(again, WriteToBytes(clip));
    ASSERT_EQ(2u, again.GetRotationCurves().size());
    EXPECT_EQ((std::vector<float>{0.0f, 0.5f, 1.25f}), KeyTimes(again.GetRotationCurves()[0].curve));
}

// The flag decides, not the presence of packed data: without it the packed curve is neither added
// to the clip nor written back.
TEST_F(AnimationClipTest, UncompressedClipIgnoresStoredPackedCurves)
{
    StoredClip stored;
    stored.rotationCurves = {RotationTrack("Entrance/Door", {0.0f, 1.0f})};
    stored.compressedCurves = {Packed(RotationTrack("Packed", {0.0f}))};
    AnimationClip& clip = Load(stored);
    ASSERT_EQ(1u, clip.GetRotationCurves().size());
    EXPECT_EQ("Entrance/Door", clip.GetRotationCurves()[0].path);
    StoredClip written;
    ReadFromBytes<StreamedBinaryRead<false>>(written, WriteToBytes(clip));
    EXPECT_TRUE(written.compressedCurves.empty());
}

// The good curve stands between two bad ones to show that dropping a curve neither ends the loop
// nor harms its neighbours. With the first one gone, "Entrance/Sign" moves up to index 0.
TEST_F(AnimationClipTest, PackedCurveWhoseCountsDisagreeIsDropped)
{
    StoredClip stored;
    stored.compressed = true;
    CompressedAnimationCurve shortValues = Packed(RotationTrack("Entrance/Door", {0.0f, 0.5f}));
    // Only the count changes; the packed bytes stay as the packer made them. The track has two
    // keys, so one value is too few for it.
    shortValues.m_Values.numItems = 1;
    CompressedAnimationCurve oddSlopes = Packed(RotationTrack("Entrance/Bell", {0.0f, 0.5f}));
    oddSlopes.m_Slopes.numItems = 6;
    stored.compressedCurves = {shortValues, Packed(RotationTrack("Entrance/Sign", {0.0f})), oddSlopes};
    LogCapture log;
    AnimationClip& clip = Load(stored);
    ASSERT_EQ(1u, clip.GetRotationCurves().size());
    EXPECT_EQ("Entrance/Sign", clip.GetRotationCurves()[0].path);
    EXPECT_EQ(1u, log.Count("AnimationClip 'Door1Open': the compressed curve of 'Entrance/Door' holds counts"));
    EXPECT_EQ(1u, log.Count("AnimationClip 'Door1Open': the compressed curve of 'Entrance/Bell' holds counts"));
}

// The message comes once per packing, however many curves start before 0: two such curves still
// give one. A time of -0.00001 is close enough to 0 to give none, yet it is stored at 0 all the
// same. The last case has its negative key in the second curve alone, so the check can't stop at
// the first.
TEST_F(AnimationClipTest, PackingReportsNegativeKeyTimesOnce)
{
    const char* message = "Animation Clip Door1Open contains negative time keys.";
    struct Case
    {
        // Each entry makes one curve with two keys, the first at this time and the second at 1.
        std::vector<float> firstKeys;
        size_t messages;
    };
    for (const Case& test : {Case{{-0.5f, -1.0f}, 1u}, Case{{-0.00001f}, 0u}, Case{{0.0f, -2.0f}, 1u}})
    {
        StoredClip stored;
        for (float first : test.firstKeys)
            stored.rotationCurves.push_back(RotationTrack("Entrance/Door", {first, 1.0f}));
        AnimationClip& clip = Load(stored);
        // The capture starts after Load, so what is counted comes from the packing call alone.
        LogCapture log;
        std::vector<CompressedAnimationCurve> packed;
        clip.CompressRotationCurves(packed);
        EXPECT_EQ(test.messages, log.Count(message)) << test.firstKeys[0];
        ASSERT_EQ(test.firstKeys.size(), packed.size());
        // Keys before 0 are stored at 0; the rest keep their times.
        AnimationCurveQuaternion unpacked;
        ASSERT_TRUE(packed[0].DecompressQuaternionCurve(unpacked));
        EXPECT_EQ((std::vector<float>{0.0f, 1.0f}), KeyTimes(unpacked));
    }
}

// The same clip is read over twice. A stored form that sets the flag but has no packed field gives
// nothing to unpack, so the curves the clip already had must stay. Once the field is there, its
// content replaces them.
TEST_F(AnimationClipTest, ConvertingReadWithoutThePackedFieldKeepsTheCurves)
{
    StoredClip uncompressed;
    uncompressed.rotationCurves = {RotationTrack("Entrance/Door", {0.0f, 1.0f})};
    AnimationClip& clip = Load(uncompressed);
    StoredClip stored;
    stored.compressed = true;
    stored.withCompressedField = false;
    // The converting read works from the tree stored with the bytes, which is how it can tell a
    // field that is absent from one that is empty.
    ReadConverting(Store(stored, false), clip, false);
    EXPECT_TRUE(clip.IsCompressed());
    ASSERT_EQ(1u, clip.GetRotationCurves().size());
    EXPECT_EQ("Entrance/Door", clip.GetRotationCurves()[0].path);

    stored.withCompressedField = true;
    stored.compressedCurves = {Packed(RotationTrack("Entrance/Bell", {0.5f}))};
    ReadConverting(Store(stored, false), clip, false);
    ASSERT_EQ(1u, clip.GetRotationCurves().size());
    EXPECT_EQ("Entrance/Bell", clip.GetRotationCurves()[0].path);
}

// Under this flag neither the read, the write nor the type tree may include the packed field. If
// one of them disagreed, the fields after it would be read from the wrong offset, which the check
// on the event would show.
TEST_F(AnimationClipTest, ScanWithoutCompressedCurvesKeepsTheFlag)
{
    // With the compressed curves left out, the stored form has no such field.
    StoredClip scanned;
    scanned.withCompressedField = false;
    scanned.compressed = true;
    scanned.rotationCurves.resize(1);
    scanned.events = {EventAt(0.5f, "Step")};
    AnimationClip& clip = NewClip();
    ReadFromBytes<StreamedBinaryRead<false>>(clip, WriteToBytes(scanned), kTransferUnusedAssetScan);
    EXPECT_TRUE(clip.IsCompressed());
    EXPECT_TRUE(clip.GetRotationCurves().empty());
    ASSERT_EQ(1u, clip.GetEvents().size());
    // The stored rotation curve is not kept.
    scanned.rotationCurves.clear();
    // The expected bytes need no transfer flag, because withCompressedField already makes the
    // stored form leave the field out.
    const DynamicArray<uint8_t> expectedBytes = WriteToBytes(scanned);
    const DynamicArray<uint8_t> written = WriteToBytes(clip, kTransferUnusedAssetScan);
    ASSERT_EQ(expectedBytes.size(), written.size());
    EXPECT_EQ(0, std::memcmp(expectedBytes.data(), written.data(), written.size()));
    for (const std::string& field : TreeFields(clip, kTransferUnusedAssetScan))
        EXPECT_EQ(std::string::npos, field.find("m_CompressedRotationCurves"));
}

// The test damages one count inside valid bytes so that an array claims far more elements than the
// data can hold. The read must drop the whole constant, report it once and leave the motion
// getters at zero.
TEST_F(AnimationClipTest, ConstantClaimingMoreThanItsDataIsDropped)
{
    StoredClip stored;
    stored.muscleClipSize = 64;
    // An unusual value serves as a marker: the loop below finds the stop time in the bytes by
    // looking for it.
    stored.constant.m_StopTime = 1234.5f;
    DynamicArray<uint8_t> bytes = WriteToBytes(stored);
    size_t stopAt = 0;
    while (stopAt + 4 <= bytes.size() && std::memcmp(bytes.data() + stopAt, &stored.constant.m_StopTime, 4) != 0)
        stopAt += 4;
    // If the marker isn't found, the loop ends near the end of the bytes and this stops the test
    // before anything is overwritten.
    ASSERT_LT(stopAt + 4, bytes.size());
    // After the stop time: four floats, the muscle index's count and its 134
    // entries, then the count of the value deltas, which claims a billion.
    const size_t deltaCountAt = stopAt + 4 + 4 * 4 + 4 + 134 * 4;
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + deltaCountAt, 4);
    // Checking for the expected 0 first guards the offset, which is 4 + 16 + 4 + 536 = 560 bytes
    // past the marker. If the layout changes, the test will most likely stop here instead of
    // damaging some other field.
    ASSERT_EQ(0u, count);
    count = 1u << 30;
    std::memcpy(bytes.data() + deltaCountAt, &count, 4);

    LogCapture log;
    AnimationClip& clip = NewClip();
    MemoryCacheReader reader(bytes);
    StreamedBinaryRead<false> transfer(kNoTransferInstructionFlags, kMemSerializationId);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    transfer.Transfer(clip, "Base");
    transfer.GetCachedReader().End();
    // The clip was not awoken, so the message and the drop both belong to the read. Matching the
    // clip's name also shows that the name was read before the constant.
    EXPECT_EQ(1u, log.Count("AnimationClip 'Door1Open': its clip constant does not fit its stored data"));
    EXPECT_EQ(nullptr, clip.GetRuntimeClipConstant());
    EXPECT_EQ(0.0f, clip.GetAverageDuration());
}

// The clip as a converting read of `stored` through its own tree leaves it.
AnimationClip& ConvertInto(AnimationClip& clip, StoredClip& stored)
{
    // The clip isn't awoken afterwards, so what the tests see is the work of the converting read
    // alone.
    EXPECT_FALSE(ReadConverting(Store(stored, false), clip, false).outOfBounds);
    return clip;
}

// Versions 3 and 4 turn "MotionQ.w" into "RootQ.w", and version 5 leaves it. The three fixed
// tracks pin down the match: the first qualifies, the second has the right name on the wrong
// class, and the third merely begins with the name. A human curve in the same clip switches the
// renaming off, even though it comes after the motion curve in the list.
TEST_F(AnimationClipTest, OlderVersionsNamedRootChannelsAfterTheMotion)
{
    struct Case
    {
        int16_t version;
        const char* humanCurve;
        const char* animatorAttribute;
    };
    const Case cases[] = {
        {4, nullptr, "RootQ.w"},
        {3, nullptr, "RootQ.w"},
        {5, nullptr, "MotionQ.w"},
        // A humanoid clip keeps its motion channels.
        {4, "LeftFootT.x", "MotionQ.w"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.version);
        StoredClip stored;
        stored.version = test.version;
        stored.floatCurves = {FloatTrack("MotionQ.w", 95, {0.0f}), FloatTrack("MotionQ.w", 4, {0.0f}),
                              FloatTrack("MotionQ.ww", 95, {0.0f})};
        if (test.humanCurve != nullptr)
            stored.floatCurves.push_back(FloatTrack(test.humanCurve, 95, {0.0f}));
        AnimationClip& clip = ConvertInto(NewClip(), stored);
        // The humanoid case has a fourth track, so the size is checked as a minimum.
        ASSERT_GE(clip.GetFloatCurves().size(), 3u);
        EXPECT_EQ(test.animatorAttribute, clip.GetFloatCurves()[0].attribute);
        EXPECT_EQ("MotionQ.w", clip.GetFloatCurves()[1].attribute);
        EXPECT_EQ("MotionQ.ww", clip.GetFloatCurves()[2].attribute);
    }
}

// In version 5 the stored flag is overruled: type 2 means not legacy, while type 1 or no type at
// all means legacy. From version 6 the flag stands and the type is ignored, as the rows where the
// two disagree show.
TEST_F(AnimationClipTest, OlderVersionsTellLegacyClipsByTheirAnimationType)
{
    struct Case
    {
        int16_t version;
        bool storedLegacy;
        std::optional<int32_t> animationType;
        bool legacy;
    };
    const Case cases[] = {
        {5, true, 2, false}, {5, false, 1, true},  {5, false, std::nullopt, true},
        {6, true, 2, true},  {6, false, 1, false},
    };
    for (const Case& test : cases)
    {
        // The -1 is just a label in the trace for a case without an animation type.
        SCOPED_TRACE(testing::Message() << test.version << " " << test.animationType.value_or(-1));
        StoredClip stored;
        stored.version = test.version;
        stored.legacy = test.storedLegacy;
        stored.animationType = test.animationType;
        EXPECT_EQ(test.legacy, ConvertInto(NewClip(), stored).IsLegacy());
    }
}

// A value's type ID tells how many entries form one binding. Entries 0 to 2 are a position, 3 to 6
// a rotation, 7 a single value, and 8 to 9 a scale with its third entry missing, which must still
// give a binding without reading past the end. That makes four bindings, added behind the one
// already stored.
TEST_F(AnimationClipTest, ValueConstantsOfOlderClipsBecomeBindings)
{
    const uint32_t positionID = kinetra::GetBuiltinNameID(kinetra::kBuiltinPositionX);
    const uint32_t rotationID = kinetra::GetBuiltinNameID(kinetra::kBuiltinQuaternionX);
    const uint32_t scaleID = kinetra::GetBuiltinNameID(kinetra::kBuiltinScaleX);
    // Position (3), rotation (4), one Animator value, and a scale group
    // the list ends inside of.
    const std::vector<std::pair<uint32_t, uint32_t>> values = {
        {positionID, 11}, {0, 0}, {0, 0}, {rotationID, 22}, {0, 0}, {0, 0}, {0, 0}, {555, 33}, {scaleID, 44}, {0, 0},
    };
    // The arena owns the blocks the stored constant points to. Declared before the stored clip, it
    // is destroyed after it.
    kinetra::memory::ChainedAllocator arena(4096);
    StoredClip stored;
    stored.muscleClipSize = 4096;
    GenericBinding storedBinding;
    storedBinding.path = 99;
    stored.bindings.genericBindings.push_back(storedBinding);
    kinetra::Clip* block = NewInArena<kinetra::Clip>(arena);
    stored.constant.m_Clip = block;
    kinetra::ValueArrayConstant* valueArray = NewInArena<kinetra::ValueArrayConstant>(arena);
    block->m_Binding = valueArray;
    ASSERT_TRUE(valueArray->m_ValueArray.Resize(arena, static_cast<uint32_t>(values.size())));
    for (size_t i = 0; i < values.size(); ++i)
    {
        valueArray->m_ValueArray[static_cast<uint32_t>(i)].m_TypeID = values[i].first;
        valueArray->m_ValueArray[static_cast<uint32_t>(i)].m_ID = values[i].second;
    }
    AnimationClip& clip = ConvertInto(NewClip(), stored);
    const auto& bindings = clip.GetBindingConstant().genericBindings;
    ASSERT_EQ(5u, bindings.size());
    // The stored binding stays first, so the converted ones start at index 1.
    EXPECT_EQ(99u, bindings[0].path);
    struct Expected
    {
        uint32_t path;
        uint32_t attribute;
        uint16_t classID;
    };
    // For a transform value the entry's ID becomes the path, and the attribute tells position (1),
    // rotation (2) and scale (3) apart. The single value has no path; its ID becomes the
    // attribute, on class 95.
    const Expected expected[] = {{11, 1, 4}, {22, 2, 4}, {0, 33, 95}, {44, 3, 4}};
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].path, bindings[i + 1].path);
        EXPECT_EQ(expected[i].attribute, bindings[i + 1].attribute);
        EXPECT_EQ(expected[i].classID, bindings[i + 1].classID);
        EXPECT_EQ(0, bindings[i + 1].script);
        EXPECT_FALSE(bindings[i + 1].isPPtrCurve);
    }
    // The plain read leaves the stored bindings as they are.
    EXPECT_EQ(1u, Load(stored).GetBindingConstant().genericBindings.size());
}

// A bad key stream costs the clip just that stream: it is emptied and reported, but the constant
// stays. This is milder than the oversized count above, where the whole constant goes.
TEST_F(AnimationClipTest, AKeyStreamThatFailsItsCheckSamplesItsCurvesAsZero)
{
    // Two frames, the second keying curve 3 of a part of one curve.
    const std::vector<uint32_t> words = {0, 1, 0, 0, 0, 0, 0x3F800000u, 0x3F800000u, 1, 3, 0, 0, 0, 0};
    for (bool damaged : {false, true})
    {
        kinetra::memory::ChainedAllocator arena(4096);
        StoredClip stored;
        stored.legacy = false;
        stored.muscleClipSize = 4096;
        kinetra::Clip* block = NewInArena<kinetra::Clip>(arena);
        stored.constant.m_Clip = block;
        block->m_StreamedClip.curveCount = 1;
        ASSERT_TRUE(block->m_StreamedClip.data.Resize(arena, static_cast<uint32_t>(words.size())));
        std::copy(words.begin(), words.end(), block->m_StreamedClip.data.begin());
        // Word 9 names the curve that the second frame keys. With a curve count of 1 only index 0
        // exists, so 3 is out of range. The message numbers frames from 0, hence "frame 1".
        block->m_StreamedClip.data[9] = damaged ? 3 : 0;
        LogCapture log;
        // The pointer stays usable after this statement because the fixture keeps the loaded clip
        // alive until TearDown.
        const kinetra::ClipMuscleConstant* constant = Load(stored).GetRuntimeClipConstant();
        ASSERT_NE(nullptr, constant);
        EXPECT_EQ(damaged ? 0u : words.size(), constant->m_Clip->m_StreamedClip.data.size());
        EXPECT_EQ(damaged ? 1u : 0u,
                  log.Count("AnimationClip 'Door1Open': its streamed curves sample as 0, because frame 1 keys "
                            "curve 3 of 1"));
    }
}

// Each reference has its own even ID, so the recorded list shows both a reference that is missed
// and one visited out of turn. Within a reference curve the keys come before the script.
TEST_F(AnimationClipTest, ReferenceRemapVisitsScriptsKeysBindingsMappingAndEvents)
{
    StoredClip stored;
    stored.floatCurves = {FloatTrack("a", 114, {0.0f}), FloatTrack("b", 114, {0.0f})};
    stored.floatCurves[0].script = PPtr<MonoScript>(2);
    stored.floatCurves[1].script = PPtr<MonoScript>(4);
    stored.pptrCurves.resize(1);
    stored.pptrCurves[0].curve.push_back(PPtrKeyframe{0.0f, PPtr<Object>(6)});
    stored.pptrCurves[0].curve.push_back(PPtrKeyframe{0.5f, PPtr<Object>(8)});
    stored.pptrCurves[0].script = PPtr<MonoScript>(10);
    GenericBinding binding;
    // A binding holds its script as a bare integer instead of a PPtr, so it would be easy to miss
    // in the remap.
    binding.script = 12;
    stored.bindings.genericBindings.push_back(binding);
    stored.bindings.pptrCurveMapping.push_back(PPtr<Object>(14));
    stored.events = {EventAt(0.5f, "Step")};
    stored.events[0].objectReferenceParameter = PPtr<Object>(16);
    AnimationClip& clip = Load(stored);
    RecordingRemap remap;
    PPtrRemapTransfer transfer(kNoTransferInstructionFlags, true);
    transfer.SetGenerateIDFunctor(&remap);
    clip.VirtualTransferPPtrRemap(transfer);
    EXPECT_EQ((std::vector<int32_t>{2, 4, 6, 8, 10, 12, 14, 16}), remap.seen);
    // Written back in the same order.
    EXPECT_EQ(1001, clip.GetFloatCurves()[0].script.GetInstanceID());
    EXPECT_EQ(1005, clip.GetPPtrCurves()[0].script.GetInstanceID());
    EXPECT_EQ(1006, clip.GetBindingConstant().genericBindings[0].script);
    EXPECT_EQ(1008, clip.GetEvents()[0].objectReferenceParameter.GetInstanceID());
}

// The number of states is taken at the time of the call, because the list is emptied once the clip
// is gone.
struct HookCall
{
    AnimationClip* clip;
    size_t states;
};

// The hook is a plain function and can't reach a test's locals, so its calls are kept in a static.
// They outlast a test, which is why the user clears them first.
std::vector<HookCall>& HookCalls()
{
    static std::vector<HookCall> calls;
    return calls;
}

// It counts the nodes and unlinks none, so the destruction check below sees the clip's own
// clean-up and not the hook's.
void RecordHookCall(AnimationClip* clip, AnimationClip::LegacyStateList& states)
{
    size_t count = 0;
    for (auto* node = states.begin(); node != states.end(); node = node->GetNext())
        ++count;
    HookCalls().push_back(HookCall{clip, count});
}

// The hook runs once on awakening, with the clip, and once on destruction, with a null clip while
// both states are still linked. States can therefore be told before the clip unlinks them.
TEST_F(AnimationClipTest, LegacyStatesHearOfLoadingAndLetGoOnDestruction)
{
    HookCalls().clear();
    AnimationClip::SetLegacyStateHook(&RecordHookCall);
    // Made without NewClip because the test destroys it itself; in the fixture's list it would be
    // destroyed a second time in TearDown.
    AnimationClip* clip = ProduceObject<AnimationClip>();
    ASSERT_NE(nullptr, clip);
    ListNode<AnimationState> first;
    ListNode<AnimationState> second;
    clip->GetLegacyStateUsers().push_back(first);
    clip->GetLegacyStateUsers().push_back(second);
    clip->AwakeFromLoad(0);
    ASSERT_EQ(1u, HookCalls().size());
    EXPECT_EQ(clip, HookCalls()[0].clip);
    EXPECT_EQ(2u, HookCalls()[0].states);
    DestroySingleObject(clip);
    ASSERT_EQ(2u, HookCalls().size());
    EXPECT_EQ(nullptr, HookCalls()[1].clip);
    EXPECT_EQ(2u, HookCalls()[1].states);
    // Whatever the hook left linked is let go.
    EXPECT_FALSE(first.IsInList());
    EXPECT_FALSE(second.IsInList());

    // The hook is shared by all clips, so it must be cleared before the test ends, or clips in
    // later tests would be recorded too. Awakening a clip with no hook set must work and leaves
    // the count at 2.
    AnimationClip::SetLegacyStateHook(nullptr);
    AnimationClip& unhooked = NewClip();
    unhooked.AwakeFromLoad(0);
    EXPECT_EQ(2u, HookCalls().size());
}

// The list holds the clip's own instance ID and nothing else, even for a clip that was never
// loaded.
TEST_F(AnimationClipTest, AClipIsMadeOfItselfOnly)
{
    AnimationClip& clip = NewClip();
    const DynamicArray<int32_t> ids = clip.CollectClipInstanceIDs();
    ASSERT_EQ(1u, ids.size());
    EXPECT_EQ(clip.GetInstanceID(), ids[0]);
}
}  // namespace
