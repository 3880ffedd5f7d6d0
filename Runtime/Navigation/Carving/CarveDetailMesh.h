// A working copy of a baked tile's detail mesh, relative to the tile
// center, with per-polygon node trees over the detail triangles of large
// polygons, and the queries carving runs on it: triangles under a box and
// the surface height under a point.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Navigation/NavMesh/NavMeshTileFormat.h"
#include "Runtime/Numerics/Vector3.h"

struct DetailPolygonRecord
{
    // The polygon's own vertices followed by its extra detail vertices.
    int32_t vertexStart;
    int32_t vertexCount;
    int32_t triangleBase;
    int32_t triangleCount;
    int32_t nodeBase;
    int32_t nodeCount;  // 0: no tree, the triangles are scanned
};

// i >= 0: a leaf holding triangle i of its polygon; i < 0: an inner node
// whose subtree holds 1 - i nodes, itself included.
struct DetailNode
{
    Vector3f bmin;
    Vector3f bmax;
    int32_t i;
};

struct DetailMesh
{
    DetailMesh();

    DynamicArray<Vector3f> vertices;
    // Indices are relative to the polygon's vertex run.
    DynamicArray<MoxelNav::NavDetailTri> triangles;
    DynamicArray<DetailPolygonRecord> polygons;
    DynamicArray<DetailNode> nodes;
};

// Polygons with this many detail triangles or more get a node tree.
constexpr int kDetailTreeMinTriangles = 7;
constexpr int kDetailQueryBatch = 32;

// Copies the detail mesh of a tile that passed NavTileDataIsSound and builds
// the node trees.
void BuildDetailMesh(DetailMesh& mesh, const unsigned char* tile, const Vector3f& tileCenter);
// Appends the node tree over one polygon's triangles and records it.
void BuildDetailNodeTree(DetailMesh& mesh, int polygon);

class QueryDetailBVTreeCallback
{
public:
    virtual ~QueryDetailBVTreeCallback() = default;
    // triangles are absolute indices into the mesh's triangles.
    virtual void Process(const DetailMesh& mesh, const DetailPolygonRecord& polygon, const int32_t* triangles,
                         int count) = 0;
};

// Reports the polygon's triangles whose boxes meet the query box in x and
// z, in batches of at most kDetailQueryBatch.
void QueryDetailBVTree(const DetailMesh& mesh, const DetailPolygonRecord& polygon, const Vector3f& bmin,
                       const Vector3f& bmax, QueryDetailBVTreeCallback& callback);

// The height of the polygon's detail surface under position, else at the
// nearest edge of the triangles the query reports (those within 0.1 in x
// and z when the polygon has a tree); position.y when none is reported.
float PickDetailPolyHeight(const DetailMesh& mesh, int polygon, const Vector3f& position);
