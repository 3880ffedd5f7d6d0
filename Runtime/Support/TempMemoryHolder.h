// TempMemoryHolder: owns one block taken under the temporary label and
// returns it when the holder goes out of scope.
#pragma once

#include "Runtime/Memory/LabelAllocation.h"

class TempMemoryHolder
{
public:
    explicit TempMemoryHolder(void* memory) : m_Memory(memory) {}
    ~TempMemoryHolder()
    {
        if (m_Memory != nullptr)
            LabelFree(m_Memory, kMemTempAllocId);
    }
    TempMemoryHolder(const TempMemoryHolder&) = delete;
    TempMemoryHolder& operator=(const TempMemoryHolder&) = delete;

    void* Get() const { return m_Memory; }

private:
    void* m_Memory;
};
