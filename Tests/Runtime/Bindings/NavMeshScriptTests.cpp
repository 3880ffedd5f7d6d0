// Navigation as scripts use it: paths over a small L-shaped walkway of
// square polygons (a corner where it bends), area masks, targets out of reach,
// the corner cache of a path, and the agent's rotation switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Managed/Engine/NavMesh.h"
#include "Managed/Engine/NavMeshAgent.h"
#include "EngineClassesForScripts.h"
#include "PhysicsTestScene.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshPath.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Tests/Support/NavTestTiles.h"

namespace
{
using MoxelEngine::NavMeshPath;
using MoxelEngine::Vector3;
using ostrac::Ref;

// Minus one has every bit set, so no area is excluded.
constexpr int32_t kAllAreas = -1;
// An area number selects a bit in the mask: area 3 is bit 1 << 3, or 8.
constexpr uint8_t kBendArea = 3;

// Unit squares on the ground (x, z), one polygon each: a row of three
// along x, then two more up z from the last one, and one square apart from
// the rest, all on one tile.
struct Square
{
    int x;
    int z;
    uint8_t area;
};
// The first five squares form the L, whose inner corner is at x = 2, z = 1. The square at (6, 6)
// touches none of them and serves as an island. All coordinates must stay below the 8 cells of the
// tile.
constexpr Square kWalkway[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, kBendArea}, {2, 1, 0}, {2, 2, 0}, {6, 6, 0}};

// Returns null for a cell without a square, which is how the tile layout learns which cells are
// present.
const Square* SquareAt(int x, int z)
{
    for (const Square& square : kWalkway)
    {
        if (square.x == x && square.z == z)
            return &square;
    }
    return nullptr;
}

// Fixture that loads the walkway into a fresh navigation manager for each test. The manager is
// created before the data is loaded and destroyed after the data object.
class NavMeshScript : public PhysicsTestScene
{
protected:
    NavMeshScript()
    {
        NavigationManager::Create();
        GridTileLayout layout;
        // Eight units over eight cells make each cell one unit wide, so a square's cell numbers
        // are also the world position of its lower corner.
        layout.tileSize = 8.0f;
        layout.cells = 8;
        layout.present = [](int i, int j) {
            return SquareAt(i, j) != nullptr;
        };
        // Reads the square without a null check, so it relies on being asked only about cells
        // reported as present above.
        layout.area = [](int i, int j) {
            return SquareAt(i, j)->area;
        };
        const std::vector<unsigned char> tile = GridTile(layout);
        // The class has to be registered before the next line produces an object of it.
        RegisterEngineClassesForScripts({&RegisterClassInfoOf<NavMeshData>});
        m_Data = ProduceObject<NavMeshData>();
        // Reach enough to snap an end a unit off the walkway and two above it.
        m_Data->SetNavMeshParams({8.0f, 2.5f, 1.5f, 0.5f, 0.1f});
        m_Data->GetNavMeshTiles().emplace_back();
        m_Data->GetNavMeshTiles().back().m_MeshData.assign(tile.begin(), tile.end());
        Load();
    }
    ~NavMeshScript() override
    {
        DestroySingleObject(m_Data);
        NavigationManager::Destroy();
    }

    // Loads the walkway, where a result of zero means failure. It is kept separate from the
    // constructor so that a test can load the mesh again after clearing the manager.
    void Load() { EXPECT_NE(0u, GetNavigationManager()->LoadData(*m_Data)); }

    // Converts the script vectors to engine vectors, which the matcher can subtract and measure.
    static std::vector<Vector3f> Corners(const Ref<NavMeshPath>& path)
    {
        std::vector<Vector3f> corners;
        for (const Vector3& corner : path->corners())
            corners.emplace_back(corner.x, corner.y, corner.z);
        return corners;
    }

    NavMeshData* m_Data = nullptr;
};

// Compares paths point by point with a tolerance. The sizes are compared first, so the indexing
// stays in range; the limit is on the squared distance, so 1e-8 allows points to be 1e-4 apart.
MATCHER_P(IsPath, expected, "")
{
    if (arg.size() != expected.size())
        return false;
    for (size_t i = 0; i < arg.size(); ++i)
    {
        if (SqrMagnitude(arg[i] - expected[i]) > 1e-8f)
            return false;
    }
    return true;
}

TEST_F(NavMeshScript, APathTurnsAtTheInnerCornerOfTheBend)
{
    Ref<NavMeshPath> path = NavMeshPath::Create();
    ASSERT_TRUE(MoxelEngine::NavMesh::CalculatePath(Vector3(0.5f, 0, 0.5f), Vector3(2.5f, 0, 2.5f), kAllAreas, path.Get()));
    // The straight line between the ends would cross cell (1, 1), which has no square, so the path
    // has to touch the inner corner at (2, 0, 1).
    const std::vector<Vector3f> bend = {Vector3f(0.5f, 0, 0.5f), Vector3f(2, 0, 1), Vector3f(2.5f, 0, 2.5f)};
    EXPECT_THAT(Corners(path), IsPath(bend));

    // The same path object is used again: the new result replaces the three corners of the old
    // one. This way stays inside the row of three squares, so only its two ends remain.
    ASSERT_TRUE(MoxelEngine::NavMesh::CalculatePath(Vector3(0.2f, 0, 0.5f), Vector3(2.8f, 0, 0.5f), kAllAreas, path.Get()));
    const std::vector<Vector3f> straight = {Vector3f(0.2f, 0, 0.5f), Vector3f(2.8f, 0, 0.5f)};
    EXPECT_THAT(Corners(path), IsPath(straight));
}

TEST_F(NavMeshScript, EndsOffTheMeshAreSnappedOntoIt)
{
    Ref<NavMeshPath> path = NavMeshPath::Create();
    ASSERT_TRUE(MoxelEngine::NavMesh::CalculatePath(Vector3(-1, 2, 0.5f), Vector3(1.5f, 0, 0.5f), kAllAreas, path.Get()));
    // The start lies one unit left of the walkway and two above it, so it moves to the edge at (0,
    // 0, 0.5); the end is already on the mesh and stays.
    const std::vector<Vector3f> snapped = {Vector3f(0, 0, 0.5f), Vector3f(1.5f, 0, 0.5f)};
    EXPECT_THAT(Corners(path), IsPath(snapped));
}

TEST_F(NavMeshScript, NoPathGivesFalseAndNoCorners)
{
    const struct
    {
        const char* what;
        Vector3 target;
        int32_t areaMask;
        bool withMesh;
    } cases[] = {
        {"no area allowed", Vector3(1.5f, 0, 0.5f), 0, true},
        {"no mesh", Vector3(1.5f, 0, 0.5f), kAllAreas, false},
    };
    for (const auto& c : cases)
    {
        // Each case starts from an empty manager, because the fixture has already loaded the mesh,
        // and loads it again only if the case needs it.
        GetNavigationManager()->Clear();
        if (c.withMesh)
            Load();
        Ref<NavMeshPath> path = NavMeshPath::Create();
        EXPECT_FALSE(MoxelEngine::NavMesh::CalculatePath(Vector3(0.5f, 0, 0.5f), c.target, c.areaMask, path.Get()))
            << c.what;
        // A failed calculation still gives an array, one of length zero.
        EXPECT_EQ(0, path->corners().Length()) << c.what;
    }
}

TEST_F(NavMeshScript, CornersAreCachedUntilTheNextCalculation)
{
    Ref<NavMeshPath> path = NavMeshPath::Create();
    ASSERT_TRUE(MoxelEngine::NavMesh::CalculatePath(Vector3(0.5f, 0, 0.5f), Vector3(2.5f, 0, 2.5f), kAllAreas, path.Get()));
    // Held, so the next array cannot take the first one's freed address.
    const auto firstCorners = path->corners();
    ostrac::ArrayBase* first = firstCorners.GetObject();
    // Compares the identity of the arrays, not their contents: a second read hands out the same
    // object.
    EXPECT_EQ(first, path->corners().GetObject());

    // The ends are the same as before, so the new corners have equal values and only the array's
    // identity can show that they were computed again.
    ASSERT_TRUE(MoxelEngine::NavMesh::CalculatePath(Vector3(0.5f, 0, 0.5f), Vector3(2.5f, 0, 2.5f), kAllAreas, path.Get()));
    ostrac::ArrayBase* second = path->corners().GetObject();
    EXPECT_NE(first, second) << "a new calculation computes a new array";
    // Start, inner corner and end.
    EXPECT_EQ(3, path->corners().Length());

    path->ClearCorners();
    EXPECT_EQ(0, path->corners().Length()) << "clearing empties the native path too";
}

// Corner room for a long corridor comes from the temporary allocator, for
// a shorter one from the stack; both give the same corners.
TEST_F(NavMeshScript, CornersOfLongAndShortCorridorsComeBackWhole)
{
    GridTileLayout layout;
    // A grid's corners must fit 16-bit vertex indices.
    layout.cells = 210;
    // The squares stay one unit wide. A grid of 210 cells a side has 211 x 211 = 44,521 corners,
    // below the 65,536 that 16-bit indices can name; 256 cells a side would need 66,049.
    layout.tileSize = 210.0f;
    layout.present = [](int, int j) {
        // Only the first row exists, which makes a corridor of 210 squares one unit wide.
        return j == 0;
    };
    const std::vector<unsigned char> tile = GridTile(layout);
    NavMeshData* corridor = ProduceObject<NavMeshData>();
    corridor->SetNavMeshParams({210.0f, 2.5f, 1.5f, 0.5f, 0.1f});
    corridor->GetNavMeshTiles().emplace_back();
    corridor->GetNavMeshTiles().back().m_MeshData.assign(tile.begin(), tile.end());
    // The walkway is unloaded first, since it would otherwise lie over the start of the corridor.
    GetNavigationManager()->Clear();
    ASSERT_NE(0u, GetNavigationManager()->LoadData(*corridor));
    for (const int polygons : {200, 100})
    {
        Ref<NavMeshPath> path = NavMeshPath::Create();
        // The middle of the last square wanted: 200 polygons end at x = 199.5 and 100 at x = 99.5.
        const float end = static_cast<float>(polygons) - 0.5f;
        ASSERT_TRUE(
            MoxelEngine::NavMesh::CalculatePath(Vector3(0.5f, 0, 0.5f), Vector3(end, 0, 0.5f), kAllAreas, path.Get()));
        const std::vector<Vector3f> straight = {Vector3f(0.5f, 0, 0.5f), Vector3f(end, 0, 0.5f)};
        EXPECT_THAT(Corners(path), IsPath(straight)) << polygons;
    }
    DestroySingleObject(corridor);
}

TEST_F(NavMeshScript, CalculatePathWithANullPathRaises)
{
    // A missing path object raises in the script instead of returning false as a failed search
    // does.
    EXPECT_EQ(kNullReference, RaisedBy([] {
                  MoxelEngine::NavMesh::CalculatePath(Vector3(0, 0, 0), Vector3(1, 0, 0), kAllAreas, nullptr);
              }));
}

// An unreachable target gives the part of the way that exists, ending on
// the point of the last reachable square nearest the target.
TEST_F(NavMeshScript, AnUnreachableTargetGivesAPartialPathToTheNearestReachablePoint)
{
    // The end points follow from the last square that can be reached. For the island it is (2, 2),
    // whose corner nearest (6.5, 6.5) is (3, 3). With bit 3 cleared from the mask the bend is
    // closed, so the way stops in square (1, 0), whose nearest point to (2.5, 2.5) is (2, 1).
    const struct
    {
        const char* what;
        Vector3 target;
        int32_t areaMask;
        Vector3f end;
    } cases[] = {
        {"a target on an island", Vector3(6.5f, 0, 6.5f), kAllAreas, Vector3f(3, 0, 3)},
        {"the bend's area left out", Vector3(2.5f, 0, 2.5f), ~(1 << kBendArea), Vector3f(2, 0, 1)},
    };
    for (const auto& c : cases)
    {
        Ref<NavMeshPath> path = NavMeshPath::Create();
        // A partial path counts as success, so a true result alone does not tell a script that the
        // target was reached.
        EXPECT_TRUE(MoxelEngine::NavMesh::CalculatePath(Vector3(0.5f, 0, 0.5f), c.target, c.areaMask, path.Get()))
            << c.what;
        const std::vector<Vector3f> corners = Corners(path);
        // Asserted because back() needs a corner to read.
        ASSERT_GE(corners.size(), 2u) << c.what;
        EXPECT_LT(SqrMagnitude(corners.back() - c.end), 1e-8f) << c.what;
    }
}

TEST_F(NavMeshScript, ACornerQueryOnAPathOfAReplacedMeshGivesNoCorners)
{
    ::NavMeshPath native;
    native.SetPolygonCount(3);
    // These references are written by hand and do not come from a calculation on the loaded mesh.
    // The query has to answer with zero corners instead of following them.
    native.GetPolygons()[0] = 0;
    native.GetPolygons()[1] = 1;
    native.GetPolygons()[2] = 40;
    Vector3f corners[5] = {Vector3f(9, 9, 9)};
    EXPECT_EQ(0, GetNavigationManager()->CalculatePathCorners(corners, 5, native));
}

TEST_F(NavMeshScript, APathObjectWhosePointerIsNotALivePathIsRefused)
{
    Ref<NavMeshPath> path = NavMeshPath::Create();
    // Kept so that the real path can be put back and freed after the forged pointer has been
    // tried.
    void* const owned = path->m_Ptr;
    int forged = 0;
    path->m_Ptr = &forged;  // script data, not a path the engine made
    const RaisedException released{"System.NullReferenceException", "GetRef"};
    EXPECT_EQ(released, RaisedBy([&] { path->corners(); }));
    EXPECT_EQ(released, RaisedBy([&] {
                  MoxelEngine::NavMesh::CalculatePath(Vector3(0.5f, 0, 0.5f), Vector3(1.5f, 0, 0.5f), kAllAreas,
                                                      path.Get());
              }));
    // Restored before Finalize, which must free the engine's path and not the local integer.
    path->m_Ptr = owned;
    path->Finalize();
    // Freeing also clears the pointer, so later calls are refused and a second Finalize finds
    // nothing to free.
    EXPECT_EQ(nullptr, path->m_Ptr);
    EXPECT_EQ(released, RaisedBy([&] { path->ClearCorners(); })) << "a freed path is gone";
    EXPECT_EQ(kNothingRaised, RaisedBy([&] { path->Finalize(); })) << "freeing twice does nothing";
}

TEST_F(NavMeshScript, UpdateRotationSwitchesTheAgentsTurning)
{
    Ref<MoxelEngine::NavMeshAgent> agent = Create("Walker")->AddComponent<MoxelEngine::NavMeshAgent>();
    ::NavMeshAgent& native = *NativeOf<::NavMeshAgent>(agent.Get());
    EXPECT_TRUE(native.GetUpdateRotation());
    agent->set_updateRotation(true);
    EXPECT_TRUE(native.GetUpdateRotation()) << "setting the current value changes nothing";
    agent->set_updateRotation(false);
    EXPECT_FALSE(native.GetUpdateRotation());
    agent->set_updateRotation(true);
    EXPECT_TRUE(native.GetUpdateRotation());
    // Switching turning back on leaves the cached heading infinite, which no real heading can
    // equal.
    EXPECT_TRUE(std::isinf(native.GetCachedHeading()));

    // The script reference outlives the component, so the setter can still be called and has to
    // raise.
    MoxelEngine::Object::DestroyImmediate(agent);
    EXPECT_EQ(kNullReference, RaisedBy([&] { agent->set_updateRotation(false); }));
}
}  // namespace
