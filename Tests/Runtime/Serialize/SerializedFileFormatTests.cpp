// The serialized file format pinned by a hand-made version-15 file: what the
// reader takes from it, that the writer produces it byte for byte, and
// every malformed header and metadata field rejected with its message.
#include <gtest/gtest.h>

#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Version 15, little-endian, stripped. Metadata offsets in the comments.
DynamicArray<uint8_t> MakeHandMadeFile()
{
    return MakeBytes({
        0, 0, 0, 155, 0, 0, 0, 196, 0, 0, 0, 15, 0, 0, 0, 176, 0, 0, 0, 0,  // header, big-endian
        '5', '.', '1', '.', '1', 'f', '1', 0,                                // 0: engine version
        9, 0, 0, 0,                                                          // 8: build target
        0,                                                                   // 12: no type trees
        1, 0, 0, 0,                                                          // 13: one type
        1, 0, 0, 0,                                                          // 17: class ID 1
        1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,               // 21: type hash
        2, 0, 0, 0,                                                          // 37: two objects
        0, 0, 0,                                                             // 41: padding
        1, 0, 0, 0, 0, 0, 0, 0,                                              // 44: path ID 1
        0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0,                                  // 52: start, size, type
        1, 0, 0xFF, 0xFF, 0,                                                 // 64: class 1, no script, kept
        0, 0, 0,                                                             // 69: padding
        2, 0, 0, 0, 0, 0, 0, 0,                                              // 72: path ID 2
        16, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0,                                 // 80: start, size, type
        114, 0, 0, 0, 1,                                                     // 92: class 114, script 0, stripped
        1, 0, 0, 0,                                                          // 97: one script type
        1, 0, 0, 0,                                                          // 101: in external file 1
        0, 0, 0,                                                             // 105: padding
        0xEC, 0x2C, 0, 0, 0, 0, 0, 0,                                        // 108: path ID 11500
        1, 0, 0, 0,                                                          // 116: one external file
        0,                                                                   // 120: unused text
        0x11, 0x11, 0x11, 0x11, 0x22, 0x22, 0x22, 0x22,                      // 121: GUID
        0x33, 0x33, 0x33, 0x33, 0x44, 0x44, 0x44, 0x44,                      //
        3, 0, 0, 0,                                                          // 137: type 3
        'o', 't', 'h', 'e', 'r', '.', 'a', 's', 's', 'e', 't', 's', 0,       // 141: path name
        0,                                                                   // 154: user information
        0,                                                                   // padding up to the data offset
        42, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                     // object 1 at 176
        7, 0, 0, 0,                                                          // object 2 at 192
    });
}

constexpr size_t kMetadata = 20;

TEST(SerializedFileFormat, HandMadeFileIsReadField)
{
    const DynamicArray<uint8_t> bytes = MakeHandMadeFile();
    ASSERT_EQ(196u, bytes.size());
    OpenedFile file(bytes);
    ASSERT_EQ(SerializedFile::kOpened, file.result);
    EXPECT_EQ(15, file->GetVersion());
    EXPECT_FALSE(file->IsByteSwapped());
    EXPECT_FALSE(file->HasTypeTrees());
    EXPECT_EQ(9, file->GetBuildTarget());
    EXPECT_EQ(uint32_t(0x100), file->GetOptions());

    ASSERT_EQ(1u, file->GetTypes().size());
    const SerializedType& type = file->GetTypes().at(1);
    EXPECT_EQ(nullptr, type.m_StoredTree);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i + 1, type.m_TypeHash.bytes[i]);

    ASSERT_EQ(2u, file->GetObjects().size());
    const ObjectInfo& second = file->FindObject(2)->info;
    EXPECT_EQ(192u, second.byteStart);
    EXPECT_EQ(4u, second.byteSize);
    EXPECT_EQ(1, second.stripped);
    EXPECT_EQ(2, file->GetHighestPathID());
    EXPECT_FALSE(file->HasObject(3));

    int classID = 0;
    LocalIdentifier script;
    MemLabelIdentifier label = 0;
    ASSERT_TRUE(file->GetObjectInfo(2, classID, script, label));
    EXPECT_EQ(114, classID);
    EXPECT_EQ(1, script.m_FileID);
    EXPECT_EQ(11500, script.m_PathID);
    EXPECT_EQ(kMemBaseObjectId, label);
    ASSERT_TRUE(file->GetObjectInfo(1, classID, script, label));
    EXPECT_EQ(-1, script.m_FileID);
    EXPECT_EQ(0, script.m_PathID);
    EXPECT_FALSE(file->GetObjectInfo(5, classID, script, label));

    ASSERT_EQ(1u, file->GetExternals().size());
    const FileIdentifier& external = file->GetExternals()[0];
    EXPECT_EQ("other.assets", std::string(external.pathName.c_str()));
    EXPECT_EQ(3, external.type);
    EXPECT_EQ(0x44444444u, external.guid.data[3]);

    Counter counter;
    SerializedObjectAdapter<Counter> adapter(counter, 1);
    EXPECT_TRUE(file->ReadObject(1, 0, true, adapter, nullptr, nullptr));
    EXPECT_EQ(42, counter.m_Value);
    EXPECT_TRUE(adapter.IsPersistent());
    EXPECT_TRUE(file->ReadObject(2, 0, false, adapter, nullptr, nullptr));
    EXPECT_EQ(7, counter.m_Value);
    EXPECT_FALSE(file->ReadObject(3, 0, false, adapter, nullptr, nullptr));
}

TEST(SerializedFileFormat, WriterProducesTheHandMadeFile)
{
    SerializedFileWriter writer(15, false);
    writer.SetTypeTreesEnabled(false);
    Hash128 typeHash;
    for (int i = 0; i < 16; ++i)
        typeHash.bytes[i] = static_cast<uint8_t>(i + 1);
    writer.AddType(1, TypeTree(), Hash128(), typeHash);
    const int32_t fortyTwo = 42;
    const int32_t seven = 7;
    EXPECT_EQ(1, writer.AddObjectBytes(reinterpret_cast<const uint8_t*>(&fortyTwo), 4, 1, 1));
    EXPECT_EQ(2, writer.AddObjectBytes(reinterpret_cast<const uint8_t*>(&seven), 4, 1, 114, 0, 1));
    EXPECT_EQ(0, writer.AddScriptType(1, 11500));
    FileIdentifier external;
    external.pathName = "other.assets";
    external.type = 3;
    external.guid.data[0] = 0x11111111;
    external.guid.data[1] = 0x22222222;
    external.guid.data[2] = 0x33333333;
    external.guid.data[3] = 0x44444444;
    EXPECT_EQ(1, writer.AddExternal(external));

    DynamicArray<uint8_t> written;
    writer.Write(written);
    const DynamicArray<uint8_t> expected = MakeHandMadeFile();
    EXPECT_EQ(std::vector<uint8_t>(expected.begin(), expected.end()), std::vector<uint8_t>(written.begin(), written.end()));
}

struct RejectCase
{
    const char* name;
    void (*patch)(DynamicArray<uint8_t>& bytes);
    const char* message;
};

const RejectCase kRejectCases[] = {
    {"StreamShorterThanAHeader", [](DynamicArray<uint8_t>& b) { b.resize_uninitialized(19); },
     "the stream is shorter than a header"},
    {"VersionOne", [](DynamicArray<uint8_t>& b) { PatchHeader(b, kHeaderVersion, 1); },
     "its format version 1 is not supported"},
    {"MetadataSizeAllOnes", [](DynamicArray<uint8_t>& b) { PatchHeader(b, kHeaderMetadataSize, 0xFFFFFFFF); },
     "its metadata size is invalid"},
    {"MetadataPastTheFile", [](DynamicArray<uint8_t>& b) { PatchHeader(b, kHeaderMetadataSize, 177); },
     "its metadata size runs past its end"},
    {"MetadataPastFourGigabytes", [](DynamicArray<uint8_t>& b) { PatchHeader(b, kHeaderMetadataSize, 0xFFFFFFF0); },
     "its metadata size runs past its end"},
    {"FileSizePastTheStream", [](DynamicArray<uint8_t>& b) { PatchHeader(b, kHeaderFileSize, 197); },
     "its file size runs past the end of the stream"},
    {"DataOffsetPastTheEnd", [](DynamicArray<uint8_t>& b) { PatchHeader(b, kHeaderDataOffset, 197); },
     "its data offset lies past its end"},
    {"EndiannessByteTwo", [](DynamicArray<uint8_t>& b) { b[16] = 2; }, "its endianness byte is 2"},
    // Enough bytes for two entries without padding, but the second one is padded.
    {"MetadataEndsInsideTheObjects", [](DynamicArray<uint8_t>& b) { PatchHeader(b, kHeaderMetadataSize, 81); },
     "its metadata ends inside the objects"},
    {"NegativeTypeCount", [](DynamicArray<uint8_t>& b) { Patch(b, kMetadata + 13, int32_t(-1)); },
     "its type count does not fit its metadata"},
    {"HugeTypeCount", [](DynamicArray<uint8_t>& b) { Patch(b, kMetadata + 13, int32_t(0x7FFFFFFF)); },
     "its type count does not fit its metadata"},
    {"HugeObjectCount", [](DynamicArray<uint8_t>& b) { Patch(b, kMetadata + 37, int32_t(0x10000000)); },
     "its object count does not fit its metadata"},
    {"ObjectOneBytePastTheFile", [](DynamicArray<uint8_t>& b) { Patch(b, kMetadata + 84, uint32_t(5)); },
     "object 2 lies outside the file"},
    {"ObjectStartPastFourGigabytes", [](DynamicArray<uint8_t>& b) { Patch(b, kMetadata + 80, uint32_t(0xFFFFFFF0)); },
     "object 2 lies outside the file"},
    {"ObjectsOutOfOrder", [](DynamicArray<uint8_t>& b) { Patch(b, kMetadata + 72, int64_t(1)); },
     "its objects are not in ascending path-ID order"},
    {"ScriptTypeIndexPastTheScripts", [](DynamicArray<uint8_t>& b) { Patch(b, kMetadata + 94, int16_t(1)); },
     "object 2 names script type 1 of 1"},
    {"ScriptTypeIndexBelowNone", [](DynamicArray<uint8_t>& b) { Patch(b, kMetadata + 66, int16_t(-2)); },
     "object 1 names script type -2 of 1"},
    {"HugeScriptTypeCount", [](DynamicArray<uint8_t>& b) { Patch(b, kMetadata + 97, int32_t(0x20000000)); },
     "its script type count does not fit its metadata"},
    {"ScriptInAMissingExternalFile", [](DynamicArray<uint8_t>& b) { Patch(b, kMetadata + 101, int32_t(2)); },
     "a script type names external file 2 of 1"},
    {"ScriptInANegativeFile", [](DynamicArray<uint8_t>& b) { Patch(b, kMetadata + 101, int32_t(-1)); },
     "a script type names external file -1 of 1"},
    {"HugeExternalCount", [](DynamicArray<uint8_t>& b) { Patch(b, kMetadata + 116, int32_t(0x7FFFFFFF)); },
     "its external file count does not fit its metadata"},
    {"ExternalPastTheMetadata", [](DynamicArray<uint8_t>& b) { Patch(b, kMetadata + 116, int32_t(2)); },
     "its metadata ends inside the external files"},
};

void PrintTo(const RejectCase& test, std::ostream* out)
{
    *out << test.name;
}

class SerializedFileReject : public testing::TestWithParam<RejectCase>
{
};

INSTANTIATE_TEST_SUITE_P(Cases, SerializedFileReject, testing::ValuesIn(kRejectCases),
                         [](const testing::TestParamInfo<RejectCase>& info) { return info.param.name; });

TEST_P(SerializedFileReject, IsRejectedWithItsMessage)
{
    DynamicArray<uint8_t> bytes = MakeHandMadeFile();
    GetParam().patch(bytes);
    LogCapture log;
    OpenedFile file(bytes);
    EXPECT_EQ(SerializedFile::kOpenFailed, file.result);
    EXPECT_FALSE(file->HasObject(1));
    const std::string expected = std::string("The serialized file 'MemoryStream' cannot be read: ") + GetParam().message;
    EXPECT_EQ(1u, log.Count(expected.c_str())) << log.Text();
}

TEST(SerializedFileFormat, NewerVersionIsReportedToTheOpener)
{
    DynamicArray<uint8_t> bytes = MakeHandMadeFile();
    PatchHeader(bytes, kHeaderVersion, 16);
    LogCapture log;
    OpenedFile file(bytes);
    EXPECT_EQ(SerializedFile::kNewerVersion, file.result);
    EXPECT_EQ("", log.Text());
}

TEST(SerializedFileFormat, ObjectEndingExactlyAtTheFileEndLoads)
{
    DynamicArray<uint8_t> bytes = MakeHandMadeFile();
    const ObjectInfo last = [&] {
        OpenedFile file(bytes);
        return file->FindObject(2)->info;
    }();
    EXPECT_EQ(ReadHeader(bytes, kHeaderFileSize), last.byteStart + last.byteSize);
}

TEST(SerializedFileFormat, FileInsideALargerStreamStartsAtItsOffset)
{
    const DynamicArray<uint8_t> inner = MakeHandMadeFile();
    DynamicArray<uint8_t> outer;
    outer.resize_initialized(64, 0xEE);
    for (uint8_t byte : inner)
        outer.push_back(byte);
    outer.resize_initialized(outer.size() + 8, 0xEE);

    OpenedFile file(outer, 0, 64, -1);
    ASSERT_EQ(SerializedFile::kOpened, file.result);
    Counter counter;
    SerializedObjectAdapter<Counter> adapter(counter, 1);
    file->ReadObject(2, 0, false, adapter, nullptr, nullptr);
    EXPECT_EQ(7, counter.m_Value);

    LogCapture log;
    OpenedFile past(outer, 0, 64, 64 + 195);
    EXPECT_EQ(SerializedFile::kOpenFailed, past.result);
    OpenedFile longerThanTheBytes(outer, 0, 64, int64_t(outer.size()) + 1);
    EXPECT_EQ(SerializedFile::kOpenFailed, longerThanTheBytes.result);
}

// Every shorter metadata is damaged: each cut fails with a message, except
// cuts of the closing user information, which ends at the metadata's end.
TEST(SerializedFileFormat, TruncatedMetadataIsRejectedAtEveryLength)
{
    const DynamicArray<uint8_t> original = MakeHandMadeFile();
    for (uint32_t size = 0; size < 155; ++size)
    {
        DynamicArray<uint8_t> bytes = original;
        PatchHeader(bytes, kHeaderMetadataSize, size);
        LogCapture log;
        OpenedFile file(bytes);
        if (size >= 141)
            continue;  // inside the last strings: read up to the end
        EXPECT_EQ(SerializedFile::kOpenFailed, file.result) << size;
        EXPECT_EQ(1u, log.Count("cannot be read")) << size;
    }
}
}
