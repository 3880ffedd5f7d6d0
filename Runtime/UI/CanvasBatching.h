// Canvas batching: a canvas's element records ordered so that overlapping
// elements keep their order while elements of one material and texture
// become neighbours, cut into batches (one draw each) and written into
// "BatchedMesh" meshes in the root canvas's space, with every vertex colour
// already multiplied by the element colour, group alpha and canvas alpha.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/UI/UIVertex.h"

class Mesh;
class ShaderPropertyBlock;

namespace UI
{
enum CanvasMaskRole : int32_t
{
    kMaskRoleNone = 0,
    kMaskRoleMask = 1,
    kMaskRolePop = 2,
};

// One entry of a canvas's element list: a renderer's main or mask-pop
// record, or a placeholder standing for a nested canvas.
struct CanvasElementRecord
{
    CanvasElementRecord();

    int32_t material = 0;
    // Overrides the material's "_MainTex"; 0 for none.
    int32_t texture = 0;
    // Its own index, its mask's index for a pop record (-1 without one), 0
    // for a placeholder.
    int32_t ownerIndex = 0;
    // Element space to root-canvas space.
    Matrix4x4f matrix;
    // Of the vertex positions in element space; empty (min +inf, max -inf)
    // without vertices.
    MinMaxAABB localBounds;
    // The local bounds through the matrix, as a box in root-canvas space.
    Rectf canvasRect;
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    float groupAlpha = 1.0f;
    // Borrowed from the renderer; valid only between its sync and the batch
    // build that follows in the same update.
    const UIVertex* vertices = nullptr;
    int32_t vertexCount = 0;
    int32_t maskRole = kMaskRoleNone;
    uint8_t nestedCanvas = 0;
};

// One mesh of a canvas's batches: a sub-mesh, a material and an optional
// texture override per batch.
struct CanvasBatchMesh
{
    CanvasBatchMesh();
    ~CanvasBatchMesh();
    CanvasBatchMesh(CanvasBatchMesh&&) noexcept;
    CanvasBatchMesh& operator=(CanvasBatchMesh&&) noexcept;

    std::vector<int32_t> materials;
    // Null for a batch without a texture override.
    std::vector<std::unique_ptr<ShaderPropertyBlock>> propertyBlocks;
    Mesh* mesh = nullptr;
    // 1 where the next child canvas is drawn in place of the batch.
    std::vector<uint8_t> nestedFlags;

    int GetBatchCount() const { return static_cast<int>(materials.size()); }
};

using CanvasBatchMeshMap = std::map<uint32_t, CanvasBatchMesh>;

// Every 4 vertices of an element make one quad.
inline constexpr int kCanvasVerticesPerQuad = 4;
// Every index of a batch mesh is 16 bits.
inline constexpr int kMaxCanvasBatchMeshVertices = 65535;
// A layer mixing materials stops growing at this many members.
inline constexpr int kMaxMixedLayerMembers = 8;
inline constexpr char kCanvasVertexLimitError[] =
    "Canvas element contains more than %d vertices. This is not supported";

// How colours reach the batch meshes: the canvas alpha, and whether the
// engine renders in linear space (colours converted from gamma).
struct CanvasBatchColors
{
    float canvasAlpha = 1.0f;
    bool linearColorSpace = false;
};

// Boxes in the canvas's spaces: empty is min +inf, max -inf.
MinMaxAABB EmptyCanvasBounds();
void ExtendCanvasBounds(MinMaxAABB& box, const Vector3f& point);
bool IsEmptyCanvasBounds(const MinMaxAABB& box);
// Centre and half-size; all zero for an empty box.
AABB CanvasBoundsAsAABB(const MinMaxAABB& box);

// Rebuilds the map from `count` records: every previous mesh is destroyed
// (entries stay, empty), entry 0 always gets a fresh mesh, and batches go
// into as many meshes as their vertices need.
void BuildCanvasBatches(const CanvasElementRecord* records, int count, CanvasBatchMeshMap& meshes,
                        const CanvasBatchColors& colors);
// The drawable records (placeholders included), ordered, into `out`, which
// holds room for `count`; returns how many.
int SortCanvasElements(const CanvasElementRecord* records, int count, CanvasElementRecord* out);
// The mesh's bounds; false for an entry without a mesh.
bool GetBatchMeshBounds(const CanvasBatchMesh& batchMesh, AABB& bounds);
// Destroys the entry's mesh and property blocks and empties its arrays.
void ClearBatchMesh(CanvasBatchMesh& batchMesh);
}  // namespace UI
