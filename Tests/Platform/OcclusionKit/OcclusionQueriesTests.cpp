// The kit's queries over two rooms joined by a doorway: the camera's flood
// through open portals the view reaches, the jobs' shares of the objects,
// the occlusion buffer's answer for any box, and the light and
// shadow-caster tests against the visible cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Tests/Platform/OcclusionKit/OcclusionKitFixture.h"

namespace
{
using namespace OcclusionKit;
using namespace OcclusionKitTest;

class OcclusionQueries : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::vector<uint8_t> bytes = WriteData(TwoRooms());
        m_Tome = LoadData(bytes.data(), bytes.size());
        ASSERT_NE(nullptr, m_Tome);
    }
    void TearDown() override { FreeData(m_Tome); }

    // Runs the camera query as one job with the doorway open or closed.
    void RunQuery(VisibilityStorage& out, bool doorwayOpen, const QueryCamera& camera, int flags = kQueryFlagObjects,
                  int job = 0, int jobs = 1)
    {
        const uint32_t portalStates = doorwayOpen ? 1u : 0u;
        const OcclusionKit::Query query(*m_Tome, &portalStates, m_WorkMemory.data(), m_WorkMemory.size());
        EXPECT_EQ(kQueryOutcomeOk, query.QueryCameraVisibility(camera, flags, out.visibility, job, jobs));
    }

    static std::vector<int> Listed(const IndexList& list)
    {
        return std::vector<int>(list.indices, list.indices + list.count);
    }

    const Tome* m_Tome = nullptr;
    std::vector<uint8_t> m_WorkMemory = std::vector<uint8_t>(kQueryWorkMemorySize);
};

TEST_F(OcclusionQueries, AClosedDoorwayHidesTheBackRoomAndAnOpenOneShowsIt)
{
    struct Case
    {
        bool open;
        std::vector<int> cells;
        std::vector<int> objects;
    };
    const Case cases[] = {{false, {kFrontRoom}, {0}}, {true, {kFrontRoom, kBackRoom}, {0, 1}}};
    for (const Case& c : cases)
    {
        VisibilityStorage out(*m_Tome);
        RunQuery(out, c.open, CameraLookingAtDoorway());
        EXPECT_EQ(c.cells, Listed(out.cells)) << c.open;
        EXPECT_EQ(c.objects, Listed(out.objects)) << c.open;
    }
}

TEST_F(OcclusionQueries, WithoutPortalStatesEveryPortalIsOpen)
{
    VisibilityStorage out(*m_Tome);
    const OcclusionKit::Query query(*m_Tome, nullptr, m_WorkMemory.data(), m_WorkMemory.size());
    query.QueryCameraVisibility(CameraLookingAtDoorway(), kQueryFlagObjects, out.visibility, 0, 1);
    EXPECT_EQ((std::vector<int>{kFrontRoom, kBackRoom}), Listed(out.cells));
}

TEST_F(OcclusionQueries, AnOpenDoorwayOutsideTheViewLeadsNowhere)
{
    // An extra clip plane keeps only x >= 2: the doorway (x -1 to 1) is cut off.
    QueryCamera camera = CameraLookingAtDoorway();
    camera.extraPlanes[0] = ClipPlane{{1.0f, 0.0f, 0.0f}, -2.0f};
    camera.extraPlaneCount = 1;
    VisibilityStorage out(*m_Tome);
    RunQuery(out, true, camera);
    EXPECT_EQ(std::vector<int>{kFrontRoom}, Listed(out.cells));
    // The front room's object lies at x -1 to 1 too, outside the view.
    EXPECT_TRUE(Listed(out.objects).empty());
}

TEST_F(OcclusionQueries, ACameraInNoCellSeesEveryCellInTheView)
{
    QueryCamera camera = CameraLookingAtDoorway();
    camera.position[2] = -20.0f;
    VisibilityStorage out(*m_Tome);
    RunQuery(out, false, camera);
    EXPECT_EQ((std::vector<int>{kFrontRoom, kBackRoom}), Listed(out.cells));
}

TEST_F(OcclusionQueries, TheObjectListIsWrittenOnlyWhenAskedFor)
{
    VisibilityStorage out(*m_Tome);
    RunQuery(out, true, CameraLookingAtDoorway(), 0);
    EXPECT_EQ(2, out.cells.count);
    EXPECT_EQ(0, out.objects.count);
}

TEST_F(OcclusionQueries, EachJobListsItsOwnShareOfTheObjects)
{
    constexpr int kJobs = 2;
    for (int job = 0; job < kJobs; ++job)
    {
        VisibilityStorage out(*m_Tome);
        RunQuery(out, true, CameraLookingAtDoorway(), kQueryFlagObjects, job, kJobs);
        EXPECT_EQ(std::vector<int>{job}, Listed(out.objects)) << job;
    }
}

TEST_F(OcclusionQueries, TheBufferSeesBoxesThatMeetAVisibleCellInsideTheView)
{
    VisibilityStorage out(*m_Tome);
    RunQuery(out, false, CameraLookingAtDoorway());
    struct Case
    {
        const char* what;
        Box box;
        bool visible;
    };
    const Case cases[] = {
        {"in the front room, in view", MakeBox(-1, 0, -3, 1, 1, -2), true},
        {"in the back room", MakeBox(-1, 0, 3, 1, 1, 4), false},
        {"across both rooms", MakeBox(-1, 0, -1, 1, 1, 1), true},
        {"in the front room, behind the camera", MakeBox(-1, 0, -9.9f, 1, 1, -9), false},
        {"in the front room, outside the view's side", MakeBox(8, 0, -7.5f, 9, 1, -7), false},
        {"outside every cell", MakeBox(-1, 10, -3, 1, 11, -2), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.visible, IsBoxVisible(out.buffer, c.box)) << c.what;
}

TEST_F(OcclusionQueries, CombinedBuffersSeeWhatEitherSaw)
{
    VisibilityStorage closed(*m_Tome);
    VisibilityStorage open(*m_Tome);
    RunQuery(closed, false, CameraLookingAtDoorway());
    RunQuery(open, true, CameraLookingAtDoorway());
    const Box backRoomBox = MakeBox(-1, 0, 3, 1, 1, 4);
    ASSERT_FALSE(IsBoxVisible(closed.buffer, backRoomBox));
    CombineOcclusionBuffers(closed.buffer, open.buffer);
    EXPECT_TRUE(IsBoxVisible(closed.buffer, backRoomBox));
}

TEST_F(OcclusionQueries, LocalLightsAreKeptWhenTheirSphereMeetsAVisibleCell)
{
    VisibilityStorage out(*m_Tome);
    RunQuery(out, false, CameraLookingAtDoorway());
    // x, y, z, radius: in the front room; in the back room, reaching
    // through the wall; in the back room, short of it; near a corner of the
    // front room, whose cube meets it while the sphere does not.
    const float spheres[] = {0, 1, -3, 1, 0, 1, 1, 1.5f, 0, 1, 5, 1, 11, 5, -11, 1.5f};
    std::vector<int> list = {0, 1, 2, 3};
    list.resize(static_cast<size_t>(QueryLocalLights(*m_Tome, spheres, list.data(), 4, out.cells)));
    EXPECT_EQ((std::vector<int>{0, 1}), list);
}

TEST_F(OcclusionQueries, CastersAreThoseWhoseBoxSweptAlongTheLightMeetsAVisibleCell)
{
    VisibilityStorage out(*m_Tome);
    RunQuery(out, false, CameraLookingAtDoorway());
    std::vector<uint8_t> buffer(kQueryBufferSize);
    InitQueryBuffer(buffer.data(), buffer.size());
    std::vector<int> casters(static_cast<size_t>(m_Tome->GetObjectCount()));
    // A fresh buffer has no visible cells: nothing casts.
    EXPECT_EQ(0, QueryShadowCasters(buffer.data(), *m_Tome, casters.data()));

    struct Case
    {
        const char* what;
        float direction[3];
        std::vector<int> casters;
    };
    // Object 0 stands in the visible front room; object 1 in the hidden
    // back room casts into the front room only when the light shines
    // from the back room towards the front.
    const Case cases[] = {
        {"shining down", {0, -1, 0}, {0}},
        {"shining towards the front room", {0, 0, -1}, {0, 1}},
        {"shining towards the back room", {0, 0, 1}, {0}},
    };
    for (const Case& c : cases)
    {
        BuildShadowCasterVolume(buffer.data(), *m_Tome, out.cells, c.direction);
        const int count = QueryShadowCasters(buffer.data(), *m_Tome, casters.data());
        EXPECT_EQ(c.casters, std::vector<int>(casters.begin(), casters.begin() + count)) << c.what;
        EXPECT_EQ(c.casters.size() == 2, IsShadowCasterVisible(buffer.data(), *m_Tome, m_Tome->GetObject(1).bounds))
            << c.what;
    }
}
}  // namespace
