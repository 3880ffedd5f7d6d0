// The stored forms of the clip's curves and curve records: sizes of the three
// key shapes, empty and odd wrap values, every record through the plain,
// byte-swapped and converting reads, and the records' type trees.
#include "Runtime/Animation/ClipCurves.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/ClipCurvesTransfer.h"
#include "Tests/Runtime/Numerics/CurveTestSupport.h"
#include "Tests/Runtime/Numerics/TypeTreeLines.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// Builds curves and curve records by hand, writes them to bytes and checks both the exact layout
// and what comes back from reading. Each record type has a maker and an ExpectSameRecord overload,
// which the typed round-trip test picks by type. That test would not notice a layout change made
// alike in writer and reader, so separate tests pin sizes, field order and type tree lines. Other
// tests read into a curve and check its wrap behaviour and evaluation cache.
template <class Curve> Curve CurveOf(const std::vector<typename Curve::Key>& keys, int32_t pre, int32_t post)
{
    Curve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinity(pre);
    curve.SetPostInfinity(post);
    return curve;
}

// Keys are compared bit by bit, so even 0.0 and -0.0 count as different. The count is asserted
// first to keep the loop within both curves, and a failure there leaves only this helper, not the
// calling test.
template <class Curve> void ExpectSameKeys(const Curve& expected, const Curve& actual)
{
    ASSERT_EQ(expected.GetKeyCount(), actual.GetKeyCount());
    for (int i = 0; i < expected.GetKeyCount(); ++i)
        EXPECT_EQ(0, std::memcmp(&expected.GetKey(i), &actual.GetKey(i), sizeof(typename Curve::Key))) << "key " << i;
    EXPECT_EQ(expected.GetPreInfinity(), actual.GetPreInfinity());
    EXPECT_EQ(expected.GetPostInfinity(), actual.GetPostInfinity());
}

// The two wrap modes differ, so a reader that swapped them would be caught.
QuaternionCurve MakeRotationRecord()
{
    QuaternionCurve record;
    record.path = "Root/Hips";
    record.curve = CurveOf<AnimationCurveQuaternion>(
        {MakeKey(0.0f, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)), MakeKey(0.5f, Quaternionf(0.0f, 0.7071f, 0.0f, 0.7071f))},
        kWrapRepeat, kWrapPingPong);
    return record;
}

// The first key gives its extra vectors explicitly and unequal, so mixing them up would show; the
// second relies on MakeKey's defaults.
Vector3Curve MakePositionRecord()
{
    Vector3Curve record;
    record.path = "Door";
    record.curve = CurveOf<AnimationCurveVec3>(
        {MakeKey(0.0f, Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.5f, 0.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f)),
         MakeKey(1.0f, Vector3f(-1.0f, 0.0f, 4.0f))},
        kWrapClamp, kWrapRepeat);
    return record;
}

FloatCurve MakeFloatRecord()
{
    FloatCurve record;
    record.path = "Body";
    record.attribute = "m_Color.a";
    record.classID = 23;
    record.curve = MakeCurve({MakeKey(0.0f, 1.0f), MakeKey(2.0f, 0.0f, -0.5f, -0.5f)});
    return record;
}

PPtrCurve MakeReferenceRecord()
{
    PPtrCurve record;
    record.path = "Sign";
    record.attribute = "m_Sprite";
    record.classID = 212;
    record.curve.push_back(PPtrKeyframe{0.0f, PPtr<Object>()});
    record.curve.push_back(PPtrKeyframe{0.25f, PPtr<Object>()});
    return record;
}

void ExpectSameRecord(const QuaternionCurve& expected, const QuaternionCurve& actual)
{
    EXPECT_EQ(expected.path, actual.path);
    ExpectSameKeys(expected.curve, actual.curve);
}

void ExpectSameRecord(const Vector3Curve& expected, const Vector3Curve& actual)
{
    EXPECT_EQ(expected.path, actual.path);
    ExpectSameKeys(expected.curve, actual.curve);
}

void ExpectSameRecord(const FloatCurve& expected, const FloatCurve& actual)
{
    EXPECT_EQ(expected.path, actual.path);
    EXPECT_EQ(expected.attribute, actual.attribute);
    EXPECT_EQ(expected.classID, actual.classID);
    ExpectSameKeys(expected.curve, actual.curve);
}

// Keyframes are compared by time alone; MakeReferenceRecord gives both of them a default
// reference.
void ExpectSameRecord(const PPtrCurve& expected, const PPtrCurve& actual)
{
    EXPECT_EQ(expected.path, actual.path);
    EXPECT_EQ(expected.attribute, actual.attribute);
    EXPECT_EQ(expected.classID, actual.classID);
    ASSERT_EQ(expected.curve.size(), actual.curve.size());
    for (size_t i = 0; i < expected.curve.size(); ++i)
        EXPECT_EQ(expected.curve[i].time, actual.curve[i].time);
}

TEST(ClipCurveStoredForm, KeySizesOfTheThreeValueTypes)
{
    AnimationCurve floats = MakeCurve({MakeKey(0.0f, 1.0f), MakeKey(1.0f, 2.0f)});
    // A key count of 4 bytes, two keys of four floats each and two 4-byte wrap values make 44
    // bytes.
    EXPECT_EQ(4u + 2u * 16u + 8u, WriteToBytes(floats).size());
    AnimationCurveVec3 vectors = CurveOf<AnimationCurveVec3>({MakeKey(0.0f, Vector3f(1.0f, 2.0f, 3.0f))}, 2, 2);
    // A vector key is a float time and three vectors of 12 bytes, 4 + 36 = 40.
    EXPECT_EQ(4u + 40u + 8u, WriteToBytes(vectors).size());
    AnimationCurveQuaternion rotations =
        CurveOf<AnimationCurveQuaternion>({MakeKey(0.0f, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f))}, 2, 2);
    // A rotation key is a float time and three quaternions of 16 bytes, 52 in all; the count and
    // wrap values add 12.
    EXPECT_EQ(64u, WriteToBytes(rotations).size());
}

TEST(ClipCurveStoredForm, EmptyCurveReadsWithItsWrapValuesAndResetCaches)
{
    AnimationCurve stored = MakeCurve({}, kWrapPingPong, kWrapRepeat);
    const DynamicArray<uint8_t> bytes = WriteToBytes(stored);
    // Without keys, only the 4-byte count and the two wrap values remain.
    ASSERT_EQ(12u, bytes.size());
    // The target starts with keys and, after the evaluation, a used cache, so the checks below
    // show that reading replaces both instead of passing on a fresh object.
    AnimationCurve read = SmoothStep();
    read.Evaluate(0.5f);
    ReadFromBytes<BinaryReadTransfer>(read, bytes);
    EXPECT_EQ(0, read.GetKeyCount());
    EXPECT_EQ(kWrapPingPong, read.GetPreInfinity());
    EXPECT_EQ(kWrapRepeat, read.GetPostInfinity());
    EXPECT_EQ(0, read.GetCache().index);
    // Infinity marks the cache as empty, since no finite time can equal it. A stale entry could
    // otherwise answer for keys that are gone.
    EXPECT_EQ(std::numeric_limits<float>::infinity(), read.GetCache().time);
}

TEST(ClipCurveStoredForm, UnknownWrapValueRepeatsBeforeTheFirstKey)
{
    // The wrap value 3 goes only on the side before the first key, so only negative times are
    // sampled. The test compares evaluated results and does not say which number the curve holds
    // after reading.
    AnimationCurve stored = SmoothStep(3, kWrapClamp);
    AnimationCurve read;
    ReadFromBytes<BinaryReadTransfer>(read, WriteToBytes(stored));
    AnimationCurve repeating = SmoothStep(kWrapRepeat, kWrapClamp);
    for (float t : {-0.25f, -0.75f, -1.5f})
        EXPECT_NEAR(repeating.Evaluate(t), read.Evaluate(t), 1e-6f) << t;
}

// Empty, but needed because typed tests take a class template with the record type as its
// parameter.
template <class Record> class ClipCurveRecord : public testing::Test
{
};

// Left without a body, so a record type lacking a specialization fails to link. The type appears
// only as the return type, so callers must name it, as in MakeRecord<TypeParam>().
template <class Record> Record MakeRecord();
template <> QuaternionCurve MakeRecord() { return MakeRotationRecord(); }
template <> Vector3Curve MakeRecord() { return MakePositionRecord(); }
template <> FloatCurve MakeRecord() { return MakeFloatRecord(); }
template <> PPtrCurve MakeRecord() { return MakeReferenceRecord(); }

using RecordTypes = testing::Types<QuaternionCurve, Vector3Curve, FloatCurve, PPtrCurve>;
// A new record type needs an entry in the list, a MakeRecord specialization and an
// ExpectSameRecord overload.
TYPED_TEST_SUITE(ClipCurveRecord, RecordTypes);

TYPED_TEST(ClipCurveRecord, RoundTripsThroughEveryRead)
{
    TypeParam source = MakeRecord<TypeParam>();
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "swapped" : "native");
        const StoredForm form = Store(source, bigEndian);
        TypeParam plain;
        // The byte order is part of the reader's type, so it is chosen by branching between two
        // calls and not by an argument.
        const ReadResult result = bigEndian ? ReadFromBytes<SwappedBinaryReadTransfer>(plain, form.bytes)
                                            : ReadFromBytes<BinaryReadTransfer>(plain, form.bytes);
        EXPECT_FALSE(result.outOfBounds);
        // Every byte must be used: a reader that skipped a trailing field could still return
        // matching values.
        EXPECT_EQ(form.bytes.size(), result.consumed);
        ExpectSameRecord(source, plain);

        // A fresh record, so nothing from the plain read can hide a field that the converting read
        // leaves unset.
        TypeParam converted;
        EXPECT_FALSE(ReadConverting(form, converted, bigEndian).outOfBounds);
        ExpectSameRecord(source, converted);
    }
}

TEST(ClipCurveStoredForm, FloatRecordFieldOrder)
{
    FloatCurve record;
    // The strings have different lengths, so exchanging path and attribute would change the bytes.
    // "xyz" takes a length of 4 bytes, 3 characters and 1 of padding; "ab" takes 4, 2 and 2.
    record.path = "ab";
    record.attribute = "xyz";
    record.classID = 4;
    const DynamicArray<uint8_t> bytes = WriteToBytes(record);
    const std::vector<uint8_t> expected = {
        0, 0, 0, 0, 2,   0,   0,   0, 2, 0, 0, 0,  // no keys, clamp, clamp
        3, 0, 0, 0, 'x', 'y', 'z', 0,              // attribute, padded
        2, 0, 0, 0, 'a', 'b', 0,   0,              // path, padded
        4, 0, 0, 0,                                // classID
        0, 0, 0, 0, 0,   0,   0,   0, 0, 0, 0, 0,  // no script
    };
    EXPECT_EQ(expected, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(ClipCurveStoredForm, RotationKeysMarkTheirQuaternionsAsCompoundValues)
{
    QuaternionCurve record;
    TypeTree tree;
    GenerateTypeTree(record, tree, kNoTransferInstructionFlags);
    const std::vector<std::string> lines = TypeTreeLines(tree);
    // Each line gives depth, type, name, byte size, flags and version, with -1 for a size that
    // varies. The quaternion's 0x200001 differs from the plain 0x1 of the time field by the
    // compound mark.
    const std::vector<std::string> expected = {
        "0 QuaternionCurve Base -1 0x8000 v1",
        "1 AnimationCurve curve -1 0x0 v2",
        "2 vector m_Curve -1 0x1 v1",
        "3 Array Array -1 0x1 v1 array",
        "4 int size 4 0x1 v1",
        "4 Keyframe data 52 0x1 v1",
        "5 float time 4 0x1 v1",
        "5 Quaternionf value 16 0x200001 v1",
    };
    // Guards the iterator range below and the index counted back from the end.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(expected, std::vector<std::string>(lines.begin(), lines.begin() + expected.size()));
    // Counting from the end keeps this check independent of how many lines the other key fields
    // and the wrap values take up in between.
    EXPECT_EQ("1 string path -1 0x8000 v1", lines[lines.size() - 4]);
}
}  // namespace
