// What the object model asks of the persistent manager (the objects stored in
// serialized files): the real manager implements this interface (and the
// serialization's LocalIdentifierMapping) and installs itself when created.
#pragma once

#include <cstdint>

class Object;

// Carries out a destruction deferred while a load read one of its objects.
using DeferredDestroy = void (*)(int32_t targetID, float delay);
// Sees an object found for a loading thread; owned: the load still reads it,
// so the caller may write it.
using ThreadedVisit = void (*)(Object& object, bool owned, void* user);

class PersistentManagerInterface
{
public:
    virtual ~PersistentManagerInterface() = default;

    // Main thread: the object, read from its file when not in memory; null
    // when the ID has no file mapping or cannot be read.
    virtual Object* LoadObject(int32_t instanceID) = 0;
    // Any thread: the map (under the creation lock), then the objects being
    // loaded, then the object produced unread. Null when none.
    virtual Object* GetOrProduceForThread(int32_t instanceID) = 0;
    // Loading thread, holding the manager's main mutex for its batch: visits
    // the object of the ID while no other thread can destroy it: one in the
    // map under the object creation lock, a completed pending one under the
    // integration lock, one the load still reads (produced unread when asked
    // to produce and there is none) without them, since only the holder of
    // the main mutex completes it. False, with no visit, when there is none.
    virtual bool VisitForThread(int32_t instanceID, bool produce, ThreadedVisit visit, void* user)
    {
        Object* object = produce ? GetOrProduceForThread(instanceID) : FindPendingObject(instanceID);
        if (object == nullptr)
            return false;
        visit(*object, true, user);
        return true;
    }
    // The object a background load has finished for that ID; loads nothing.
    virtual Object* FindCompletedPendingObject(int32_t instanceID) = 0;
    // Any thread: an object being loaded under that ID, read yet or not;
    // loads and produces nothing. A manager that loads in the background
    // answers it.
    virtual Object* FindPendingObject(int32_t /*instanceID*/) { return nullptr; }
    // The ID has a file mapping and its stored class can be produced.
    virtual bool IsLoadableFromDisk(int32_t instanceID) = 0;
    // The loading thread owns a pending object until it marks it completed
    // (under the manager's integration lock, its last touch of it); the main
    // thread never waits for it, and touches it only once it is completed.
    // Main thread: while a load still reads the member, records that the
    // target (the member itself, or the hierarchy it belongs to) is to be
    // destroyed with destroy(target, delay) once the load has handed the
    // member over, and answers true; the caller then leaves both alone.
    virtual bool DeferDestroyWhileRead(Object& /*member*/, int32_t /*targetID*/, DeferredDestroy /*destroy*/,
                                       float /*delay*/)
    {
        return false;
    }
    // Main thread, before an object no load reads any more is destroyed: a
    // completed pending one leaves its load, which would otherwise hand the
    // freed memory to the object model.
    virtual void ReleasePendingForDestroy(Object& /*object*/) {}
    // Mode 1 also remembers the object's local identifier as removed.
    virtual void MakeObjectUnpersistent(int32_t instanceID, int mode) = 0;
    // Main thread: reads the object's fields again from its file; false when
    // it has no file or the read fails.
    virtual bool ReloadFromDisk(Object& /*object*/) { return false; }
};

// Null removes it; without one, nothing outside memory resolves.
void SetPersistentManagerInterface(PersistentManagerInterface* manager);
PersistentManagerInterface* GetPersistentManagerInterface();
