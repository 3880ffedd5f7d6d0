// The avatar asset: its stored form in every read kind and written back
// unchanged, the arena reserved from the stored size, the human test, the
// repair of the human index table, the table of strings, the upgrades of
// old constants and the validation that keeps a damaged constant out of use.
#include "Runtime/Animation/Avatar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Tests/Runtime/Animation/StoredAvatarLayout.h"
#include "Tests/Runtime/Animation/StoredReadKinds.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using kinetra::AvatarConstant;
using kinetra::memory::ChainedAllocator;

// Gives each test an arena for the constants it builds and a list of the avatars it makes. The
// usual path is to fill a StoredAvatar from the arena, change it, and pass it to Load, which
// writes, reads, checks and awakens it.
class AvatarTest : public testing::Test
{
protected:
    AvatarTest()
    {
        // The class registry outlives a single fixture, so registration runs only when the lookup
        // finds nothing. It has to be done before NewAvatar, which produces an object of this
        // class.
        if (Object::ClassIDToClassInfo(Avatar::kClassID) == nullptr)
        {
            RegisterClassInfoOf<Avatar>();
            Object::RunClassRegistration();
        }
    }
    void TearDown() override
    {
        // TearDown also runs when an ASSERT has left the test early, and the fixture's members
        // still exist at this point, so avatars from failed tests are destroyed as well.
        for (Avatar* avatar : m_Avatars)
            DestroySingleObject(avatar);
    }

    Avatar& NewAvatar()
    {
        Avatar* avatar = ProduceObject<Avatar>();
        EXPECT_NE(nullptr, avatar);
        m_Avatars.push_back(avatar);
        return *avatar;
    }

    // An avatar read from `stored` in `kind`, checked and awoken as loading leaves it.
    Avatar& Load(StoredAvatar& stored, ReadKind kind = ReadKind::kPlain)
    {
        // A new avatar is made on each call, so one StoredAvatar can be changed and loaded again
        // without disturbing the result of the earlier load. The reference returned stays valid
        // until TearDown.
        Avatar& avatar = NewAvatar();
        ReadStoredInKind(avatar, stored, kind);
        avatar.CheckConsistency();
        avatar.AwakeFromLoad(0);
        return avatar;
    }

    // Backs the arrays and records of the stored constants. The loops over cases take all their
    // constants from it and free none singly, so a constant stays valid for the rest of the test.
    ChainedAllocator m_Arena{4096};
    std::vector<Avatar*> m_Avatars;
};

// Carries the read kind as the test parameter, so that one test body runs once for each kind
// listed in the instantiation below.
class AvatarReadKinds : public AvatarTest, public testing::WithParamInterface<ReadKind>
{
};

TEST_P(AvatarReadKinds, ReadsEveryFieldAndWritesTheStoredBytesBack)
{
    StoredAvatar stored;
    stored.constant.constant = MakeTestAvatarConstant(m_Arena, 5);
    // Human nodes 0, 1 and 2 stand for avatar nodes 0, 2 and 4. The reverse table checked below
    // has one entry for each of the five avatar nodes, giving {0, -1, 1, -1, 2}, with -1 for nodes
    // 1 and 3, which have no human node.
    AddTestHuman(*stored.constant.constant, m_Arena, {0, 2, 4});
    stored.constant.constant->m_RootMotionBoneIndex = 1;
    // The keys are listed in ascending order because the avatar keeps them in a std::map, which
    // iterates by key. Listed the other way round, the bytes written back would differ from the
    // stored ones.
    stored.tos = {{7, "Figure/Hips"}, {9, "Figure"}};
    Avatar& avatar = Load(stored, GetParam());

    const AvatarConstant* constant = avatar.GetAvatarConstant();
    ASSERT_NE(nullptr, constant);
    EXPECT_STREQ("Figure", avatar.GetName());
    ASSERT_EQ(5u, kinetra::SkeletonNodeCount(*constant));
    EXPECT_EQ(3, constant->m_AvatarSkeleton->m_Node[4].m_ParentId);
    EXPECT_EQ(104u, kinetra::SkeletonNodeID(*constant, 4));
    EXPECT_EQ(3.0f, constant->m_AvatarSkeletonPose->m_X[3].t.y);
    EXPECT_EQ(1, constant->m_RootMotionBoneIndex);
    EXPECT_TRUE(avatar.IsHuman());
    EXPECT_EQ((std::vector<int32_t>{0, -1, 1, -1, 2}),
              std::vector<int32_t>(constant->m_HumanSkeletonReverseIndexArray.begin(),
                                   constant->m_HumanSkeletonReverseIndexArray.end()));
    EXPECT_EQ((std::map<uint32_t, std::string>{{7, "Figure/Hips"}, {9, "Figure"}}), avatar.GetTOS());

    BinaryWriteTransfer transfer(kNoTransferInstructionFlags);
    DynamicArray<uint8_t> written;
    MemoryCacheWriter writer(written);
    transfer.GetCachedWriter().InitWrite(writer);
    avatar.VirtualTransferWrite(transfer);
    // The writer works through a cache, so the bytes may be compared only after CompleteWriting
    // has succeeded.
    ASSERT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    // The expected bytes are the same whatever kind was read: after a swapped or a converting
    // read, the avatar must still write the plain stored form.
    const DynamicArray<uint8_t> expected = WriteToBytes(stored);
    EXPECT_EQ(std::vector<uint8_t>(expected.begin(), expected.end()),
              std::vector<uint8_t>(written.begin(), written.end()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AvatarReadKinds,
                         testing::Values(ReadKind::kPlain, ReadKind::kSwapped, ReadKind::kConverting));

// Sums every request as its size plus its alignment − 1: the most a block
// can need for it.
class MeasuringAllocator : public kinetra::memory::Allocator
{
public:
    void* Allocate(uint64_t size, uint64_t alignment) override
    {
        // Padding in front of a block is at most its alignment less one, so a request of 10 bytes
        // aligned to 8 counts as 17. The sum therefore holds wherever the requests happen to fall
        // within a block.
        total += size + alignment - 1;
        return m_Arena.Allocate(size, alignment);
    }
    // Nothing is given back or subtracted, so total is the sum of all requests made and not the
    // memory in use at one moment. The memory itself goes with m_Arena.
    void Deallocate(void*) override {}
    uint64_t total = 0;

private:
    ChainedAllocator m_Arena{4096};
};

// The bytes the stored constant's read asks for, each request at its worst.
uint32_t MeasuredBlobBytes(StoredAvatar& stored)
{
    MeasuringAllocator measuring;
    // The constant's root record comes from the measuring allocator too, so its own bytes are part
    // of the sum along with those of the arrays and records read into it.
    StoredAvatarConstant read{kinetra::AllocateAvatarConstant(measuring)};
    const DynamicArray<uint8_t> bytes = WriteToBytes(stored.constant);
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
    // The read takes the memory for nested data from the transfer's allocator. Unless this is set
    // before Transfer, those requests would not reach the measuring total.
    transfer.SetAllocator(&measuring);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    transfer.Transfer(read, "Base");
    transfer.GetCachedReader().End();
    return static_cast<uint32_t>(measuring.total);
}

TEST_F(AvatarTest, StoredSizeCoveringTheConstantGivesOneBlockAndSizeZeroDefaultBlocks)
{
    // Poses of more nodes than one default block holds.
    constexpr uint32_t kNodes = 60;
    StoredAvatar stored;
    stored.constant.constant = MakeTestAvatarConstant(m_Arena, kNodes);
    AddTestHuman(*stored.constant.constant, m_Arena, {0, 1, 2, 3});
    // Only stored.constant is measured, so the result does not depend on the avatarSize being
    // assigned here. The load that follows must then fit its whole constant into the single block
    // reserved from that size.
    stored.avatarSize = MeasuredBlobBytes(stored);
    Avatar& reserved = Load(stored);
    ASSERT_NE(nullptr, reserved.GetAvatarConstant());
    EXPECT_EQ(1u, reserved.GetBlobAllocator().GetBlockCount());

    // With the same constant but no size to reserve from, the allocator works with its default
    // blocks of 4096 bytes, and the 60 nodes need more than one of them.
    stored.avatarSize = 0;
    Avatar& unsized = Load(stored);
    ASSERT_NE(nullptr, unsized.GetAvatarConstant());
    EXPECT_EQ(4096u, unsized.GetBlobAllocator().GetDefaultBlockSize());
    EXPECT_LT(1u, unsized.GetBlobAllocator().GetBlockCount());
}

TEST_F(AvatarTest, StoredSizeFarBeyondTheDataReservesNothing)
{
    StoredAvatar stored;
    stored.constant.constant = MakeTestAvatarConstant(m_Arena, 2);
    // A stored size of nearly 4 GiB for a constant of two nodes. It must neither be reserved nor
    // make the load fail: the constant is still read, and its few bytes fit in one block.
    stored.avatarSize = 0xFFFFFFF0u;
    Avatar& avatar = Load(stored);
    ASSERT_NE(nullptr, avatar.GetAvatarConstant());
    EXPECT_EQ(1u, avatar.GetBlobAllocator().GetBlockCount());
}

TEST_F(AvatarTest, IsHumanOnlyWithHumanSkeletonNodes)
{
    // An avatar that was never read has to answer as well, without a human to look at.
    EXPECT_FALSE(NewAvatar().IsHuman());

    StoredAvatar generic;
    generic.constant.constant = MakeTestAvatarConstant(m_Arena, 3);
    // Written with a default human, whose skeleton has no nodes.
    EXPECT_FALSE(Load(generic).IsHuman());

    StoredAvatar human;
    human.constant.constant = MakeTestAvatarConstant(m_Arena, 3);
    // One human node is enough to make the avatar human.
    AddTestHuman(*human.constant.constant, m_Arena, {0});
    EXPECT_TRUE(Load(human).IsHuman());
}

// The repair goes by length alone. With three human nodes, the stored {1, 1, 0} has three entries
// and is kept although it does not match the IDs, while {4, 1} has two and is rebuilt to {4, 1,
// 3}. The entries kept are all within the five avatar nodes, so validation accepts them.
TEST_F(AvatarTest, CheckConsistencyRebuildsOnlyAHumanIndexTableOfAnotherLength)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> stored;
        std::vector<int32_t> expected;
    };
    // Human nodes are avatar nodes 4, 1 and 3 by ID.
    const Case cases[] = {
        {"as many entries as human nodes stay, even wrong ones", {1, 1, 0}, {1, 1, 0}},
        {"fewer entries are rebuilt by ID", {4, 1}, {4, 1, 3}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        StoredAvatar stored;
        stored.constant.constant = MakeTestAvatarConstant(m_Arena, 5);
        AddTestHuman(*stored.constant.constant, m_Arena, {4, 1, 3});
        AvatarConstant& constant = *stored.constant.constant;
        // The table made by AddTestHuman is replaced after the human is in place, so only the
        // table differs from a sound constant and the human still has its three nodes.
        constant.m_HumanSkeletonIndexArray.Resize(m_Arena, static_cast<uint32_t>(test.stored.size()));
        std::copy(test.stored.begin(), test.stored.end(), constant.m_HumanSkeletonIndexArray.begin());
        Avatar& avatar = Load(stored);
        ASSERT_NE(nullptr, avatar.GetAvatarConstant());
        const auto& table = avatar.GetAvatarConstant()->m_HumanSkeletonIndexArray;
        EXPECT_EQ(test.expected, std::vector<int32_t>(table.begin(), table.end()));
    }
}

TEST_F(AvatarTest, RepeatedKeyInTheTableOfStringsKeepsItsFirstText)
{
    StoredAvatar stored;
    stored.constant.constant = MakeTestAvatarConstant(m_Arena, 1);
    stored.tos = {{5, "Figure/Hips"}, {5, "Figure/Spine"}};
    Avatar& avatar = Load(stored);
    EXPECT_EQ((std::map<uint32_t, std::string>{{5, "Figure/Hips"}}), avatar.GetTOS());

    // The second text is gone for good: the avatar now writes the same bytes as one stored with
    // the first entry alone.
    stored.tos = {{5, "Figure/Hips"}};
    const DynamicArray<uint8_t> once = WriteToBytes(stored);
    // The lambda keeps the written bytes in a local, so that begin and end come from the same
    // array; two separate calls to WriteToBytes would give iterators into different ones.
    EXPECT_EQ(std::vector<uint8_t>(once.begin(), once.end()), [&] {
        const DynamicArray<uint8_t> bytes = WriteToBytes(avatar);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }());
}

// Old constants, through the converting read of their stored tree.
TEST_F(AvatarTest, VersionOneGainsTheWholeSkeletonForRootMotionWhenItHasARootMotionBone)
{
    // Bone 2 asks for the upgrade, while -1 means there is no root-motion bone and leaves the
    // constant as it was read.
    for (int32_t bone : {2, -1})
    {
        SCOPED_TRACE(bone);
        StoredAvatar stored;
        stored.constant.constant = MakeTestAvatarConstant(m_Arena, 5);
        stored.constant.version = 1;
        stored.constant.constant->m_RootMotionBoneIndex = bone;
        Avatar& avatar = Load(stored, ReadKind::kConverting);
        const AvatarConstant* constant = avatar.GetAvatarConstant();
        ASSERT_NE(nullptr, constant);
        const kinetra::Skeleton* rootMotion = constant->m_RootMotionSkeleton.Get();
        const auto& indices = constant->m_RootMotionSkeletonIndexArray;
        if (bone == -1)
        {
            // What was read stays: the stored empty skeleton.
            ASSERT_NE(nullptr, rootMotion);
            EXPECT_EQ(0u, rootMotion->m_Node.size());
            EXPECT_EQ(0u, indices.size());
            continue;
        }
        ASSERT_NE(nullptr, rootMotion);
        // The upgrade gives root motion all five nodes of the avatar skeleton, not just those
        // around bone 2. Parents, IDs and pose match node for node, so the index table is the
        // identity {0, 1, 2, 3, 4}.
        ASSERT_EQ(5u, rootMotion->m_Node.size());
        for (uint32_t i = 0; i < 5; ++i)
        {
            EXPECT_EQ(constant->m_AvatarSkeleton->m_Node[i].m_ParentId, rootMotion->m_Node[i].m_ParentId);
            EXPECT_EQ(constant->m_AvatarSkeleton->m_ID[i], rootMotion->m_ID[i]);
            EXPECT_EQ(static_cast<float>(i), constant->m_RootMotionSkeletonPose->m_X[i].t.y);
        }
        EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4}), std::vector<int32_t>(indices.begin(), indices.end()));
    }
}

TEST_F(AvatarTest, VersionTwoGainsTheReverseTableAndVersionThreeIsTakenAsStored)
{
    struct Case
    {
        int16_t version;
        std::vector<int32_t> expected;
    };
    // The index table stored below is {4, -1, 0}. Turned round, avatar node 4 gets human node 0
    // and avatar node 0 gets human node 2, the -1 is skipped, and the result is {2, -1, -1, -1,
    // 0}. Version 3 keeps its empty reverse table, which validation accepts.
    const Case cases[] = {{2, {2, -1, -1, -1, 0}}, {3, {}}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.version);
        StoredAvatar stored;
        stored.constant.constant = MakeTestAvatarConstant(m_Arena, 5);
        stored.constant.version = test.version;
        AddTestHuman(*stored.constant.constant, m_Arena, {4, 1, 0});
        AvatarConstant& constant = *stored.constant.constant;
        constant.m_HumanSkeletonIndexArray[1] = -1;
        constant.m_HumanSkeletonReverseIndexArray.Resize(m_Arena, 0);
        Avatar& avatar = Load(stored, ReadKind::kConverting);
        ASSERT_NE(nullptr, avatar.GetAvatarConstant());
        const auto& reverse = avatar.GetAvatarConstant()->m_HumanSkeletonReverseIndexArray;
        EXPECT_EQ(test.expected, std::vector<int32_t>(reverse.begin(), reverse.end()));
    }
}

TEST_F(AvatarTest, VersionTwoUpgradeSkipsAnIndexPastTheAvatarSkeletonAndTheAvatarIsRefused)
{
    StoredAvatar stored;
    stored.name = "Broken";
    stored.constant.constant = MakeTestAvatarConstant(m_Arena, 5);
    stored.constant.version = 2;
    AddTestHuman(*stored.constant.constant, m_Arena, {4, 1, 0});
    // Index 9 lies past the five avatar nodes. The version two upgrade runs before validation and
    // uses this entry as a position in the reverse table, so it has to skip it; validation then
    // refuses the constant and logs one record.
    stored.constant.constant->m_HumanSkeletonIndexArray[0] = 9;
    LogCapture log;
    Avatar& avatar = Load(stored, ReadKind::kConverting);
    EXPECT_EQ(nullptr, avatar.GetAvatarConstant());
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Avatar 'Broken' has no constant: human index table entry 0 names no avatar node",
              log.Entries()[0].message);
}

// Each case damages one thing in a fresh constant of five avatar nodes and three human nodes, so 5
// and 3 are the first indices out of range. Exactly one record is expected, which also shows that
// the refusal is reported once.
TEST_F(AvatarTest, ValidationRefusesEachDamagedIndexWithItsRecord)
{
    struct Case
    {
        const char* message;
        std::function<void(AvatarConstant&, ChainedAllocator&)> damage;
    };
    const Case cases[] = {
        {"the avatar skeleton node 0: its node and ID arrays differ in length",
         [](AvatarConstant& c, ChainedAllocator& arena) { c.m_AvatarSkeleton->m_ID.Resize(arena, 4); }},
        {"the avatar skeleton node 3: a node's parent does not come before it",
         [](AvatarConstant& c, ChainedAllocator&) { c.m_AvatarSkeleton->m_Node[3].m_ParentId = 3; }},
        {"the avatar skeleton node 0: a node's parent does not come before it",
         [](AvatarConstant& c, ChainedAllocator&) { c.m_AvatarSkeleton->m_Node[0].m_ParentId = 0; }},
        {"the avatar skeleton node 2: a node's axes index lies outside the axes array",
         [](AvatarConstant& c, ChainedAllocator&) { c.m_AvatarSkeleton->m_Node[2].m_AxesId = 0; }},
        {"the avatar skeleton has 5 nodes but its pose 4 transforms",
         [](AvatarConstant& c, ChainedAllocator& arena) { c.m_AvatarSkeletonPose->m_X.Resize(arena, 4); }},
        {"the avatar skeleton's default pose has 5 nodes but its pose 6 transforms",
         [](AvatarConstant& c, ChainedAllocator& arena) { c.m_DefaultPose->m_X.Resize(arena, 6); }},
        {"human bone 10 names no human skeleton node",
         [](AvatarConstant& c, ChainedAllocator&) { c.m_Human->m_HumanBoneIndex[10] = 3; }},
        {"human bone 2 names no collider",
         [](AvatarConstant& c, ChainedAllocator&) { c.m_Human->m_ColliderIndex[2] = 0; }},
        {"right hand bone 4 names no human skeleton node",
         [](AvatarConstant& c, ChainedAllocator& arena) {
             // The value is -2 because -1 stands for a bone that is not there and is accepted. A
             // new hand holds -1, so entry 4 is the one that gets reported.
             c.m_Human->m_RightHand = NewInArena<kinetra::Hand>(arena);
             c.m_Human->m_RightHand->m_HandBoneIndex[4] = -2;
         }},
        {"handle 0 has no parent node",
         [](AvatarConstant& c, ChainedAllocator& arena) {
             c.m_Human->m_Handles.Resize(arena, 1);
             // The human nodes are 0 to 2, so 3 is the first index past them.
             c.m_Human->m_Handles[0].m_ParentHumanIndex = 3;
         }},
        {"human index table entry 1 names no avatar node",
         [](AvatarConstant& c, ChainedAllocator&) { c.m_HumanSkeletonIndexArray[1] = 5; }},
        {"human index table entry 0 names no avatar node",
         [](AvatarConstant& c, ChainedAllocator&) {
             // A generic avatar's table is checked as well.
             c.m_Human = nullptr;
             // Without its own human the constant is written with a default one that has no nodes,
             // yet the index table keeps its entries and they are still checked. An entry of -1
             // would pass, hence -2.
             c.m_HumanSkeletonIndexArray[0] = -2;
         }},
        {"the reverse human index table has 4 entries for 5 avatar nodes",
         [](AvatarConstant& c, ChainedAllocator& arena) { c.m_HumanSkeletonReverseIndexArray.Resize(arena, 4); }},
        {"reverse human index table entry 4 names no human node",
         [](AvatarConstant& c, ChainedAllocator&) { c.m_HumanSkeletonReverseIndexArray[4] = 3; }},
        {"the root-motion bone 5 names no avatar node",
         [](AvatarConstant& c, ChainedAllocator&) { c.m_RootMotionBoneIndex = 5; }},
        {"the root-motion index table has 1 entries for 0 root-motion nodes",
         [](AvatarConstant& c, ChainedAllocator& arena) { c.m_RootMotionSkeletonIndexArray.Resize(arena, 1); }},
        {"root-motion index table entry 1 names no avatar node",
         [](AvatarConstant& c, ChainedAllocator& arena) {
             // Skeleton, pose and index table all get two entries, so the length checks pass and
             // the wrong entry 1 is what validation finds.
             c.m_RootMotionSkeleton = MakeTestSkeleton(arena, {-1, 0});
             c.m_RootMotionSkeletonPose = kinetra::CreateSkeletonPose(*c.m_RootMotionSkeleton, arena);
             c.m_RootMotionSkeletonIndexArray.Resize(arena, 2);
             c.m_RootMotionSkeletonIndexArray[1] = 7;
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.message);
        StoredAvatar stored;
        stored.name = "Damaged";
        stored.constant.constant = MakeTestAvatarConstant(m_Arena, 5);
        AddTestHuman(*stored.constant.constant, m_Arena, {0, 1, 2});
        // The damage comes after the human is added, because several cases change the human or the
        // tables that AddTestHuman fills.
        test.damage(*stored.constant.constant, m_Arena);
        // A new capture for each case, opened just before the load, so the count of one covers
        // this case alone.
        LogCapture log;
        Avatar& avatar = Load(stored);
        EXPECT_EQ(nullptr, avatar.GetAvatarConstant());
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(std::string("Avatar 'Damaged' has no constant: ") + test.message, log.Entries()[0].message);
    }
}

TEST_F(AvatarTest, CountsTheStreamCannotHoldAreRefusedBeforeAllocation)
{
    // A negative count and the largest positive one: the first must not be taken as a huge
    // unsigned size, and the second asks for far more nodes than the bytes can hold.
    for (int32_t count : {-1, INT32_MAX})
    {
        SCOPED_TRACE(count);
        StoredAvatar stored;
        stored.name = "Counted";
        stored.constant.constant = MakeTestAvatarConstant(m_Arena, 2);
        DynamicArray<uint8_t> bytes = WriteToBytes(stored);
        // The avatar skeleton's node count follows the name, the size and its own length.
        const size_t nodeCountAt = 4 + 8 + 4;
        ASSERT_EQ(2, *reinterpret_cast<const int32_t*>(bytes.data() + nodeCountAt));
        std::memcpy(bytes.data() + nodeCountAt, &count, sizeof(count));
        Avatar& avatar = NewAvatar();
        LogCapture log;
        // The avatar is read directly and not through Load, because the bytes were altered after
        // writing and the out-of-bounds result of the read is needed here.
        EXPECT_TRUE(ReadFromBytes<BinaryReadTransfer>(avatar, bytes).outOfBounds);
        avatar.AwakeFromLoad(0);
        EXPECT_EQ(nullptr, avatar.GetAvatarConstant());
        EXPECT_TRUE(avatar.GetBlobAllocator().IsEmpty());
        ASSERT_FALSE(log.Entries().empty());
        // The read may log records of its own first, so only the last one is compared. The name
        // stands before the damaged count and was read intact, so the message can give it.
        EXPECT_EQ("Avatar 'Counted': its constant does not fit its stored data; the avatar has no constant",
                  log.Entries().back().message);
    }
}

TEST_F(AvatarTest, WritingWithoutHumanWritesADefaultHuman)
{
    ChainedAllocator arena(4096);
    AvatarConstant* constant = MakeTestAvatarConstant(arena, 2);
    StoredAvatar stored;
    stored.constant.constant = constant;
    BinaryWriteTransfer transfer(kNoTransferInstructionFlags);
    // The default human is made during the write and put into the constant itself, so the write
    // needs an allocator, and the arena must outlive the constant's use below.
    transfer.SetAllocator(&arena);
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    transfer.GetCachedWriter().InitWrite(writer);
    transfer.Transfer(stored, "Base");
    ASSERT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    ASSERT_NE(nullptr, constant->m_Human.Get());
    const kinetra::Human& human = *constant->m_Human;
    EXPECT_EQ(0u, kinetra::HumanNodeCount(human));
    EXPECT_EQ(-1, human.m_HumanBoneIndex[0]);
    // The default masses are shares of a whole: 12 of 82.5 is about 0.145 and 24 of 82.5 about
    // 0.291, and all of them together come to 1.
    EXPECT_FLOAT_EQ(12.0f / 82.5f, human.m_HumanBoneMass[0]);
    EXPECT_FLOAT_EQ(24.0f / 82.5f, human.m_HumanBoneMass[8]);
    EXPECT_FLOAT_EQ(
        1.0f, std::accumulate(std::begin(human.m_HumanBoneMass.values), std::end(human.m_HumanBoneMass.values), 0.0f));
    EXPECT_EQ(1.0f, human.m_RootX.q.w);
}

TEST(AvatarRecords, NewAxesHoldUnsetLimitsAndHandsNoBones)
{
    ChainedAllocator arena(4096);
    kinetra::Skeleton* skeleton = kinetra::CreateSkeleton(1, 2, arena);
    ASSERT_EQ(2u, skeleton->m_AxesArray.size());
    // A minimum of 1 above a maximum of -1 is a range no value can lie in, which marks the limit
    // as unset.
    EXPECT_EQ(1.0f, skeleton->m_AxesArray[1].m_Limit.m_Min.z);
    EXPECT_EQ(-1.0f, skeleton->m_AxesArray[1].m_Limit.m_Max.z);
    EXPECT_EQ(3u, skeleton->m_AxesArray[1].m_Type);
    kinetra::Hand hand;
    EXPECT_EQ(-1, hand.m_HandBoneIndex[14]);
}

// A hand whose index array is stored with any count, then a sentinel.
struct StoredHand
{
    static const char* GetTypeString() { return "Hand"; }
    std::vector<int32_t> bones;
    // Differs from the 0 that ReadHand starts with, so finding it after the read proves that it
    // came from the right place in the stream.
    int32_t sentinel = 0x5EAD;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(bones, "m_HandBoneIndex");
        transfer.Transfer(sentinel, "sentinel");
    }
};
// Reads what StoredHand wrote. A record adds no bytes of its own in the binary form, so the hand's
// index array starts exactly where the stored vector does.
struct ReadHand
{
    static const char* GetTypeString() { return "Hand"; }
    kinetra::Hand hand;
    int32_t sentinel = 0;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(hand, "m_HandBoneIndex");
        transfer.Transfer(sentinel, "sentinel");
    }
};

TEST(AvatarRecords, OverlongHandIndexArrayKeepsFifteenAndTheNextFieldStaysRight)
{
    StoredHand stored;
    // The hand keeps entries 0 to 14, so its last bone is 14. The other five, 15 to 19, must still
    // be consumed from the stream, or the sentinel would be read as 15.
    stored.bones.resize(20);
    std::iota(stored.bones.begin(), stored.bones.end(), 0);
    ReadHand read;
    ReadFromBytes<BinaryReadTransfer>(read, WriteToBytes(stored));
    EXPECT_EQ(14, read.hand.m_HandBoneIndex[14]);
    EXPECT_EQ(0x5EAD, read.sentinel);
}

TEST(AvatarRecords, SkeletonIndexMapsMatchNodesByID)
{
    ChainedAllocator arena(4096);
    kinetra::Skeleton* a = MakeTestSkeleton(arena, {-1, 0, 0}, {7, 9, 4});
    kinetra::Skeleton* b = MakeTestSkeleton(arena, {-1, 0, 1, 2}, {4, 7, 5, 7});
    // ID 7 occurs twice in b, at nodes 1 and 3, and the first one wins.
    EXPECT_EQ(1, kinetra::FindSkeletonNode(*b, 7));
    EXPECT_EQ(-1, kinetra::FindSkeletonNode(*b, 9));
    int32_t map[3];
    kinetra::BuildSkeletonIndexMap(map, *a, *b);
    // Each entry belongs to a node of a: ID 7 is b's node 1, ID 9 is not in b, and ID 4 is b's
    // node 0.
    EXPECT_EQ((std::vector<int32_t>{1, -1, 0}), std::vector<int32_t>(map, map + 3));
    int32_t inverse[4];
    kinetra::InvertSkeletonIndexMap(inverse, map, *a, *b);
    // Now each entry belongs to a node of b. Map entry 0 holds 1 and sets inverse[1] to 0, entry 2
    // holds 0 and sets inverse[0] to 2, and b's nodes 2 and 3 keep -1.
    EXPECT_EQ((std::vector<int32_t>{2, 0, -1, -1}), std::vector<int32_t>(inverse, inverse + 4));

    // A stored map entry past b is skipped; what follows the inverse stays.
    constexpr int32_t kGuard = 0x5EAD;
    // Entry 1 holds 4, the first index past b's four nodes. Written without a check it would land
    // on the guard value at guarded[4].
    const int32_t stored[3] = {1, 4, 0};
    int32_t guarded[5] = {0, 0, 0, 0, kGuard};
    kinetra::InvertSkeletonIndexMap(guarded, stored, *a, *b);
    EXPECT_EQ((std::vector<int32_t>{2, 0, -1, -1, kGuard}), std::vector<int32_t>(guarded, guarded + 5));
}
}  // namespace
