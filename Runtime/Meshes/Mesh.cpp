// The mesh's life cycle, its shared data, its instantiation for an owner,
// and the skinning caches derived from its bone weights.
#include "Runtime/Meshes/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/MessageDispatch.h"
#include "Runtime/Support/VersionedHandlePool.h"

namespace
{
constexpr char kInstanceSuffix[] = " Instance";
// The mode AwakeFromLoad gets for objects made at run time.
constexpr int kAwakeFromCode = 4;
// m_MaxBoneIndex holds either a real largest index, which is 0 or more, or one of these two
// negative markers, so a single integer carries both the cached result and its state.
constexpr int32_t kMaxBoneIndexUnknown = -1;
constexpr int32_t kMaxBoneIndexNegative = -2;
constexpr int kInfluencesPerVertex = 4;

constexpr uint32_t kMeshIDBits = 0x00FFFFFF;

// The mesh IDs: slot indices of a versioned pool made at start-up.
VersionedHandlePool* g_MeshIDPool = nullptr;

// The null check keeps a pool that already exists, so the IDs handed out from it stay valid if
// this runs again.
void CreateMeshIDPool(void*)
{
    if (g_MeshIDPool == nullptr)
        g_MeshIDPool = LabelNewObject<VersionedHandlePool>(kMemVertexDataId, kMemVertexDataId);
}

void DestroyMeshIDPool(void*)
{
    LabelDeleteObject(g_MeshIDPool, kMemVertexDataId);
    // Meshes can outlive the pool. ReleaseMeshID and AwakeFromLoad test this pointer, so it must
    // be null once the pool is gone.
    g_MeshIDPool = nullptr;
}

StaticInitCleanupEntry g_MeshIDPoolEntry(&CreateMeshIDPool, &DestroyMeshIDPool, 0);

// The inverted box is the neutral start for Fold: the first point replaces both corners. A box
// that no point reached keeps min above max, which tells it apart from a box around a single
// point.
MinMaxAABB EmptyMinMax()
{
    const float inf = std::numeric_limits<float>::infinity();
    return MinMaxAABB{Vector3f(inf, inf, inf), Vector3f(-inf, -inf, -inf)};
}

void Fold(MinMaxAABB& box, const Vector3f& point)
{
    box.min = Vector3f(std::min(box.min.x, point.x), std::min(box.min.y, point.y), std::min(box.min.z, point.z));
    box.max = Vector3f(std::max(box.max.x, point.x), std::max(box.max.y, point.y), std::max(box.max.z, point.z));
}
}  // namespace

// Leftover indices that do not complete a primitive are dropped by the integer divisions, so 8
// triangle indices give 2.
uint32_t GetMeshPrimitiveCount(int32_t topology, uint32_t indexCount)
{
    switch (topology)
    {
    case kMeshTopologyTriangles:
        return indexCount / 3;
    case kMeshTopologyTriangleStrip:
        // A strip of 5 indices makes 3 triangles. The test keeps the unsigned subtraction from
        // wrapping to a huge count for 0 or 1 index.
        return indexCount >= 2 ? indexCount - 2 : 0;
    case kMeshTopologyQuads:
        // Quads count as two triangles each. Dividing first drops an incomplete quad: 6 indices
        // give 6 / 4 * 2 = 2, where multiplying first would give 3.
        return indexCount / 4 * 2;
    case kMeshTopologyLines:
        return indexCount / 2;
    case kMeshTopologyLineStrip:
        return indexCount >= 1 ? indexCount - 1 : 0;
    case kMeshTopologyPoints:
        return indexCount;
    default:
        return 0;
    }
}

Mesh::Mesh(MemLabelIdentifier label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_BoneNameHashes(label), m_CachedBonesAABB(label)
{
    m_SharedData = SharedMeshData::Create(label);
    m_CollisionShapes.Init();
    // A new mesh already has one sub-mesh, of topology none and without indices.
    m_SubMeshes.push_back(SubMesh());
}

// CleanupBeforeDestroy may already have given these resources back, so the shared data is tested
// for null and ReleaseMeshID does nothing once the ID is 0.
Mesh::~Mesh()
{
    m_CollisionShapes.Release();
    ReleaseDeviceBuffers();
    ReleaseSkinBuffers();
    if (m_SharedData != nullptr)
        m_SharedData->Release();
    m_SharedData = nullptr;
    ReleaseMeshID();
}

void Mesh::ReleaseMeshID()
{
    if (m_MeshID != 0 && g_MeshIDPool != nullptr)
        g_MeshIDPool->FreeIndex(m_MeshID);
    m_MeshID = 0;
}

void Mesh::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Validation comes before the upload so that sub-mesh ranges and bone weights from a file are
    // checked before device data is prepared from them. It runs here as well as on the loading
    // thread because meshes made by code, as in InstantiateForOwner, come straight to this method.
    ValidateLoadedData();
    UploadMeshData(!m_IsReadable);
    // A mesh woken a second time keeps its ID. The mask limits the ID to the low 24 bits, and the
    // masked value is also what ReleaseMeshID hands back to the pool.
    if (m_MeshID == 0 && g_MeshIDPool != nullptr)
        m_MeshID = g_MeshIDPool->AllocateIndex() & kMeshIDBits;
}

void Mesh::CleanupBeforeDestroy()
{
    // Users are told first, while the geometry, buffers and mesh ID still exist, and the list is
    // unlinked only after each has had its message.
    NotifyUsers(kOnDidModifyMeshDelete);
    m_Users.UnlinkAll();
    NotifyMeshUsers(m_IntermediateUsers, kMeshUsersMeshDeleted, *this);
    m_CollisionShapes.Release();
    ReleaseDeviceBuffers();
    m_VertexFormat = nullptr;
    // This must come before the shared data is released, because ClearSkinCaches reaches the
    // cached weights through m_SharedData without a null test.
    ClearSkinCaches();
    m_VerticesDirty = true;
    m_IndicesDirty = true;
    if (m_SharedData != nullptr)
        m_SharedData->Release();
    m_SharedData = nullptr;
    ReleaseMeshID();
    Super::CleanupBeforeDestroy();
}

void Mesh::NotifyUsers(const MessageDescriptor& message)
{
    MessageData data = MessageData::ForObject(this, kClassID);
    // A user may leave the list while it is told.
    for (ListNode<Object>* node = m_Users.begin(); node != m_Users.end();)
    {
        // The next node is read before the message is sent, since a user that unlinks itself would
        // take its own link with it.
        ListNode<Object>* next = node->GetNext();
        SendMessageToObject(*node->GetOwner(), message, data);
        node = next;
    }
}

void Mesh::NotifyBoundsChanged()
{
    NotifyUsers(kOnDidModifyMeshBounds);
    NotifyMeshUsers(m_IntermediateUsers, kMeshUsersBoundsChanged, *this);
}

void Mesh::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    // The collision shapes are prepared from the indices and vertices, so the loaded ranges are
    // checked before that work starts.
    ValidateLoadedData();
    m_CollisionShapes.PrepareOnLoadingThread(*this);
}

void Mesh::UnshareMeshData()
{
    // With a count of 1 this mesh is the only holder and may write in place. Otherwise
    // m_SharedData points to a new block afterwards, so references into the shared data must be
    // taken after this call, not before.
    if (m_SharedData->GetRefCount() == 1)
        return;
    SharedMeshData* copy = SharedMeshData::CreateCopy(*m_SharedData);
    m_SharedData->Release();
    m_SharedData = copy;
}

SharedMeshData* Mesh::AcquireSharedMeshData()
{
    m_SharedData->AddRef();
    return m_SharedData;
}

void Mesh::SetChannelsDirty(uint32_t channelMask, bool indicesChanged)
{
    // The flags are only ever raised here, so several edits before an upload add up. An index-only
    // change leaves the vertices clean, and the reverse.
    m_VerticesDirty |= channelMask != 0;
    m_IndicesDirty |= indicesChanged;
    // Normals, UVs and colours do not affect collision shapes or bone boxes, so changing them
    // keeps both. Emptying the box array is what makes GetCachedBonesBounds compute it again.
    if ((channelMask & kPositionChannelMask) != 0 || indicesChanged)
    {
        m_CollisionShapes.MarkChanged();
        m_CachedBonesAABB.clear();
    }
    NotifyUsers(kOnDidModifyMesh);
}

void Mesh::CopyGeometryFrom(const Mesh& source)
{
    // The copy shares the data until either side writes.
    source.m_SharedData->AddRef();
    // The source's reference was added first, so the block survives this release even if both
    // meshes already hold the same one.
    m_SharedData->Release();
    m_SharedData = source.m_SharedData;
    m_IsReadable = source.m_IsReadable;
    m_SubMeshes = source.m_SubMeshes;
    m_Shapes.vertices = source.m_Shapes.vertices;
    m_Shapes.shapes = source.m_Shapes.shapes;
    m_Shapes.channels = source.m_Shapes.channels;
    m_Shapes.fullWeights = source.m_Shapes.fullWeights;
    m_BoneNameHashes = source.m_BoneNameHashes;
    m_RootBoneNameHash = source.m_RootBoneNameHash;
    m_LocalAABB = source.m_LocalAABB;
    m_ColorsInDeviceOrder = source.m_ColorsInDeviceOrder;
    // Passing true for the indices also drops the collision shapes and bone boxes that belonged to
    // the previous geometry.
    SetChannelsDirty(GetChannelMask(), true);
}

Mesh* Mesh::InstantiateForOwner(Mesh* mesh, Object& owner)
{
    const int32_t ownerID = owner.GetInstanceID();
    // Asking again with the instance made earlier returns it unchanged, so repeated calls by one
    // owner do not pile up copies.
    if (mesh != nullptr && mesh->m_Owner == ownerID)
        return mesh;
    // The message is only a warning to the user: the instance is still made in edit mode.
    if (!IsWorldPlaying())
        LogError("Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. Please "
                 "use MeshFilter.sharedMesh instead.",
                 0, ownerID);
    Mesh* instance = ProduceObject<Mesh>(0, kMemBaseObjectId);
    if (instance == nullptr)
        return mesh;
    instance->Reset();
    // A mesh without a vertex block (its data dropped after upload) is
    // shared by others and has nothing to copy: the owner gets an empty
    // mesh of its own instead of taking that one over.
    if (mesh != nullptr && mesh->GetVertexData().GetDataPtr() != nullptr)
    {
        instance->CopyGeometryFrom(*mesh);
        instance->SetName((std::string(mesh->GetName()) + kInstanceSuffix).c_str());
    }
    else
        instance->SetName(owner.GetName());
    // The owner is recorded before the mesh wakes. The ID comparison at the top relies on it in
    // later calls.
    instance->m_Owner = ownerID;
    instance->AwakeFromLoad(kAwakeFromCode);
    return instance;
}

void Mesh::ClearSkinCaches()
{
    m_CachedBonesAABB.clear();
    // Swapping with a temporary of the same memory label frees the storage, which a plain clear
    // need not do. Pointers that GetSkinWeights returned earlier are invalid from here on. The
    // arrays live in the shared data, so another holder of that data rebuilds them on its next
    // request.
    DynamicArray<BoneInfluence2>(m_SharedData->m_CachedWeights2.get_memory_label())
        .swap(m_SharedData->m_CachedWeights2);
    DynamicArray<int32_t>(m_SharedData->m_CachedWeights1.get_memory_label()).swap(m_SharedData->m_CachedWeights1);
    m_MaxBoneIndex = kMaxBoneIndexUnknown;
    ReleaseSkinBuffers();
}

const std::string& Mesh::GetBlendShapeChannelName(int index) const
{
    // The function returns a reference, so the empty result has to be an object that outlives the
    // call.
    static const std::string s_None;
    if (index < 0 || index >= GetBlendShapeChannelCount())
        return s_None;
    return m_Shapes.channels[static_cast<size_t>(index)].name;
}

int Mesh::GetBlendShapeChannelIndexByName(const std::string& name) const
{
    for (size_t i = 0; i < m_Shapes.channels.size(); ++i)
    {
        if (m_Shapes.channels[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int Mesh::GetBlendShapeChannelIndexByHash(uint32_t hash) const
{
    for (size_t i = 0; i < m_Shapes.channels.size(); ++i)
    {
        if (m_Shapes.channels[i].nameHash == hash)
            return static_cast<int>(i);
    }
    return -1;
}

void Mesh::ClearBlendShapes()
{
    // Swapping with empty arrays frees the storage as well as the elements.
    BlendShapeData empty;
    m_Shapes.vertices.swap(empty.vertices);
    m_Shapes.shapes.swap(empty.shapes);
    m_Shapes.channels.swap(empty.channels);
    m_Shapes.fullWeights.swap(empty.fullWeights);
}

void Mesh::SetBoneWeights(const BoneWeight* weights, int count)
{
    UnshareMeshData();
    // Taken after UnshareMeshData, which may have replaced the block this refers to.
    DynamicArray<BoneWeight>& skin = m_SharedData->m_Skin;
    if (weights == nullptr || count == 0)
        skin.clear();
    else if (!CheckChannelCount("boneWeights", count))
        return;
    else
        skin.assign(weights, weights + count);
    ClearSkinCaches();
    SetChannelsDirty(0, false);
    // A channel mask of 0 tells the users but marks nothing dirty, so the vertex flag is raised by
    // hand.
    m_VerticesDirty = true;
}

void Mesh::SetBindPoses(const Matrix4x4f* poses, int count)
{
    UnshareMeshData();
    // A count of zero or less gives an empty range and so removes the bind poses.
    m_SharedData->m_BindPose.assign(poses, poses + (count > 0 ? count : 0));
    ClearSkinCaches();
}

// The 4-bone form is the stored array itself. The 2- and 1-bone forms are built once and
// recognised by not being empty, so whoever changes the weights must call ClearSkinCaches or the
// old values stay in use.
const void* Mesh::GetSkinWeights(int bonesPerVertex)
{
    const DynamicArray<BoneWeight>& skin = m_SharedData->m_Skin;
    if (skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
    case 4:
        return skin.data();
    case 2: {
        DynamicArray<BoneInfluence2>& cache = m_SharedData->m_CachedWeights2;
        if (cache.empty())
        {
            cache.resize_initialized(skin.size());
            for (size_t v = 0; v < skin.size(); ++v)
            {
                const BoneWeight& influence = skin[v];
                // The two kept weights are scaled to sum to 1 again: 0.5 and 0.3 have the sum 0.8
                // and become 0.625 and 0.375. The test also avoids dividing by zero.
                const float sum = influence.weight[0] + influence.weight[1];
                // A vertex weighted only by its last two bones follows its first bone.
                cache[v].weight[0] = sum > 0.0f ? influence.weight[0] / sum : 1.0f;
                cache[v].weight[1] = sum > 0.0f ? influence.weight[1] / sum : 0.0f;
                cache[v].boneIndex[0] = influence.boneIndex[0];
                cache[v].boneIndex[1] = influence.boneIndex[1];
            }
        }
        return cache.data();
    }
    case 1: {
        DynamicArray<int32_t>& cache = m_SharedData->m_CachedWeights1;
        if (cache.empty())
        {
            cache.resize_initialized(skin.size());
            for (size_t v = 0; v < skin.size(); ++v)
                cache[v] = skin[v].boneIndex[0];
        }
        return cache.data();
    }
    default:
        return nullptr;
    }
}

// The scan over the weights runs once and its result is kept until ClearSkinCaches, so later calls
// with other bone counts only compare. A largest index of 5 passes for 6 bones and fails for 5.
bool Mesh::ValidateBoneIndices(int boneCount)
{
    if (m_MaxBoneIndex == kMaxBoneIndexUnknown)
    {
        int32_t largest = 0;
        for (const BoneWeight& influence : m_SharedData->m_Skin)
        {
            for (int32_t bone : influence.boneIndex)
            {
                if (bone < 0)
                {
                    // Remembering the negative index makes later calls fail at once, whatever the
                    // bone count, without another scan.
                    m_MaxBoneIndex = kMaxBoneIndexNegative;
                    return false;
                }
                largest = std::max(largest, bone);
            }
        }
        m_MaxBoneIndex = largest;
    }
    return m_MaxBoneIndex != kMaxBoneIndexNegative && m_MaxBoneIndex < boneCount;
}

bool Mesh::IsBlendShapeVertexInRange(const BlendShapeVertex& vertex) const
{
    if (vertex.index < GetVertexData().GetVertexCount())
        return true;
    if (!m_ReportedBadBlendShapeIndex)
    {
        // The method is const for its readers, and only this report-once flag changes. Without it
        // a bad shape would log once for each bad vertex on each pass.
        const_cast<Mesh*>(this)->m_ReportedBadBlendShapeIndex = true;
        LogError("A blend shape names a vertex the mesh does not have; that blend-shape vertex is skipped.", 0,
                 GetInstanceID());
    }
    return false;
}

const DynamicArray<MinMaxAABB>& Mesh::GetCachedBonesBounds()
{
    const DynamicArray<Matrix4x4f>& poses = m_SharedData->m_BindPose;
    const size_t boneCount = poses.size();
    // A matching size means the boxes are current, because changes of positions, indices, weights
    // or bind poses empty the array. With no bind poses both sizes are 0 and the empty array is
    // returned without an error.
    if (m_CachedBonesAABB.size() == boneCount)
        return m_CachedBonesAABB;
    if (!ValidateBoneIndices(static_cast<int>(boneCount)))
    {
        LogError("Bone influences index is not within the number of bones.", 0, GetInstanceID());
        DynamicArray<MinMaxAABB>(m_CachedBonesAABB.get_memory_label()).swap(m_CachedBonesAABB);
        return m_CachedBonesAABB;
    }
    m_CachedBonesAABB.resize_initialized(boneCount, EmptyMinMax());
    const uint32_t vertexCount = GetVertexData().GetVertexCount();
    const DynamicArray<BoneWeight>& skin = m_SharedData->m_Skin;
    // Without positions or one weight entry per vertex, each box stays inverted. The array still
    // has its full size, so the next call returns it directly.
    if (skin.size() != vertexCount || !GetVertexData().HasChannel(kMeshChannelPosition))
        return m_CachedBonesAABB;
    std::vector<Vector3f> low(vertexCount), high(vertexCount);
    GetVertices(low.data());
    high = low;
    for (const BlendShapeVertex& shape : m_Shapes.vertices)
    {
        if (!IsBlendShapeVertexInRange(shape))
            continue;
        const Vector3f moved = low[shape.index] + shape.vertex;
        Vector3f& a = low[shape.index];
        Vector3f& b = high[shape.index];
        a = Vector3f(std::min(a.x, moved.x), std::min(a.y, moved.y), std::min(a.z, moved.z));
        b = Vector3f(std::max(b.x, moved.x), std::max(b.y, moved.y), std::max(b.z, moved.z));
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        for (int k = 0; k < kInfluencesPerVertex; ++k)
        {
            // Written as a negated comparison so that a NaN weight is skipped along with zero and
            // negative ones. The bone indices used below were checked against the pose count by
            // ValidateBoneIndices.
            if (!(skin[v].weight[k] > 0.0f))
                continue;
            const Matrix4x4f& pose = poses[static_cast<size_t>(skin[v].boneIndex[k])];
            MinMaxAABB& box = m_CachedBonesAABB[static_cast<size_t>(skin[v].boneIndex[k])];
            Fold(box, pose.MultiplyPoint3(low[v]));
            Fold(box, pose.MultiplyPoint3(high[v]));
        }
    }
    return m_CachedBonesAABB;
}

Mesh* CreateMeshFromCode(int awakeMode, MemLabelIdentifier label)
{
    Mesh* mesh = ProduceObject<Mesh>(0, label);
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AwakeFromLoad(awakeMode);
    return mesh;
}
