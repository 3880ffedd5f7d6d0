// Reading single objects: the choice between the plain and the converting
// read, layout mismatch reports, the flags handed to the transfers, hidden
// built-in resources and the object listings.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Serialize/TypeConversions.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// An older Book: fewer fields, a price as an int, and a field since dropped.
struct OldBook
{
    static const char* GetTypeString() { return "Book"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Pages);
        transfer.Transfer(m_Price, "m_Prices");
        TRANSFER(m_Title);
        TRANSFER(m_Dropped);
    }
    int32_t m_Pages = 0;
    int32_t m_Price = 0;
    std::string m_Title;
    int32_t m_Dropped = 0;
};

// The old fields in another order: the last stored one is read before m_Pages.
struct ReorderedBook
{
    static const char* GetTypeString() { return "Book"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Title);
        TRANSFER(m_Dropped);
        TRANSFER(m_Pages);
    }
    int32_t m_Dropped = 0;
    std::string m_Title;
    int32_t m_Pages = 0;
};

class ReadObjects : public testing::Test
{
protected:
    void SetUp() override { RegisterAllConverters(); }
    void TearDown() override { ClearConverters(); }

    // One object of the old layout under the class ID of Book.
    static DynamicArray<uint8_t> WriteOldBooks(uint16_t classID, int count)
    {
        SerializedFileWriter writer(15, false);
        for (int i = 0; i < count; ++i)
        {
            OldBook old;
            old.m_Pages = 300 + i;
            old.m_Title = "Old";
            old.m_Dropped = 5;
            writer.AddObject(old, classID);
        }
        DynamicArray<uint8_t> bytes;
        writer.Write(bytes);
        return bytes;
    }
};

TEST_F(ReadObjects, ChangedLayoutIsReadByNameAfterAReset)
{
    const DynamicArray<uint8_t> bytes = WriteOldBooks(kBookClassID, 2);
    OpenedFile file(bytes);
    ASSERT_EQ(SerializedFile::kOpened, file.result);

    for (int64_t pathID = 1; pathID <= 2; ++pathID)
    {
        Book book = MakeBook(3);
        SerializedObjectAdapter<Book> adapter(book, kBookClassID);
        const TypeTree* storedTree = nullptr;
        bool converted = false;
        LogCapture log;
        ASSERT_TRUE(file->ReadObject(pathID, 0, true, adapter, &storedTree, &converted));
        EXPECT_TRUE(converted);
        EXPECT_EQ(file->GetTypes().at(kBookClassID).m_StoredTree, storedTree);
        EXPECT_EQ(299 + pathID, book.m_Pages);
        EXPECT_EQ("Old", book.m_Title);
        // Absent from the old data: back to the class's defaults.
        EXPECT_TRUE(book.m_Tags.empty());
        EXPECT_EQ(0.0, book.m_Weight);
        // Reading less than stored is how old data is left behind.
        EXPECT_EQ("", log.Text());
    }
    EXPECT_EQ(SerializedType::kLayoutDifferent, file->GetTypes().at(kBookClassID).m_LayoutState);
}

// A class's reset may ask whether its object is persistent, so the mark comes first.
TEST_F(ReadObjects, AConvertingReadMarksTheObjectBeforeItsReset)
{
    struct ResetWatcher : SerializedObjectAdapter<Book>
    {
        using SerializedObjectAdapter<Book>::SerializedObjectAdapter;
        void Reset() override
        {
            persistentAtReset.push_back(IsPersistent());
            SerializedObjectAdapter<Book>::Reset();
        }
        std::vector<bool> persistentAtReset;
    };
    const DynamicArray<uint8_t> bytes = WriteOldBooks(kBookClassID, 2);
    OpenedFile file(bytes);
    Book book;
    ResetWatcher watcher(book, kBookClassID);
    file->ReadObject(1, 0, true, watcher, nullptr, nullptr);
    file->ReadObject(2, 0, false, watcher, nullptr, nullptr);
    EXPECT_EQ((std::vector<bool>{true, false}), watcher.persistentAtReset);
    EXPECT_FALSE(watcher.IsPersistent());
}

TEST_F(ReadObjects, TheResetBeforeAConvertingReadKeepsContainerStorage)
{
    const DynamicArray<uint8_t> bytes = WriteOldBooks(kBookClassID, 1);
    OpenedFile file(bytes);
    ASSERT_EQ(SerializedFile::kOpened, file.result);

    Book book = MakeBook(3);
    book.m_Tags.assign(40, std::string(64, 't'));
    const size_t tagCapacity = book.m_Tags.capacity();
    const std::string* tagStorage = book.m_Tags.data();
    SerializedObjectAdapter<Book> adapter(book, kBookClassID);
    ASSERT_TRUE(file->ReadObject(1, 0, true, adapter, nullptr, nullptr));

    EXPECT_EQ(300, book.m_Pages);
    // Back to the defaults, the old storage kept for the next read.
    EXPECT_TRUE(book.m_Tags.empty());
    EXPECT_TRUE(book.m_Prices.empty());
    EXPECT_EQ(0.0, book.m_Weight);
    EXPECT_EQ(tagCapacity, book.m_Tags.capacity());
    EXPECT_EQ(tagStorage, book.m_Tags.data());
}

TEST_F(ReadObjects, ObjectOfAnotherClassThanItsTypeIsConvertedWithoutDecidingTheType)
{
    const DynamicArray<uint8_t> bytes = WriteOldBooks(kBookClassID, 2);
    OpenedFile file(bytes);
    OldBook old;
    SerializedObjectAdapter<OldBook> adapter(old, kCounterClassID);
    bool converted = false;
    file->ReadObject(1, 0, true, adapter, nullptr, &converted);
    EXPECT_TRUE(converted);
    EXPECT_EQ(300, old.m_Pages);
    EXPECT_EQ(SerializedType::kLayoutUnknown, file->GetTypes().at(kBookClassID).m_LayoutState);

    // Still undecided, so the next object of the type, read into its own
    // class with the stored layout, takes the plain read.
    OldBook same;
    SerializedObjectAdapter<OldBook> sameClass(same, kBookClassID);
    file->ReadObject(2, 0, true, sameClass, nullptr, &converted);
    EXPECT_FALSE(converted);
    EXPECT_EQ(301, same.m_Pages);
    EXPECT_EQ(SerializedType::kLayoutSame, file->GetTypes().at(kBookClassID).m_LayoutState);
}

struct MismatchCase
{
    uint16_t classID;
    int32_t storedTitleLength;  // written over the title's count; 0 keeps it
    const char* message;
};

// The stored tree promises more bytes than the entry holds; a corrupt count
// promises more than an int can hold.
TEST_F(ReadObjects, ConvertingReadPastTheStoredSizeIsReported)
{
    const MismatchCase cases[] = {
        {kBookClassID, 0, "Mismatched serialization in the builtin class 'Book'. (Read 24 bytes but expected 20 bytes)"},
        {kMonoBehaviourClassID, 0,
         "A script behaviour has a different serialization layout when loading. (Read 24 bytes "
         "but expected 20 bytes)\nDid you #ifdef MOXEL_EDITOR a section of your serialized "
         "properties in any of your scripts?"},
        {kBookClassID, INT32_MAX,
         "Mismatched serialization in the builtin class 'Book'. (Read 2147483655 bytes but expected 20 bytes)"},
    };
    for (const MismatchCase& test : cases)
    {
        OldBook old;
        old.m_Title = "Older";
        TypeTree tree;
        GenerateTypeTree(old, tree, 0);
        DynamicArray<uint8_t> full = WriteToBytes(old);
        ASSERT_EQ(24u, full.size());
        // The title's count follows m_Pages and m_Prices.
        if (test.storedTitleLength != 0)
            memcpy(full.data() + 8, &test.storedTitleLength, sizeof(int32_t));

        SerializedFileWriter writer(15, false);
        writer.AddType(kBookClassID, tree);
        writer.AddObjectBytes(full.data(), 20, kBookClassID, test.classID);
        DynamicArray<uint8_t> bytes;
        writer.Write(bytes);

        OpenedFile file(bytes);
        ReorderedBook book;
        SerializedObjectAdapter<ReorderedBook> adapter(book, kBookClassID);
        LogCapture log;
        file->ReadObject(1, 0, true, adapter, nullptr, nullptr);
        EXPECT_EQ(1u, log.Count(test.message)) << log.Text();
        if (test.storedTitleLength == 0)
        {
            EXPECT_EQ("Older", book.m_Title);
        }
    }
}

// Without type trees an object whose stored bytes are longer than its
// layout reads fewer bytes than stored.
TEST_F(ReadObjects, PlainReadOfAnotherSizeIsReported)
{
    SerializedFileWriter writer(15, false);
    writer.SetTypeTreesEnabled(false);
    const int32_t stored[2] = {41, 42};
    writer.AddObjectBytes(reinterpret_cast<const uint8_t*>(stored), sizeof(stored), kCounterClassID, kCounterClassID);
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);

    OpenedFile file(bytes);
    Counter counter;
    SerializedObjectAdapter<Counter> adapter(counter, kCounterClassID);
    LogCapture log;
    file->ReadObject(1, 0, true, adapter, nullptr, nullptr);
    EXPECT_EQ(41, counter.m_Value);
    EXPECT_EQ(1u, log.Count("Mismatched serialization in the builtin class 'Counter'. (Read 4 bytes but expected 8 "
                            "bytes)"));
}

TEST_F(ReadObjects, TransfersGetTheFileOptionsAndTheReadMode)
{
    struct Case
    {
        bool bigEndian;
        uint32_t options;
        int mode;
        uint32_t expectedFlags;
    };
    const Case cases[] = {
        {false, 0, 0, 0x101},
        {true, 0, 0, 0x301},
        {false, 0x40, 1, 0x800141},
        {false, kReadOptionBuiltinResources, 0, 0x1000101},
    };
    for (const Case& test : cases)
    {
        SerializedFileWriter writer(15, test.bigEndian);
        Counter counter;
        writer.AddObject(counter, kCounterClassID);
        DynamicArray<uint8_t> bytes;
        writer.Write(bytes);

        OpenedFile file(bytes, test.options);
        SerializedObjectAdapter<Counter> adapter(counter, kCounterClassID);
        file->ReadObject(1, test.mode, false, adapter, nullptr, nullptr);
        EXPECT_EQ(test.expectedFlags, adapter.GetLastTransferFlags());
        EXPECT_FALSE(adapter.IsPersistent());
        EXPECT_EQ(test.options & kReadOptionBuiltinResources ? 0x3Fu : 0u, adapter.GetHideFlags());
    }
}

TEST_F(ReadObjects, ListingsAndExternalReferences)
{
    SerializedFileWriter writer(15, false);
    Counter counter;
    Book book;
    writer.AddObject(counter, kCounterClassID);
    writer.AddObject(book, kBookClassID);
    writer.AddObject(counter, kCounterClassID);
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);

    OpenedFile file(bytes);
    DynamicArray<int64_t> pathIDs;
    file->GetAllPathIDs(pathIDs, [](int classID) { return classID == kCounterClassID; });
    EXPECT_EQ((std::vector<int64_t>{1, 3}), std::vector<int64_t>(pathIDs.begin(), pathIDs.end()));
    EXPECT_EQ(kBookClassID, file->GetClassID(2));
    EXPECT_EQ(3, file->GetHighestPathID());

    FileIdentifier added;
    added.pathName = "level1";
    file->AddExternalRef(added);
    ASSERT_EQ(1u, file->GetExternals().size());
    EXPECT_EQ("level1", std::string(file->GetExternals()[0].pathName.c_str()));
}
}
