// GrowableIntArray: 32-bit values appended into a chain of blocks (4,096
// bytes first, each further block twice as large), so appending never copies;
// a collapse gathers them into one contiguous array the object owns.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class GrowableIntArray
{
public:
    void Append(uint32_t value);
    uint32_t GetCount() const { return m_Count; }
    // All values in order; valid until the next collapse or clear.
    const uint32_t* Collapse();
    void Clear();

private:
    static constexpr uint32_t kFirstBlockValues = 4096 / sizeof(uint32_t);

    std::vector<std::unique_ptr<uint32_t[]>> m_Blocks;
    uint32_t m_LastBlockCapacity = 0;
    uint32_t m_LastBlockCount = 0;
    uint32_t m_Count = 0;
    std::unique_ptr<uint32_t[]> m_Collapsed;
};
