// Cutting obstacles out of one baked tile: holes grown by the agent
// radius, heights from the baked surface, border portals, and the cases in
// which nothing is cut or nothing is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Navigation/Carving/CarveTile.h"
#include "Runtime/Navigation/NavMesh/NavMeshTypes.h"
#include "Tests/Runtime/Navigation/NavMesh/NavMeshTestFixture.h"
#include "Tests/Support/NavTestTiles.h"

namespace
{
// Passed to CarveTile as the agent height. An obstacle whose underside is farther than this above
// the floor must not cut it.
constexpr float kHeight = 2.0f;
constexpr float kRadius = 0.25f;
constexpr float kTileSize = 8.0f;

// Builds an upright shape aligned with the world axes. The shape argument lets a test put another
// kind, or a number CarveTile does not know, into the same fields.
CarveShape Box(const Vector3f& center, const Vector3f& extents, int shape = NavMeshObstacle::kShapeBox)
{
    CarveShape box{};
    box.shape = shape;
    box.center = center;
    box.extents = extents;
    box.axisX = Vector3f(1.0f, 0.0f, 0.0f);
    box.axisY = Vector3f(0.0f, 1.0f, 0.0f);
    box.axisZ = Vector3f(0.0f, 0.0f, 1.0f);
    // Centre plus and minus extents bounds the shape only because its axes are the world axes. A
    // rotated shape would need larger bounds.
    box.bounds.min = center - extents;
    box.bounds.max = center + extents;
    return box;
}

// One 8 x 8 polygon of two cells' worth of height samples.
std::vector<unsigned char> FloorTile(float slope = 0.0f)
{
    GridTileLayout layout;
    layout.tileSize = kTileSize;
    layout.cells = 2;
    // Height depends on x alone, so a test can work out the expected surface at any point as slope
    // * x without looking at the tile.
    layout.height = [slope](float x, float) {
        return slope * x;
    };
    return GridTile(layout);
}

// Owns the output bytes of one carve. Declare it inside a loop body so that each case starts with
// null data and frees its own result.
struct Carved
{
    CarveStatus status;
    unsigned char* data = nullptr;
    int size = 0;

    // The bytes must go back through NavFree, the counterpart of the hook that allocated them. A
    // test that hands them to a mesh has to null data first, or they would be freed twice.
    ~Carved() { MoxelNav::NavFree(data); }
    MoxelNav::TileSections Sections() const { return MoxelNav::SectionsOf(data); }
};

void Carve(Carved& carved, const std::vector<unsigned char>& tile, std::initializer_list<CarveShape> shapes)
{
    // An empty list is allowed and reaches CarveTile as a count of 0.
    const std::vector<CarveShape> list(shapes);
    carved.status = CarveTile(carved.data, carved.size, tile.data(), static_cast<int>(tile.size()),
                              static_cast<int>(list.size()), list.data(), kHeight, kRadius, kTileSize);
}

// verts is a flat float array with three entries per vertex, so vertex 2 starts at entry 6.
Vector3f Vertex(const MoxelNav::TileSections& s, int index)
{
    return Vector3f(s.verts[3 * index], s.verts[3 * index + 1], s.verts[3 * index + 2]);
}

// Sums a fan of triangles around vertex 0 and halves the doubled areas. The sum is signed and
// ignores height: a polygon wound the wrong way subtracts, so a total over the tile exposes bad
// winding as well as missing floor.
float PolygonArea(const MoxelNav::TileSections& s, int p)
{
    const MoxelNav::NavPoly& poly = s.polys[p];
    float doubled = 0.0f;
    for (int k = 1; k + 1 < poly.vertCount; ++k)
        doubled += XZWinding(Vertex(s, poly.verts[0]), Vertex(s, poly.verts[k]), Vertex(s, poly.verts[k + 1]));
    return 0.5f * doubled;
}
// Carved bytes come from the runtime's allocation hook.
class CarvingOneTile : public ::testing::Test
{
    // A fixture member is built before the test body and destroyed after it, so the hooks are
    // still in place when the Carved locals free their bytes.
    ScopedNavTestHooks m_Hooks;
};
}  // namespace

TEST_F(CarvingOneTile, NothingIsCutWhenNoHullReachesTheSurface)
{
    struct Case
    {
        const char* name;
        CarveShape shape;
    };
    // The floor lies at y = 0. The first box has its underside at 2.6 - 0.5 = 2.1, just over
    // kHeight; the second has its top at -0.5; the third starts at x = 11.5, well past the border
    // at 8 even after growing by the radius. The last stands on the floor, so its shape number
    // alone keeps it from cutting.
    const Case cases[] = {
        {"more than walkableHeight above",
         Box(Vector3f(4.0f, 0.5f + kHeight + 0.1f, 4.0f), Vector3f(0.5f, 0.5f, 0.5f))},
        {"entirely below", Box(Vector3f(4.0f, -1.0f, 4.0f), Vector3f(0.5f, 0.5f, 0.5f))},
        {"beside the tile", Box(Vector3f(12.0f, 0.5f, 4.0f), Vector3f(0.5f, 0.5f, 0.5f))},
        {"unknown shape", Box(Vector3f(4.0f, 0.5f, 4.0f), Vector3f(0.5f, 0.5f, 0.5f), 9)},
    };
    const std::vector<unsigned char> tile = FloorTile();
    for (const Case& c : cases)
    {
        Carved carved;
        Carve(carved, tile, {c.shape});
        // The status is what tells this result from a tile carved away completely, which also has
        // null data and size 0.
        EXPECT_EQ(carved.status, kCarveUnchanged) << c.name;
        EXPECT_EQ(carved.data, nullptr) << c.name;
        EXPECT_EQ(carved.size, 0) << c.name;
    }
    Carved none;
    Carve(none, tile, {});
    EXPECT_EQ(none.status, kCarveUnchanged);
}

TEST_F(CarvingOneTile, BytesThatAreNotATileFail)
{
    std::vector<unsigned char> tile = FloorTile();
    // Spoils the first header byte. The box does reach the floor, so the failure comes from the
    // tile bytes and not from the shape.
    tile[0] ^= 0xff;
    Carved carved;
    Carve(carved, tile, {Box(Vector3f(4.0f, 0.5f, 4.0f), Vector3f(0.5f, 0.5f, 0.5f))});
    EXPECT_EQ(carved.status, kCarveFailed);
    EXPECT_EQ(carved.data, nullptr);
}

TEST_F(CarvingOneTile, AcceptedTileWithAVertexFarBeyondItsBoundsIsCarvedSafely)
{
    // addTile checks indices and counts, not how far a vertex lies from the
    // tile: such a vertex must not take the welder's cells past int32.
    struct Case
    {
        const char* name;
        float x;
    };
    // Both values are finite. 3e38 is close to the float maximum of about 3.4e38, so sums and
    // products of such coordinates can overflow to infinity.
    const Case cases[] = {{"far below", -1e37f}, {"far above", 3e38f}};
    for (const Case& c : cases)
    {
        std::vector<unsigned char> tile = FloorTile();
        // The vertices follow the header directly, so this overwrites x of vertex 0. memcpy avoids
        // writing a float through a byte pointer.
        std::memcpy(tile.data() + sizeof(MoxelNav::NavMeshTileHeader), &c.x, sizeof(c.x));
        // The altered tile must still pass the soundness check, otherwise the carve would stop
        // there and never reach the vertex.
        ASSERT_TRUE(MoxelNav::NavTileDataIsSound(tile.data(), static_cast<int>(tile.size()))) << c.name;
        Carved carved;
        Carve(carved, tile, {Box(Vector3f(4.0f, 0.5f, 4.0f), Vector3f(0.5f, 0.5f, 0.5f))});
        // Which result comes back is left open. What counts is that the call returns a defined
        // status and that pointer and size agree.
        EXPECT_TRUE(carved.status == kCarveWritten || carved.status == kCarveUnchanged || carved.status == kCarveFailed)
            << c.name;
        EXPECT_EQ(carved.data == nullptr, carved.size == 0) << c.name;
    }
}

TEST_F(CarvingOneTile, CoveredTileIsWrittenAsNoTile)
{
    Carved carved;
    // The box spans -1 to 9 in x and z, past the 0 to 8 tile on all four sides, so no floor
    // remains.
    Carve(carved, FloorTile(), {Box(Vector3f(4.0f, 0.5f, 4.0f), Vector3f(5.0f, 0.5f, 5.0f))});
    // Written with null data means that the tile is now empty, whereas unchanged means that the
    // old tile still holds.
    EXPECT_EQ(carved.status, kCarveWritten);
    EXPECT_EQ(carved.data, nullptr);
    EXPECT_EQ(carved.size, 0);
}

TEST_F(CarvingOneTile, UprightBoxLeavesAHoleGrownByTheRadiusWithMitredCorners)
{
    struct Case
    {
        const char* name;
        float slope;
    };
    const Case cases[] = {{"flat floor", 0.0f}, {"sloped floor", 0.125f}};
    for (const Case& c : cases)
    {
        const std::vector<unsigned char> tile = FloorTile(c.slope);
        Carved carved;
        // Puts the box's underside at the floor height below its centre. With slope 0.125 that is
        // 0.5, so the box centre is at 1.0.
        const float boxY = 4.0f * c.slope + 0.5f;
        Carve(carved, tile, {Box(Vector3f(4.0f, boxY, 3.0f), Vector3f(1.0f, 0.5f, 0.5f))});
        ASSERT_EQ(carved.status, kCarveWritten) << c.name;
        ASSERT_NE(carved.data, nullptr) << c.name;
        ASSERT_TRUE(MoxelNav::NavTileDataIsSound(carved.data, carved.size)) << c.name;

        const MoxelNav::TileSections s = carved.Sections();
        const float grow = kRadius + 0.011f;
        // With grow = 0.261 the hole runs from 2.739 to 5.261 in x and from 2.239 to 3.761 in z.
        // It covers 2.522 * 1.522 = 3.838, which leaves about 60.162 of the 64.
        const float hx0 = 3.0f - grow, hx1 = 5.0f + grow, hz0 = 2.5f - grow, hz1 = 3.5f + grow;
        float area = 0.0f;
        for (int p = 0; p < s.header->polyCount; ++p)
            area += PolygonArea(s, p);
        // Rounded corners would remove about 0.058 less in total, far more than the tolerance, so
        // the area alone already proves the mitre.
        EXPECT_NEAR(area, 64.0f - (hx1 - hx0) * (hz1 - hz0), 2e-3f) << c.name;

        int corners = 0;
        for (int v = 0; v < s.header->vertCount; ++v)
        {
            const Vector3f p = Vertex(s, v);
            // The hole is shrunk by 1e-3 for this check, because vertices on its outline are
            // expected.
            EXPECT_FALSE(p.x > hx0 + 1e-3f && p.x < hx1 - 1e-3f && p.z > hz0 + 1e-3f && p.z < hz1 - 1e-3f)
                << c.name << ": vertex inside the hole";
            EXPECT_NEAR(p.y, c.slope * p.x, 1e-3f) << c.name << ": off the baked surface";
            for (float x : {hx0, hx1})
                for (float z : {hz0, hz1})
                    corners += std::fabs(p.x - x) < 1e-3f && std::fabs(p.z - z) < 1e-3f ? 1 : 0;
        }
        // A missing corner lowers the count and an unwelded duplicate raises it.
        EXPECT_EQ(corners, 4) << c.name;
        for (int i = 0; i < s.header->detailVertCount; ++i)
            EXPECT_NEAR(s.detailVerts[3 * i + 1], c.slope * s.detailVerts[3 * i], 1e-3f) << c.name;
        // Each polygon's detail triangles cover exactly the polygon.
        for (int p = 0; p < s.header->polyCount; ++p)
        {
            const MoxelNav::NavPoly& poly = s.polys[p];
            const MoxelNav::NavPolyDetail& detail = s.details[p];
            // Resolves a detail triangle index. Values below vertCount name the polygon's own
            // vertices, the rest count on from vertBase: in a quadrilateral, index 5 is detail
            // vertex vertBase + 1.
            const auto corner = [&](uint16_t index) {
                if (index < poly.vertCount)
                    return Vertex(s, poly.verts[index]);
                const float* v = s.detailVerts + 3 * (detail.vertBase + index - poly.vertCount);
                return Vector3f(v[0], v[1], v[2]);
            };
            float covered = 0.0f;
            for (int k = 0; k < detail.triCount; ++k)
            {
                const MoxelNav::NavDetailTri& tri = s.detailTris[detail.triBase + k];
                covered += 0.5f * XZWinding(corner(tri.v[0]), corner(tri.v[1]), corner(tri.v[2]));
            }
            // A gap between the triangles makes the sum too small and an overlap makes it too
            // large.
            EXPECT_NEAR(covered, PolygonArea(s, p), 1e-3f) << c.name << " polygon " << p;
        }
    }
}

TEST_F(CarvingOneTile, NewEdgesOnTheTileBorderBecomePortals)
{
    // A box straddling the +x border splits its edge there.
    Carved carved;
    Carve(carved, FloorTile(), {Box(Vector3f(8.0f, 0.5f, 4.0f), Vector3f(0.5f, 0.5f, 0.5f))});
    ASSERT_EQ(carved.status, kCarveWritten);
    ASSERT_TRUE(MoxelNav::NavTileDataIsSound(carved.data, carved.size));
    const MoxelNav::TileSections s = carved.Sections();
    int portals = 0;
    for (int p = 0; p < s.header->polyCount; ++p)
    {
        const MoxelNav::NavPoly& poly = s.polys[p];
        for (int j = 0; j < poly.vertCount; ++j)
        {
            const Vector3f a = Vertex(s, poly.verts[j]);
            const Vector3f b = Vertex(s, poly.verts[(j + 1) % poly.vertCount]);
            // The direction test follows the polygon winding, which runs along the +x border
            // towards smaller z. It also skips edges of zero length.
            if (std::fabs(a.x - 8.0f) < 0.01f && std::fabs(b.x - 8.0f) < 0.01f && b.z < a.z)
            {
                EXPECT_EQ(poly.neis[j], 0x8000) << p << " " << j;
                ++portals;
            }
            if (std::fabs(a.z) < 0.01f && std::fabs(b.z) < 0.01f && b.x > a.x)
            {
                EXPECT_EQ(poly.neis[j], 0x8002) << p << " " << j;
            }
            if (std::fabs(a.x) < 0.01f && std::fabs(b.x) < 0.01f && b.z > a.z)
            {
                EXPECT_EQ(poly.neis[j], 0x8004) << p << " " << j;
            }
        }
    }
    // The grown hole takes z from 3.239 to 4.761 out of the border, leaving one edge below it and
    // one above.
    EXPECT_EQ(portals, 2);
}

TEST_F(CarvingOneTile, CapsuleAndBoxCutTheirHolesInEitherOrder)
{
    CarveShape capsule = Box(Vector3f(2.0f, 1.0f, 6.0f), Vector3f(0.4f, 1.0f, 0.4f), NavMeshObstacle::kShapeCapsule);
    const CarveShape box = Box(Vector3f(6.0f, 0.5f, 2.0f), Vector3f(0.5f, 0.5f, 0.5f));
    const std::vector<unsigned char> tile = FloorTile();
    Carved first;
    Carved second;
    Carve(first, tile, {capsule, box});
    Carve(second, tile, {box, capsule});
    ASSERT_EQ(first.status, kCarveWritten);
    ASSERT_TRUE(MoxelNav::NavTileDataIsSound(first.data, first.size));
    ASSERT_TRUE(MoxelNav::NavTileDataIsSound(second.data, second.size));
    // Far apart, the two holes do not interact: both orders remove the
    // same area, the capsule's octagon and the box's square.
    const auto area = [](const Carved& carved) {
        const MoxelNav::TileSections s = carved.Sections();
        float sum = 0.0f;
        for (int p = 0; p < s.header->polyCount; ++p)
            sum += PolygonArea(s, p);
        return sum;
    };
    // The box hole is a square of side 1 + 2 * 0.261 = 1.522, about 2.316 in area.
    const float boxHole = std::pow(1.0f + 2.0f * (kRadius + 0.011f), 2.0f);
    // Areas are compared rather than bytes, so the two orders may split the floor into different
    // polygons.
    EXPECT_NEAR(area(first), area(second), 1e-3f);
    // The capsule's hole must be larger than its own ungrown circle of radius 0.4, about 0.503.
    // Together with the box hole this leaves less than about 61.18.
    EXPECT_LT(area(first), 64.0f - boxHole - 3.14159f * 0.4f * 0.4f);
}

class CarvedTileInAMesh : public NavMeshFixture
{
protected:
    // The mesh must use the tile size the tiles are built with, so that the tile at x index 1
    // starts at 8, where the carved one ends.
    CarvedTileInAMesh() : NavMeshFixture(TestNavParams(kTileSize)) {}
};

TEST_F(CarvedTileInAMesh, BorderPortalsOfCutPolygonsLinkToTheNeighbourTile)
{
    Carved carved;
    Carve(carved, FloorTile(), {Box(Vector3f(8.0f, 0.5f, 4.0f), Vector3f(0.5f, 0.5f, 0.5f))});
    ASSERT_EQ(carved.status, kCarveWritten);
    const int polyCount = carved.Sections().header->polyCount;
    // Recorded before addTile, because the bytes belong to the mesh afterwards.
    std::vector<bool> onEastBorder;
    for (int p = 0; p < polyCount; ++p)
    {
        const MoxelNav::NavPoly& poly = carved.Sections().polys[p];
        onEastBorder.push_back(std::count(poly.neis, poly.neis + poly.vertCount, 0x8000) > 0);
    }
    MoxelNav::NavPolyRef carvedRef = 0;
    ASSERT_EQ(MoxelNav::NavStatusSuccess,
              m_Mesh->addTile(carved.data, carved.size, MoxelNav::NavTileFreeData, 1, &carvedRef));
    // NavTileFreeData passed ownership to the mesh, so the destructor must find null here.
    carved.data = nullptr;

    GridTileLayout east;
    east.tileX = 1;
    east.tileSize = kTileSize;
    east.cells = 2;
    HeldTile eastTile{GridTile(east)};
    const MoxelNav::NavPolyRef eastRef = add(eastTile);

    int linked = 0;
    for (int p = 0; p < polyCount; ++p)
    {
        bool intoEast = false;
        // A polygon reference is the tile's reference with the polygon index in its low bits.
        // Masking the low 16 bits of the target leaves the tile part, which is compared with the
        // east tile.
        for (const MoxelNav::NavLink& link : linksOf(carvedRef | static_cast<MoxelNav::NavPolyRef>(p)))
            intoEast = intoEast || (link.target & ~MoxelNav::NavPolyRef{0xFFFF}) == eastRef;
        // Checked both ways: a border polygon must link east and an inner polygon must not.
        EXPECT_EQ(intoEast, onEastBorder[static_cast<size_t>(p)]) << p;
        linked += intoEast ? 1 : 0;
    }
    // The two border edges lie on opposite sides of the hole, so no single convex polygon can hold
    // both.
    EXPECT_EQ(linked, 2);
}
