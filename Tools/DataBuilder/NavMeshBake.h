// Baking a scene's navigation data from its triangles in world space: one
// Recast tile per tile address over the geometry's bounds, written in the
// engine's tile format; a height mesh of the walkable triangles with its
// node tree; and a drop link from each polygon whose ledge stands above
// lower ground. The same geometry and settings always give the same bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Tools/NavTileWriter/RecastBake.h"

// The link type of a drop down a ledge, passed on to the live connection.
constexpr uint16_t kDropLinkType = 1;
// Triangles per height-mesh leaf at most.
constexpr int kHeightMeshLeafTriangles = 4;
// What one bake may take: tiles in all, and cells a tile side with its border.
constexpr int kMaxBakeTiles = 4096;
constexpr int kMaxTileCellsPerSide = 4096;

struct NavMeshBakeGeometry
{
    std::vector<float> verts;  // three per vertex
    std::vector<int> tris;     // three per triangle
    // One Recast area per triangle (as BakeRecastTile takes them).
    std::vector<unsigned char> marks;

    // The box of the given local center and size under the matrix, each
    // face wound to face outwards.
    void AddBox(const Matrix4x4f& localToWorld, const Vector3f& center, const Vector3f& size, unsigned char mark);
    int TriangleCount() const { return static_cast<int>(tris.size() / 3); }
};

struct NavMeshBakeSettings
{
    RecastBakeSettings recast;
    bool heightMesh = false;
    // Drop links reach down at most this far; 0 bakes none.
    float maxDrop = 0.0f;
    uint8_t dropArea = 2;
};

// Fills the asset's tiles, parameters, height meshes and links. False, with
// the failure naming the tile, when Recast or the tile writer refuses one,
// and for geometry that is not finite or would take more than the bake may.
// recastTiles, when given, receives the Recast tile each stored tile was
// written from, in the same order.
bool BakeNavMesh(const NavMeshBakeGeometry& geometry, const NavMeshBakeSettings& settings, NavMeshData& data,
                 std::string& failure, std::vector<std::unique_ptr<RecastTile>>* recastTiles = nullptr);

// The walkable triangles (marked walkable and no steeper than the slope)
// as a height mesh with its node tree: leaves of up to
// kHeightMeshLeafTriangles triangles, depth first, inner nodes skipping
// their subtree.
HeightMeshData BuildHeightMesh(const NavMeshBakeGeometry& geometry, float maxSlopeDegrees);
