// AwakeQueue: objects waiting for their AwakeFromLoad, woken together once a
// whole walk (a load or an activation) is complete. Entries are kept by
// instance ID, so an object destroyed meanwhile is skipped. This form wakes in
// the order of adding; the loading code's queue sorts by kind of object.
#pragma once

#include <cstdint>

#include "Runtime/Support/DynamicArray.h"

class Object;

class AwakeQueue
{
public:
    explicit AwakeQueue(MemLabelIdentifier label) : m_Items(label) {}

    void Reserve(size_t count) { m_Items.reserve(count); }
    void Add(Object& object);
    // Calls AwakeFromLoad(awakeMode) on every queued object still alive,
    // CheckConsistency first when asked.
    void AwakeObjects(int awakeMode, bool checkConsistency);
    size_t GetCount() const { return m_Items.size(); }

private:
    struct Item
    {
        int32_t instanceID;
        int32_t classID;
    };
    DynamicArray<Item> m_Items;
};
