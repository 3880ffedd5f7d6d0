// Paths through the navigation manager: ends that are not numbers, one
// polygon, the corridor's capacity, the area table's costs, and the
// record's status and end points.
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Navigation/NavMeshAreas.h"
#include "Runtime/Navigation/NavMeshPath.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Tests/Runtime/Navigation/NavigationTestSupport.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
// The manager context slot in which the path calculation finds the area table.
constexpr int kAreasSlot = 15;
constexpr uint8_t kMiddleArea = 3;
// All 32 area bits are set, so no polygon is filtered out.
const MoxelNav::dtQueryFilter kAll = MoxelNav::MakeUniformQueryFilter(0xFFFFFFFFu);

// Puts an area table of its own into the manager context for the length of a test. Its costs are
// reset first, so each test starts from the defaults.
class PathCalculation : public NavigationManagerTest
{
protected:
    PathCalculation()
    {
        m_Areas->Reset();
        SetManagerPtrInContext(kAreasSlot, &*m_Areas);
    }
    // The destructor's body runs before the members are destroyed, so the slot is emptied while
    // the table still exists.
    ~PathCalculation() override { SetManagerPtrInContext(kAreasSlot, nullptr); }

    // A corridor of unit cells along x, one cell deep.
    void LoadCorridor(int cells)
    {
        GridTileLayout layout;
        layout.cells = cells;
        // A tile as wide as its number of cells makes each cell one unit, so a position's whole
        // part is its cell index.
        layout.tileSize = static_cast<float>(cells);
        layout.present = [](int, int j) {
            return j == 0;
        };
        ASSERT_NE(0u, Manager().LoadData(Asset({layout}, TestNavParams(layout.tileSize))));
    }
    // Three by three unit cells, the middle one of its own area.
    void LoadSquare()
    {
        GridTileLayout layout;
        layout.cells = 3;
        layout.tileSize = 3.0f;
        layout.area = [](int i, int j) {
            return uint8_t{i == 1 && j == 1 ? kMiddleArea : uint8_t{0}};
        };
        ASSERT_NE(0u, Manager().LoadData(Asset({layout}, TestNavParams(3.0f))));
    }

    LocalManager<NavMeshAreas> m_Areas;
    NavMeshPath m_Path;
};

TEST_F(PathCalculation, EndsThatAreNotNumbersLeaveThePreviousPathUntouched)
{
    LoadCorridor(8);
    // From x = 0.5 to 2.5 the path crosses cells 0, 1 and 2, which gives three polygons.
    ASSERT_EQ(3, Manager().CalculatePath(m_Path, Vector3f(0.5f, 0, 0.5f), Vector3f(2.5f, 0, 0.5f), kAll));
    const uint32_t timestamp = m_Path.GetTimestamp();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Vector3f bad[] = {Vector3f(nan, 0, 0), Vector3f(0, inf, 0), Vector3f(0, 0, -inf)};
    for (const Vector3f& point : bad)
    {
        // Each bad point is tried as the start and as the end. The return is 0, but the record
        // keeps its count, status, timestamp and target from the good path.
        EXPECT_EQ(0, Manager().CalculatePath(m_Path, point, Vector3f(1.5f, 0, 0.5f), kAll));
        EXPECT_EQ(0, Manager().CalculatePath(m_Path, Vector3f(1.5f, 0, 0.5f), point, kAll));
        EXPECT_EQ(3, m_Path.GetPolygonCount());
        EXPECT_EQ(kPathComplete, m_Path.GetStatus());
        EXPECT_EQ(timestamp, m_Path.GetTimestamp());
        EXPECT_EQ(Vector3f(2.5f, 0, 0.5f), m_Path.GetTargetPosition());
    }
}

TEST_F(PathCalculation, OnePolygonGivesTwoCorners)
{
    LoadCorridor(8);
    // Both ends lie in cell 0, so the corridor is a single polygon and the corners are just the
    // two ends.
    ASSERT_EQ(1, Manager().CalculatePath(m_Path, Vector3f(0.2f, 0, 0.5f), Vector3f(0.8f, 0, 0.5f), kAll));
    EXPECT_EQ(kPathComplete, m_Path.GetStatus());
    Vector3f corners[3];
    EXPECT_EQ(2, Manager().CalculatePathCorners(corners, 3, m_Path));
    EXPECT_EQ(Vector3f(0.2f, 0, 0.5f), corners[0]);
    EXPECT_EQ(Vector3f(0.8f, 0, 0.5f), corners[1]);
    EXPECT_EQ(0, Manager().CalculatePathCorners(corners, 1, m_Path)) << "room for fewer than two corners";
    EXPECT_EQ(0, Manager().CalculatePathCorners(nullptr, 3, m_Path));
}

TEST_F(PathCalculation, TheCorridorsCapacityGrowsInStepsOf32AndIsKept)
{
    LoadCorridor(48);
    ASSERT_EQ(40, Manager().CalculatePath(m_Path, Vector3f(0.5f, 0, 0.5f), Vector3f(39.5f, 0, 0.5f), kAll));
    // 40 polygons do not fit in 32, so the capacity goes to 64.
    EXPECT_EQ(64, m_Path.GetPolygonCapacity());
    ASSERT_EQ(10, Manager().CalculatePath(m_Path, Vector3f(0.5f, 0, 0.5f), Vector3f(9.5f, 0, 0.5f), kAll));
    // 10 polygons would fit in 32, but the record does not shrink.
    EXPECT_EQ(64, m_Path.GetPolygonCapacity());
    EXPECT_EQ(10, m_Path.GetPolygonCount());
}

TEST_F(PathCalculation, TheAreaTablesCostsWeighTheNextPath)
{
    LoadSquare();
    const Vector3f from(0.5f, 0, 1.5f), to(2.5f, 0, 1.5f);
    EXPECT_EQ(3, Manager().CalculatePath(m_Path, from, to, kAll)) << "straight through the middle";
    m_Areas->SetAreaCost(kMiddleArea, 100.0f);
    // The direct way is (0,1), (1,1), (2,1). At cost 100 the path goes round through a
    // neighbouring row, such as (0,1), (0,0), (1,0), (2,0), (2,1), which is five polygons.
    EXPECT_EQ(5, Manager().CalculatePath(m_Path, from, to, kAll)) << "round the costly middle";
    MoxelNav::dtQueryFilter cheapMiddle = kAll;
    cheapMiddle.areaCost[kMiddleArea] = 0.01f;
    // At 0.01 the middle would be the cheapest way with 3 polygons. The result stays 5 because the
    // table's 100 replaces the filter's cost.
    EXPECT_EQ(5, Manager().CalculatePath(m_Path, from, to, cheapMiddle)) << "the caller's costs are not used";
}

TEST_F(PathCalculation, AMaskWithoutTheAreasFindsNoPolygonAndKeepsTheRecord)
{
    LoadSquare();
    const MoxelNav::dtQueryFilter none = MoxelNav::MakeUniformQueryFilter(0);
    EXPECT_EQ(0, Manager().CalculatePath(m_Path, Vector3f(0.5f, 0, 0.5f), Vector3f(2.5f, 0, 2.5f), none));
    // The record was never filled, so an invalid status and a timestamp of 0 show that the failed
    // call wrote nothing.
    EXPECT_EQ(kPathInvalid, m_Path.GetStatus());
    EXPECT_EQ(0u, m_Path.GetTimestamp());
}

TEST_F(PathCalculation, AnUnreachableTargetGivesAPartialPathEndingOnTheLastPolygon)
{
    GridTileLayout layout;
    layout.cells = 8;
    layout.tileSize = 8.0f;
    layout.present = [](int i, int j) {
        // Three cells in a row from the origin and one island at (6,6) that no other cell touches.
        return (j == 0 && i < 3) || (i == 6 && j == 6);
    };
    ASSERT_NE(0u, Manager().LoadData(Asset({layout}, TestNavParams(8.0f))));
    ASSERT_EQ(3, Manager().CalculatePath(m_Path, Vector3f(0.5f, 0, 0.5f), Vector3f(6.5f, 0, 6.5f), kAll));
    EXPECT_EQ(kPathPartial, m_Path.GetStatus());
    // The last reachable cell spans x from 2 to 3 and z from 0 to 1. The target (6.5, 6.5) clamped
    // to it is the corner (3, 1).
    EXPECT_EQ(Vector3f(3, 0, 1), m_Path.GetTargetPosition());
    Vector3f corners[5];
    const int count = Manager().CalculatePathCorners(corners, 5, m_Path);
    // The straight line from (0.5, 0.5) to (3, 1) stays inside the row, so no corner comes between
    // the ends.
    ASSERT_EQ(2, count);
    EXPECT_EQ(Vector3f(3, 0, 1), corners[count - 1]);
}

TEST_F(PathCalculation, WithoutAMeshNothingIsCalculated)
{
    EXPECT_EQ(0, Manager().CalculatePath(m_Path, Vector3f(0, 0, 0), Vector3f(1, 0, 0), kAll));
    Vector3f corners[2];
    EXPECT_EQ(0, Manager().CalculatePathCorners(corners, 2, m_Path));
}
}  // namespace
