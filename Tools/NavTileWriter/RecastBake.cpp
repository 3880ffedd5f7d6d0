// The Recast pipeline for one tile: rasterise, filter, build the compact
// field, erode by the agent radius, regions, contours, polygons, detail.
#include "Tools/NavTileWriter/RecastBake.h"

#include <recastnavigation/Recast.h>

#include <cmath>
#include <utility>

#include "Runtime/Core/Assert.h"

namespace
{
// Scope guard for a Recast object, so that each early return in BakeRecastTile frees what was
// built up to then. A failed allocation leaves value null, which Recast's free functions accept.
// Don't copy a guard: both copies would free the same object.
template <class T, void (*Free)(T*)> struct RecastOwned
{
    T* value;
    ~RecastOwned() { Free(value); }
};
}  // namespace

RecastTile::RecastTile() = default;

// A tile that was moved from, or whose bake stopped before the meshes were allocated, arrives here
// with null pointers, and freeing null does nothing.
RecastTile::~RecastTile()
{
    rcFreePolyMesh(mesh);
    rcFreePolyMeshDetail(detail);
}

// The source is left with null meshes, so exactly one of the two destructors frees them.
RecastTile::RecastTile(RecastTile&& other) noexcept
    : mesh(std::exchange(other.mesh, nullptr)), detail(std::exchange(other.detail, nullptr)), x(other.x), y(other.y)
{}

// Swapping hands this tile's old meshes to other, whose destructor frees them, and keeps
// self-assignment harmless. x and y are copied, not swapped, so afterwards other's coordinates no
// longer belong to the meshes it holds.
RecastTile& RecastTile::operator=(RecastTile&& other) noexcept
{
    std::swap(mesh, other.mesh);
    std::swap(detail, other.detail);
    x = other.x;
    y = other.y;
    return *this;
}

std::unique_ptr<RecastTile> BakeRecastTile(const std::vector<float>& verts, const std::vector<int>& tris,
                                           const RecastBakeSettings& settings, int tileX, int tileY,
                                           const std::vector<unsigned char>& marks)
{
    rcContext context(false);
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.maxSlopeDegrees;
    // Height and radius round up and climb rounds down, so a partial cell never lets the agent
    // through a lower gap, closer to a wall or up a higher step than the settings allow. The
    // defaults give 2.0 / 0.05 = 40 cells of height, 0.4 / 0.05 = 8 of climb and 0.3 / 0.1 = 3 of
    // radius.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    // A length of 12 world units turned into cells, 120 at the default cell size.
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = settings.minRegionArea;
    config.mergeRegionArea = settings.mergeRegionArea;
    // The tile format takes no polygon of more than six vertices.
    config.maxVertsPerPoly = 6;
    config.tileSize = settings.tileCells;
    // Erosion eats walkableRadius cells inwards from the edge of the field as if a wall stood
    // there. The border moves that false wall outside the tile, with three cells to spare. With
    // the defaults it is 3 + 3 = 6 cells, and the field is 64 + 2 * 6 = 76 cells wide.
    config.borderSize = config.walkableRadius + 3;
    config.width = config.tileSize + config.borderSize * 2;
    config.height = config.width;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    const float tileWorld = settings.tileCells * config.cs;
    const float pad = config.borderSize * config.cs;
    // The bounds cover the tile and its border in x and z; y has no border. With the defaults tile
    // 0 spans -0.6 to 7.0 and tile 1 spans 5.8 to 13.4, so both see the same geometry around their
    // common edge at 6.4.
    config.bmin[0] = tileX * tileWorld - pad;
    config.bmin[1] = settings.tileOriginY;
    config.bmin[2] = tileY * tileWorld - pad;
    config.bmax[0] = (tileX + 1) * tileWorld + pad;
    config.bmax[1] = settings.tileTopY;
    config.bmax[2] = (tileY + 1) * tileWorld + pad;

    const int vertCount = static_cast<int>(verts.size() / 3);
    const int triCount = static_cast<int>(tris.size() / 3);
    RecastOwned<rcHeightfield, rcFreeHeightField> field{rcAllocHeightfield()};
    if (field.value == nullptr || !rcCreateHeightfield(&context, *field.value, config.width, config.height, config.bmin,
                                                       config.bmax, config.cs, config.ch))
        return nullptr;
    // Zero is RC_NULL_AREA. The marking below changes only triangles within the slope limit, so
    // steeper ones stay unwalkable but are still rasterised as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, verts.data(), vertCount, tris.data(), triCount,
                            areas.data());
    if (!marks.empty())
    {
        MOXEL_ASSERT(marks.size() == areas.size());
        // A mark replaces only the default walkable area, so a steep triangle stays unwalkable
        // whatever its mark says. Marks are matched to triangles by index, hence the equal sizes.
        for (size_t i = 0; i < areas.size(); ++i)
        {
            if (areas[i] == RC_WALKABLE_AREA)
                areas[i] = marks[i];
        }
    }
    if (!rcRasterizeTriangles(&context, verts.data(), vertCount, tris.data(), areas.data(), triCount, *field.value,
                              config.walkableClimb))
        return nullptr;
    // The order matters: this filter makes low obstacles such as kerbs walkable again, and run
    // after the ledge filter it could bring back spans that one had cleared. All three must come
    // before the compact field, which is built from the walkable spans that remain.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *field.value);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *field.value);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *field.value);

    RecastOwned<rcCompactHeightfield, rcFreeCompactHeightfield> compact{rcAllocCompactHeightfield()};
    // Each step works on the result of the one before, and the first failure skips the rest.
    // Erosion has to precede the distance field, and the regions are grown from that field.
    if (compact.value == nullptr ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *field.value,
                                   *compact.value) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *compact.value) ||
        !rcBuildDistanceField(&context, *compact.value) ||
        !rcBuildRegions(&context, *compact.value, config.borderSize, config.minRegionArea, config.mergeRegionArea))
        return nullptr;
    RecastOwned<rcContourSet, rcFreeContourSet> contours{rcAllocContourSet()};
    if (contours.value == nullptr ||
        !rcBuildContours(&context, *compact.value, config.maxSimplificationError, config.maxEdgeLen, *contours.value))
        return nullptr;
    // The tile owns both meshes from the moment they are assigned, so a failure below frees them
    // through its destructor.
    auto tile = std::make_unique<RecastTile>();
    tile->x = tileX;
    tile->y = tileY;
    tile->mesh = rcAllocPolyMesh();
    tile->detail = rcAllocPolyMeshDetail();
    if (tile->mesh == nullptr || tile->detail == nullptr ||
        !rcBuildPolyMesh(&context, *contours.value, config.maxVertsPerPoly, *tile->mesh) ||
        !rcBuildPolyMeshDetail(&context, *tile->mesh, *compact.value, config.detailSampleDist,
                               config.detailSampleMaxError, *tile->detail))
        return nullptr;
    return tile;
}
