// Cloning in its stages: produce every clone under the creation lock, copy
// game objects and transforms field by field, copy everything else through
// the binary transfers, then redirect references into the set.
#include "Runtime/Objects/ObjectCloning.h"

#include <algorithm>
#include <string>

#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/SerializedObjectCopy.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"

using Moxel::Component;
using Moxel::GameObject;

namespace
{
constexpr int kAwakeFromClone = 4;
constexpr int kMonoBehaviourClassID = 114;

ScriptCloneSetUp g_ScriptCloneSetUp = nullptr;

// Redirects an ID that is a source of the sorted table to its clone.
class RemapFunctorTempRemapTable final : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const CloneRemapTable& table) : m_Table(table) {}

    int32_t MapInstanceID(int32_t instanceID, TransferMetaFlags) override
    {
        const CloneRemapPair* pair = Find(m_Table, instanceID);
        return pair != nullptr ? pair->clone : instanceID;
    }

    static const CloneRemapPair* Find(const CloneRemapTable& table, int32_t source)
    {
        const CloneRemapPair* found =
            std::lower_bound(table.begin(), table.end(), source,
                             [](const CloneRemapPair& pair, int32_t id) { return pair.source < id; });
        return found != table.end() && found->source == source ? found : nullptr;
    }

private:
    const CloneRemapTable& m_Table;
};

Object* ProduceClone(Object& source, CloneRemapTable& table)
{
    const int classID = source.GetCachedClassID();
    Object* clone = Object::Produce(classID, 0, kMemBaseObjectId, kCreateCallerHoldsLock);
    if (clone == nullptr)
        return nullptr;
    table.push_back(CloneRemapPair{source.GetInstanceID(), clone->GetInstanceID()});
    if (g_ScriptCloneSetUp != nullptr && Object::ClassDerivesFrom(classID, kMonoBehaviourClassID))
        g_ScriptCloneSetUp(*clone, source);
    return clone;
}

Transform* CloneGameObjectTree(GameObject& source, Transform* sourceTransform, CloneRemapTable& table)
{
    auto* clone = static_cast<GameObject*>(ProduceClone(source, table));
    if (clone == nullptr)
        return nullptr;
    source.CopyBasicState(*clone);
    for (int i = 0; i < source.GetComponentCount(); ++i)
    {
        if (Object* component = ProduceClone(*source.GetComponentPtrAtIndex(i), table))
            clone->AttachComponentQuiet(static_cast<Component*>(component));
    }
    Transform* cloneTransform = clone->QueryTransform();
    if (sourceTransform == nullptr || cloneTransform == nullptr)
        return nullptr;
    cloneTransform->CopyLocalValues(*sourceTransform);
    Transform::TransformChildren& children = cloneTransform->GetChildrenInternal();
    children.reserve(static_cast<size_t>(sourceTransform->GetChildrenCount()));
    for (int i = 0; i < sourceTransform->GetChildrenCount(); ++i)
    {
        Transform* child = sourceTransform->GetChild(i);
        GameObject* childObject = child->GetGameObjectPtr();
        Transform* childClone = childObject != nullptr ? CloneGameObjectTree(*childObject, child, table) : nullptr;
        if (childClone == nullptr)
            continue;
        childClone->SetParentPointerInternal(cloneTransform);
        children.push_back(childClone);
    }
    return cloneTransform;
}

// Copies the state of every clone that is neither a game object nor a
// transform, then redirects its references into the set.
void CopyClonedData(const CloneRemapTable& table)
{
    DynamicArray<uint8_t> stream(kMemTempAllocId);
    RemapFunctorTempRemapTable functor(table);
    PPtrRemapTransfer remap(kTransferCloning, true);
    remap.SetGenerateIDFunctor(&functor);
    for (const CloneRemapPair& pair : table)
    {
        Object* source = Object::IDToPointer(pair.source);
        Object* clone = Object::IDToPointer(pair.clone);
        if (source == nullptr || clone == nullptr)
            continue;
        const int classID = source->GetCachedClassID();
        if (classID != GameObject::kClassID && classID != Transform::kClassID)
        {
            WriteObjectToBuffer(*source, stream, kTransferCloning);
            ReadObjectFromBuffer(*clone, stream, kTransferCloning);
        }
        clone->VirtualTransferPPtrRemap(remap);
    }
}

Transform* PlacedTransformOf(Object& clone)
{
    if (auto* gameObject = DynamicObjectCast<GameObject>(&clone))
        return gameObject->QueryTransform();
    if (auto* component = DynamicObjectCast<Component>(&clone))
        return component->GetGameObjectPtr() != nullptr ? component->GetGameObjectPtr()->QueryTransform() : nullptr;
    return nullptr;
}

Object* CloneAndName(Object& source, CloneRemapTable& table)
{
    Object* clone = CloneObjectSet(source, table);
    if (clone != nullptr)
    {
        const std::string name = std::string(source.GetName()) + "(Clone)";
        clone->SetName(name.c_str());
    }
    return clone;
}
}  // namespace

void SetScriptCloneSetUp(ScriptCloneSetUp setUp) { g_ScriptCloneSetUp = setUp; }

Object* DynamicCastComponent(Object* object) { return DynamicObjectCast<Component>(object); }

Object* CloneObjectSet(Object& source, CloneRemapTable& table)
{
    table.reserve(64);
    GameObject* root = DynamicObjectCast<GameObject>(&source);
    if (root == nullptr)
    {
        if (Component* component = DynamicObjectCast<Component>(&source))
            root = component->GetGameObjectPtr();
    }
    LockObjectCreation();
    if (root != nullptr)
        CloneGameObjectTree(*root, root->QueryTransform(), table);
    else
        ProduceClone(source, table);
    UnlockObjectCreation();

    std::sort(table.begin(), table.end(),
              [](const CloneRemapPair& a, const CloneRemapPair& b) { return a.source < b.source; });
    CopyClonedData(table);
    const CloneRemapPair* own = RemapFunctorTempRemapTable::Find(table, source.GetInstanceID());
    return own != nullptr ? Object::IDToPointer(own->clone) : nullptr;
}

void AwakeClonedObjects(const CloneRemapTable& table)
{
    AwakeQueue queue(kMemTempAllocId);
    queue.Reserve(table.size());
    for (const CloneRemapPair& pair : table)
    {
        if (Object* clone = Object::IDToPointer(pair.clone))
        {
            clone->SetHideFlags(0);
            queue.Add(*clone);
        }
    }
    queue.AwakeWithScriptOrder(kAwakeFromClone, false);
}

Object* CloneObject(Object& source)
{
    CloneRemapTable table(kMemTempAllocId);
    Object* clone = CloneAndName(source, table);
    AwakeClonedObjects(table);
    return clone;
}

Object* CloneAndPlace(Object& source, const Vector3f& position, const Quaternionf& rotation, CloneRemapTable& table)
{
    Object* clone = CloneAndName(source, table);
    if (clone == nullptr)
        return nullptr;
    if (Transform* transform = PlacedTransformOf(*clone))
    {
        if (transform->GetCachedClassID() == Transform::kRectTransformClassID)
            transform->AwakeFromLoad(0);
        transform->SetPosition(position);
        transform->SetRotation(rotation);
    }
    return clone;
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    CloneRemapTable table(kMemTempAllocId);
    Object* clone = CloneAndPlace(source, position, rotation, table);
    AwakeClonedObjects(table);
    return clone;
}
