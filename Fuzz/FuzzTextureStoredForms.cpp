// Fuzz target: the stored forms of cube maps, volume textures and sparse
// textures, read from serialized files by the plain, byte-swapped and
// converting readers. The seeds are files the tools' writer makes of each
// class (both byte orders); the selector picks the seed, the rest is laid
// over it. Whatever was read, a cube map holds six whole faces or nothing,
// a volume exactly its levels or nothing, and rebuilding their mips stays
// inside what they hold.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/SharedTextureData.h"
#include "Runtime/Textures/SparseTexture.h"
#include "Runtime/Textures/Texture3D.h"

namespace
{
constexpr int kTextureFileVersion = 15;

struct TextureSeed
{
    int classID;
    DynamicArray<uint8_t> bytes;
};

std::vector<TextureSeed>* g_TextureSeeds = nullptr;

template <class T>
void AddTextureFormSeed(T& texture, bool bigEndian)
{
    SerializedFileWriter writer(kTextureFileVersion, bigEndian);
    writer.AddObject(texture, static_cast<uint16_t>(T::kClassID));
    g_TextureSeeds->push_back(TextureSeed{T::kClassID, DynamicArray<uint8_t>()});
    writer.Write(g_TextureSeeds->back().bytes);
}

void CheckCubemap(Cubemap& cube)
{
    const SharedTextureData* data = cube.GetTextureData();
    if (data == nullptr)
        return;
    FuzzCheck(data->GetImageCount() == Cubemap::kFaceCount);
    const size_t face =
        cube.HasMipMaps()
            ? CalculateImageSizeWithMipMaps(cube.GetDataWidth(), cube.GetDataHeight(), cube.GetTextureFormat())
            : CalculateImageSize(cube.GetDataWidth(), cube.GetDataHeight(), cube.GetTextureFormat());
    FuzzCheck(data->GetImageSize() == face);
    cube.RebuildMipMap();
}

void CheckVolume(Texture3D& volume)
{
    if (volume.GetImageData() == nullptr)
        return;
    uint64_t levels = 0;
    for (int level = 0; level < volume.CountMipmaps(); ++level)
    {
        const auto side = [level](int size) {
            return static_cast<uint64_t>(size >> level > 1 ? size >> level : 1);
        };
        levels += side(volume.GetDataWidth()) * side(volume.GetDataHeight()) * side(volume.GetDepth()) *
                  static_cast<uint64_t>(GetBytesPerPixel(volume.GetTextureFormat()));
    }
    FuzzCheck(levels == static_cast<uint64_t>(volume.GetDataSize()));
    volume.RebuildMipMap();
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<Texture2D>();
    RegisterClassCallbacksOf<Cubemap>();
    RegisterClassCallbacksOf<Texture3D>();
    RegisterClassCallbacksOf<SparseTexture>();
    StartObjectModel();
    Texture::InitializeClass();
    g_TextureSeeds = new std::vector<TextureSeed>();
    for (bool bigEndian : {false, true})
    {
        Cubemap cube(kMemTextureId, kCreateAndRegister);
        cube.SetName("Street");
        cube.InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapFlag, 6, 0);
        AddTextureFormSeed(cube, bigEndian);
        cube.CleanupBeforeDestroy();
        Texture3D volume(kMemTextureId, kCreateAndRegister);
        volume.SetName("Fog");
        volume.InitTexture(4, 2, 2, kTexFormatAlpha8, true);
        AddTextureFormSeed(volume, bigEndian);
        volume.CleanupBeforeDestroy();
        SparseTexture sparse(kMemTextureId, kCreateAndRegister);
        AddTextureFormSeed(sparse, bigEndian);
        sparse.CleanupBeforeDestroy();
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    const TextureSeed& seed = (*g_TextureSeeds)[input.selector % g_TextureSeeds->size()];
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    if (seed.classID == Cubemap::kClassID)
    {
        Cubemap cube(kMemTextureId, kCreateAndRegister);
        ReadStoredFileInto(bytes, cube, [&cube] { CheckCubemap(cube); });
        cube.CleanupBeforeDestroy();
    }
    else if (seed.classID == Texture3D::kClassID)
    {
        Texture3D volume(kMemTextureId, kCreateAndRegister);
        ReadStoredFileInto(bytes, volume, [&volume] { CheckVolume(volume); });
        volume.CleanupBeforeDestroy();
    }
    else
    {
        SparseTexture sparse(kMemTextureId, kCreateAndRegister);
        // A sparse texture holds no pixels: reading it must only do no harm.
        ReadStoredFileInto(bytes, sparse, [] {});
        sparse.CleanupBeforeDestroy();
    }
}
