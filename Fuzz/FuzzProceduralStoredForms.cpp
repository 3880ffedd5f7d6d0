// Fuzz target: procedural textures' stored forms with arbitrary baked data
// through the real readers (plain and byte-swapped from serialized files),
// and the output cache's file reader over arbitrary cache files. Selectors
// below 128 pick a texture seed (both byte orders, with and without baked
// pixels) and lay the rest over it; the others write the input as a cache
// file, read for an RGBA32 or a PVRTC output. Whatever was read, baked
// pixels are exactly the chain their parameters describe or absent, and a
// cache read that succeeds holds exactly its record's chain.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Procedural/ProceduralOutputCache.h"
#include "Runtime/Procedural/ProceduralTexture.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kProceduralFileVersion = 15;
constexpr uint8_t kFirstCacheSelector = 128;
std::vector<DynamicArray<uint8_t>>* g_ProceduralSeeds = nullptr;
std::string* g_CachePath = nullptr;

void AddProceduralSeed(ProceduralTexture& texture, bool bigEndian)
{
    SerializedFileWriter writer(kProceduralFileVersion, bigEndian);
    writer.AddObject(texture, static_cast<uint16_t>(ProceduralTexture::kClassID));
    g_ProceduralSeeds->emplace_back();
    writer.Write(g_ProceduralSeeds->back());
}

void CheckBaked(const ProceduralTexture& texture)
{
    const std::vector<uint8_t>& baked = texture.GetBakedData();
    if (baked.empty())
        return;
    const TextureParameters& p = texture.GetBakedParameters();
    FuzzCheck(baked.size() == CalculateMipMapsSize(p.width, p.height, p.textureFormat, p.mipLevels));
    FuzzCheck(static_cast<uint32_t>(texture.GetFormat()) <= 3u);
}

void ReadCacheFile(const FuzzInput& input)
{
    FILE* file = std::fopen(g_CachePath->c_str(), "wb");
    if (file == nullptr)
        return;
    std::fwrite(input.bytes, 1, input.size, file);
    std::fclose(file);
    ProceduralTexture texture(kMemTextureId, kCreateAndRegister);
    texture.SetFormat((input.selector & 1) != 0 ? ProceduralTexture::kFormatRaw : ProceduralTexture::kFormatCompressed);
    texture.UpdateComputedFormat();
    SubstanceOutputs outputs;
    if (ReadCachedOutput(*g_CachePath, texture, outputs))
    {
        const SubstanceOutputData& output = outputs.at(&texture);
        const int levels =
            output.mipCount == 0 ? CalculateMipMapCount3D(output.width, output.height, 1) : output.mipCount;
        FuzzCheck(input.size == kCachedOutputHeaderBytes + CalculateMipMapsSize(output.width, output.height,
                                                                                texture.GetComputedFormat(), levels));
        SubstanceSystem::OnFree(output.pixels);
    }
    else
    {
        FuzzCheck(outputs.empty());
    }
    texture.CleanupBeforeDestroy();
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<ProceduralTexture>();
    StartObjectModel();
    Texture::InitializeClass();
    g_CachePath = new std::string("/tmp/FuzzProceduralStoredForms.cache");
    g_ProceduralSeeds = new std::vector<DynamicArray<uint8_t>>();
    for (bool bigEndian : {false, true})
        for (bool baked : {false, true})
        {
            ProceduralTexture texture(kMemTextureId, kCreateAndRegister);
            texture.SetName("Rug_pattern");
            texture.SetSubstanceTextureUID(0x0000006400000064ull);
            texture.SetFormat(ProceduralTexture::kFormatRaw);
            if (baked)
            {
                TextureParameters parameters;
                parameters.width = parameters.height = 4;
                parameters.mipLevels = 3;
                parameters.textureFormat = kTexFormatRGBA32;
                texture.SetBakedData(std::vector<uint8_t>(CalculateMipMapsSize(4, 4, kTexFormatRGBA32, 3), 0x7F),
                                     parameters);
            }
            AddProceduralSeed(texture, bigEndian);
            texture.CleanupBeforeDestroy();
        }
}

void FuzzOneInput(const FuzzInput& input)
{
    if (input.selector >= kFirstCacheSelector)
    {
        ReadCacheFile(input);
        return;
    }
    const DynamicArray<uint8_t> bytes = PickSeed(*g_ProceduralSeeds, input);
    ProceduralTexture texture(kMemTextureId, kCreateAndRegister);
    ReadStoredFileInto(bytes, texture, [&texture] { CheckBaked(texture); });
    texture.CleanupBeforeDestroy();
}
