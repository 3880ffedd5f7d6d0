/*
 * Collects arriving bytes in blocks of at most kBlockBytes and joins them on demand. Append fills
 * the last block before opening another. Data empties the blocks into m_Joined, so a pointer it
 * gave may go stale at the next Data call that follows an Append.
 */
#include "Platform/URLLoading/DownloadBody.h"

#include <algorithm>

void DownloadBody::Append(const uint8_t* bytes, size_t length)
{
    if (!m_HasData)
    {
        // Even an append of zero bytes counts as data, after which Data gives a non-null pointer.
        m_HasData = true;
        m_Blocks.emplace_back().reserve(std::min(m_FirstCapacity, kBlockBytes));
    }
    m_Size += length;
    while (length > 0)
    {
        if (m_Blocks.empty() || m_Blocks.back().size() >= kBlockBytes)
            m_Blocks.emplace_back().reserve(kBlockBytes);
        std::vector<uint8_t>& block = m_Blocks.back();
        const size_t taken = std::min(length, kBlockBytes - block.size());
        block.insert(block.end(), bytes, bytes + taken);
        bytes += taken;
        length -= taken;
    }
}

const uint8_t* DownloadBody::Data()
{
    if (!m_HasData)
        return nullptr;
    if (!m_Blocks.empty())
    {
        // At least one byte, so that "data arrived" never reads as null.
        m_Joined.reserve(std::max<size_t>(m_Size, 1));
        for (const std::vector<uint8_t>& block : m_Blocks)
            m_Joined.insert(m_Joined.end(), block.begin(), block.end());
        m_Blocks.clear();
    }
    return m_Joined.data();
}
