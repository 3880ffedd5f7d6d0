// Rebuilding one navmesh tile with the obstacles that touch it cut out:
// footprints grown by the agent radius are subtracted from the baked
// polygons, new vertices take their heights from the baked detail mesh,
// the new polygons get detail meshes clipped from the baked ones, and
// edges on the tile border become portals again. Runs on a worker thread
// and touches only its inputs and its output.
#pragma once

#include <cstdint>

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Navigation/Carving/CarveDetailMesh.h"
#include "Runtime/Navigation/Carving/DynamicMesh.h"
#include "Runtime/Navigation/NavMeshObstacle.h"

enum CarveStatus : int
{
    // New bytes were written, or none when no polygon is left.
    kCarveWritten = 0,
    // Nothing was cut: the baked tile stands.
    kCarveUnchanged = 1,
    // The baked bytes are not a tile, or the cut tile would not fit the
    // format's 16-bit indices.
    kCarveFailed = 2,
};

// The detail mesh of one cut polygon, in world positions.
struct ClippedDetailMesh
{
    ClippedDetailMesh() : vertices(kMemTempAllocId), triangles(kMemTempAllocId) {}
    int32_t polygon = -1;
    DynamicArray<Vector3f> vertices;
    DynamicArray<uint16_t> triangles;  // three indices per triangle
    bool indexOverflow = false;
};

// One hull per connected group of baked polygons whose detail surface the
// obstacle prism reaches; each hull lists the polygons of its group.
void BuildDetailHulls(DynamicArray<DynamicMesh::DetailHull>& hulls, const DynamicArray<Plane>& obstaclePlanes,
                      const Vector3f& queryMin, const Vector3f& queryMax, const DetailMesh& detail,
                      const unsigned char* tile);

// Detail meshes for the cut polygons whose outline differs from their
// source polygon's, clipped from the source polygon's detail triangles.
void ClipDetailMeshes(DynamicArray<ClippedDetailMesh>& clipped, const DynamicMesh& mesh, const DetailMesh& detail,
                      const Vector3f& tileCenter, float tolerance);

// The polygons of a tile with the shapes cut out, before their detail
// meshes are clipped and the tile is written; positions are relative to
// the tile center.
struct CutTile
{
    explicit CutTile(float tileSize);
    DetailMesh detail;
    DynamicMesh mesh;
    Vector3f center{0.0f, 0.0f, 0.0f};
};

// CarveTile up to the finalized cut mesh, with its status: written with
// polygons left means the mesh is ready to be written. The baked bytes
// must be a tile that addTile accepted.
CarveStatus CutTilePolygons(CutTile& cut, const unsigned char* baked, int bakedSize, int shapeCount,
                            const CarveShape* shapes, float walkableHeight, float walkableRadius);

// The baked bytes must be a tile that addTile accepted. outData (from the
// navigation runtime's allocation hook, owned by the caller) and outSize
// are set only when bytes are written.
CarveStatus CarveTile(unsigned char*& outData, int& outSize, const unsigned char* baked, int bakedSize, int shapeCount,
                      const CarveShape* shapes, float walkableHeight, float walkableRadius, float tileSize);
