// View IDs in their packed form: the width each kind of ID takes, the bit
// layout, and reads of streams too short for the form they announce.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr uint32_t kScene = NetworkViewID::kSceneViewID;
constexpr uint32_t kAllocated = NetworkViewID::kAllocatedViewID;
}  // namespace

TEST(NetworkViewID, TakesSixteenOrThirtyTwoBitsAndReadsBackEqual)
{
    struct Case
    {
        NetworkViewID id;
        uint32_t bits;
    };
    const Case cases[] = {
        {NetworkViewID(0, 0, kAllocated), 16},
        {NetworkViewID(15, 1023, kScene), 16},
        {NetworkViewID(0, 1024, kScene), 32},
        {NetworkViewID(16, 5, kScene), 32},
        {NetworkViewID(32767, 16383, kScene), 32},
        {NetworkViewID(0, 16383, kAllocated), 16},
        {NetworkViewID(0, 16384, kAllocated), 32},
        {NetworkViewID(0, (1u << 29) - 1, kAllocated), 32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "id " << c.id.GetIDNumber() << " prefix " << c.id.GetLevelPrefix()
                                        << " type " << c.id.GetType());
        RakNet::BitStream stream;
        stream.Write1();  // off byte alignment on purpose
        ASSERT_TRUE(c.id.Write(stream));
        EXPECT_EQ(1 + c.bits, stream.GetNumberOfBitsUsed());
        stream.SetReadOffset(1);
        NetworkViewID read;
        ASSERT_TRUE(read.Read(stream));
        EXPECT_EQ(c.id, read);
        EXPECT_EQ(0u, stream.GetNumberOfUnreadBits());
    }
}

TEST(NetworkViewID, LaysOutFieldsLeastSignificantByteFirst)
{
    RakNet::BitStream allocated;
    NetworkViewID(0, 1, kAllocated).Write(allocated);
    // 0, 1, then 14 bits: the low byte 00000001, the high six bits 000000.
    EXPECT_EQ(0x40, allocated.GetData()[0]);
    EXPECT_EQ(0x40, allocated.GetData()[1]);

    RakNet::BitStream scene;
    NetworkViewID(3, 0x201, kScene).Write(scene);
    // 0, 0, prefix 0011, then 10 bits: the low byte 00000001, the high two bits 10.
    EXPECT_EQ(0x0C, scene.GetData()[0]);
    EXPECT_EQ(0x06, scene.GetData()[1]);
}

TEST(NetworkViewID, AShortReadLeavesTheIDAndTheCursorAsTheyWere)
{
    const NetworkViewID original(2, 7, kScene);

    RakNet::BitStream fifteen;
    NetworkViewID(0, 5, kAllocated).Write(fifteen);
    const RakNet::BitStream full = fifteen;
    RakNet::BitStream cut(full.GetData(), 2);
    cut.SetReadOffset(1);  // 15 bits left
    NetworkViewID id = original;
    EXPECT_FALSE(id.Read(cut));
    EXPECT_EQ(original, id);
    EXPECT_EQ(1u, cut.GetReadOffset());

    // The long form announced with only 16 bits behind its first two.
    RakNet::BitStream longForm;
    NetworkViewID(0, 20000, kAllocated).Write(longForm);
    RakNet::BitStream shortLong(longForm.GetData(), 3);
    id = original;
    EXPECT_FALSE(id.Read(shortLong));
    EXPECT_EQ(original, id);
    EXPECT_EQ(0u, shortLong.GetReadOffset());
}

TEST(NetworkViewID, TheAnnouncedWideFormFailsTheRead)
{
    // 1, 1, type bit 1 (allocated), then 61 more bits: the length the form
    // announces, but no body anyone can read in step.
    for (size_t length : {8u, 7u})
    {
        std::vector<unsigned char> bytes(length, 0);
        bytes[0] = 0xE0 | 0x15;
        RakNet::BitStream stream(bytes.data(), static_cast<uint32_t>(length));
        NetworkViewID id(4, 9, kScene);
        EXPECT_FALSE(id.Read(stream)) << length << " bytes";
        EXPECT_EQ(NetworkViewID(4, 9, kScene), id);
        EXPECT_EQ(0u, stream.GetReadOffset());
    }
}

TEST(NetworkViewID, PrintsItsKindNumberAndPrefix)
{
    EXPECT_EQ("SceneID: 1 Level Prefix: 0", NetworkViewID(0, 1, kScene).ToString());
    EXPECT_EQ("SceneID: 1023 Level Prefix: 15", NetworkViewID(15, 1023, kScene).ToString());
    EXPECT_EQ("AllocatedID: 16384", NetworkViewID(0, 16384, kAllocated).ToString());
}

TEST(NetworkViewID, AnIDWithoutAPackedFormIsLoggedAndSentUnassigned)
{
    const NetworkViewID unencodable[] = {
        NetworkViewID(0, 16384, kScene),
        NetworkViewID(32768, 1, kScene),
        NetworkViewID(0, 1u << 29, kAllocated),
        NetworkViewID(0, 1, 7),
    };
    for (const NetworkViewID& id : unencodable)
    {
        LogCapture log;
        RakNet::BitStream stream;
        EXPECT_FALSE(id.Write(stream));
        EXPECT_TRUE(log.Contains("has no packed form"));
        NetworkViewID read(1, 1, kScene);
        ASSERT_TRUE(read.Read(stream));
        EXPECT_EQ(NetworkViewID(), read);
        EXPECT_EQ(0u, stream.GetNumberOfUnreadBits());
    }
}
