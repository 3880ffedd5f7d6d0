// Files of every version from 2 to 15 in both byte orders, written by the
// tools' writer and read back; the version branches of the layout; the
// engine version and build target checks.
#include <gtest/gtest.h>

#include <tuple>

#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Writes objects with SerializedFileWriter, opens the bytes through OpenedFile and reads them back
// through SerializedObjectAdapter. The parameterised tests run for each pair of version and byte
// order, while the plain tests pin one version and look at stored bytes, header fields or log
// messages. References need the mapping that the fixture base installs, both when writing and when
// reading. In the tests that expect a log message, LogCapture is created before the call that
// should log it.
class SerializedFileVersions : public testing::TestWithParam<std::tuple<int, bool>>, public MappedReferences
{
protected:
    int Version() const { return std::get<0>(GetParam()); }
    bool BigEndian() const { return std::get<1>(GetParam()); }
};

// The end of Range is exclusive, so this gives versions 2 to 15, 14 × 2 = 28 runs per test.
INSTANTIATE_TEST_SUITE_P(AllVersions, SerializedFileVersions, testing::Combine(testing::Range(2, 16), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             // Test names must be unique and may hold only letters and digits
                             // here, hence names such as Version3BigEndian without separators.
                             return "Version" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "BigEndian" : "LittleEndian");
                         });

// A layout without alignment, which version 3 can describe too.
struct Ledger
{
    static const char* GetTypeString() { return "Ledger"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Entries);
        TRANSFER(m_Total);
        TRANSFER(m_Amounts);
        TRANSFER(m_Shelf);
        TRANSFER(m_Balance);
    }
    // Exact comparison of the floating-point fields is intended: the stored bits must come back
    // unchanged.
    bool operator==(const Ledger& other) const
    {
        return m_Entries == other.m_Entries && m_Total == other.m_Total && m_Amounts == other.m_Amounts &&
               m_Shelf == other.m_Shelf && m_Balance == other.m_Balance;
    }
    int32_t m_Entries = 0;
    float m_Total = 0;
    std::vector<int32_t> m_Amounts;
    PPtr<Shelf> m_Shelf;
    double m_Balance = 0;
};

constexpr int kLedgerClassID = 1003;

TEST_P(SerializedFileVersions, ObjectsReadBackAsWritten)
{
    SerializedFileWriter writer(Version(), BigEndian());
    // Version-3 trees cannot mark alignment, so books go into the other versions only.
    const bool withBooks = Version() != 3;
    std::vector<Book> books;
    if (withBooks)
    {
        for (int i = 1; i <= 3; ++i)
            books.push_back(MakeBook(i));
        books.push_back(MakeBook(40));
        // Grows the prices from 2 to 5000 elements, 20000 bytes of floats, so that one object is
        // far larger than its neighbours and the ones after it start at a large offset.
        books.back().m_Prices.resize(5000, 0.75f);
    }
    for (Book& book : books)
        EXPECT_NE(0, writer.AddObject(book, kBookClassID));
    Ledger ledger;
    ledger.m_Entries = -77;
    ledger.m_Total = 2.5f;
    ledger.m_Amounts = {5, -6, 7};
    // The mapping stores 1003 as file 1, path 3 and joins the two again on reading.
    ledger.m_Shelf = PPtr<Shelf>(1003);
    ledger.m_Balance = -0.125;
    writer.AddObject(ledger, kLedgerClassID);
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);

    OpenedFile file(bytes);
    ASSERT_EQ(SerializedFile::kOpened, file.result);
    EXPECT_EQ(Version(), file->GetVersion());
    // The tests assume a little-endian machine, so big-endian files are exactly the swapped ones.
    EXPECT_EQ(BigEndian(), file->IsByteSwapped());
    EXPECT_TRUE(file->HasTypeTrees());
    // The writer's default target is 9. Versions that do not store a target report -2.
    EXPECT_EQ(Version() >= kVersionBuildTarget ? 9 : -2, file->GetBuildTarget());
    // The ledger was added last, so its path ID equals this count: 5 with the four books, 1 in
    // version 3.
    const size_t objectCount = books.size() + 1;
    ASSERT_EQ(objectCount, file->GetObjects().size());
    for (size_t i = 0; i < objectCount; ++i)
    {
        const SerializedObjectEntry& entry = file->GetObjects()[i];
        EXPECT_EQ(int64_t(i + 1), entry.pathID);
        // Each object starts on a 16-byte boundary, whatever the length of the one before it.
        EXPECT_EQ(0u, entry.info.byteStart % 16) << i;
    }

    for (size_t i = 0; i < books.size(); ++i)
    {
        Book read;
        SerializedObjectAdapter<Book> adapter(read, kBookClassID);
        const TypeTree* storedTree = nullptr;
        // Starts as true so that the false expected below must have been written by ReadObject.
        bool converted = true;
        ASSERT_TRUE(file->ReadObject(int64_t(i + 1), 0, true, adapter, &storedTree, &converted));
        EXPECT_TRUE(read == books[i]) << i;
        EXPECT_FALSE(converted);
        ASSERT_NE(nullptr, storedTree);
        EXPECT_STREQ("Book", storedTree->Root().Type());
        // The swap flag shows which transfer ran; equal values alone would not tell.
        EXPECT_EQ(BigEndian(), (adapter.GetLastTransferFlags() & kTransferSwapByteOrder) != 0);
    }
    Ledger readLedger;
    SerializedObjectAdapter<Ledger> ledgerAdapter(readLedger, kLedgerClassID);
    bool converted = true;
    // The stored tree is not asked for here; null is accepted for that output.
    file->ReadObject(int64_t(objectCount), 0, true, ledgerAdapter, nullptr, &converted);
    EXPECT_TRUE(readLedger == ledger);
    EXPECT_FALSE(converted);
}

TEST(SerializedFileVersion, VersionThreeWriterRefusesLayoutsWithAlignment)
{
    // Book calls Align in its Transfer, which a version 3 tree cannot express. AddObject reports
    // the refusal by returning 0, never a valid path ID, and logs it once.
    SerializedFileWriter writer(3, false);
    Book book = MakeBook(1);
    LogCapture log;
    EXPECT_EQ(0, writer.AddObject(book, kBookClassID));
    EXPECT_EQ(1u, log.Count("A version-3 serialized file cannot describe a layout with alignment"));
}

TEST_P(SerializedFileVersions, StrippedFileReadsWithThePlainTransfers)
{
    SerializedFileWriter writer(Version(), BigEndian());
    // Without trees there is no layout to describe, so version 3 takes a Book here as well,
    // alignment included.
    writer.SetTypeTreesEnabled(false);
    Book book = MakeBook(7);
    writer.AddObject(book, kBookClassID);
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);

    // Without an engine version text only the built-in resources open.
    const uint32_t options = Version() >= kVersionEngineVersion ? 0 : kReadOptionBuiltinResources;
    OpenedFile file(bytes, options);
    ASSERT_EQ(SerializedFile::kOpened, file.result);
    EXPECT_FALSE(file->HasTypeTrees());
    Book read;
    SerializedObjectAdapter<Book> adapter(read, kBookClassID);
    // A tree of the test's own serves as a non-null start value, so the null expected at the end
    // proves that ReadObject reset the pointer.
    TypeTree unchanged;
    const TypeTree* storedTree = &unchanged;
    file->ReadObject(1, 0, true, adapter, &storedTree, nullptr);
    EXPECT_TRUE(read == book);
    EXPECT_EQ(nullptr, storedTree);
}

// Before version 9 the objects follow the header and the metadata closes
// the file, led by its endianness byte; the header's own byte is unused.
TEST(SerializedFileVersion, OldFilesKeepTheMetadataAtTheEnd)
{
    for (const bool bigEndian : {false, true})
    {
        SerializedFileWriter writer(8, bigEndian);
        Counter counter;
        writer.AddObject(counter, kCounterClassID);
        DynamicArray<uint8_t> bytes;
        writer.Write(bytes);
        // The metadata size also locates the metadata: it begins that many bytes before the end of
        // the file.
        const uint32_t metadataSize = ReadHeader(bytes, kHeaderMetadataSize);
        EXPECT_EQ(bytes.size(), ReadHeader(bytes, kHeaderFileSize));
        EXPECT_EQ(0u, ReadHeader(bytes, kHeaderDataOffset));
        // Four 32-bit header fields fill bytes 0 to 15, so the header's endianness byte is at 16.
        // It stays 0 even for big-endian files of this version.
        EXPECT_EQ(0, bytes[16]);
        EXPECT_EQ(bigEndian ? 1 : 0, bytes[bytes.size() - metadataSize]);

        OpenedFile file(bytes);
        ASSERT_EQ(SerializedFile::kOpened, file.result);
        EXPECT_EQ(bigEndian, file->IsByteSwapped());
        // The 20-byte header is followed by padding up to the next multiple of 16, so the first
        // object starts at 32.
        EXPECT_EQ(32u, file->FindObject(1)->info.byteStart);

        // The endianness byte at the end is checked like the header's.
        bytes[bytes.size() - metadataSize] = 2;
        LogCapture log;
        OpenedFile damaged(bytes);
        EXPECT_EQ(SerializedFile::kOpenFailed, damaged.result);
        EXPECT_EQ(1u, log.Count("its endianness byte is 2"));
    }
}

TEST(SerializedFileVersion, VersionZeroIsReadAsFour)
{
    SerializedFileWriter writer(4, false);
    Counter counter;
    counter.m_Value = 12;
    writer.AddObject(counter, kCounterClassID);
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    // Only the version number changes; the layout of the bytes remains that of version 4, which is
    // how they must be read.
    PatchHeader(bytes, kHeaderVersion, 0);

    OpenedFile file(bytes);
    ASSERT_EQ(SerializedFile::kOpened, file.result);
    EXPECT_EQ(4, file->GetVersion());
    Counter read;
    SerializedObjectAdapter<Counter> adapter(read, kCounterClassID);
    file->ReadObject(1, 0, true, adapter, nullptr, nullptr);
    EXPECT_EQ(12, read.m_Value);
}

// Version 14 pads the metadata before each 64-bit path ID: an entry after
// 20 bytes of metadata needs none, one after 21 bytes three.
TEST(SerializedFileVersion, LongPathIDsAreAlignedInTheMetadata)
{
    size_t metadataSizes[2] = {};
    const char* const engineVersions[2] = {"abcdef", "abcdefg"};
    for (int i = 0; i < 2; ++i)
    {
        SerializedFileWriter writer(14, false);
        // These texts are no real engine versions. They are accepted because the file is written
        // with type trees, which turns the version check off.
        writer.SetEngineVersion(engineVersions[i]);
        const uint8_t object[4] = {1, 2, 3, 4};
        writer.AddObjectBytes(object, sizeof(object), 9, kCounterClassID);
        writer.AddObjectBytes(object, sizeof(object), 9, kCounterClassID);
        DynamicArray<uint8_t> bytes;
        writer.Write(bytes);
        metadataSizes[i] = ReadHeader(bytes, kHeaderMetadataSize);

        // Header, engine version, build target, flag, type count and object
        // count end at file offset 40 or 41: metadata offset 20 or 21.
        const size_t pathIDOffset = i == 0 ? 40 : 44;
        int64_t pathID = 0;
        // Copied bytewise because offset 44 is not a multiple of 8. The file is little-endian like
        // the machine, so no swap is needed.
        std::memcpy(&pathID, bytes.data() + pathIDOffset, sizeof(pathID));
        EXPECT_EQ(1, pathID);

        OpenedFile file(bytes);
        ASSERT_EQ(SerializedFile::kOpened, file.result);
        EXPECT_TRUE(file->HasObject(1));
        EXPECT_TRUE(file->HasObject(2));
    }
    // One more character plus three bytes of padding. The second entry moves by the same 4 bytes
    // and needs no further padding of its own.
    EXPECT_EQ(metadataSizes[0] + 4, metadataSizes[1]);
}

struct EngineVersionCase
{
    const char* text;
    uint32_t options;
    bool opens;
};

TEST(SerializedFileVersion, StrippedFilesCheckTheEngineVersion)
{
    // A text passes if it is exactly 5.1.1f1, or if what follows its line break is exactly 2,
    // whatever stands before the break. So "x\n2" opens, while "x\n3" and "x\n2\n", with its extra
    // break, do not. The built-in resources option skips the comparison, as 4.6.0f3 shows.
    const EngineVersionCase cases[] = {
        {"5.1.1f1", 0, true},
        {"5.1.2f1", 0, false},
        {"5.1.1", 0, false},
        {"x\n2", 0, true},
        {"5.1.1f1\n2", 0, true},
        {"x\n3", 0, false},
        {"x\n2\n", 0, false},
        {"4.6.0f3", kReadOptionBuiltinResources, true},
        {"", kReadOptionBuiltinResources, true},
    };
    for (const EngineVersionCase& test : cases)
    {
        SerializedFileWriter writer(15, false);
        writer.SetTypeTreesEnabled(false);
        writer.SetEngineVersion(test.text);
        Counter counter;
        // The object is needed: a stripped file without objects would skip the check.
        writer.AddObject(counter, kCounterClassID);
        DynamicArray<uint8_t> bytes;
        writer.Write(bytes);

        LogCapture log;
        OpenedFile file(bytes, test.options);
        EXPECT_EQ(test.opens ? SerializedFile::kOpened : SerializedFile::kOpenFailed, file.result) << test.text;
        // The message quotes the stored text whole, line break included. MemoryStream is the name
        // given to a file opened from memory.
        const std::string message = std::string("Invalid serialized file version. File: \"MemoryStream\". Expected "
                                                "version: 5.1.1f1. Actual version: ") +
                                    test.text + ".";
        EXPECT_EQ(test.opens ? 0u : 1u, log.Count(message.c_str())) << test.text;
    }
}

TEST(SerializedFileVersion, FilesWithTypeTreesOrWithoutObjectsSkipTheEngineVersionCheck)
{
    for (const bool withTrees : {true, false})
    {
        SerializedFileWriter writer(15, false);
        writer.SetTypeTreesEnabled(withTrees);
        writer.SetEngineVersion("9.9.9f9");
        Counter counter;
        // One run has trees and an object, the other neither. Adding the object in both would make
        // the stripped run fail on 9.9.9f9.
        if (withTrees)
            writer.AddObject(counter, kCounterClassID);
        DynamicArray<uint8_t> bytes;
        writer.Write(bytes);
        OpenedFile file(bytes);
        EXPECT_EQ(SerializedFile::kOpened, file.result) << withTrees;
    }
}

TEST(SerializedFileVersion, OtherBuildTargetIsRejectedWithTheStoredNumber)
{
    for (const bool bigEndian : {false, true})
    {
        SerializedFileWriter writer(15, bigEndian);
        writer.SetBuildTarget(5);
        DynamicArray<uint8_t> bytes;
        writer.Write(bytes);
        LogCapture log;
        OpenedFile file(bytes);
        EXPECT_EQ(SerializedFile::kOpenFailed, file.result);
        // The number must be brought into machine order before it is printed: an unswapped
        // big-endian 5 would appear as 83886080.
        EXPECT_EQ(1u, log.Count("The file can not be loaded because it was created for another build target that is "
                                "not compatible with this platform.\nPlease make sure to build AssetBundles using the "
                                "build target platform that it is used by.\nFile's Build target is: 5\n"))
            << bigEndian;
    }
}

TEST(SerializedFileVersion, BigEndianBuildTargetNineIsStoredAsNine)
{
    SerializedFileWriter writer(15, true);
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    const uint8_t expected[4] = {0, 0, 0, 9};
    // The target follows the 20-byte header and the default engine version, 5.1.1f1, which takes 7
    // characters and a terminator: offset 28.
    EXPECT_EQ(0, std::memcmp(bytes.data() + 20 + 8, expected, 4));
    OpenedFile file(bytes);
    EXPECT_EQ(SerializedFile::kOpened, file.result);
    EXPECT_EQ(9, file->GetBuildTarget());
}
}
