// The tile writer of the bake: one tile's polygons and detail triangles
// become a version-16 navigation tile blob. A build-time library (the data
// builder, tests and benchmarks link it, the player never does).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct rcPolyMesh;
struct rcPolyMeshDetail;

struct NavTileSource
{
    struct Polygon
    {
        std::vector<uint16_t> verts;
        // Per edge as in the blob: 0 wall, index + 1, 0x8000 | side.
        std::vector<uint16_t> neis;
        uint8_t area = 0;
    };
    // The polygon's extra detail vertices (world) and triangles; indices
    // below the polygon's vertex count name its own vertices.
    struct Detail
    {
        std::vector<float> verts;
        std::vector<std::array<uint8_t, 3>> tris;
    };

    int tileX = 0;
    int tileY = 0;
    // Bounds in x and z; the writer takes y from the vertices.
    float bmin[3] = {0.0f, 0.0f, 0.0f};
    float bmax[3] = {0.0f, 0.0f, 0.0f};
    float cellSize = 0.1f;
    std::vector<float> verts;  // world units, three per vertex
    std::vector<Polygon> polys;
    // One per polygon; a polygon without its record is fanned from its
    // first vertex.
    std::vector<Detail> details;
    bool withTree = true;
};

// Flags are 1 << area; bvQuantFactor is 1 / cellSize; unread bytes are 0.
// Empty when the source does not fit the format (a polygon of more than six
// vertices, an area above 31, an index out of range).
std::vector<unsigned char> WriteNavTile(const NavTileSource& source);

// One Recast tile (cell units, Recast's border directions, walkable area
// 63) as a tile source in world units and the engine's codes. False for an
// area mark between 32 and 62, which has no engine area.
bool NavTileSourceFromRecast(const rcPolyMesh& mesh, const rcPolyMeshDetail& detail, int tileX, int tileY,
                             NavTileSource& source);
