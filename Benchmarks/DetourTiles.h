// Detour's own tile of a Recast tile, for the benchmarks that run Detour
// beside the navigation runtime on the same polygons: every polygon with
// flag 1 and Recast's area, its tree built.
#pragma once

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <cstring>
#include <utility>
#include <vector>

#include "Tools/NavTileWriter/RecastBake.h"

// The blob (Detour frees it with dtFree) and its size; null for a tile
// without polygons or one Detour refuses.
inline std::pair<unsigned char*, int> DetourTile(const RecastTile& tile, const RecastBakeSettings& settings)
{
    const rcPolyMesh& mesh = *tile.mesh;
    const rcPolyMeshDetail& detail = *tile.detail;
    std::vector<unsigned short> flags(static_cast<size_t>(mesh.npolys), 1);
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = flags.data();
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    params.tileX = tile.x;
    params.tileY = tile.y;
    rcVcopy(params.bmin, mesh.bmin);
    rcVcopy(params.bmax, mesh.bmax);
    params.cs = mesh.cs;
    params.ch = mesh.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (mesh.npolys == 0 || !dtCreateNavMeshData(&params, &data, &size))
        return {nullptr, 0};
    return {data, size};
}
