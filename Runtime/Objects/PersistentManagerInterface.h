// What the object model asks of the persistent manager (the objects stored in
// serialized files): the real manager implements this interface (and the
// serialization's LocalIdentifierMapping) and installs itself when created.
#pragma once

#include <cstdint>

class Object;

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
    // The object a background load has finished for that ID; loads nothing.
    virtual Object* FindCompletedPendingObject(int32_t instanceID) = 0;
    // Any thread: an object being loaded under that ID, read yet or not;
    // loads and produces nothing. A manager that loads in the background
    // answers it.
    virtual Object* FindPendingObject(int32_t /*instanceID*/) { return nullptr; }
    // The ID has a file mapping and its stored class can be produced.
    virtual bool IsLoadableFromDisk(int32_t instanceID) = 0;
    // Main thread, before an object outside the instance-ID map is
    // destroyed: false while a load holds it as pending and has not finished
    // reading it. With release, a completed one leaves the load, which would
    // otherwise hand the freed memory to the object model.
    virtual bool ReleasePendingForDestroy(Object& /*object*/, bool /*release*/) { return true; }
    // Mode 1 also remembers the object's local identifier as removed.
    virtual void MakeObjectUnpersistent(int32_t instanceID, int mode) = 0;
    // Main thread: reads the object's fields again from its file; false when
    // it has no file or the read fails.
    virtual bool ReloadFromDisk(Object& /*object*/) { return false; }
};

// Null removes it; without one, nothing outside memory resolves.
void SetPersistentManagerInterface(PersistentManagerInterface* manager);
PersistentManagerInterface* GetPersistentManagerInterface();
