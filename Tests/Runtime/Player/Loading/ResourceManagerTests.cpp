// The resources container: lookups by path, equal keys in file order, the
// stored form through every reading kind, and the dependency records sorted
// after each read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Player/Loading/ResourceManager.h"
#include "Runtime/Player/Loading/ResourceManagerTransfer.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// Puts the key into the container exactly as given, without lower-casing it, so a test can store a
// key that no query will match. Equal keys are all kept.
void Add(ResourceManager& manager, const char* key, int32_t instanceID)
{
    manager.m_Container.emplace(key, PPtr<Object>(instanceID));
}

// Collects the instance IDs of the half-open range that GetPathRange returns, in container order.
// A path that is not found gives first equal to second and so an empty vector, which is what the
// `{}` rows of the lookup table expect.
std::vector<int32_t> RangeIDs(const ResourceManager& manager, std::string_view path)
{
    std::vector<int32_t> ids;
    const ResourceManager::Range range = manager.GetPathRange(path);
    for (auto entry = range.first; entry != range.second; ++entry)
        ids.push_back(entry->second.GetInstanceID());
    return ids;
}

TEST(ResourceManager, PathsAreFoundByLowerCasedQueryAndNothingElseOfThePathChanges)
{
    LocalManager<ResourceManager> manager;
    Add(*manager, "config/levels", 2);
    Add(*manager, "config", 4);
    Add(*manager, "config/levels.xml", 6);
    Add(*manager, "Text/Capital", 8);
    // The two bytes are the UTF-8 form of a capital A with diaeresis, and the escape ends at 'p'
    // because that is no hex digit. Its lower-case form differs in the second byte (A4 instead of
    // 84), so folding ASCII letters alone leaves the two spellings distinct.
    Add(*manager, "text/\xC3\x84pfel", 10);
    Add(*manager, " spaced", 12);

    struct Case
    {
        const char* query;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {"config/levels", {2}},
        {"CONFIG/Levels", {2}},
        {"Config", {4}},                 // a folder finds only the key equal to it
        {"config/", {}},
        {"config/levels.XML", {6}},      // the extension is part of the key
        {"config/levels.txt", {}},
        {"Text/Capital", {}},            // a key stored with capitals is never found
        {"text/capital", {}},
        {"text/\xC3\x84pfel", {10}},     // non-ASCII bytes are not folded
        {"text/\xC3\xA4pfel", {}},
        {"config\\levels", {}},          // slashes are not converted
        {"spaced", {}},                  // nothing is trimmed
        {" SPACED", {12}},
        {"", {}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.ids, RangeIDs(*manager, test.query)) << test.query;
}

TEST(ResourceManager, EntriesUnderOneKeyComeBackInFileOrderAfterEveryRead)
{
    LocalManager<ResourceManager> source;
    // The IDs are neither ascending nor descending, so a read that sorted or reversed the entries
    // of one key would not give this sequence back.
    for (int32_t id : {40, 8, 30, 2})
        Add(*source, "shared/key", id);
    // These keys sort on either side of "shared/key", so the range has a neighbour at both ends
    // that it must leave out.
    Add(*source, "a", 100);
    Add(*source, "z", 102);
    const std::vector<int32_t> fileOrder = {40, 8, 30, 2};
    ASSERT_EQ(fileOrder, RangeIDs(*source, "shared/key"));

    const DynamicArray<uint8_t> bytes = WriteToBytes(*source);
    LocalManager<ResourceManager> plain;
    ReadFromBytes<BinaryReadTransfer>(*plain, bytes);
    // The query is spelled with capitals while the stored key is lower case; the lookup folds the
    // query after a read just as it does on a container filled by hand.
    EXPECT_EQ(fileOrder, RangeIDs(*plain, "Shared/Key"));

    for (bool bigEndian : {false, true})
    {
        LocalManager<ResourceManager> converted;
        Add(*converted, "shared/key", 999);  // a present container replaces what was there
        ReadConverting(Store(*source, bigEndian), *converted, bigEndian);
        EXPECT_EQ(fileOrder, RangeIDs(*converted, "shared/key")) << bigEndian;
        // Four shared entries plus "a" and "z". A count of 7 would mean that the entry with ID 999
        // had survived the read.
        EXPECT_EQ(6u, converted->m_Container.size());
    }
}

// A stored layout with the dependency records only.
struct RecordsOnly
{
    static const char* GetTypeString() { return "ResourceManager"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The field has the name and the element type of the manager's own list, so the converting
        // read finds it, and finds nothing stored for m_Container.
        TRANSFER(m_DependentAssets);
    }
    ResourceManager::DependencyList m_DependentAssets;
};

// A field that is absent from the stored layout leaves the member as it was, whereas a stored
// container replaces the entries already there. Both lists need this distinction kept when the
// transfer code changes.
TEST(ResourceManager, ConvertingReadWithoutAContainerKeepsTheEntries)
{
    RecordsOnly stored;
    stored.m_DependentAssets.resize(2);
    stored.m_DependentAssets[0].m_Object = PPtr<Object>(8);
    stored.m_DependentAssets[1].m_Object = PPtr<Object>(4);
    LocalManager<ResourceManager> manager;
    Add(*manager, "kept", 2);
    EXPECT_FALSE(Convert(stored, *manager, false).outOfBounds);
    EXPECT_EQ((std::vector<int32_t>{2}), RangeIDs(*manager, "kept"));
    ASSERT_EQ(2u, manager->m_DependentAssets.size());
    // The records were stored as 8, then 4. Finding 4 at the front shows that the sort after a
    // converting read runs even when the container was not part of the data.
    EXPECT_EQ(4, manager->m_DependentAssets[0].m_Object.GetInstanceID());
}

// Fills two container entries and four records whose objects are out of order. Each record's
// dependencies are derived from its object, for example 91 and 93 for object 90, so a dependency
// still tells which record it belongs to after sorting.
void FillDependencies(ResourceManager& manager)
{
    Add(manager, "ui/atlas", 20);
    Add(manager, "b", 22);
    const int32_t objects[] = {90, 12, 50, 6};
    for (int32_t object : objects)
    {
        ResourceManager_Dependency record;
        record.m_Object = PPtr<Object>(object);
        record.m_Dependencies = {PPtr<Object>(object + 1), PPtr<Object>(object + 3)};
        manager.m_DependentAssets.push_back(record);
    }
}

// Lists the object of each record in the order the manager holds them, without sorting, so the
// callers can compare the order itself.
std::vector<int32_t> RecordObjects(const ResourceManager& manager)
{
    std::vector<int32_t> ids;
    for (const ResourceManager_Dependency& record : manager.m_DependentAssets)
        ids.push_back(record.m_Object.GetInstanceID());
    return ids;
}

// Container: count, per entry the key padded to 4 and a 12-byte reference;
// records: the reference, a count and 12 bytes per dependency.
TEST(ResourceManager, WireFormHasTheDocumentedSize)
{
    LocalManager<ResourceManager> manager;
    FillDependencies(*manager);
    // "ui/atlas" has 8 characters and needs no padding, so its entry takes 24 bytes; "b" is padded
    // from 1 to 4 and takes 20. With the count that makes 48.
    const size_t container = 4 + (4 + 8 + 12) + (4 + 4 + 12);
    // Each record takes 12 + 4 + 24 = 40 bytes, so four of them and the count make 164. The whole
    // form is 212 bytes, which leaves no room for a name or any other field.
    const size_t records = 4 + 4 * (12 + 4 + 2 * 12);
    EXPECT_EQ(container + records, WriteToBytes(*manager).size());
}

TEST(ResourceManager, DependencyRecordsAreSortedByEveryReadAndNotByTheWrite)
{
    LocalManager<ResourceManager> source;
    FillDependencies(*source);
    const DynamicArray<uint8_t> bytes = WriteToBytes(*source);
    // Checked after the write: the source keeps its order, so the write neither sorts in place nor
    // leaves the reads below with sorted input.
    EXPECT_EQ((std::vector<int32_t>{90, 12, 50, 6}), RecordObjects(*source));
    const std::vector<int32_t> sorted = {6, 12, 50, 90};

    LocalManager<ResourceManager> plain;
    ReadFromBytes<BinaryReadTransfer>(*plain, bytes);
    EXPECT_EQ(sorted, RecordObjects(*plain));

    // The form is stored big-endian and its bytes go straight to the swapping reader, which is a
    // separate path from the converting read further down.
    const StoredForm swappedForm = Store(*source, true);
    LocalManager<ResourceManager> swapped;
    ReadFromBytes<SwappedBinaryReadTransfer>(*swapped, swappedForm.bytes);
    EXPECT_EQ(sorted, RecordObjects(*swapped));

    LocalManager<ResourceManager> converted;
    ReadConverting(Store(*source, false), *converted, false);
    EXPECT_EQ(sorted, RecordObjects(*converted));
    ASSERT_EQ(4u, converted->m_DependentAssets.size());
    // Index 2 of the sorted list is object 50, whose dependencies were made as 50 + 1 and 50 + 3.
    // The sort must move whole records; reordering just the objects would pair 50 with another
    // record's dependencies.
    EXPECT_EQ((std::vector<int32_t>{51, 53}),
              (std::vector<int32_t>{converted->m_DependentAssets[2].m_Dependencies[0].GetInstanceID(),
                                    converted->m_DependentAssets[2].m_Dependencies[1].GetInstanceID()}));
}

// The number that starts each line is the nesting depth, and -1 stands as the size wherever the
// length varies. A reference has the fixed size 12, the sum of its 4-byte and 8-byte fields. The
// lines are compared in order, so reordering or renaming a transferred field breaks this test.
TEST(ResourceManager, TypeTreeNamesTheContainerAndTheRecords)
{
    // The key string aligns after its characters; nothing else adds alignment.
    const std::vector<std::string> expected = {
        "0 ResourceManager Base -1 0x8000 v1",
        "1 map m_Container -1 0x8000 v1",
        "2 Array Array -1 0x8000 v1 array",
        "3 int size 4 0x0 v1",
        "3 pair data -1 0x8000 v1",
        "4 string first -1 0x8000 v1",
        "5 Array Array -1 0x4001 v1 array",
        "6 int size 4 0x1 v1",
        "6 char data 1 0x1 v1",
        "4 PPtr<Object> second 12 0x0 v1",
        "5 int m_FileID 4 0x1 v1",
        "5 SInt64 m_PathID 8 0x1 v1",
        "1 vector m_DependentAssets -1 0x0 v1",
        "2 Array Array -1 0x0 v1 array",
        "3 int size 4 0x0 v1",
        "3 ResourceManager_Dependency data -1 0x0 v1",
        "4 PPtr<Object> m_Object 12 0x0 v1",
        "5 int m_FileID 4 0x1 v1",
        "5 SInt64 m_PathID 8 0x1 v1",
        "4 vector m_Dependencies -1 0x0 v1",
        "5 Array Array -1 0x0 v1 array",
        "6 int size 4 0x0 v1",
        "6 PPtr<Object> data 12 0x0 v1",
        "7 int m_FileID 4 0x1 v1",
        "7 SInt64 m_PathID 8 0x1 v1",
    };
    EXPECT_EQ(expected, ManagerTreeLines<ResourceManager>());
}
}  // namespace
