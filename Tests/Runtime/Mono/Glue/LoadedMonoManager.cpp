// Loading and storing the script manager for the tests.
#include "LoadedMonoManager.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Tests/Support/AppendedBytes.h"

// Builds the stored bytes of a script manager by hand, and reads and writes a manager through the
// real transfer classes, so that tests can compare the two forms. LoadedMonoManager uses the same
// path to bring up a working manager: it reads the assembly names, registers the manager and then
// wakes it.
std::vector<uint8_t> StoreMonoManager(const std::vector<int32_t>& scriptIDs, const std::vector<std::string>& names)
{
    std::vector<uint8_t> bytes;
    Append(bytes, static_cast<int32_t>(scriptIDs.size()));
    for (int32_t id : scriptIDs)
    {
        Append(bytes, id);
        Append(bytes, int64_t{0});
    }
    Append(bytes, static_cast<int32_t>(names.size()));
    for (const std::string& name : names)
    {
        Append(bytes, static_cast<int32_t>(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        // Pads each name to a multiple of four bytes. With no scripts and the one name "A.dll", 12
        // bytes of counts and length plus 5 characters make 17, so three zeros bring it to 20.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    return bytes;
}

void ReadMonoManager(MonoManager& manager, const std::vector<uint8_t>& stored)
{
    DynamicArray<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    MemoryCacheReader reader(bytes);
    StreamedBinaryRead<false> transfer(0, kMemBaseObjectId);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    manager.VirtualTransferRead(transfer);
    // Together the two checks require that the read stayed inside the data and used all of it, so
    // a layout that is too long or too short fails.
    EXPECT_FALSE(transfer.GetCachedReader().IsOutOfBounds());
    EXPECT_EQ(bytes.size(), transfer.GetCachedReader().End());
}

std::vector<uint8_t> WriteMonoManager(MonoManager& manager)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(writer);
    manager.VirtualTransferWrite(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

LoadedMonoManager::LoadedMonoManager(const std::vector<std::string>& assemblyNames)
    : m_Manager(ProduceObject<MonoManager>())
{
    // The names must be read before AwakeFromLoad, which opens the assemblies they list. The
    // manager also goes into its slot first, so that global lookups can reach it.
    ReadMonoManager(*m_Manager, StoreMonoManager({}, assemblyNames));
    SetManagerPtrInContext(5, m_Manager);
    m_Manager->AwakeFromLoad(0);
}

LoadedMonoManager::~LoadedMonoManager() { DestroySingleObject(m_Manager); }
