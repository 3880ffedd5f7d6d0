// A mesh on the device: lazy upload of its streams and indices (strips and
// quads followed by their triangle lists), formats the device cannot read
// made Float32, the stream sets and draw ranges draws read, the skin weight
// buffers, and releasing all of them.
#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Support/Stripifier.h"

namespace
{
// Moves a mesh's CPU data into device buffers and hands draws the streams, index ranges and skin
// buffers they need. Changes only mark the vertices or indices dirty; UpdateDeviceBuffers acts on
// those marks, either from UploadMeshData or when GetVertexStreams is asked for streams. Strips
// and quads keep their own indices at the front of the index buffer, with triangle lists appended
// behind, and each sub-mesh record remembers where its list lies. GetSubMeshDrawRange later picks
// between the two. Any upload also drops the skin buffers, which GetSkinWeightBuffer creates again
// on demand.
constexpr int kUploadFromMesh = 1;
// Goes with the converted index list, a temporary that is gone when the upload returns;
// kUploadFromMesh goes with bytes of the shared mesh data, which stay referenced.
constexpr int kUploadConverted = 0;
constexpr int kSkinSlotCount = 3;
// Bytes per vertex for each slot, in the order SkinSlotOf assigns them: four bones, two, one. Both
// must change together.
constexpr size_t kSkinElementSizes[kSkinSlotCount] = {sizeof(BoneWeight), sizeof(BoneInfluence2), sizeof(int32_t)};

// 4, 2 and 1 bones go into slots 0, 1 and 2; -1 for another count.
int SkinSlotOf(int bonesPerVertex)
{
    switch (bonesPerVertex)
    {
    case 4:
        return 0;
    case 2:
        return 1;
    case 1:
        return 2;
    default:
        return -1;
    }
}
}  // namespace

// Works the flag out from the current colour channel: set only when the channel exists, is UNorm8
// and the device needs conversion. No colour bytes are touched, and the argument is ignored.
void Mesh::ApplyDeviceColorOrder(bool)
{
    const ChannelInfo& color = GetVertexData().GetChannel(kMeshChannelColor);
    m_ColorsInDeviceOrder =
        color.dimension != 0 && color.format == kChannelFormatUNorm8 && GetDeviceCaps().needsVertexColorConversion;
}

void Mesh::RestoreFileColorOrder(bool) { m_ColorsInDeviceOrder = false; }

// Formats are adapted before the upload so that the device receives data it can read. The CPU copy
// is given up last, and only for an unreadable mesh without skin weights whose upload went
// through.
void Mesh::UploadMeshData(bool markNoLongerReadable)
{
    if (markNoLongerReadable)
        m_IsReadable = false;
    ClearSkinCaches();
    AdaptFormatsToDevice();
    UpdateDeviceBuffers();
    // Without a device nothing was uploaded: the CPU copy is all there is.
    if (m_IsReadable || !m_SharedData->m_Skin.empty() || m_VerticesDirty || m_IndicesDirty)
        return;
    // Other holders of the shared data may still need the bytes, so the mesh separates from them
    // before freeing anything.
    UnshareMeshData();
    if (!m_KeepVertices)
        m_SharedData->m_VertexData.FreeData();
    // Swapping with an empty temporary gives the storage back when the temporary dies, and passing
    // the label keeps the array on the same allocator.
    if (!m_KeepIndices)
        DynamicArray<uint8_t>(m_SharedData->m_IndexBuffer.get_memory_label()).swap(m_SharedData->m_IndexBuffer);
}

// Collects the channels whose format the device lacks, then rebuilds the vertex data once for all
// of them. A mesh with nothing to convert is neither unshared nor resized.
void Mesh::AdaptFormatsToDevice()
{
    const DeviceCaps& caps = GetDeviceCaps();
    ChannelFormatTable formats;
    GetVertexData().GetChannelFormats(formats);
    uint32_t converted = 0;
    for (int c = 0; c < kMeshChannelCount; ++c)
    {
        if (formats[c].dimension == 0)
            continue;
        if ((formats[c].format == kChannelFormatFloat16 && !caps.hasVertexHalfFloat) ||
            (formats[c].format == kChannelFormatSNorm8 && !caps.hasVertexSignedByte))
        {
            // Only the format changes here; the dimension stays, except for normals, which are
            // handled after the loop.
            formats[c].format = kChannelFormatFloat32;
            converted |= MeshChannelBit(c);
        }
    }
    // A four-component SNorm8 normal thus becomes three floats, 12 bytes, and not four floats with
    // a padding value.
    if (formats[kMeshChannelNormal].format == kChannelFormatFloat32 && formats[kMeshChannelNormal].dimension != 0)
        formats[kMeshChannelNormal].dimension = 3;
    if (converted != 0)
    {
        UnshareMeshData();
        StreamMaskTable streams;
        GetDefaultStreamMasks(streams);
        VertexData& data = m_SharedData->m_VertexData;
        data.Resize(data.GetVertexCount(), converted, 0, streams, formats);
    }
    // Runs even when nothing was converted, since the flag depends on the device as well as on the
    // format.
    ApplyDeviceColorOrder(true);
}

// Appends triangle lists to a copy of the mesh's indices and notes their place in each record.
// Existing indices do not move, so firstByte stays valid for draws in the original topology.
void Mesh::ConvertTopologies(DynamicArray<uint16_t>& indices)
{
    // Taken before the loop grows the array, so a record's range is checked against the mesh's own
    // indices and not against triangles appended for earlier records.
    const size_t ownCount = indices.size();
    for (SubMesh& record : m_SubMeshes)
    {
        // A strip needs three indices and quads need four to give even one triangle; shorter
        // records are skipped, which also keeps indexCount - 2 from wrapping.
        const bool strip = record.topology == kMeshTopologyTriangleStrip && record.indexCount > 2;
        const bool quads = record.topology == kMeshTopologyQuads && record.indexCount > 3;
        // Only data can make a range outside the buffer; it is never read.
        if ((!strip && !quads) || record.firstByte / kBytesPerIndex > ownCount ||
            ownCount - record.firstByte / kBytesPerIndex < record.indexCount)
            continue;
        const size_t before = indices.size();
        const size_t first = record.firstByte / kBytesPerIndex;
        if (strip)
        {
            // The triangles are collected in a separate array because growing indices could move
            // the strip while it is being read.
            std::vector<uint16_t> triangles;
            // Each strip index after the second gives one triangle: 5 indices need room for 3 * 3
            // = 9.
            triangles.reserve(3 * size_t(record.indexCount - 2));
            DestripifyTriangleStrip(indices.data() + first, static_cast<int>(record.indexCount), triangles);
            indices.reserve(before + triangles.size());
            for (uint16_t index : triangles)
                indices.push_back(index);
        }
        else
        {
            indices.reserve(before + size_t(record.indexCount / 4) * 6);
            // Takes whole quads only: 10 indices give quads at 0 and 4, hence 12 triangle indices,
            // and the last 2 are ignored.
            for (uint32_t q = 0; q + 4 <= record.indexCount; q += 4)
            {
                // The corners are copied out before anything is appended. Quad a, b, c, d is split
                // along a-c into a, b, c and a, c, d, which keeps the winding.
                const uint16_t a = indices[first + q], b = indices[first + q + 1], c = indices[first + q + 2],
                               d = indices[first + q + 3];
                for (uint16_t index : {a, b, c, a, c, d})
                    indices.push_back(index);
            }
        }
        record.convertedFirstByte = static_cast<uint32_t>(before * kBytesPerIndex);
        record.convertedIndexCount = static_cast<uint32_t>(indices.size() - before);
    }
}

// Uploads whatever is marked dirty and returns at once when nothing is. A reference to the shared
// data is held throughout and handed to the device at the end, so the bytes outlive this call if
// the device still needs them.
void Mesh::UpdateDeviceBuffers()
{
    if (!m_VerticesDirty && !m_IndicesDirty)
        return;
    GfxDevice* device = GetGfxDeviceUnchecked();
    // The dirty marks stay set here, so a later call can still upload, and UploadMeshData sees
    // that it must not free the CPU copy.
    if (device == nullptr)
        return;
    const GfxBufferUsage usage = m_Dynamic ? kGfxBufferUsageDynamic : kGfxBufferUsageStatic;
    SharedMeshData* held = AcquireSharedMeshData();
    const VertexData& data = held->m_VertexData;
    if (m_VerticesDirty)
    {
        ReleaseSkinBuffers();
        for (int slot = 0; slot < kVertexStreamCount; ++slot)
        {
            const StreamLayout& stream = data.GetStream(slot);
            // A stream without channels or data gives up its old buffer, so one left from an
            // earlier layout is not bound by a draw.
            if (stream.channelMask == 0 || data.GetVertexCount() == 0 || data.GetDataPtr() == nullptr)
            {
                ReleaseVertexBuffer(slot);
                continue;
            }
            VertexStreamSource& target = m_VertexBuffersGPU[slot];
            if (target.buffer == nullptr)
                target.buffer = device->CreateVertexBuffer();
            if (target.buffer == nullptr)
                continue;
            // Each stream is a block of its own inside the vertex data: a stride of 24 with 100
            // vertices uploads 2400 bytes from the stream's offset.
            device->UpdateVertexBuffer(target.buffer, usage, m_UpdateMode,
                                       size_t(stream.stride) * data.GetVertexCount(), data.GetDataPtr() + stream.offset,
                                       kUploadFromMesh);
            device->SetVertexBufferName(target.buffer, GetName());
            target.stride = stream.stride;
        }
        VertexChannelsLayout layout;
        CopyChannelTable(layout.channels, data.GetChannels());
        m_VertexFormat = GetMeshVertexFormatManager().GetVertexFormat(layout);
    }
    if (m_IndicesDirty)
    {
        // Counts the mesh's own indices without the appended triangles; GetSubMeshDrawRange checks
        // sub-mesh ranges against it.
        m_UploadedIndexCount = held->GetIndexCount();
        if (held->GetIndexCount() == 0)
            ReleaseIndexBuffer();
        else
        {
            if (m_IndexBufferGPU == nullptr)
                m_IndexBufferGPU = device->CreateIndexBuffer();
            // One strip or quad sub-mesh is enough to send the whole buffer through a converted
            // copy; otherwise the mesh's bytes are uploaded directly.
            const bool convert = std::any_of(m_SubMeshes.begin(), m_SubMeshes.end(), [](const SubMesh& record) {
                return record.topology == kMeshTopologyQuads || record.topology == kMeshTopologyTriangleStrip;
            });
            if (m_IndexBufferGPU != nullptr && convert)
            {
                DynamicArray<uint16_t> indices(kMemTempAllocId);
                indices.assign(held->GetIndices(), held->GetIndices() + held->GetIndexCount());
                ConvertTopologies(indices);
                device->UpdateIndexBuffer(m_IndexBufferGPU, usage, m_UpdateMode, indices.size() * kBytesPerIndex,
                                          indices.data(), kUploadConverted);
            }
            else if (m_IndexBufferGPU != nullptr)
                device->UpdateIndexBuffer(m_IndexBufferGPU, usage, m_UpdateMode, held->m_IndexBuffer.size(),
                                          held->m_IndexBuffer.data(), kUploadFromMesh);
            if (m_IndexBufferGPU != nullptr)
                device->SetIndexBufferName(m_IndexBufferGPU, GetName());
        }
    }
    // The device drops the reference once it no longer reads the bytes.
    device->ReleaseSharedMeshData(held);
    m_VerticesDirty = false;
    m_IndicesDirty = false;
    // Skin buffers are sized by the vertex count and filled from the weights, so they are dropped
    // after an upload and built anew when next requested.
    ReleaseSkinBuffers();
}

// Starts from the record's own range and switches to the appended triangles where the topology
// asks for it.
DrawBuffersRange Mesh::GetSubMeshDrawRange(int subMesh, bool tessellationActive) const
{
    const SubMesh& record = GetSubMesh(subMesh);
    DrawBuffersRange range;
    range.topology = record.topology;
    range.firstIndexByte = record.firstByte;
    range.indexCount = record.indexCount;
    range.baseVertex = static_cast<int32_t>(record.baseVertex);
    range.firstVertex = record.firstVertex;
    range.vertexCount = record.vertexCount;
    range.instanceCount = record.reserved;
    // Only data can make a range outside the uploaded indices; it is never drawn.
    if (record.firstByte / kBytesPerIndex > m_UploadedIndexCount ||
        m_UploadedIndexCount - record.firstByte / kBytesPerIndex < record.indexCount)
        range.indexCount = 0;
    // Tessellation turns the choice round: strips then use their triangle list while quads are
    // drawn as they are; without it, quads use the list and strips are drawn directly.
    const bool viaTriangles = (tessellationActive && record.topology == kMeshTopologyTriangleStrip) ||
                              (!tessellationActive && record.topology == kMeshTopologyQuads);
    if (viaTriangles)
    {
        range.topology = kMeshTopologyTriangles;
        range.firstIndexByte = record.convertedFirstByte;
        range.indexCount = record.convertedIndexCount;
    }
    return range;
}

// Fills the set in one call or over several. Flags of 0 start it with this mesh's index buffer and
// no streams; other flags append to what the caller has. The result is false, with the set
// emptied, when the streams do not fit.
bool Mesh::GetVertexStreams(VertexStreamSet& set, uint32_t requiredMask, const Mesh* secondMesh, int flags)
{
    // A mesh that is neither readable nor keeps its vertices may have freed its CPU bytes, and an
    // upload without them would release the device's vertex buffers.
    if (m_IsReadable || m_KeepVertices)
        UpdateDeviceBuffers();
    if (m_VertexFormat == nullptr || GetVertexData().GetVertexCount() == 0)
    {
        set = VertexStreamSet();
        return false;
    }
    uint32_t available = GetChannelMask();
    if (flags == 0)
    {
        set.indexBuffer = m_IndexBufferGPU;
        set.streamCount = 0;
    }
    // Returns how many streams were added, or -1 when the set has no room for another.
    const auto appendSlots = [&](const Mesh& mesh) {
        int appended = 0;
        for (const VertexStreamSource& slot : mesh.m_VertexBuffersGPU)
        {
            if (slot.buffer == nullptr)
                break;
            if (!AppendVertexStream(set.streams, set.streamCount, slot))
                return -1;
            ++appended;
        }
        return appended;
    };
    bool fits = appendSlots(*this) >= 0;
    const MeshVertexFormat* second = nullptr;
    if (fits && secondMesh != nullptr)
    {
        const int appended = appendSlots(*secondMesh);
        fits = appended >= 0;
        // The second mesh's channels count only if it really added a stream; otherwise its format
        // stays out of the declaration.
        if (appended > 0)
        {
            available |= secondMesh->GetChannelMask();
            second = secondMesh->m_VertexFormat;
        }
    }
    // An unfinished set gets neither default buffers nor a declaration, as both depend on the
    // channels that later calls still add.
    if (fits && (flags & kStreamsAppendUnfinished) == 0)
    {
        GfxDevice& device = GetGfxDevice();
        fits = AddDefaultVertexBuffers(device, set.streams, set.streamCount, GetVertexData().GetVertexCount(),
                                       requiredMask, available);
        set.declaration = m_VertexFormat->GetVertexDeclaration(device, requiredMask, second);
    }
    if (!fits)
    {
        set = VertexStreamSet();
        return false;
    }
    return set.indexBuffer != nullptr || set.streamCount != 0;
}

// Returns null for an unsupported bone count, missing weights or a mesh whose streams or index
// buffer are not available.
VertexBuffer* Mesh::GetSkinWeightBuffer(int bonesPerVertex)
{
    const int slot = SkinSlotOf(bonesPerVertex);
    const void* weights = GetSkinWeights(bonesPerVertex);
    if (slot < 0 || weights == nullptr)
        return nullptr;
    VertexStreamSet scratch;
    // Brings pending uploads forward. UpdateDeviceBuffers deletes the skin buffers, so the slot
    // must be looked at only after this call.
    if (!GetVertexStreams(scratch, GetChannelMask(), nullptr, 0) || scratch.indexBuffer == nullptr)
        return nullptr;
    // A reference, so that a newly created buffer is kept in the slot and reused by the next
    // request.
    VertexBuffer*& buffer = m_SkinBuffers[slot];
    if (buffer == nullptr)
    {
        GfxDevice& device = GetGfxDevice();
        buffer = device.CreateVertexBuffer();
        if (buffer != nullptr)
            device.UpdateVertexBuffer(buffer, kGfxBufferUsageStatic, kGfxBufferUpdateReplace,
                                      kSkinElementSizes[slot] * GetVertexData().GetVertexCount(), weights, 0);
    }
    return buffer;
}

// Resets the whole slot, stride included. The device is asked for only when there is a buffer to
// delete, so an empty slot can be released without one.
void Mesh::ReleaseVertexBuffer(int slot)
{
    VertexStreamSource& target = m_VertexBuffersGPU[slot];
    if (target.buffer != nullptr)
        GetGfxDevice().DeleteVertexBuffer(target.buffer);
    target = VertexStreamSource();
}

void Mesh::ReleaseIndexBuffer()
{
    if (m_IndexBufferGPU != nullptr)
        GetGfxDevice().DeleteIndexBuffer(m_IndexBufferGPU);
    m_IndexBufferGPU = nullptr;
}

void Mesh::ReleaseSkinBuffers()
{
    // Iterates by reference so that each slot is cleared after deletion and a second call finds
    // nothing to delete.
    for (VertexBuffer*& buffer : m_SkinBuffers)
    {
        if (buffer != nullptr)
            GetGfxDevice().DeleteVertexBuffer(buffer);
        buffer = nullptr;
    }
}

void Mesh::ReleaseDeviceBuffers()
{
    for (int slot = 0; slot < kVertexStreamCount; ++slot)
        ReleaseVertexBuffer(slot);
    ReleaseIndexBuffer();
}

// Hands out pointers into the mesh's own vertex data without copying. They hold only until that
// data is resized or freed, and unused streams keep the defaults set by the reset of out.
void Mesh::GetVertexDataInfo(MeshVertexData& out) const
{
    const VertexData& data = GetVertexData();
    out = MeshVertexData();
    CopyChannelTable(out.layout.channels, data.GetChannels());
    out.vertexCount = static_cast<int>(data.GetVertexCount());
    for (int s = 0; s < kVertexStreamCount; ++s)
    {
        const StreamLayout& stream = data.GetStream(s);
        if (stream.channelMask == 0 || data.GetDataPtr() == nullptr)
            continue;
        out.streams[s] = data.GetDataPtr() + stream.offset;
        out.strides[s] = stream.stride;
    }
}
