// CallbackArray: a fixed list of 24 function pointers that code of one area
// fills so that another area can call it at a fixed point without knowing
// it. Main thread only: no lock, no count.
#pragma once

#include "Runtime/Core/ThreadId.h"

// Logs the error of a registration a full list dropped, naming the list.
void ReportCallbackListFull(const char* listName);

template <class... Args>
class CallbackArray
{
public:
    static constexpr int kCapacity = 24;
    using Function = void (*)(Args...);

    constexpr CallbackArray() = default;
    // The name the error of a dropped registration gives.
    constexpr explicit CallbackArray(const char* name) : m_Name(name) {}

    // Into the first empty entry. A full list drops it and logs an error:
    // a module whose hook vanished would otherwise fail without a trace.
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
        ReportCallbackListFull(m_Name);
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

    const char* GetName() const { return m_Name; }

private:
    Function m_Entries[kCapacity] = {};
    const char* m_Name = "unnamed";
};
