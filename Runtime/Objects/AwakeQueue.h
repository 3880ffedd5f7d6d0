// AwakeQueue: the objects of one batch (a load, a clone, an activation) kept
// in nine lists by kind, entered into the instance-ID map in one locked pass
// and woken list by list, so that managers wake before assets, bodies before
// colliders and script components last. Entries are woken through their
// instance ID, so an object destroyed meanwhile is skipped.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"

class Object;

class AwakeQueue
{
public:
    static constexpr int kKindCount = 9;
    static constexpr int kManagerKind = 0;
    static constexpr int kScriptKind = 8;

    // instance ID -> the execution order of a script component's script; the
    // scripting area installs it (the object model cannot see scripts).
    using ScriptExecutionOrderFunction = int (*)(int32_t instanceID);
    static void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function);

    explicit AwakeQueue(MemLabelIdentifier label);
    ~AwakeQueue() { Clear(); }
    AwakeQueue(const AwakeQueue&) = delete;
    AwakeQueue& operator=(const AwakeQueue&) = delete;

    // Room for count entries in every list but the managers'.
    void Reserve(size_t count);
    void Add(Object& object);
    // Caches each object's class ID and enters it into the instance-ID map,
    // all under one hold of the object creation lock.
    void RegisterInstanceIDs();
    // Sorts one list by instance ID, then wakes it.
    void AwakeKind(int kind, int awakeMode);
    // Every list in kind order, awake mode 3.
    void AwakeAll();
    // Lists in kind order as added, the scripts' list by execution order
    // first; each list is checked (when asked) and woken before the next.
    void AwakeWithScriptOrder(int awakeMode, bool checkConsistency);
    void ClearKind(int kind);
    void Clear();

    size_t GetKindCount(int kind) const { return m_Lists[kind].size(); }
    int32_t GetInstanceIDAt(int kind, size_t index) const { return m_Lists[kind][index].instanceID; }
    // The list an object of this class goes to.
    static int KindOfClass(int classID);

private:
    struct AwakeEntry
    {
        Object* object;
        int32_t instanceID;
        int32_t classID;
    };
    using EntryList = DynamicArray<AwakeEntry>;

    static void AwakeList(const EntryList& list, int awakeMode, bool checkConsistency);

    EntryList m_Lists[kKindCount];
};
