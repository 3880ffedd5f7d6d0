// What the object model asks of the persistent manager (the objects stored in
// serialized files): the real manager implements this interface (and the
// serialization's LocalIdentifierMapping) and installs itself at engine
// start; tests install the in-memory stand-in.
#pragma once

#include <cstdint>

class Object;

class PersistentManagerInterface
{
public:
    virtual ~PersistentManagerInterface() = default;

    // Main thread: the object, read from its file when not in memory; null
    // when the ID has no file mapping or cannot be read.
    virtual Object* ReadObject(int32_t instanceID) = 0;
    // Any thread: the map (under the creation lock), then the objects being
    // loaded, then a read without waking. Null when none.
    virtual Object* FindOrLoadObjectThreaded(int32_t instanceID) = 0;
    // The object held for that ID among those being loaded now; loads nothing.
    virtual Object* FindObjectBeingLoaded(int32_t instanceID) = 0;
    // The ID has a file mapping and its stored class can be produced.
    virtual bool IsObjectAvailable(int32_t instanceID) = 0;
    // Mode 1 also remembers the object's local identifier as removed.
    virtual void MakeObjectUnpersistent(int32_t instanceID, int mode) = 0;
};

// Null removes it; without one, nothing outside memory resolves.
void SetPersistentManagerInterface(PersistentManagerInterface* manager);
PersistentManagerInterface* GetPersistentManagerInterface();
