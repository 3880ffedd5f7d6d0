// The occlusion-culling module: its registration, loading data with the
// rebake warning, the portal states and their bad indices, the merge of
// the query jobs' visibilities, the light, caster and buffer tests the
// culling jobs ask of it, and a visible light's caster culling through it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/OcclusionKit/OcclusionData.h"
#include "Platform/OcclusionKit/OcclusionQueries.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/OcclusionCulling.h"
#include "Runtime/Camera/UmbraModule.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ShadowCasterCulling.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/Threading/JobBlockRange.h"
#include "Tests/Platform/OcclusionKit/OcclusionKitFixture.h"
#include "Tests/Runtime/Camera/SceneTestRenderer.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using namespace OcclusionKitTest;

// The registry starts zeroed, so a filled slot 0 can only come from RegisterUmbraModule. The
// callbacks then run in order with the installed module read after each, which shows that create
// alone installs it. Release has to run here, since the first assertion needs a process with no
// module left over from another test.
TEST(UmbraModuleRegistration, CreateInstallsTheModuleAndReleaseInstallsNone)
{
    ASSERT_EQ(nullptr, GetIUmbra());
    RuntimeCallbackRegistry registry = {};
    RegisterUmbraModule(registry);
    ASSERT_NE(nullptr, registry.create[0]);
    ASSERT_NE(nullptr, registry.early[0]);
    ASSERT_NE(nullptr, registry.release[0]);
    // The second list's callback does nothing.
    registry.early[0]();
    EXPECT_EQ(nullptr, GetIUmbra());
    registry.create[0]();
    EXPECT_NE(nullptr, dynamic_cast<UmbraModule*>(GetIUmbra()));
    registry.release[0]();
    EXPECT_EQ(nullptr, GetIUmbra());
}

// Installs a module for one scope and puts the fixture's back at every exit
// of it, a `continue` or a failed assertion included, so that no later test
// reaches a module that is gone.
class ScopedUmbraModule
{
public:
    // The caller passes the module to put back instead of having it read here. Neither pointer is
    // owned: both modules must outlive this object, so a test declares its own module before the
    // scope that installs it.
    ScopedUmbraModule(IUmbra* installed, IUmbra* restored) : m_Restored(restored) { SetIUmbra(installed); }
    ~ScopedUmbraModule() { SetIUmbra(m_Restored); }
    // A copy would restore the module a second time, at the end of some other scope, so copying is
    // ruled out.
    ScopedUmbraModule(const ScopedUmbraModule&) = delete;
    ScopedUmbraModule& operator=(const ScopedUmbraModule&) = delete;

private:
    IUmbra* m_Restored;
};

// Gives each test a freshly created module and the two-room data loaded through it. Query runs the
// camera query that most tests start from. A visibility, query buffer or module that a test makes
// itself has to be gone before TearDown releases the data and the module.
class UmbraModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CreateUmbraModule();
        m_Umbra = GetIUmbra();
        const std::vector<uint8_t> bytes = OcclusionKit::WriteData(TwoRooms());
        // The byte vector is freed when SetUp returns, while m_Data is used until TearDown.
        m_Data = m_Umbra->LoadOcclusionData(bytes.data(), bytes.size());
        ASSERT_NE(nullptr, m_Data);
    }
    void TearDown() override
    {
        // The data goes first, because releasing it is a call on the module that the next line
        // releases.
        m_Umbra->ReleaseOcclusionData(m_Data);
        ReleaseUmbraModule();
    }

    // The camera's query into the visibility with the doorway open or closed.
    void Query(OcclusionKit::Visibility* visibility, bool doorwayOpen, float cameraX = 0.0f, int job = 0, int jobs = 1)
    {
        // Bit 0 is the doorway, the only portal of the data. The word is a member because the
        // parameters hold its address and not its value; a test that points its own parameters at
        // it sees the state that the last Query left.
        m_PortalStates = doorwayOpen ? 1u : 0u;
        SceneCullingParameters parameters;
        const OcclusionKit::QueryCamera camera = CameraLookingAtDoorway(cameraX);
        // The matrix is copied as raw bytes, so both arrays must keep the same element type and
        // element order.
        std::memcpy(parameters.worldToClip.m_Data, camera.worldToClip, sizeof(camera.worldToClip));
        parameters.cameraPosition = Vector3f(camera.position[0], camera.position[1], camera.position[2]);
        parameters.occlusionData = m_Data;
        parameters.portalStates = &m_PortalStates;
        // False does not mean failure here: the tests go on to read the objects, cells and buffer
        // of the same visibility after it.
        EXPECT_FALSE(m_Umbra->QueryCameraVisibility(visibility, parameters, 0, job, jobs));
    }

    // Only the first count entries belong to the list, so the copy stops there.
    static std::vector<int> Listed(const OcclusionKit::IndexList& list)
    {
        return std::vector<int>(list.indices, list.indices + list.count);
    }

    // Taken once in SetUp, so it still names the fixture's module while a test has another one
    // installed. That makes it the pointer to hand to ScopedUmbraModule for restoring.
    IUmbra* m_Umbra = nullptr;
    OcclusionKit::Tome* m_Data = nullptr;
    uint32_t m_PortalStates = 0;
};

// The renderer positions 7 and 3 differ from the object indices 0 and 1, so a lookup that merely
// returned its argument would fail. Index 2 equals the object count, the first one out of range,
// and gives -1.
TEST_F(UmbraModuleTest, DataLoadsWithItsObjectsAndTheirRendererPositions)
{
    EXPECT_EQ(static_cast<int>(OcclusionKit::WriteData(TwoRooms()).size()), m_Umbra->GetOcclusionDataSize(m_Data));
    EXPECT_EQ(2, m_Umbra->GetStaticObjectCount(m_Data));
    EXPECT_EQ(7, m_Umbra->GetStaticObjectRendererIndex(m_Data, 0));
    EXPECT_EQ(3, m_Umbra->GetStaticObjectRendererIndex(m_Data, 1));
    EXPECT_EQ(-1, m_Umbra->GetStaticObjectRendererIndex(m_Data, 2));
}

// Each refused block is a valid one with a single change: one has the byte at offset 4 set to the
// next version number, the other loses its second half. The address of none gives a pointer that
// is not null with size 0, so the size alone must be enough to load nothing.
TEST_F(UmbraModuleTest, EmptyBytesLoadNothingSilentlyAndRefusedBytesWarn)
{
    std::vector<uint8_t> otherVersion = OcclusionKit::WriteData(TwoRooms());
    otherVersion[4] = OcclusionKit::kDataVersion + 1;
    std::vector<uint8_t> truncated = OcclusionKit::WriteData(TwoRooms());
    truncated.resize(truncated.size() / 2);
    const uint8_t none = 0;
    struct Case
    {
        const char* what;
        const uint8_t* bytes;
        size_t size;
        bool warned;
    };
    const Case cases[] = {
        {"no bytes", nullptr, 0, false},
        {"an empty block", &none, 0, false},
        {"another version", otherVersion.data(), otherVersion.size(), true},
        {"a truncated block", truncated.data(), truncated.size(), true},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps an earlier warning out of the comparison, which
        // demands exactly one message or none at all.
        LogCapture log;
        EXPECT_EQ(nullptr, m_Umbra->LoadOcclusionData(c.bytes, c.size)) << c.what;
        const std::vector<std::string> expected =
            c.warned ? std::vector<std::string>{kDeprecatedOcclusionDataWarning} : std::vector<std::string>{};
        EXPECT_EQ(expected, log.Messages()) << c.what;
    }
}

// Opening portal 0 turns the word from 0 to 1 and closing it turns it back to 0. An index equal to
// the count and a negative one each log one error and leave the word at 1.
TEST_F(UmbraModuleTest, PortalStatesChangeOnlyForIndicesTheDataHas)
{
    uint32_t states = 0;
    m_Umbra->SetPortalState(m_Data, &states, 0, true);
    EXPECT_EQ(1u, states);
    {
        LogCapture log;
        // The data has one portal: index 1 is its count.
        m_Umbra->SetPortalState(m_Data, &states, 1, false);
        m_Umbra->SetPortalState(m_Data, &states, -1, false);
        EXPECT_EQ((std::vector<std::string>{kInvalidPortalIndexError, kInvalidPortalIndexError}), log.Messages());
        EXPECT_EQ(1u, states);
    }
    m_Umbra->SetPortalState(m_Data, &states, 0, false);
    EXPECT_EQ(0u, states);
    LogCapture log;
    // With null data there are no portals to check an index against, so even index 5 logs nothing
    // and the word stays as it was.
    m_Umbra->SetPortalState(nullptr, &states, 5, true);
    EXPECT_EQ(0u, states);
    EXPECT_TRUE(log.Messages().empty());
}

// The visibility writes its objects straight into the array given at creation. With the doorway
// closed only object 0 is seen, so the second slot keeps its -1, and combining a single job has no
// list to merge.
TEST_F(UmbraModuleTest, OneQueryJobOnlyCopiesTheObjectCount)
{
    std::vector<int> objects(2, -1);
    OcclusionKit::Visibility* visibility = m_Umbra->CreateVisibility(m_Data, objects.data(), kMemTempJobAllocId);
    Query(visibility, false);
    CullResults results;
    // A stale count, so that the 1 expected below can only come from CombineVisibility storing the
    // count and not adding to it.
    results.visibleIndices.visibleCount[kRendererListStatic] = 99;
    m_Umbra->CombineVisibility(results, m_Data, &visibility, 1);
    EXPECT_EQ(1, results.visibleIndices.visibleCount[kRendererListStatic]);
    EXPECT_EQ((std::vector<int>{0, -1}), objects);
    // False because the object array belongs to the vector. Visibilities created with a null array
    // are released with true instead; the two arguments have to match.
    m_Umbra->ReleaseVisibility(visibility, false, kMemTempJobAllocId);
}

// The jobs' object lists are {0}, {1} and {1}, which must merge to {0, 1} with a count of 2. The
// merged list, cells and buffer all end up in visibilities[0], so that is the one read afterwards.
TEST_F(UmbraModuleTest, SeveralQueryJobsMergeIntoTheFirstInListOrder)
{
    // Job 0 of two sees the front room's object, job 1 the back room's;
    // job 2 asks again for job 1's share and adds nothing new.
    OcclusionKit::Visibility* visibilities[3];
    for (OcclusionKit::Visibility*& visibility : visibilities)
        visibility = m_Umbra->CreateVisibility(m_Data, nullptr, kMemTempJobAllocId);
    Query(visibilities[0], true, 0.0f, 0, 2);
    Query(visibilities[1], true, 0.0f, 1, 2);
    Query(visibilities[2], true, 0.0f, 1, 2);
    // Job 0 alone sees only the front room; the merge must see both.
    Query(visibilities[0], false, 0.0f, 0, 2);
    CullResults results;
    m_Umbra->CombineVisibility(results, m_Data, visibilities, 3);
    EXPECT_EQ(2, results.visibleIndices.visibleCount[kRendererListStatic]);
    EXPECT_EQ((std::vector<int>{0, 1}), Listed(*visibilities[0]->objects));
    EXPECT_EQ((std::vector<int>{kFrontRoom, kBackRoom}), Listed(*visibilities[0]->cells));
    // This box spans z from 3 to 4 in the back room, which the last query of job 0 could not see
    // through the closed doorway. It passes only if the merge also joined the occlusion buffers,
    // not just the index lists.
    const AABB backRoomBox{Vector3f(0, 0.5f, 3.5f), Vector3f(1, 0.5f, 0.5f)};
    int list[] = {0};
    EXPECT_EQ(1, m_Umbra->FilterByOcclusionBuffer(&backRoomBox, m_Umbra->GetOcclusionBuffer(visibilities[0]), list, 1));
    for (OcclusionKit::Visibility* visibility : visibilities)
        m_Umbra->ReleaseVisibility(visibility, true, kMemTempJobAllocId);
}

// Box 1 lies in the back room behind the closed doorway. Its index is dropped and the survivors
// close up in order, so {0, 1, 2} becomes {0, 2} with a returned count of 2; entries past that
// count mean nothing.
TEST_F(UmbraModuleTest, TheOcclusionBufferFiltersBoxesInPlace)
{
    OcclusionKit::Visibility* visibility = m_Umbra->CreateVisibility(m_Data, nullptr, kMemTempJobAllocId);
    Query(visibility, false);
    const AABB boxes[] = {{Vector3f(0, 0.5f, -3), Vector3f(1, 0.5f, 0.5f)},
                          {Vector3f(0, 0.5f, 3.5f), Vector3f(1, 0.5f, 0.5f)},
                          {Vector3f(0, 0.5f, -2), Vector3f(1, 0.5f, 0.5f)}};
    int list[] = {0, 1, 2};
    ASSERT_EQ(2, m_Umbra->FilterByOcclusionBuffer(boxes, m_Umbra->GetOcclusionBuffer(visibility), list, 3));
    EXPECT_EQ(0, list[0]);
    EXPECT_EQ(2, list[1]);
    m_Umbra->ReleaseVisibility(visibility, true, kMemTempJobAllocId);
}

// Lights 0 and 1 have the same sphere and differ only in their shadow flag. Both pass the buffer,
// whose test takes the cube around the sphere, here y from 3.8 to 6.2 and z from -0.2 to 2.2. The
// light query then drops light 0, which has shadows, while light 1 is kept without it. Light 2
// already fails the buffer.
TEST_F(UmbraModuleTest, LightsWithoutShadowsThatPassTheBufferStayWhateverTheLightQuerySays)
{
    OcclusionKit::Visibility* visibility = m_Umbra->CreateVisibility(m_Data, nullptr, kMemTempJobAllocId);
    Query(visibility, false);
    // Lights 0 and 1 sit above the front room's top edge at the doorway's
    // wall: their cubes meet the room in view, their spheres do not. Light 2
    // is in the hidden back room, light 3 well inside the front room.
    const std::vector<Sphere> spheres = {
        {Vector3f(0, 5, 1), 1.2f}, {Vector3f(0, 5, 1), 1.2f}, {Vector3f(0, 1, 5), 1.0f}, {Vector3f(0, 1, -3), 1.0f}};
    const std::vector<int32_t> shadowFlags = {1, 0, 0, 1};
    struct Case
    {
        const char* what;
        bool useOcclusionCulling;
        std::vector<int> visible;
    };
    // With occlusion on the survivors are not in index order: light 3, which has shadows, comes
    // before light 1, which has none. With it off the list must come back untouched.
    const Case cases[] = {{"occlusion on", true, {3, 1}}, {"occlusion off for the pass", false, {0, 1, 2, 3}}};
    for (const Case& c : cases)
    {
        // The list is rebuilt for each case because the call edits it in place. Culling starts at
        // position 1, so the -1 in front stands for an entry outside the range and must survive.
        std::vector<int> visible = {-1, 0, 1, 2, 3};
        LightOcclusionBlock block;
        block.spheres = spheres.data();
        block.shadowFlags = shadowFlags.data();
        block.visible = visible.data();
        block.data = m_Data;
        block.sharedVisibility = visibility;
        block.useOcclusionCulling = c.useOcclusionCulling;
        // Goes in as the number of lights from position 1 on and comes out as the number kept.
        int count = 4;
        m_Umbra->CullLightsByOcclusion(block, 1, count);
        EXPECT_EQ(c.visible, std::vector<int>(visible.begin() + 1, visible.begin() + 1 + count)) << c.what;
        EXPECT_EQ(-1, visible[0]) << c.what;
    }
    m_Umbra->ReleaseVisibility(visibility, true, kMemTempJobAllocId);
}

// One query buffer serves both kinds of node. Static nodes are looked up by index in the data, so
// the first block needs no boxes; dynamic nodes are tested by their bounds, which have to be set
// before the second call.
TEST_F(UmbraModuleTest, ShadowCastersComeFromTheDataForStaticNodesAndFromTheirBoxesOtherwise)
{
    OcclusionKit::Visibility* visibility = m_Umbra->CreateVisibility(m_Data, nullptr, kMemTempJobAllocId);
    Query(visibility, false);
    UmbraQueryBuffer* buffer = m_Umbra->CreateQueryBuffer();
    SceneCullingParameters parameters;
    parameters.occlusionData = m_Data;
    // Shining from the back room towards the front: both objects cast into what is seen.
    m_Umbra->QueryShadowCasterVolume(buffer, visibility, parameters, Vector3f(0, 0, -1), nullptr, 0);
    // Results are node indices written from slot 0, wherever the block starts: the block that
    // covers only node 1 puts a 1 into output[0].
    std::vector<int> output(4, -1);
    ShadowCasterOcclusionBlock block;
    block.queryBuffer = buffer;
    block.data = m_Data;
    block.output = output.data();
    block.nodeList = kRendererListStatic;
    // The block covers only the second static node.
    EXPECT_EQ(1, m_Umbra->CullShadowCasters(block, JobBlockRange{1, 1, 1}, kMemTempJobAllocId));
    EXPECT_EQ(1, output[0]);
    // Dynamic nodes: beside the front room, and above the rooms out of every sweep.
    const AABB boxes[] = {{Vector3f(0, 0.5f, 3), Vector3f(0.5f, 0.5f, 0.5f)},
                          {Vector3f(0, 0.5f, 3), Vector3f(0.5f, 0.5f, 0.5f)},
                          {Vector3f(0, 20, 3), Vector3f(0.5f, 0.5f, 0.5f)}};
    block.nodeList = kRendererListDynamic;
    block.boxes = boxes;
    // The range starts at node 1 and takes two nodes. Node 1 is kept and node 2, at height 20, is
    // dropped, so the count is 1. Node 0 has the same box as node 1 but lies outside the range and
    // must not be counted.
    EXPECT_EQ(1, m_Umbra->CullShadowCasters(block, JobBlockRange{1, 2, 1}, kMemTempJobAllocId));
    EXPECT_EQ(1, output[0]);
    m_Umbra->ReleaseQueryBuffer(buffer);
    m_Umbra->ReleaseVisibility(visibility, true, kMemTempJobAllocId);
}
}  // namespace

namespace
{
// Counts what is released through it.
class ReleaseCountingModule : public UmbraModule
{
public:
    // A null buffer is passed on but not counted, so the total tells how many real buffers were
    // given back.
    void ReleaseQueryBuffer(UmbraQueryBuffer* buffer) override
    {
        releasedBuffers += buffer != nullptr ? 1 : 0;
        UmbraModule::ReleaseQueryBuffer(buffer);
    }
    // Keeps the flag of each release in call order, which lets a test check both who owns an
    // object array and which visibility went first.
    void ReleaseVisibility(OcclusionKit::Visibility* visibility, bool releaseObjectArray, int32_t label) override
    {
        if (visibility != nullptr)
            releasedVisibilities.push_back(releaseObjectArray);
        UmbraModule::ReleaseVisibility(visibility, releaseObjectArray, label);
    }
    int releasedBuffers = 0;
    std::vector<bool> releasedVisibilities;
};

// CullResults is given no module to release through, so the counting one must be installed before
// the results exist and stay so until they are destroyed. The inner scope ends the results while
// the counters can still be read.
TEST_F(UmbraModuleTest, ARendersQueryBuffersAndVisibilitiesGoWithItsCullResults)
{
    ReleaseCountingModule counting;
    const ScopedUmbraModule installed(&counting, m_Umbra);
    {
        CullResults results;
        for (int light = 0; light < 2; ++light)
            results.shadowEntries.emplace_back().occlusionQueryBuffer = counting.CreateQueryBuffer();
        // A light culled without occlusion has no buffer.
        results.shadowEntries.emplace_back();
        // The shared visibility's objects are the results' own list; a job's are its own.
        std::vector<int> shared(2);
        // The array of this visibility belongs to the vector, so it has to be released with false.
        // The vector is also destroyed before the results, being declared after them, so that
        // release must leave the array alone.
        results.occlusion.visibilities[0] = counting.CreateVisibility(m_Data, shared.data(), kMemTempJobAllocId);
        results.occlusion.visibilities[1] = counting.CreateVisibility(m_Data, nullptr, kMemTempJobAllocId);
        EXPECT_EQ(0, counting.releasedBuffers);
    }
    // Two and not three: the third entry never had a buffer. The flags show the job's visibility
    // going first, with its own array, and the shared one after it, without.
    EXPECT_EQ(2, counting.releasedBuffers);
    EXPECT_EQ((std::vector<bool>{true, false}), counting.releasedVisibilities);
}
}  // namespace

namespace
{
// Records what the caster culling of a visible shadowed light asks of it.
class CasterRecordingModule : public UmbraModule
{
public:
    UmbraQueryBuffer* CreateQueryBuffer() override
    {
        ++createdBuffers;
        return UmbraModule::CreateQueryBuffer();
    }
    void ReleaseQueryBuffer(UmbraQueryBuffer* buffer) override
    {
        releasedBuffers += buffer != nullptr ? 1 : 0;
        UmbraModule::ReleaseQueryBuffer(buffer);
    }
    void QueryShadowCasterVolume(UmbraQueryBuffer* buffer, const OcclusionKit::Visibility* cameraVisibility,
                                 const SceneCullingParameters& parameters, const Vector3f& lightDirection,
                                 const Vector3f* pointPairs, int pairCount) override
    {
        // Each pair is two corners, hence twice the pair count. Assigning keeps only the corners
        // of the latest call, while the directions pile up, so their number also tells how often
        // the volume was queried.
        volumeCorners.assign(pointPairs, pointPairs + 2 * pairCount);
        volumeDirections.push_back(lightDirection);
        UmbraModule::QueryShadowCasterVolume(buffer, cameraVisibility, parameters, lightDirection, pointPairs,
                                             pairCount);
    }
    int CullShadowCasters(const ShadowCasterOcclusionBlock& block, const JobBlockRange& range,
                          int32_t memoryLabel) override
    {
        // One entry is added per block and not per list, so the expected pair of entries holds
        // only while each list fits in one block. The vector has no lock, so blocks must be
        // recorded one at a time.
        casterLists.push_back(block.nodeList);
        return UmbraModule::CullShadowCasters(block, range, memoryLabel);
    }
    int createdBuffers = 0;
    int releasedBuffers = 0;
    std::vector<Vector3f> volumeCorners;
    std::vector<Vector3f> volumeDirections;
    std::vector<int> casterLists;
};

// A directional light seen through the camera's occlusion query takes its
// casters from the kit: its query buffer is filled from the visible
// receivers of the dynamic lists, every non-empty list's blocks go to the
// kit, and the buffer goes with the results. Without the query the light's
// planes alone cull its casters.
TEST_F(UmbraModuleTest, AVisibleShadowedLightCullsItsCastersThroughTheKitWithTheCameraQuery)
{
    ScopedJobQueue queue(0);
    SceneTestRenderer caster;
    caster.SetCastShadows(1);
    // The two static objects of the rooms, and two dynamic nodes: one in
    // the front room, seen, and one above the rooms.
    const AABB staticBounds[] = {{Vector3f(0, 0.5f, -4.5f), Vector3f(1, 0.5f, 0.5f)},
                                 {Vector3f(0, 0.5f, 5.5f), Vector3f(1, 0.5f, 0.5f)}};
    const AABB dynamicBounds[] = {{Vector3f(0, 0.5f, -4.5f), Vector3f(0.25f, 0.25f, 0.25f)},
                                  {Vector3f(0, 20, 3), Vector3f(0.5f, 0.5f, 0.5f)}};
    // All nodes can share one renderer because the bounds used for culling come from the arrays
    // beside them, not from the renderer.
    RendererSceneNode nodes[2];
    for (RendererSceneNode& node : nodes)
        node.renderer = &caster;

    for (bool withQuery : {true, false})
    {
        SCOPED_TRACE(withQuery);
        CasterRecordingModule recording;
        // Declared after the module and before the results, so on leaving the loop body the
        // results go first, then the fixture's module is put back, and the recording one dies
        // last.
        const ScopedUmbraModule installed(&recording, m_Umbra);
        Light light(kMemBaseObjectId, kCreateAndRegister);
        light.Reset();
        light.SetType(kLightDirectional);
        {
            CullResults results;
            results.parameters.renderers.lists[kRendererListStatic] = {staticBounds, nodes, 2};
            results.parameters.renderers.lists[kRendererListDynamic] = {dynamicBounds, nodes, 2};
            results.parameters.renderingPath = 1;
            // Has to come before the next line, which writes into the visible list at index 0.
            results.PrepareVisibleLists(results.parameters.renderers);
            results.visibleIndices.visible[kRendererListDynamic][0] = 0;
            // Only dynamic node 0 counts as seen, so it is the only receiver that may add corners
            // to the caster volume; node 1 above the rooms must add none.
            results.visibleIndices.visibleCount[kRendererListDynamic] = 1;
            std::vector<int> sharedObjects(2);
            if (withQuery)
            {
                results.occlusion.visibilities[0] =
                    recording.CreateVisibility(m_Data, sharedObjects.data(), kMemTempJobAllocId);
                // Closes the doorway and leaves that state in m_PortalStates, the word that the
                // parameters point to below, so the caster culling works with the same portals as
                // the camera query.
                Query(results.occlusion.visibilities[0], false);
                results.parameters.occlusionData = m_Data;
                results.parameters.portalStates = &m_PortalStates;
                results.visibleIndices.useOcclusionCulling = true;
            }
            VisibleLight visible;
            visible.light = &light;
            visible.type = kLightDirectional;
            visible.shadowType = 1;
            // The light and its shadow entry refer to each other by position: this is entry 0, and
            // its lightIndex below is light 0.
            visible.shadowEntry = 0;
            results.lights.lights.push_back(visible);
            results.shadowEntries.emplace_back().lightIndex = 0;

            CullShadowCastersWithOcclusion(1, results.parameters, results);
            ShadowEntry& entry = results.shadowEntries[0];
            // The casters are culled by jobs, so neither the entry's lists nor the recorded calls
            // may be read before this returns.
            SyncJobFence(entry.fence);

            if (!withQuery)
            {
                EXPECT_EQ(0, recording.createdBuffers);
                EXPECT_EQ(nullptr, entry.occlusionQueryBuffer);
                EXPECT_TRUE(recording.casterLists.empty());
                continue;
            }
            ASSERT_NE(nullptr, entry.occlusionQueryBuffer);
            EXPECT_EQ(1, recording.createdBuffers);
            // One visible receiver gives one pair, the least and greatest corner of its box:
            // (-0.25, 0.25, -4.75) and (0.25, 0.75, -4.25).
            EXPECT_EQ((std::vector<Vector3f>{dynamicBounds[0].center - dynamicBounds[0].extents,
                                             dynamicBounds[0].center + dynamicBounds[0].extents}),
                      recording.volumeCorners);
            EXPECT_EQ((std::vector<Vector3f>{light.GetWorldForward()}), recording.volumeDirections);
            EXPECT_EQ((std::vector<int>{kRendererListStatic, kRendererListDynamic}), recording.casterLists);
            // The kit's own answer over the whole of each list.
            for (int list : {kRendererListStatic, kRendererListDynamic})
            {
                SCOPED_TRACE(list);
                std::vector<int> expected(2, -1);
                ShadowCasterOcclusionBlock block;
                block.nodeList = list;
                block.boxes = list == kRendererListStatic ? staticBounds : dynamicBounds;
                block.queryBuffer = entry.occlusionQueryBuffer;
                block.data = m_Data;
                block.output = expected.data();
                // The qualified name skips the recording override, so asking for the expected
                // answer adds nothing to casterLists. The vector starts with room for both nodes
                // and is cut to the returned count only after the call has written through its
                // data pointer.
                expected.resize(static_cast<size_t>(
                    recording.UmbraModule::CullShadowCasters(block, JobBlockRange{0, 2, 1}, kMemTempJobAllocId)));
                const std::vector<int>& casters = entry.casters[list];
                // The caster list can be longer than its result, so only the first casterCount
                // entries are compared.
                EXPECT_EQ(expected, std::vector<int>(casters.begin(), casters.begin() + entry.casterCount[list]));
            }
        }
        // Checked after the inner scope, because the buffer is released by the destructor of the
        // results.
        EXPECT_EQ(recording.createdBuffers, recording.releasedBuffers);
    }
}
}  // namespace
