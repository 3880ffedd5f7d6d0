// Baking one navigation tile from a triangle soup with Recast, for the
// build-time tools: the polygon mesh and the detail mesh of the tile's
// cell, with a border so that its edges meet the neighbouring tiles.
#pragma once

#include <memory>
#include <vector>

struct rcPolyMesh;
struct rcPolyMeshDetail;

struct RecastBakeSettings
{
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float agentHeight = 2.0f;
    float agentRadius = 0.3f;
    float agentClimb = 0.4f;
    float maxSlopeDegrees = 45.0f;
    // Tile edge in cells; the tile (x, y) covers [x, x + 1) * tileCells * cellSize.
    int tileCells = 64;
    float tileOriginY = -10.0f;
    float tileTopY = 10.0f;
    // Smallest region kept and largest region merged into a neighbour, in cells.
    int minRegionArea = 8 * 8;
    int mergeRegionArea = 20 * 20;
};

struct RecastTile
{
    RecastTile();
    ~RecastTile();
    RecastTile(RecastTile&&) noexcept;
    RecastTile& operator=(RecastTile&&) noexcept;

    rcPolyMesh* mesh = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    int x = 0;
    int y = 0;
};

// Null when Recast fails; a tile without walkable ground has no polygons.
// marks, when given, holds one Recast area per triangle for the triangles
// flat enough to walk on: RC_WALKABLE_AREA, an area below 32, or
// RC_NULL_AREA for geometry that blocks without being walked on.
std::unique_ptr<RecastTile> BakeRecastTile(const std::vector<float>& verts, const std::vector<int>& tris,
                                           const RecastBakeSettings& settings, int tileX, int tileY,
                                           const std::vector<unsigned char>& marks = {});
