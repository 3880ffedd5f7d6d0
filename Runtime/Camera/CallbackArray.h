// CallbackArray: a fixed list of 24 function pointers that code of one area
// fills so that another area can call it at a fixed point without knowing
// it. Main thread only: no lock, no count.
#pragma once

#include "Runtime/Core/ThreadId.h"

template <class... Args>
class CallbackArray
{
public:
    static constexpr int kCapacity = 24;
    using Function = void (*)(Args...);

    // Into the first empty entry; a full list silently drops it.
    void Register(Function function)
    {
        MOXEL_ASSERT_MAIN_THREAD();
        for (Function& entry : m_Entries)
        {
            if (entry == nullptr)
            {
                entry = function;
                return;
            }
        }
    }

    // Clears every entry holding the function.
    void Unregister(Function function)
    {
        MOXEL_ASSERT_MAIN_THREAD();
        for (Function& entry : m_Entries)
        {
            if (entry == function)
                entry = nullptr;
        }
    }

    // Entries in index order, empty ones skipped.
    void Invoke(Args... args) const
    {
        for (Function entry : m_Entries)
        {
            if (entry != nullptr)
                entry(args...);
        }
    }

    void Clear()
    {
        for (Function& entry : m_Entries)
            entry = nullptr;
    }

    Function operator[](int index) const
    {
        MOXEL_ASSERT(index >= 0 && index < kCapacity);
        return m_Entries[index];
    }

private:
    Function m_Entries[kCapacity] = {};
};
