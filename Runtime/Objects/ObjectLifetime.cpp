// Instance IDs, the instance-ID map and its lock, production by class ID,
// queries over all live objects and the low-level destruction of one object.
#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Objects/ScriptingWrapper.h"

namespace
{
Mutex g_ObjectCreationLock;
int32_t g_LowestInstanceID = -10;
InstanceIDMap* g_InstanceIDMap = nullptr;
bool g_DisableImmediateDestruction = false;

void CreateInstanceIDMap(void*)
{
    if (g_InstanceIDMap == nullptr)
        g_InstanceIDMap = LabelNewObject<InstanceIDMap>(kMemBaseObjectId);
}

void DestroyInstanceIDMap(void*)
{
    LabelDeleteObject(g_InstanceIDMap, kMemBaseObjectId);
    g_InstanceIDMap = nullptr;
}

StaticInitCleanupEntry s_InstanceIDMapEntry(&CreateInstanceIDMap, &DestroyInstanceIDMap, 0);

void EnterInMap(Object* object)
{
    if (g_InstanceIDMap != nullptr)
        g_InstanceIDMap->Insert(object->GetInstanceID(), object);
}

void TakeNextRuntimeID(Object* object)
{
    g_LowestInstanceID -= 2;
    object->SetInstanceID(g_LowestInstanceID);
}

// Visits every mapped object whose class derives from the class ID.
template <class Visitor>
int ForEachDerivedObject(int classID, Visitor&& visit)
{
    int count = 0;
    if (g_InstanceIDMap == nullptr)
        return 0;
    g_InstanceIDMap->ForEach(
        [&](Object* object)
        {
            if (Object::ClassDerivesFrom(object->GetCachedClassID(), classID))
            {
                ++count;
                visit(object);
            }
        });
    return count;
}

bool ByInstanceID(const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); }
}  // namespace

void LockObjectCreation() { g_ObjectCreationLock.Lock(); }

void UnlockObjectCreation() { g_ObjectCreationLock.Unlock(); }

void Object::AllocateAndAssignInstanceID(Object* object)
{
    Mutex::AutoLock lock(g_ObjectCreationLock);
    // An object keeps the ID it has: a second one would leave the first in
    // the map, answering for the object after it is gone.
    if (object->GetInstanceID() == 0)
        TakeNextRuntimeID(object);
    object->CacheClassID();
    EnterInMap(object);
}

void Object::InsertInstanceIDNoLock(Object* object) { EnterInMap(object); }

void Object::InsertInstanceID(Object* object)
{
    Mutex::AutoLock lock(g_ObjectCreationLock);
    EnterInMap(object);
}

void Object::CacheClassIDAndInsertNoLock(Object* object)
{
    object->CacheClassID();
    EnterInMap(object);
}

void Object::SkipReservedInstanceIDs()
{
    Mutex::AutoLock lock(g_ObjectCreationLock);
    if (g_LowestInstanceID > -10000)
        g_LowestInstanceID = -10000;
}

Object* Object::Produce(int classID, int32_t instanceID, MemLabelIdentifier label, ObjectCreationMode mode)
{
    const ClassInfo* info = ClassIDToClassInfo(classID);
    if (info == nullptr || info->factory == nullptr)
        return nullptr;
    Object* object = info->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    if (instanceID != 0)
    {
        object->SetInstanceID(instanceID);
        object->CacheClassID();
        if (mode == kCreateAndRegister)
            InsertInstanceID(object);
        else if (mode == kCreateCallerHoldsLock)
            EnterInMap(object);
    }
    else if (mode == kCreateCallerHoldsLock)
    {
        TakeNextRuntimeID(object);
        object->CacheClassID();
        EnterInMap(object);
    }
    else
    {
        AllocateAndAssignInstanceID(object);
    }
    return object;
}

Object* Object::IDToPointer(int32_t instanceID)
{
    return g_InstanceIDMap != nullptr && instanceID != 0 ? g_InstanceIDMap->Find(instanceID) : nullptr;
}

Object* InstanceIDToObject(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = Object::IDToPointer(instanceID))
        return object;
    return ReadObjectFromPersistentManager(instanceID);
}

Object* ReadObjectFromPersistentManager(int32_t instanceID)
{
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    if (instanceID <= 0 || manager == nullptr)
        return nullptr;
    return manager->LoadObject(instanceID);
}

bool VisitObjectForThread(int32_t instanceID, bool produce, ThreadedVisit visit, void* user)
{
    if (instanceID == 0)
        return false;
    if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
        return manager->VisitForThread(instanceID, produce, visit, user);
    // No load runs without a persistent manager: what the reader finds in
    // the map is all there is, and its own to bind.
    Mutex::AutoLock lock(g_ObjectCreationLock);
    Object* object = Object::IDToPointer(instanceID);
    if (object != nullptr)
        visit(*object, true, user);
    return object != nullptr;
}

Object* Object::IDToPointerForThread(int32_t instanceID, int flags)
{
    if ((flags & 1) == 0)
        return InstanceIDToObject(instanceID);
    {
        Mutex::AutoLock lock(g_ObjectCreationLock);
        if (Object* object = IDToPointer(instanceID))
            return object;
    }
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return instanceID != 0 && manager != nullptr ? manager->FindCompletedPendingObject(instanceID) : nullptr;
}

size_t Object::GetLoadedObjectCount() { return g_InstanceIDMap != nullptr ? g_InstanceIDMap->GetCount() : 0; }

bool Object::IsObjectAvailable(int32_t instanceID)
{
    if (IDToPointer(instanceID) != nullptr)
        return true;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return instanceID != 0 && manager != nullptr && manager->IsLoadableFromDisk(instanceID);
}

void Object::ZeroLoadedInstanceIDs(int32_t* instanceIDs, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (IDToPointer(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
}

int Object::FindAllDerivedObjects(int classID, ObjectPointerList* output, bool sort)
{
    const size_t first = output != nullptr ? output->size() : 0;
    const int count = ForEachDerivedObject(classID,
                                           [&](Object* object)
                                           {
                                               if (output != nullptr)
                                                   output->push_back(object);
                                           });
    if (output != nullptr && sort)
        std::sort(output->begin() + static_cast<ptrdiff_t>(first), output->end(), ByInstanceID);
    return count;
}

int Object::FindAllDerivedObjectIDs(int classID, InstanceIDList* output, bool sort)
{
    const size_t first = output != nullptr ? output->size() : 0;
    const int count = ForEachDerivedObject(classID,
                                           [&](Object* object)
                                           {
                                               if (output != nullptr)
                                                   output->push_back(object->GetInstanceID());
                                           });
    if (output != nullptr && sort)
        std::sort(output->begin() + static_cast<ptrdiff_t>(first), output->end());
    return count;
}

int Object::FindAllDerivedObjectsArray(int classID, DynamicArray<Object*>& output, bool sort)
{
    const size_t first = output.size();
    const int count = ForEachDerivedObject(classID, [&](Object* object) { output.push_back(object); });
    if (sort)
        std::sort(output.begin() + first, output.end(), ByInstanceID);
    return count;
}

void SetDisableImmediateDestruction(bool disable) { g_DisableImmediateDestruction = disable; }

bool GetDisableImmediateDestruction() { return g_DisableImmediateDestruction; }

void Object::DestroyByInstanceID(int32_t instanceID)
{
    if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
        manager->MakeObjectUnpersistent(instanceID, 0);
    Object* object = IDToPointer(instanceID);
    if (object == nullptr)
        return;
    Mutex::AutoLock lock(g_ObjectCreationLock);
    DestroyUnderLock(object);
}

namespace
{
// A load's pending objects stay outside the map until it hands them over.
bool IsHandedOver(Object& object) { return Object::IDToPointer(object.GetInstanceID()) == &object; }

void DestroySingleObjectByID(int32_t instanceID, float) { DestroySingleObject(Object::IDToPointer(instanceID)); }
}  // namespace

bool DeferDestroyWhileRead(Object& member, int32_t targetID, DeferredDestroy destroy, float delay)
{
    if (IsHandedOver(member))
        return false;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager != nullptr && manager->DeferDestroyWhileRead(member, targetID, destroy, delay);
}

void ReleaseFromLoadBeforeDestroy(Object& object)
{
    if (IsHandedOver(object))
        return;
    if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
        manager->ReleasePendingForDestroy(object);
}

void DestroySingleObject(Object* object)
{
    if (object == nullptr || DeferDestroyWhileRead(*object, object->GetInstanceID(), &DestroySingleObjectByID, 0.0f))
        return;
    ReleaseFromLoadBeforeDestroy(*object);
    if (object->IsPersistent())
    {
        if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
            manager->MakeObjectUnpersistent(object->GetInstanceID(), 1);
    }
    Mutex::AutoLock lock(g_ObjectCreationLock);
    Object::DestroyUnderLock(object);
}

void Object::DestroyUnderLock(Object* object)
{
    PrepareForDestroy(object);
    DeleteAfterPrepare(object);
}

void Object::PrepareForDestroy(Object* object)
{
    if (object->m_EventIndex != nullptr)
    {
        object->InvokeEvent(kObjectEventDestroying);
        object->ReleaseEvents();
    }
    // Only this object's own entry: a loading thread's object of the same ID
    // may not have entered the map.
    if (g_InstanceIDMap != nullptr && g_InstanceIDMap->Find(object->m_InstanceID) == object)
        g_InstanceIDMap->Erase(object->m_InstanceID);
    object->CleanupBeforeDestroy();
    object->m_InstanceID = 0;
    if (object->m_ScriptingObject != nullptr)
    {
        ScriptingObjectSetInstanceID(object->m_ScriptingObject, 0);
        object->SetCachedScriptingObject(nullptr);
    }
}

void Object::DeleteAfterPrepare(Object* object)
{
    const MemLabelIdentifier label = object->GetMemoryLabel();
    object->~Object();
    LabelFree(object, label);
}
