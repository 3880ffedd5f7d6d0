// Mesh: the geometry asset. Its vertex data (interleaved streams), 16-bit
// indices, bind poses and bone weights live in a reference-counted
// SharedMeshData that every writer makes private first (copy-on-write), so
// another holder keeps a frozen copy. The mesh itself keeps the sub-mesh
// records, bounds, blend shapes, skinning caches, the readable flag scripts
// are checked against, and its collision shapes; every change of the
// geometry ends in SetChannelsDirty or a bounds change. It is stored plain
// or compressed (MeshTransfer.cpp), and what a file gave it is checked when
// loading completes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/MeshVertexData.h"
#include "Runtime/GfxDevice/VertexFormat/MeshGeometry.h"
#include "Runtime/GfxDevice/VertexFormat/SharedMeshData.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Meshes/MeshCollisionShapes.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Objects/MessageDescriptor.h"
#include "Runtime/Objects/NamedObject.h"

// The primitive kind of a sub-mesh; none only for the single sub-mesh of a
// new or cleared mesh.
enum MeshTopology : int32_t
{
    kMeshTopologyNone = -1,
    kMeshTopologyTriangles = 0,
    kMeshTopologyTriangleStrip = 1,
    kMeshTopologyQuads = 2,
    kMeshTopologyLines = 3,
    kMeshTopologyLineStrip = 4,
    kMeshTopologyPoints = 5,
};

// Primitives drawn by `indexCount` indices of the topology; 0 outside 0..5.
uint32_t GetMeshPrimitiveCount(int32_t topology, uint32_t indexCount);

// A vertex moved by a blend shape at full weight.
struct BlendShapeVertex
{
    DECLARE_SERIALIZE(BlendShapeVertex)
    // A frame may move positions only: its other deltas stay zero.
    Vector3f vertex{0.0f, 0.0f, 0.0f};
    Vector3f normal{0.0f, 0.0f, 0.0f};
    Vector3f tangent{0.0f, 0.0f, 0.0f};
    uint32_t index = 0;
};

struct MeshBlendShape
{
    DECLARE_SERIALIZE(MeshBlendShape)
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;
};

struct MeshBlendShapeChannel
{
    DECLARE_SERIALIZE(MeshBlendShapeChannel)
    std::string name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;
};

struct BlendShapeData
{
    DECLARE_SERIALIZE(BlendShapeData)
    DynamicArray<BlendShapeVertex> vertices;
    DynamicArray<MeshBlendShape> shapes;
    std::vector<MeshBlendShapeChannel> channels;
    DynamicArray<float> fullWeights;
};

class Mesh : public NamedObject
{
    DECLARE_OBJECT_CLASS(Mesh, NamedObject, 43, false)
public:
    // Values of m_MeshUsageFlags: collision shapes cooked while loading.
    static constexpr int32_t kUsageCookConvexShape = 2;
    static constexpr int32_t kUsageCookTriangleShape = 4;
    // Bit of the position channel in a channel mask.
    static constexpr uint32_t kPositionChannelMask = MeshChannelBit(kMeshChannelPosition);
    // Every index must fit in 16 bits.
    static constexpr int kMaxVertexCount = 65535;
    static constexpr uint32_t kBytesPerIndex = 2;

    // Flags of SetIndices.
    static constexpr int kIndices16Bit = 1;
    static constexpr int kIndicesMarkCollisionStale = 4;
    static constexpr int kIndicesReserveOnly = 8;
    static constexpr int kIndicesWholeMeshRange = 0x10;
    static constexpr int kIndicesNoBounds = 0x20;

    // A run of the index buffer drawn as one primitive kind. The first seven
    // fields are the draw range handed to the device.
    struct SubMesh
    {
        DECLARE_SERIALIZE(SubMesh)
        int32_t topology = kMeshTopologyNone;
        // Of the first index in the index buffer (2 bytes per index).
        uint32_t firstByte = 0;
        uint32_t indexCount = 0;
        uint32_t baseVertex = 0;
        // Smallest index used, and the span up to the largest (0 with no indices).
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t reserved = 0;
        // The triangle list made of a strip or quad sub-mesh, in the device's buffer.
        uint32_t convertedFirstByte = 0;
        uint32_t convertedIndexCount = 0;
        // Of the vertices the indices reference.
        AABB localAABB = kZeroAABB;
    };

    Mesh(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Mesh() override;

    // Loading thread, before the mesh reaches the main thread.
    void AwakeFromLoadThreaded() override;
    // Main thread: takes a mesh ID when it has none.
    void AwakeFromLoad(int awakeMode) override;
    // Users hear "OnDidModifyMeshDelete" and are let go, intermediate users
    // get their mesh-deleted event, then the collision shapes, the shared
    // data and the mesh ID are given back.
    void CleanupBeforeDestroy() override;
    // Meshes reference nothing a dependency walk needs to follow.
    bool ShouldIgnoreInDependencyTracking() const override { return true; }

    // Components that draw or use the mesh; each hears the mesh messages.
    void AddUser(ListNode<Object>& node) { m_Users.push_back(node); }
    void AddIntermediateUser(IntermediateRenderer& renderer)
    {
        m_IntermediateUsers.push_back(renderer.GetMeshUserNode());
    }
    // Sends the message, with the mesh as argument, to every user in order.
    void NotifyUsers(const MessageDescriptor& message);
    // A small number naming the mesh to renderers and batching; 0 for none.
    uint32_t GetMeshID() const { return m_MeshID; }
    // The buffer-update hint: the mesh changes often.
    void MarkDynamic() { m_Dynamic = true; }
    bool IsDynamic() const { return m_Dynamic; }

    // The stored layout's version; stored version 5 and older kept one
    // array per vertex attribute in place of the vertex data.
    static constexpr int16_t kStoredVersion = 8;
    static constexpr int16_t kFirstVertexDataVersion = 6;
    // Every field, written plain or at the compression level (a cloning
    // transfer always keeps the data plain).
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // 0 plain, else the compression level (1 to 3) a write uses.
    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    const DynamicArray<uint32_t>& GetBoneNameHashes() const { return m_BoneNameHashes; }
    void SetBoneNameHashes(const uint32_t* hashes, int count, uint32_t rootHash);
    const DynamicArray<BoneWeight>& GetBoneWeights() const { return m_SharedData->m_Skin; }
    const DynamicArray<uint8_t>& GetIndexBuffer() const { return m_SharedData->m_IndexBuffer; }
    // What a file gave the mesh, checked when loading completes: a sub-mesh
    // outside the indices or vertices is emptied, blend shapes reaching
    // outside their arrays are dropped, bone weights not one per vertex are
    // cleared; each logged with the mesh's name.
    void ValidateLoadedData();

    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }

    // Announces a change of the vertex channels in the mask and, when
    // indicesChanged, of the indices. Positions and indices shape collisions
    // and bone bounds.
    void SetChannelsDirty(uint32_t channelMask, bool indicesChanged);
    bool AreVerticesDirty() const { return m_VerticesDirty; }
    bool AreIndicesDirty() const { return m_IndicesDirty; }

    MeshCollisionShapes& GetCollisionShapes() { return m_CollisionShapes; }
    // The kept collision mesh, built by the physics module when missing.
    PhysicsKitMesh* GetTriangleCollisionMesh() { return m_CollisionShapes.GetTriangleShape(*this); }
    PhysicsKitMesh* GetConvexCollisionMesh() { return m_CollisionShapes.GetConvexShape(*this); }

    // A channel's first element and stride when it has exactly the format
    // and at least the dimension; (null, 0) otherwise. The end form is the
    // pointer advanced by the vertex count.
    struct ChannelData
    {
        const uint8_t* data = nullptr;
        uint32_t stride = 0;
    };
    ChannelData GetChannelDataIfFormat(int channel, ChannelFormat format, int minDimension) const;
    ChannelData GetChannelDataEndIfFormat(int channel, ChannelFormat format, int minDimension) const;

    // Scripts may read and write the geometry only while this is set.
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }

    // Copy-on-write: a private copy of the shared data when another holder
    // references it. Every writer calls it first.
    void UnshareMeshData();
    // One more reference for a consumer, who releases it (or hands it to the device).
    SharedMeshData* AcquireSharedMeshData();

    const VertexData& GetVertexData() const { return m_SharedData->m_VertexData; }
    // For writers that fill a layout they made with ResizeVertices in place;
    // made private first, and ended with SetChannelsDirty.
    VertexData& GetWritableVertexData()
    {
        UnshareMeshData();
        return m_SharedData->m_VertexData;
    }
    int GetVertexCount() const { return static_cast<int>(GetVertexData().GetVertexCount()); }
    uint32_t GetChannelMask() const { return GetVertexData().GetChannelMask(); }

    // Channel setters. Each failure logs and leaves the mesh unchanged.
    // Positions set the vertex count (at most kMaxVertexCount, never below
    // an index in use); the bounds are recomputed when the count changes.
    void SetVertices(const Vector3f* positions, int count);
    // The other channels take exactly the vertex count; none removes the channel.
    void SetNormals(const Vector3f* normals, int count);
    void SetTangents(const Vector4f* tangents, int count);
    // Sets 0 to 3 of 1 to 4 components; any other set or count does nothing.
    void SetUv(int set, const float* values, int components, int count);
    void SetColors32(const ColorRGBA32* colors, int count);

    // One channel of every vertex into a packed array of vertex-count
    // elements, converted from the stored format; an absent channel leaves
    // the array as it was.
    void GetVertices(Vector3f* out) const;
    void GetNormals(Vector3f* out) const;
    void GetTangents(Vector4f* out) const;
    void GetUv(int set, float* out, int components) const;
    void GetColors32(ColorRGBA32* out) const;

    // Resizes the vertices, adding the mask's channels (default formats)
    // and removing the others; new bytes are the caller's to fill.
    void ResizeVertices(int count, uint32_t channelMask);
    void ResizeVerticesWithFormats(int count, uint32_t channelMask, uint32_t keepChannels,
                                   const ChannelFormatTable formats);
    void RemoveChannel(int channel);
    // The stream masks a new channel is placed by: split streams for skinned
    // or blend-shaped meshes, else stream 0.
    void GetDefaultStreamMasks(StreamMaskTable masks) const;

    // One empty sub-mesh of no kind, no indices, no vertices, no blend
    // shapes or bone weights; the channel layout stays when asked. Bind
    // poses and the bounds stay.
    void Clear(bool keepVertexLayout);

    // The mesh's bounds over all positions widened by every blend shape at
    // full weight, and each sub-mesh's over its indices; users are told.
    void RecalculateBounds();
    void ComputeBounds();
    void RecalculateSubMeshBounds(int subMesh);
    void SetBounds(const AABB& bounds);
    const AABB& GetBounds() const { return m_LocalAABB; }

    int GetSubMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(int index) const { return m_SubMeshes[static_cast<size_t>(index)]; }
    // For writers that set indices without bounds (kIndicesNoBounds) and
    // know the box of what they wrote.
    void SetSubMeshBounds(int index, const AABB& bounds) { m_SubMeshes[static_cast<size_t>(index)].localAABB = bounds; }
    // The sub-mesh's first index; null when it starts outside the buffer.
    const uint16_t* GetSubMeshIndexData(int subMesh) const;
    uint16_t* GetSubMeshIndexData(int subMesh);
    uint32_t GetIndexCount() const { return m_SharedData->GetIndexCount(); }
    uint32_t GetPrimitiveCount() const;
    // Fewer drops the last sub-meshes with their indices; more adds empty
    // triangle sub-meshes (and then recomputes the bounds when asked).
    void SetSubMeshCount(int count, bool recalculateBounds);
    // Replaces the sub-mesh's indices (flags above), moving the later
    // sub-meshes' indices. Refused (logged, false) for a null source, a
    // sub-mesh out of range, a triangle count that is not a multiple of 3,
    // or an index not below the vertex count.
    bool SetIndices(const void* indices, uint32_t count, int subMesh, int32_t topology, int flags);
    bool SetTriangles(const uint32_t* indices, int count, int subMesh, int32_t topology = kMeshTopologyTriangles);
    bool SetTriangles(const uint16_t* indices, int count, int subMesh, int32_t topology = kMeshTopologyTriangles);
    // The checks SetIndices makes of triangle indices, for callers that must
    // refuse before they change anything else; logged.
    bool CheckTriangleIndices(const uint32_t* indices, int count) const;
    // The sub-mesh's indices, widened; none for a sub-mesh out of range.
    DynamicArray<uint32_t> GetIndices(int subMesh) const;
    // Every triangle of the triangle, strip and quad sub-meshes as a list.
    void GetTriangles(std::vector<uint32_t>& out) const;
    void SwapIndexByteOrder();

    // Bone weights and bind poses. SetBoneWeights takes one entry per
    // vertex (or none, removing them).
    void SetBoneWeights(const BoneWeight* weights, int count);
    void SetBindPoses(const Matrix4x4f* poses, int count);
    const DynamicArray<Matrix4x4f>& GetBindPoses() const { return m_SharedData->m_BindPose; }
    // The weights for 1, 2 or 4 bones per vertex, derived on first use;
    // null without weights or for another count.
    const void* GetSkinWeights(int bonesPerVertex);
    // Per-bone bounds of the skinned vertices in bind-pose space; empty with
    // a logged error when a bone index is negative or not below the bind
    // pose count.
    const DynamicArray<MinMaxAABB>& GetCachedBonesBounds();
    bool ValidateBoneIndices(int boneCount);
    void ClearSkinCaches();

    BlendShapeData& GetBlendShapeData() { return m_Shapes; }
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    int GetBlendShapeChannelCount() const { return static_cast<int>(m_Shapes.channels.size()); }
    // The empty string for an index outside [0, count).
    const std::string& GetBlendShapeChannelName(int index) const;
    // The first channel whose name is exactly `name`, or -1.
    int GetBlendShapeChannelIndexByName(const std::string& name) const;
    // The first channel whose name hash (CRC-32 of the name) is `hash`, or -1.
    int GetBlendShapeChannelIndexByHash(uint32_t hash) const;
    // Empties the blend-shape vertices, shapes, full weights and channels,
    // freeing their storage.
    void ClearBlendShapes();

    // This mesh takes the source's geometry with positions, normals and
    // tangents transformed by the matrix; the bounds stay the source's.
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);

    // The mesh instantiated for `owner`: the mesh itself when it already
    // belongs to the owner, else a copy of its geometry named "<name> Instance"
    // (or, with no mesh or a mesh without a vertex block, a new empty one
    // named after the owner) that the owner then owns.
    static Mesh* InstantiateForOwner(Mesh* mesh, Object& owner);
    int32_t GetOwnerInstanceID() const { return m_Owner; }

    bool GetColorsInDeviceOrder() const { return m_ColorsInDeviceOrder; }
    // Colours in the device's byte order, recorded when the colour channel
    // is UNorm8; on this platform both orders are the stored one.
    void ApplyDeviceColorOrder(bool convert);
    void RestoreFileColorOrder(bool convert);

    // Upload (device buffers are made on the first draw and refreshed after
    // edits). UploadMeshData also drops the CPU copy of a mesh that is not
    // readable (and has no bone weights), unless asked to keep it.
    void UploadMeshData(bool markNoLongerReadable);
    // Channels the device cannot read (half floats, signed bytes) become Float32.
    void AdaptFormatsToDevice();
    // Uploads what is dirty: vertex streams and indices separately, strip and
    // quad sub-meshes followed by their triangle lists.
    void UpdateDeviceBuffers();
    // Flags of GetVertexStreams: append to a set the caller started and
    // leave it without default buffers and declaration.
    static constexpr int kStreamsAppendUnfinished = 1;
    // The streams of a draw reading `requiredMask`, with a second mesh's
    // streams and default buffers for what both lack; false (the set
    // emptied) for a mesh without vertices or uploaded format, or when the
    // set would need more than four streams.
    bool GetVertexStreams(VertexStreamSet& set, uint32_t requiredMask, const Mesh* secondMesh, int flags);
    // The sub-mesh's range; quads (or, under tessellation, strips) through
    // their triangle lists.
    DrawBuffersRange GetSubMeshDrawRange(int subMesh, bool tessellationActive) const;
    // The bone weights on the device for 1, 2 or 4 bones per vertex; none
    // without weights or for another count.
    VertexBuffer* GetSkinWeightBuffer(int bonesPerVertex);
    void ReleaseDeviceBuffers();
    void ReleaseVertexBuffer(int slot);
    void ReleaseIndexBuffer();
    void ReleaseSkinBuffers();
    // For a render-time consumer: the channel table, each stream's bytes and
    // stride in the CPU copy, and the vertex count.
    void GetVertexDataInfo(MeshVertexData& out) const;
    IndexBuffer* GetDeviceIndexBuffer() const { return m_IndexBufferGPU; }
    VertexBuffer* GetDeviceVertexBuffer(int slot) const { return m_VertexBuffersGPU[slot].buffer; }
    const MeshVertexFormat* GetVertexFormat() const { return m_VertexFormat; }
    void SetKeepData(bool keepVertices, bool keepIndices)
    {
        m_KeepVertices = keepVertices;
        m_KeepIndices = keepIndices;
    }

private:
    friend class CompressedMesh;
    // The stored per-attribute arrays of the oldest layout into vertex data.
    template <class TransferFunction> void TransferOldestVertexLayout(TransferFunction& transfer);
    template <class TransferFunction> void TransferBakedCollisionMeshes(TransferFunction& transfer);
    // Whether any index of any sub-mesh is not below the count.
    bool HasIndexAtOrAbove(int count) const;
    void UpdateSubMeshVertexRange(int subMesh);
    void ResizeVerticesAndChannels(uint32_t count, uint32_t wanted, uint32_t keep, const ChannelFormatTable formats,
                                   const StreamMaskTable streams);
    // The count check shared by the channel setters other than positions.
    bool CheckChannelCount(const char* channelName, int count) const;
    // Writes the values into the channel (none: removes it); false, logged,
    // for a count other than the vertex count.
    bool ReplaceChannel(int channel, const char* channelName, ChannelFormatDimension format, const void* values,
                        int count);
    // Adds the channel in the format (converting a stored one) and copies
    // `bytes` per vertex of values into it.
    void WriteChannel(int channel, ChannelFormatDimension format, const void* values, int count);
    void ReadChannel(int channel, ChannelFormatDimension format, void* out) const;
    bool CheckIndicesInRange(const void* indices, uint32_t count, bool sixteenBit) const;
    void WriteSubMeshIndices(int subMesh, const void* indices, uint32_t count, int32_t topology, int flags);
    void AppendSubMeshTriangles(int subMesh, std::vector<uint32_t>& out) const;
    // The bounds announcement: users hear "OnDidModifyMeshBounds", then each
    // intermediate user gets its bounds-changed event.
    void NotifyBoundsChanged();
    void ReleaseMeshID();
    // The index copy for the device with strips and quads converted after
    // the mesh's own indices; records each converted range.
    void ConvertTopologies(DynamicArray<uint16_t>& indices);
    void CopyGeometryFrom(const Mesh& source);
    // Blend-shape vertices naming a vertex that does not exist are skipped,
    // reported once per mesh.
    bool IsBlendShapeVertexInRange(const BlendShapeVertex& vertex) const;

    SharedMeshData* m_SharedData = nullptr;
    uint8_t m_MeshCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    int32_t m_MeshUsageFlags = 0;
    DynamicArray<SubMesh> m_SubMeshes;
    BlendShapeData m_Shapes;
    DynamicArray<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash = 0;
    DynamicArray<MinMaxAABB> m_CachedBonesAABB;
    // -1 not computed, -2 a negative index, else the largest bone index.
    int32_t m_MaxBoneIndex = -1;
    AABB m_LocalAABB = kZeroAABB;
    MeshCollisionShapes m_CollisionShapes;
    int32_t m_Owner = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_ColorsInDeviceOrder = false;
    bool m_ReportedBadBlendShapeIndex = false;
    bool m_Dynamic = false;
    GfxBufferUpdateMode m_UpdateMode = kGfxBufferUpdateReplace;
    uint32_t m_MeshID = 0;
    List<Object> m_Users;
    List<IntermediateRenderer> m_IntermediateUsers;
    IndexBuffer* m_IndexBufferGPU = nullptr;
    VertexStreamSource m_VertexBuffersGPU[kVertexStreamCount];
    const MeshVertexFormat* m_VertexFormat = nullptr;
    // 4-, 2- and 1-bone weights on the device.
    VertexBuffer* m_SkinBuffers[3] = {};
    // The mesh's own indices in the device buffer (before converted lists).
    uint32_t m_UploadedIndexCount = 0;
};

// A new empty mesh made by engine code: produced under the label with a new
// instance ID, reset and woken with the awake mode; null when the mesh class
// cannot be made.
Mesh* CreateMeshFromCode(int awakeMode, MemLabelIdentifier label);
