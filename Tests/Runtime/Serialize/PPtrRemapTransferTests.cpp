// The reference remap transfer: what reaches the functor, the meta-flag
// stack, nested structures and containers, and write-back.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
struct Target
{
    static const char* GetTypeString() { return "Target"; }
};

// Records each visit and answers the ID plus 1000.
class RecordingFunctor final : public GenerateIDFunctor
{
public:
    struct Visit
    {
        int32_t id;
        uint32_t flags;
        bool operator==(const Visit&) const = default;
    };
    int32_t MapInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        visits.push_back({instanceID, MetaFlagBits(metaFlags)});
        return instanceID + 1000;
    }
    std::vector<Visit> visits;
};

struct Inner
{
    DECLARE_SERIALIZE(Inner)
    PPtr<Target> plain{1};
    PPtr<Target> marked{2};
    int32_t number = 5;
};

template <class TransferFunction>
void Inner::Transfer(TransferFunction& transfer)
{
    TRANSFER(plain);
    TRANSFER_WITH_FLAGS(marked, kMetaHidden);
    TRANSFER(number);
}

struct Outer
{
    DECLARE_SERIALIZE(Outer)
    Inner inner;
    std::vector<PPtr<Target>> list{PPtr<Target>(3), PPtr<Target>(0)};
    std::string text = "not a reference";
};

template <class TransferFunction>
void Outer::Transfer(TransferFunction& transfer)
{
    TRANSFER_WITH_FLAGS(inner, kMetaFollowedReference);
    TRANSFER_WITH_FLAGS(list, kMetaHierarchyReference);
    TRANSFER(text);
}

using Visit = RecordingFunctor::Visit;
}  // namespace

TEST(PPtrRemapTransfer, MetaFlagsAccumulateDownStructuresAndContainers)
{
    Outer outer;
    RecordingFunctor functor;
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    transfer.Transfer(outer, "Base");

    const std::vector<Visit> expected = {{1, 0x40}, {2, 0x41}, {3, 0x10000}, {0, 0x10000}};
    EXPECT_EQ(functor.visits, expected);
    EXPECT_EQ(outer.inner.plain.GetInstanceID(), 1001);
    EXPECT_EQ(outer.list[1].GetInstanceID(), 1000);
    EXPECT_EQ(transfer.GetMetaFlagDepth(), 1u);
    EXPECT_EQ(MetaFlagBits(transfer.GetCurrentMetaFlags()), 0u);
}

TEST(PPtrRemapTransfer, WithoutWriteBackReferencesStay)
{
    Outer outer;
    RecordingFunctor functor;
    PPtrRemapTransfer transfer(0, false);
    transfer.SetGenerateIDFunctor(&functor);
    transfer.Transfer(outer, "Base");
    EXPECT_EQ(functor.visits.size(), 4u);
    EXPECT_EQ(outer.inner.plain.GetInstanceID(), 1);
    EXPECT_EQ(outer.list[0].GetInstanceID(), 3);
}

TEST(PPtrRemapTransfer, PushAndPopRestoreTheFlagsBelow)
{
    PPtrRemapTransfer transfer(0, true);
    transfer.PushMetaFlag(kMetaHidden);
    transfer.PushMetaFlag(kMetaFollowedReference);
    EXPECT_EQ(MetaFlagBits(transfer.GetCurrentMetaFlags()), 0x41u);
    transfer.PopMetaFlag();
    EXPECT_EQ(MetaFlagBits(transfer.GetCurrentMetaFlags()), 0x1u);
    transfer.PopMetaFlag();
    EXPECT_EQ(MetaFlagBits(transfer.GetCurrentMetaFlags()), 0u);
    // An unpaired pop keeps the initial entry.
    transfer.PopMetaFlag();
    EXPECT_EQ(transfer.GetMetaFlagDepth(), 1u);
    EXPECT_EQ(MetaFlagBits(transfer.GetCurrentMetaFlags()), 0u);
}
