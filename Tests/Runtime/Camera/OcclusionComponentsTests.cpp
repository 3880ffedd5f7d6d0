// The occlusion components and the scene's occlusion data: their stored
// fields, values kept exactly through a file, the area's defaults, and the
// portal states the occlusion module builds from the scene's portals and
// that the portals' awake and deactivation change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/OcclusionKit/OcclusionData.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/UmbraModule.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Tests/Platform/OcclusionKit/OcclusionKitFixture.h"
#include "Tests/Runtime/Camera/SceneTestRenderer.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/GameObjectScene.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using namespace OcclusionKitTest;

// Checks the occlusion components first as stored values and then as they act on the one global
// renderer scene. The fixture puts scene settings in their manager slot, fills them from a data
// description, awakes them and has the scene prepare for culling, which turns data objects into
// static nodes and listed portals into state bits. Every change to the settings needs that
// preparing step again before node counts follow. The slot, the scene and the occlusion module
// outlive a test, so teardown empties them in a fixed order.
constexpr int kSceneSettingsSlot = 19;

// The lists compare by position, so swapping two fields fails even when names and types stay the
// same. The two components differ here: the area stores its size before its center, the portal its
// center before its size.
TEST(OcclusionComponentsTransfer, StoreTheirFieldsInOrder)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> fields;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"OcclusionArea",
         TopLevelFields<OcclusionArea>(),
         {"1 PPtr<GameObject> m_GameObject 12 0x10041 v1", "1 Vector3f m_Size 12 0x200000 v1",
          "1 Vector3f m_Center 12 0x200000 v1", "1 bool m_IsViewVolume 1 0x4000 v1"}},
        {"OcclusionPortal",
         TopLevelFields<OcclusionPortal>(),
         {"1 PPtr<GameObject> m_GameObject 12 0x10041 v1", "1 bool m_Open 1 0x4000 v1",
          "1 Vector3f m_Center 12 0x200000 v1", "1 Vector3f m_Size 12 0x200000 v1"}},
        {"SceneSettings",
         TopLevelFields<SceneSettings>(),
         {"1 vector m_PVSData -1 0x4000 v1", "1 vector m_PVSObjectsArray -1 0x0 v1",
          "1 vector m_PVSPortalsArray -1 0x0 v1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.fields) << c.what;
    const std::vector<std::string> areaTree = ManagerTreeLines<OcclusionArea>();
    // Stops here when the tree is empty, since the next check reads its first line.
    ASSERT_FALSE(areaTree.empty());
    EXPECT_NE(std::string::npos, areaTree[0].find(" v2")) << areaTree[0];
}

TEST(OcclusionComponentsTransfer, AnAreaKeepsItsFieldsExactlyAndResetsToAUnitViewVolume)
{
    LocalManager<OcclusionArea> area;
    // The values span 6.0e-7 to 1.0e9 and include fractions such as 3.3333333 and -0.1 with no
    // exact binary form, so rounding through short decimal text would show.
    area->SetSize(Vector3f(16.25f, 6.0e-7f, 3.3333333f));
    area->SetCenter(Vector3f(-0.1f, 1.0e9f, 2.5f));
    // The opposite of what Reset gives below, so a flag left at its default cannot pass for one
    // that was read.
    area->SetViewVolume(false);
    ReadBackInBothByteOrders(*area, OcclusionArea::kClassID, [](OcclusionArea& read) {
        EXPECT_EQ(Vector3f(16.25f, 6.0e-7f, 3.3333333f), read.GetSize());
        EXPECT_EQ(Vector3f(-0.1f, 1.0e9f, 2.5f), read.GetCenter());
        EXPECT_FALSE(read.IsViewVolume());
    });
    // Runs on the area changed above, so each default checked has to overwrite a different value.
    area->Reset();
    EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), area->GetSize());
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), area->GetCenter());
    EXPECT_TRUE(area->IsViewVolume());
}

TEST(OcclusionComponentsTransfer, APortalStartsOpenOutsideAnyData)
{
    LocalManager<OcclusionPortal> portal;
    EXPECT_TRUE(portal->GetOpen());
    EXPECT_EQ(-1, portal->GetPortalIndex());
    EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), portal->GetSize());
    // Open is the starting state, so only a closed portal shows that the field is really read
    // back.
    portal->SetOpen(false);
    ReadBackInBothByteOrders(*portal, OcclusionPortal::kClassID,
                             [](OcclusionPortal& read) { EXPECT_FALSE(read.GetOpen()); });
}

class SceneSettingsTest : public GameObjectScene
{
protected:
    void SetUp() override
    {
        // The scene is global and the tests count its nodes, so nodes left over from elsewhere
        // would shift every number.
        ASSERT_EQ(0, GetRendererScene().GetNodeCount());
        CreateUmbraModule();
    }
    void TearDown() override
    {
        // The base teardown runs while the settings, their slot and the module still exist.
        GameObjectScene::TearDown();
        if (m_Settings != nullptr)
        {
            // The slot is emptied before the object is destroyed, so no lookup through it can
            // reach a dead object.
            SetManagerPtrInContext(kSceneSettingsSlot, nullptr);
            DestroySingleObject(m_Settings);
        }
        // With the slot empty, this drops the placeholder nodes and the scene's hold on the
        // occlusion data. The count below relies on it, and the module is released only
        // afterwards.
        GetRendererScene().PrepareForCulling();
        EXPECT_EQ(0, GetRendererScene().GetNodeCount());
        ReleaseUmbraModule();
    }

    // Scene settings in the manager slot, with the data and lists given,
    // laid out by the renderer scene as before a camera's cull.
    SceneSettings& MakeSettings(const OcclusionKit::DataDescription& data, int staticRendererCount,
                                const std::vector<OcclusionPortal*>& portals)
    {
        // Kept in the member so that teardown destroys it. A test that destroys the settings
        // itself must set the member back to null.
        m_Settings = static_cast<SceneSettings*>(CreateManagerFromCode(SceneSettings::kClassID));
        SetManagerPtrInContext(kSceneSettingsSlot, m_Settings);
        // No renderer has these IDs: each object gets a placeholder node.
        m_Settings->SetStaticRenderers(std::vector<PPtr<Renderer>>(static_cast<size_t>(staticRendererCount)));
        // Positions in this list matter: a data portal finds its component by its user value less
        // the number of static renderers.
        std::vector<PPtr<OcclusionPortal>> listed;
        for (OcclusionPortal* portal : portals)
            listed.emplace_back(portal->GetInstanceID());
        m_Settings->SetPortals(listed);
        const std::vector<uint8_t> bytes = OcclusionKit::WriteData(data);
        m_Settings->SetOcclusionData(bytes.data(), bytes.size());
        // Comes after all three setters, and preparing comes after it. A test that changes the
        // data later repeats both calls.
        m_Settings->AwakeFromLoad(0);
        GetRendererScene().PrepareForCulling();
        return *m_Settings;
    }

    OcclusionPortal& MakePortal(const char* name, bool open)
    {
        Moxel::GameObject& door = Make(name);
        auto& portal = *static_cast<OcclusionPortal*>(AddComponent(door, OcclusionPortal::kClassID, nullptr));
        portal.SetOpen(open);
        return portal;
    }

    // Three portals whose user values sit below, inside and past the scene's
    // one listed portal (two static renderers come first).
    static OcclusionKit::DataDescription DataWithThreePortals()
    {
        OcclusionKit::DataDescription data = TwoRooms();
        // The two objects take values 0 and 1, the positions of the two static renderers, so
        // portal values start at 2.
        data.objects[0].userValue = 0;
        data.objects[1].userValue = 1;
        // Three copies of one portal, alike in shape and different only in the user values set
        // next.
        data.portals = {data.portals[0], data.portals[0], data.portals[0]};
        // With two static renderers, user values 1, 2 and 3 become list positions -1, 0 and 1.
        // Only 0 exists in a list of one, so the listed component belongs to data portal 1.
        data.portals[0].userValue = 1;
        data.portals[1].userValue = 2;
        data.portals[2].userValue = 3;
        return data;
    }

    // Reads the first word of the states, one bit per data portal: 0b010 means portal 1 is open.
    // It needs data with portals, since the scene returns null without them.
    static uint32_t States() { return *GetRendererScene().GetPortalStates(); }

    SceneSettings* m_Settings = nullptr;
};

TEST_F(SceneSettingsTest, DataWithoutPortalsLeavesEveryNodeDynamicWhenEmpty)
{
    OcclusionKit::DataDescription data = TwoRooms();
    data.portals.clear();
    SceneSettings& settings = MakeSettings(data, 0, {});
    EXPECT_TRUE(settings.HasData());
    // Two objects, neither renderer alive: two placeholder static nodes.
    EXPECT_EQ(2, GetRendererScene().GetStaticNodeCount());
    EXPECT_EQ(nullptr, GetRendererScene().GetPortalStates());

    // Null with length 0 clears the data. HasData turns false at once, while the node counts are
    // checked only after the awake and preparing calls below.
    settings.SetOcclusionData(nullptr, 0);
    EXPECT_FALSE(settings.HasData());
    settings.AwakeFromLoad(0);
    GetRendererScene().PrepareForCulling();
    EXPECT_EQ(0, GetRendererScene().GetStaticNodeCount());
    EXPECT_EQ(0, GetRendererScene().GetNodeCount());
}

TEST_F(SceneSettingsTest, StoredDataComesBackAsLoadedDataWithItsLists)
{
    SceneSettings& settings = MakeSettings(TwoRooms(), 3, {});
    ReadBackInBothByteOrders(settings, SceneSettings::kClassID, [](SceneSettings& read) {
        // Leaves the lambda when no data was read, before the next line goes through the data
        // pointer.
        ASSERT_TRUE(read.HasData());
        EXPECT_EQ(OcclusionKit::WriteData(TwoRooms()), read.GetOcclusionData()->GetBytes());
        EXPECT_EQ(3u, read.GetStaticRenderers().size());
    });
}

TEST_F(SceneSettingsTest, OnlyPortalsInsideTheScenesListGetAnIndexAndTheirState)
{
    OcclusionPortal& closed = MakePortal("Closed Door", false);
    MakeSettings(DataWithThreePortals(), 2, {&closed});
    // The index is the portal's place in the data, 1, and not its place in the scene's list, which
    // is 0.
    EXPECT_EQ(1, closed.GetPortalIndex());
    // Portals 0 and 2 name positions -1 and 1 of a one-portal list: none.
    EXPECT_EQ(0u, States());
}

TEST_F(SceneSettingsTest, AClosedPortalOnAnInactiveGameObjectIsOpen)
{
    OcclusionPortal& closed = MakePortal("Closed Door", false);
    // Deactivated before any settings exist, so the open state must come from building the states
    // and not from a change made to them later.
    closed.GetGameObject().Deactivate(0);
    MakeSettings(DataWithThreePortals(), 2, {&closed});
    EXPECT_TRUE(closed.IsOpenForCulling());
    EXPECT_EQ(0b010u, States());
}

TEST_F(SceneSettingsTest, DeactivatingAClosedPortalOpensItAndActivatingClosesIt)
{
    OcclusionPortal& closed = MakePortal("Closed Door", false);
    MakeSettings(DataWithThreePortals(), 2, {&closed});
    ASSERT_EQ(0u, States());
    // No preparing step follows, so the bit has to change in the states already built.
    closed.GetGameObject().Deactivate(0);
    EXPECT_EQ(0b010u, States());
    closed.GetGameObject().Activate();
    EXPECT_EQ(0u, States());
    closed.SetOpen(true);
    closed.AwakeFromLoad(0);
    EXPECT_EQ(0b010u, States());
}

TEST_F(SceneSettingsTest, APortalMadeAtRunTimeChangesNothing)
{
    OcclusionPortal& listed = MakePortal("Closed Door", false);
    MakeSettings(DataWithThreePortals(), 2, {&listed});
    // Starts after the settings are made, so it holds only what the unlisted portal causes.
    LogCapture log;
    // Its index stays -1, which names no bit. Creating, awaking and deactivating it must all leave
    // the states alone.
    OcclusionPortal& made = MakePortal("New Door", true);
    made.AwakeFromLoad(0);
    made.GetGameObject().Deactivate(0);
    EXPECT_EQ(-1, made.GetPortalIndex());
    EXPECT_EQ(0u, States());
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(SceneSettingsTest, DestroyedSettingsLeaveEveryNodeDynamic)
{
    MakeSettings(TwoRooms(), 2, {});
    ASSERT_EQ(2, GetRendererScene().GetStaticNodeCount());
    SetManagerPtrInContext(kSceneSettingsSlot, nullptr);
    DestroySingleObject(m_Settings);
    // Keeps teardown from destroying the settings a second time.
    m_Settings = nullptr;
    GetRendererScene().PrepareForCulling();
    EXPECT_EQ(0, GetRendererScene().GetStaticNodeCount());
    // The scene must not keep the data of settings that are gone.
    EXPECT_EQ(nullptr, GetRendererScene().GetOcclusionData());
}
TEST_F(SceneSettingsTest, TheDatasObjectsComeFirstAndOtherRenderersMoveBehindThem)
{
    RendererScene& scene = GetRendererScene();
    SceneTestRenderer dynamic;
    // Added before any data exists, so it starts at handle 0 and has to move once the data's
    // objects claim the front.
    dynamic.m_Handle = scene.AddRenderer(&dynamic);
    ASSERT_EQ(0, dynamic.m_Handle);
    MakeSettings(TwoRooms(), 2, {});
    EXPECT_EQ(2, scene.GetStaticNodeCount());
    EXPECT_EQ(1, scene.GetDynamicNodeCount());
    // The two placeholders take handles 0 and 1, so the renderer goes from 0 to 2, and the scene
    // writes the new handle into it.
    EXPECT_EQ(2, dynamic.m_Handle);
    // The dynamic list starts behind the static nodes, so its entry 0 is the node with handle 2.
    EXPECT_EQ(&dynamic, scene.GetDynamicNodes()[0].renderer);
    for (int object = 0; object < 2; ++object)
        EXPECT_EQ(object, scene.GetNode(object).staticIndex);

    // Without the data the placeholders go and the renderer is first again.
    SetManagerPtrInContext(kSceneSettingsSlot, nullptr);
    DestroySingleObject(m_Settings);
    m_Settings = nullptr;
    scene.PrepareForCulling();
    EXPECT_EQ(0, dynamic.m_Handle);
    EXPECT_EQ(1, scene.GetNodeCount());
    // Preparing removes only placeholders. This renderer is a local the scene points to, and
    // teardown expects no nodes, so it must be taken out here.
    scene.RemoveRenderer(dynamic.m_Handle);
}
}  // namespace
