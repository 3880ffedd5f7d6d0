// The texture base: sampler settings and how they reach the device, the
// device texture IDs, the master texture limit, anisotropy modes, the
// global anisotropy limits and the installed procedural-texture service.
#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <string>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Textures/AnisoLimits.h"
#include "Runtime/Textures/ProceduralTextureSystem.h"
#include "Runtime/Textures/Sprite.h"

namespace
{
// Holds the state textures share and pushes each texture's sampler settings to the graphics
// device. A setter stores a changed value and calls ApplySettings, which sends the whole set, with
// anisotropy held between the global limits, and passes the mip bias to the bound environments.
// Changing the anisotropy mode reapplies settings to the live textures, while a new master limit
// or ReloadAll uploads the non-procedural ones again and then informs the procedural system and
// the sprites. The ID map has to be created by InitializeClass before an ID is inserted.
constexpr int kProceduralTextureClassID = 186;
// Forced mode raises low levels: a texture asking for 2 is sent 9, though level 0 or point
// filtering still gives 1.
constexpr int kForcedMinAniso = 9;
constexpr int kForcedMaxAniso = 16;

using TextureIDMap = std::map<int, Texture*>;

// Created when the class is initialised, destroyed at class clean-up.
TextureIDMap* gTextureIDMap = nullptr;
int gMasterTextureLimit = 0;
int gAnisotropicFiltering = Texture::kAnisoEnabled;
// The limits every texture's level is held between.
constexpr int kHighestAniso = 16;
int gUserMinAniso = AnisoLimits{}.minimum;
int gUserMaxAniso = AnisoLimits{}.maximum;

// The search is by Texture's class ID, which is what lets callers cast the entries to Texture
// without a check.
ObjectPointerList LiveTextures(bool sorted)
{
    ObjectPointerList textures;
    Object::FindAllDerivedObjects(Texture::kClassID, &textures, sorted);
    return textures;
}

// Reload loops skip these textures because ReloadTextureDependents has their own system reload
// them.
bool IsProcedural(const Object& texture) { return texture.GetClassIDVirtual() == kProceduralTextureClassID; }

// The procedural system and the sprites hear of every texture reload.
void ReloadTextureDependents()
{
    if (ProceduralTextureSystem* procedural = GetProceduralTextureSystem())
        procedural->ReloadAll();
    MarkAllSpriteUVsDirty();
}

// Read by the preload thread, set on the main thread at start-up and shutdown.
std::atomic<ProceduralTextureSystem*> g_ProceduralTextureSystem{nullptr};
}  // namespace

// Null until a system is installed and again if null is set, so callers have to test the result.
ProceduralTextureSystem* GetProceduralTextureSystem() { return g_ProceduralTextureSystem.load(); }

void SetProceduralTextureSystem(ProceduralTextureSystem* system) { g_ProceduralTextureSystem.store(system); }

AnisoLimits GetAnisoLimits() { return AnisoLimits{gUserMinAniso, gUserMaxAniso}; }

void GetAnisoLimits(int& minimum, int& maximum)
{
    minimum = gUserMinAniso;
    maximum = gUserMaxAniso;
}

// Only records the limits. Textures pick them up at their next ApplySettings, when
// GetEffectiveAniso reads them.
void SetAnisoLimits(int minimum, int maximum)
{
    gUserMinAniso = minimum;
    gUserMaxAniso = maximum;
    if (minimum < 1)
        LogError("gUserMinAniso < 1");
    if (maximum > kHighestAniso)
        LogError("gUserMaxAniso > 16");
}

void Texture::InitializeClass()
{
    // A second initialisation without a clean-up between would lose the first map and its entries.
    MOXEL_ASSERT(gTextureIDMap == nullptr);
    gTextureIDMap = new TextureIDMap();
}

void Texture::CleanupClass()
{
    delete gTextureIDMap;
    // EraseTextureID and FindTextureByID test for null, so textures may still be destroyed after
    // class clean-up.
    gTextureIDMap = nullptr;
}

void GLTextureSettings::CheckConsistency()
{
    // An out-of-range stored mode moves to the nearest valid one: a filter mode of 7 becomes
    // trilinear and -1 becomes point. Anisotropy and mip bias are not touched here.
    m_FilterMode = std::clamp(m_FilterMode, static_cast<int32_t>(kTextureFilterPoint),
                              static_cast<int32_t>(kTextureFilterTrilinear));
    m_WrapMode =
        std::clamp(m_WrapMode, static_cast<int32_t>(kTextureWrapRepeat), static_cast<int32_t>(kTextureWrapClamp));
}

Texture::Texture(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    // The ID belongs to this texture until CleanupBeforeDestroy frees it.
    m_TexEnvSource.textureID = GfxDevice::CreateTextureID();
    m_TexEnvSource.colorSpace = m_ColorSpace;
}

void Texture::CleanupBeforeDestroy()
{
    // The map entry goes before the ID is freed; otherwise a lookup of a released ID could still
    // find this dying texture. Environments are detached while the texture still exists, so none
    // is left pointing at its source.
    EraseTextureID(GetTextureID());
    GfxDevice::FreeTextureID(GetTextureID());
    ClearTexEnvUsers();
    Super::CleanupBeforeDestroy();
}

void Texture::CheckConsistency()
{
    Super::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

void Texture::Reset()
{
    Super::Reset();
    SetLightmapFormat(0);
    SetStoredColorSpaceNoApply(kColorSpaceLinear);
}

int Texture::GetEffectiveAniso() const
{
    if (m_TextureSettings.m_Aniso == 0 || m_TextureSettings.m_FilterMode == kTextureFilterPoint)
        return 1;
    const AnisoLimits limits = GetAnisoLimits();
    // With limits 9 to 16, level 4 gives 9, 12 stays 12 and 20 gives 16. With filtering disabled
    // both limits are 1, so every level gives 1.
    if (m_TextureSettings.m_Aniso < limits.minimum)
        return limits.minimum;
    return std::min(m_TextureSettings.m_Aniso, limits.maximum);
}

// When rendering is not in linear space the stored value is ignored and linear is reported, even
// for an sRGB texture.
int Texture::GetDeviceColorSpace() const { return IsActiveColorSpaceLinear() ? m_ColorSpace : kColorSpaceLinear; }

// Takes the ID as a parameter so that a texture with more than one device texture can send the
// same settings to each.
void Texture::SendSettingsToDevice(int textureID, bool hasMipMap) const
{
    // Without a device nothing is sent or queued; the values stay in the texture for a later
    // ApplySettings.
    if (!IsGfxDevice())
        return;
    const int colorSpace = GetDeviceColorSpace();
    GetGfxDevice().SetTextureParams(textureID, static_cast<TextureDimension>(GetDimension()),
                                    static_cast<TextureFilterMode>(m_TextureSettings.m_FilterMode),
                                    static_cast<TextureWrapMode>(m_TextureSettings.m_WrapMode), GetEffectiveAniso(),
                                    m_TextureSettings.m_MipBias, hasMipMap, static_cast<TextureColorSpace>(colorSpace));
}

void Texture::ApplySettings()
{
    SendSettingsToDevice(GetTextureID(), HasMipMap());
    NotifyMipBiasChanged();
}

void Texture::NotifyUVScaleChanged() { m_TexEnvSource.SetUVScale(GetUVScaleX(), GetUVScaleY()); }

void Texture::NotifyMipBiasChanged() { m_TexEnvSource.SetMipBias(m_TextureSettings.m_MipBias); }

void Texture::ClearTexEnvUsers() { m_TexEnvSource.DetachAllUsers(); }

void Texture::SetFilterMode(int mode)
{
    // An unchanged value returns early, here and in the setters below, which saves a device call.
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias)
{
    if (m_TextureSettings.m_MipBias == bias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::SetLightmapFormat(int format)
{
    if (m_TexEnvSource.usageMode == format)
        return;
    SetLightmapFormatNoApply(format);
    ApplySettings();
}

// Every stored and script-given usage mode comes through here.
void Texture::SetLightmapFormatNoApply(int format)
{
    // The fallback is chosen before the store, so an unknown mode is reported but never kept.
    if (!IsValidTextureUsageMode(format))
    {
        LogError(("Texture '" + std::string(GetName()) + "' has an unknown usage mode " + std::to_string(format) +
                  "; using the plain mode")
                     .c_str(),
                 0, GetInstanceID());
        format = kTexUsageNone;
    }
    m_TexEnvSource.usageMode = format;
}

void Texture::SetStoredColorSpace(int value)
{
    if (m_ColorSpace == value)
        return;
    SetStoredColorSpaceNoApply(value);
    ApplySettings();
}

void Texture::SetStoredColorSpaceNoApply(int value)
{
    // The colour space is held twice: GetDeviceColorSpace reads the member, and the environment
    // source carries a copy. Both have to change together.
    m_ColorSpace = value;
    m_TexEnvSource.colorSpace = value;
}

void Texture::SetDeviceSize(int width, int height)
{
    m_TexEnvSource.deviceWidth = width;
    m_TexEnvSource.deviceHeight = height;
    // A width of 256 gives 0.00390625, and a size of 0 gives 1 instead of dividing by zero. The
    // height's value comes out positive, so a sign set earlier by SetUVFlipped is lost here.
    m_TexEnvSource.texelSize[0] = width > 0 ? 1.0f / static_cast<float>(width) : 1.0f;
    m_TexEnvSource.texelSize[1] = height > 0 ? 1.0f / static_cast<float>(height) : 1.0f;
}

void Texture::SetUVFlipped(bool flipped)
{
    // Top-left targets are read the way they were drawn.
    if (const GfxDevice* device = GetGfxDeviceUnchecked(); device != nullptr && device->UsesTopLeftRenderTargets())
        return;
    m_UVFlipped = flipped;
    // Starting from the magnitude makes repeated calls with the same flag give the same result.
    const float height = std::fabs(m_TexEnvSource.texelSize[1]);
    m_TexEnvSource.texelSize[1] = flipped ? height : -height;
}

void Texture::SetTexelSize(float x, float y)
{
    m_TexEnvSource.texelSize[0] = x;
    m_TexEnvSource.texelSize[1] = y;
}

void Texture::InsertTextureID(int textureID, Texture& texture)
{
    MOXEL_ASSERT(gTextureIDMap != nullptr);
    // The map does not own the texture. To point an ID at another texture, erase the old entry
    // first.
    gTextureIDMap->emplace(textureID, &texture);
}

void Texture::EraseTextureID(int textureID)
{
    if (gTextureIDMap != nullptr)
        gTextureIDMap->erase(textureID);
}

Texture* Texture::FindTextureByID(int textureID)
{
    if (gTextureIDMap == nullptr)
        return nullptr;
    const auto found = gTextureIDMap->find(textureID);
    return found != gTextureIDMap->end() ? found->second : nullptr;
}

void Texture::SetMasterTextureLimit(int limit, bool reloadNow)
{
    // An unchanged limit stops here even with reloadNow set; ReloadAll uploads regardless of the
    // limit.
    if (limit == gMasterTextureLimit)
        return;
    gMasterTextureLimit = limit;
    if (!reloadNow)
        return;
    for (Object* object : LiveTextures(false))
    {
        if (IsProcedural(*object))
            continue;
        auto* texture = static_cast<Texture*>(object);
        // Unloading comes first so the upload starts afresh under the new limit.
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
    ReloadTextureDependents();
}

int Texture::GetMasterTextureLimit() { return gMasterTextureLimit; }

void Texture::SetAnisotropicFiltering(int mode, bool forceReapply)
{
    // Corrected before the comparison, so an unknown mode such as 7 counts as no change when
    // filtering is already enabled.
    if (mode < kAnisoDisabled || mode > kAnisoForced)
        mode = kAnisoEnabled;
    if (mode == gAnisotropicFiltering && !forceReapply)
        return;
    gAnisotropicFiltering = mode;
    if (mode == kAnisoDisabled)
        SetAnisoLimits(1, 1);
    else if (mode == kAnisoForced)
        SetAnisoLimits(kForcedMinAniso, kForcedMaxAniso);
    else
        SetAnisoLimits(1, kForcedMaxAniso);
    // Runs after the limits are set, because ApplySettings reads them. Procedural textures are
    // included here, unlike in the reload loops.
    for (Object* object : LiveTextures(false))
        static_cast<Texture*>(object)->ApplySettings();
}

int Texture::GetAnisotropicFiltering() { return gAnisotropicFiltering; }

void Texture::ReloadAll(bool unload, bool load, bool forceUnloadAll, bool keepTexEnvs)
{
    for (Object* object : LiveTextures(true))
    {
        if (IsProcedural(*object))
            continue;
        auto* texture = static_cast<Texture*>(object);
        if (unload)
        {
            // Each texture is unloaded and loaded before the next is touched. Environments are
            // detached only as part of an unload, so keepTexEnvs has no effect without one.
            texture->UnloadFromGfxDevice(forceUnloadAll);
            if (!keepTexEnvs)
                texture->ClearTexEnvUsers();
        }
        if (load)
            texture->UploadToGfxDevice();
    }
    ReloadTextureDependents();
}

void SetGlobalShaderTexture(Texture* texture, int nameID)
{
    // Without a default pass context the request is dropped, not remembered, so the caller has to
    // set the texture again later.
    if (!HasDefaultPassContext())
        return;
    GetDefaultPassContext().properties.SetTextureWithPlacement(
        nameID, texture != nullptr ? &texture->GetTexEnvSource() : nullptr, 1.0f, 1.0f, 0.0f, 0.0f);
}

// Adds no fields of its own: a derived class that stores the sampler settings or colour space has
// to transfer them itself.
template <class TransferFunction>
void Texture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(Texture)
// Derived textures in other translation units call it as their Super::Transfer.
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Texture);
