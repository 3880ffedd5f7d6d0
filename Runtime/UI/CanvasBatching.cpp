// Canvas batching: ordering the element records by overlap layers, cutting
// them into batches and writing the batches into the canvas's meshes.
#include "Runtime/UI/CanvasBatching.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Support/LogMessageOnce.h"
#include "Runtime/Textures/Texture.h"

namespace UI
{
namespace
{
// Marks a record that gets no place in the drawing order; real keys are 0 or one more than a
// layer's highest owner index.
constexpr int kLeftOut = -1;
constexpr uint32_t kBatchedMeshHideFlags = 61;
constexpr int kAwakeFromCode = 4;
// At or below this length a matrix's first column is not divided by, so a collapsed element does
// not turn its normals into infinities.
constexpr float kNormalScaleEpsilon = 1e-6f;
// Used both to size the mesh and to mark it dirty, so it has to name each channel that
// WriteRecordVertices writes.
constexpr uint32_t kCanvasVertexChannels = MeshChannelBit(kMeshChannelPosition) | MeshChannelBit(kMeshChannelNormal) |
                                           MeshChannelBit(kMeshChannelColor) | MeshChannelBit(kMeshChannelUV0) |
                                           MeshChannelBit(kMeshChannelUV1) | MeshChannelBit(kMeshChannelTangent);
constexpr int kIndicesPerQuad = 6;

bool HasVertices(const CanvasElementRecord& record) { return record.vertices != nullptr && record.vertexCount > 0; }

// A nested canvas's record stays in even without vertices or a material, because it holds that
// canvas's place among the batches. An ordinary record needs both.
bool IsLeftOut(const CanvasElementRecord& record)
{
    return record.nestedCanvas == 0 && (!HasVertices(record) || record.material == 0);
}

// Records alike in both values can share one batch, since a batch carries a single material and a
// single texture, taken from its first record.
bool SameLook(const CanvasElementRecord& a, const CanvasElementRecord& b)
{
    return a.material == b.material && a.texture == b.texture;
}

// Touching edges overlap; a NaN edge overlaps nothing.
bool RectsOverlap(const Rectf& a, const Rectf& b)
{
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

// Works on edges, as the rects store sizes: (0, 0, 10, 10) with (20, 5, 10, 10) gives (0, 0, 30,
// 15), gap included.
Rectf UnionRect(const Rectf& a, const Rectf& b)
{
    const float minX = std::min(a.x, b.x);
    const float minY = std::min(a.y, b.y);
    const float maxX = std::max(a.x + a.width, b.x + b.width);
    const float maxY = std::max(a.y + a.height, b.y + b.height);
    return Rectf{minX, minY, maxX - minX, maxY - minY};
}

// A run of consecutive records compared as a group. A plain layer holds one look or a single
// nested canvas; a mixed one holds several looks and is capped in size. The union rect can cover
// gaps between members, so a hit on it is only a quick first test, and ComputeKey then asks the
// members one by one.
struct OverlapLayer
{
    std::vector<int> members;
    int ownerMax = 0;
    Rectf unionRect;
    bool mixed = false;
};

// The record's key against the layers; `currentLayer` (or -1) takes part
// only when it is mixed.
int ComputeKey(const CanvasElementRecord* records, int x, const std::vector<OverlapLayer>& layers, int currentLayer)
{
    const CanvasElementRecord& record = records[x];
    if (IsLeftOut(record))
        return kLeftOut;
    // Newest layer first, and the first hit decides the key; older layers are then not looked at.
    for (int l = static_cast<int>(layers.size()) - 1; l >= 0; --l)
    {
        const OverlapLayer& layer = layers[static_cast<size_t>(l)];
        if (l == currentLayer && !layer.mixed)
            continue;
        // Only layers with an ownerMax of at most x count, which keeps the returned key at x + 1
        // or lower.
        if (layer.ownerMax > x || !RectsOverlap(layer.unionRect, record.canvasRect))
            continue;
        if (!layer.mixed)
        {
            // The members of a plain layer look alike, so the first one speaks for them all. A
            // record with that look needs no higher key: it may join their batch, and the stable
            // sort keeps it behind them.
            const int first = layer.members.front();
            if (first == x || (record.nestedCanvas == 0 && SameLook(records[first], record)))
                continue;
        }
        for (int member : layer.members)
        {
            // One more than the layer's highest owner index puts this record after what it covers.
            // With an ownerMax of 4 the key is 5.
            if (RectsOverlap(records[member].canvasRect, record.canvasRect))
                return layer.ownerMax + 1;
        }
    }
    return 0;
}

// A range of the sorted records that becomes one submesh. The count is 64-bit so that adding up
// many records cannot overflow before it is checked against the mesh limit.
struct CanvasBatch
{
    int64_t vertexCount = 0;
    int firstRecord = 0;
    int recordCount = 0;
    bool drawable = false;
};

// Only neighbours in the sorted order are merged: looks X, X, Y, X make three batches. A nested
// canvas is a batch of its own, which also ends the run before it, so nothing is drawn across its
// place.
std::vector<CanvasBatch> CutIntoBatches(const CanvasElementRecord* ordered, int count)
{
    std::vector<CanvasBatch> batches;
    for (int i = 0; i < count;)
    {
        CanvasBatch batch;
        batch.firstRecord = i;
        batch.drawable = ordered[i].nestedCanvas == 0;
        int end = i + 1;
        if (batch.drawable)
        {
            while (end < count && ordered[end].nestedCanvas == 0 && SameLook(ordered[end], ordered[i]))
                ++end;
        }
        batch.recordCount = end - i;
        for (int r = i; r < end; ++r)
            batch.vertexCount += HasVertices(ordered[r]) ? ordered[r].vertexCount : 0;
        batches.push_back(batch);
        i = end;
    }
    return batches;
}

// Byte colour components to linear values, for the vertex loop.
const std::array<float, 256>& GammaByteToLinear()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (int i = 0; i < 256; ++i)
            values[static_cast<size_t>(i)] = GammaToLinearSpace(static_cast<float>(i) / 255.0f);
        return values;
    }();
    return table;
}

// Clamps first, then adds a half to round to nearest: 0.5 gives 127.5 + 0.5, so 128.
uint8_t ToByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Rounds the canvas alpha to steps of 1/255, so 0.5 becomes 128/255. Values outside 0 to 1 wrap as
// a byte does instead of clamping: 2.0 scales to 510, which leaves 254. Adding 256 before the
// integer remainder keeps negative input positive, and a non-finite alpha counts as 0.
float QuantiseAlpha(float canvasAlpha)
{
    const float scaled = std::floor(canvasAlpha * 255.0f + 0.5f);
    if (!std::isfinite(scaled))
        return 0.0f;
    return static_cast<float>(static_cast<int64_t>(std::fmod(scaled, 256.0f) + 256.0) % 256) / 255.0f;
}

// One record's vertices into `out` in root-canvas space.
void WriteRecordVertices(const CanvasElementRecord& record, float alphaScale, bool linear, UIVertex* out,
                         MinMaxAABB& box)
{
    ColorRGBAf color = record.color;
    if (linear)
    {
        // The tint is converted once per record and the vertex colours through the table, so in
        // linear mode both factors are linear before they are multiplied. Alpha is not converted
        // in either.
        color.r = GammaToLinearSpace(color.r);
        color.g = GammaToLinearSpace(color.g);
        color.b = GammaToLinearSpace(color.b);
    }
    const float multiplier[4] = {color.r, color.g, color.b, color.a * alphaScale * record.groupAlpha};

    Matrix4x4f normalMatrix = record.matrix;
    // The first column's length stands for the matrix's scale. Dividing it out keeps normals and
    // tangents at their own length under a uniform scale: at scale 2, a normal of (0, 0, -1) stays
    // (0, 0, -1). Positions still use the full matrix.
    const Vector3f firstColumn(record.matrix.Get(0, 0), record.matrix.Get(1, 0), record.matrix.Get(2, 0));
    const float scale =
        std::sqrt(firstColumn.x * firstColumn.x + firstColumn.y * firstColumn.y + firstColumn.z * firstColumn.z);
    if (scale > kNormalScaleEpsilon)
    {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                normalMatrix.Get(row, column) /= scale;
    }
    const std::array<float, 256>& toLinear = GammaByteToLinear();
    for (int v = 0; v < record.vertexCount; ++v)
    {
        const UIVertex& in = record.vertices[v];
        UIVertex& written = out[v];
        written.position = record.matrix.MultiplyPoint3(in.position);
        written.normal = normalMatrix.MultiplyVector3(in.normal);
        const Vector3f tangent = normalMatrix.MultiplyVector3(Vector3f(in.tangent.x, in.tangent.y, in.tangent.z));
        // The fourth component is not part of the direction, so it passes through without the
        // matrix.
        written.tangent = Vector4f(tangent.x, tangent.y, tangent.z, in.tangent.w);
        written.uv0 = in.uv0;
        written.uv1 = in.uv1;
        const float r = linear ? toLinear[in.color.r] : static_cast<float>(in.color.r) / 255.0f;
        const float g = linear ? toLinear[in.color.g] : static_cast<float>(in.color.g) / 255.0f;
        const float b = linear ? toLinear[in.color.b] : static_cast<float>(in.color.b) / 255.0f;
        const float a = static_cast<float>(in.color.a) / 255.0f;
        written.color = ColorRGBA32(ToByte(r * multiplier[0]), ToByte(g * multiplier[1]), ToByte(b * multiplier[2]),
                                    ToByte(a * multiplier[3]));
        ExtendCanvasBounds(box, written.position);
    }
}

// Lets the vertex loop write whole UIVertex structs straight into the mesh. That holds only while
// the mesh lays its channels out exactly like the struct, which the asserts test through the
// stride and the tangent's offset. Call it after the resize, which sets the storage the pointer
// refers to.
UIVertex* WritableCanvasVertices(Mesh& mesh)
{
    VertexData& data = mesh.GetWritableVertexData();
    MOXEL_ASSERT(data.GetVertexCount() == 0 || data.GetChannelStride(kMeshChannelPosition) == sizeof(UIVertex));
    MOXEL_ASSERT(data.GetVertexCount() == 0 ||
                 data.GetChannelPointer(kMeshChannelTangent) ==
                     data.GetChannelPointer(kMeshChannelPosition) + offsetof(UIVertex, tangent));
    return reinterpret_cast<UIVertex*>(data.GetChannelPointer(kMeshChannelPosition));
}

int MainTexNameID()
{
    // Looked up on the first call and kept for the later ones.
    static const int s_MainTex = GetPropertyNameIndex("_MainTex");
    return s_MainTex;
}

// Turns a range of batches into one mesh, with batch b as submesh b and as entry b of the
// materials, property blocks and nested flags. Those indices must stay in step, so a nested canvas
// still takes up a submesh, one without indices.
void BuildBatchMesh(const CanvasElementRecord* ordered, const CanvasBatch* batches, int batchCount,
                    CanvasBatchMesh& batchMesh, const CanvasBatchColors& colors)
{
    Mesh& mesh = *batchMesh.mesh;
    int64_t total = 0;
    for (int i = 0; i < batchCount; ++i)
        total += batches[i].vertexCount;
    // BuildCanvasBatches starts a new mesh before the limit is passed, so from there this is
    // reached only by a batch that is too large by itself. No geometry is written for it.
    if (total > kMaxCanvasBatchMeshVertices)
    {
        LogError(FormatString(kCanvasVertexLimitError, kMaxCanvasBatchMeshVertices).c_str());
    }
    else
    {
        const int vertexCount = static_cast<int>(total);
        mesh.ResizeVertices(vertexCount, kCanvasVertexChannels);
        mesh.SetSubMeshCount(batchCount, false);
        UIVertex* vertices = WritableCanvasVertices(mesh);
        const float alphaScale = QuantiseAlpha(colors.canvasAlpha);
        MinMaxAABB meshBox = EmptyCanvasBounds();
        std::vector<uint16_t> indices;
        // The running start of the next record's vertices, counted across all batches of the mesh,
        // since the submeshes share one vertex buffer.
        int offset = 0;
        for (int b = 0; b < batchCount; ++b)
        {
            const CanvasBatch& batch = batches[b];
            indices.clear();
            AABB batchBounds = kZeroAABB;
            if (batch.drawable)
            {
                MinMaxAABB batchBox = EmptyCanvasBounds();
                for (int r = batch.firstRecord; r < batch.firstRecord + batch.recordCount; ++r)
                {
                    const CanvasElementRecord& record = ordered[r];
                    if (!HasVertices(record))
                        continue;
                    WriteRecordVertices(record, alphaScale, colors.linearColorSpace, vertices + offset, batchBox);
                    // Whole quads of this record only, so no index reaches
                    // another record's vertices.
                    for (int v = 0; v + kCanvasVerticesPerQuad <= record.vertexCount; v += kCanvasVerticesPerQuad)
                    {
                        // Indices count from the start of the mesh and are 16-bit, so the vertex
                        // limit must not go above 65536. A quad starting at vertex 8 gives the
                        // triangles 8, 9, 10 and 10, 11, 8.
                        const auto q = static_cast<uint16_t>(offset + v);
                        const uint16_t quad[kIndicesPerQuad] = {q,
                                                                static_cast<uint16_t>(q + 1),
                                                                static_cast<uint16_t>(q + 2),
                                                                static_cast<uint16_t>(q + 2),
                                                                static_cast<uint16_t>(q + 3),
                                                                q};
                        indices.insert(indices.end(), quad, quad + kIndicesPerQuad);
                    }
                    offset += record.vertexCount;
                }
                // An empty box has its minimum at plus infinity, and feeding that in as a point
                // would push the mesh box's maximum to infinity.
                if (!IsEmptyCanvasBounds(batchBox))
                {
                    ExtendCanvasBounds(meshBox, batchBox.min);
                    ExtendCanvasBounds(meshBox, batchBox.max);
                }
                batchBounds = CanvasBoundsAsAABB(batchBox);
            }
            // The batch's box is known here; the mesh need not walk its indices for it.
            mesh.SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), b, kMeshTopologyTriangles,
                            Mesh::kIndices16Bit | Mesh::kIndicesNoBounds);
            mesh.SetSubMeshBounds(b, batchBounds);
        }
        mesh.SetBounds(CanvasBoundsAsAABB(meshBox));
        mesh.SetChannelsDirty(kCanvasVertexChannels, true);
    }

    batchMesh.materials.assign(static_cast<size_t>(batchCount), 0);
    // Blocks start out null and stay so for nested canvases and for batches whose texture ID does
    // not resolve to a texture.
    batchMesh.propertyBlocks.resize(static_cast<size_t>(batchCount));
    batchMesh.nestedFlags.assign(static_cast<size_t>(batchCount), 0);
    for (int b = 0; b < batchCount; ++b)
    {
        const CanvasBatch& batch = batches[b];
        if (!batch.drawable)
        {
            batchMesh.nestedFlags[static_cast<size_t>(b)] = 1;
            continue;
        }
        // Any record of the batch would do here, since CutIntoBatches grouped them by equal
        // material and texture.
        const CanvasElementRecord& first = ordered[batch.firstRecord];
        batchMesh.materials[static_cast<size_t>(b)] = first.material;
        if (const Texture* texture = DynamicObjectCast<Texture>(Object::IDToPointer(first.texture)))
        {
            auto block = std::make_unique<ShaderPropertyBlock>();
            block->AddTexture(MainTexNameID(), texture->GetDimension(), first.texture);
            batchMesh.propertyBlocks[static_cast<size_t>(b)] = std::move(block);
        }
    }
}

// False, logged once, in an engine made without the mesh class.
bool EnsureMesh(CanvasBatchMesh& batchMesh)
{
    if (batchMesh.mesh != nullptr)
        return true;
    batchMesh.mesh = CreateMeshFromCode(kAwakeFromCode, kMemBaseObjectId);
    if (batchMesh.mesh == nullptr)
    {
        LogMessageOnce("Canvas batches need meshes, and this engine cannot make them; canvases draw nothing.",
                       kLogModeError, 0);
        return false;
    }
    batchMesh.mesh->SetName("BatchedMesh");
    batchMesh.mesh->SetHideFlags(kBatchedMeshHideFlags);
    return true;
}
}  // namespace

// The inverted box is the starting value for ExtendCanvasBounds: the first point replaces both
// corners.
MinMaxAABB EmptyCanvasBounds()
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    return MinMaxAABB{Vector3f(inf, inf, inf), Vector3f(-inf, -inf, -inf)};
}

// The argument order matters: std::min and std::max return their first argument when the
// comparison fails, so a NaN coordinate leaves the box as it was.
void ExtendCanvasBounds(MinMaxAABB& box, const Vector3f& point)
{
    box.min = Vector3f(std::min(box.min.x, point.x), std::min(box.min.y, point.y), std::min(box.min.z, point.z));
    box.max = Vector3f(std::max(box.max.x, point.x), std::max(box.max.y, point.y), std::max(box.max.z, point.z));
}

// Written as a negation so that a NaN edge also reads as empty. Only x is tested, since a finite
// point sets all three axes together.
bool IsEmptyCanvasBounds(const MinMaxAABB& box) { return !(box.min.x <= box.max.x); }

// An empty box becomes the zero box, because the centre of plus and minus infinity would be NaN.
AABB CanvasBoundsAsAABB(const MinMaxAABB& box)
{
    if (IsEmptyCanvasBounds(box))
        return kZeroAABB;
    AABB bounds;
    bounds.center = (box.min + box.max) * 0.5f;
    bounds.extents = (box.max - box.min) * 0.5f;
    return bounds;
}

CanvasElementRecord::CanvasElementRecord() : localBounds(EmptyCanvasBounds()) { matrix.SetIdentity(); }

// Defaulted here, where ShaderPropertyBlock is a complete type, as destroying the blocks needs.
CanvasBatchMesh::CanvasBatchMesh() = default;
CanvasBatchMesh::~CanvasBatchMesh() = default;
CanvasBatchMesh::CanvasBatchMesh(CanvasBatchMesh&&) noexcept = default;
CanvasBatchMesh& CanvasBatchMesh::operator=(CanvasBatchMesh&&) noexcept = default;

// Ends the mesh and empties the per-batch lists together, so no list describes submeshes that are
// gone. The entry can be filled again through EnsureMesh.
void ClearBatchMesh(CanvasBatchMesh& batchMesh)
{
    if (batchMesh.mesh != nullptr)
    {
        DestroySingleObject(batchMesh.mesh);
        batchMesh.mesh = nullptr;
    }
    batchMesh.materials.clear();
    batchMesh.propertyBlocks.clear();
    batchMesh.nestedFlags.clear();
}

// Writes the drawable and nested records to `out` in drawing order and returns how many there are;
// `out` needs room for `count` records. Take A and C with look X, B with look Y over A, and C
// apart from both, with owner indices 0, 1, 2 and a layer limit above two. A gets key 0, B key 1
// and C key 0, so the order is A, C, B: two batches instead of three.
int SortCanvasElements(const CanvasElementRecord* records, int count, CanvasElementRecord* out)
{
    std::vector<int> keys(static_cast<size_t>(std::max(count, 0)), kLeftOut);
    std::vector<OverlapLayer> layers;
    for (int i = 0; i < count;)
    {
        keys[static_cast<size_t>(i)] = ComputeKey(records, i, layers, -1);
        if (keys[static_cast<size_t>(i)] == kLeftOut)
        {
            ++i;
            continue;
        }
        const CanvasElementRecord& first = records[i];
        // The reference stays valid because no other layer is added until this one is finished.
        OverlapLayer& layer = layers.emplace_back();
        const int current = static_cast<int>(layers.size()) - 1;
        layer.members.push_back(i);
        layer.ownerMax = first.ownerIndex;
        layer.unionRect = first.canvasRect;
        if (first.nestedCanvas != 0)
        {
            constexpr float kLargest = std::numeric_limits<float>::max();
            // Half the largest float on either side, so that adding the width to the left edge
            // cannot overflow. The rect lets nearly any record through the first test; the
            // member's own canvas rect still decides.
            layer.unionRect = Rectf{-kLargest * 0.5f, -kLargest * 0.5f, kLargest, kLargest};
            ++i;
            continue;
        }
        int j = i + 1;
        for (; j < count; ++j)
        {
            const int members = static_cast<int>(layer.members.size());
            if (layer.mixed && members >= kMaxMixedLayerMembers)
                break;
            if (!SameLook(records[j], first) || records[j].nestedCanvas != 0)
            {
                // A plain layer may grow past the limit while the look stays the same, but one
                // that is already full ends here instead of turning mixed. This bounds the member
                // walk in ComputeKey for mixed layers.
                if (members >= kMaxMixedLayerMembers)
                    break;
                // Has to come before ComputeKey, which tests the current layer only when it is
                // mixed; otherwise this record's overlap with its own layer would be missed.
                layer.mixed = true;
            }
            const int key = ComputeKey(records, j, layers, current);
            keys[static_cast<size_t>(j)] = key;
            if (key == kLeftOut)
                continue;
            layer.members.push_back(j);
            layer.ownerMax = std::max(layer.ownerMax, records[j].ownerIndex);
            layer.unionRect = UnionRect(layer.unionRect, records[j].canvasRect);
        }
        // The record that ended the layer, if there is one, opens the next.
        i = j;
    }

    std::vector<int> order;
    order.reserve(keys.size());
    for (int i = 0; i < count; ++i)
    {
        if (keys[static_cast<size_t>(i)] != kLeftOut)
            order.push_back(i);
    }
    // Must be stable: records with equal keys, such as overlapping ones of the same look, keep
    // their original order.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });
    for (size_t i = 0; i < order.size(); ++i)
        out[i] = records[order[i]];
    return static_cast<int>(order.size());
}

// Rebuilds from scratch: the entries are emptied, the records sorted and cut, and the batches
// packed into as many meshes as the vertex limit asks for. Entry 0 gets a mesh even without
// batches, while entries no longer used stay in the map with a null mesh.
void BuildCanvasBatches(const CanvasElementRecord* records, int count, CanvasBatchMeshMap& meshes,
                        const CanvasBatchColors& colors)
{
    for (auto& [index, batchMesh] : meshes)
        ClearBatchMesh(batchMesh);

    std::vector<CanvasElementRecord> ordered(static_cast<size_t>(std::max(count, 0)));
    const int orderedCount = count > 0 ? SortCanvasElements(records, count, ordered.data()) : 0;
    const std::vector<CanvasBatch> batches = CutIntoBatches(ordered.data(), orderedCount);

    uint32_t entry = 0;
    if (!EnsureMesh(meshes[entry]))
        return;
    int64_t total = 0;
    size_t first = 0;
    for (size_t b = 0; b < batches.size(); ++b)
    {
        // Batches are not split between meshes. With sizes of 0.6, 0.6 and 0.3 of the limit, the
        // second would reach 1.2, so the first is built alone in entry 0 and the other two share
        // entry 1 at 0.9.
        if (total + batches[b].vertexCount > kMaxCanvasBatchMeshVertices)
        {
            BuildBatchMesh(ordered.data(), batches.data() + first, static_cast<int>(b - first), meshes[entry], colors);
            if (!EnsureMesh(meshes[++entry]))
                return;
            first = b;
            total = 0;
        }
        total += batches[b].vertexCount;
    }
    // The loop builds only up to the batch before the current one, so the last group is still
    // waiting here.
    if (!batches.empty())
        BuildBatchMesh(ordered.data(), batches.data() + first, static_cast<int>(batches.size() - first), meshes[entry],
                       colors);
}

// On false, `bounds` is left untouched; this covers entries that were cleared and not refilled.
bool GetBatchMeshBounds(const CanvasBatchMesh& batchMesh, AABB& bounds)
{
    if (batchMesh.mesh == nullptr)
        return false;
    bounds = batchMesh.mesh->GetBounds();
    return true;
}
}  // namespace UI
