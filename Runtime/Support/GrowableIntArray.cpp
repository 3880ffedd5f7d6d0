// The block chain of GrowableIntArray and its collapse.
#include "Runtime/Support/GrowableIntArray.h"

#include <algorithm>

// A full last block is followed by one twice its size, so stored values are never moved by growth.
void GrowableIntArray::Append(uint32_t value)
{
    if (m_LastBlockCount == m_LastBlockCapacity)
    {
        m_LastBlockCapacity = m_Blocks.empty() ? kFirstBlockValues : m_LastBlockCapacity * 2;
        m_Blocks.emplace_back(new uint32_t[m_LastBlockCapacity]);
        m_LastBlockCount = 0;
    }
    m_Blocks.back()[m_LastBlockCount++] = value;
    ++m_Count;
}

// Copies the blocks into one contiguous array, leaving them in place for further appends. The
// pointer lasts until the next Collapse or Clear, and is not null even with no values.
const uint32_t* GrowableIntArray::Collapse()
{
    m_Collapsed.reset(new uint32_t[m_Count > 0 ? m_Count : 1]);
    uint32_t copied = 0;
    uint32_t blockCapacity = kFirstBlockValues;
    for (const auto& block : m_Blocks)
    {
        // Repeats the doubling in Append to know each block's size; the minimum stops at the
        // filled part of the last block.
        const uint32_t values = std::min(blockCapacity, m_Count - copied);
        std::copy(block.get(), block.get() + values, m_Collapsed.get() + copied);
        copied += values;
        blockCapacity *= 2;
    }
    return m_Collapsed.get();
}

void GrowableIntArray::Clear()
{
    m_Blocks.clear();
    m_Collapsed.reset();
    m_LastBlockCapacity = 0;
    m_LastBlockCount = 0;
    m_Count = 0;
}
