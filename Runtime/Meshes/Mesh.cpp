// The mesh's life cycle around its collision shapes, and its instantiation
// for an owner.
#include "Runtime/Meshes/Mesh.h"

#include <string>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
constexpr char kInstanceSuffix[] = " Instance";
// The mode AwakeFromLoad gets for objects made at run time.
constexpr int kAwakeFromCode = 4;
}  // namespace

Mesh::Mesh(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_CollisionShapes.Init();
    m_SubMeshes.push_back(SubMesh());
}

Mesh::~Mesh()
{
    m_CollisionShapes.Release();
}

void Mesh::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    m_CollisionShapes.PrepareOnLoadingThread(*this);
}

void Mesh::SetChannelsDirty(uint32_t channelMask, bool indicesChanged)
{
    if ((channelMask & kPositionChannelMask) != 0 || indicesChanged)
        m_CollisionShapes.MarkChanged();
}

void Mesh::CopyGeometryFrom(const Mesh& source)
{
    m_IsReadable = source.m_IsReadable;
    m_VertexData = source.m_VertexData;
    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(m_VertexData.GetChannelMask(), true);
}

Mesh* Mesh::InstantiateForOwner(Mesh* mesh, Object& owner)
{
    const int32_t ownerID = owner.GetInstanceID();
    if (mesh != nullptr && mesh->m_Owner != 0 && mesh->m_Owner == ownerID)
        return mesh;
    Mesh* instance = ProduceObject<Mesh>();
    if (instance == nullptr)
        return mesh;
    instance->Reset();
    if (mesh != nullptr)
    {
        instance->CopyGeometryFrom(*mesh);
        instance->SetName((std::string(mesh->GetName()) + kInstanceSuffix).c_str());
    }
    else
    {
        instance->SetName(owner.GetName());
    }
    instance->m_Owner = ownerID;
    instance->AwakeFromLoad(kAwakeFromCode);
    return instance;
}

template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(Mesh)

Mesh* CreateMeshFromCode(int awakeMode, MemLabelIdentifier label)
{
    Mesh* mesh = ProduceObject<Mesh>(0, label);
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AwakeFromLoad(awakeMode);
    return mesh;
}
