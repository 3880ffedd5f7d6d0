// Floors baked by Recast for the navigation benchmarks: a triangle soup of
// quads and boxes, the 64-tile floor with pillars, and its tiles written
// both by the tile writer (ours) and by dtCreateNavMeshData (Detour's).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "DetourTiles.h"
#include "Tools/NavTileWriter/NavTileWriter.h"
#include "Tools/NavTileWriter/RecastBake.h"

struct Soup
{
    std::vector<float> verts;
    std::vector<int> tris;

    int vertex(float x, float y, float z)
    {
        for (float coordinate : {x, y, z})
            verts.push_back(coordinate);
        return static_cast<int>(verts.size() / 3) - 1;
    }
    void quad(float x0, float z0, float x1, float z1, float y)
    {
        const int a = vertex(x0, y, z0), b = vertex(x0, y, z1), c = vertex(x1, y, z1), d = vertex(x1, y, z0);
        tris.insert(tris.end(), {a, b, c, a, c, d});
    }
    void box(float x0, float z0, float x1, float z1, float height)
    {
        quad(x0, z0, x1, z1, height);
        const float corners[4][2] = {{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}};
        for (int i = 0; i < 4; ++i)
        {
            const float* p = corners[i];
            const float* q = corners[(i + 1) % 4];
            const int a = vertex(p[0], 0, p[1]), b = vertex(q[0], 0, q[1]), c = vertex(q[0], height, q[1]),
                      d = vertex(p[0], height, p[1]);
            tris.insert(tris.end(), {a, b, c, a, c, d});
        }
    }
};

// 8 x 8 tiles of the default settings (51.2 m square) with a 1 m pillar
// every 4 m.
constexpr int kPillarFloorTilesPerSide = 8;
constexpr float kPillarFloorSize = 51.2f;

inline Soup PillarFloorSoup()
{
    Soup soup;
    soup.quad(0, 0, kPillarFloorSize, kPillarFloorSize, 0);
    for (float x = 2.0f; x < 50.0f; x += 4.0f)
    {
        for (float z = 2.0f; z < 50.0f; z += 4.0f)
            soup.box(x, z, x + 1, z + 1, 2);
    }
    return soup;
}

struct BakedFloor
{
    std::vector<std::unique_ptr<RecastTile>> recast;
    std::vector<std::vector<unsigned char>> ours;  // the tile writer's blobs, empty for a tile without polygons
    std::vector<std::pair<unsigned char*, int>> detour;
};

// Bakes tiles (0, 0) to (tilesPerSide - 1, tilesPerSide - 1) of the soup.
inline void BakeFloor(const Soup& soup, const RecastBakeSettings& settings, int tilesPerSide, BakedFloor& floor)
{
    for (int y = 0; y < tilesPerSide; ++y)
    {
        for (int x = 0; x < tilesPerSide; ++x)
        {
            std::unique_ptr<RecastTile> tile = BakeRecastTile(soup.verts, soup.tris, settings, x, y);
            if (tile == nullptr)
                continue;
            NavTileSource source;
            NavTileSourceFromRecast(*tile->mesh, *tile->detail, x, y, source);
            floor.ours.push_back(tile->mesh->npolys > 0 ? WriteNavTile(source) : std::vector<unsigned char>{});
            floor.detour.push_back(DetourTile(*tile, settings));
            floor.recast.push_back(std::move(tile));
        }
    }
}
