// Sorting objects into kinds and waking them kind by kind.
#include "Runtime/Objects/AwakeQueue.h"

#include <algorithm>

#include "Runtime/Objects/Object.h"

namespace
{
// Collects loaded objects into lists by kind and wakes them list by list, from the lowest kind to
// the highest. Add files an object under the kind of its class, RegisterInstanceIDs makes the
// objects known by ID, and the awake functions then look each one up by that ID, so registration
// has to come first for objects not yet known. Waking leaves the lists filled until they are
// cleared. This function pointer is shared by all queues.
AwakeQueue::ScriptExecutionOrderFunction g_ScriptExecutionOrder = nullptr;

// Class IDs that decide an object's kind.
enum : int
{
    kGameObjectClassID = 1,
    kComponentClassID = 2,
    kGameManagerClassID = 9,
    kRigidbody2DClassID = 50,
    kCollider2DClassID = 53,
    kRigidbodyClassID = 54,
    kAnimatorClassID = 95,
    kMonoBehaviourClassID = 114,
    kTerrainDataClassID = 156,
    kCanvasClassID = 223,
};

int ScriptExecutionOrder(int32_t instanceID)
{
    // With no function set, all scripts have order 0 and only their IDs decide.
    return g_ScriptExecutionOrder != nullptr ? g_ScriptExecutionOrder(instanceID) : 0;
}
}  // namespace

void AwakeQueue::SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function)
{
    g_ScriptExecutionOrder = function;
}

AwakeQueue::AwakeQueue(MemLabelIdentifier label)
{
    for (EntryList& list : m_Lists)
        list.set_memory_label(label);
}

int AwakeQueue::KindOfClass(int classID)
{
    // The number is also the place in the waking order, so rigidbodies (2) wake before 2D
    // colliders (3). Single classes are tested before the broad Component test, which would
    // otherwise put the components among them into kind 5.
    if (classID == kAnimatorClassID)
        return 6;
    if (classID == kMonoBehaviourClassID)
        return kScriptKind;
    if (classID == kTerrainDataClassID)
        return 7;
    if (classID == kRigidbody2DClassID || classID == kRigidbodyClassID)
        return 2;
    if (Object::ClassDerivesFrom(classID, kCollider2DClassID))
        return 3;
    if (classID == kGameObjectClassID)
        return 5;
    if (classID == kCanvasClassID)
        return 4;
    if (Object::ClassDerivesFrom(classID, kComponentClassID))
        return 5;
    if (Object::ClassDerivesFrom(classID, kGameManagerClassID))
        return kManagerKind;
    return 1;
}

void AwakeQueue::Reserve(size_t count)
{
    // Starts at 1, so list 0 gets no reserved space and grows as needed.
    for (int kind = 1; kind < kKindCount; ++kind)
        m_Lists[kind].reserve(count);
}

void AwakeQueue::Add(Object& object)
{
    const int classID = object.GetCachedClassID();
    // The ID is stored beside the pointer because waking uses only the ID; it must therefore be
    // final when the object is added.
    m_Lists[KindOfClass(classID)].push_back(AwakeEntry{&object, object.GetInstanceID(), classID});
}

void AwakeQueue::RegisterInstanceIDs()
{
    // One lock spans all lists, since the insert function called inside does not lock for itself.
    LockObjectCreation();
    for (const EntryList& list : m_Lists)
    {
        for (const AwakeEntry& entry : list)
            Object::CacheClassIDAndInsertNoLock(entry.object);
    }
    UnlockObjectCreation();
}

void AwakeQueue::AwakeList(const EntryList& list, int awakeMode, bool checkConsistency)
{
    for (const AwakeEntry& entry : list)
    {
        // Looked up anew instead of using the stored pointer, as waking one object may destroy
        // another that is still in the list. Such entries are skipped.
        Object* object = InstanceIDToObject(entry.instanceID);
        if (object == nullptr)
            continue;
        if (checkConsistency)
            object->CheckConsistency();
        object->AwakeFromLoad(awakeMode);
    }
}

void AwakeQueue::AwakeKind(int kind, int awakeMode)
{
    EntryList& list = m_Lists[kind];
    // Sorting by ascending ID makes the order independent of the order of adding. Scripts are no
    // exception here: their execution order is not consulted.
    std::sort(list.begin(), list.end(),
              [](const AwakeEntry& a, const AwakeEntry& b) { return a.instanceID < b.instanceID; });
    AwakeList(list, awakeMode, false);
}

void AwakeQueue::AwakeAll()
{
    for (int kind = 0; kind < kKindCount; ++kind)
        AwakeKind(kind, 3);
}

void AwakeQueue::AwakeWithScriptOrder(int awakeMode, bool checkConsistency)
{
    for (int kind = 0; kind < kKindCount; ++kind)
    {
        EntryList& list = m_Lists[kind];
        // Only scripts are sorted; the other kinds wake in the order in which they were added.
        if (kind == kScriptKind)
        {
            // Equal orders: the higher ID first, so that of the run-time
            // objects (negative, falling IDs) the first created wakes first.
            std::stable_sort(list.begin(), list.end(),
                             [](const AwakeEntry& a, const AwakeEntry& b)
                             {
                                 const int orderA = ScriptExecutionOrder(a.instanceID);
                                 const int orderB = ScriptExecutionOrder(b.instanceID);
                                 // With equal orders, ID -2 goes before -4; with orders -50 and 0,
                                 // the script with -50 goes first whatever the IDs. The order
                                 // function is asked at each comparison, so its answers must not
                                 // change during the sort.
                                 return orderA != orderB ? orderA < orderB : a.instanceID > b.instanceID;
                             });
        }
        AwakeList(list, awakeMode, checkConsistency);
    }
}

// The new list is given the old one's memory label, so that the label set in the constructor
// survives clearing.
void AwakeQueue::ClearKind(int kind) { m_Lists[kind] = EntryList(m_Lists[kind].get_memory_label()); }

void AwakeQueue::Clear()
{
    for (int kind = 0; kind < kKindCount; ++kind)
        ClearKind(kind);
}
