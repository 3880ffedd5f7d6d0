// The navigation bake: paths over a baked shop keep the agent's radius from
// what blocks and stop short of a closed-off counter; a platform too high to
// climb gets one drop link; the height mesh's tree reaches every walkable
// triangle; the same input bakes the same bytes, and its file in the other
// byte order reads as its native twin; the content's bake text is
// refused where it is wrong; and the entrance's built data carries a path.
#include <gtest/gtest.h>

#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/NavMeshPath.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Objects/Object.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/ContentSceneFile.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/ContentTextCase.h"
#include "Tools/DataBuilder/BuildScriptManager.h"
#include "Tools/DataBuilder/ContentNavMeshes.h"
#include "Tools/DataBuilder/ContentObjects.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"
#include "Tools/DataBuilder/NavMeshBake.h"
#include "Tools/DataBuilder/ObjectStoredForm.h"

namespace
{
// Builds small shop floors out of boxes, bakes them with BakeNavMesh and checks the result through
// the runtime's own path and height queries. ShopGeometry and ShopSettings give the common input,
// the fixture's Bake makes and owns each NavMeshData, and Corners loads one, asks for a path and
// unloads it again. Further tests compare stored bytes, in both byte orders and over two whole
// builds of the content, and check the reason given when a bake or its text is refused. The last
// test goes from the content folder to a path.
constexpr float kRadius = 0.3f;
constexpr int kCornerCapacity = 64;

struct Footprint
{
    float minX, minZ, maxX, maxZ;
};

float DistanceToFootprint(const Vector3f& p, const Footprint& box)
{
    const float dx = std::max({box.minX - p.x, 0.0f, p.x - box.maxX});
    const float dz = std::max({box.minZ - p.z, 0.0f, p.z - box.maxZ});
    return std::sqrt(dx * dx + dz * dz);
}

Matrix4x4f At(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(x, y, z), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), Vector3f(1.0f, 1.0f, 1.0f));
    return m;
}

// The matrix puts the box at the footprint's middle on the ground, and the local centre lifts it
// by half its height, so it stands on y = 0 with its top at `height`. The shelf becomes a box of 2
// by 1.8 by 3 around (6, 0.9, 3.5).
void AddBlock(NavMeshBakeGeometry& geometry, const Footprint& box, float height, unsigned char mark)
{
    geometry.AddBox(At(0.5f * (box.minX + box.maxX), 0.0f, 0.5f * (box.minZ + box.maxZ)),
                    Vector3f(0.0f, 0.5f * height, 0.0f), Vector3f(box.maxX - box.minX, height, box.maxZ - box.minZ),
                    mark);
}

NavMeshBakeSettings ShopSettings()
{
    NavMeshBakeSettings settings;
    settings.recast.agentRadius = kRadius;
    settings.recast.agentHeight = 1.8f;
    settings.recast.agentClimb = 0.4f;
    settings.recast.cellSize = 0.1f;
    settings.recast.cellHeight = 0.05f;
    settings.recast.tileCells = 64;
    settings.recast.minRegionArea = 16;
    settings.heightMesh = true;
    settings.maxDrop = 1.0f;
    return settings;
}

// A floor of 12 by 8 from the origin, the shelf in the middle and, in the
// far corner, the counter's pen: walls on its two open sides.
const Footprint kShelf = {5.0f, 2.0f, 7.0f, 5.0f};
// One wall runs along x = 9 and the other along z = 5; the floor's own edges at x = 12 and z = 8
// close the remaining sides. The floor inside stays walkable but has no way out.
const Footprint kPenWalls[] = {{9.0f, 5.0f, 9.2f, 8.0f}, {9.0f, 5.0f, 12.0f, 5.2f}};

// A height of 0 leaves the platform out. The floor box is 0.2 thick and centred at y = -0.1, which
// puts its top at exactly y = 0, the level the blocks stand on. The platform is marked walkable,
// unlike the shelf and the walls.
NavMeshBakeGeometry ShopGeometry(float platformHeight = 0.0f)
{
    NavMeshBakeGeometry geometry;
    geometry.AddBox(At(6.0f, 0.0f, 4.0f), Vector3f(0.0f, -0.1f, 0.0f), Vector3f(12.0f, 0.2f, 8.0f), RC_WALKABLE_AREA);
    AddBlock(geometry, kShelf, 1.8f, RC_NULL_AREA);
    for (const Footprint& wall : kPenWalls)
        AddBlock(geometry, wall, 2.0f, RC_NULL_AREA);
    if (platformHeight > 0.0f)
        AddBlock(geometry, {1.0f, 5.0f, 3.4f, 6.2f}, platformHeight, RC_WALKABLE_AREA);
    return geometry;
}

class NavMeshBakeTest : public testing::Test
{
protected:
    // The fixture owns what Bake made, so a test must not destroy it. This runs after the test
    // body, by which time Corners has unloaded the data it loaded.
    ~NavMeshBakeTest() override
    {
        for (NavMeshData* data : m_Data)
            DestroySingleObject(data);
    }

    // The returned reference stays good over later calls, because the vector holds pointers and
    // only those move when it grows. A failed bake is reported but the object is still returned.
    // Tests that only need an object to read into or bake into pass an empty geometry, which has
    // to bake without failure.
    NavMeshData& Bake(const NavMeshBakeGeometry& geometry, const NavMeshBakeSettings& settings = ShopSettings())
    {
        m_Data.push_back(
            static_cast<NavMeshData*>(Object::Produce(NavMeshData::kClassID, 0, kMemBaseObjectId, kCreateAndRegister)));
        std::string failure;
        EXPECT_TRUE(BakeNavMesh(geometry, settings, *m_Data.back(), failure)) << failure;
        return *m_Data.back();
    }

    // The path's corners on the data loaded alone, and its status.
    std::vector<Vector3f> Corners(NavMeshData& data, const Vector3f& from, const Vector3f& to, int& status)
    {
        // The surface is removed again before returning, so that two data sets covering the same
        // ground never answer one query together.
        NavigationManager& manager = *GetNavigationManager();
        const uint32_t surface = manager.LoadData(data);
        EXPECT_NE(0u, surface);
        NavMeshPath path;
        // The mask has every bit set, so no area is filtered out of the search.
        manager.CalculatePath(path, from, to, MoxelNav::MakeUniformQueryFilter(0xFFFFFFFFu));
        status = path.GetStatus();
        // Sized to the full capacity first because the call writes into the buffer, then cut to
        // the number of corners it returns. A path is seen here with at most 64 corners.
        std::vector<Vector3f> corners(kCornerCapacity);
        corners.resize(static_cast<size_t>(manager.CalculatePathCorners(corners.data(), kCornerCapacity, path)));
        manager.UnloadData(surface);
        return corners;
    }

    LogCapture m_Log;
    std::vector<NavMeshData*> m_Data;
};

TEST_F(NavMeshBakeTest, PathRoundTheShelfKeepsTheAgentRadiusFromItsFootprint)
{
    NavMeshData& data = Bake(ShopGeometry());
    int status = -1;
    const std::vector<Vector3f> corners = Corners(data, Vector3f(6.0f, 0.0f, 1.0f), Vector3f(6.0f, 0.0f, 6.0f), status);
    EXPECT_EQ(kPathComplete, status);
    // At x = 6 the direct way from z = 1 to z = 6 crosses the shelf, which spans x 5 to 7 and z 2
    // to 5. A path round it therefore has both ends and at least one turn between them.
    ASSERT_GE(corners.size(), 3u) << "the straight line runs through the shelf";
    // Ends snapped onto the mesh: the same place in x and z, on the floor.
    EXPECT_NEAR(6.0f, corners.front().x, 1e-3f);
    EXPECT_NEAR(1.0f, corners.front().z, 1e-3f);
    EXPECT_NEAR(6.0f, corners.back().x, 1e-3f);
    EXPECT_NEAR(6.0f, corners.back().z, 1e-3f);
    for (const Vector3f& corner : corners)
    {
        EXPECT_NEAR(0.0f, corner.y, 0.2f);
        // Recast erodes in whole cells, so the radius holds to one cell.
        EXPECT_GE(DistanceToFootprint(corner, kShelf), kRadius - 0.1f) << corner.x << ", " << corner.z;
    }
}

TEST_F(NavMeshBakeTest, TargetBehindTheCounterGivesAPartialPath)
{
    NavMeshData& data = Bake(ShopGeometry());
    int status = -1;
    const std::vector<Vector3f> corners =
        Corners(data, Vector3f(2.0f, 0.0f, 2.0f), Vector3f(10.5f, 0.0f, 6.5f), status);
    // The target at (10.5, 6.5) lies on walkable floor inside the pen, so it can be found on the
    // mesh but not reached. The path then leads to the reachable place the search judged closest.
    EXPECT_EQ(kPathPartial, status);
    ASSERT_FALSE(corners.empty());
    // The walk ends on this side of the pen's walls.
    EXPECT_TRUE(corners.back().x < 9.0f || corners.back().z < 5.0f) << corners.back().x << ", " << corners.back().z;
}

struct DropCase
{
    // Top of the platform above the floor; 0 builds none.
    float platformHeight;
    size_t links;
};

class DropLinks : public NavMeshBakeTest, public testing::WithParamInterface<DropCase>
{
};

TEST_P(DropLinks, OnlyAPlatformAboveTheClimbAndWithinTheDropGetsOne)
{
    NavMeshData& data = Bake(ShopGeometry(GetParam().platformHeight));
    const std::vector<AutoOffMeshLinkData>& links = data.GetOffMeshLinks();
    ASSERT_EQ(GetParam().links, links.size());
    for (const AutoOffMeshLinkData& link : links)
    {
        // Start is the upper end and End the lower, so the difference is positive for a drop. Its
        // limits are the climb and the maxDrop of ShopSettings.
        const float drop = link.m_Start.y - link.m_End.y;
        EXPECT_GT(drop, 0.4f);
        EXPECT_LE(drop, 1.0f);
        EXPECT_NEAR(0.0f, link.m_End.y, 0.2f);
        EXPECT_EQ(kDropLinkType, link.m_LinkType);
        EXPECT_EQ(2, link.m_Area);
        EXPECT_EQ(0, link.m_LinkDirection);
        EXPECT_FLOAT_EQ(kRadius, link.m_Radius);
    }
}

// Without a platform there is nothing to drop from; 0.3 is below the climb of 0.4, so the agent
// simply steps over the edge; 0.6 is above the climb and within the drop of 1.0, so it gets the
// link; 1.5 is deeper than the drop allows.
INSTANTIATE_TEST_SUITE_P(PlatformHeights, DropLinks,
                         testing::Values(DropCase{0.0f, 0}, DropCase{0.3f, 0}, DropCase{0.6f, 1}, DropCase{1.5f, 0}));

TEST_F(NavMeshBakeTest, HeightMeshTreeReachesEveryWalkableTriangleOnce)
{
    const NavMeshBakeGeometry geometry = ShopGeometry(0.6f);
    // Two rectangular tops of two triangles each make four triangles, or twelve indices.
    const HeightMeshData mesh = BuildHeightMesh(geometry, 45.0f);
    // Tops of the floor and the platform; the blocking shelf and walls give none.
    ASSERT_EQ(4u * 3u, mesh.m_Indices.size());
    EXPECT_STREQ("", HeightMeshDataFault(mesh));
    std::vector<int> seen(mesh.m_Indices.size() / 3, 0);
    for (const HeightMeshBVNode& node : mesh.m_Nodes)
    {
        // A leaf has i of 0 or more and covers the n triangles from i on; the condition skips
        // nodes with a negative i, which hold no triangles. A triangle left out of the tree would
        // count 0 and one held by two leaves 2, and either fails the comparison with all ones.
        for (int k = node.i; node.i >= 0 && k < node.i + node.n; ++k)
            ++seen[static_cast<size_t>(k)];
    }
    EXPECT_EQ(std::vector<int>(seen.size(), 1), seen);

    HeightMeshQuery query;
    query.Init(0.42f, 0.1f);
    const std::vector<HeightMeshData> meshes = {mesh};
    const std::vector<HeightmapData> noTerrains;
    query.SetSurface(1, meshes, noTerrains, "shop");
    // Both points start off the surface, the first 0.2 above the platform and the second 0.3 above
    // the floor, so the exact heights expected below can only come from the query moving them.
    Vector3f onPlatform(2.0f, 0.8f, 5.5f), onFloor(8.0f, 0.3f, 1.0f);
    ASSERT_TRUE(query.AdjustHeight(onPlatform));
    EXPECT_FLOAT_EQ(0.6f, onPlatform.y);
    ASSERT_TRUE(query.AdjustHeight(onFloor));
    EXPECT_FLOAT_EQ(0.0f, onFloor.y);
}

TEST_F(NavMeshBakeTest, TheSameInputBakesTheSameBytes)
{
    NavMeshData& first = Bake(ShopGeometry(0.6f));
    NavMeshData& second = Bake(ShopGeometry(0.6f));
    // Without this, two bakes that produced no tiles would pass the loop unchecked.
    ASSERT_FALSE(first.GetNavMeshTiles().empty());
    ASSERT_EQ(first.GetNavMeshTiles().size(), second.GetNavMeshTiles().size());
    for (size_t i = 0; i < first.GetNavMeshTiles().size(); ++i)
    {
        const DynamicArray<uint8_t>& a = first.GetNavMeshTiles()[i].m_MeshData;
        const DynamicArray<uint8_t>& b = second.GetNavMeshTiles()[i].m_MeshData;
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << "tile " << i;
    }
    // The tiles were compared one by one to name the one that differs; the stored form also takes
    // in the rest of the serialized asset, such as its links and height mesh.
    DynamicArray<uint8_t> firstBytes(kMemTempAllocId), secondBytes(kMemTempAllocId);
    WriteObjectStoredBytes(first, firstBytes);
    WriteObjectStoredBytes(second, secondBytes);
    EXPECT_TRUE(std::equal(firstBytes.begin(), firstBytes.end(), secondBytes.begin(), secondBytes.end()));
}

struct RefusedBake
{
    const char* name;
    // Applied to a good geometry and good settings just before the bake, so each case differs from
    // them in one respect.
    std::function<void(NavMeshBakeGeometry&, NavMeshBakeSettings&)> change;
    const char* failure;
};

class RefusedBakes : public NavMeshBakeTest, public testing::WithParamInterface<RefusedBake>
{
};

TEST_P(RefusedBakes, FailWithTheReason)
{
    NavMeshBakeGeometry geometry;
    AddBlock(geometry, {0.5f, 0.5f, 3.0f, 3.0f}, 0.1f, RC_WALKABLE_AREA);
    NavMeshBakeSettings settings = ShopSettings();
    GetParam().change(geometry, settings);
    // Only supplies an object for the refused bake to be given; the geometry under test goes to
    // BakeNavMesh directly, since Bake would report the failure as an error.
    NavMeshData& data = Bake(NavMeshBakeGeometry{});
    std::string failure;
    EXPECT_FALSE(BakeNavMesh(geometry, settings, data, failure));
    EXPECT_EQ(GetParam().failure, failure);
}

// The block is 2.5 units square. With cells of 0.0001 a tile is 0.0064 wide, so a side needs
// 390.6, rounded up to 391 tiles, and 391 times 391 is 152881. A radius of 500 is 5000 cells of
// 0.1; with 3 more as margin the border is 5003 on both sides of the 64 cells, which gives 10070.
// Changing the block or ShopSettings changes these texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedBakes,
    testing::Values(
        RefusedBake{"AreaTheEngineLacks",
                    [](NavMeshBakeGeometry& geometry, NavMeshBakeSettings&) {
                        // Marks the whole geometry with 40; the engine's areas run from 0 to 31.
                        std::fill(geometry.marks.begin(), geometry.marks.end(), 40);
                    },
                    "tile (0, 0) has an area mark the engine has no area for"},
        RefusedBake{"VertexNotFinite",
                    [](NavMeshBakeGeometry& geometry, NavMeshBakeSettings&) {
                        geometry.verts[4] = std::numeric_limits<float>::quiet_NaN();
                    },
                    "a vertex of the geometry is not finite"},
        RefusedBake{"TooManyTiles",
                    [](NavMeshBakeGeometry&, NavMeshBakeSettings& settings) { settings.recast.cellSize = 1e-4f; },
                    "the geometry covers 152881 tiles, more than 4096"},
        RefusedBake{"TooManyCells",
                    [](NavMeshBakeGeometry&, NavMeshBakeSettings& settings) { settings.recast.agentRadius = 500.0f; },
                    "a tile of 10070 cells a side is more than 4096"},
        RefusedBake{"BeyondTheCoordinates",
                    [](NavMeshBakeGeometry& geometry, NavMeshBakeSettings&) { geometry.verts[0] = 1e30f; },
                    "the geometry lies beyond the tiles' coordinates"}),
    [](const testing::TestParamInfo<RefusedBake>& info) { return std::string(info.param.name); });

// The baked asset written in the other byte order by the project's writer
// reads back as its native twin and loads the same.
TEST_F(NavMeshBakeTest, ASwappedFileOfTheBakedAssetReadsAsItsNativeTwin)
{
    NavMeshData& baked = Bake(ShopGeometry(0.6f));
    DynamicArray<uint8_t> native(kMemTempAllocId), swapped(kMemTempAllocId);
    WriteObjectStoredBytes(baked, native);
    // Starts as an empty bake, so what it holds after the read, the link and the height mesh
    // included, came from the swapped file.
    NavMeshData& read = Bake(NavMeshBakeGeometry{});
    ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(baked, NavMeshData::kClassID, true), read).read);
    WriteObjectStoredBytes(read, swapped);
    EXPECT_TRUE(std::equal(native.begin(), native.end(), swapped.begin(), swapped.end()));
    EXPECT_EQ(1u, read.GetOffMeshLinks().size());
    EXPECT_EQ(1u, read.GetHeightMeshes().size());
    int status = -1;
    EXPECT_FALSE(Corners(read, Vector3f(6.0f, 0.0f, 1.0f), Vector3f(6.0f, 0.0f, 6.0f), status).empty());
    EXPECT_EQ(kPathComplete, status);
}

// Opened as binary so that no byte is translated. A file that cannot be opened gives an empty
// vector and no error, so callers have to check for that.
std::vector<char> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(NavMeshBakeContent, TheContentBuildsTheSameBytesTwice)
{
    ScratchFolder first, second;
    ASSERT_TRUE(BuildDataFolder(first.Root(), MOXEL_CONTENT_FOLDER));
    ASSERT_TRUE(BuildDataFolder(second.Root(), MOXEL_CONTENT_FOLDER));
    // The entrance's file, which holds the baked navigation data.
    std::map<std::string, ContentFile> content;
    ASSERT_TRUE(LoadContentFolder(MOXEL_CONTENT_FOLDER, content));
    const ContentFile* entrance = FindSceneFile(content, "Entrance");
    ASSERT_NE(nullptr, entrance);
    const std::vector<char> bytes = FileBytes(first.Path(entrance->name));
    // Two missing files would otherwise compare equal.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, FileBytes(second.Path(entrance->name)));
}

// A scene text with a floor, a crate on it and the settings' bake.
std::string SceneText(const std::string& bake, const std::string& settingsClass = "NavMeshSettings")
{
    // The cases below rely on these IDs: 1 is the game object, 2 its transform, 3 its collider and
    // 4 the object carrying the bake text, while 9 is free for the baked asset. The collider's top
    // lies at y = 0.
    return "file: mainData\nobjects:\n"
           "  - id: 1\n    class: GameObject\n    m_Name: Floor\n    m_IsActive: true\n    components:\n"
           "      - {id: 2, class: Transform, m_Father: null}\n"
           "      - {id: 3, class: BoxCollider, m_Enabled: true, m_Size: {x: 8, y: 0.2, z: 8}, m_Center: {x: 0, y: "
           "-0.1, z: 0}}\n"
           "  - id: 4\n    class: " +
           settingsClass + "\n    bake: " + bake + "\n";
}

using BakeTextCase = ContentTextCase;

class NavMeshBakeText : public testing::TestWithParam<BakeTextCase>
{
};

TEST_P(NavMeshBakeText, BuildsOrIsRefusedAtItsPlace) { ExpectBuildsOrIsRefused(GetParam()); }

// Each refused text has one fault. Path ID 2 is taken by the floor's transform, object 3 is a
// collider and so no game object, and area 32 is one past the last of the 32 areas.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshBakeText,
    testing::Values(
        BakeTextCase{"Builds", SceneText("{data: 9, walkable: [{id: 1}], heightMesh: true}"), ""},
        BakeTextCase{"OnlySettingsTakeABake", SceneText("{data: 9}", "TagManager"),
                     "only a NavMeshSettings takes 'bake'"},
        BakeTextCase{"UnknownSetting", SceneText("{data: 9, agentSpeed: 2}"), "'agentSpeed' is no bake setting"},
        BakeTextCase{"MissingPathID", SceneText("{walkable: [{id: 1}]}"), "'data' gives the baked asset's path ID"},
        BakeTextCase{"TakenPathID", SceneText("{data: 2}"), "the path ID 2 of the baked asset is taken"},
        BakeTextCase{"NegativeRadius", SceneText("{data: 9, agentRadius: -1}"), "'agentRadius' is a number above 0"},
        BakeTextCase{"NoTileSize", SceneText("{data: 9, tileSize: 0}"), "'tileSize' is a whole number above 0"},
        BakeTextCase{"AreaPastTheTable",
                     SceneText("{data: 9, walkable: [{id: 1}], areas: [{object: {id: 1}, area: 32}]}"),
                     "with a from 0 to 31"},
        BakeTextCase{"NotAGameObject", SceneText("{data: 9, walkable: [{id: 3}]}"), "object 3 is no game object"}),
    ContentTextCaseName);

// The entrance's settings and data as the builder makes them, the data
// read back through its stored form.
TEST_F(NavMeshBakeTest, TheEntrancesBuiltDataCarriesAPathAcrossIt)
{
    std::map<std::string, ContentFile> content;
    ASSERT_TRUE(LoadContentFolder(MOXEL_CONTENT_FOLDER, content));
    const ContentIndex index = IndexContent(content);
    const BuildScriptManager scripts(content, index);
    const ContentFile* entrance = FindSceneFile(content, "Entrance");
    ASSERT_NE(nullptr, entrance);
    BuiltFile file;
    file.name = entrance->name;
    // Made before the inner block and owned by the fixture, so it outlives the built objects that
    // are destroyed at the block's end.
    NavMeshData& stored = Bake(NavMeshBakeGeometry{});
    {
        // Has to be in force while the objects are filled and baked and while the stored form is
        // made, since references are resolved through this file's table.
        ScopedReferenceMapping mapping(file.references);
        ASSERT_TRUE(FillFromContent(*entrance, index, file));
        // Comes after the fill because it works on the objects already in the file; it also gives
        // the settings their data, which is checked below.
        ASSERT_TRUE(BakeContentNavMeshes(*entrance, file));
        NavMeshSettings* settings = nullptr;
        for (const BuiltObject& object : file.objects)
        {
            if (auto* found = DynamicObjectCast<NavMeshSettings>(object.object))
                settings = found;
        }
        ASSERT_NE(nullptr, settings);
        ASSERT_TRUE(settings->HasData());
        ObjectStoredForm form;
        // The settings refer to the data by instance ID, which is looked up to get the object. Its
        // stored form is copied into `stored` before DestroyBuiltObjects, so the later checks use
        // only what survives storing and reading.
        MakeObjectStoredForm(*Object::IDToPointer(settings->GetNavMeshData().GetInstanceID()), form);
        ASSERT_TRUE(ReadObjectStoredForm(stored, form.tree, form.bytes));
        DestroyBuiltObjects(file);
    }
    EXPECT_EQ(1u, stored.GetHeightMeshes().size());
    EXPECT_EQ(1u, stored.GetOffMeshLinks().size());
    int status = -1;
    // From the customer at the arrivals to the doorway and on into the shop.
    const std::vector<Vector3f> corners =
        Corners(stored, Vector3f(-1.5f, 0.0f, -0.6f), Vector3f(1.2f, 0.0f, 4.0f), status);
    EXPECT_EQ(kPathComplete, status);
    ASSERT_GE(corners.size(), 2u);
    EXPECT_NEAR(-1.5f, corners.front().x, 1e-3f);
    EXPECT_NEAR(4.0f, corners.back().z, 1e-3f);
}
}  // namespace
