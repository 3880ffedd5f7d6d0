// The built-in textures on a recording null device: what each one is, the
// 16-bit and 8-bit lookups, a device without volume textures, the dither
// layers, the halo, the seeded random rotation, the default handle per
// dimension, a second initialisation, and the built-in property bindings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Tests/Runtime/Textures/BuiltinTexturesTestSupport.h"
#include "Tests/Runtime/Textures/TextureTestDevice.h"

namespace
{
// Runs InitializeBuiltinTextures on a recording device and checks the outcome from three sides:
// the texture objects found by name, the uploads the device recorded, and the shader values bound
// on it. The constructor forgets earlier built-in state and turns on volume textures and R16, so a
// test for a weaker device has to change the caps before it initialises. The destructor destroys
// the textures and forgets them again; it runs before the base class is torn down, so the device
// is still there.
class BuiltinTexturesTest : public TextureTestFixture
{
protected:
    BuiltinTexturesTest()
    {
        // A second initialisation makes nothing, so state left by other code in the same process
        // would keep the textures from being created on this device.
        ResetBuiltinTextureState();
        GetDeviceCaps().has3DTextures = true;
        GetDeviceCaps().textureFormatSupported[kTexFormatR16] = true;
    }
    ~BuiltinTexturesTest() override { DestroyBuiltinTextures(); }

    // Searches all live textures and returns the first with this name, or null, which the tests
    // also use to show that a texture was not made. The pointer holds until the fixture destroys
    // the textures.
    static Texture* Find(const char* name)
    {
        InstanceIDList ids;
        Object::FindAllDerivedObjectIDs(Texture::kClassID, &ids, false);
        for (int32_t id : ids)
        {
            auto* texture = DynamicObjectCast<Texture>(Object::IDToPointer(id));
            if (texture != nullptr && std::strcmp(texture->GetName(), name) == 0)
                return texture;
        }
        return nullptr;
    }
    // Counts every live texture, built-in or not, so only a comparison of two counts means
    // something.
    static int CountTextures()
    {
        InstanceIDList ids;
        return Object::FindAllDerivedObjectIDs(Texture::kClassID, &ids, false);
    }
    // Gives null both for a missing texture and for a volume, which is no Texture2D. The cast to
    // const selects the const form of GetImageData.
    static const uint8_t* Pixels(const char* name)
    {
        auto* texture = dynamic_cast<Texture2D*>(Find(name));
        return texture != nullptr ? static_cast<const Texture2D*>(texture)->GetImageData(0) : nullptr;
    }
    // The name function is a parameter so that vectors and textures share one search. The result
    // is -1 for an unknown name and must not be used as an index then.
    static int IndexIn(const char* (*nameAt)(int), int count, const char* name)
    {
        for (int index = 0; index < count; ++index)
            if (std::strcmp(nameAt(index), name) == 0)
                return index;
        return -1;
    }
    static int VectorIndex(const char* name) { return IndexIn(&GetBuiltinVectorName, kBuiltinVectorCount, name); }
    static int TextureIndex(const char* name) { return IndexIn(&GetBuiltinTextureName, kBuiltinTextureCount, name); }
};

TEST_F(BuiltinTexturesTest, EachTextureHasItsNameKindFormatColourSpaceAndFirstPixel)
{
    InitializeBuiltinTextures();
    // The dimension is 2 for flat, 3 for volume and 4 for cube textures. Only as many bytes of the
    // first pixel are compared as the format has, so a one-byte row leaves the other three at 0.
    struct Case
    {
        const char* name;
        int dimension, width, height, format, colorSpace;
        uint8_t first[4];
    };
    // Plain colours are stored with colour space 1, and textures read as data, such as normals,
    // ramps, masks and lookups, with 0. Grey is 127 while the defaults are 128. The two 255 bytes
    // of the attenuation are one 16-bit value, 65535, for full strength.
    const Case cases[] = {
        {"MoxelNormalMap", 2, 4, 4, kTexFormatRGBA32, 0, {127, 127, 255, 127}},
        {"MoxelWhite", 2, 4, 4, kTexFormatRGBA32, 1, {255, 255, 255, 255}},
        {"MoxelBlack", 2, 4, 4, kTexFormatRGBA32, 1, {0, 0, 0, 0}},
        // The generator's first value from its fixed seed is 0x714AC516.
        {"MoxelRandomRotation", 2, 16, 16, kTexFormatRGBA32, 0, {17, 192, 63, 17}},
        {"MoxelRed", 2, 4, 4, kTexFormatRGBA32, 1, {255, 0, 0, 0}},
        {"MoxelGrey", 2, 4, 4, kTexFormatRGBA32, 1, {127, 127, 127, 127}},
        {"MoxelGrayscaleRamp", 2, 256, 2, kTexFormatRGBA32, 0, {0, 0, 0, 0}},
        {"MoxelHalo", 2, 64, 64, kTexFormatAlpha8, 0, {0}},
        {"MoxelAttenuation", 2, 1024, 1, kTexFormatR16, 0, {255, 255}},
        {"MoxelBlackCube", 4, 1, 1, kTexFormatRGBA32, 1, {0, 0, 0, 0}},
        {"MoxelDefault2D", 2, 16, 16, kTexFormatRGBA32, 1, {128, 128, 128, 128}},
        {"MoxelDefault3D", 3, 1, 1, kTexFormatRGBA32, 1, {128, 128, 128, 128}},
        {"MoxelDefaultCube", 4, 1, 1, kTexFormatRGBA32, 1, {128, 128, 128, 128}},
        {"MoxelDitherMask2D", 2, 4, 64, kTexFormatAlpha8, 0, {0}},
        {"MoxelDitherMask3D", 3, 4, 4, kTexFormatAlpha8, 0, {0}},
        {"MoxelNHxRoughness", 2, 256, 64, kTexFormatR16, 0, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture* texture = Find(c.name);
        ASSERT_NE(nullptr, texture);
        // DestroyBuiltinTextures picks its textures by this value and the name prefix, so one with
        // other flags would outlive the test.
        EXPECT_EQ(61u, texture->GetHideFlags());
        EXPECT_EQ(c.dimension, texture->GetDimension());
        EXPECT_EQ(c.width, texture->GetDataWidth());
        EXPECT_EQ(c.height, texture->GetDataHeight());
        EXPECT_EQ(c.colorSpace, texture->GetStoredColorSpace());
        EXPECT_NE(0, texture->GetTextureID());
        const uint8_t* pixels = nullptr;
        if (auto* volume = dynamic_cast<Texture3D*>(texture))
        {
            EXPECT_EQ(c.format, volume->GetTextureFormat());
            pixels = volume->GetImageData();
        }
        else
        {
            // Every row that is not a volume is a Texture2D, the cubes included, which is what
            // makes the static cast valid.
            auto* flat = static_cast<Texture2D*>(texture);
            EXPECT_EQ(c.format, flat->GetTextureFormat());
            // The red texture is the one flat texture in the table with mip maps.
            EXPECT_EQ(std::string(c.name) == "MoxelRed", flat->HasMipMaps());
            pixels = static_cast<const Texture2D*>(flat)->GetImageData(0);
        }
        ASSERT_NE(nullptr, pixels);
        const int bytes = GetBytesPerPixel(c.format);
        for (int i = 0; i < bytes; ++i)
            EXPECT_EQ(c.first[i], pixels[i]) << "byte " << i;
    }
    const char* clamped[] = {"MoxelGrayscaleRamp", "MoxelHalo",        "MoxelAttenuation",
                             "MoxelBlackCube",     "MoxelDefaultCube", "MoxelNHxRoughness"};
    for (const char* name : clamped)
        EXPECT_EQ(1, Find(name)->GetWrapMode()) << name;
    EXPECT_EQ(0, Find("MoxelDitherMask2D")->GetFilterMode());
    EXPECT_EQ(0, Find("MoxelDitherMask3D")->GetFilterMode());
    // The getters must hand out the very objects found by name, not equal copies.
    EXPECT_EQ(Find("MoxelWhite"), GetBuiltinWhiteTexture());
    EXPECT_EQ(Find("MoxelBlack"), GetBuiltinBlackTexture());
    EXPECT_EQ(Find("MoxelHalo"), GetBuiltinHaloTexture());
    EXPECT_EQ(Find("MoxelAttenuation"), GetBuiltinAttenuationTexture());
    EXPECT_EQ(Find("MoxelBlackCube"), GetBuiltinBlackCubeTexture());
    EXPECT_EQ(Find("MoxelBlack")->GetTextureID(), GetBuiltinBlackTextureID());
    EXPECT_EQ(Find("MoxelBlackCube")->GetTextureID(), GetBuiltinBlackCubeTextureID());
}

TEST_F(BuiltinTexturesTest, WithoutR16TheLookupsAreEightBitAndWithoutVolumesThereAreNone)
{
    // The caps are read while the textures are made, so both changes have to come before the call.
    GetDeviceCaps().textureFormatSupported[kTexFormatR16] = false;
    GetDeviceCaps().has3DTextures = false;
    InitializeBuiltinTextures();
    auto* attenuation = static_cast<Texture2D*>(Find("MoxelAttenuation"));
    auto* roughness = static_cast<Texture2D*>(Find("MoxelNHxRoughness"));
    ASSERT_NE(nullptr, attenuation);
    ASSERT_NE(nullptr, roughness);
    EXPECT_EQ(kTexFormatAlpha8, attenuation->GetTextureFormat());
    EXPECT_EQ(kTexFormatAlpha8, roughness->GetTextureFormat());
    // 1 / (1 + 25 · 0.5) at x = 512, and 0 in the last texel's fade.
    const uint8_t* falloff = Pixels("MoxelAttenuation");
    EXPECT_EQ(255, falloff[0]);
    // 255 / 13.5 is about 18.89; adding a half before the fraction is cut rounds it to 19.
    EXPECT_EQ(static_cast<int>(255.0f / 13.5f + 0.5f), falloff[512]);
    EXPECT_EQ(0, falloff[1023]);

    EXPECT_EQ(nullptr, Find("MoxelDefault3D"));
    EXPECT_EQ(nullptr, Find("MoxelDitherMask3D"));
    EXPECT_NE(nullptr, Find("MoxelDitherMask2D"));
    // A dimension without a texture is served by handle 0, in the getter, on the device and in the
    // shader binding alike.
    EXPECT_EQ(0, GetBuiltinDefaultTextureID(3));
    EXPECT_EQ(0, m_Device.GetDefaultTexture(3));
    EXPECT_TRUE(m_Device.volumeUploads.empty());
    EXPECT_EQ(0, m_Device.GetBuiltinParamValues().textures[TextureIndex("_DitherMaskLOD")].textureID);
}

TEST_F(BuiltinTexturesTest, DitherLayersSevenAndEightLightTheirOwnPixels)
{
    InitializeBuiltinTextures();
    const uint8_t* mask = Pixels("MoxelDitherMask2D");
    ASSERT_NE(nullptr, mask);
    // The mask is 4 wide and 64 high, which makes 16 layers of 4 by 4 pixels, one after the other.
    // Layer 7 thus starts at byte 112. The result lists the lit positions within the layer.
    auto lit = [&](int layer) {
        std::string bytes;
        for (int j = 0; j < 16; ++j)
            if (mask[layer * 16 + j] == 255)
                bytes += std::to_string(j) + " ";
        return bytes;
    };
    // Layer 7 lights 7 pixels and layer 8 the other 9. They share none and together cover all 16,
    // so a layer does not simply add pixels to the one before it.
    EXPECT_EQ("0 2 5 8 10 13 15 ", lit(7));
    EXPECT_EQ("1 3 4 6 7 9 11 12 14 ", lit(8));
    EXPECT_EQ("", lit(0));
    EXPECT_EQ("0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 ", lit(15));
    // The default volume, then the mask's slices.
    ASSERT_EQ(2u, m_Device.volumeUploads.size());
    const auto& volume = m_Device.volumeUploads.back();
    // 256 bytes are the 16 layers of 16 pixels: the volume's slices and the flat mask hold the
    // same data in the same order.
    EXPECT_EQ(0, std::memcmp(mask, volume.bytes.data(), 256));
}

TEST_F(BuiltinTexturesTest, TheHaloFallsOffToTheUnitCircle)
{
    InitializeBuiltinTextures();
    const uint8_t* halo = Pixels("MoxelHalo");
    ASSERT_NE(nullptr, halo);
    // Row 32, column 32 is the centre. The value is 1 - q, with q the squared distance in units of
    // 32 pixels: column 16 is 0.5 away, so q is 0.25 and the byte is 191.75 cut to 191.
    EXPECT_EQ(255, halo[32 * 64 + 32]);
    EXPECT_EQ(0, halo[32 * 64 + 0]);
    // In the corner q is 2 and 1 - q is -1, which has to be clamped to 0 and not wrap into a
    // bright byte.
    EXPECT_EQ(0, halo[0]);
    // q = 0.25 half way out.
    EXPECT_EQ(static_cast<int>(0.75f * 255.0f + 0.5f), halo[32 * 64 + 16]);
}

TEST_F(BuiltinTexturesTest, DefaultHandlesServeEachDimensionOnTheDeviceAndASecondCallMakesNothing)
{
    InitializeBuiltinTextures();
    const int count = CountTextures();
    EXPECT_EQ(Find("MoxelDefault2D")->GetTextureID(), GetBuiltinDefaultTextureID(2));
    EXPECT_EQ(Find("MoxelDefault3D")->GetTextureID(), GetBuiltinDefaultTextureID(3));
    EXPECT_EQ(Find("MoxelDefaultCube")->GetTextureID(), GetBuiltinDefaultTextureID(4));
    // Dimension 5 has no texture of its own and shares the flat default.
    EXPECT_EQ(GetBuiltinDefaultTextureID(2), GetBuiltinDefaultTextureID(5));
    // Values on both sides of the range, -1 and 6, must give 0 as well, and not read past a table.
    for (int dimension : {0, 1, -1, 6})
        EXPECT_EQ(0, GetBuiltinDefaultTextureID(dimension)) << dimension;
    for (int dimension = 0; dimension < 6; ++dimension)
        EXPECT_EQ(GetBuiltinDefaultTextureID(dimension), m_Device.GetDefaultTexture(dimension)) << dimension;

    // The object count alone would miss a texture that is kept but uploaded again, so the uploads
    // are compared too.
    const size_t uploads = m_Device.uploads.size();
    InitializeBuiltinTextures();
    EXPECT_EQ(count, CountTextures());
    EXPECT_EQ(uploads, m_Device.uploads.size());
}

TEST_F(BuiltinTexturesTest, EveryBindingCarriesItsTextureTexelSizeAndDecodeValues)
{
    InitializeBuiltinTextures();
    struct Case
    {
        const char* property;
        const char* texture;
        const char* texelSize;
        const char* hdr;
    };
    // The vector names are spelled out because they do not always follow the property. The dynamic
    // directionality and normal maps share one pair of vectors, and moxel_SpecCube0 has its own
    // decode values but a texel size named without the 0. Several properties may also share one
    // texture, as the lightmaps do with black.
    const Case cases[] = {
        {"white", "MoxelWhite", "white_TexelSize", "white_HDR"},
        {"black", "MoxelBlack", "black_TexelSize", "black_HDR"},
        {"red", "MoxelRed", "red_TexelSize", "red_HDR"},
        {"gray", "MoxelGrey", "gray_TexelSize", "gray_HDR"},
        {"grey", "MoxelGrey", "grey_TexelSize", "grey_HDR"},
        {"grayscaleRamp", "MoxelGrayscaleRamp", "grayscaleRamp_TexelSize", "grayscaleRamp_HDR"},
        {"greyscaleRamp", "MoxelGrayscaleRamp", "greyscaleRamp_TexelSize", "greyscaleRamp_HDR"},
        {"bump", "MoxelNormalMap", "bump_TexelSize", "bump_HDR"},
        {"blackCube", "MoxelBlackCube", "blackCube_TexelSize", "blackCube_HDR"},
        {"lightmap", "MoxelBlack", "lightmap_TexelSize", "lightmap_HDR"},
        {"moxel_Lightmap", "MoxelBlack", "moxel_Lightmap_TexelSize", "moxel_Lightmap_HDR"},
        {"moxel_LightmapInd", "MoxelBlack", "moxel_LightmapInd_TexelSize", "moxel_LightmapInd_HDR"},
        {"moxel_DynamicLightmap", "MoxelBlack", "moxel_DynamicLightmap_TexelSize", "moxel_DynamicLightmap_HDR"},
        {"moxel_DynamicDirectionality", "MoxelBlack", "moxel_DynamicLightmapDirectionality_TexelSize",
         "moxel_DynamicLightmapDirectionality_HDR"},
        {"moxel_DynamicNormal", "MoxelBlack", "moxel_DynamicLightmapDirectionality_TexelSize",
         "moxel_DynamicLightmapDirectionality_HDR"},
        {"_DitherMaskLOD", "MoxelDitherMask3D", "_DitherMaskLOD_TexelSize", "_DitherMaskLOD_HDR"},
        {"_DitherMaskLOD2D", "MoxelDitherMask2D", "_DitherMaskLOD2D_TexelSize", "_DitherMaskLOD2D_HDR"},
        {"moxel_RandomRotation16", "MoxelRandomRotation", "moxel_RandomRotation16_TexelSize",
         "moxel_RandomRotation16_HDR"},
        {"moxel_NHxRoughness", "MoxelNHxRoughness", "moxel_NHxRoughness_TexelSize", "moxel_NHxRoughness_HDR"},
        {"moxel_SpecCube0", "MoxelBlackCube", "moxel_SpecCube_TexelSize", "moxel_SpecCube0_HDR"},
    };
    const BuiltinShaderValues& values = m_Device.GetBuiltinParamValues();
    // One set of decode values is expected for all rows; of it, x and y are compared.
    const Vector4f plain = GetTextureDecodeValues(0, false, 1.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.property);
        const Texture* texture = Find(c.texture);
        ASSERT_NE(nullptr, texture);
        const int index = TextureIndex(c.property);
        // An unknown name gives -1, so the test must stop here before it indexes the values.
        ASSERT_GE(index, 0);
        EXPECT_EQ(texture->GetTextureID(), values.textures[index].textureID);
        EXPECT_EQ(texture->GetDimension(), values.textures[index].dimension);
        const int texelIndex = VectorIndex(c.texelSize);
        const int hdrIndex = VectorIndex(c.hdr);
        ASSERT_GE(texelIndex, 0);
        ASSERT_GE(hdrIndex, 0);
        const float width = static_cast<float>(texture->GetDataWidth());
        const float height = static_cast<float>(texture->GetDataHeight());
        // The reciprocal size comes first, then the size itself: the 256 by 2 ramp gives 1/256,
        // 0.5, 256 and 2.
        const Vector4f& texel = values.vectors[texelIndex];
        EXPECT_FLOAT_EQ(1.0f / width, texel.x);
        EXPECT_FLOAT_EQ(1.0f / height, texel.y);
        EXPECT_FLOAT_EQ(width, texel.z);
        EXPECT_FLOAT_EQ(height, texel.w);
        const Vector4f& hdr = values.vectors[hdrIndex];
        EXPECT_FLOAT_EQ(plain.x, hdr.x);
        EXPECT_FLOAT_EQ(plain.y, hdr.y);
    }
}
}  // namespace
