/*
 * Moves the pixels of one procedural output to the graphics device and tracks what the device
 * shows: nothing, a placeholder, baked pixels from the serialized data, or a computed output.
 * Loading validates the baked data, and waking uploads it or falls back to the placeholder;
 * computed outputs replace either one later. The baked buffer has a second role, since for
 * readable materials it holds the latest computed pixels for GetPixels32 and BlitToImage. A clone
 * starts on the placeholder and takes its source's place in the material's properties once its
 * first output is uploaded.
 */
#include "Runtime/Procedural/ProceduralTexture.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Textures/SharedTextureData.h"

namespace
{
constexpr uint8_t kPlaceholderTexel[4] = {0xFF, 0x00, 0x00, 0xFF};
constexpr uint32_t kUploadNewTexture = 2;
constexpr uint32_t kUploadSameTexture = 0;
constexpr uint32_t kUploadPlaceholder = 1;
constexpr int kAwakeKeepReferences = 0x2;

bool IsRawFourByteFormat(int format) { return format == kTexFormatRGBA32 || format == kTexFormatARGB32; }

// A device upload of pixels with the engine's size and level rules.
void UploadPixels(int textureID, const uint8_t* pixels, size_t size, const TextureParameters& parameters,
                  uint32_t flags, int usage, int colorSpace)
{
    // The pixels are copied into a shared block for the upload, so the caller keeps ownership of
    // its buffer. `size` is both the size of the block and the number of bytes copied, and must
    // cover the whole chain that `parameters` describes.
    SharedTextureData* data =
        SharedTextureData::Create(kMemTexture, parameters.width, parameters.height, parameters.textureFormat, size, 1,
                                  parameters.mipLevels != 1, false);
    std::memcpy(data->GetData(), pixels, size);
    UploadTexture2DData(textureID, *data, parameters.mipLevels, flags, usage, colorSpace,
                        Texture::GetMasterTextureLimit());
    data->Release();
}
}  // namespace

template <class TransferFunction> void TextureParameters::Transfer(TransferFunction& transfer)
{
    TRANSFER(width);
    TRANSFER(height);
    TRANSFER(mipLevels);
    TRANSFER(textureFormat);
}

ProceduralTexture::ProceduralTexture(MemLabelIdentifier label, ObjectCreationMode mode) : Texture(label, mode)
{
    SetDimension(2);
}

ProceduralTexture::~ProceduralTexture() = default;

// The same body serves reading and writing, so the order of the calls and the Align steps after
// the bool and byte fields define the stored layout. Moving one changes how existing data is read.
template <class TransferFunction> void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_SubstanceMaterial);
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    TRANSFER(m_AlphaSourceUID);
    transfer.Transfer(m_AlphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    transfer.Align();
    TRANSFER(m_AlphaSourceIsInverted);
    transfer.Align();
    TRANSFER(m_Mipmaps);
    transfer.Transfer(m_Format, "Format");
    // The unsigned cast lets one comparison catch both ends: a stored -1 becomes 4294967295 and
    // falls back to kFormatCompressed just like a value past the last format.
    if (static_cast<uint32_t>(m_Format) > static_cast<uint32_t>(kFormatRawNoAlpha))
        m_Format = kFormatCompressed;
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    TRANSFER(m_BakedData);
    transfer.Align();
    TRANSFER(m_BakedParameters);
    // These two values live in the base class behind accessors, so they pass through locals:
    // filled before the transfer for writing, and put back after it when reading.
    int32_t lightmapFormat = GetLightmapFormat();
    int32_t colorSpace = GetStoredColorSpace();
    transfer.Transfer(lightmapFormat, "m_LightmapFormat");
    transfer.Transfer(colorSpace, "m_ColorSpace");
    if constexpr (TransferFunction::kIsReading)
    {
        SetLightmapFormatNoApply(lightmapFormat);
        SetStoredColorSpaceNoApply(colorSpace);
        // The check needs both the bytes and their parameters, so it runs once everything has been
        // read.
        ValidateBakedData();
    }
}

IMPLEMENT_OBJECT_TRANSFERS(ProceduralTexture)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ProceduralTexture);

// Keeps the rule that non-empty baked data has exactly the size its parameters describe, which
// UploadPixels relies on. Empty data passes with its parameters untouched, because parameters
// without pixels are a normal state after an upload.
void ProceduralTexture::ValidateBakedData()
{
    if (m_BakedData.empty())
        return;
    const TextureParameters& p = m_BakedParameters;
    const bool sized = p.width >= 1 && p.width <= kMaxSubstanceSide && p.height >= 1 && p.height <= kMaxSubstanceSide;
    // The sides are tested first, so the level count and chain size are computed only for sides in
    // range. For example, 4 x 4 RGBA32 with 3 levels needs 16 + 4 + 1 = 21 texels, so exactly 84
    // bytes.
    const bool valid = sized && IsValidTextureFormat(p.textureFormat) && p.mipLevels >= 1 &&
                       p.mipLevels <= CalculateMipMapCount3D(p.width, p.height, 1) &&
                       m_BakedData.size() == CalculateMipMapsSize(p.width, p.height, p.textureFormat, p.mipLevels);
    if (valid)
        return;
    char message[256];
    std::snprintf(message, sizeof(message),
                  "Baked pixels of procedural texture '%s' do not match their size and format", GetName());
    LogError(message, 0, GetInstanceID());
    // Data and parameters are dropped together, so neither describes the other wrongly afterwards.
    m_BakedData.clear();
    m_BakedParameters.Invalidate();
}

void ProceduralTexture::SetBakedData(const std::vector<uint8_t>& data, const TextureParameters& parameters)
{
    m_BakedData = data;
    m_BakedParameters = parameters;
    ValidateBakedData();
}

// The link is held twice: as an instance ID, which is serialized, and as a direct pointer for use
// at run time. Setting both here keeps them in step; null stores ID 0.
void ProceduralTexture::SetSubstanceMaterial(ProceduralMaterial* material)
{
    m_SubstanceMaterial.SetInstanceID(material != nullptr ? material->GetInstanceID() : 0);
    m_CachedMaterial = material;
}

// Formats other than the two compressed ones, raw ones included, are computed as RGBA32.
int ProceduralTexture::GetProceduralTextureFormat(int format)
{
    switch (format)
    {
    case kFormatCompressed:
        return kTexFormatPVRTC_RGBA4;
    case kFormatCompressedNoAlpha:
        return kTexFormatPVRTC_RGB4;
    default:
        return kTexFormatRGBA32;
    }
}

// Must run after m_Format changes, because uploads and the output cache go by m_ComputedFormat. It
// also turns the swizzled normal map usage into the plain one, which uploads from then on use.
void ProceduralTexture::UpdateComputedFormat()
{
    m_ComputedFormat = GetProceduralTextureFormat(m_Format);
    if (GetLightmapFormat() == kTexUsageNormalmapSwizzled)
        SetLightmapFormatNoApply(kTexUsageNormalmapPlain);
}

void ProceduralTexture::AwakeFromLoad(int awakeMode)
{
    Texture::AwakeFromLoad(awakeMode);
    // The returned object is not used; the call is made for its effect of bringing the material
    // in. The awake flag lets a caller skip it.
    if ((awakeMode & kAwakeKeepReferences) == 0 && m_SubstanceMaterial.GetInstanceID() != 0)
        InstanceIDToObject(m_SubstanceMaterial.GetInstanceID());
    // The state check keeps a repeated awake from replacing a computed output with baked pixels.
    // Without baked pixels, the placeholder goes up only if the device shows nothing yet.
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        if (m_UploadState == kStateNothing || m_UploadState == kStatePlaceholder)
            UploadBakedData();
    }
    else if (m_UploadState == kStateNothing)
    {
        UploadPlaceholder();
    }
    // Runs after the upload above, so on a first awake the baked pixels go up with the stored
    // normal map usage and later outputs with the plain one.
    UpdateComputedFormat();
}

void ProceduralTexture::CleanupBeforeDestroy()
{
    // The direct pointer may never have been set, so the material is looked up by its ID. If it is
    // not found either, the notification and ForgetTexture are skipped.
    if (m_CachedMaterial == nullptr)
        m_CachedMaterial =
            DynamicObjectCast<ProceduralMaterial>(Object::IDToPointer(m_SubstanceMaterial.GetInstanceID()));
    // The object creation lock is released around the notification and taken again after it, so
    // the caller must hold it on entry.
    UnlockObjectCreation();
    if (SubstanceSystem* system = GetSubstanceSystem(); system != nullptr && m_CachedMaterial != nullptr)
        system->NotifySubstanceDestruction(m_CachedMaterial);
    LockObjectCreation();
    // The material keeps raw pointers to its textures, so it has to drop this one before the
    // object goes away.
    if (m_CachedMaterial != nullptr)
        m_CachedMaterial->ForgetTexture(this);
    UnloadFromDevice();
    Texture::CleanupBeforeDestroy();
}

void ProceduralTexture::UnloadFromDevice()
{
    // The flag makes repeated calls harmless and pairs each removal with an earlier upload.
    if ((m_UploadFlags & kUploadOnDevice) == 0)
        return;
    if (IsGfxDevice())
        GetGfxDevice().DeleteTexture(GetTextureID());
    // The ID registration is undone even without a graphics device, since the uploads register the
    // texture in that case too.
    EraseTextureID(GetTextureID());
    m_UploadFlags &= ~kUploadOnDevice;
    // Uploads that call this first must set their own state afterwards, as it falls back to
    // nothing here.
    m_UploadState = kStateNothing;
}

int ProceduralTexture::DeviceColorSpace() const { return GetDeviceColorSpace(); }

void ProceduralTexture::SetUploadedParameters(const TextureParameters& parameters)
{
    m_UploadedParameters = parameters;
    // The width is also stored atomically, so another thread can read it whole while the other
    // fields are being changed.
    m_UploadedWidth.store(parameters.width);
}

// Gives the texture ID something valid to show until real pixels arrive: a single texel with one
// level, uploaded as linear.
void ProceduralTexture::UploadPlaceholder()
{
    UnloadFromDevice();
    if (IsGfxDevice())
        GetGfxDevice().UploadTexture2D(GetTextureID(), kTextureDimension2D, kPlaceholderTexel,
                                       sizeof(kPlaceholderTexel), 1, 1, kTexFormatARGB32, 1, kUploadPlaceholder,
                                       GetLightmapFormat(), kTextureColorSpaceLinear);
    InsertTextureID(GetTextureID(), *this);
    m_UploadFlags |= kUploadOnDevice;
    m_UploadState = kStatePlaceholder;
    SendSettingsToDevice(GetTextureID(), false);
}

void ProceduralTexture::UploadBakedData()
{
    // The old device texture goes first, because this upload creates a new one whose size or
    // format may differ.
    UnloadFromDevice();
    UploadPixels(GetTextureID(), m_BakedData.data(), m_BakedData.size(), m_BakedParameters, kUploadNewTexture,
                 GetLightmapFormat(), DeviceColorSpace());
    InsertTextureID(GetTextureID(), *this);
    m_UploadFlags |= kUploadOnDevice;
    m_UploadState = kStateBaked;
    SendSettingsToDevice(GetTextureID(), m_BakedParameters.mipLevels != 1);
    SetUploadedParameters(m_BakedParameters);
    // The pixels are dropped but the parameters stay. A non-zero width with empty data is what
    // makes UploadToGfxDevice reload the texture from disk.
    m_BakedData.clear();
}

// Handles three cases: no baked parameters means there is nothing to restore here, pixels still in
// memory are uploaded directly, and parameters without pixels lead to a reload from disk.
void ProceduralTexture::UploadToGfxDevice()
{
    if (m_BakedParameters.width == 0)
        return;
    if (!m_BakedData.empty())
    {
        UploadBakedData();
        return;
    }
    if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
        manager->ReloadFromDisk(*this);
}

// Expects `output.pixels` to hold the whole mip chain in m_ComputedFormat. The buffer is read but
// not freed here, so it stays the caller's.
void ProceduralTexture::UploadSubstanceOutput(SubstanceOutputData& output)
{
    // A count of 0 stands for the full chain and is written back as the real number, so a 256 x
    // 256 output gets 9.
    if (output.mipCount == 0)
        output.mipCount = static_cast<uint8_t>(CalculateMipMapCount3D(output.width, output.height, 1));
    TextureParameters parameters;
    parameters.width = output.width;
    parameters.height = output.height;
    parameters.mipLevels = output.mipCount;
    parameters.textureFormat = m_ComputedFormat;
    // When size, level count and format all match the last upload, the device texture is updated
    // in place. A change in any of them, such as 512 to 256 wide, deletes it first and creates a
    // new one.
    const bool same = parameters.width == m_UploadedParameters.width &&
                      parameters.height == m_UploadedParameters.height &&
                      parameters.mipLevels == m_UploadedParameters.mipLevels &&
                      parameters.textureFormat == m_UploadedParameters.textureFormat;
    if (!same)
        UnloadFromDevice();
    const uint8_t* pixels = static_cast<const uint8_t*>(output.pixels);
    const size_t size =
        CalculateMipMapsSize(parameters.width, parameters.height, m_ComputedFormat, parameters.mipLevels);
    UploadPixels(GetTextureID(), pixels, size, parameters, same ? kUploadSameTexture : kUploadNewTexture,
                 GetLightmapFormat(), DeviceColorSpace());
    InsertTextureID(GetTextureID(), *this);
    m_UploadFlags |= kUploadOnDevice;
    SetUploadedParameters(parameters);
    if (m_CachedMaterial != nullptr && m_CachedMaterial->HasFlag(ProceduralMaterial::kFlagReadable) &&
        IsRawFourByteFormat(m_ComputedFormat))
    {
        // Readable materials keep a copy on the CPU side. It covers the first level alone, at 4
        // bytes per texel, so a 256 x 256 output stores 262144 bytes whatever its level count.
        m_BakedData.assign(pixels, pixels + static_cast<size_t>(parameters.width) * parameters.height * 4);
        m_BakedParameters = parameters;
    }
    // Set on clones until their first output arrives. Rebinding waits for this point so that the
    // material goes on showing the source texture rather than the clone's placeholder.
    if ((m_UploadFlags & kUploadRebind) != 0)
        RebindToMaterial();
    SendSettingsToDevice(GetTextureID(), parameters.mipLevels != 1);
    m_UploadState = kStateComputed;
}

void ProceduralTexture::RebindToMaterial()
{
    // Cleared before anything else, so the rebind is attempted once, even when there is no
    // material.
    m_UploadFlags &= ~kUploadRebind;
    if (m_CachedMaterial == nullptr)
        return;
    if (m_CachedMaterial->GetLivePropertySheet() == nullptr)
        m_CachedMaterial->BuildProperties();
    // Names are collected first and set in a second loop, because SetTexture may change the table
    // being walked.
    std::vector<int> names;
    for (const auto& [nameID, texEnv] : m_CachedMaterial->GetSavedProperties().m_TexEnvs)
    {
        Texture* shown = DynamicObjectCast<Texture>(InstanceIDToObject(texEnv.m_Texture.GetInstanceID()));
        // The source is recognised by its texture ID, so no pointer to it has to be kept.
        // Properties showing other textures are left alone.
        if (shown != nullptr && shown->GetTextureID() == m_SourceTextureID)
            names.push_back(nameID);
    }
    for (int nameID : names)
        m_CachedMaterial->SetTexture(nameID, this);
}

// Copies the description of the output but not its pixels; those come from the clone's own
// generation.
ProceduralTexture* ProceduralTexture::Clone(const ProceduralTexture& source, ProceduralMaterial* material)
{
    ProceduralTexture* clone = ProduceObject<ProceduralTexture>();
    clone->Reset();
    // Waking comes before the fields are copied. The new object has no baked pixels at this point,
    // so it uploads the placeholder, and the format computed from its defaults is overwritten
    // below.
    clone->AwakeFromLoad(Material::kAwakeFromCode);
    clone->SetSubstanceMaterial(material);
    clone->m_SubstanceTextureUID = source.m_SubstanceTextureUID;
    clone->m_Type = source.m_Type;
    clone->m_AlphaSource = source.m_AlphaSource;
    clone->m_AlphaSourceUID = source.m_AlphaSourceUID;
    clone->m_AlphaSourceIsGrayscale = source.m_AlphaSourceIsGrayscale;
    clone->m_AlphaSourceIsInverted = source.m_AlphaSourceIsInverted;
    clone->m_Mipmaps = source.m_Mipmaps;
    clone->m_Format = source.m_Format;
    clone->m_ComputedFormat = source.m_ComputedFormat;
    clone->SetName(source.GetName());
    // These two lines prepare RebindToMaterial: the ID to look for in the material's properties,
    // and the flag that triggers the search after the first output.
    clone->m_SourceTextureID = source.GetTextureID();
    clone->m_UploadFlags |= kUploadRebind;
    clone->SetLightmapFormat(source.GetLightmapFormat());
    clone->SetStoredColorSpace(source.GetStoredColorSpace());
    return clone;
}

// Writes the first level as RGBA32, so `destination` must have room for width x height x 4 bytes
// of the baked parameters. For 64 x 32 that is 8192 bytes. It is left untouched when the result is
// false.
bool ProceduralTexture::GetPixels32(uint8_t* destination)
{
    const char* materialName = m_CachedMaterial != nullptr ? m_CachedMaterial->GetName() : GetName();
    char message[256];
    if (m_Format != kFormatRaw)
    {
        std::snprintf(message, sizeof(message),
                      "Substance %s should be set to RAW in order to use GetPixels32 on its texture outputs.",
                      materialName);
        LogWarning(message);
        return false;
    }
    if (m_CachedMaterial == nullptr || !m_CachedMaterial->HasFlag(ProceduralMaterial::kFlagReadable))
    {
        std::snprintf(message, sizeof(message),
                      "The isReadable property of Substance %s should be set to true in order to use GetPixels32 on its texture outputs.",
                      materialName);
        LogWarning(message);
        return false;
    }
    // Settings can be right while no pixels are held yet, for example before the first output;
    // this case returns false without a warning.
    if (m_BakedData.empty() || !IsRawFourByteFormat(m_BakedParameters.textureFormat))
        return false;
    const int width = m_BakedParameters.width;
    const int height = m_BakedParameters.height;
    ImageReference source(width, height, width * 4, m_BakedParameters.textureFormat, m_BakedData.data());
    ImageReference target(width, height, width * 4, kTexFormatRGBA32, destination);
    // The blit also reorders the channels when the kept pixels are ARGB32.
    target.BlitImage(source, BlitCopy);
    return true;
}

bool ProceduralTexture::BlitToImage(ImageReference& image, int /*imageIndex*/)
{
    const int width = m_BakedParameters.width;
    const int height = m_BakedParameters.height;
    if (width == 0 || height == 0 || m_BakedData.empty())
        return false;
    // With equal size and format the pixels go straight into the target image. Otherwise they pass
    // through a temporary RGBA32 image of the texture's own size, and the second blit scales and
    // converts them.
    const bool direct =
        image.GetFormat() == kTexFormatRGBA32 && image.GetWidth() == width && image.GetHeight() == height;
    Image temporary;
    if (!direct)
        temporary.SetImage(width, height, kTexFormatRGBA32, true);
    uint8_t* pixels = direct ? image.GetImageData() : temporary.GetImageData();
    // Fails when the format is not raw, the material is not readable or the kept pixels are not
    // four-byte ones. The target image has not been written in that case.
    if (!GetPixels32(pixels))
    {
        LogError("Texture data not accessible.", 0, GetInstanceID());
        return false;
    }
    if (!direct)
        image.BlitImage(temporary, BlitBilinearScale);
    return true;
}
