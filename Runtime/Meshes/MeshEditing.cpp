// Changing a mesh's geometry: the channel setters, clearing, submeshes and
// their indices, and bounds. Every refusal logs with the mesh as context and
// leaves the mesh as it was.
#include <algorithm>
#include <limits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Support/TempStringFormat.h"

namespace
{
constexpr uint32_t kBytesPerIndex = 2;

// The box of the points, zero for none.
template <class Points>
AABB BoundsOf(const Points& points)
{
    bool any = false;
    Vector3f low(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                 std::numeric_limits<float>::infinity());
    Vector3f high = -low;
    points([&](const Vector3f& point) {
        any = true;
        low = Vector3f(std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z));
        high = Vector3f(std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z));
    });
    if (!any)
        return kZeroAABB;
    return AABB{(high + low) * 0.5f, (high - low) * 0.5f};
}

template <class Value>
void CopyInto(std::span<Value> destination, const Value* source, int count)
{
    std::copy_n(source, std::min<size_t>(destination.size(), static_cast<size_t>(count)), destination.begin());
}
}  // namespace

bool Mesh::CheckChannelCount(const char* channelName, int count) const
{
    if (count == GetVertexCount())
        return true;
    LogError(FormatTempString("Mesh.%s is out of bounds. The supplied array needs to be the same size as the "
                              "Mesh.vertices array.",
                              channelName)
                 .c_str());
    return false;
}

bool Mesh::HasIndexAtOrAbove(int count) const
{
    return std::any_of(m_IndexBuffer.begin(), m_IndexBuffer.end(),
                       [count](uint16_t index) { return static_cast<int>(index) >= count; });
}

void Mesh::SetVertices(const Vector3f* positions, int count)
{
    if (count > kMaxVertexCount)
    {
        LogError("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", 0, GetInstanceID());
        return;
    }
    count = std::max(count, 0);
    const int oldCount = GetVertexCount();
    if (count < oldCount && HasIndexAtOrAbove(count))
    {
        LogError("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by "
                 "the triangles array.",
                 0, GetInstanceID());
        return;
    }
    m_VertexData.Resize(count, kPositionChannelMask);
    CopyInto(m_VertexData.GetPositions(), positions, count);
    SetChannelsDirty(kPositionChannelMask, false);
    if (count != oldCount)
        RecalculateBounds();
}

template <class Value, class Destination>
void Mesh::SetChannel(int channel, const char* channelName, const Value* values, int count, Destination destination)
{
    if (values == nullptr || count == 0)
        m_VertexData.RemoveChannel(channel);
    else if (!CheckChannelCount(channelName, count))
        return;
    else
    {
        m_VertexData.Resize(count, MeshChannelBit(channel));
        CopyInto(destination(m_VertexData), values, count);
    }
    SetChannelsDirty(MeshChannelBit(channel), false);
}

void Mesh::SetNormals(const Vector3f* normals, int count)
{
    SetChannel(kMeshChannelNormal, "normals", normals, count,
               [](MeshVertexChannels& data) { return data.GetNormals(); });
}

void Mesh::SetTangents(const Vector4f* tangents, int count)
{
    SetChannel(kMeshChannelTangent, "tangents", tangents, count,
               [](MeshVertexChannels& data) { return data.GetTangents(); });
}

void Mesh::SetUv(int set, const Vector2f* uv, int count)
{
    if (set < 0 || set >= kMeshUVSetCount)
        return;
    SetChannel(kMeshChannelUV0 + set, set == 1 ? "uv2" : "uv", uv, count,
               [set](MeshVertexChannels& data) { return data.GetUv(set); });
}

void Mesh::SetColors(const ColorRGBA32* colors, int count)
{
    SetChannel(kMeshChannelColor, "colors", colors, count,
               [](MeshVertexChannels& data) { return data.GetColors(); });
}

void Mesh::Clear(bool keepVertexLayout)
{
    const uint32_t oldMask = m_VertexData.GetChannelMask();
    m_SubMeshes.clear();
    m_SubMeshes.push_back(SubMesh());
    m_IndexBuffer.clear();
    m_VertexData.Clear(keepVertexLayout);
    SetChannelsDirty(oldMask, true);
}

void Mesh::RecalculateBounds()
{
    const std::span<const Vector3f> positions = m_VertexData.GetPositions();
    m_LocalAABB = BoundsOf([&](auto&& fold) {
        for (const Vector3f& position : positions)
            fold(position);
    });
    for (int subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
        RecalculateSubMeshBounds(subMesh);
}

void Mesh::RecalculateSubMeshBounds(int subMesh)
{
    SubMesh& record = m_SubMeshes[static_cast<size_t>(subMesh)];
    const std::span<const Vector3f> positions = m_VertexData.GetPositions();
    const uint16_t* first = m_IndexBuffer.data() + record.firstByte / kBytesPerIndex;
    record.localAABB = BoundsOf([&](auto&& fold) {
        for (uint32_t i = 0; i < record.indexCount; ++i)
        {
            if (first[i] < positions.size())
                fold(positions[first[i]]);
        }
    });
}

void Mesh::UpdateSubMeshVertexRange(int subMesh)
{
    SubMesh& record = m_SubMeshes[static_cast<size_t>(subMesh)];
    if (record.indexCount == 0)
    {
        record.firstVertex = 0;
        record.vertexCount = 0;
        return;
    }
    const uint16_t* first = m_IndexBuffer.data() + record.firstByte / kBytesPerIndex;
    const auto [low, high] = std::minmax_element(first, first + record.indexCount);
    record.firstVertex = *low;
    record.vertexCount = static_cast<uint32_t>(*high - *low) + 1;
}

void Mesh::SetSubMeshCount(int count)
{
    const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
    if (wanted < m_SubMeshes.size())
    {
        const size_t keptIndices = wanted == 0 ? 0 : m_SubMeshes[wanted].firstByte / kBytesPerIndex;
        m_IndexBuffer.resize_initialized(keptIndices);
        m_SubMeshes.resize_initialized(wanted);
        SetChannelsDirty(0, true);
        return;
    }
    while (m_SubMeshes.size() < wanted)
    {
        SubMesh added;
        added.topology = kMeshTopologyTriangles;
        added.firstByte = static_cast<uint32_t>(m_IndexBuffer.size()) * kBytesPerIndex;
        m_SubMeshes.push_back(added);
    }
}

bool Mesh::CheckIndicesInRange(const uint32_t* indices, int count) const
{
    const uint32_t vertexCount = static_cast<uint32_t>(GetVertexCount());
    if (std::none_of(indices, indices + count, [vertexCount](uint32_t index) { return index >= vertexCount; }))
        return true;
    LogError(FormatTempString("Failed setting triangles. Some indices are referencing out of bounds vertices. "
                              "IndexCount: %d, VertexCount: %d",
                              count, GetVertexCount())
                 .c_str(),
             0, GetInstanceID());
    return false;
}

bool Mesh::CheckTriangleIndices(const uint32_t* indices, int count) const
{
    if (count % 3 != 0)
    {
        LogError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", 0,
                 GetInstanceID());
        return false;
    }
    return CheckIndicesInRange(indices, count);
}

bool Mesh::SetIndices(const uint32_t* indices, int count, int subMesh, int32_t topology)
{
    count = std::max(count, 0);
    if (indices == nullptr && count != 0)
    {
        LogError("failed setting triangles. triangles is NULL", 0, GetInstanceID());
        return false;
    }
    if (subMesh < 0 || subMesh >= GetSubMeshCount())
    {
        LogError("Failed setting triangles. Submesh index is out of bounds.", 0, GetInstanceID());
        return false;
    }
    const bool accepted = topology == kMeshTopologyTriangles ? CheckTriangleIndices(indices, count)
                                                              : CheckIndicesInRange(indices, count);
    if (!accepted)
        return false;

    // The submesh's range is replaced in place; later submeshes move with it.
    SubMesh& record = m_SubMeshes[static_cast<size_t>(subMesh)];
    const size_t first = record.firstByte / kBytesPerIndex;
    DynamicArray<uint16_t> rebuilt(m_IndexBuffer.get_memory_label());
    rebuilt.reserve(m_IndexBuffer.size() - record.indexCount + static_cast<size_t>(count));
    rebuilt.assign(m_IndexBuffer.begin(), m_IndexBuffer.begin() + first);
    for (int i = 0; i < count; ++i)
        rebuilt.push_back(static_cast<uint16_t>(indices[i]));
    for (auto it = m_IndexBuffer.begin() + first + record.indexCount; it != m_IndexBuffer.end(); ++it)
        rebuilt.push_back(*it);
    m_IndexBuffer.swap(rebuilt);
    record.indexCount = static_cast<uint32_t>(count);
    record.topology = topology;
    for (size_t later = static_cast<size_t>(subMesh) + 1; later < m_SubMeshes.size(); ++later)
        m_SubMeshes[later].firstByte = m_SubMeshes[later - 1].firstByte + m_SubMeshes[later - 1].indexCount * kBytesPerIndex;

    UpdateSubMeshVertexRange(subMesh);
    RecalculateSubMeshBounds(subMesh);
    SetChannelsDirty(0, true);
    return true;
}

bool Mesh::SetTriangles(const uint32_t* indices, int count, int subMesh)
{
    return SetIndices(indices, count, subMesh, kMeshTopologyTriangles);
}

DynamicArray<uint32_t> Mesh::GetIndices(int subMesh) const
{
    DynamicArray<uint32_t> indices;
    if (subMesh < 0 || subMesh >= GetSubMeshCount())
        return indices;
    const SubMesh& record = GetSubMesh(subMesh);
    const uint16_t* first = m_IndexBuffer.data() + record.firstByte / kBytesPerIndex;
    indices.assign(first, first + record.indexCount);
    return indices;
}
