// RetainedArrayStorage: the storage of one array that the objects of one
// kind, made and dropped again and again (a camera render's cull lists, a
// render loop's batch queue), hand on from each to the next, so that the
// next fills memory already mapped instead of faulting in fresh pages. It
// keeps one spare storage at a time; takers that find none start empty.
#pragma once

#include <mutex>

#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/DynamicArray.h"

template <class T> class RetainedArrayStorage
{
public:
    explicit RetainedArrayStorage(MemLabelIdentifier label) : m_Spare(label) {}
    RetainedArrayStorage(const RetainedArrayStorage&) = delete;
    RetainedArrayStorage& operator=(const RetainedArrayStorage&) = delete;

    // Moves the spare storage, when there is one, into the empty array.
    void Take(DynamicArray<T>& array)
    {
        MOXEL_ASSERT(array.empty());
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Held)
            return;
        m_Held = false;
        array.swap(m_Spare);
    }

    // Keeps the array's storage, emptied, unless a spare is held already.
    void Give(DynamicArray<T>& array)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Held)
            return;
        array.clear();
        m_Held = true;
        m_Spare.swap(array);
    }

private:
    std::mutex m_Mutex;
    bool m_Held = false;
    DynamicArray<T> m_Spare;
};
