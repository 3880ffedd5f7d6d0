// The stored form of VertexData: the channel mask, the vertex count, the
// channel records (written as eight; read as 0, 6 or 8 of them, the older
// forms upgraded) and the data block as typeless bytes. Only the counts are
// byte-swapped by a swapped read, never the vertex bytes.
#pragma once

#include <algorithm>
#include <vector>

#include "Runtime/Serialize/SerializeTraits.h"

// One stored channel record.
struct StoredChannelInfo
{
    static const char* GetTypeString() { return "ChannelInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(info.stream, "stream", kMetaHidden);
        transfer.Transfer(info.offset, "offset", kMetaHidden);
        transfer.Transfer(info.format, "format", kMetaHidden);
        transfer.Transfer(info.dimension, "dimension", kMetaHidden);
    }
    ChannelInfo info;
};

template <class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    uint32_t storedMask = m_CurrentChannels;
    uint32_t storedCount = m_VertexCount;
    transfer.Transfer(storedMask, "m_CurrentChannels", kMetaHidden);
    transfer.Transfer(storedCount, "m_VertexCount", kMetaHidden);
    std::vector<StoredChannelInfo> records;
    if constexpr (!TransferFunction::kIsReading)
    {
        records.resize(kMeshChannelCount);
        for (int channel = 0; channel < kMeshChannelCount; ++channel)
            records[static_cast<size_t>(channel)].info = m_Channels[channel];
    }
    transfer.Transfer(records, "m_Channels", kMetaHidden);
    if constexpr (TransferFunction::kIsReading)
    {
        std::vector<ChannelInfo> infos(records.size());
        std::transform(records.begin(), records.end(), infos.begin(),
                       [](const StoredChannelInfo& record) { return record.info; });
        TakeStoredChannels(infos.data(), infos.size(), storedMask, storedCount);
    }
    int32_t size = m_Data != nullptr ? static_cast<int32_t>(m_DataSize) : 0;
    transfer.TransferTypeless(&size, "m_DataSize", kMetaHidden);
    if constexpr (TransferFunction::kIsReading)
    {
        bool stored = true;
        if constexpr (requires { transfer.DidReadLastField(); })
            stored = transfer.DidReadLastField();
        if (!stored)
        {
            m_DataSize = 0;
            ValidateAfterRead();
            return;
        }
        FreeBlock();
        m_DataSize = size > 0 ? static_cast<uint32_t>(size) : 0;
        AllocateBlock(m_DataSize);
        transfer.TransferTypelessData(static_cast<int32_t>(m_DataSize), m_Data);
        ValidateAfterRead();
    }
    else
        transfer.TransferTypelessData(size, m_Data);
}
