// The mesh's stored layout (version 8) in every transfer kind: the plain
// and compressed shapes, the colour order kept around the transfer, the
// byte-swapped reads, the oldest per-attribute layout of the converting
// read, and the baked collision meshes handed to the physics module.
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Meshes/CompressedMesh.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshSubRecordsTransfer.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

namespace
{
// Every field of the layout carries this meta flag.
constexpr TransferMetaFlags kMeshFieldFlags = kMetaHidden;
// A clone keeps its own data raw whatever the compression level.
constexpr uint32_t kTransferKeepMeshRaw = kTransferCloning;

// Tells whether raw byte blocks need swapping by hand after a transfer. The swapped reader is
// decided at compile time, the converting reader by its flag at run time; other transfers, writers
// included, give false.
template <class TransferFunction> bool ReadsSwappedBytes(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, SwappedBinaryReadTransfer>)
        return true;
    else if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        return (transfer.GetFlags() & kTransferSwapByteOrder) != 0;
    else
        return false;
}

// A transfer type without DidReadLastField counts as having stored the field. The answer concerns
// the latest Transfer call, so ask before transferring anything else.
template <class TransferFunction> bool StoredLastField(TransferFunction& transfer)
{
    if constexpr (requires { transfer.DidReadLastField(); })
        return transfer.DidReadLastField();
    else
        return true;
}

// Copies an old per-attribute array into its channel when the channel has
// the array's format and at least its dimension.
template <class T>
void CopyOldAttribute(VertexData& data, int channel, const std::vector<T>& values, uint8_t format, uint8_t dimension)
{
    const ChannelInfo& info = data.GetChannel(channel);
    uint8_t* out = data.GetChannelPointer(channel);
    if (out == nullptr || values.empty() || info.format != format || info.dimension < dimension)
        return;
    // The shorter of the array and the vertex count wins: 5 normals for 8 vertices fill entries 0
    // to 4 and leave 5 to 7 as they were. Extra array entries are dropped.
    const size_t count = std::min<size_t>(values.size(), data.GetVertexCount());
    const size_t stride = data.GetChannelStride(channel);
    // Steps by the stream's stride because channels may be interleaved; bytes between the copied
    // values are left alone.
    for (size_t v = 0; v < count; ++v)
        std::memcpy(out + v * stride, &values[v], sizeof(T));
}
}  // namespace

// Reads the separate attribute arrays into locals, derives the channel mask from those that are
// not empty, and then copies each into the interleaved vertex data. It writes into m_SharedData,
// which Transfer has already unshared.
template <class TransferFunction> void Mesh::TransferOldestVertexLayout(TransferFunction& transfer)
{
    std::vector<Vector3f> vertices;
    std::vector<Vector2f> uv;
    std::vector<Vector2f> uv1;
    std::vector<Vector4f> tangents;
    std::vector<Vector3f> normals;
    std::vector<ColorRGBA32> colors;
    transfer.Transfer(vertices, "m_Vertices", kMeshFieldFlags);
    transfer.Transfer(uv, "m_UV", kMeshFieldFlags);
    transfer.Transfer(uv1, "m_UV1", kMeshFieldFlags);
    transfer.Transfer(tangents, "m_Tangents", kMeshFieldFlags);
    transfer.Transfer(normals, "m_Normals", kMeshFieldFlags);
    transfer.Transfer(colors, "m_Colors", kMeshFieldFlags);

    // The position array alone sets the vertex count. Positions beyond kMaxVertexCount are cut
    // off, and the copies below stop at the same count.
    const uint32_t count = static_cast<uint32_t>(std::min<size_t>(vertices.size(), kMaxVertexCount));
    uint32_t channels = count > 0 ? MeshChannelBit(kMeshChannelPosition) : 0;
    const auto addIfStored = [&channels](bool stored, int channel) {
        if (stored)
            channels |= MeshChannelBit(channel);
    };
    addIfStored(!normals.empty(), kMeshChannelNormal);
    addIfStored(!tangents.empty(), kMeshChannelTangent);
    addIfStored(!colors.empty(), kMeshChannelColor);
    addIfStored(!uv.empty(), kMeshChannelUV0);
    addIfStored(!uv1.empty(), kMeshChannelUV1);
    VertexData& data = m_SharedData->m_VertexData;
    // Vertex data that already has this count and these channels is kept and simply overwritten;
    // otherwise it is laid out anew with the default formats and streams.
    if (data.GetVertexCount() != count || data.GetChannelMask() != channels)
    {
        StreamMaskTable streams;
        GetDefaultStreamMasks(streams);
        ResizeVerticesAndChannels(count, channels, 0, kDefaultChannelFormats, streams);
        // Arrays shorter than the vertices leave entries the copies below do not reach.
        data.FillDefaultValues(0, count, channels);
    }
    CopyOldAttribute(data, kMeshChannelPosition, vertices, kChannelFormatFloat32, 3);
    CopyOldAttribute(data, kMeshChannelNormal, normals, kChannelFormatFloat32, 3);
    CopyOldAttribute(data, kMeshChannelUV0, uv, kChannelFormatFloat32, 2);
    CopyOldAttribute(data, kMeshChannelUV1, uv1, kChannelFormatFloat32, 2);
    CopyOldAttribute(data, kMeshChannelTangent, tangents, kChannelFormatFloat32, 4);
    CopyOldAttribute(data, kMeshChannelColor, colors, kChannelFormatUNorm8, 4);
}

// Both arrays start empty and are filled by a read alone, so a transfer that does not read passes
// on two empty arrays.
template <class TransferFunction> void Mesh::TransferBakedCollisionMeshes(TransferFunction& transfer)
{
    DynamicArray<uint8_t> convex(kMemTempAllocId);
    DynamicArray<uint8_t> triangle(kMemTempAllocId);
    transfer.Transfer(convex, "m_BakedConvexCollisionMesh", kMeshFieldFlags);
    // A byte array can end at an odd position, so each one is followed by an alignment step.
    transfer.Align();
    transfer.Transfer(triangle, "m_BakedTriangleCollisionMesh", kMeshFieldFlags);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        // Checked after both arrays were transferred: without a physics module their bytes are
        // still consumed, and only the creation of shapes is skipped.
        IPhysics* physics = GetIPhysics();
        if (physics == nullptr)
            return;
        // An empty array means no baked shape and gives null without calling the module. The first
        // argument separates the convex mesh (true) from the triangle mesh (false).
        PhysicsKitMesh* convexShape =
            convex.empty()
                ? nullptr
                : physics->CreateKitMeshFromBytes(true, convex.data(), convex.size());
        PhysicsKitMesh* triangleShape =
            triangle.empty()
                ? nullptr
                : physics->CreateKitMeshFromBytes(false, triangle.data(), triangle.size());
        m_CollisionShapes.AdoptBakedShapes(convexShape, triangleShape);
    }
}

// One routine for all transfer kinds; the order of the calls is the stored layout. The compression
// level goes through early because it decides which of the later fields carry the geometry: the
// raw buffers or the compressed mesh.
template <class TransferFunction> void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    // A read writes straight into the shared data below, so the mesh first needs a copy of its
    // own; other holders would otherwise see their geometry change.
    UnshareMeshData();
    // Remembered before the next line clears the flag, so that the device order can be applied
    // again once the vertex data has gone through.
    const bool colorsInDeviceOrder = m_ColorsInDeviceOrder;
    RestoreFileColorOrder(true);

    transfer.Transfer(m_SubMeshes, "m_SubMeshes", kMeshFieldFlags);
    transfer.Transfer(m_Shapes, "m_Shapes", kMeshFieldFlags);
    transfer.Transfer(m_SharedData->m_BindPose, "m_BindPose", kMeshFieldFlags);
    transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes", kMeshFieldFlags);
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", kMeshFieldFlags);
    transfer.Transfer(m_MeshCompression, "m_MeshCompression", kMeshFieldFlags);
    transfer.Transfer(m_IsReadable, "m_IsReadable", kMeshFieldFlags);
    transfer.Transfer(m_KeepVertices, "m_KeepVertices", kMeshFieldFlags);
    transfer.Transfer(m_KeepIndices, "m_KeepIndices", kMeshFieldFlags);
    transfer.Align();

    // Must follow the transfer of m_MeshCompression: on a read, the value just loaded says how the
    // rest is stored. Level 0 is raw, and a clone is raw at any level.
    const bool raw = m_MeshCompression == 0 || (transfer.GetFlags() & kTransferKeepMeshRaw) != 0;
    if (raw)
    {
        transfer.Transfer(m_SharedData->m_IndexBuffer, "m_IndexBuffer", kMeshFieldFlags);
        transfer.Align();
        // The index buffer is transferred as plain bytes, which the transfer cannot know to be
        // 16-bit values, so their order is put right here.
        if (ReadsSwappedBytes(transfer))
            SwapIndexByteOrder();
        transfer.Transfer(m_SharedData->m_Skin, "m_Skin", kMeshFieldFlags);
        if (transfer.IsVersionOlderThan(kFirstVertexDataVersion))
            TransferOldestVertexLayout(transfer);
        else
        {
            transfer.Transfer(m_SharedData->m_VertexData, "m_VertexData", kMeshFieldFlags);
            if (ReadsSwappedBytes(transfer))
                m_SharedData->m_VertexData.SwapByteOrder();
        }
    }
    else
    {
        // With compression on, the raw fields stay in the layout but go through empty temporaries.
        // A write stores them empty, and a read drops what they held, leaving the mesh's own
        // buffers untouched until Decompress.
        DynamicArray<uint8_t> indexBuffer(kMemTempAllocId);
        DynamicArray<BoneWeight> skin(kMemTempAllocId);
        VertexData vertexData;
        transfer.Transfer(indexBuffer, "m_IndexBuffer", kMeshFieldFlags);
        transfer.Align();
        transfer.Transfer(skin, "m_Skin", kMeshFieldFlags);
        transfer.Transfer(vertexData, "m_VertexData", kMeshFieldFlags);
    }
    transfer.Align();

    CompressedMesh compressed;
    // Other transfer kinds pass the compressed field without building it; the binary write alone
    // pays for the compression.
    if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        if (!raw)
            compressed.Compress(*this, GetMeshCompressionSettings(m_MeshCompression));
    }
    // Transferred for raw meshes too, then as a default-constructed value, so the field is present
    // whatever the compression level.
    transfer.Transfer(compressed, "m_CompressedMesh", kMeshFieldFlags);
    if constexpr (TransferFunction::kIsReading)
    {
        // Input that lacks the compressed field must not be unpacked, as the empty value would be
        // taken for the mesh's geometry.
        if (!raw && StoredLastField(transfer))
            compressed.Decompress(*this);
    }

    // Comes after Decompress because the flag is worked out again from the colour channel the mesh
    // has now, which a read may have changed.
    if (colorsInDeviceOrder)
        ApplyDeviceColorOrder(true);
    transfer.Transfer(m_LocalAABB, "m_LocalAABB", kMeshFieldFlags);
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", kMeshFieldFlags);
    if constexpr (TransferFunction::kIsReading)
    {
        // The geometry may be new, so both device buffers are marked for the next upload and skin
        // data derived from the old weights is dropped.
        m_VerticesDirty = true;
        m_IndicesDirty = true;
        ClearSkinCaches();
    }
    TransferBakedCollisionMeshes(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(Mesh)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Mesh);
