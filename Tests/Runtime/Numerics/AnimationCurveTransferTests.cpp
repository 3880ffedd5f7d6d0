// The stored form of animation curves: bytes, round trips in both byte
// orders, caches reset by reads, counts that cannot be right, the type tree.
#include "Runtime/Numerics/AnimationCurve.h"

#include <cstring>

#include "Runtime/Serialize/CurveTransfers.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Runtime/Numerics/CurveTestSupport.h"
#include "Tests/Runtime/Numerics/TypeTreeLines.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Every stored value of a curve is 4 bytes wide: reversing each word gives
// the stream of a machine of the other byte order.
DynamicArray<uint8_t> CurveInOtherByteOrder(DynamicArray<uint8_t> bytes)
{
    // The bound stops before a trailing group of fewer than 4 bytes, so nothing past the end is
    // touched. A stored count of 3 goes from 3, 0, 0, 0 to 0, 0, 0, 3. The array is taken by
    // value, which leaves the caller's plain bytes as they were.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
    {
        std::swap(bytes[at], bytes[at + 3]);
        std::swap(bytes[at + 1], bytes[at + 2]);
    }
    return bytes;
}

// The values are picked to expose mistakes: the wrap modes differ, so exchanging them shows, and
// one outSlope is infinite, so a stepped tangent has to survive storage.
// KeyCountBeyondTheStreamIsSafe relies on there being three keys with the last at time 3.5.
AnimationCurve MakeStoredCurve()
{
    return MakeCurve({MakeKey(0.0f, 1.0f, 0.0f, 2.0f), MakeKey(2.0f, 3.0f, -1.0f, kInfinity), MakeKey(3.5f, -4.0f)},
                     kWrapPingPong, kWrapRepeat);
}

void ExpectSameCurve(const AnimationCurve& expected, const AnimationCurve& actual)
{
    // Stops before GetKey is asked for an index the other curve lacks. It leaves only this helper;
    // the calling test carries on.
    ASSERT_EQ(expected.GetKeyCount(), actual.GetKeyCount());
    for (int i = 0; i < expected.GetKeyCount(); ++i)
    {
        const Keyframe& e = expected.GetKey(i);
        const Keyframe& a = actual.GetKey(i);
        // Compares bits, not values: 0 and −0 would count as different, while equal infinities
        // match without any tolerance.
        EXPECT_EQ(0, std::memcmp(&e, &a, sizeof(Keyframe))) << "key " << i;
    }
    EXPECT_EQ(expected.GetPreInfinity(), actual.GetPreInfinity());
    EXPECT_EQ(expected.GetPostInfinity(), actual.GetPostInfinity());
}

// The reset state is index 0 with both times at infinity, a span that holds no finite time. Call
// this before evaluating the curve again, since evaluation fills the caches.
void ExpectCachesReset(const AnimationCurve& curve)
{
    for (const CurveCache* cache : {&curve.GetCache(), &curve.GetClampCache()})
    {
        EXPECT_EQ(0, cache->index);
        EXPECT_EQ(kInfinity, cache->time);
        EXPECT_EQ(kInfinity, cache->timeEnd);
    }
}

TEST(AnimationCurveTransfer, StoredFormIsCountKeysThenWrapModes)
{
    // The two wrap modes differ so that writing them in the wrong order changes the last 8 bytes.
    // The whole stream is 4 + 16 + 8 = 28 bytes.
    AnimationCurve curve = MakeCurve({MakeKey(1.0f, 2.0f, 0.5f, -1.0f)}, kWrapRepeat, kWrapPingPong);
    const DynamicArray<uint8_t> bytes = WriteToBytes(curve);
    const std::vector<uint8_t> expected = {
        1, 0, 0, 0,                                            // one key
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40,        // time 1, value 2
        0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0xBF,        // inSlope 0.5, outSlope −1
        1, 0, 0, 0, 0, 0, 0, 0,                                // repeat before, ping-pong after
    };
    EXPECT_EQ(expected, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(AnimationCurveTransfer, RoundTripsInBothByteOrdersAndResetsTheCaches)
{
    AnimationCurve source = MakeStoredCurve();
    const DynamicArray<uint8_t> bytes = WriteToBytes(source);
    for (bool swap : {false, true})
    {
        SCOPED_TRACE(swap ? "swapped" : "plain");
        // The destination had other keys and filled caches.
        AnimationCurve read = MakeCurve({MakeKey(5.0f, 5.0f), MakeKey(6.0f, 6.0f)});
        read.Evaluate(5.5f);
        read.EvaluateClamp(5.5f);
        const ReadResult result = swap ? ReadFromBytes<SwappedBinaryReadTransfer>(read, CurveInOtherByteOrder(bytes))
                                       : ReadFromBytes<BinaryReadTransfer>(read, bytes);
        // Three keys make 4 + 3·16 + 8 = 60 bytes. Equality shows that the read neither stopped
        // early nor ran on.
        EXPECT_EQ(bytes.size(), result.consumed);
        ExpectSameCurve(source, read);
        ExpectCachesReset(read);
        // 4.25 lies beyond the last key at 3.5, so the result depends on the restored repeat mode:
        // it wraps to 0.75, inside the first segment. This has to follow the cache check because
        // it fills the cache.
        EXPECT_NEAR(source.Evaluate(4.25f), read.Evaluate(4.25f), 1e-6f);
    }
}

TEST(AnimationCurveTransfer, WritingLeavesTheCachesAlone)
{
    AnimationCurve curve = MakeStoredCurve();
    curve.Evaluate(1.0f);
    // Taken as a copy after Evaluate has filled the cache. A reference would compare the cache
    // with itself, and an unused cache could not show a reset.
    const CurveCache before = curve.GetCache();
    WriteToBytes(curve);
    EXPECT_EQ(before.index, curve.GetCache().index);
    EXPECT_EQ(before.time, curve.GetCache().time);
}

TEST(AnimationCurveTransfer, KeyCountBeyondTheStreamIsSafe)
{
    struct Case
    {
        // The first two are the largest signed 32-bit value and the one that turns negative when
        // read as signed. A count of 3 is small enough to be accepted, though the stream holds one
        // key. It also equals the destination's own key count, so the check for 3 keys below fits
        // every case.
        uint32_t storedCount;
        // Counts that cannot fit are refused before the keys change.
        bool keepsKeys;
    } cases[] = {{0x7FFFFFFFu, true}, {0x80000000u, true}, {3u, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.storedCount);
        AnimationCurve source = MakeCurve({MakeKey(0.0f, 0.0f)});
        DynamicArray<uint8_t> bytes = WriteToBytes(source);
        // Overwrites only the leading count. With 3 stored, 24 bytes follow it: key 0 takes 16,
        // key 1 takes the 8 bytes of the wrap modes, and key 2 lies wholly past the end.
        std::memcpy(bytes.data(), &c.storedCount, sizeof(c.storedCount));

        AnimationCurve read = MakeStoredCurve();
        read.Evaluate(1.0f);
        LogCapture log;
        EXPECT_TRUE(ReadFromBytes<BinaryReadTransfer>(read, bytes).outOfBounds);
        EXPECT_GE(log.Count(kCorruptedMemoryStream), 1u);
        ASSERT_EQ(3, read.GetKeyCount());
        // Keys past the stream's end read as zeros.
        EXPECT_EQ(c.keepsKeys ? 3.5f : 0.0f, read.GetKey(2).time);
        ExpectCachesReset(read);
        // No result is compared; the calls only have to return. With a stored count of 3, the
        // first and last keys both sit at time 0, so the curve's range has no length.
        for (float t : {-1.0f, 0.5f, 10.0f})
            read.Evaluate(t);
    }
}

TEST(AnimationCurveTransfer, TypeTreeIsKeyArrayAndWrapModes)
{
    AnimationCurve curve;
    TypeTree tree;
    // The curve has been given no keys, yet the tree must still describe one. In the expected
    // lines the depth comes first, then type, name and byte size: −1 where the size depends on the
    // number of keys, 16 for the four floats of a key.
    GenerateTypeTree(curve, tree, kNoTransferInstructionFlags);
    const std::vector<std::string> expected = {
        "0 AnimationCurve Base -1 0x0 v2", "1 vector m_Curve -1 0x1 v1",
        "2 Array Array -1 0x1 v1 array",   "3 int size 4 0x1 v1",
        "3 Keyframe data 16 0x1 v1",       "4 float time 4 0x1 v1",
        "4 float value 4 0x1 v1",          "4 float inSlope 4 0x1 v1",
        "4 float outSlope 4 0x1 v1",       "1 int m_PreInfinity 4 0x1 v1",
        "1 int m_PostInfinity 4 0x1 v1",
    };
    EXPECT_EQ(expected, TypeTreeLines(tree));
}
} // namespace
