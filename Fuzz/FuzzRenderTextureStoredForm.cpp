// Fuzz target: a RenderTexture's stored form (sizes, anti-aliasing, colour
// and depth formats, mipmap and sRGB flags, sampler settings) read from a
// serialized file by the plain and byte-swapped readers and then woken as
// a loaded texture. The seeds are files the tools' writer makes of render
// textures of several descriptions; the first byte picks the seed, the rest
// is laid over it. Whatever was read, the woken texture's description stays
// inside the tables its formats index, and its memory size is not negative.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
constexpr int kRenderTextureFileVersion = 15;

std::vector<DynamicArray<uint8_t>>* g_RenderTextureSeeds = nullptr;

void AddRenderTextureSeed(int width, int height, int colorFormat, int depthFormat, int antiAliasing, bool bigEndian)
{
    RenderTexture texture(kMemTextureId, kCreateAndRegister);
    texture.Reset();
    texture.SetName("seed");
    texture.SetWidth(width);
    texture.SetHeight(height);
    texture.SetColorFormat(colorFormat);
    texture.SetDepthFormat(depthFormat);
    texture.SetAntiAliasing(antiAliasing);
    SerializedFileWriter writer(kRenderTextureFileVersion, bigEndian);
    writer.AddObject(texture, static_cast<uint16_t>(RenderTexture::kClassID));
    g_RenderTextureSeeds->emplace_back();
    writer.Write(g_RenderTextureSeeds->back());
    texture.CleanupBeforeDestroy();
}

void CheckRenderTextureReadTexture(RenderTexture& texture)
{
    texture.AwakeFromLoad(0);
    FuzzCheck(texture.GetWidth() >= 1 && texture.GetHeight() >= 1);
    FuzzCheck(texture.GetAntiAliasing() >= 1 && texture.GetAntiAliasing() <= 8);
    FuzzCheck(texture.GetColorFormat() >= 0 && texture.GetColorFormat() < kRTFormatCount);
    FuzzCheck(texture.GetDepthFormat() >= 0 && texture.GetDepthFormat() < RenderTexture::kDepthFormatCount);
    FuzzCheck(texture.GetRuntimeMemorySize() >= 0);
    FuzzCheck(!texture.IsCreated());
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    g_RenderTextureSeeds = new std::vector<DynamicArray<uint8_t>>();
    for (bool bigEndian : {false, true})
    {
        AddRenderTextureSeed(256, 256, 0, 2, 1, bigEndian);
        AddRenderTextureSeed(300, 200, 2, 0, 4, bigEndian);
        AddRenderTextureSeed(1, 8192, 11, 1, 8, bigEndian);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    const DynamicArray<uint8_t> bytes = PickSeed(*g_RenderTextureSeeds, input);
    RenderTexture texture(kMemTextureId, kCreateAndRegister);
    texture.Reset();
    ReadStoredFileInto(bytes, texture, [&texture] { CheckRenderTextureReadTexture(texture); });
    texture.CleanupBeforeDestroy();
}
