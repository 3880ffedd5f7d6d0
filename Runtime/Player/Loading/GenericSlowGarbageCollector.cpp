// The marking of an unused-asset run, class by class.
#include "Runtime/Player/Loading/GenericSlowGarbageCollector.h"

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingClassMapping.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingWrapper.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// The unused-asset scan together with a bit the searches only pass on.
constexpr uint32_t kUnusedAssetScanFlags = kTransferUnusedAssetScan | 0x2000;
constexpr int kScriptedEngineObjectClassID = 0;

}  // namespace

GenericSlowGarbageCollector::GenericSlowGarbageCollector(UnusedAssetCollection& collection)
    : m_Collection(collection), m_Stack(kMemTempAllocId), m_Transfer(kUnusedAssetScanFlags, false)
{
    m_Stack.reserve(collection.entries.size());
    m_Transfer.SetGenerateIDFunctor(this);
}

GenericSlowGarbageCollector::~GenericSlowGarbageCollector() { EndScriptHeapWalk(); }

int32_t GenericSlowGarbageCollector::MapInstanceID(int32_t instanceID, TransferMetaFlags)
{
    MarkInstanceID(instanceID);
    return instanceID;
}

void GenericSlowGarbageCollector::MarkInstanceID(int32_t instanceID)
{
    if (instanceID == 0)
        return;
    auto found = m_Collection.mapping.find(instanceID);
    if (found != m_Collection.mapping.end())
        MarkEntry(m_Collection, found->second, m_Stack);
}

void GenericSlowGarbageCollector::OnScriptObjectsReached(ostrac::Object** objects, int32_t count, void* collector)
{
    auto& self = *static_cast<GenericSlowGarbageCollector*>(collector);
    for (int32_t i = 0; i < count; ++i)
        self.MarkInstanceID(ScriptingObjectGetInstanceID(ToEngineWrapper(objects[i])));
}

void GenericSlowGarbageCollector::BeginScriptHeapWalk()
{
    ScriptingClassPtr engineObjectClass = GetScriptingClassForClassID(kScriptedEngineObjectClassID);
    if (engineObjectClass == nullptr || m_Walk != nullptr)
        return;
    m_Walk = ScriptingLivenessBegin(engineObjectClass, static_cast<int>(m_Collection.entries.size()),
                                    &OnScriptObjectsReached, this);
    ScriptingLivenessFromStatics(m_Walk);
}

void GenericSlowGarbageCollector::EndScriptHeapWalk()
{
    if (m_Walk == nullptr)
        return;
    ScriptingLivenessEnd(m_Walk);
    m_Walk = nullptr;
}

void GenericSlowGarbageCollector::MarkFromRoots()
{
    m_Collection.rootsLeft.store(static_cast<int32_t>(m_Collection.rootStack.size()));
    for (;;)
    {
        const int32_t taken = m_Collection.rootsLeft.fetch_sub(1) - 1;
        if (taken < 0)
            break;
        Search(m_Collection.rootStack[static_cast<size_t>(taken)]);
        DrainOwnStack();
    }
    DrainOwnStack();
}

void GenericSlowGarbageCollector::DrainOwnStack()
{
    while (!m_Stack.empty())
    {
        const uint32_t index = m_Stack.back();
        m_Stack.pop_back();
        Search(index);
    }
}

void GenericSlowGarbageCollector::Search(uint32_t index)
{
    const UnusedAssetEntry entry = m_Collection.entries[index];
    Object& object = *entry.object;
    bool searched = false;
    switch (entry.GetClassID())
    {
        case kUnusedAssetGameObject:
            SearchGameObject(entry);
            return;
        case kUnusedAssetTransform:
            SearchTransform(entry);
            return;
        case kUnusedAssetMaterial:
            searched = SearchMaterial(object);
            break;
        case kUnusedAssetMeshRenderer:
            MarkGameObjectWhenPersistent(entry);
            searched = SearchMeshRenderer(object);
            break;
        case kUnusedAssetMeshFilter:
            MarkGameObjectWhenPersistent(entry);
            searched = SearchMeshFilter(object);
            break;
        case kUnusedAssetMeshCollider:
            MarkGameObjectWhenPersistent(entry);
            searched = SearchMeshCollider(object);
            break;
        case kUnusedAssetBoxCollider:
            MarkGameObjectWhenPersistent(entry);
            searched = SearchBoxCollider(object);
            break;
        case kUnusedAssetMonoBehaviour:
            MarkGameObjectWhenPersistent(entry);
            searched = SearchMonoBehaviour(object);
            break;
        default:
            break;
    }
    // Also an object registered under a searched class ID that is not of its type.
    if (!searched)
        SearchByTransfer(object);
}

void GenericSlowGarbageCollector::MarkGameObjectWhenPersistent(const UnusedAssetEntry& entry)
{
    auto* component = DynamicObjectCast<Moxel::Component>(entry.object);
    if (!entry.IsPersistent() || component == nullptr)
        return;
    InstanceIDList related;
    component->CollectRelatedObjects(related);
    for (int32_t instanceID : related)
        MarkInstanceID(instanceID);
}

void GenericSlowGarbageCollector::SearchGameObject(const UnusedAssetEntry& entry)
{
    auto* gameObject = DynamicObjectCast<Moxel::GameObject>(entry.object);
    if (!entry.IsPersistent() || gameObject == nullptr)
        return;
    InstanceIDList related;
    gameObject->CollectRelatedObjects(related);
    for (int32_t instanceID : related)
        MarkInstanceID(instanceID);
}

void GenericSlowGarbageCollector::SearchTransform(const UnusedAssetEntry& entry)
{
    MarkGameObjectWhenPersistent(entry);
    auto* transform = DynamicObjectCast<Transform>(entry.object);
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        if (Transform* child = transform->GetChild(i))
            MarkInstanceID(child->GetInstanceID());
    }
    if (Transform* parent = transform->GetParent())
        MarkInstanceID(parent->GetInstanceID());
}

bool GenericSlowGarbageCollector::SearchMaterial(Object& object)
{
    auto* material = DynamicObjectCast<Material>(&object);
    if (material == nullptr)
        return false;
    material->ReportReferences([this](int32_t instanceID) { MarkInstanceID(instanceID); });
    return true;
}

bool GenericSlowGarbageCollector::SearchMeshRenderer(Object& object)
{
    auto* renderer = DynamicObjectCast<MeshRenderer>(&object);
    if (renderer == nullptr)
        return false;
    for (const PPtr<Material>& material : renderer->GetMaterials())
        MarkInstanceID(material.GetInstanceID());
    MarkInstanceID(renderer->GetProbeAnchorInstanceID());
    MarkInstanceID(renderer->GetAdditionalVertexStreamsInstanceID());
    return true;
}

bool GenericSlowGarbageCollector::SearchMeshFilter(Object& object)
{
    auto* filter = DynamicObjectCast<MeshFilter>(&object);
    if (filter == nullptr)
        return false;
    MarkInstanceID(filter->GetMeshInstanceID());
    return true;
}

bool GenericSlowGarbageCollector::SearchBoxCollider(Object& object)
{
    auto* collider = DynamicObjectCast<BoxCollider>(&object);
    if (collider == nullptr)
        return false;
    MarkInstanceID(collider->GetMaterial().GetInstanceID());
    return true;
}

bool GenericSlowGarbageCollector::SearchMeshCollider(Object& object)
{
    auto* collider = DynamicObjectCast<MeshCollider>(&object);
    if (collider == nullptr)
        return false;
    MarkInstanceID(collider->GetMaterial().GetInstanceID());
    MarkInstanceID(collider->GetMeshInstanceID());
    return true;
}

bool GenericSlowGarbageCollector::SearchMonoBehaviour(Object& object)
{
    auto* behaviour = DynamicObjectCast<MonoBehaviour>(&object);
    if (behaviour == nullptr)
        return false;
    MarkInstanceID(behaviour->GetScriptInstanceID());
    if (m_Walk == nullptr)
        return true;
    if (ScriptingObjectPtr instance = behaviour->GetInstance())
        ScriptingLivenessFromRoot(instance, m_Walk);
    List<Coroutine>& coroutines = behaviour->GetActiveCoroutines();
    for (ListNode<Coroutine>* node = coroutines.begin(); node != coroutines.end(); node = node->GetNext())
    {
        if (node->GetOwner()->enumerator != nullptr)
            ScriptingLivenessFromRoot(node->GetOwner()->enumerator.Get(), m_Walk);
    }
    return true;
}

void GenericSlowGarbageCollector::SearchByTransfer(Object& object) { object.VirtualTransferPPtrRemap(m_Transfer); }
