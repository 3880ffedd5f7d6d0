// The stored form of StreamedResource: "m_Source" as a string, then
// "m_Offset" and "m_Size" as "UInt64". It holds no references.
#pragma once

#include "Runtime/FileSystem/StreamedResource.h"
#include "Runtime/Serialize/SerializeTraits.h"

template <>
struct SerializeTraits<StreamedResource>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 4 + 8 + 8;
    static const char* GetTypeString() { return "StreamedResource"; }

    template <class TransferFunction>
    static void Transfer(StreamedResource& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Source, "m_Source");
        transfer.Transfer(data.m_Offset, "m_Offset");
        transfer.Transfer(data.m_Size, "m_Size");
    }
};
