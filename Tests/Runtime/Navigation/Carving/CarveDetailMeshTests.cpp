// The working detail mesh of a tile being cut: its copy of the baked
// detail triangles, node trees against plain scans, and picked heights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Navigation/Carving/CarveDetailMesh.h"
#include "Tests/Support/NavTestTiles.h"

namespace
{
class CollectTriangles : public QueryDetailBVTreeCallback
{
public:
    void Process(const DetailMesh&, const DetailPolygonRecord&, const int32_t* triangles, int count) override
    {
        batches.push_back(count);
        found.insert(found.end(), triangles, triangles + count);
    }

    std::vector<int32_t> Sorted() const
    {
        std::vector<int32_t> sorted = found;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    std::vector<int32_t> found;
    std::vector<int> batches;
};

// One polygon covering an n x n grid of unit cells, two triangles a cell,
// after triangleBase unrelated triangles.
DetailMesh GridPolygon(int n, int triangleBase)
{
    DetailMesh mesh;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            mesh.vertices.push_back(Vector3f(static_cast<float>(i), 0.0f, static_cast<float>(j)));
    for (int t = 0; t < triangleBase; ++t)
        mesh.triangles.push_back(MoxelNav::NavDetailTri{{0, 0, 0, 0}});
    const auto corner = [n](int i, int j) {
        return static_cast<uint16_t>(j * (n + 1) + i);
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            mesh.triangles.push_back(MoxelNav::NavDetailTri{{corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), 0}});
            mesh.triangles.push_back(MoxelNav::NavDetailTri{{corner(i, j), corner(i + 1, j + 1), corner(i + 1, j), 0}});
        }
    mesh.polygons.push_back(DetailPolygonRecord{0, (n + 1) * (n + 1), triangleBase, 2 * n * n, 0, 0});
    return mesh;
}

Vector3f TileCenter(const std::vector<unsigned char>& tile)
{
    const MoxelNav::NavMeshTileHeader& header = *reinterpret_cast<const MoxelNav::NavMeshTileHeader*>(tile.data());
    return Vector3f((header.bmin[0] + header.bmax[0]) * 0.5f, (header.bmin[1] + header.bmax[1]) * 0.5f,
                    (header.bmin[2] + header.bmax[2]) * 0.5f);
}
}  // namespace

TEST(CarveDetailMesh, NodeTreeFindsTheSameTrianglesAsAScan)
{
    struct Box
    {
        Vector3f bmin;
        Vector3f bmax;
    };
    const Box boxes[] = {
        {{-1.0f, 0.0f, -1.0f}, {7.0f, 0.0f, 7.0f}},  // everything
        {{2.5f, 0.0f, 2.5f}, {2.5f, 0.0f, 2.5f}},    // one point inside a cell
        {{3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 6.0f}},    // a grid line: both sides touch
        {{0.2f, 5.0f, 4.1f}, {1.7f, 5.0f, 5.9f}},    // y is not compared
        {{6.5f, 0.0f, 0.0f}, {9.0f, 0.0f, 6.0f}},    // beside the polygon
        {{-3.0f, 0.0f, 5.5f}, {0.5f, 0.0f, 8.0f}},   // one corner cell
    };
    const DetailMesh scanned = GridPolygon(6, 5);
    DetailMesh treed = GridPolygon(6, 5);
    BuildDetailNodeTree(treed, 0);
    const DetailPolygonRecord& record = treed.polygons[0];
    ASSERT_EQ(record.nodeCount, 2 * 72 - 1);
    for (const Box& box : boxes)
    {
        CollectTriangles scan;
        QueryDetailBVTree(scanned, scanned.polygons[0], box.bmin, box.bmax, scan);
        // The scan reports every triangle; keep those whose boxes meet.
        std::vector<int32_t> expected;
        for (int32_t t : scan.found)
        {
            const auto& tri = scanned.triangles[static_cast<size_t>(t)];
            float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
            for (int k = 0; k < 3; ++k)
            {
                const Vector3f& v = scanned.vertices[tri.v[k]];
                minX = std::min(minX, v.x);
                maxX = std::max(maxX, v.x);
                minZ = std::min(minZ, v.z);
                maxZ = std::max(maxZ, v.z);
            }
            if (minX <= box.bmax.x && maxX >= box.bmin.x && minZ <= box.bmax.z && maxZ >= box.bmin.z)
                expected.push_back(t);
        }
        EXPECT_EQ(scan.found.size(), 72u);
        CollectTriangles tree;
        QueryDetailBVTree(treed, record, box.bmin, box.bmax, tree);
        EXPECT_EQ(tree.Sorted(), expected) << box.bmin.x << ", " << box.bmin.z;
        for (int count : tree.batches)
            EXPECT_LE(count, kDetailQueryBatch);
    }
}

TEST(CarveDetailMesh, QueryReportsAbsoluteIndicesInFullBatchesAndARest)
{
    const DetailMesh mesh = GridPolygon(6, 5);
    CollectTriangles all;
    QueryDetailBVTree(mesh, mesh.polygons[0], Vector3f(-1.0f, 0.0f, -1.0f), Vector3f(7.0f, 0.0f, 7.0f), all);
    EXPECT_EQ(all.batches, (std::vector<int>{32, 32, 8}));
    EXPECT_EQ(all.found.front(), 5);
    EXPECT_EQ(all.found.back(), 5 + 71);
}

TEST(CarveDetailMesh, CopiesTheBakedDetailMeshRelativeToTheTileCenter)
{
    GridTileLayout layout;
    layout.tileX = 1;
    layout.cells = 2;
    layout.tileSize = 4.0f;
    layout.height = [](float x, float) {
        return 0.5f * x;
    };
    const std::vector<unsigned char> tile = GridTile(layout);
    const Vector3f center = TileCenter(tile);
    DetailMesh mesh;
    BuildDetailMesh(mesh, tile.data(), center);

    const MoxelNav::TileSections sections = MoxelNav::SectionsOf(tile.data());
    ASSERT_EQ(mesh.polygons.size(), 4u);
    for (int p = 0; p < 4; ++p)
    {
        const DetailPolygonRecord& record = mesh.polygons[static_cast<size_t>(p)];
        const MoxelNav::NavPoly& poly = sections.polys[p];
        EXPECT_EQ(record.vertexCount, poly.vertCount + sections.details[p].vertCount) << p;
        EXPECT_EQ(record.triangleCount, sections.details[p].triCount) << p;
        EXPECT_EQ(record.nodeCount, 0) << p;
        for (int k = 0; k < poly.vertCount; ++k)
        {
            const float* baked = sections.verts + 3 * poly.verts[k];
            const Vector3f& copied = mesh.vertices[static_cast<size_t>(record.vertexStart + k)];
            EXPECT_FLOAT_EQ(copied.x + center.x, baked[0]);
            EXPECT_FLOAT_EQ(copied.y + center.y, baked[1]);
            EXPECT_FLOAT_EQ(copied.z + center.z, baked[2]);
        }
    }
}

TEST(CarveDetailMesh, PickedHeightsFollowTheBakedSlope)
{
    GridTileLayout layout;
    layout.cells = 2;
    layout.tileSize = 4.0f;
    layout.height = [](float x, float z) {
        return 0.5f * x + 0.25f * z;
    };
    const std::vector<unsigned char> tile = GridTile(layout);
    const Vector3f center = TileCenter(tile);
    DetailMesh mesh;
    BuildDetailMesh(mesh, tile.data(), center);

    struct Case
    {
        const char* name;
        int polygon;
        float x, z;  // world
        float height;
    };
    // Polygon 0 is the cell [0, 2] x [0, 2]; its few triangles are all
    // scanned, so points off it take the height of the nearest edge.
    const Case cases[] = {
        {"inside", 0, 0.5f, 1.5f, 0.25f + 0.375f},
        {"on a corner", 0, 2.0f, 2.0f, 1.5f},
        {"just past the +x edge", 0, 2.05f, 1.0f, 1.0f + 0.25f},
        {"a metre past the +x edge", 0, 3.0f, 1.0f, 1.25f},
    };
    for (const Case& c : cases)
    {
        const Vector3f local = Vector3f(c.x, 7.0f, c.z) - center;
        EXPECT_NEAR(PickDetailPolyHeight(mesh, c.polygon, local) + center.y, c.height, 1e-4f) << c.name;
    }
}
