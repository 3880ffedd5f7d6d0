// Helpers of the player manager tests: a manager read out of a serialized
// file through its own transfer operations, and files of one manager made
// with the tools' writer.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/SerializedObjectTarget.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Runtime/Numerics/TypeTreeLines.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"

// A fresh manager that a serialized file fills: the plain and swapped reads
// go through its virtual transfer operations.
template <class T>
class ManagerTarget : public SerializedObjectTarget
{
public:
    explicit ManagerTarget(T& manager) : m_Manager(manager) {}

    int GetClassID() const override { return T::kClassID; }
    const char* GetClassName() const override { return T::GetTypeString(); }
    void Reset() override {}
    void SetIsPersistent(bool persistent) override { m_Manager.SetIsPersistent(persistent); }
    void SetHideFlags(uint32_t flags) override { m_Manager.SetHideFlags(flags); }
    void GenerateTypeTree(TypeTree& tree, uint32_t flags) override { ::GenerateTypeTree(m_Manager, tree, flags); }
    void TransferRead(BinaryReadTransfer& transfer, bool persistent) override
    {
        m_Manager.SetIsPersistent(persistent);
        m_Manager.VirtualTransferRead(transfer);
    }
    void TransferSwappedRead(SwappedBinaryReadTransfer& transfer, bool persistent) override
    {
        m_Manager.SetIsPersistent(persistent);
        m_Manager.VirtualTransferSwappedRead(transfer);
    }
    void TransferConvertingRead(ConvertingReadTransfer& transfer) override
    {
        transfer.Transfer(m_Manager, "Base");
    }

private:
    T& m_Manager;
};

// A manager constructed outside the instance-ID map, as a test's local.
template <class T>
struct LocalManager
{
    T manager{kMemManagerId, kCreateAndRegister};
    T* operator->() { return &manager; }
    T& operator*() { return manager; }
};

// The type tree of a fresh manager, one line per node.
template <class T>
std::vector<std::string> ManagerTreeLines()
{
    LocalManager<T> manager;
    TypeTree tree;
    GenerateTypeTree(*manager, tree, 0);
    return TypeTreeLines(tree);
}

// The top-level field lines ("1 <type> <name> ...") of a fresh object's tree.
template <class T>
std::vector<std::string> TopLevelFields()
{
    std::vector<std::string> fields;
    for (const std::string& line : ManagerTreeLines<T>())
    {
        if (line.rfind("1 ", 0) == 0)
            fields.push_back(line);
    }
    return fields;
}

// A file holding the value as its one object, under the class ID.
template <class T>
DynamicArray<uint8_t> WriteSingleObjectFile(T& value, int classID, bool bigEndian = false)
{
    SerializedFileWriter writer(15, bigEndian);
    EXPECT_EQ(1, writer.AddObject(value, static_cast<uint16_t>(classID)));
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    return bytes;
}

struct ManagerReadResult
{
    bool read;
    bool converted;
};

// Reads the file's one object into the manager.
template <class T>
ManagerReadResult ReadSingleObjectFile(const DynamicArray<uint8_t>& bytes, T& manager)
{
    OpenedFile file(bytes);
    EXPECT_EQ(SerializedFile::kOpened, file.result);
    ManagerTarget<T> target(manager);
    bool converted = false;
    const bool read = file->ReadObject(1, 0, true, target, nullptr, &converted);
    return ManagerReadResult{read, converted};
}

// Writes the object into a file in each byte order and reads each back into
// a fresh object of its class, which `check` looks at.
template <class T, class Check> void ReadBackInBothByteOrders(T& written, int classID, Check&& check)
{
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        const DynamicArray<uint8_t> file = WriteSingleObjectFile(written, classID, bigEndian);
        T read(kMemBaseObjectId, kCreateAndRegister);
        ASSERT_TRUE(ReadSingleObjectFile(file, read).read);
        check(read);
    }
}

inline std::vector<uint8_t> ToVector(const DynamicArray<uint8_t>& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
