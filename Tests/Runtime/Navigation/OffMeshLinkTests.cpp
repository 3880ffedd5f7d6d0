// The off-mesh link component: the connection it makes between its two
// Transforms, the areas that make none, following moved ends, its old
// stored area, the registry and a navmesh cleared and loaded again.
#include <gtest/gtest.h>

#include "NavigationTestSupport.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/NavigationModule.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/GameObjectScene.h"

namespace
{
const Vector3f kStart(0.5f, 0.0f, 0.5f);
const Vector3f kEnd(3.5f, 0.0f, 3.5f);

// The link's fields as the second stored version wrote them.
struct StoredLinkVersion2
{
    static const char* GetTypeString() { return "OffMeshLink"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(gameObject, "m_GameObject");
        transfer.Transfer(enabled, "m_Enabled");
        // The single byte of the bool is padded here, so the four-byte fields after it start on
        // their boundary.
        transfer.Align();
        transfer.SetVersion(2);
        transfer.Transfer(layer, "m_NavMeshLayer");
        transfer.Transfer(costOverride, "m_CostOverride");
    }
    // Left null here, so reading this record into a link replaces the link's own game object
    // reference.
    PPtr<Object> gameObject;
    bool enabled = true;
    // The area under its old name. 5 and 3.0 are the values the reading test expects back from
    // GetArea and GetCostOverride.
    uint32_t layer = 5;
    float costOverride = 3.0f;
};

// Owns the manager and a grid asset of one tile. SetUp does not load the asset: each test that
// needs a navmesh loads it, so others can check links without one.
class OffMeshLinkTest : public GameObjectScene
{
protected:
    void SetUp() override
    {
        NavigationManager::Create();
        m_Asset = MakeGridAsset({GridTileLayout{}});
    }
    void TearDown() override
    {
        // The scene's links go first, while the manager they register with still exists. The asset
        // goes last, after the manager that may have loaded it.
        GameObjectScene::TearDown();
        NavigationManager::Destroy();
        DestroySingleObject(m_Asset);
    }

    NavigationManager& Manager() { return *GetNavigationManager(); }
    Transform& Point(const char* name, const Vector3f& position)
    {
        Transform& transform = *Make(name).QueryTransform();
        transform.SetPosition(position);
        return transform;
    }
    // References to objects the scene owns, valid until the scene destroys them in TearDown.
    struct PlacedLink
    {
        OffMeshLink& link;
        Transform& start;
        Transform& end;
    };
    // A disabled link is set up first, then enabled: registration marks it
    // dirty, so the next frame makes the connection.
    PlacedLink Link(uint32_t area = 0, bool autoUpdate = false)
    {
        Moxel::GameObject& gameObject = Make("Link");
        auto* link = static_cast<OffMeshLink*>(AddComponent(gameObject, OffMeshLink::kClassID, nullptr));
        // A gtest ASSERT needs a function that returns void, so this check can only be an EXPECT.
        EXPECT_NE(nullptr, link);
        link->SetEnabled(false);
        Transform& start = Point("Start", kStart);
        Transform& end = Point("End", kEnd);
        link->SetStart(&start);
        link->SetEnd(&end);
        link->SetArea(area);
        link->SetAutoUpdatePositions(autoUpdate);
        link->SetEnabled(true);
        return PlacedLink{*link, start, end};
    }

    NavMeshData* m_Asset = nullptr;
    LogCapture m_Log;
};
}  // namespace

TEST_F(OffMeshLinkTest, AConnectionJoinsTheTwoTransformsOnTheNextFrame)
{
    ASSERT_NE(0u, Manager().LoadData(*m_Asset));
    OffMeshLink& link = Link(3).link;
    EXPECT_TRUE(link.IsDirty());
    // Enabling only marks the link. No connection exists until the manager's next update.
    EXPECT_EQ(0u, link.GetConnectionRef());
    Manager().Update(0.0f);
    const MoxelNav::NavPolyRef ref = link.GetConnectionRef();
    ASSERT_NE(0u, ref);
    EXPECT_FALSE(link.IsDirty());
    Vector3f a, b;
    float radius = 0.0f;
    ASSERT_TRUE(Manager().GetOffMeshConnectionEndpoints(ref, a, b, radius));
    EXPECT_EQ(kStart, a);
    EXPECT_EQ(kEnd, b);
    int32_t userId = 0;
    // The connection carries the link's instance ID as its user ID, which leads from a polygon
    // reference back to the component.
    Manager().GetInternalNavMesh()->offMeshUserId(ref, &userId);
    EXPECT_EQ(link.GetInstanceID(), userId);

    // Disabling removes the connection.
    link.SetEnabled(false);
    EXPECT_EQ(0u, link.GetConnectionRef());
    // The old reference is asked for on purpose: the connection must be gone from the navmesh, not
    // just forgotten by the link.
    EXPECT_FALSE(Manager().GetOffMeshConnectionEndpoints(ref, a, b, radius));
}

TEST_F(OffMeshLinkTest, NotWalkableAndAreasOutsideTheTableMakeNoConnection)
{
    ASSERT_NE(0u, Manager().LoadData(*m_Asset));
    // 1 is the not walkable area, while 32 and 40 lie outside the table.
    for (const uint32_t area : {1u, 40u, 32u})
    {
        OffMeshLink& link = Link(area).link;
        Manager().Update(0.0f);
        EXPECT_EQ(0u, link.GetConnectionRef()) << area;
        // The mark is cleared although nothing was made, so a refused area is not tried again on
        // each frame. A missing navmesh is treated differently and leaves the link dirty.
        EXPECT_FALSE(link.IsDirty()) << area;
    }
}

TEST_F(OffMeshLinkTest, MovedEndsAreFollowedOnlyWhenAskedAndBeyondTheRadius)
{
    ASSERT_NE(0u, Manager().LoadData(*m_Asset));
    const float radius = Manager().GetLiveParams().walkableRadius;
    ASSERT_GT(radius, 0.0f);
    struct Case
    {
        bool autoUpdate;
        float move;
        bool rebuilt;
    };
    // With a radius of 0.5 the moves are 1.0, 0.45 and 0.75. The first is far enough but not asked
    // for, the second is asked for but within the radius, and only the third rebuilds the
    // connection.
    for (const Case c :
         {Case{false, 2.0f * radius, false}, Case{true, 0.9f * radius, false}, Case{true, 1.5f * radius, true}})
    {
        const PlacedLink placed = Link(0, c.autoUpdate);
        OffMeshLink& link = placed.link;
        Manager().Update(0.0f);
        const MoxelNav::NavPolyRef before = link.GetConnectionRef();
        ASSERT_NE(0u, before);
        placed.start.SetPosition(kStart + Vector3f(c.move, 0.0f, 0.0f));
        Manager().Update(0.0f);
        // A rebuild shows as a changed reference.
        EXPECT_EQ(c.rebuilt, link.GetConnectionRef() != before) << c.autoUpdate << " " << c.move;
        Vector3f a, b;
        float r = 0.0f;
        ASSERT_TRUE(Manager().GetOffMeshConnectionEndpoints(link.GetConnectionRef(), a, b, r));
        // With a radius of 0.5 the rebuilt start lies at x = 0.5 + 0.75 = 1.25. In the other cases
        // the connection keeps x = 0.5 although the Transform has moved.
        EXPECT_FLOAT_EQ(c.rebuilt ? kStart.x + c.move : kStart.x, a.x);
        // Takes this case's connection away before the next case places another link at the same
        // two points.
        link.SetEnabled(false);
    }
}

// The registry fills a gap with its last entry, so [first, second, third] becomes [third, second].
// Each link's handle is its index and must be updated with the move: third goes from 2 to 0,
// second stays at 1. No navmesh is needed for this.
TEST_F(OffMeshLinkTest, RemovingTheFirstOfThreeLinksMovesTheThirdIntoItsSlot)
{
    OffMeshLink& first = Link().link;
    OffMeshLink& second = Link().link;
    OffMeshLink& third = Link().link;
    ASSERT_EQ(3u, Manager().GetOffMeshLinks().size());
    first.SetEnabled(false);
    EXPECT_EQ(-1, first.GetRegistryHandle());
    ASSERT_EQ(2u, Manager().GetOffMeshLinks().size());
    EXPECT_EQ(&third, Manager().GetOffMeshLinks()[0]);
    EXPECT_EQ(0, third.GetRegistryHandle());
    EXPECT_EQ(1, second.GetRegistryHandle());
}

TEST_F(OffMeshLinkTest, WithoutANavmeshTheLinkWaitsSilently)
{
    OffMeshLink& link = Link().link;
    Manager().Update(0.0f);
    EXPECT_EQ(0u, link.GetConnectionRef());
    // Staying dirty is what lets the link connect after a later load without being touched again.
    EXPECT_TRUE(link.IsDirty());
    ASSERT_NE(0u, Manager().LoadData(*m_Asset));
    Manager().Update(0.0f);
    EXPECT_NE(0u, link.GetConnectionRef());
    // The capture is a fixture member, so it covers the frame without a navmesh as well as the one
    // with it.
    EXPECT_TRUE(m_Log.Texts().empty());
}

// A link that stays where it was still gets its connection back after
// the navmesh is cleared and loaded again.
TEST_F(OffMeshLinkTest, AReloadedNavmeshGetsTheConnectionBackOnTheNextFrame)
{
    ASSERT_NE(0u, Manager().LoadData(*m_Asset));
    // Both settings are tried because the ends do not move here: the connection must come back
    // through the dirty mark, not through position following.
    for (const bool autoUpdate : {false, true})
    {
        OffMeshLink& link = Link(0, autoUpdate).link;
        Manager().Update(0.0f);
        ASSERT_NE(0u, link.GetConnectionRef());
        Manager().Clear();
        EXPECT_EQ(0u, link.GetConnectionRef());
        EXPECT_TRUE(link.IsDirty());
        // This load also serves the next pass, which starts with a navmesh already in place.
        ASSERT_NE(0u, Manager().LoadData(*m_Asset));
        Manager().Update(0.0f);
        const MoxelNav::NavPolyRef ref = link.GetConnectionRef();
        ASSERT_NE(0u, ref) << autoUpdate;
        Vector3f a, b;
        float radius = 0.0f;
        EXPECT_TRUE(Manager().GetOffMeshConnectionEndpoints(ref, a, b, radius));
        link.SetEnabled(false);
    }
}

TEST_F(OffMeshLinkTest, TheSecondStoredVersionKeepsItsAreaFromTheOldName)
{
    OffMeshLink& link = Link().link;
    // Kept because the read below overwrites the link's reference with the record's null one. It
    // is put back afterwards.
    Moxel::GameObject* gameObject = link.GetGameObjectPtr();
    StoredLinkVersion2 stored;
    ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(stored, OffMeshLink::kClassID), link).read);
    link.SetGameObjectInternal(gameObject);
    // The link was made with area 0, so the 5 can only come from the old field.
    EXPECT_EQ(5u, link.GetArea());
    EXPECT_FLOAT_EQ(3.0f, link.GetCostOverride());

    // From here the current format is tested. The cost of 3.0 is not set again, so it is the value
    // read from the old record that must survive.
    link.SetArea(9);
    link.SetBiDirectional(false);
    link.SetActivated(false);
    ReadBackInBothByteOrders(link, OffMeshLink::kClassID, [](OffMeshLink& read) {
        EXPECT_EQ(9u, read.GetArea());
        EXPECT_FALSE(read.GetBiDirectional());
        EXPECT_FALSE(read.GetActivated());
        EXPECT_FLOAT_EQ(3.0f, read.GetCostOverride());
    });
}

TEST_F(OffMeshLinkTest, TheSettingsClassInstallsTheFrameHooksThatKeepLinks)
{
    // The fixture's manager is removed first, so the one used below comes from the class
    // initialization.
    NavigationManager::Destroy();
    InitializeNavMeshSettingsClass();
    PlayerLoopCallbacks& hooks = GetPlayerLoopCallbacks();
    ASSERT_NE(nullptr, hooks.NavMeshUpdate);
    ASSERT_NE(nullptr, hooks.NavMeshLateUpdate);
    ASSERT_NE(0u, Manager().LoadData(*m_Asset));
    OffMeshLink& link = Link().link;
    // The hook stands in for the direct Update call of the other tests and must make the
    // connection just the same.
    hooks.NavMeshUpdate();
    EXPECT_NE(0u, link.GetConnectionRef());
    hooks.NavMeshLateUpdate();
    // The link outlives the manager that the cleanup destroys, so it leaves the registry while
    // that manager still exists.
    link.SetEnabled(false);

    CleanupNavMeshSettingsClass();
    EXPECT_EQ(nullptr, hooks.NavMeshUpdate);
    EXPECT_EQ(nullptr, hooks.NavMeshLateUpdate);
    EXPECT_EQ(nullptr, GetNavigationManager());
    // TearDown expects a manager to destroy, so one is made again.
    NavigationManager::Create();
}
