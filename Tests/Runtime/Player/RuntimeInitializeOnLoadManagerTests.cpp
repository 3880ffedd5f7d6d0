// The initialise-on-load tables' stored form: its exact bytes, the round
// trip through every reading kind, and the fields the player only carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManagerTransfer.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// Fills the initialise-on-load tables with one fixed set of values, writes them, and checks the
// bytes, the reads and the type tree against it. The plain, byte-swapped and converting readers
// all go through ExpectSameTables, which repeats several of the numbers set in FillTables, so the
// two have to change together. The expected bytes are spelled out by hand from the same values. A
// reduced layout shows what a converting read does to tables the stored data lacks.
void FillTables(RuntimeInitializeOnLoadManager& manager)
{
    manager.m_AssemblyNames = {"MoxelEngine.dll", "Game.dll"};
    // The empty first name covers a string that is stored as its length alone.
    manager.m_NamespaceNames = {"", "Shop"};
    RuntimeInitializeOnLoadManager::ClassInfo info;
    // Index 1 in both lists, so the record refers to "Game.dll" and "Shop"; an index lost in
    // transfer would read as 0 and be noticed.
    info.m_AssemblyNameIndex = 1;
    info.m_NamespaceIndex = 1;
    info.m_ClassName = "Till";
    info.m_NumOfMethods = 2;
    // There are only two method records, so 7 refers to none of them; the transfer carries the
    // index as a plain number.
    info.m_MethodIndex = 7;
    info.m_IsMoxelClass = true;
    manager.m_ClassInfos = {info};
    RuntimeInitializeOnLoadManager::ClassMethodInfo method;
    method.m_ClassIndex = 0;
    method.m_MethodName = "Open";
    method.m_OrderNumber = -3;
    // Both records start as copies, then only the second name changes, so class index 0 and order
    // number -3 are stored twice.
    manager.m_ClassMethodInfos = {method, method};
    manager.m_ClassMethodInfos[1].m_MethodName = "Count";
    manager.m_MoxelMethodExecutionOrders = {1};
    // Three entries against one in the list before, so the two index lists cannot be mistaken for
    // each other.
    manager.m_MethodExecutionOrders = {0, 1, 0};
}

void ExpectSameTables(RuntimeInitializeOnLoadManager& expected, RuntimeInitializeOnLoadManager& actual)
{
    EXPECT_EQ(expected.m_AssemblyNames, actual.m_AssemblyNames);
    EXPECT_EQ(expected.m_NamespaceNames, actual.m_NamespaceNames);
    // Guards the indexing that follows. A failing ASSERT leaves only this helper, and the calling
    // test goes on.
    ASSERT_EQ(1u, actual.m_ClassInfos.size());
    const RuntimeInitializeOnLoadManager::ClassInfo& info = actual.m_ClassInfos[0];
    // From here the values are those of FillTables and not read from expected, so the helper only
    // fits a manager filled there.
    EXPECT_EQ(1, info.m_AssemblyNameIndex);
    EXPECT_EQ(1, info.m_NamespaceIndex);
    EXPECT_EQ("Till", info.m_ClassName);
    EXPECT_EQ(2, info.m_NumOfMethods);
    EXPECT_EQ(7, info.m_MethodIndex);
    EXPECT_TRUE(info.m_IsMoxelClass);
    ASSERT_EQ(2u, actual.m_ClassMethodInfos.size());
    EXPECT_EQ("Count", actual.m_ClassMethodInfos[1].m_MethodName);
    EXPECT_EQ(-3, actual.m_ClassMethodInfos[1].m_OrderNumber);
    EXPECT_EQ(expected.m_MoxelMethodExecutionOrders, actual.m_MoxelMethodExecutionOrders);
    EXPECT_EQ(expected.m_MethodExecutionOrders, actual.m_MethodExecutionOrders);
}

// Every string padded to 4, the class record's flag followed by three zero bytes.
TEST(RuntimeInitializeOnLoadManager, WireFormIsTheDocumentedBytes)
{
    LocalManager<RuntimeInitializeOnLoadManager> manager;
    FillTables(*manager);
    const DynamicArray<uint8_t> bytes = WriteToBytes(*manager);

    std::vector<uint8_t> expected;
    // Appends the number in the machine's own byte order, the order the plain write uses as well.
    auto int32 = [&expected](int32_t value) {
        const auto* data = reinterpret_cast<const uint8_t*>(&value);
        expected.insert(expected.end(), data, data + 4);
    };
    auto text = [&](const std::string& value) {
        int32(static_cast<int32_t>(value.size()));
        expected.insert(expected.end(), value.begin(), value.end());
        // Padding is counted from the start of the whole buffer. The first name begins at offset 8
        // and has 15 characters, so it ends at 23 and gets one zero byte; "Game.dll" has 8 and
        // gets none.
        while (expected.size() % 4 != 0)
            expected.push_back(0);
    };
    int32(2), text("MoxelEngine.dll"), text("Game.dll");
    int32(2), text(""), text("Shop");
    // One class record: the list count, both indices, the name, the method count and method index,
    // then the flag as 1 with three zero bytes.
    int32(1), int32(1), int32(1), text("Till"), int32(2), int32(7), expected.insert(expected.end(), {1, 0, 0, 0});
    // Two method records, each with class index, name and order number; "Count" takes 5 + 3 bytes
    // after its length.
    int32(2), int32(0), text("Open"), int32(-3), int32(0), text("Count"), int32(-3);
    int32(1), int32(1);
    int32(3), int32(0), int32(1), int32(0);
    EXPECT_EQ(expected, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(RuntimeInitializeOnLoadManager, TablesRoundTripThroughEveryReadingKind)
{
    LocalManager<RuntimeInitializeOnLoadManager> source;
    FillTables(*source);
    const DynamicArray<uint8_t> bytes = WriteToBytes(*source);

    LocalManager<RuntimeInitializeOnLoadManager> plain;
    const ReadResult read = ReadFromBytes<BinaryReadTransfer>(*plain, bytes);
    // Everything must be consumed; a missed alignment or field would leave the reader short of the
    // end or past it.
    EXPECT_EQ(bytes.size(), read.consumed);
    ExpectSameTables(*source, *plain);
    EXPECT_EQ(ToVector(bytes), ToVector(WriteToBytes(*plain)));

    LocalManager<RuntimeInitializeOnLoadManager> swapped;
    // The data is stored big-endian here and read by the swapping reader, so every index and
    // string length has to be turned round.
    ReadFromBytes<SwappedBinaryReadTransfer>(*swapped, Store(*source, true).bytes);
    ExpectSameTables(*source, *swapped);

    // The converting read finds its fields through the stored type tree, and has to give the same
    // tables for both byte orders.
    for (bool bigEndian : {false, true})
    {
        LocalManager<RuntimeInitializeOnLoadManager> converted;
        const ConvertedRead result = ReadConverting(Store(*source, bigEndian), *converted, bigEndian);
        EXPECT_FALSE(result.outOfBounds);
        ExpectSameTables(*source, *converted);
    }
}

// Alignment after the namespace names, inside the records, after each
// record list and twice at the end; none after the first index list.
TEST(RuntimeInitializeOnLoadManager, TypeTreeShape)
{
    // Each line gives depth, type, name, byte size (-1 where it varies), flags and version. The
    // 0x4000 bit stands on a node that is followed by alignment and 0x8000 on one that has such a
    // node below it, so m_ClassName with both reads 0xc000. Alignment after a 4-byte int adds no
    // bytes, as for m_NamespaceIndex, so the byte test cannot notice when it is missing and only
    // these flags can.
    const std::vector<std::string> expected = {
        "0 RuntimeInitializeOnLoadManager Base -1 0x8000 v1",
        "1 vector m_AssemblyNames -1 0x8000 v1",
        "2 Array Array -1 0x8000 v1 array",
        "3 int size 4 0x0 v1",
        "3 string data -1 0x8000 v1",
        "4 Array Array -1 0x4001 v1 array",
        "5 int size 4 0x1 v1",
        "5 char data 1 0x1 v1",
        "1 vector m_NamespaceNames -1 0xc000 v1",
        "2 Array Array -1 0x8000 v1 array",
        "3 int size 4 0x0 v1",
        "3 string data -1 0x8000 v1",
        "4 Array Array -1 0x4001 v1 array",
        "5 int size 4 0x1 v1",
        "5 char data 1 0x1 v1",
        "1 vector m_ClassInfos -1 0xc000 v1",
        "2 Array Array -1 0x8000 v1 array",
        "3 int size 4 0x0 v1",
        "3 ClassInfo data -1 0x8000 v1",
        "4 int m_AssemblyNameIndex 4 0x0 v1",
        "4 int m_NamespaceIndex 4 0x4000 v1",
        "4 string m_ClassName -1 0xc000 v1",
        "5 Array Array -1 0x4001 v1 array",
        "6 int size 4 0x1 v1",
        "6 char data 1 0x1 v1",
        "4 int m_NumOfMethods 4 0x0 v1",
        "4 int m_MethodIndex 4 0x4000 v1",
        "4 bool m_IsMoxelClass 1 0x4000 v1",
        "1 vector m_ClassMethodInfos -1 0xc000 v1",
        "2 Array Array -1 0x8000 v1 array",
        "3 int size 4 0x0 v1",
        "3 ClassMethodInfo data -1 0x8000 v1",
        "4 int m_ClassIndex 4 0x0 v1",
        "4 string m_MethodName -1 0xc000 v1",
        "5 Array Array -1 0x4001 v1 array",
        "6 int size 4 0x1 v1",
        "6 char data 1 0x1 v1",
        "4 int m_OrderNumber 4 0x4000 v1",
        "1 vector m_MoxelMethodExecutionOrders -1 0x0 v1",
        "2 Array Array -1 0x0 v1 array",
        "3 int size 4 0x0 v1",
        "3 int data 4 0x0 v1",
        "1 vector m_MethodExecutionOrders -1 0x4000 v1",
        "2 Array Array -1 0x0 v1 array",
        "3 int size 4 0x0 v1",
        "3 int data 4 0x0 v1",
    };
    EXPECT_EQ(expected, ManagerTreeLines<RuntimeInitializeOnLoadManager>());
}

// A stored layout with the name tables only: the fields it lacks keep
// their values.
struct NameTablesOnly
{
    // Same type name as the full manager, so only the set of fields differs between the stored and
    // the current layout.
    static const char* GetTypeString() { return "RuntimeInitializeOnLoadManager"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_AssemblyNames);
        TRANSFER(m_NamespaceNames);
    }
    RuntimeInitializeOnLoadManager::List<CoreString> m_AssemblyNames{"Stored.dll"};
    // Left empty on purpose for the test: the field is stored, with a count of 0, which is not the
    // same as being absent.
    RuntimeInitializeOnLoadManager::List<CoreString> m_NamespaceNames;
};

TEST(RuntimeInitializeOnLoadManager, ConvertingReadLeavesAbsentTablesUnchanged)
{
    NameTablesOnly stored;
    LocalManager<RuntimeInitializeOnLoadManager> manager;
    // The manager is filled first, so that a table left alone can be told from one reset to empty.
    FillTables(*manager);
    const ConvertedRead result = Convert(stored, *manager, false);
    EXPECT_FALSE(result.outOfBounds);
    EXPECT_EQ((RuntimeInitializeOnLoadManager::List<CoreString>{"Stored.dll"}), manager->m_AssemblyNames);
    // The stored empty list replaces the two names from FillTables, because the field is present
    // in the stored layout.
    EXPECT_TRUE(manager->m_NamespaceNames.empty());
    // The reduced layout has no such field, so the record from FillTables is still there, as are
    // the tables checked below.
    EXPECT_EQ(1u, manager->m_ClassInfos.size());
    EXPECT_EQ(2u, manager->m_ClassMethodInfos.size());
    EXPECT_EQ((RuntimeInitializeOnLoadManager::IndexList{0, 1, 0}), manager->m_MethodExecutionOrders);
}
}  // namespace
