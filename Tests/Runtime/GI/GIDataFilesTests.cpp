// Tests of the GI data files: names and platform tags, finding a file (with
// the archive fallback), and each reader on good, truncated and lying files;
// a reader that fails leaves nothing allocated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/FileSystem/AssetBundleFileSystem.h"
#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Runtime/GI/GITestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Runs the GI file readers on files written into a scratch folder, all named by one fixed hash. A
// typical test builds the bytes with KitObjectBytes, Block or GITestInt32s, calls a reader, and
// checks the returned data and the log. A failure leaves one line, which tells a file that could
// not be opened from one whose content was refused; a success leaves none. What a reader returns
// is given back through the release function of its type.
class GIDataFilesTest : public testing::Test
{
protected:
    std::string Folder() const { return m_Folder.Root(); }
    std::string FilePath(const char* extension) const { return GITestFilePath(Folder(), m_Hash, extension); }
    std::string FileName(const char* extension) const { return MakeGIFileName(m_Hash, extension); }
    // The exact line logged when a file was opened but its content refused. It carries the name
    // relative to the scene's folder, not the full path.
    std::string ReadMessage(const char* extension) const
    {
        return "Failed reading from: '" + FileName(extension) + "'.\n";
    }

    // A stored kit object: magic, version, the header, then the blocks.
    static std::string KitObjectBytes(uint32_t version, size_t headerBytes, const std::string& blocks)
    {
        std::string bytes;
        const uint32_t preamble[2] = {Enlighten::kKitObjectMagic, version};
        bytes.append(reinterpret_cast<const char*>(preamble), sizeof(preamble));
        // The header is filler, since these tests depend only on its length. A system core takes
        // 48 bytes.
        bytes.append(headerBytes, 'h');
        return bytes + blocks;
    }

    // Two 16-bit descriptors and a 32-bit length make 8 bytes, followed by the payload. The length
    // is written as given and never checked against the payload, which lets a test lie: Block(40,
    // "only ten b") claims 40 bytes and holds 10.
    static std::string Block(int32_t length, const std::string& bytes)
    {
        const uint16_t descriptors[2] = {7, 8};
        std::string block(reinterpret_cast<const char*>(descriptors), sizeof(descriptors));
        return block + GITestInt32s({length}) + bytes;
    }

    ScratchFolder m_Folder;
    Hash128 m_Hash = GITestHash(0x3f, 0xc2);
    CountingGeoAllocator m_Allocator;
    LogCapture m_Log;
};
}  // namespace

TEST(GIFileNames, NameIsTheSubfolderTheDigitsAndTheTaggedExtension)
{
    // The first byte, 0x0a, becomes the subfolder, with its leading zero kept.
    const Hash128 hash = GITestHash(0x0a, 0xc2);
    const std::string digits = Hash128ToString(hash);
    EXPECT_EQ("0a/" + digits + ".rsc.neo", MakeGIFileName(hash, "rsc.neo"));
    EXPECT_EQ("0a", MakeGIFileName(hash, "vis").substr(0, 2));
}

TEST(GIFileNames, PlatformTags)
{
    // Index -1 gives the same tag as 5, the one the kit files in these tests carry. Index 2 and
    // the values outside the table, 6 and -2, all fall back to "nil".
    const struct
    {
        int index;
        const char* tag;
    } cases[] = {{-1, "neo"}, {0, "ref"}, {1, "sse"}, {2, "nil"}, {3, "ps3"},
                 {4, "wiu"},  {5, "neo"}, {6, "nil"}, {-2, "nil"}};
    for (const auto& test : cases)
        EXPECT_STREQ(test.tag, GetGIPlatformTag(test.index)) << test.index;
}

TEST_F(GIDataFilesTest, AMissingFileIsReportedOnceWithItsRelativeName)
{
    EXPECT_EQ(nullptr, ReadSystemCore(Folder(), m_Hash));
    EXPECT_EQ(1u, m_Log.Count("Failed opening GI file: '" + FileName("rsc.neo") + "'.\n"));
    // A failed open must end the read at once; going on would log a second line for the same file.
    EXPECT_FALSE(m_Log.Contains("Failed reading from"));
}

TEST_F(GIDataFilesTest, ArchiveScenesFallBackToTheLightmapsFolder)
{
    // A length of 4 followed by four bytes that hold the integer 77.
    WriteGITestBytes(FilePath("vis"), GITestInt32s({4, 77}));
    const std::string archived = "archive:/A/Lightmaps/" + FileName("vis");
    // The redirect stands in for a real archive: it maps the fallback path to the scratch file.
    // The scene's own folder, archive:/A/B/scene, has no such file, so the reader must replace the
    // last two components with Lightmaps.
    GetAssetBundleFileSystem()->AddRedirect(archived.c_str(), FilePath("vis").c_str());
    GIVisibilityData* data = ReadVisibility("archive:/A/B/scene", m_Hash);
    // Removed before the assertion, because a failed ASSERT returns from the test and would leave
    // the redirect in the shared file system.
    GetAssetBundleFileSystem()->RemoveRedirect(archived.c_str());
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(4u, data->length);
    // The bytes must start on a 16-byte boundary.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(data->bytes) % 16);
    int32_t value = 0;
    std::memcpy(&value, data->bytes, sizeof(value));
    EXPECT_EQ(77, value);
    ReleaseVisibility(data);
    // The miss in the scene's own folder must stay silent when the fallback succeeds.
    EXPECT_FALSE(m_Log.Contains("Failed"));
}

TEST_F(GIDataFilesTest, KitObjectsRoundTripWithTheirRequestedBlocks)
{
    WriteGITestSystemFiles(Folder(), m_Hash);
    WriteGITestProbeSetFile(Folder(), m_Hash);

    Enlighten::InputWorkspace* workspace = ReadInputWorkspace(Folder(), m_Hash);
    ASSERT_NE(nullptr, workspace);
    // The mandatory block and, of the optional ones (bits 1, 2, 4, 8, 16), the one of bit 4.
    const bool workspaceLoaded[] = {true, false, false, true, false, false};
    // Skipped blocks still get their descriptors and length. Block 1, for example, has descriptors
    // 2 and 101 and length 13, but a null data pointer.
    for (size_t index = 0; index < Enlighten::InputWorkspace::kBlockCount; ++index)
    {
        const Enlighten::DataBlock& block = workspace->blocks[index];
        EXPECT_EQ(index + 1, block.firstDescriptor) << index;
        EXPECT_EQ(100 + index, block.secondDescriptor) << index;
        EXPECT_EQ(static_cast<int32_t>(12 + index), block.length) << index;
        EXPECT_EQ(workspaceLoaded[index], block.data != nullptr) << index;
    }
    // Finding block 3's own 15 bytes shows that the reader passed exactly over the payloads of
    // blocks 1 and 2, 13 and 14 bytes long.
    EXPECT_EQ(0, std::memcmp(workspace->blocks[3].data, std::string(15, 'd').data(), 15));
    Enlighten::ReleaseInputWorkspace(workspace);

    Enlighten::RadSystemCore* core = ReadSystemCore(Folder(), m_Hash);
    ASSERT_NE(nullptr, core);
    // For a system core only the mandatory block is loaded; block 1 is skipped.
    EXPECT_NE(nullptr, core->blocks[0].data);
    EXPECT_EQ(nullptr, core->blocks[1].data);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_TRUE(Enlighten::GetAlbedoTextureSize(core, width, height));
    EXPECT_EQ(64, width);
    EXPECT_EQ(32, height);
    Enlighten::ReleaseRadSystemCore(core);

    Enlighten::RadProbeSetCore* probes = ReadProbeSetCore(Folder(), m_Hash);
    ASSERT_NE(nullptr, probes);
    // A probe set has no skipped blocks: every one must be loaded.
    for (const Enlighten::DataBlock& block : probes->blocks)
        EXPECT_NE(nullptr, block.data);
    Enlighten::ReleaseRadProbeSetCore(probes);

    Enlighten::TextureAlbedoWorkspaceMaterialData* albedo = ReadAlbedoWorkspace(Folder(), m_Hash);
    ASSERT_NE(nullptr, albedo);
    EXPECT_NE(nullptr, albedo->blocks[1].data);
    Enlighten::ReleaseAlbedoWorkspace(albedo);
    EXPECT_FALSE(m_Log.Contains("Failed"));
}

TEST_F(GIDataFilesTest, AnotherVersionIsAReadFailure)
{
    // The magic is right and only the version differs, so the file opens and the refusal counts as
    // a read failure.
    WriteGITestBytes(FilePath("iws.neo"), KitObjectBytes(14, 16, Block(0, "")));
    EXPECT_EQ(nullptr, ReadInputWorkspace(Folder(), m_Hash));
    EXPECT_EQ(1u, m_Log.Count(ReadMessage("iws.neo")));
    EXPECT_FALSE(m_Log.Contains("Failed opening"));
}

TEST_F(GIDataFilesTest, ABlockOfLengthZeroHasNoDataAndTakesItsDescriptorOnly)
{
    // System core: the mandatory block empty, the two optional ones skipped.
    WriteGITestBytes(FilePath("rsc.neo"), KitObjectBytes(32, 48, Block(0, "") + Block(3, "abc") + Block(1, "d")));
    Enlighten::RadSystemCore* core = ReadSystemCore(Folder(), m_Hash);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ(0, core->blocks[0].length);
    EXPECT_EQ(nullptr, core->blocks[0].data);
    // A skipped block keeps its stored length, so a length above zero does not mean that its data
    // pointer is set.
    EXPECT_EQ(3, core->blocks[1].length) << "the skipped block follows right after 8 bytes";
    EXPECT_EQ(1, core->blocks[2].length);
    Enlighten::ReleaseRadSystemCore(core);
}

TEST_F(GIDataFilesTest, UnreadableKitObjectsLeaveNothingAllocated)
{
    // The three complete blocks of a system core. The wrong-magic case uses them so that the magic
    // is its only defect.
    const std::string good = Block(4, "abcd") + Block(2, "ef") + Block(1, "g");
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // Each file is well formed up to one bad point. The second is 8 + 48 = 56 bytes cut to 30. The
    // block of 0x7FFFFFFF bytes must be refused by its length alone, and the 5000-byte skip must
    // be checked against the file's end even though its data is not wanted.
    const Case cases[] = {
        {"truncated inside the mandatory block", KitObjectBytes(32, 48, Block(40, "only ten b"))},
        {"truncated inside the header", KitObjectBytes(32, 48, "").substr(0, 30)},
        {"a block longer than the file", KitObjectBytes(32, 48, Block(0x7FFFFFFF, "abcd"))},
        {"an optional block skipping past the end", KitObjectBytes(32, 48, Block(4, "abcd") + Block(5000, "x"))},
        {"a negative length then nothing", KitObjectBytes(32, 48, Block(-5, ""))},
        {"another magic", "\x01\x02\x03\x04" + KitObjectBytes(32, 48, good).substr(4)},
        {"a missing last block", KitObjectBytes(32, 48, Block(4, "abcd") + Block(2, "ef"))},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        m_Log.Clear();
        // Cleared for each case, so that the peak measured below belongs to this file alone.
        m_Allocator.ResetLargestRequest();
        WriteGITestBytes(FilePath("rsc.neo"), test.bytes);
        EXPECT_EQ(nullptr, ReadSystemCore(Folder(), m_Hash));
        EXPECT_EQ(1u, m_Log.Count(ReadMessage("rsc.neo")));
        // Whatever was allocated before the bad point was reached must have been released.
        EXPECT_EQ(0, m_Allocator.Live());
        // The object itself may be larger than a short file, hence the maximum of the two. Beyond
        // that, a stored length must be compared with the file's size before it is used for an
        // allocation.
        EXPECT_LE(m_Allocator.LargestRequest(), std::max(test.bytes.size(), sizeof(Enlighten::RadSystemCore)))
            << "no stored length asks for more than the file holds";
    }
}

TEST_F(GIDataFilesTest, ImageRecords)
{
    // Width, height, then one integer per texel: 2 by 1 needs two, 7 and 9.
    WriteGITestBytes(FilePath("rnt"), GITestInt32s({2, 1, 7, 9}));
    GINormalTexture* texture = ReadNormalTexture(Folder(), m_Hash);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(2, texture->width);
    EXPECT_EQ(1, texture->height);
    EXPECT_EQ(7u, texture->texels[0]);
    EXPECT_EQ(9u, texture->texels[1]);
    ReleaseNormalTexture(texture);

    // A zero dimension is valid, unlike a negative one: the image exists with its height kept, but
    // has no values.
    WriteGITestBytes(FilePath("ecm"), GITestInt32s({0, 5}));
    GIClusterImage* empty = ReadClusterImage(Folder(), m_Hash);
    ASSERT_NE(nullptr, empty) << "width 0 reads";
    EXPECT_EQ(nullptr, empty->values);
    EXPECT_EQ(0, empty->width);
    EXPECT_EQ(5, empty->height);
    ReleaseClusterImage(empty);

    WriteGITestBytes(FilePath("ecm"), GITestInt32s({1, 2, 4, 5}));
    GIClusterImage* image = ReadClusterImage(Folder(), m_Hash);
    ASSERT_NE(nullptr, image);
    ASSERT_NE(nullptr, image->values);
    EXPECT_EQ(4, image->values[0]);
    EXPECT_EQ(5, image->values[1]);
    ReleaseClusterImage(image);
    EXPECT_FALSE(m_Log.Contains("Failed"));
}

TEST_F(GIDataFilesTest, LyingCountsAreRefusedBeforeAnythingIsAllocated)
{
    struct Case
    {
        const char* name;
        const char* extension;
        std::string bytes;
    };
    // The sizes must be checked without overflow: 65536 * 65536 is 2^32, which wraps to 0 in 32
    // bits and would pass as an empty texture. The large cluster image needs about 1.8e19 bytes,
    // more than a signed 64-bit integer holds. The short ones lack one element: 2 by 2 needs four
    // texels and has three.
    const Case cases[] = {
        {"visibility longer than the file", "vis", GITestInt32s({-1}) + "abc"},
        {"visibility without its length", "vis", "ab"},
        {"normal texture whose product overflows int32", "rnt", GITestInt32s({65536, 65536, 1})},
        {"normal texture of negative width", "rnt", GITestInt32s({-2, 3})},
        {"normal texture short by one texel", "rnt", GITestInt32s({2, 2, 1, 2, 3})},
        {"cluster image larger than the file", "ecm", GITestInt32s({0x7FFFFFFF, 0x7FFFFFFF, 1})},
        {"cluster image short by one value", "ecm", GITestInt32s({3, 1, 1, 2})},
        {"cluster image without its height", "ecm", GITestInt32s({3})},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        m_Log.Clear();
        WriteGITestBytes(FilePath(test.extension), test.bytes);
        const std::string extension = test.extension;
        bool read = false;
        // The extension picks the reader, and anything else goes to the cluster image reader, so a
        // case with a new extension needs a branch of its own.
        if (extension == "vis")
            read = ReadVisibility(Folder(), m_Hash) != nullptr;
        else if (extension == "rnt")
            read = ReadNormalTexture(Folder(), m_Hash) != nullptr;
        else
            read = ReadClusterImage(Folder(), m_Hash) != nullptr;
        EXPECT_FALSE(read);
        EXPECT_EQ(1u, m_Log.Count(ReadMessage(test.extension)));
    }
}
