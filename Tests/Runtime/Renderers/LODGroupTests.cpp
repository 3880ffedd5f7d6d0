// The LOD group component: registration with the global manager, claiming
// renderers (disabled groups, shared renderers, two groups), transform
// changes, the level cut, resets, local bounds, its stored layout through
// every transfer kind and the version-1 conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Renderers/LODGroup.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Renderers/StoredReadKinds.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A game object holding a LOD group; its renderers live on objects of their own.
class LODGroupObject
{
public:
    // The component goes through AddComponentToGameObject, not a bare constructor, so the group
    // sits on a real game object with a transform and starts with the three levels that the resets
    // append.
    LODGroupObject()
    {
        m_Group = static_cast<LODGroup*>(AddComponentToGameObject(m_Object.GameObject(), LODGroup::kClassID, nullptr));
    }
    LODGroup& Group() { return *m_Group; }
    RendererObject& Holder() { return m_Object; }

    // Levels listing the renderers by index into the list, then a fresh registration.
    void SetLevels(const std::vector<float>& heights, const std::vector<std::vector<Renderer*>>& renderers)
    {
        // The three default levels have to go first. Otherwise the levels given here would land at
        // indices 3 and up, and every mask bit the tests expect would be shifted.
        m_Group->GetLODs().clear();
        for (size_t i = 0; i < heights.size(); ++i)
        {
            LOD& level = m_Group->GetLODs().emplace_back();
            level.screenRelativeHeight = heights[i];
            // The renderer list may be shorter than the height list. Levels without an entry get a
            // height and no renderers, which is how tests about distances pass {} here.
            if (i < renderers.size())
            {
                // A level refers to its renderers by instance ID, so a renderer has to be
                // registered under its ID to be found when the group claims it.
                for (Renderer* renderer : renderers[i])
                    level.renderers.push_back(LODRenderer{PPtr<Renderer>(renderer->GetInstanceID())});
            }
        }
        // The edits above go straight into the level list and tell nobody. This call brings the
        // manager entry, the claims and the scene nodes in line with them.
        m_Group->AwakeFromLoad(0);
    }

private:
    // Owns the game object the group is attached to. m_Group is a plain pointer to a component on
    // it, and the group goes when this wrapper is deleted, as the destruction test relies on.
    RendererObject m_Object;
    LODGroup* m_Group = nullptr;
};

// The LOD group manager and the renderer scene are global, so the fixture flushes queued scene
// changes on both sides of a test and compares entry counts with the count it found at the start.
class LODGroupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Renderer::ProcessPendingSceneUpdates();
        ASSERT_NE(nullptr, GetLODGroupManager());
        // Tests compare with this number and not with a fixed count, because the manager may
        // already hold entries when a test starts.
        m_EntriesBefore = GetLODGroupManager()->GetEntryCount();
    }
    void TearDown() override { Renderer::ProcessPendingSceneUpdates(); }

    // Scene changes are queued, so the pending ones are processed before the node is looked up. A
    // read without that step could see the mask or index from before the last change. Callers read
    // the returned node before they change the scene again.
    static const RendererSceneNode& NodeOf(Renderer& renderer)
    {
        Renderer::ProcessPendingSceneUpdates();
        EXPECT_TRUE(renderer.IsInScene());
        return GetRendererScene().GetNode(renderer.GetSceneHandle());
    }

    // The manager's entry count before the test. A test that registers one group expects this plus
    // one, and this number again after removal.
    size_t m_EntriesBefore = 0;
};

TEST_F(LODGroupTest, RegistersAndClaimsItsRenderersByLevel)
{
    RendererObject near, far;
    LODGroupObject lod;
    // Level i gives bit i of the mask: near is in level 0 and gets 0b01, far is in level 1 and
    // gets 0b10.
    lod.SetLevels({0.6f, 0.3f}, {{&near.Renderer()}, {&far.Renderer()}});
    const int index = lod.Group().GetLODGroupIndex();
    // A registered group has an index above 0, because 0 is what a disabled group reports and -1
    // is what a removed one reports.
    ASSERT_GT(index, 0);
    EXPECT_EQ(m_EntriesBefore + 1, GetLODGroupManager()->GetEntryCount());
    EXPECT_EQ(&lod.Group(), near.Renderer().GetLODGroup());

    const RendererSceneNode& nearNode = NodeOf(near.Renderer());
    EXPECT_EQ(index, nearNode.lodGroupIndex);
    EXPECT_EQ(0b01u, nearNode.lodMask);
    EXPECT_EQ(0b10u, NodeOf(far.Renderer()).lodMask);

    // Removal has to undo everything registration did: the index, the manager entry, the
    // renderer's pointer to its group, and the mask in the scene node. A mask left behind would
    // keep the renderer subject to a level cut that no longer exists.
    lod.Group().RemoveFromLODGroupManager();
    EXPECT_EQ(-1, lod.Group().GetLODGroupIndex());
    EXPECT_EQ(m_EntriesBefore, GetLODGroupManager()->GetEntryCount());
    EXPECT_EQ(nullptr, near.Renderer().GetLODGroup());
    EXPECT_EQ(0u, NodeOf(near.Renderer()).lodMask);
}

TEST_F(LODGroupTest, ADisabledGroupClaimsItsRenderersButShowsEveryLevel)
{
    RendererObject near, far;
    LODGroupObject lod;
    // Disabled before SetLevels, so the registration inside it already runs for a disabled group:
    // the renderers are claimed and cached, but no manager entry is made and the index is 0.
    lod.Group().SetEnabled(false);
    lod.SetLevels({0.6f, 0.3f}, {{&near.Renderer()}, {&far.Renderer()}});
    EXPECT_EQ(0, lod.Group().GetLODGroupIndex());
    EXPECT_EQ(m_EntriesBefore, GetLODGroupManager()->GetEntryCount());
    EXPECT_EQ(&lod.Group(), far.Renderer().GetLODGroup());
    EXPECT_EQ(2u, lod.Group().GetCachedRenderers().size());
    // Mask 0 passes the LOD test: the object does not vanish.
    EXPECT_EQ(0u, NodeOf(near.Renderer()).lodMask);
    EXPECT_EQ(0u, NodeOf(far.Renderer()).lodMask);
    // The starting values -5 and 7 match neither expected result, so the checks prove that both
    // outputs were written.
    int index = -5;
    uint32_t mask = 7;
    lod.Group().GetLODGroupIndexAndMask(&far.Renderer(), index, mask);
    EXPECT_EQ(0, index);
    EXPECT_EQ(0u, mask);

    // A renderer entering the scene later takes the same fields.
    far.Renderer().SetEnabled(false);
    // Processing the queue here makes the renderer really leave the scene before it is enabled
    // again, so the next node is built afresh and takes its fields from the group.
    Renderer::ProcessPendingSceneUpdates();
    far.Renderer().SetEnabled(true);
    EXPECT_EQ(0u, NodeOf(far.Renderer()).lodMask);
}

TEST_F(LODGroupTest, ARendererInTwoLevelsIsCachedOnceWithBothBits)
{
    RendererObject shared;
    LODGroupObject lod;
    // The same renderer is listed in levels 0 and 1. Its mask is the union of both bits, 0b01 |
    // 0b10 = 0b11, while the cache holds it once, so a later release deals with it a single time.
    lod.SetLevels({0.6f, 0.3f}, {{&shared.Renderer()}, {&shared.Renderer()}});
    EXPECT_EQ(1u, lod.Group().GetCachedRenderers().size());
    EXPECT_EQ(0b11u, NodeOf(shared.Renderer()).lodMask);
    int index = 0;
    uint32_t mask = 0;
    // The query gives the same index and mask as the scene node, which matters because a renderer
    // entering the scene later is filled from the group.
    lod.Group().GetLODGroupIndexAndMask(&shared.Renderer(), index, mask);
    EXPECT_EQ(0b11u, mask);
    EXPECT_EQ(lod.Group().GetLODGroupIndex(), index);

    // A renderer that enters the scene later takes its fields from the group.
    shared.Renderer().SetEnabled(false);
    Renderer::ProcessPendingSceneUpdates();
    shared.Renderer().SetEnabled(true);
    EXPECT_EQ(0b11u, NodeOf(shared.Renderer()).lodMask);
}

TEST_F(LODGroupTest, ASecondGroupWarnsAndGetsTheRendererOnlyByRegisteringAgain)
{
    RendererObject shared;
    shared.GameObject().SetName("Book");
    LODGroupObject a, b;
    a.Holder().GameObject().SetName("ShelfA");
    b.Holder().GameObject().SetName("ShelfB");
    // Group a registers first and therefore holds the claim. The order decides which name comes
    // second in the warning below.
    a.SetLevels({0.5f}, {{&shared.Renderer()}});
    std::vector<LogCapture::Entry> entries;
    {
        // The capture covers b's registration alone, so the count of two is not disturbed by
        // messages from the setup.
        LogCapture capture;
        b.SetLevels({0.5f}, {{&shared.Renderer()}});
        entries = capture.Entries();
    }
    // AwakeFromLoad registers, then syncs: two registrations, two warnings.
    ASSERT_EQ(2u, entries.size());
    for (const LogCapture::Entry& entry : entries)
    {
        // The group that tries to register is named first, the one that already holds the renderer
        // second. The message is tied to the renderer's instance ID, not to either group's.
        EXPECT_EQ("Renderer 'Book' is registered with more than one LODGroup ('ShelfB' and 'ShelfA').", entry.message);
        EXPECT_EQ(shared.Renderer().GetInstanceID(), entry.instanceID);
        EXPECT_NE(0, entry.mode & kLogModeWarning);
    }
    EXPECT_EQ(&a.Group(), shared.Renderer().GetLODGroup());
    // The refused renderer is left out of b's cache as well. If it were kept there, b could later
    // release or update a renderer that belongs to a.
    EXPECT_EQ(0u, b.Group().GetCachedRenderers().size());

    // Releasing the claim does not hand the renderer to b, although b still lists it. It stays
    // without a group and with mask 0 until b registers again.
    a.Group().RemoveFromLODGroupManager();
    EXPECT_EQ(nullptr, shared.Renderer().GetLODGroup());
    EXPECT_EQ(0u, NodeOf(shared.Renderer()).lodMask);
    // Synchronising registers b anew, and now that the renderer is free the claim succeeds and its
    // node carries b's index.
    b.Group().SyncLODGroupManager();
    EXPECT_EQ(&b.Group(), shared.Renderer().GetLODGroup());
    EXPECT_EQ(static_cast<int>(NodeOf(shared.Renderer()).lodGroupIndex), b.Group().GetLODGroupIndex());
}

TEST_F(LODGroupTest, RemovalTellsTheMovedGroupAndItsRenderers)
{
    RendererObject first, second;
    LODGroupObject a, b;
    a.SetLevels({0.5f}, {{&first.Renderer()}});
    b.SetLevels({0.5f}, {{&second.Renderer()}});
    const int indexOfA = a.Group().GetLODGroupIndex();
    // The rest of the test depends on b sitting directly behind a as the last entry, so this is
    // asserted and ends the test if it fails.
    ASSERT_EQ(indexOfA + 1, b.Group().GetLODGroupIndex());
    // Taking out a's entry moves b's entry into the freed place. The group, the nodes of its
    // renderers and the entry's back pointer must all follow, since a node with the old index
    // would point past the end or at another group's entry.
    a.Group().RemoveFromLODGroupManager();
    EXPECT_EQ(indexOfA, b.Group().GetLODGroupIndex());
    EXPECT_EQ(indexOfA, NodeOf(second.Renderer()).lodGroupIndex);
    EXPECT_EQ(&b.Group(), GetLODGroupManager()->GetEntry(static_cast<size_t>(indexOfA)).group);
}

TEST_F(LODGroupTest, DestroyingTheGroupOrARendererUndoesTheClaim)
{
    RendererObject kept;
    // Allocated on the heap so that the group can be destroyed in the middle of the test while the
    // kept renderer lives on.
    auto* lod = new LODGroupObject;
    {
        RendererObject gone;
        lod->SetLevels({0.5f, 0.2f}, {{&kept.Renderer()}, {&gone.Renderer()}});
        EXPECT_EQ(2u, lod->Group().GetCachedRenderers().size());
    }
    // The renderer destroyed at the end of the inner scope has taken itself out of the group's
    // cache, which would otherwise hold a dangling pointer.
    EXPECT_EQ(1u, lod->Group().GetCachedRenderers().size());
    EXPECT_EQ(&kept.Renderer(), lod->Group().GetCachedRenderers()[0]);
    // Destroying the group is the other direction: the surviving renderer must lose its group
    // pointer and its mask, and the manager entry must be gone.
    delete lod;
    EXPECT_EQ(nullptr, kept.Renderer().GetLODGroup());
    EXPECT_EQ(0u, NodeOf(kept.Renderer()).lodMask);
    EXPECT_EQ(m_EntriesBefore, GetLODGroupManager()->GetEntryCount());
}

TEST_F(LODGroupTest, MovingChangesThePositionAndScalingTheDistances)
{
    LODGroupObject lod;
    lod.Group().SetLocalReferencePoint(Vector3f(0, 1, 0));
    lod.Group().SetSize(2.0f);
    lod.SetLevels({0.5f}, {});
    const size_t index = static_cast<size_t>(lod.Group().GetLODGroupIndex());
    const LODGroupData& entry = GetLODGroupManager()->GetEntry(index);
    // The distance is the world size divided by the relative height: size 2 at scale 1 with height
    // 0.5 gives 4.
    EXPECT_EQ(4.0f, entry.distances[0]);

    // A move keeps the distances: they are recomputed only for a scale change.
    Transform& transform = lod.Holder().GetTransform();
    // Plants a world size of 1 in the entry, which makes the distance 1 / 0.5 = 2 and no longer
    // what the group's own size of 2 would give. If the move below recomputed distances, the value
    // would jump back to 4.
    GetLODGroupManager()->UpdateLODGroupParameters(static_cast<int>(index), &lod.Group(), Vector3f(0, 1, 0), 1.0f);
    transform.SetPosition(Vector3f(5, 0, 0));
    // The local reference point (0, 1, 0) is carried along by the transform: moved by (5, 0, 0) it
    // lies at (5, 1, 0).
    EXPECT_EQ(Vector3f(5, 1, 0), GetLODGroupManager()->GetEntry(index).worldReferencePoint);
    EXPECT_EQ(2.0f, GetLODGroupManager()->GetEntry(index).distances[0]);

    // The transform's own message reaches the group.
    transform.SetLocalScale(Vector3f(1, -3, 2));
    // The scale is the largest component by absolute value, so (1, -3, 2) gives 3. The world size
    // becomes 2 * 3 = 6 and the distance 6 / 0.5 = 12, which also replaces the planted values.
    EXPECT_EQ(3.0f, lod.Group().GetWorldSpaceScale());
    EXPECT_EQ(12.0f, GetLODGroupManager()->GetEntry(index).distances[0]);
    EXPECT_EQ(6.0f, GetLODGroupManager()->GetEntry(index).worldSize);
}

TEST_F(LODGroupTest, OnlyEightLevelsReachTheManager)
{
    RendererObject ninth;
    LODGroupObject lod;
    // Nine levels with one renderer in the last. The manager takes eight, so that renderer is not
    // claimed and keeps drawing without a LOD group.
    lod.SetLevels({0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f},
                  {{}, {}, {}, {}, {}, {}, {}, {}, {&ninth.Renderer()}});
    const size_t index = static_cast<size_t>(lod.Group().GetLODGroupIndex());
    EXPECT_EQ(8, GetLODGroupManager()->GetEntry(index).levelCount);
    EXPECT_EQ(nullptr, ninth.Renderer().GetLODGroup());
    // CheckConsistency cuts the group's own list down to the same eight levels.
    lod.Group().CheckConsistency();
    EXPECT_EQ(8, lod.Group().GetLODCount());
}

// Fills manager entries up to the count scene nodes can index.
class FillerGroup : public LODGroupEntryOwner
{
public:
    // The manager tells owners about index changes. The filler ignores them, as one object stands
    // behind thousands of entries and has no use for an index.
    void SetLODGroupIndex(int) override {}
    // Reports a default description, so the filler entries bring no levels or renderers of their
    // own.
    void DescribeLODLevels(LODGroupDescription& out) const override { out = LODGroupDescription{}; }
};

TEST_F(LODGroupTest, AGroupPastTheSixteenBitIndicesStaysUnregistered)
{
    LODGroupManager& manager = *GetLODGroupManager();
    // Lives on the stack while the global manager holds pointers to it, so its entries have to be
    // removed before the test returns.
    FillerGroup filler;
    while (manager.GetEntryCount() < kMaxLODGroupEntries)
        manager.AddLODGroup(&filler, Vector3f(0, 0, 0), 1.0f);

    RendererObject renderer;
    LODGroupObject lod;
    lod.Holder().GameObject().SetName("Crowd");
    std::vector<LogCapture::Entry> entries;
    {
        LogCapture capture;
        lod.SetLevels({0.5f}, {{&renderer.Renderer()}});
        entries = capture.Entries();
    }
    // A refused registration leaves no half-made state: the index is -1, the entry count is
    // unchanged and the renderer is not claimed.
    EXPECT_EQ(-1, lod.Group().GetLODGroupIndex());
    EXPECT_EQ(kMaxLODGroupEntries, manager.GetEntryCount());
    EXPECT_EQ(nullptr, renderer.Renderer().GetLODGroup());
    // AwakeFromLoad tries to register more than once, so the test requires at least one message
    // and checks the first.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ("LODGroup 'Crowd' cannot be registered: more than 65535 LOD groups.", entries[0].message);
    EXPECT_EQ(lod.Group().GetInstanceID(), entries[0].instanceID);

    // Entries are taken from the end, so no other entry has to move into the gap.
    while (manager.GetEntryCount() > m_EntriesBefore)
        manager.RemoveLODGroup(static_cast<int>(manager.GetEntryCount()) - 1);
    // The refusal is not permanent. With room again, the same group registers on its next awake.
    lod.Group().AwakeFromLoad(0);
    EXPECT_GT(lod.Group().GetLODGroupIndex(), 0);
}

TEST_F(LODGroupTest, ResetsClearAndSmartResetAppendsThreeLevels)
{
    LODGroupObject lod;
    // Adding the component ran Reset and SmartReset.
    ASSERT_EQ(3, lod.Group().GetLODCount());
    // SmartReset adds to the list without clearing it, so a second run turns three levels into six
    // with the same heights repeated.
    lod.Group().SmartReset();
    ASSERT_EQ(6, lod.Group().GetLODCount());
    const float expected[] = {0.6f, 0.3f, 0.1f, 0.6f, 0.3f, 0.1f};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(expected[i], lod.Group().GetLOD(i).screenRelativeHeight) << i;
        EXPECT_EQ(0.0f, lod.Group().GetLOD(i).fadeTransitionWidth) << i;
        EXPECT_TRUE(lod.Group().GetLOD(i).renderers.empty()) << i;
    }
    // Values unlike the defaults are set first, so that the checks can tell what Reset touches. It
    // clears the levels and restores size 1 and the zero reference point, but leaves the fade mode
    // alone.
    lod.Group().SetFadeMode(LODGroup::kFadeCrossFade);
    lod.Group().SetSize(5.0f);
    lod.Group().SetLocalReferencePoint(Vector3f(1, 2, 3));
    lod.Group().Reset();
    EXPECT_EQ(0, lod.Group().GetLODCount());
    EXPECT_EQ(1.0f, lod.Group().GetSize());
    EXPECT_EQ(Vector3f(0, 0, 0), lod.Group().GetLocalReferencePoint());
    EXPECT_EQ(LODGroup::kFadeCrossFade, lod.Group().GetFadeMode());
}

// A renderer whose local bounds are a box of half size (1, 1, 1) around
// (1, 0, 0), found by its instance ID as the group's references find it.
class BoxRenderer final : public MeshRenderer
{
public:
    // Built directly on the stack, the renderer has to be given an instance ID here. Without one,
    // a level's reference could not resolve to it.
    BoxRenderer() : MeshRenderer(kMemBaseObjectId, kCreateAndRegister) { AllocateAndAssignInstanceID(this); }
    void UpdateLocalAABB() override { m_LocalAABB = AABB{Vector3f(1, 0, 0), Vector3f(1, 1, 1)}; }
};

TEST_F(LODGroupTest, LocalBoundsHoldEveryRendererInTheGroupsSpace)
{
    LODGroupObject lod;
    lod.SetLevels({0.5f}, {});
    Vector3f minimum, maximum;
    // With no renderers the bounds stay inverted, minimum at plus infinity and maximum at minus
    // infinity. That is the neutral start for growing a box, and callers have to expect it from an
    // empty group.
    lod.Group().CalculateLocalBounds(minimum, maximum);
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Vector3f(kInfinity, kInfinity, kInfinity), minimum);
    EXPECT_EQ(Vector3f(-kInfinity, -kInfinity, -kInfinity), maximum);

    RendererObject holder;
    Moxel::GameObject& gameObject = holder.GameObject();
    // The stock renderer is detached before it is destroyed, so the game object is not left with a
    // pointer to it, and the box renderer then takes its place.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&holder.Renderer()));
    DestroySingleObject(&holder.Renderer());
    BoxRenderer box;
    gameObject.AddComponentInternal(&box);
    holder.GetTransform().SetPosition(Vector3f(10, 0, 0));
    lod.Holder().GetTransform().SetPosition(Vector3f(4, 0, 0));
    lod.Holder().GetTransform().SetLocalScale(Vector3f(2, 2, 2));
    // Tells the renderer directly that its transform moved, so its world bounds match the new
    // position.
    box.OnTransformChanged();
    // Added to the level without registering again: the bounds are computed from the level list,
    // not from the renderers the group has claimed.
    lod.Group().GetLODs()[0].renderers.push_back(LODRenderer{PPtr<Renderer>(box.GetInstanceID())});

    lod.Group().CalculateLocalBounds(minimum, maximum);
    // The box spans x 10..12 in the world, 3..4 in the group's space.
    EXPECT_NEAR(3.0f, minimum.x, 1e-5f);
    EXPECT_NEAR(4.0f, maximum.x, 1e-5f);
    EXPECT_NEAR(-0.5f, minimum.y, 1e-5f);
    EXPECT_NEAR(0.5f, maximum.z, 1e-5f);
    lod.Group().GetLODs()[0].renderers.clear();
    // The box renderer is on the stack and is destroyed before the holder, so it must be detached
    // here or the game object would keep a pointer to a dead component.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&box));
}

// Sets every field the transfer tests compare to a recognisable value. The floats are exact in
// binary, so they can be compared with EXPECT_EQ after a round trip. Keep it in step with
// ExpectStoredFields.
void FillStoredFields(LODGroup& group)
{
    group.SetLocalReferencePoint(Vector3f(1.5f, -2, 3));
    group.SetSize(4.0f);
    group.SetFadeMode(LODGroup::kFadeWithinLevel);
    group.SetAnimateCrossFading(true);
    group.SetEnabled(false);
    group.GetLODs().clear();
    LOD& first = group.GetLODs().emplace_back();
    first.screenRelativeHeight = 0.5f;
    first.fadeTransitionWidth = 0.25f;
    // IDs 31 and 32 need no objects behind them, as the tests compare the stored IDs and do not
    // resolve them.
    first.renderers.push_back(LODRenderer{PPtr<Renderer>(31)});
    first.renderers.push_back(LODRenderer{PPtr<Renderer>(32)});
    // The second level has no renderers, which covers an empty list inside a filled one.
    LOD& second = group.GetLODs().emplace_back();
    second.screenRelativeHeight = 0.125f;
}

// The counterpart of FillStoredFields. A failed ASSERT leaves this helper but not the calling
// test, and it guards the indexing that follows it.
void ExpectStoredFields(LODGroup& group)
{
    EXPECT_EQ(Vector3f(1.5f, -2, 3), group.GetLocalReferencePoint());
    EXPECT_EQ(4.0f, group.GetSize());
    EXPECT_EQ(LODGroup::kFadeWithinLevel, group.GetFadeMode());
    EXPECT_TRUE(group.GetAnimateCrossFading());
    EXPECT_FALSE(group.GetEnabled());
    ASSERT_EQ(2, group.GetLODCount());
    EXPECT_EQ(0.5f, group.GetLOD(0).screenRelativeHeight);
    EXPECT_EQ(0.25f, group.GetLOD(0).fadeTransitionWidth);
    ASSERT_EQ(2u, group.GetLOD(0).renderers.size());
    EXPECT_EQ(32, group.GetLOD(0).renderers[1].renderer.GetInstanceID());
    EXPECT_EQ(0.125f, group.GetLOD(1).screenRelativeHeight);
    EXPECT_TRUE(group.GetLOD(1).renderers.empty());
}

TEST(LODGroupTransfer, StoresTheFieldsInTheirLayout)
{
    LODGroup group(kMemBaseObjectId, kCreateAndRegister);
    std::vector<std::string> lines = DescribeTypeTreeOf(group);
    // Skips the lines of the base class and starts at the group's first own field. If that field
    // is missing, the range is empty and the comparison fails.
    auto first = std::find_if(lines.begin(), lines.end(),
                              [](const std::string& line) { return line.rfind(" m_LocalReferencePoint ", 0) == 0; });
    // Leading spaces give the depth in the tree. Order, names, types and flags are all part of the
    // stored layout, so a change in the group's Transfer shows up here and needs a look at old
    // data too.
    const std::vector<std::string> expected = {
        " m_LocalReferencePoint Vector3f 0x200000",
        "  x float 0x200000",
        "  y float 0x200000",
        "  z float 0x200000",
        " m_Size float 0",
        " m_FadeMode int 0",
        " m_AnimateCrossFading bool 0 align",
        " m_LODs vector 0",
        "  Array Array 0",
        "   size int 0",
        "   data LOD 0",
        "    screenRelativeHeight float 0",
        "    fadeTransitionWidth float 0",
        "    renderers vector 0",
        "     Array Array 0",
        "      size int 0",
        "      data LODRenderer 0",
        "       renderer PPtr<Renderer> 0x1",
        "        m_FileID int 0x1",
        "        m_PathID SInt64 0x1",
        " m_Enabled bool 0x1 align",
    };
    EXPECT_EQ(expected, std::vector<std::string>(first, lines.end()));
}

TEST(LODGroupTransfer, EveryReadKindGivesBackWhatWasWritten)
{
    LODGroup written(kMemBaseObjectId, kCreateAndRegister);
    FillStoredFields(written);
    ExpectEveryReadKindGivesBack(written, [](LODGroup& read) { ExpectStoredFields(read); });
}

TEST(LODGroupTransfer, TheRemapVisitsEveryRendererOfEveryLevel)
{
    LODGroup group(kMemBaseObjectId, kCreateAndRegister);
    FillStoredFields(group);
    // Gives the second level a reference as well, so the test notices a remap that stops after the
    // first level.
    group.GetLODs()[1].renderers.push_back(LODRenderer{PPtr<Renderer>(33)});
    std::vector<int32_t> visits;
    // Records every visited ID and shifts those from 31 up by 100, so 31 becomes 131. Lower IDs,
    // such as an unset reference, pass unchanged.
    RemapReferences(group, [&](int32_t instanceID, TransferMetaFlags) {
        visits.push_back(instanceID);
        return instanceID >= 31 ? instanceID + 100 : instanceID;
    });
    // Checks that the three IDs are among the visits without asking for an exact list, because the
    // group may have other references that are visited too.
    for (int32_t id : {31, 32, 33})
        EXPECT_NE(visits.end(), std::find(visits.begin(), visits.end(), id)) << id;
    EXPECT_EQ(131, group.GetLOD(0).renderers[0].renderer.GetInstanceID());
    EXPECT_EQ(133, group.GetLOD(1).renderers[0].renderer.GetInstanceID());
}

// The layout of class version 1: levels with a fade mode of their own.
struct StoredLODGroupVersion1
{
    DECLARE_SERIALIZE(LODGroup)
    PPtr<Moxel::GameObject> m_GameObject;
    Vector3f m_LocalReferencePoint{0, 0, 0};
    // Differs from the 1 that Reset sets, so the size check after reading shows that the stored
    // value arrived.
    float m_Size = 2.0f;
    // The old level type has a fadeMode per level, which the current group keeps once for the
    // whole group.
    std::vector<LODStruct50> m_LODs;
    bool m_Enabled = true;
};

// The order of the transfers is the stored layout of version 1, and the version number is what
// makes the reader choose the conversion. Both must stay as they are, even when LODGroup changes.
template <class TransferFunction> void StoredLODGroupVersion1::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(1);
    TRANSFER(m_GameObject);
    TRANSFER(m_LocalReferencePoint);
    TRANSFER(m_Size);
    TRANSFER(m_LODs);
    TRANSFER(m_Enabled);
    transfer.Align();
}

class LODGroupOldLayout : public InstalledConverters
{
};

TEST_F(LODGroupOldLayout, Version1LevelsGiveTheirFadeModeToTheGroup)
{
    // Stored modes 1 and 2 swap their numbers: 1 loads as 2 and 2 loads as 1. Modes 0 and 7 have
    // no counterpart, so the group keeps the mode it had, 1 and 2 in these rows.
    const struct
    {
        int32_t storedMode;
        int32_t groupModeBefore;
        int32_t loaded;
    } cases[] = {{1, 0, 2}, {2, 0, 1}, {0, 1, 1}, {7, 2, 2}};
    for (const auto& c : cases)
    {
        StoredLODGroupVersion1 stored;
        LODStruct50& level = stored.m_LODs.emplace_back();
        level.screenRelativeHeight = 0.4f;
        level.fadeMode = c.storedMode;
        level.fadeTransitionWidth = 0.3f;
        level.renderers.push_back(LODRenderer{PPtr<Renderer>(41)});
        stored.m_LODs.emplace_back().screenRelativeHeight = 0.1f;
        LODGroup read(kMemBaseObjectId, kCreateAndRegister);
        // Set before the read, so that a mode left untouched can be told from one that was
        // written.
        read.SetFadeMode(c.groupModeBefore);
        const ConvertedRead result = ReadConverting(Store(stored, false), read, false);
        // The read must stay within the stored bytes, which would fail if the old layout were
        // walked with the wrong field sizes.
        EXPECT_FALSE(result.outOfBounds);
        EXPECT_EQ(c.loaded, read.GetFadeMode()) << c.storedMode;
        ASSERT_EQ(2, read.GetLODCount());
        EXPECT_EQ(0.4f, read.GetLOD(0).screenRelativeHeight);
        EXPECT_EQ(0.3f, read.GetLOD(0).fadeTransitionWidth);
        ASSERT_EQ(1u, read.GetLOD(0).renderers.size());
        EXPECT_EQ(41, read.GetLOD(0).renderers[0].renderer.GetInstanceID());
        EXPECT_EQ(2.0f, read.GetSize());
    }

    // No old levels leave the mode as it was.
    StoredLODGroupVersion1 empty;
    LODGroup read(kMemBaseObjectId, kCreateAndRegister);
    read.SetFadeMode(1);
    ReadConverting(Store(empty, false), read, false);
    EXPECT_EQ(1, read.GetFadeMode());
    EXPECT_EQ(0, read.GetLODCount());
}
}  // namespace
