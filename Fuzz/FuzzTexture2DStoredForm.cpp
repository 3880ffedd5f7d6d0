// Fuzz target: a Texture2D's stored form read from a serialized file by the
// plain, byte-swapped and converting readers. The seeds are files the tools'
// writer makes of textures (RGBA32 without mipmaps, RGB565 and DXT1 with
// their chains, each in both byte orders) and of a layout without the usage
// format and colour space; the first byte picks the seed, the rest is laid
// over it. Whatever was read, a texture either holds no pixels or holds
// exactly one image of its size and format (with its chain when mipmapped),
// and its pixels read back through the engine's own readers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Textures/SharedTextureData.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/Textures/StoredTexture2D.h"

namespace
{
constexpr int kTexture2DFileVersion = 15;
// Pixel reads of larger images would only slow the run down.
constexpr int kMaxReadPixels = 64 * 64;

std::vector<DynamicArray<uint8_t>>* g_Texture2DSeeds = nullptr;

template <class T>
void AddTexture2DSeed(T& value, bool bigEndian)
{
    SerializedFileWriter writer(kTexture2DFileVersion, bigEndian);
    writer.AddObject(value, static_cast<uint16_t>(Texture2D::kClassID));
    g_Texture2DSeeds->emplace_back();
    writer.Write(g_Texture2DSeeds->back());
}

void AddTextureSeed(int width, int height, int format, bool mipmapped, bool bigEndian)
{
    Texture2D texture(kMemTextureId, kCreateAndRegister);
    texture.Reset();
    texture.SetName("seed");
    texture.InitTexture(width, height, format, mipmapped ? Texture2D::kMipmapFlag : 0, 1, 0);
    uint8_t* pixels = texture.GetImageData(0);
    for (size_t i = 0; pixels != nullptr && i < texture.GetImageByteSize(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    AddTexture2DSeed(texture, bigEndian);
    texture.CleanupBeforeDestroy();
}

size_t ExpectedImageSize(const Texture2D& texture)
{
    const int width = texture.GetDataWidth();
    const int height = texture.GetDataHeight();
    const int format = texture.GetTextureFormat();
    return texture.HasMipMaps() ? CalculateImageSizeWithMipMaps(width, height, format)
                                : CalculateImageSize(width, height, format);
}

void CheckTexture2DReadTexture(Texture2D& texture)
{
    const SharedTextureData* data = texture.GetTextureData();
    if (data == nullptr)
        return;
    FuzzCheck(texture.GetDataWidth() >= 1 && texture.GetDataWidth() <= Texture2D::kMaxTextureSide);
    FuzzCheck(texture.GetDataHeight() >= 1 && texture.GetDataHeight() <= Texture2D::kMaxTextureSide);
    FuzzCheck(IsValidTextureFormat(texture.GetTextureFormat()));
    FuzzCheck(data->GetImageCount() == 1);
    FuzzCheck(texture.GetImageByteSize() == ExpectedImageSize(texture));
    if (texture.GetDataWidth() * texture.GetDataHeight() > kMaxReadPixels)
        return;
    // Every level reads, raised to whole blocks, or refuses a format
    // without a decoder; a level past the chain is refused.
    const int levels = texture.CountDataMipmaps();
    std::vector<ColorRGBA32> colors(static_cast<size_t>(texture.GetDataWidth() + 12) *
                                    static_cast<size_t>(texture.GetDataHeight() + 12));
    for (int level = 0; level < levels; ++level)
        texture.GetPixels32(level, colors.data(), static_cast<int>(colors.size()));
    FuzzCheck(!texture.GetPixels32(levels, colors.data(), static_cast<int>(colors.size())));
    texture.GetPixelBilinear(0, 0.5f, 0.5f);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    g_Texture2DSeeds = new std::vector<DynamicArray<uint8_t>>();
    for (bool bigEndian : {false, true})
    {
        AddTextureSeed(4, 4, kTexFormatRGBA32, false, bigEndian);
        AddTextureSeed(8, 8, kTexFormatRGB565, true, bigEndian);
        AddTextureSeed(8, 8, kTexFormatDXT1, true, bigEndian);
        StoredTexture2D older;
        older.withUsageAndColorSpace = false;
        AddTexture2DSeed(older, bigEndian);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    const DynamicArray<uint8_t> bytes = PickSeed(*g_Texture2DSeeds, input);
    Texture2D texture(kMemTextureId, kCreateAndRegister);
    texture.Reset();
    ReadStoredFileInto(bytes, texture, [&texture] { CheckTexture2DReadTexture(texture); });
    // The engine runs this before it destroys an object; it releases the pixels.
    texture.CleanupBeforeDestroy();
}
