// Changing a mesh's geometry: the channel setters and getters, resizing,
// clearing, sub-meshes and their indices, the triangle list, bounds and the
// transformed copy. Every writer makes the shared data private first; every
// refusal logs and leaves the mesh as it was.
#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Numerics/Matrix3x3.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Support/Stripifier.h"

namespace
{
constexpr ChannelFormatDimension kFloat3 = {kChannelFormatFloat32, 3};
constexpr ChannelFormatDimension kFloat4 = {kChannelFormatFloat32, 4};
constexpr ChannelFormatDimension kColor32 = {kChannelFormatUNorm8, 4};

// Grows a box point by point and hands it over as centre and half size.
struct Box
{
    // The box starts inside out, so the first folded point replaces both corners without a special
    // case.
    Vector3f low{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                 std::numeric_limits<float>::infinity()};
    Vector3f high{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity()};
    bool any = false;

    void Fold(const Vector3f& point)
    {
        any = true;
        low = Vector3f(std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z));
        high = Vector3f(std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z));
    }
    // With no point folded, infinity plus minus infinity would give NaN, so the zero box is
    // returned instead. Otherwise a low of 0 and a high of 4 give a centre of 2 and a half size of
    // 2.
    AABB ToAABB() const { return any ? AABB{(high + low) * 0.5f, (high - low) * 0.5f} : kZeroAABB; }
};

// Widens an index to 32 bits, so callers handle both source widths with one loop. The flag must
// match the real element type behind the pointer.
uint32_t IndexAt(const void* indices, uint32_t i, bool sixteenBit)
{
    return sixteenBit ? static_cast<const uint16_t*>(indices)[i] : static_cast<const uint32_t*>(indices)[i];
}

// Zero stays zero rather than becoming NaN.
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : v;
}

// Reads the stored bytes as three floats. The caller must have checked that the position channel
// exists and that the vertex is below the vertex count.
Vector3f PositionAt(const VertexData& data, uint32_t vertex)
{
    Vector3f position;
    // The copy goes through memcpy because the channel is an untyped byte stream with its own
    // stride, in which other channels may sit between two positions.
    std::memcpy(&position, data.GetChannelPointer(kMeshChannelPosition) + size_t(vertex) * data.GetChannelStride(0),
                sizeof(position));
    return position;
}
}  // namespace

// The count must match exactly; a longer array is refused just like a shorter one. ReplaceChannel
// relies on this before it writes anything.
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

// Scans the indices of the whole buffer, across sub-meshes, and stops at the first hit. For a
// shrink to 10 vertices, index 9 is fine and index 10 blocks it.
bool Mesh::HasIndexAtOrAbove(int count) const
{
    const uint16_t* indices = m_SharedData->GetIndices();
    return std::any_of(indices, indices + GetIndexCount(),
                       [count](uint16_t index) { return static_cast<int>(index) >= count; });
}

// Picks how channels are spread over the four streams for the next resize. A skinned or
// blend-shaped mesh takes the fixed split layout; others keep the layout they have.
void Mesh::GetDefaultStreamMasks(StreamMaskTable masks) const
{
    if (!m_SharedData->m_Skin.empty() || !m_Shapes.channels.empty())
    {
        std::copy(std::begin(kSplitStreamMasks), std::end(kSplitStreamMasks), masks);
        return;
    }
    GetVertexData().GetStreamMasks(masks);
    // Stream 0 takes each channel the other streams don't claim, so a channel about to be added
    // has a place. If only stream 1 is used, with mask 0x02, stream 0 gets 0xFD.
    masks[0] = 0xFFu & ~(masks[1] | masks[2] | masks[3]);
}

// Common path of both public resizes. Channels in wanted survive or are added, those missing from
// it are dropped, and those in keep are laid out again in the given formats even when already
// present.
void Mesh::ResizeVerticesAndChannels(uint32_t count, uint32_t wanted, uint32_t keep, const ChannelFormatTable formats,
                                     const StreamMaskTable streams)
{
    const uint32_t current = GetChannelMask();
    // Nothing would change, so the shared data is not made private. A non-zero keep mask rules out
    // this exit because the formats may differ.
    if (count == GetVertexData().GetVertexCount() && keep == 0 && wanted == current)
        return;
    UnshareMeshData();
    // Colours in the device's order are the stored order here: nothing to convert back.
    if ((current & keep & MeshChannelBit(kMeshChannelColor)) != 0 &&
        formats[kMeshChannelColor].format != kChannelFormatUNorm8)
        m_ColorsInDeviceOrder = false;
    // The first mask adds and the second removes. With current 0b0011, wanted 0b0101 and keep 0,
    // channel 2 is added and channel 1 removed.
    m_SharedData->m_VertexData.Resize(count, keep | (wanted & ~current), current & ~wanted, streams, formats);
    // Skin weights are stored one per vertex, so they must follow the vertex count. An unskinned
    // mesh keeps its empty array.
    if (!m_SharedData->m_Skin.empty())
        m_SharedData->m_Skin.resize_initialized(count);
    m_VerticesDirty = true;
}

// A negative count is taken as zero. No user is notified here.
void Mesh::ResizeVertices(int count, uint32_t channelMask)
{
    StreamMaskTable streams;
    GetDefaultStreamMasks(streams);
    ResizeVerticesAndChannels(static_cast<uint32_t>(std::max(count, 0)), channelMask, 0, kDefaultChannelFormats,
                              streams);
}

// Unlike ResizeVertices, this can change the format of channels the mesh already has, through
// keepChannels.
void Mesh::ResizeVerticesWithFormats(int count, uint32_t channelMask, uint32_t keepChannels,
                                     const ChannelFormatTable formats)
{
    StreamMaskTable streams;
    GetDefaultStreamMasks(streams);
    ResizeVerticesAndChannels(static_cast<uint32_t>(std::max(count, 0)), channelMask, keepChannels, formats, streams);
}

// Leaves the vertex count and the other channels in place. Marking the mesh dirty and notifying
// its users is left to the caller.
void Mesh::RemoveChannel(int channel)
{
    UnshareMeshData();
    StreamMaskTable streams;
    GetDefaultStreamMasks(streams);
    VertexData& data = m_SharedData->m_VertexData;
    data.Resize(data.GetVertexCount(), 0, MeshChannelBit(channel), streams, kDefaultChannelFormats);
}

// Writes into the vertex data directly, so the caller must have made it private first, as
// SetVertices and ReplaceChannel do.
void Mesh::WriteChannel(int channel, ChannelFormatDimension format, const void* values, int count)
{
    VertexData& data = m_SharedData->m_VertexData;
    const ChannelInfo& held = data.GetChannel(channel);
    // The layout is rebuilt only when the channel is missing or stored in another format. Repeated
    // writes of the same kind, such as normals set each frame, go straight to the copy.
    if (!data.HasChannel(channel) || held.format != format.format || held.dimension != format.dimension)
    {
        ChannelFormatTable formats;
        std::copy(std::begin(kDefaultChannelFormats), std::end(kDefaultChannelFormats), formats);
        // The table starts from the defaults, and only the entry of the channel being written is
        // replaced.
        formats[channel] = format;
        StreamMaskTable streams;
        GetDefaultStreamMasks(streams);
        if (!data.Resize(data.GetVertexCount(), MeshChannelBit(channel), 0, streams, formats))
            return;
    }
    // The caller's array is wrapped as vertex data with a single channel, so CopyVertexChannels
    // can handle the different strides on both sides. The cast drops const only because
    // WrapExternal takes a mutable pointer; the array is just the source of the copy.
    VertexData source;
    source.WrapExternal(const_cast<void*>(values), static_cast<uint32_t>(count), channel, format);
    // Taking the smaller count keeps the copy within both the supplied array and the vertex
    // buffer.
    CopyVertexChannels(std::min<uint32_t>(static_cast<uint32_t>(count), data.GetVertexCount()), MeshChannelBit(channel),
                       source.GetStreams(), source.GetChannels(), source.GetDataPtr(), data.GetStreams(),
                       data.GetChannels(), data.GetDataPtr());
}

// The mirror of WriteChannel: the caller's buffer is wrapped and becomes the destination. It must
// have room for one element per vertex. When the channel is absent the buffer is left untouched,
// so callers can't take its contents as zeroed.
void Mesh::ReadChannel(int channel, ChannelFormatDimension format, void* out) const
{
    const VertexData& data = GetVertexData();
    if (data.GetChannelPointer(channel) == nullptr)
        return;
    VertexData destination;
    destination.WrapExternal(out, data.GetVertexCount(), channel, format);
    CopyVertexChannels(data.GetVertexCount(), MeshChannelBit(channel), data.GetStreams(), data.GetChannels(),
                       data.GetDataPtr(), destination.GetStreams(), destination.GetChannels(),
                       destination.GetDataPtr());
}

// Sets the vertex count as well as the positions, so it is the setter to call before the
// per-vertex ones, which demand a matching count.
void Mesh::SetVertices(const Vector3f* positions, int count)
{
    if (count > kMaxVertexCount)
    {
        LogError("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", 0, GetInstanceID());
        return;
    }
    count = std::max(count, 0);
    const int oldCount = GetVertexCount();
    // Only a shrink can leave indices dangling, so the scan is skipped otherwise. Both refusals
    // come before the data is made private.
    if (count < oldCount && HasIndexAtOrAbove(count))
    {
        LogError("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by "
                 "the triangles array.",
                 0, GetInstanceID());
        return;
    }
    UnshareMeshData();
    if (count != oldCount)
    {
        // The current mask is passed along so that normals, colours and the like survive the
        // resize; position is added in case the mesh had none.
        ResizeVertices(count, GetChannelMask() | kPositionChannelMask);
        const uint32_t others = GetChannelMask() & ~kPositionChannelMask;
        // The new vertices have no values yet in the other channels. Growing from 4 to 6 fills
        // vertices 4 and 5 with defaults; positions are left out because they are written just
        // below.
        if (oldCount > 0 && count > oldCount && others != 0)
            m_SharedData->m_VertexData.FillDefaultValues(static_cast<uint32_t>(oldCount),
                                                         static_cast<uint32_t>(count - oldCount), others);
    }
    if (count > 0)
        WriteChannel(kMeshChannelPosition, kFloat3, positions, count);
    SetChannelsDirty(kPositionChannelMask, false);
    // Writing the same number of positions skips this step, so a caller that moves vertices in
    // place asks for new bounds itself.
    if (count != oldCount)
        RecalculateBounds();
}

// A null array or a zero count removes the channel. On a refused count it returns false before
// writing, and the setters then skip their dirty marks and notifications.
bool Mesh::ReplaceChannel(int channel, const char* channelName, ChannelFormatDimension format, const void* values,
                          int count)
{
    UnshareMeshData();
    if (values != nullptr && count != 0)
    {
        if (!CheckChannelCount(channelName, count))
            return false;
        WriteChannel(channel, format, values, count);
    }
    else
        RemoveChannel(channel);
    return true;
}

void Mesh::SetNormals(const Vector3f* normals, int count)
{
    if (!ReplaceChannel(kMeshChannelNormal, "normals", kFloat3, normals, count))
        return;
    m_VerticesDirty = true;
    NotifyUsers(kOnDidModifyMesh);
}

void Mesh::SetTangents(const Vector4f* tangents, int count)
{
    if (!ReplaceChannel(kMeshChannelTangent, "tangents", kFloat4, tangents, count))
        return;
    m_VerticesDirty = true;
    NotifyUsers(kOnDidModifyMesh);
}

// A set or component count out of range is ignored without a log. The component count becomes the
// stored dimension, so writing 3 components over a 2-component set changes the layout.
void Mesh::SetUv(int set, const float* values, int components, int count)
{
    if (set < 0 || set >= kMeshUVSetCount || components < 1 || components > 4)
        return;
    const int channel = kMeshChannelUV0 + set;
    if (ReplaceChannel(channel, set == 1 ? "uv2" : "uv", {kChannelFormatFloat32, static_cast<uint8_t>(components)},
                       values, count))
        SetChannelsDirty(MeshChannelBit(channel), false);
}

void Mesh::SetColors32(const ColorRGBA32* colors, int count)
{
    if (!ReplaceChannel(kMeshChannelColor, "colors", kColor32, colors, count))
        return;
    // This device reads colours in the stored byte order.
    m_ColorsInDeviceOrder = false;
    m_VerticesDirty = true;
    NotifyUsers(kOnDidModifyMesh);
}

void Mesh::GetVertices(Vector3f* out) const { ReadChannel(kMeshChannelPosition, kFloat3, out); }
void Mesh::GetNormals(Vector3f* out) const { ReadChannel(kMeshChannelNormal, kFloat3, out); }
void Mesh::GetTangents(Vector4f* out) const { ReadChannel(kMeshChannelTangent, kFloat4, out); }
void Mesh::GetColors32(ColorRGBA32* out) const { ReadChannel(kMeshChannelColor, kColor32, out); }

void Mesh::GetUv(int set, float* out, int components) const
{
    if (set < 0 || set >= kMeshUVSetCount || components < 1 || components > 4)
        return;
    ReadChannel(kMeshChannelUV0 + set, {kChannelFormatFloat32, static_cast<uint8_t>(components)}, out);
}

// The format must match exactly, but the dimension is a minimum: a request for 3 floats accepts a
// 4-float channel. The returned stride, not the element size, is the step between vertices.
Mesh::ChannelData Mesh::GetChannelDataIfFormat(int channel, ChannelFormat format, int minDimension) const
{
    const VertexData& data = GetVertexData();
    const ChannelInfo& info = data.GetChannel(channel);
    const uint8_t* first = data.GetChannelPointer(channel);
    if (first == nullptr || info.format != format || info.dimension < minDimension)
        return ChannelData();
    return ChannelData{first, data.GetChannelStride(channel)};
}

// Gives the address one stride past the last vertex, as an end mark for a loop that starts at
// GetChannelDataIfFormat. An unsuitable channel gives null from both, so such a loop runs zero
// times.
Mesh::ChannelData Mesh::GetChannelDataEndIfFormat(int channel, ChannelFormat format, int minDimension) const
{
    ChannelData begin = GetChannelDataIfFormat(channel, format, minDimension);
    if (begin.data != nullptr)
        begin.data += size_t(GetVertexData().GetVertexCount()) * begin.stride;
    return begin;
}

// Empties the mesh. With keepVertexLayout the channels stay declared at zero vertices, ready to be
// filled again; without it the layout goes too.
void Mesh::Clear(bool keepVertexLayout)
{
    UnshareMeshData();
    // Read before anything is cleared, since the mask may be empty afterwards and SetChannelsDirty
    // needs to name the channels that were there.
    const uint32_t oldMask = GetChannelMask();
    m_SubMeshes.clear();
    // One empty sub-mesh remains, so indices can be set on sub-mesh 0 without calling
    // SetSubMeshCount first.
    m_SubMeshes.push_back(SubMesh());
    ClearBlendShapes();
    m_SharedData->m_IndexBuffer.clear();
    if (GetVertexCount() > 0 || !keepVertexLayout)
    {
        if (keepVertexLayout)
        {
            StreamMaskTable streams;
            GetDefaultStreamMasks(streams);
            ResizeVerticesAndChannels(0, oldMask, 0, kDefaultChannelFormats, streams);
        }
        else
        {
            m_SharedData->m_VertexData.Clear();
            m_VerticesDirty = true;
        }
    }
    // Swapping with a temporary hands the old storage to it, to be freed at the end of the
    // statement; the label is carried over so the array keeps its memory category.
    DynamicArray<BoneWeight>(m_SharedData->m_Skin.get_memory_label()).swap(m_SharedData->m_Skin);
    m_ColorsInDeviceOrder = false;
    ClearSkinCaches();
    SetChannelsDirty(oldMask, true);
}

// Computes without notifying; RecalculateBounds adds the notification.
void Mesh::ComputeBounds()
{
    const VertexData& data = GetVertexData();
    const uint32_t vertexCount = data.GetVertexCount();
    Box box;
    if (data.GetChannelPointer(kMeshChannelPosition) != nullptr)
    {
        for (uint32_t v = 0; v < vertexCount; ++v)
            box.Fold(PositionAt(data, v));
        for (const BlendShapeVertex& shape : m_Shapes.vertices)
        {
            // Each shape offset is added at full weight to its base position, so the mesh box
            // covers any single shape fully applied. Entries that name a vertex out of range are
            // left out.
            if (IsBlendShapeVertexInRange(shape))
                box.Fold(PositionAt(data, shape.index) + shape.vertex);
        }
    }
    m_LocalAABB = vertexCount == 0 ? kZeroAABB : box.ToAABB();
    // Sub-mesh boxes fold base positions only, so blend shapes widen the mesh box but not these.
    for (int subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
        RecalculateSubMeshBounds(subMesh);
}

void Mesh::RecalculateBounds()
{
    ComputeBounds();
    NotifyBoundsChanged();
}

// Replaces the mesh box alone; the sub-mesh boxes keep their values.
void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    NotifyBoundsChanged();
}

// Folds one point per index, so a shared vertex is visited several times without changing the
// result. With no readable indices or positions the box becomes zero.
void Mesh::RecalculateSubMeshBounds(int subMesh)
{
    SubMesh& record = m_SubMeshes[static_cast<size_t>(subMesh)];
    const VertexData& data = GetVertexData();
    const uint16_t* first = GetSubMeshIndexData(subMesh);
    Box box;
    if (first != nullptr && data.GetChannelPointer(kMeshChannelPosition) != nullptr)
    {
        for (uint32_t i = 0; i < record.indexCount; ++i)
        {
            // Indices past the vertex count are skipped, because reading their position would
            // leave the buffer.
            if (first[i] < data.GetVertexCount())
                box.Fold(PositionAt(data, first[i]));
        }
    }
    record.localAABB = box.ToAABB();
}

// Null means there is nothing to read, which callers must check before using indexCount. It covers
// an empty buffer, a range that leaves it, and an empty sub-mesh that starts at its very end.
const uint16_t* Mesh::GetSubMeshIndexData(int subMesh) const
{
    const SubMesh& record = GetSubMesh(subMesh);
    const uint32_t bytes = static_cast<uint32_t>(m_SharedData->m_IndexBuffer.size());
    // Only data can make a range that leaves the buffer; such a range is never read.
    if (bytes == 0 || record.firstByte >= bytes || (bytes - record.firstByte) / kBytesPerIndex < record.indexCount)
        return nullptr;
    return m_SharedData->GetIndices() + record.firstByte / kBytesPerIndex;
}

// Does not make the data private, so a caller that means to write must do that beforehand.
uint16_t* Mesh::GetSubMeshIndexData(int subMesh)
{
    return const_cast<uint16_t*>(std::as_const(*this).GetSubMeshIndexData(subMesh));
}

uint32_t Mesh::GetPrimitiveCount() const
{
    uint32_t primitives = 0;
    for (const SubMesh& record : m_SubMeshes)
        primitives += GetMeshPrimitiveCount(record.topology, record.indexCount);
    return primitives;
}

// Records the smallest span of vertices the sub-mesh touches. Indices 5, 9 and 7 give firstVertex
// 5 and vertexCount 5, which also counts vertices 6 and 8.
void Mesh::UpdateSubMeshVertexRange(int subMesh)
{
    SubMesh& record = m_SubMeshes[static_cast<size_t>(subMesh)];
    const uint16_t* first = GetSubMeshIndexData(subMesh);
    if (record.indexCount == 0 || first == nullptr)
    {
        record.firstVertex = 0;
        record.vertexCount = 0;
        return;
    }
    const auto [low, high] = std::minmax_element(first, first + record.indexCount);
    record.firstVertex = *low;
    record.vertexCount = static_cast<uint32_t>(*high - *low) + 1;
}

// Zero or a negative count removes every sub-mesh and all indices. Sub-meshes that stay keep their
// indices.
void Mesh::SetSubMeshCount(int count, bool recalculateBounds)
{
    UnshareMeshData();
    const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
    DynamicArray<uint8_t>& indices = m_SharedData->m_IndexBuffer;
    if (wanted == 0)
    {
        indices.clear();
        m_SubMeshes.clear();
        return;
    }
    if (wanted < m_SubMeshes.size())
    {
        // Sub-meshes lie in the buffer in order, so cutting at the start of the first one removed
        // drops the indices of all that follow. The cut is made before the records shrink because
        // it needs that record.
        indices.resize_uninitialized(std::min<size_t>(m_SubMeshes[wanted].firstByte, indices.size()));
        m_SubMeshes.resize_initialized(wanted);
        return;
    }
    if (wanted == m_SubMeshes.size())
        return;
    while (m_SubMeshes.size() < wanted)
    {
        SubMesh added;
        added.topology = kMeshTopologyTriangles;
        // An added sub-mesh is empty and starts at the end of the buffer, so several added at once
        // share the same start until indices are written.
        added.firstByte = static_cast<uint32_t>(indices.size());
        m_SubMeshes.push_back(added);
    }
    if (recalculateBounds)
        RecalculateBounds();
}

// Stops at the first bad index and logs. A count of zero passes, and with no vertices any index
// fails.
bool Mesh::CheckIndicesInRange(const void* indices, uint32_t count, bool sixteenBit) const
{
    const uint32_t vertexCount = static_cast<uint32_t>(GetVertexCount());
    bool inRange = true;
    for (uint32_t i = 0; i < count && inRange; ++i)
        inRange = IndexAt(indices, i, sixteenBit) < vertexCount;
    if (inRange)
        return true;
    LogError(FormatTempString("Failed setting triangles. Some indices are referencing out of bounds vertices. "
                              "IndexCount: %d, VertexCount: %d",
                              static_cast<int>(count), GetVertexCount())
                 .c_str(),
             0, GetInstanceID());
    return false;
}

// Checks 32-bit indices without writing them. A negative multiple of 3 passes the first test and
// is then treated as an empty list.
bool Mesh::CheckTriangleIndices(const uint32_t* indices, int count) const
{
    if (count % 3 != 0)
    {
        LogError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", 0,
                 GetInstanceID());
        return false;
    }
    return CheckIndicesInRange(indices, static_cast<uint32_t>(std::max(count, 0)), false);
}

// Replaces one sub-mesh's slice of the shared buffer. It does no checking and expects private
// data, a valid sub-mesh and, unless only reserving, in-range indices; SetIndices ensures these.
void Mesh::WriteSubMeshIndices(int subMesh, const void* indices, uint32_t count, int32_t topology, int flags)
{
    DynamicArray<uint8_t>& buffer = m_SharedData->m_IndexBuffer;
    SubMesh& record = m_SubMeshes[static_cast<size_t>(subMesh)];
    // Start and old size are clamped to the buffer, so a record that points past the end can't
    // make the moves below read outside it.
    const size_t start = std::min<size_t>(record.firstByte, buffer.size());
    const size_t oldBytes = std::min<size_t>(size_t(record.indexCount) * kBytesPerIndex, buffer.size() - start);
    const size_t newBytes = size_t(count) * kBytesPerIndex;
    // Only the bytes after this sub-mesh move.
    const size_t tail = buffer.size() - start - oldBytes;
    if (newBytes > oldBytes)
    {
        // Growing must come before the move, to make room for the tail. Going from 3 to 6 indices
        // at the start of a 24-byte buffer makes it 30 bytes, moves the 18-byte tail from 6 to 12
        // and zeroes bytes 6 to 11.
        buffer.resize_initialized(buffer.size() + newBytes - oldBytes, 0);
        std::memmove(buffer.data() + start + newBytes, buffer.data() + start + oldBytes, tail);
        std::memset(buffer.data() + start + oldBytes, 0, newBytes - oldBytes);
    }
    else if (newBytes < oldBytes)
    {
        // Shrinking runs the other way round: the tail moves down first, or the resize would cut
        // it off.
        std::memmove(buffer.data() + start + newBytes, buffer.data() + start + oldBytes, tail);
        buffer.resize_uninitialized(buffer.size() - (oldBytes - newBytes));
    }
    record.firstByte = static_cast<uint32_t>(start);
    record.indexCount = count;
    record.topology = topology;
    // Each later start is rebuilt from its predecessor, which keeps the slices back to back: a
    // sub-mesh at byte 0 with 6 indices puts the next at byte 12.
    for (size_t later = static_cast<size_t>(subMesh) + 1; later < m_SubMeshes.size(); ++later)
        m_SubMeshes[later].firstByte =
            m_SubMeshes[later - 1].firstByte + m_SubMeshes[later - 1].indexCount * kBytesPerIndex;
    // The slice now has its size, and the caller's pointer is not read. Bytes that were there stay
    // and added ones are zero, to be filled in afterwards.
    if ((flags & kIndicesReserveOnly) != 0)
        return;
    uint16_t* destination = reinterpret_cast<uint16_t*>(buffer.data() + start);
    const bool sixteenBit = (flags & kIndices16Bit) != 0;
    // Narrowing to 16 bits loses nothing as long as the index was checked against the vertex
    // count.
    for (uint32_t i = 0; i < count; ++i)
        destination[i] = static_cast<uint16_t>(IndexAt(indices, i, sixteenBit));
}

// Entry point of the index setters. Every check runs before WriteSubMeshIndices, because the write
// moves other sub-meshes' data and can't be undone. A null pointer with a zero count is accepted
// and empties the sub-mesh.
bool Mesh::SetIndices(const void* indices, uint32_t count, int subMesh, int32_t topology, int flags)
{
    UnshareMeshData();
    if (indices == nullptr && count != 0 && (flags & kIndicesReserveOnly) == 0)
    {
        LogError("failed setting triangles. triangles is NULL", 0, GetInstanceID());
        return false;
    }
    if (subMesh < 0 || subMesh >= GetSubMeshCount())
    {
        LogError("Failed setting triangles. Submesh index is out of bounds.", 0, GetInstanceID());
        return false;
    }
    if (topology == kMeshTopologyTriangles && count % 3 != 0)
    {
        LogError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", 0,
                 GetInstanceID());
        return false;
    }
    // A reserve supplies no indices, so there is nothing to check.
    if ((flags & kIndicesReserveOnly) == 0 && !CheckIndicesInRange(indices, count, (flags & kIndices16Bit) != 0))
        return false;
    WriteSubMeshIndices(subMesh, indices, count, topology, flags);
    SubMesh& record = m_SubMeshes[static_cast<size_t>(subMesh)];
    // Takes the whole mesh as range and box, which spares a scan of the indices. The box is a copy
    // of the current one, so the mesh bounds should be up to date by then.
    if ((flags & kIndicesWholeMeshRange) != 0)
    {
        record.firstVertex = 0;
        record.vertexCount = static_cast<uint32_t>(GetVertexCount());
        record.localAABB = m_LocalAABB;
    }
    else
    {
        // Reads the indices back from the buffer, so it has to follow the write.
        UpdateSubMeshVertexRange(subMesh);
        if ((flags & kIndicesNoBounds) == 0)
        {
            RecalculateSubMeshBounds(subMesh);
            NotifyBoundsChanged();
        }
    }
    if ((flags & kIndicesMarkCollisionStale) != 0)
        m_CollisionShapes.MarkChanged();
    SetChannelsDirty(0, true);
    return true;
}

// A negative count becomes zero and empties the sub-mesh. Shapes already cooked are marked as
// changed.
bool Mesh::SetTriangles(const uint32_t* indices, int count, int subMesh, int32_t topology)
{
    return SetIndices(indices, static_cast<uint32_t>(std::max(count, 0)), subMesh, topology,
                      kIndicesMarkCollisionStale);
}

bool Mesh::SetTriangles(const uint16_t* indices, int count, int subMesh, int32_t topology)
{
    return SetIndices(indices, static_cast<uint32_t>(std::max(count, 0)), subMesh, topology,
                      kIndicesMarkCollisionStale | kIndices16Bit);
}

// Returns the raw indices in the sub-mesh's own topology, widened to 32 bits; strips and quads are
// not turned into triangles. A bad sub-mesh number gives an empty array without a log.
DynamicArray<uint32_t> Mesh::GetIndices(int subMesh) const
{
    DynamicArray<uint32_t> indices;
    if (subMesh < 0 || subMesh >= GetSubMeshCount())
        return indices;
    if (const uint16_t* first = GetSubMeshIndexData(subMesh))
        indices.assign(first, first + GetSubMesh(subMesh).indexCount);
    return indices;
}

// Adds to the end of out, so GetTriangles can gather all sub-meshes into one list.
void Mesh::AppendSubMeshTriangles(int subMesh, std::vector<uint32_t>& out) const
{
    if (subMesh < 0 || subMesh >= GetSubMeshCount())
    {
        LogError("Failed getting triangles. Submesh index is out of bounds.", 0, GetInstanceID());
        return;
    }
    const SubMesh& record = GetSubMesh(subMesh);
    const uint16_t* first = GetSubMeshIndexData(subMesh);
    switch (record.topology)
    {
    case kMeshTopologyTriangles:
        if (first != nullptr)
            out.insert(out.end(), first, first + record.indexCount);
        return;
    case kMeshTopologyTriangleStrip:
        if (first != nullptr)
            DestripifyTriangleStrip(first, static_cast<int>(record.indexCount), out);
        return;
    case kMeshTopologyQuads:
        // Each quad splits along the diagonal from its first to its third corner: 0 1 2 3 gives 0
        // 1 2 and 0 2 3. Leftover indices are dropped, so 7 indices yield one quad.
        for (uint32_t q = 0; first != nullptr && q + 4 <= record.indexCount; q += 4)
        {
            const uint16_t* quad = first + q;
            out.insert(out.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
        }
        return;
    default:
        LogError("Failed getting triangles. Submesh topology is lines or points.", 0, GetInstanceID());
        return;
    }
}

// A sub-mesh of lines or points logs an error and adds nothing, while the others are still
// gathered.
void Mesh::GetTriangles(std::vector<uint32_t>& out) const
{
    out.clear();
    for (int subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
        AppendSubMeshTriangles(subMesh, out);
}

// Swaps the two bytes of each 16-bit index in place, so a second call restores the first state.
// The loop test leaves a lone last byte alone.
void Mesh::SwapIndexByteOrder()
{
    UnshareMeshData();
    DynamicArray<uint8_t>& buffer = m_SharedData->m_IndexBuffer;
    for (size_t i = 0; i + 1 < buffer.size(); i += kBytesPerIndex)
        std::swap(buffer[i], buffer[i + 1]);
}

// The source may be this same mesh: the work is done on a copy of the vertices and swapped in at
// the end.
void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    UnshareMeshData();
    // Taken after the data is made private, because that step may replace the vertex data when
    // source is this mesh.
    const VertexData& from = source.GetVertexData();
    const uint32_t sourceMask = from.GetChannelMask();
    VertexData result;
    result.CopyConstruct(from, sourceMask);
    const uint32_t count = result.GetVertexCount();
    if (result.GetDataPtr() != nullptr)
    {
        Matrix3x3f rotation;
        rotation.FromMatrix4x4(matrix);
        Matrix3x3f normalMatrix = rotation;
        // Normals need the inverse transpose to stay perpendicular under uneven scale. Scaling x
        // by 2 turns the normal direction (1, 1, 0) into (0.5, 1, 0), not (2, 1, 0).
        normalMatrix.InvertTranspose();
        const auto transform = [&](int channel, auto&& apply) {
            const ChannelInfo& info = result.GetChannel(channel);
            // Only float channels with at least three components are transformed; others stay as
            // copied.
            if (!result.HasChannel(channel) || info.format != kChannelFormatFloat32 || info.dimension < 3)
                return;
            uint8_t* p = result.GetChannelPointer(channel);
            for (uint32_t v = 0; v < count; ++v, p += result.GetChannelStride(channel))
            {
                Vector3f value;
                // Only the first three floats are read and written back, so the fourth component
                // of a tangent is kept.
                std::memcpy(&value, p, sizeof(value));
                value = apply(value);
                std::memcpy(p, &value, sizeof(value));
            }
        };
        transform(kMeshChannelPosition, [&](const Vector3f& p) { return matrix.MultiplyPoint3(p); });
        transform(kMeshChannelNormal,
                  [&](const Vector3f& n) { return NormalizedOrZero(normalMatrix.MultiplyVector3(n)); });
        // Tangents run along the surface and so use the plain 3x3 part of the matrix. Like
        // normals, they are brought back to unit length because the matrix may scale.
        transform(kMeshChannelTangent,
                  [&](const Vector3f& t) { return NormalizedOrZero(rotation.MultiplyVector3(t)); });
    }
    m_SharedData->m_VertexData.Swap(result);
    // When source is this mesh, the indices, sub-meshes and skin are already in place.
    if (&source != this)
    {
        m_SharedData->m_IndexBuffer = source.m_SharedData->m_IndexBuffer;
        m_SubMeshes = source.m_SubMeshes;
        m_SharedData->m_Skin = source.m_SharedData->m_Skin;
    }
    // The flag describes the colour bytes, which came over with the vertices, so it must come from
    // the same mesh.
    m_ColorsInDeviceOrder = source.m_ColorsInDeviceOrder;
    m_LocalAABB = source.m_LocalAABB;
    m_CollisionShapes.MarkChanged();
    SetChannelsDirty(sourceMask, true);
    ClearSkinCaches();
}
