// The built-in textures: their fills, their creation once at start-up, the
// device's default texture per dimension and the built-in property bindings.
#include "Runtime/Textures/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/LightAttenuation.h"
#include "Runtime/Numerics/GlobalRandom.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture3D.h"

namespace
{
// Hide and do not save: the engine's own objects, not a scene's.
constexpr uint32_t kBuiltinHideFlags = 61;
// Passed to SetWrapMode and SetFilterMode as plain integers, so they must stay equal to the
// texture settings' own values.
constexpr int kBuiltinWrapClamp = 1;
constexpr int kBuiltinFilterPoint = 0;
// Sizes the default handle table and bounds the lookups in it; every dimension used as an index,
// kDimensionAny included, must stay below it.
constexpr int kDefaultHandleCount = 6;
// Texture properties of any dimension take the 2D default.
constexpr int kDimensionAny = 5;
// One layer is 4 x 4 texels at one byte each, so the whole mask is 16 x 16 = 256 bytes.
constexpr int kDitherLayers = 16;
constexpr int kDitherLayerBytes = 16;

// Textures are remembered by instance ID rather than by pointer, so each use looks the object up
// again and no stale pointer is kept. An ID of 0 means the texture was not created.
struct BuiltinTextureState
{
    bool initialized = false;
    int32_t white = 0, black = 0, red = 0, normalMap = 0, grey = 0, grayscaleRamp = 0, halo = 0;
    int32_t ditherMask2D = 0, ditherMask3D = 0, randomRotation = 0, attenuation = 0, blackCube = 0;
    int32_t nhxRoughness = 0;
    // Device texture handles, not instance IDs, indexed by texture dimension. A slot stays 0 when
    // its texture was not made, as for 3D on a device without volume textures.
    int defaultHandles[kDefaultHandleCount] = {};
    RandomState random = {};
};

BuiltinTextureState InitialState()
{
    BuiltinTextureState state;
    // The fixed seed makes the random rotation texture come out the same after each reset.
    SeedRandomState(state.random, 0);
    return state;
}

BuiltinTextureState g_State = InitialState();

template <class T> T* Resolve(int32_t instanceID)
{
    // ID 0 skips the lookup. Callers have to expect null, which also covers an object that is not
    // a T.
    return instanceID != 0 ? DynamicObjectCast<T>(Object::IDToPointer(instanceID)) : nullptr;
}

int32_t InstanceIDOf(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }
int HandleOf(const Texture* texture) { return texture != nullptr ? texture->GetTextureID() : 0; }

// Clamping comes first because converting a float outside the target's range to an integer is
// undefined. Adding 0.5 rounds to nearest: 0.5 becomes 128 here and 32768 in ToWord.
uint8_t ToByte(float unit) { return static_cast<uint8_t>(std::clamp(unit, 0.0f, 1.0f) * 255.0f + 0.5f); }
uint16_t ToWord(float unit) { return static_cast<uint16_t>(std::clamp(unit, 0.0f, 1.0f) * 65535.0f + 0.5f); }

// Writes four bytes whatever the format, so it may be used only with four-byte pixels such as
// RGBA32; on Alpha8 it would run into the neighbouring pixels.
template <uint8_t R, uint8_t G, uint8_t B, uint8_t A> void FillConstant(Texture2D&, uint8_t* pixel, int, int, int, int)
{
    pixel[0] = R;
    pixel[1] = G;
    pixel[2] = B;
    pixel[3] = A;
}

template <uint8_t R, uint8_t G, uint8_t B, uint8_t A> void FillConstantTexel(uint8_t* pixel, ...)
{
    pixel[0] = R;
    pixel[1] = G;
    pixel[2] = B;
    pixel[3] = A;
}

// These wrappers fit the constant write to the cube and volume callback types, dropping the
// direction or the coordinates.
void FillCubeBlack(uint8_t* pixel, float, float, float) { FillConstantTexel<0, 0, 0, 0>(pixel); }
void FillCubeDefault(uint8_t* pixel, float, float, float) { FillConstantTexel<128, 128, 128, 128>(pixel); }
void FillVolumeDefault(uint8_t* pixel, int, int, int, int, int, int) { FillConstantTexel<128, 128, 128, 128>(pixel); }

void FillRandomRotation(Texture2D&, uint8_t* pixel, int, int, int, int)
{
    // 8388608 is 2 to the power 23, so the low 23 bits of the random number become a fraction from
    // 0 up to but not including 1, and then an angle below a full turn.
    constexpr float kMantissaUnit = 1.0f / 8388608.0f;
    // Each pixel draws one number and pixels are visited row by row, so the result depends on that
    // order and on nothing else drawing from this state.
    const uint32_t r = RandomNext(g_State.random);
    const float angle = static_cast<float>(r & 0x7FFFFFu) * kMantissaUnit * 2.0f * std::numbers::pi_v<float>;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // A 2 x 2 rotation matrix, row by row. The loop maps -1..1 to 0..255: angle 0 gives 1, 0, 0, 1
    // and is stored as 255, 128, 128, 255. Reading it back takes 2v - 1.
    const float values[4] = {c, -s, s, c};
    for (int i = 0; i < 4; ++i)
        pixel[i] = ToByte(0.5f * values[i] + 0.5f);
}

// The column number is the byte value of all four channels, so the ramp must be 256 wide to run
// exactly from 0 to 255.
void FillGrayscaleRamp(Texture2D&, uint8_t* pixel, int x, int, int, int) { std::memset(pixel, x, 4); }

void FillHalo(Texture2D&, uint8_t* pixel, int x, int y, int width, int height)
{
    // Offsets are measured in half-widths from the centre texel, from -1 at x = 0 to 31/32 at x =
    // 63 for a width of 64. A width or height below 2 would divide by zero.
    const float dx = static_cast<float>(x - width / 2) / static_cast<float>(width / 2);
    const float dy = static_cast<float>(y - height / 2) / static_cast<float>(height / 2);
    // The squared distance gives a smooth falloff without a square root. In the 64 x 64 halo, x =
    // 48 and y = 32 give q = 0.25 and a byte of 191; beyond the unit circle the value is 0.
    const float q = dx * dx + dy * dy;
    *pixel = q > 1.0f ? 0 : static_cast<uint8_t>((1.0f - q) * 255.0f + 0.5f);
}

float Attenuation(int x, int width)
{
    // Dividing by the width, not by width - 1, means the argument stops just short of 1: column
    // 512 of 1024 is 0.5 and the last column is 1023/1024.
    return LightAttenuateNormalized(static_cast<float>(x) / static_cast<float>(width));
}

// Both attenuation fills take the same value and differ only in precision, so the fallback format
// keeps the same curve.
void FillAttenuation8(Texture2D&, uint8_t* pixel, int x, int, int width, int)
{
    *pixel = ToByte(Attenuation(x, width));
}
void FillAttenuation16(Texture2D&, uint16_t* pixel, int x, int, int width, int)
{
    *pixel = ToWord(Attenuation(x, width));
}

// The sRGB transfer curve: a straight segment near black, a power curve above it, and fixed ends
// at 0 and 1. A linear 0.5 comes out at about 0.735.
float EncodeSRGB(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value < 1.0f)
        return 1.055f * std::pow(value, 0.41666f) - 0.055f;
    return 1.0f;
}

// The normalised Blinn-Phong response over N·H (across) and roughness (up).
float NHxRoughness(int x, int y, int width, int height)
{
    // The fourth root gives most columns to N·H near 1, where highlights change fastest. At width
    // 256, column 16 already stands for about 0.5 and column 255 for exactly 1. The width must be
    // above 1.
    const float n = std::pow(static_cast<float>(x) / static_cast<float>(width - 1), 0.25f);
    // The half keeps r below 1: the top row of 64 is 63 / 63.5, about 0.992.
    const float r = static_cast<float>(y) / (static_cast<float>(height) - 0.5f);
    // The logarithm's argument stays between 0.03 and 0.998, so p is negative and never 0, and the
    // division below is finite. Squaring removes the sign. With 64 rows, the power falls from
    // about three million in row 0 to about 1.1 in row 63.
    const float p = std::log2((1.0f - r) * 0.968f + 0.03f);
    const float power = (10.0f / p) * (10.0f / p) * 0.25f;
    float v = (power + 2.0f) / (2.0f * std::numbers::pi_v<float>)*std::pow(n, power) / 445.72195f;
    // The clamp is needed because smooth rows go far past 1 at N·H = 1: row 0 reaches roughly 1070
    // before it.
    v = EncodeSRGB(std::clamp(v, 0.0f, 1.0f));
    // Fades the last column to 0 at the smoothest row. At height 64 this touches rows 0 to 3: row
    // 0 becomes 0 and row 1 is scaled by about 0.31.
    if (r <= 0.05f && x == width - 1)
        v *= r / 0.05f;
    return v;
}

void FillNHxRoughness8(Texture2D&, uint8_t* pixel, int x, int y, int width, int height)
{
    *pixel = ToByte(NHxRoughness(x, y, width, height));
}
void FillNHxRoughness16(Texture2D&, uint16_t* pixel, int x, int y, int width, int height)
{
    *pixel = ToWord(NHxRoughness(x, y, width, height));
}

// Creates the texture and its settings but leaves the pixels to the caller, who must fill them and
// then apply. Null means that nothing was created or that the failed texture has already been
// destroyed.
Texture2D* NewTexture2D(const char* name, int width, int height, int format, int colorSpace, bool mipMaps)
{
    Texture2D* texture = CreateTexture2DFromCode(4, kMemTextureId);
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kBuiltinHideFlags);
    if (!texture->InitTexture(width, height, format, mipMaps ? Texture2D::kMipmapFlag : 0, 1, 0))
    {
        DestroySingleObject(texture);
        return nullptr;
    }
    // Only stored here; the caller applies the texture once, after its pixels are written.
    texture->SetStoredColorSpaceNoApply(colorSpace);
    if (name != nullptr)
        texture->SetName(name);
    texture->SetAnisoLevel(0);
    return texture;
}

// Word is the type the fill writes through, while the step between pixels comes from the format.
// The two must agree: uint16_t goes with a two-byte pixel such as R16.
template <class Word, class Fill>
Texture2D* CreateFilledTexture2D(const char* name, int width, int height, int format, Fill fill, int colorSpace,
                                 bool mipMaps)
{
    Texture2D* texture = NewTexture2D(name, width, height, format, colorSpace, mipMaps);
    if (texture == nullptr)
        return nullptr;
    // One pointer runs through all rows without a gap, so the image data is taken to be tightly
    // packed, row after row. Only the largest level is written here.
    uint8_t* pixel = texture->GetImageData(0);
    const int bytesPerPixel = GetBytesPerPixel(format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, pixel += bytesPerPixel)
            fill(*texture, reinterpret_cast<Word*>(pixel), x, y, width, height);
    // With mipmaps the smaller levels still have to be made from the filled one, so this choice
    // must match the flag the texture was created with.
    if (mipMaps)
        texture->ApplyWithMipRebuild();
    else
        texture->ApplyWithoutMipRebuild();
    return texture;
}

// Takes null so that a failed creation can be passed straight in. The wrap mode is followed by
// ApplySettings so that it takes effect on a texture that is already applied.
void Clamp(Texture* texture)
{
    if (texture == nullptr)
        return;
    texture->SetWrapMode(kBuiltinWrapClamp);
    texture->ApplySettings();
}

// Attenuation and the specular lookup: 16-bit where the device samples R16.
Texture2D* CreateLookupTexture(const char* name, int width, int height, BuiltinTexture2DFill fill8,
                               BuiltinTexture2DFill16 fill16)
{
    // Both branches give a single-channel texture with the same name and size, so users of the
    // lookup need not know which was made. Callers pass both fills, and the format decides which
    // one runs.
    Texture2D* texture = GetDeviceCaps().textureFormatSupported[kTexFormatR16]
                             ? CreateBuiltinTexture2D16(name, width, height, kTexFormatR16, fill16, 0, false)
                             : CreateBuiltinTexture2D(name, width, height, kTexFormatAlpha8, fill8, 0, false);
    Clamp(texture);
    return texture;
}

void FillDitherLayers(uint8_t* bytes)
{
    // The values 0 to 7 rank the texels of one half of a checkerboard, and 9 marks the other half.
    constexpr int kOrder[kDitherLayerBytes] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    for (int layer = 0; layer < kDitherLayers; ++layer)
        for (int j = 0; j < kDitherLayerBytes; ++j)
        {
            // Layers 0 to 7 light the ranks below the layer number, so layer n has n texels lit.
            // From layer 8 on, the 9s are lit plus the ranks from 15 - layer up, which makes n +
            // 1: layer 7 has 7 texels, layer 8 has 9 and layer 15 all 16.
            const bool lit = layer < kDitherLayers / 2 ? kOrder[j] < layer : kOrder[j] >= kDitherLayers - 1 - layer;
            bytes[layer * kDitherLayerBytes + j] = lit ? 255 : 0;
        }
}

template <class T> void PrepareDitherMask(T& texture, const char* name)
{
    texture.SetHideFlags(kBuiltinHideFlags);
    texture.SetName(name);
    texture.SetAnisoLevel(0);
    // Point sampling keeps the mask's on and off texels from being blended into in-between values.
    texture.SetFilterMode(kBuiltinFilterPoint);
    texture.ApplySettings();
}

void CreateDitherMaskTextures()
{
    Texture2D* mask2D = CreateTexture2DFromCode(4, kMemTextureId);
    if (mask2D == nullptr)
        return;
    // The 16 layers are stacked down one 4 x 64 image, so texel row 4n starts layer n.
    if (!mask2D->InitTexture(4, 4 * kDitherLayers, kTexFormatAlpha8, 0, 1, 0))
    {
        DestroySingleObject(mask2D);
        return;
    }
    PrepareDitherMask(*mask2D, "MoxelDitherMask2D");
    // Unsharing comes before GetImageData so that the pointer written through below refers to the
    // data as it stands afterwards.
    mask2D->UnshareTextureData();
    uint8_t* bytes = mask2D->GetImageData(0);
    FillDitherLayers(bytes);
    // Recorded before the volume is tried, so the 2D mask remains usable when the device has no 3D
    // textures or the volume fails; ditherMask3D then stays 0.
    g_State.ditherMask2D = mask2D->GetInstanceID();
    if (GetDeviceCaps().has3DTextures)
        if (Texture3D* mask3D = CreateTexture3DFromCode(kMemTextureId))
        {
            if (mask3D->InitTexture(4, 4, kDitherLayers, kTexFormatAlpha8, false))
            {
                PrepareDitherMask(*mask3D, "MoxelDitherMask3D");
                // A volume is stored slice after slice, the same order as the stacked 2D layers,
                // so one copy of 256 bytes is enough. The 2D mask is applied only after this,
                // while bytes is no longer needed.
                std::memcpy(mask3D->GetImageData(), bytes, kDitherLayers * kDitherLayerBytes);
                mask3D->UploadTexture(true);
                g_State.ditherMask3D = mask3D->GetInstanceID();
            }
            else
                DestroySingleObject(mask3D);
        }
    mask2D->ApplyWithMipRebuild();
}

// The position of a name in one of the device's built-in name tables; -1 when absent.
int FindBuiltinIndex(const char* (*nameAt)(int), int count, const char* name)
{
    // An exact, case-sensitive search from the start; of two equal names the first wins.
    for (int index = 0; index < count; ++index)
        if (std::strcmp(nameAt(index), name) == 0)
            return index;
    return -1;
}

struct BuiltinBinding
{
    const char* property;
    // A pointer to a member, so the table can be constant while each bind reads the ID that
    // g_State holds at that moment.
    int32_t BuiltinTextureState::*texture;
    const char* texelSize;
    const char* hdr;
};

// Several properties share one texture: both spellings of grey, and the lightmap names, which fall
// back to black. The vector names are written out because they do not always follow the property,
// as with moxel_DynamicDirectionality.
constexpr BuiltinBinding kBindings[] = {
    {"white", &BuiltinTextureState::white, "white_TexelSize", "white_HDR"},
    {"black", &BuiltinTextureState::black, "black_TexelSize", "black_HDR"},
    {"red", &BuiltinTextureState::red, "red_TexelSize", "red_HDR"},
    {"gray", &BuiltinTextureState::grey, "gray_TexelSize", "gray_HDR"},
    {"grey", &BuiltinTextureState::grey, "grey_TexelSize", "grey_HDR"},
    {"grayscaleRamp", &BuiltinTextureState::grayscaleRamp, "grayscaleRamp_TexelSize", "grayscaleRamp_HDR"},
    {"greyscaleRamp", &BuiltinTextureState::grayscaleRamp, "greyscaleRamp_TexelSize", "greyscaleRamp_HDR"},
    {"bump", &BuiltinTextureState::normalMap, "bump_TexelSize", "bump_HDR"},
    {"blackCube", &BuiltinTextureState::blackCube, "blackCube_TexelSize", "blackCube_HDR"},
    {"lightmap", &BuiltinTextureState::black, "lightmap_TexelSize", "lightmap_HDR"},
    {"moxel_Lightmap", &BuiltinTextureState::black, "moxel_Lightmap_TexelSize", "moxel_Lightmap_HDR"},
    {"moxel_LightmapInd", &BuiltinTextureState::black, "moxel_LightmapInd_TexelSize", "moxel_LightmapInd_HDR"},
    {"moxel_DynamicLightmap", &BuiltinTextureState::black, "moxel_DynamicLightmap_TexelSize",
     "moxel_DynamicLightmap_HDR"},
    {"moxel_DynamicDirectionality", &BuiltinTextureState::black, "moxel_DynamicLightmapDirectionality_TexelSize",
     "moxel_DynamicLightmapDirectionality_HDR"},
    // The same vectors as the row above; both rows bind Black.
    {"moxel_DynamicNormal", &BuiltinTextureState::black, "moxel_DynamicLightmapDirectionality_TexelSize",
     "moxel_DynamicLightmapDirectionality_HDR"},
    {"_DitherMaskLOD", &BuiltinTextureState::ditherMask3D, "_DitherMaskLOD_TexelSize", "_DitherMaskLOD_HDR"},
    {"_DitherMaskLOD2D", &BuiltinTextureState::ditherMask2D, "_DitherMaskLOD2D_TexelSize", "_DitherMaskLOD2D_HDR"},
    {"moxel_RandomRotation16", &BuiltinTextureState::randomRotation, "moxel_RandomRotation16_TexelSize",
     "moxel_RandomRotation16_HDR"},
    {"moxel_NHxRoughness", &BuiltinTextureState::nhxRoughness, "moxel_NHxRoughness_TexelSize",
     "moxel_NHxRoughness_HDR"},
    {"moxel_SpecCube0", &BuiltinTextureState::blackCube, "moxel_SpecCube_TexelSize", "moxel_SpecCube0_HDR"},
};

void SetBuiltinTextureBindings(GfxDevice& device)
{
    BuiltinShaderValues& values = device.GetBuiltinParamValues();
    for (const BuiltinBinding& binding : kBindings)
    {
        const int textureIndex = FindBuiltinIndex(&GetBuiltinTextureName, kBuiltinTextureCount, binding.property);
        // Each property in kBindings must exist in the device's table, because its index is used
        // right away. The two vectors are optional, and an index of -1 skips them.
        MOXEL_ASSERT_MSG(textureIndex >= 0, "built-in texture property missing from the device's table");
        BuiltinTexEnv& environment = values.textures[textureIndex];
        const Texture* texture = Resolve<Texture>(g_State.*binding.texture);
        if (texture == nullptr)
        {
            // A texture that was not created gets an empty environment, so no handle from an
            // earlier bind stays in place; its vectors are left alone.
            environment = BuiltinTexEnv();
            continue;
        }
        environment.textureID = texture->GetTextureID();
        environment.dimension = texture->GetDimension();
        environment.mipBias = 0.0f;
        const auto width = static_cast<float>(texture->GetGLWidth());
        const auto height = static_cast<float>(texture->GetGLHeight());
        // Both conditions are needed: in a linear project black, stored with colour space 1,
        // counts as linear here, while the normal map, stored with 0, does not.
        const bool linear = IsActiveColorSpaceLinear() && texture->GetStoredColorSpace() != 0;
        const int texelIndex = FindBuiltinIndex(&GetBuiltinVectorName, kBuiltinVectorCount, binding.texelSize);
        const int hdrIndex = FindBuiltinIndex(&GetBuiltinVectorName, kBuiltinVectorCount, binding.hdr);
        if (texelIndex >= 0)
            values.vectors[texelIndex] = Vector4f(1.0f / width, 1.0f / height, width, height);
        if (hdrIndex >= 0)
            values.vectors[hdrIndex] = GetTextureDecodeValues(texture->GetLightmapFormat(), linear, 1.0f);
    }
}
}  // namespace

// Drops only the records and reseeds the random state; no texture is destroyed here, and the next
// InitializeBuiltinTextures makes a new set.
void ResetBuiltinTextureState() { g_State = InitialState(); }

void InitializeBuiltinTextures()
{
    if (g_State.initialized)
        return;
    // Set before anything is created, so a nested call, for instance through
    // GetBuiltinWhiteTexture, returns at once instead of starting a second set. A texture that
    // fails is not tried again until a reset.
    g_State.initialized = true;
    BuiltinTextureState& s = g_State;
    // 127 decodes through 2v - 1 to about -0.004 and 255 to 1, which is a nearly flat normal along
    // z. It holds directions, not colours, hence colour space 0, where white and black use 1.
    s.normalMap = InstanceIDOf(
        CreateBuiltinTexture2D("MoxelNormalMap", 4, 4, kTexFormatRGBA32, &FillConstant<127, 127, 255, 127>, 0, false));
    s.white = InstanceIDOf(
        CreateBuiltinTexture2D("MoxelWhite", 4, 4, kTexFormatRGBA32, &FillConstant<255, 255, 255, 255>, 1, false));
    s.black =
        InstanceIDOf(CreateBuiltinTexture2D("MoxelBlack", 4, 4, kTexFormatRGBA32, &FillConstant<0, 0, 0, 0>, 1, false));
    s.randomRotation = InstanceIDOf(
        CreateBuiltinTexture2D("MoxelRandomRotation", 16, 16, kTexFormatRGBA32, &FillRandomRotation, 0, false));
    // The one texture here made with mipmaps, so its smaller levels are rebuilt after the fill.
    s.red =
        InstanceIDOf(CreateBuiltinTexture2D("MoxelRed", 4, 4, kTexFormatRGBA32, &FillConstant<255, 0, 0, 0>, 1, true));
    s.grey = InstanceIDOf(
        CreateBuiltinTexture2D("MoxelGrey", 4, 4, kTexFormatRGBA32, &FillConstant<127, 127, 127, 127>, 1, false));
    Texture2D* ramp =
        CreateBuiltinTexture2D("MoxelGrayscaleRamp", 256, 2, kTexFormatRGBA32, &FillGrayscaleRamp, 0, false);
    // Without clamping, filtering at one end of the ramp could mix in the value from the opposite
    // end.
    Clamp(ramp);
    s.grayscaleRamp = InstanceIDOf(ramp);
    Texture2D* halo = CreateBuiltinTexture2D("MoxelHalo", 64, 64, kTexFormatAlpha8, &FillHalo, 0, false);
    Clamp(halo);
    s.halo = InstanceIDOf(halo);
    s.attenuation =
        InstanceIDOf(CreateLookupTexture("MoxelAttenuation", 1024, 1, &FillAttenuation8, &FillAttenuation16));

    s.blackCube = InstanceIDOf(CreateBuiltinCubemap("MoxelBlackCube", 1, kTexFormatRGBA32, &FillCubeBlack, 1));
    // Only the device handle is kept for the defaults, so they cannot be looked up as objects
    // later.
    s.defaultHandles[kTextureDimension2D] = HandleOf(CreateBuiltinTexture2D(
        "MoxelDefault2D", 16, 16, kTexFormatRGBA32, &FillConstant<128, 128, 128, 128>, 1, false));
    if (GetDeviceCaps().has3DTextures)
        s.defaultHandles[kTextureDimension3D] =
            HandleOf(CreateBuiltinTexture3D("MoxelDefault3D", 1, 1, 1, kTexFormatRGBA32, &FillVolumeDefault, 1));
    s.defaultHandles[kTextureDimensionCube] =
        HandleOf(CreateBuiltinCubemap("MoxelDefaultCube", 1, kTexFormatRGBA32, &FillCubeDefault, 1));

    CreateDitherMaskTextures();
    s.nhxRoughness =
        InstanceIDOf(CreateLookupTexture("MoxelNHxRoughness", 256, 64, &FillNHxRoughness8, &FillNHxRoughness16));

    // Has to follow the creation of the 2D default, or it would copy 0.
    s.defaultHandles[kDimensionAny] = s.defaultHandles[kTextureDimension2D];
    // Runs last because it reads the IDs and handles recorded above. With no device the textures
    // stay recorded and nothing is bound.
    if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        // Every slot is sent, including those still 0, so the device is told about dimensions
        // without a default too.
        for (int dimension = 0; dimension < kDefaultHandleCount; ++dimension)
            device->SetDefaultTexture(dimension, s.defaultHandles[dimension]);
        SetBuiltinTextureBindings(*device);
    }
}

Texture2D* GetBuiltinWhiteTexture()
{
    // The only getter that creates the set on demand; the ones below give null until
    // InitializeBuiltinTextures has run.
    InitializeBuiltinTextures();
    return Resolve<Texture2D>(g_State.white);
}
Texture2D* GetBuiltinBlackTexture() { return Resolve<Texture2D>(g_State.black); }
Texture2D* GetBuiltinAttenuationTexture() { return Resolve<Texture2D>(g_State.attenuation); }
Texture2D* GetBuiltinHaloTexture() { return Resolve<Texture2D>(g_State.halo); }
Cubemap* GetBuiltinBlackCubeTexture() { return Resolve<Cubemap>(g_State.blackCube); }

int GetBuiltinBlackTextureID() { return HandleOf(GetBuiltinBlackTexture()); }
int GetBuiltinBlackCubeTextureID() { return HandleOf(GetBuiltinBlackCubeTexture()); }

int GetBuiltinDefaultTextureID(int dimension)
{
    // Any dimension outside 0 to 5 gives 0, the same answer as a default that was not created.
    return dimension >= 0 && dimension < kDefaultHandleCount ? g_State.defaultHandles[dimension] : 0;
}

Texture2D* CreateBuiltinTexture2D(const char* name, int width, int height, int format, BuiltinTexture2DFill fill,
                                  int colorSpace, bool mipMaps)
{
    return CreateFilledTexture2D<uint8_t>(name, width, height, format, fill, colorSpace, mipMaps);
}

Texture2D* CreateBuiltinTexture2D16(const char* name, int width, int height, int format, BuiltinTexture2DFill16 fill,
                                    int colorSpace, bool mipMaps)
{
    return CreateFilledTexture2D<uint16_t>(name, width, height, format, fill, colorSpace, mipMaps);
}

Cubemap* CreateBuiltinCubemap(const char* name, int size, int format, BuiltinCubemapFill fill, int colorSpace)
{
    Cubemap* cube = CreateCubemapFromCode(kMemTextureId);
    if (cube == nullptr)
        return nullptr;
    cube->SetHideFlags(kBuiltinHideFlags);
    if (!cube->InitTexture(size, size, format, 0, Cubemap::kFaceCount, 0))
    {
        DestroySingleObject(cube);
        return nullptr;
    }
    cube->SetStoredColorSpaceNoApply(colorSpace);
    if (name != nullptr)
        cube->SetName(name);
    const int bytesPerPixel = GetBytesPerPixel(format);
    const float side = static_cast<float>(size);
    for (int face = 0; face < Cubemap::kFaceCount; ++face)
    {
        // Each face has its own image data, so the pointer is fetched again per face and then runs
        // through it row by row.
        uint8_t* pixel = cube->GetImageData(face);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x, pixel += bytesPerPixel)
            {
                // Maps a texel's left or top edge to -1..1: with size 4 the steps are -1, -0.5, 0
                // and 0.5, and with size 1 the only value is -1.
                const float a = 2.0f * static_cast<float>(x) / side - 1.0f;
                const float b = 2.0f * static_cast<float>(y) / side - 1.0f;
                // Faces run +X, -X, +Y, -Y, +Z, -Z. For size 4, face 0 at x = 2, y = 0 has a = 0
                // and b = -1, giving (1, 1, 0). The vectors are not normalised, so a fill that
                // needs unit length must do that itself.
                const float directions[Cubemap::kFaceCount][3] = {{1.0f, -b, -a}, {-1.0f, -b, a}, {a, 1.0f, b},
                                                                  {a, -1.0f, -b}, {a, -b, 1.0f},  {-a, -b, -1.0f}};
                fill(pixel, directions[face][0], directions[face][1], directions[face][2]);
            }
    }
    cube->ApplyWithoutMipRebuild();
    Clamp(cube);
    return cube;
}

Texture3D* CreateBuiltinTexture3D(const char* name, int width, int height, int depth, int format,
                                  BuiltinTexture3DFill fill, int colorSpace)
{
    Texture3D* volume = CreateTexture3DFromCode(kMemTextureId);
    if (volume == nullptr)
        return nullptr;
    volume->SetHideFlags(kBuiltinHideFlags);
    if (!volume->InitTexture(width, height, depth, format, false))
    {
        DestroySingleObject(volume);
        return nullptr;
    }
    volume->SetStoredColorSpaceNoApply(colorSpace);
    if (name != nullptr)
        volume->SetName(name);
    uint8_t* pixel = volume->GetImageData();
    const int bytesPerPixel = GetBytesPerPixel(format);
    // x runs fastest, then y, then z, which matches the slice-by-slice layout the dither mask is
    // copied in.
    for (int z = 0; z < depth; ++z)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, pixel += bytesPerPixel)
                fill(pixel, x, y, z, width, height, depth);
    // Uploaded once, after every slice has been written, since the loop only changes the CPU copy.
    volume->UploadTexture(true);
    return volume;
}
