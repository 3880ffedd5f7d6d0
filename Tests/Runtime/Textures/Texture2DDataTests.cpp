// Texture2D's data, life cycle and device upload: initialisation checks,
// device sizes, the scaled and padded copies, skipped levels and the 1 x 1
// fallback, copy on write, the loading queue, the stored form and its checks,
// and reloading what is not readable.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Textures/SharedTextureData.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Textures/StoredTexture2D.h"
#include "Tests/Runtime/Textures/TextureTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using Texture2DData = TextureTestFixture;

// Runs textures from the shared fixture through initialisation, device upload and the stored form,
// then checks what the recording device saw in its uploads, deletions and held references. A test
// sizes a texture first, since an upload takes its pixels from that storage, and clears the upload
// list when it wants to count from zero. The device caps, the master limit and the persistent
// manager are shared by the whole process, so a test sets them before the call they affect. The
// manager class here answers reload requests by noting the instance ID and restoring nothing.
class ReloadingManager : public PersistentManagerInterface
{
public:
    Object* LoadObject(int32_t) override { return nullptr; }
    Object* GetOrProduceForThread(int32_t) override { return nullptr; }
    Object* FindCompletedPendingObject(int32_t) override { return nullptr; }
    bool IsLoadableFromDisk(int32_t) override { return false; }
    void MakeObjectUnpersistent(int32_t, int) override {}
    // Reports success without touching the object, so any setting the texture still has afterwards
    // was kept or put back by the texture's own code.
    bool ReloadFromDisk(Object& object) override
    {
        reloaded.push_back(object.GetInstanceID());
        return true;
    }
    std::vector<int32_t> reloaded;
};

TEST_F(Texture2DData, InitTextureChecksSizesAndFormatsWithTheirMessages)
{
    Texture2D& texture = MakeTexture();
    // The limit equals the side used on the next line, which shows that the limit itself is
    // allowed. Alpha8 takes one byte a pixel, so even this texture needs 268,435,456 bytes.
    GetDeviceCaps().maxTextureSize = 16384;
    EXPECT_TRUE(texture.InitTexture(16384, 16384, kTexFormatAlpha8, Texture2D::kUninitializedFlag, 1, 0));
    EXPECT_EQ(16384, texture.GetDataWidth());
    struct Case
    {
        int width, height, format;
        const char* message;
    };
    // Each row breaks one argument and keeps the others valid, so the message can come from one
    // check alone: 16385 is one past the limit, and 23 is a format number that must be refused.
    const Case cases[] = {
        {16385, 8, kTexFormatRGBA32, "Texture has out of range width / height"},
        {8, -1, kTexFormatRGBA32, "Texture has out of range width / height"},
        {8, 8, 23, "TextureFormat is invalid!"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(texture.InitTexture(c.width, c.height, c.format, 0, 1, 0));
        EXPECT_EQ(1u, log.Count(c.message)) << c.width << " " << c.height << " " << c.format;
        EXPECT_EQ(16384, texture.GetDataWidth()) << "a refused initialisation changes nothing";
    }
}

TEST_F(Texture2DData, NewPixelsAreFilledAndAMipmappedTextureKeepsItsWholeChain)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(8, 4, kTexFormatRGBA32, Texture2D::kMipmapFlag, 1, 0));
    ASSERT_NE(nullptr, texture.GetTextureData());
    // The chain is 8 x 4, 4 x 2, 2 x 1 and 1 x 1: 43 pixels, or 172 bytes at four bytes each, in
    // four levels.
    EXPECT_EQ(CalculateImageSizeWithMipMaps(8, 4, kTexFormatRGBA32), texture.GetImageByteSize());
    EXPECT_EQ(4, texture.CountDataMipmaps());
    const uint8_t* pixels = texture.GetTextureData()->GetData();
    // Walks the whole chain, not just the top level, and stops at the first wrong byte instead of
    // reporting each one.
    for (size_t i = 0; i < texture.GetImageByteSize(); ++i)
        ASSERT_EQ(0xCD, pixels[i]) << i;
}

TEST_F(Texture2DData, ANonPowerOfTwoTextureOnASizeOneDeviceGetsScaledAndPaddedCopies)
{
    // At this level a mipmapped texture has to be raised to powers of two (100 x 60 becomes 128 x
    // 64), while one without mipmaps keeps its own size, as the second half shows.
    GetDeviceCaps().npotLevel = 1;
    Texture2D& mipmapped = MakeTexture();
    ASSERT_TRUE(mipmapped.InitTexture(100, 60, kTexFormatRGB24, Texture2D::kMipmapFlag, 1, 0));
    EXPECT_EQ(128, mipmapped.GetGLWidth());
    EXPECT_EQ(64, mipmapped.GetGLHeight());
    mipmapped.UploadTexture(false);
    ASSERT_EQ(2u, m_Device.uploads.size());
    const TextureTestDevice::Upload& main = m_Device.uploads[0];
    const TextureTestDevice::Upload& unscaled = m_Device.uploads[1];
    // The qualified call gets the ID of the main, scaled copy. The plain GetTextureID() returns
    // the unscaled copy's ID once there is one, so it would not match here.
    EXPECT_EQ(mipmapped.Texture::GetTextureID(), main.texture);
    EXPECT_EQ(kTexFormatRGB24, main.format);
    EXPECT_EQ(128, main.width);
    EXPECT_EQ(64, main.height);
    // A 128-wide chain has eight levels: 128, 64, 32, 16, 8, 4, 2 and 1.
    EXPECT_EQ(8, main.mipCount);
    EXPECT_EQ(mipmapped.GetUnscaledTextureID(), unscaled.texture);
    EXPECT_EQ(128, unscaled.width);
    EXPECT_EQ(mipmapped.GetUnscaledTextureID(), mipmapped.GetTextureID()) << "the unscaled copy is what binds";
    // The padded copy repeats the last column of the 100 used ones.
    EXPECT_EQ(0, std::memcmp(&unscaled.bytes[99 * 3], &unscaled.bytes[127 * 3], 3));

    m_Device.uploads.clear();
    Texture2D& plain = MakeTexture();
    ASSERT_TRUE(plain.InitTexture(100, 60, kTexFormatRGB24, 0, 1, 0));
    EXPECT_EQ(100, plain.GetGLWidth());
    // Without mipmaps the size stays at 100 x 60, but the wrap mode becomes clamp, and one upload
    // is enough because no scaled copy is needed.
    EXPECT_EQ(kTextureWrapClamp, plain.GetWrapMode());
    plain.UploadTexture(false);
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_EQ(100, m_Device.uploads[0].width);
}

TEST_F(Texture2DData, ABlockTextureIsRaisedToWholeBlocksWithTwoUploads)
{
    Texture2D& texture = MakeTexture();
    // ETC works in 4 x 4 blocks, so a side of 6 is rounded up to two blocks, which is 8.
    ASSERT_TRUE(texture.InitTexture(6, 6, kTexFormatETC_RGB4, 0, 1, 0));
    EXPECT_EQ(8, texture.GetGLWidth());
    EXPECT_EQ(8, texture.GetGLHeight());
    texture.UploadTexture(false);
    ASSERT_EQ(2u, m_Device.uploads.size());
    EXPECT_EQ(kTexFormatRGBA32, m_Device.uploads[0].format) << "the scaled copy is decoded";
    // The second upload is the unscaled copy. It stays in its compressed format, since whole
    // blocks can be padded without decoding them.
    EXPECT_EQ(kTexFormatETC_RGB4, m_Device.uploads[1].format);
    EXPECT_EQ(8, m_Device.uploads[1].width);
}

TEST_F(Texture2DData, TheMasterLimitSkipsTopLevelsDownToEightPixels)
{
    struct Case
    {
        int size, expectedWidth, expectedLevels;
    };
    // With a limit of 2, 64 drops two of its seven levels and starts at 16 with five left. 16
    // drops just one, because a second would go below 8, and 4 is already below 8, so it keeps all
    // three.
    const Case cases[] = {{64, 16, 5}, {16, 8, 4}, {4, 4, 3}};
    Texture::SetMasterTextureLimit(2, false);
    for (const Case& c : cases)
    {
        Texture2D& texture = MakeTexture();
        ASSERT_TRUE(texture.InitTexture(c.size, c.size, kTexFormatRGBA32, Texture2D::kMipmapFlag, 1, 0));
        // Emptied for each size so that index 0 is the upload of this case and not of the one
        // before.
        m_Device.uploads.clear();
        texture.UploadTexture(false);
        ASSERT_EQ(1u, m_Device.uploads.size()) << c.size;
        EXPECT_EQ(c.expectedWidth, m_Device.uploads[0].width) << c.size;
        EXPECT_EQ(c.expectedLevels, m_Device.uploads[0].mipCount) << c.size;
    }
    // The limit is static and outlives the texture, so it goes back to 0; otherwise later tests
    // would lose top levels too.
    Texture::SetMasterTextureLimit(0, false);
}

TEST_F(Texture2DData, ATextureNoLevelOfWhichFitsTheDeviceBecomesOneGreyPixel)
{
    constexpr int kLightmapUsage = kTexUsageLightmapDoubleLDR;
    // The limit has to be 16 while the texture is initialised, because InitTexture refuses larger
    // sides. It drops to 8 just before the upload, and with no mipmaps there is no smaller level
    // to fall back on.
    GetDeviceCaps().maxTextureSize = 16;
    Texture2D& texture = MakeTexture();
    texture.SetLightmapFormat(kLightmapUsage);
    ASSERT_TRUE(texture.InitTexture(16, 16, kTexFormatRGBA32, 0, 1, 0));
    GetDeviceCaps().maxTextureSize = 8;
    texture.UploadTexture(false);
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_EQ(1, m_Device.uploads[0].width);
    EXPECT_EQ(kTexFormatARGB32, m_Device.uploads[0].format);
    // ARGB32 stores alpha first, so this pixel is opaque, with red and green at 128 and blue at
    // 255.
    EXPECT_EQ((std::vector<uint8_t>{0xFF, 0x80, 0x80, 0xFF}), m_Device.uploads[0].bytes);
    EXPECT_EQ(kLightmapUsage, m_Device.uploads[0].usage) << "the stand-in keeps the usage format";
}

// The device is told the usage format with the main and the padded copy alike.
TEST_F(Texture2DData, UploadsCarryTheTexturesUsageFormat)
{
    constexpr int kNormalMapUsage = kTexUsageNormalmapPlain;
    GetDeviceCaps().npotLevel = 1;
    Texture2D& texture = MakeTexture();
    // Set before InitTexture, so the test also shows that initialising keeps the usage format.
    texture.SetLightmapFormat(kNormalMapUsage);
    ASSERT_TRUE(texture.InitTexture(100, 60, kTexFormatRGB24, Texture2D::kMipmapFlag, 1, 0));
    texture.UploadTexture(false);
    ASSERT_EQ(2u, m_Device.uploads.size());
    EXPECT_EQ(kNormalMapUsage, m_Device.uploads[0].usage);
    EXPECT_EQ(kNormalMapUsage, m_Device.uploads[1].usage);
}

TEST_F(Texture2DData, SettingTheMasterLimitReloadsOnlyOnChange)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 0));
    texture.UploadTexture(false);
    // The first upload is removed here so that what follows counts just what the setter causes.
    m_Device.uploads.clear();
    // Passing the current value with reloading turned on must neither delete nor upload anything.
    Texture::SetMasterTextureLimit(Texture::GetMasterTextureLimit(), true);
    EXPECT_TRUE(m_Device.uploads.empty());
    EXPECT_TRUE(m_Device.deleted.empty());
    // A changed value takes the one live texture off the device and sends it again: one deletion,
    // one upload. The texture has a single level, so there is none to skip and it still goes up.
    Texture::SetMasterTextureLimit(1, true);
    EXPECT_EQ(1u, m_Device.deleted.size());
    EXPECT_EQ(1u, m_Device.uploads.size());
    Texture::SetMasterTextureLimit(0, false);
}

TEST_F(Texture2DData, WritingWhileTheDeviceHoldsThePixelsCopiesThemFirst)
{
    // Makes the device keep a reference to the shared pixel data after the upload, as if it were
    // still reading it.
    m_Device.holdData = true;
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    texture.UploadTexture(false);
    ASSERT_FALSE(m_Device.held.empty());
    // The inner cast turns the held entry into a pointer to the base class and the outer one goes
    // down to the texture data. Neither is checked at run time, so this relies on the first held
    // object being this texture's data.
    const auto* held = static_cast<const SharedTextureData*>(static_cast<const ThreadSharedObject*>(m_Device.held[0]));
    // The non-const GetImageData is the point where the copy is made, before the pointer is handed
    // out. The 64 bytes are 4 x 4 pixels of four bytes, so the whole new copy is overwritten.
    std::memset(texture.GetImageData(0), 0x11, 64);
    EXPECT_NE(held, texture.GetTextureData());
    EXPECT_EQ(0xCD, held->GetData()[0]) << "the device's bytes stay as uploaded";
    EXPECT_EQ(0x11, texture.GetTextureData()->GetData()[0]);
}

TEST_F(Texture2DData, ANonReadableTextureDropsItsPixelsAndReloadsFromItsFile)
{
    ReloadingManager manager;
    // The global now points at a local object, so it is set back to null before the checks and
    // before the manager goes out of scope.
    SetPersistentManagerInterface(&manager);
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    texture.SetIsReadable(false);
    texture.SetFilterMode(2);
    // The upload is what drops the pixels: clearing the readable flag alone does not show yet, but
    // once the device has them the texture gives up its own copy.
    texture.UploadTexture(false);
    EXPECT_EQ(nullptr, texture.GetTextureData());
    texture.UnloadFromGfxDevice(false);
    // There are no pixels left in memory to send, so this call has to ask the manager, which
    // records the instance ID.
    texture.UploadToGfxDevice();
    SetPersistentManagerInterface(nullptr);
    EXPECT_EQ(std::vector<int32_t>{texture.GetInstanceID()}, manager.reloaded);
    EXPECT_EQ(2, texture.GetFilterMode()) << "the settings survive the reload";
}

TEST_F(Texture2DData, QueuedTexturesUploadOnceAndDestroyedOnesAreSkipped)
{
    Texture2D& kept = MakeTexture();
    Texture2D& destroyed = MakeTexture();
    ASSERT_TRUE(kept.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    ASSERT_TRUE(destroyed.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    // AwakeFromLoadThreaded runs on another thread, where it queues the texture and leaves the
    // upload to UploadPendingTextures on the main thread.
    std::thread loader([&] {
        kept.AwakeFromLoadThreaded();
        destroyed.AwakeFromLoadThreaded();
    });
    // Both textures must be in the queue before one is destroyed; without the join the loader
    // could still be using the destroyed one.
    loader.join();
    DestroyTexture(destroyed);
    Texture2D::UploadPendingTextures();
    // The second call must find the queue empty. If entries stayed after their upload, the count
    // below would be 2.
    Texture2D::UploadPendingTextures();
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_EQ(kept.Texture::GetTextureID(), m_Device.uploads[0].texture);
}

// Loading queues textures on its thread while the main thread uploads what
// is queued: each texture reaches the device exactly once, with the pixels
// the loading thread wrote (the ThreadSanitizer build runs this too).
TEST_F(Texture2DData, TexturesQueuedWhileTheMainThreadUploadsGoUpExactlyOnce)
{
    constexpr int kQueued = 24;
    constexpr auto kDeadline = std::chrono::seconds(10);
    // Filled completely before the loader starts and not changed afterwards, so both threads can
    // read it without a lock.
    std::vector<Texture2D*> textures;
    for (int i = 0; i < kQueued; ++i)
    {
        textures.push_back(&MakeTexture());
        ASSERT_TRUE(textures.back()->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    }
    std::atomic<bool> loaded{false};
    std::thread loader([&] {
        for (int i = 0; i < kQueued; ++i)
        {
            // Each texture gets its own byte value, 0 to 23, written before it is queued. A wrong
            // order or pixels taken too early would show in the final comparison.
            std::memset(textures[i]->GetImageData(0), i, textures[i]->GetImageByteSize());
            textures[i]->AwakeFromLoadThreaded();
        }
        loaded = true;
    });
    const auto start = std::chrono::steady_clock::now();
    // The deadline turns a lost texture into a failed count instead of an endless loop. The upload
    // list is read without a lock, which relies on the loader thread queueing textures and not
    // uploading them.
    while (m_Device.uploads.size() < kQueued && std::chrono::steady_clock::now() - start < kDeadline)
        Texture2D::UploadPendingTextures();
    loader.join();
    ASSERT_TRUE(loaded);
    // Picks up whatever was queued after a loop ended by the deadline, and would also bring out a
    // texture that was still queued after its upload.
    Texture2D::UploadPendingTextures();
    ASSERT_EQ(static_cast<size_t>(kQueued), m_Device.uploads.size());
    for (int i = 0; i < kQueued; ++i)
    {
        // Upload i has to be texture i, so this also checks that the queue keeps the order in
        // which textures were added.
        const TextureTestDevice::Upload& upload = m_Device.uploads[i];
        EXPECT_EQ(textures[i]->Texture::GetTextureID(), upload.texture) << i;
        EXPECT_EQ(std::vector<uint8_t>(upload.bytes.size(), static_cast<uint8_t>(i)), upload.bytes) << i;
    }
}

TEST_F(Texture2DData, TheStoredFormRoundTripsWithItsSettings)
{
    Texture2D& written = MakeTexture();
    ASSERT_TRUE(written.InitTexture(4, 2, kTexFormatRGBA32, Texture2D::kMipmapFlag, 1, 0));
    // The chain of 4 x 2, 2 x 1 and 1 x 1 has 11 pixels, or 44 bytes. Giving each byte its own
    // index as value makes any shift in the data visible.
    for (size_t i = 0; i < written.GetImageByteSize(); ++i)
        written.GetImageData(0)[i] = static_cast<uint8_t>(i);
    written.GetSettings().m_Aniso = 3;
    written.SetStoredColorSpaceNoApply(Texture::kColorSpaceSRGB);
    const std::vector<uint8_t> stored = WriteStored(written);

    Texture2D& read = MakeTexture();
    const StoredReadResult result = ReadStored(read, stored);
    EXPECT_FALSE(result.corrupted);
    // Reading must use up exactly the bytes that were written, which shows that both directions
    // agree on the fields and their order.
    EXPECT_TRUE(result.atEnd);
    ASSERT_NE(nullptr, read.GetTextureData());
    EXPECT_EQ(4, read.GetDataWidth());
    EXPECT_TRUE(read.HasMipMaps());
    EXPECT_EQ(3, read.GetAnisoLevel());
    EXPECT_EQ(Texture::kColorSpaceSRGB, read.GetStoredColorSpace());
    EXPECT_EQ(0, std::memcmp(written.GetTextureData()->GetData(), read.GetTextureData()->GetData(),
                             written.GetImageByteSize()));
}

TEST_F(Texture2DData, StoredFieldsThatDoNotDescribeTheDataLeaveNoPixels)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*spoil)(StoredTexture2D&);
    };
    // Each row spoils a fresh 4 x 4 RGBA32 texture with one image of 64 bytes, whose full mip
    // chain would be 21 pixels, or 84 bytes.
    const Case cases[] = {
        {"width past 16384",
         [](StoredTexture2D& s) {
             s.width = 16385;
         }},
        {"negative height",
         [](StoredTexture2D& s) {
             s.height = -4;
         }},
        {"invalid format",
         [](StoredTexture2D& s) {
             s.format = 23;
         }},
        {"six images",
         [](StoredTexture2D& s) {
             // Six images of 64 bytes would need 384 bytes, but 64 are stored.
             s.imageCount = 6;
         }},
        {"image size of neither level nor chain",
         [](StoredTexture2D& s) {
             // 60 is neither the 64 bytes of the single level nor the 84 of the chain.
             s.imageSize = 60;
         }},
        {"mip flag without the chain's size",
         [](StoredTexture2D& s) {
             // With the flag set the size should be 84, but the field still says 64.
             s.mipMap = true;
         }},
        {"image count times size past an int",
         [](StoredTexture2D& s) {
             // 384 times 16,777,472 is 6,442,549,248, well past the largest 32-bit int,
             // 2,147,483,647.
             s.imageCount = 384;
             s.imageSize = 16777472;
         }},
        {"more bytes than the image",
         [](StoredTexture2D& s) {
             // The length and the array grow together, so the stream itself stays well formed and
             // the mismatch is just with the image size.
             s.storedBytes = 68;
             s.pixels.resize(68);
         }},
        // Found by fuzzing: the product of the two overflowed before they were checked.
        {"image size times image count past 32 bits",
         [](StoredTexture2D& s) {
             // The true product is 107,799,469,248. Cut to 32 bits it is 425,286,848, which is
             // positive, so looking for a negative result would not catch it.
             s.imageSize = 1684366707;
             s.imageCount = 64;
         }},
    };
    for (const Case& c : cases)
    {
        StoredTexture2D stored;
        c.spoil(stored);
        const std::vector<uint8_t> bytes = WriteStored(stored);
        Texture2D& texture = MakeTexture();
        LogCapture log;
        ReadStored(texture, bytes);
        EXPECT_EQ(nullptr, texture.GetTextureData()) << c.what;
        EXPECT_EQ(1u, log.Count("has stored image data that does not match")) << c.what;
        // A texture left without pixels must also get through an upload without sending anything.
        texture.UploadTexture(false);
        EXPECT_TRUE(m_Device.uploads.empty()) << c.what;
    }
    // The unspoiled form has to load, which shows that the refusals above come from the changed
    // fields.
    StoredTexture2D good;
    Texture2D& texture = MakeTexture();
    ReadStored(texture, WriteStored(good));
    ASSERT_NE(nullptr, texture.GetTextureData());
    EXPECT_EQ(0x5A, texture.GetTextureData()->GetData()[63]);
}

TEST_F(Texture2DData, ByteSwappedReadsSwapTheWordsOfSixteenAndThirtyTwoBitFormats)
{
    struct Case
    {
        int format;
        std::vector<uint8_t> expected;
    };
    // The four bytes are two 16-bit pixels or one 32-bit word, and each word is reversed by
    // itself. RGBA32 stays as it is because its channels are single bytes with no order to swap.
    const Case cases[] = {
        {kTexFormatARGB4444, {2, 1, 4, 3}}, {kTexFormatRGB565, {2, 1, 4, 3}},
        {kTexFormatRGBA4444, {2, 1, 4, 3}}, {kTexFormatRGBAFloatUnnamed, {4, 3, 2, 1}},
        {kTexFormatRGBA32, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        // Made anew for each format because the swap works in place.
        std::vector<uint8_t> bytes = {1, 2, 3, 4};
        SwapTextureDataEndian(c.format, bytes.data(), bytes.size());
        EXPECT_EQ(c.expected, bytes) << c.format;
    }
}

TEST_F(Texture2DData, RebuildingMipmapsOfCompressedDataLogs)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(8, 8, kTexFormatDXT5, Texture2D::kMipmapFlag, 1, 0));
    LogCapture log;
    // Called directly because Apply uploads compressed textures without logging this message, so
    // going through it would not show the refusal.
    texture.RebuildMipMap();
    EXPECT_EQ(1u, log.Count("Rebuilding mipmaps of compressed textures is not supported"));
}
}  // namespace
