// The output cache: folder and file names, outputs taken from files, files
// that fail to read deleted, and the flags that stop cache use.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "Runtime/AssetBundles/DiskCache.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Procedural/ProceduralOutputCache.h"
#include "Tests/Runtime/Procedural/ProceduralFixture.h"

namespace
{
// Gives each test a material with a hash of its own. The folder name is made from the hash, so
// tests using different hash bytes do not see each other's files.
class ProceduralOutputCacheTest : public ProceduralFixture
{
protected:
    // A behaviour-4 material with its own cache folder.
    ProceduralMaterial& MakeCachedMaterial(uint8_t hashByte, const std::vector<ProceduralTexture*>& textures)
    {
        // The order matters. The material is made without being awakened, then gets its hash,
        // because the folder path depends on it. The folder is emptied next, and only then does
        // AwakeFromLoad start the work that uses the cache.
        ProceduralMaterial& material =
            MakeMaterial(&MakeArchive(), textures, ProceduralMaterial::kLoadingCached, 0, false);
        Hash128 hash;
        // One byte is enough to tell folders apart: 11 gives "11" followed by fifteen zeros.
        hash.bytes[0] = hashByte;
        material.SetHash(hash);
        // Files left by an earlier run would be loaded in place of being generated, and the tests
        // would then depend on what ran before.
        DeletePathRecursive(FolderOf(material).c_str());
        material.AwakeFromLoad(Material::kAwakeFromCode);
        return material;
    }

    static std::string FolderOf(const ProceduralMaterial& material)
    {
        return GetDiskCache().GetFolderPath(material.GetCacheFolderName(), true);
    }

    static std::string FileOf(const ProceduralMaterial& material, const ProceduralTexture& texture)
    {
        return FolderOf(material) + "/" + GetCachedOutputFileName(texture);
    }

    // Pumps until all the stages are empty. An update leaves the queue before its result has been
    // handled, so checking the queue alone would stop too early, with files not yet written.
    bool Idle()
    {
        return PumpUntil([&] {
            return m_System.CountQueuedUpdates() == 0 && m_System.GetProcessingMaterial() == nullptr &&
                   m_System.CountFinishedUpdates() == 0 && m_System.IsLoadingFinished();
        });
    }
};

// A file that cannot be opened gives an empty vector and no error, so callers check the size
// before they use the bytes.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes can be read back as soon as this returns.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

TEST_F(ProceduralOutputCacheTest, NamesComeFromTheHashBytesAndThePackageUID)
{
    // The UID is above 2147483647, so formatting it as a signed number would show up as a negative
    // file name.
    ProceduralTexture& texture = MakeTexture(3000000000u);
    ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingNothing);
    EXPECT_EQ(material.GetCacheFolderName(), "0000000000000000");
    Hash128 hash;
    hash.bytes[0] = 255;
    hash.bytes[15] = 7;
    material.SetHash(hash);
    // Each byte is written in decimal without padding: 255, fourteen zeros, then 7, which makes 18
    // characters. A hash of zeros gives sixteen.
    EXPECT_EQ(material.GetCacheFolderName(), "255000000000000007");
    EXPECT_EQ(GetCachedOutputFileName(texture), "3000000000.cache");
}

TEST_F(ProceduralOutputCacheTest, GeneratedOutputsAreSavedAndAMissingFileIsComputedAgain)
{
    ProceduralTexture& blend = MakeTexture(kBlendOutput);
    ProceduralTexture& image = MakeTexture(kImageOutput);
    ProceduralMaterial& first = MakeCachedMaterial(11, {&blend, &image});
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(first.HasFlag(ProceduralMaterial::kFlagOutputsSaved));
    std::vector<std::string> listed;
    ASSERT_TRUE(ReadCacheFolderInfo(FolderOf(first), nullptr, listed));
    EXPECT_EQ(listed.size(), 2u);
    const std::vector<uint8_t> saved = ReadAll(FileOf(first, blend));
    // The header is followed by 64 bytes of pixels, one 4x4 level at four bytes a texel.
    ASSERT_EQ(saved.size(), kCachedOutputHeaderBytes + 64);

    // Removes just one of the two files, so the next material has to mix an output from the cache
    // with one it computes.
    std::filesystem::remove(FileOf(first, image));
    ProceduralTexture& blendAgain = MakeTexture(kBlendOutput);
    ProceduralTexture& imageAgain = MakeTexture(kImageOutput);
    ProceduralMaterial& second =
        MakeMaterial(&MakeArchive(), {&blendAgain, &imageAgain}, ProceduralMaterial::kLoadingCached, 0, false);
    // The same hash leads to the same folder. MakeCachedMaterial cannot be used here because it
    // would delete the files that this half of the test relies on.
    second.SetHash(first.GetHash());
    second.AwakeFromLoad(Material::kAwakeFromCode);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(blendAgain.GetUploadState(), ProceduralTexture::kStateComputed);
    EXPECT_EQ(imageAgain.GetUploadState(), ProceduralTexture::kStateComputed);
    // What reaches the device is exactly the part of the file after its header.
    EXPECT_EQ(LastUpload(blendAgain)->bytes,
              std::vector<uint8_t>(saved.begin() + kCachedOutputHeaderBytes, saved.end()));
    EXPECT_TRUE(std::filesystem::exists(FileOf(second, imageAgain))) << "the computed output is saved again";
}

TEST_F(ProceduralOutputCacheTest, OutputReadFromTheCacheIsNeitherQueuedNorMapped)
{
    ProceduralTexture& blend = MakeTexture(kBlendOutput);
    ProceduralTexture& image = MakeTexture(kImageOutput);
    ProceduralMaterial& material = MakeCachedMaterial(12, {&blend, &image});
    // Waits for the update started on awakening, so that the output map below holds only what
    // ApplyOutputs puts there.
    ASSERT_TRUE(Idle());
    std::set<uint32_t> compute = {kBlendOutput, kImageOutput};
    const std::set<uint32_t> cached = {kBlendOutput};
    bool changed = false;
    // Both outputs are asked for and one is also listed as cached; being cached wins, so only the
    // other is mapped. The sets hold package UIDs, whereas the map is keyed by linked UID.
    material.ApplyOutputs(changed, false, compute, cached);
    const std::map<uint32_t, ProceduralTexture*>& map = m_System.GetOutputTextures();
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.count(blend.GetLinkedUID()), 0u);
    EXPECT_EQ(map.count(image.GetLinkedUID()), 1u);
}

TEST_F(ProceduralOutputCacheTest, ChangedInputStopsEveryCacheUse)
{
    ProceduralTexture& blend = MakeTexture(kBlendOutput);
    ProceduralMaterial& material = MakeCachedMaterial(13, {&blend});
    // The output is saved by now, so the refusal below comes from the changed input and not from
    // an empty folder.
    ASSERT_TRUE(Idle());
    const float tint[4] = {0.5f, 0, 0, 0};
    material.SetInputValue("tint", tint, 0);
    ASSERT_TRUE(material.HasFlag(ProceduralMaterial::kFlagCacheStale));
    std::set<uint32_t> cached;
    EXPECT_FALSE(material.LoadCachedOutputs(cached));
    EXPECT_TRUE(cached.empty());
}

TEST_F(ProceduralOutputCacheTest, FileOfAnOutputAlreadyShownIsNotRewritten)
{
    ProceduralTexture& blend = MakeTexture(kBlendOutput);
    ProceduralMaterial& material = MakeCachedMaterial(14, {&blend});
    ASSERT_TRUE(Idle());
    const std::string path = FileOf(material, blend);
    // Three recognisable bytes replace the saved file. A rewrite would put a header and pixels in
    // their place.
    WriteAll(path, {1, 2, 3});
    // A complete 4x4 level of four-byte texels, so nothing about the output itself gives a reason
    // to turn it down.
    std::vector<uint8_t> pixels(64, 9);
    SubstanceOutputData output;
    output.pixels = pixels.data();
    output.width = output.height = 4;
    output.mipCount = 1;
    // Leaving the file alone counts as success, so the caller sees true although nothing was
    // written.
    EXPECT_TRUE(WriteCachedOutput(path, blend, output));
    EXPECT_EQ(ReadAll(path), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(ProceduralOutputCacheTest, FilesThatDoNotHoldTheWholeChainAreDeletedAndComputed)
{
    ProceduralTexture& blend = MakeTexture(kBlendOutput);
    ProceduralMaterial& material = MakeCachedMaterial(15, {&blend});
    ASSERT_TRUE(Idle());
    const std::string path = FileOf(material, blend);
    const std::vector<uint8_t> good = ReadAll(path);
    ASSERT_EQ(good.size(), kCachedOutputHeaderBytes + 64);
    // Works on a copy of the good file and overwrites four bytes of it, so each case has one
    // damaged header word and everything else intact.
    const auto withWord = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(&bytes[offset], &value, sizeof(value));
        return bytes;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The words at 8 and 12 each pack two 16-bit values. 0x00040000 leaves a height of 4 with a
    // width of 0, and 0x00050000 asks for five levels where a 4x4 chain has three: 4, 2 and 1. A
    // count of 68 is just four bytes more than the 64 that the level needs, while 0xF0000000 must
    // be refused before it is used as a size.
    const Case cases[] = {
        {"truncated pixels", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"oversized count", withWord(16, 0xF0000000u)},
        {"count past the chain", withWord(16, 68)},
        {"width 0", withWord(8, 0x00040000u)},
        {"more levels than the chain", withWord(12, 0x00050000u)},
        {"another format", withWord(12, 0x00000007u | 0x00010000u)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case writes the file anew, since the case before ended with it deleted, and writes
        // the folder's list again so that it names the file.
        WriteAll(path, c.bytes);
        std::vector<std::string> listed = {path};
        WriteCacheFolderInfoNow(FolderOf(material), listed);
        SubstanceOutputs outputs;
        EXPECT_FALSE(ReadCachedOutput(path, blend, outputs));
        // A failed read must not leave a half-filled entry behind, or the caller could upload it.
        EXPECT_TRUE(outputs.empty());
        std::set<uint32_t> cached;
        EXPECT_FALSE(material.LoadCachedOutputs(cached));
        // With the bad file gone, a later load finds nothing to trip over and the output is
        // computed.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}
