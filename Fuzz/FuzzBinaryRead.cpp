// Fuzz target: an object's stored fields read by the plain and the
// byte-swapped binary reader. The first byte picks the reader and how much
// of the input is the object's window; the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
struct Record
{
    DECLARE_SERIALIZE(Record)
    bool m_Flag = false;
    std::string m_Name;
    std::vector<std::pair<int32_t, std::string>> m_Pairs;
    DynamicArray<uint16_t> m_Shorts;
    std::map<int64_t, std::vector<float>> m_Map;
    std::set<std::string> m_Set;
    int32_t m_Count = 0;
    std::vector<uint8_t> m_Data;
};

template <class TransferFunction>
void Record::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Flag);
    transfer.Align();
    TRANSFER(m_Name);
    TRANSFER(m_Pairs);
    TRANSFER(m_Shorts);
    transfer.Align();
    TRANSFER(m_Map);
    TRANSFER(m_Set);
    transfer.TransferTypeless(&m_Count, "m_Data");
    m_Data.resize(m_Count > 0 ? static_cast<size_t>(m_Count) : 0);
    transfer.TransferTypelessData(m_Count, m_Data.data());
}

template <class Transfer>
void ReadBinaryReadRecord(const DynamicArray<uint8_t>& bytes, size_t windowStart, size_t windowSize)
{
    MemoryCacheReader reader(bytes);
    Transfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
    transfer.GetCachedReader().InitRead(reader, windowStart, windowSize);
    Record record;
    transfer.Transfer(record, "Base");
    transfer.GetCachedReader().End();
    FuzzCheck(reader.GetLockCount() == 0);
}
}

void FuzzSetUp() { StartRuntime(); }

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes;
    bytes.assign(input.bytes, input.bytes + input.size);
    // Windows that start inside the stream and may end past it.
    const size_t windowStart = (input.selector & 0x0F) < bytes.size() ? (input.selector & 0x0F) : 0;
    const size_t windowSize = (input.selector & 0x40) ? bytes.size() + 16 : bytes.size() - windowStart;
    if (input.selector & 0x80)
        ReadBinaryReadRecord<SwappedBinaryReadTransfer>(bytes, windowStart, windowSize);
    else
        ReadBinaryReadRecord<BinaryReadTransfer>(bytes, windowStart, windowSize);
}
