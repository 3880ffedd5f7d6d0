// Generation on the worker: which outputs are computed, "$time" changing
// the picture, and texture inputs converted into the forms the kit asks.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Tests/Runtime/Procedural/ProceduralFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using ProceduralGenerationTest = ProceduralFixture;

// Checks generation from two sides. The first tests let the worker run and read the recording
// device's upload list, where a new entry for a texture's ID shows that its output was computed
// again. The later ones call ApplyTextureInput directly with a request descriptor built by hand,
// and look at the material's input slot or the log, so they need no pumping.
size_t UploadsOf(const TextureTestDevice& device, const Texture& texture)
{
    size_t count = 0;
    for (const TextureTestDevice::Upload& upload : device.uploads)
        count += upload.texture == texture.GetTextureID() ? 1 : 0;
    return count;
}

// Builds a descriptor that is zero except for a 2 x 2 size and the format byte. The fields are
// copied to their byte offsets because the descriptor is a plain byte buffer.
std::vector<uint8_t> Request(uint8_t format)
{
    std::vector<uint8_t> request(kSubstanceImageDescriptorBytes, 0);
    const int32_t side = 2;
    std::memcpy(&request[kSubstanceRequestWidthOffset], &side, 4);
    std::memcpy(&request[kSubstanceRequestHeightOffset], &side, 4);
    request[kSubstanceRequestFormatOffset] = format;
    return request;
}
}  // namespace

TEST_F(ProceduralGenerationTest, ReadableMaterialComputesEveryOutputEachTimeOthersOnlyWhatChanged)
{
    for (bool readable : {true, false})
    {
        SCOPED_TRACE(readable ? "readable" : "not readable");
        ProceduralTexture& texture = MakeTexture(kBlendOutput);
        ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingGenerate,
                                                    readable ? ProceduralMaterial::kFlagReadable : 0);
        ASSERT_TRUE(PumpUntilComputed(texture));
        const size_t first = UploadsOf(m_Device, texture);
        // No input has changed since the first generation, so any further upload comes from the
        // readable flag alone.
        material.RebuildTextures();
        // The material that is not readable should upload nothing, so there is no upload to wait
        // for. The test waits for idle instead: nothing queued, nothing being processed and
        // nothing finished but not yet taken up.
        ASSERT_TRUE(PumpUntil([&] {
            return m_System.CountQueuedUpdates() == 0 && m_System.GetProcessingMaterial() == nullptr &&
                   m_System.CountFinishedUpdates() == 0;
        }));
        EXPECT_EQ(UploadsOf(m_Device, texture), readable ? first + 1 : first);
        EXPECT_EQ(texture.GetBakedData().empty(), !readable) << "readable outputs stay on the CPU";
    }
}

TEST_F(ProceduralGenerationTest, TimeMovesTheGradientAndAChangedOutputIsComputedAgain)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture});
    ASSERT_TRUE(PumpUntilComputed(texture));
    // A copy, since the next generation adds to the list this upload lives in.
    const std::vector<uint8_t> before = LastUpload(texture)->bytes;
    SubstanceValue time;
    time.scalar[0] = 0.5f;
    material.QueueInputValue("$time", time);
    material.RebuildTextures();
    // The texture is already in the computed state, so only a count above this one proves that the
    // new time was used.
    const size_t uploads = UploadsOf(m_Device, texture);
    ASSERT_TRUE(PumpUntil([&] { return UploadsOf(m_Device, texture) > uploads; }));
    EXPECT_NE(LastUpload(texture)->bytes, before);
}

TEST_F(ProceduralGenerationTest, TextureInputsArriveInTheFormTheKitAsksFor)
{
    Texture2D* white = CreateTexture2DFromCode(Material::kAwakeFromCode, kMemTexture);
    m_Textures.push_back(white);
    ASSERT_TRUE(white->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
    const ColorRGBA32 pixels[4] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                                   ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255)};
    white->SetPixels32(0, pixels, 4);
    ProceduralTexture& texture = MakeTexture(kImageOutput);
    // Left asleep so that the white texture can be set on "pattern" before AwakeFromLoad, which
    // leaves one slot for the single image input.
    ProceduralMaterial& material =
        MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingNothing, 0, false);
    material.FindInput("pattern")->value.texture.SetInstanceID(white->GetInstanceID());
    material.AwakeFromLoad(Material::kAwakeFromCode);
    ASSERT_EQ(material.GetTextureInputSlots().size(), 1u);
    TextureInputSlot& slot = material.GetTextureInputSlots()[0];
    const uint32_t index = material.FindInput("pattern")->internalIndex;

    material.ApplyTextureInput(index, Request(12).data());
    ASSERT_NE(slot.image, nullptr);
    EXPECT_EQ(slot.image->GetFormat(), kTexFormatAlpha8);
    EXPECT_EQ(slot.image->GetImageData()[0], 255);
    // Formats 28 and 16 fill slot.buffer with 16-bit values rather than slot.image. The white
    // channel 255 becomes 255 * 256 = 65280 in the first and 255 * 257 = 65535 in the second.
    material.ApplyTextureInput(index, Request(28).data());
    ASSERT_NE(slot.buffer, nullptr);
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(slot.buffer)[0], 65280);
    material.ApplyTextureInput(index, Request(16).data());
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(slot.buffer)[3], 65535);

    // Without a source the request is still answered, with an image whose first four bytes are
    // zero, and the white pixels pushed earlier do not linger.
    slot.source = nullptr;
    material.ApplyTextureInput(index, Request(0).data());
    const uint8_t* transparent = slot.image->GetImageData();
    EXPECT_EQ(std::vector<uint8_t>(transparent, transparent + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(ProceduralGenerationTest, RequestsOfUnknownFormatsOrSizesArePushedNowhere)
{
    ProceduralTexture& texture = MakeTexture(kImageOutput);
    ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingNothing);
    const uint32_t index = material.FindInput("pattern")->internalIndex;
    struct Case
    {
        const char* what;
        uint8_t format;
        int32_t width;
        const char* message;
    };
    // The size cases use format 0, which the test above shows to be accepted, so only the width
    // can fail them. 16385 is one more than 16384. A format failure names the format, the input
    // and the material; a size failure logs the short message.
    const Case cases[] = {
        {"format 4", 4, 2,
         "Failed to push Substance texture input : unsupported format 4 for input pattern of material Rug"},
        {"format 30", 30, 2,
         "Failed to push Substance texture input : unsupported format 30 for input pattern of material Rug"},
        {"width 0", 0, 0, "Failed to push Substance texture input"},
        {"width past the limit", 0, 16385, "Failed to push Substance texture input"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> request = Request(c.format);
        // Replaces the width of 2 that Request wrote; the height stays 2.
        std::memcpy(&request[kSubstanceRequestWidthOffset], &c.width, 4);
        // A fresh capture for each case, so exactly one message must come from this call.
        LogCapture log;
        material.ApplyTextureInput(index, request.data());
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0], c.message);
        // The material is shared by all cases, so an image left by one would also show in those
        // after it.
        EXPECT_EQ(material.GetTextureInputSlots()[0].image, nullptr);
    }
}
