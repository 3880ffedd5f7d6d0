// The render settings manager: its stored form with the upgrades of older
// data, the fog and ambient constants it pushes, the ambient probe it
// builds and its place in the manager context.
#include "Runtime/RenderSettings/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightManager.h"
#include "Runtime/Lighting/LightingSceneHooks.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/RenderSettings/FlareManager.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
constexpr int kRenderSettingsSlot = 20;
constexpr char kSpotCookieName[] = "Soft.psd";
// Fog off pushes a start and end no distance reaches.
constexpr float kFogOffStart = 10000.0f;
constexpr float kFogOffEnd = 20000.0f;
// The smallest linear fog range that is not taken as none.
constexpr float kMinimumLinearFogRange = 0.0001f;
// CheckConsistency keeps the fog end at least this far past the start. That is well above the
// range ApplyFog treats as none, which still matters because the fog setters do not go through
// CheckConsistency.
constexpr float kMinimumLinearFogSpan = 0.01f;
// sqrt(1 / ln 2) and 1 / ln 2: the exponential fog's factors for exp2.
constexpr float kFogExp2Factor = 1.2011224f;
constexpr float kFogExpFactor = 1.442695f;
constexpr int kMinimumReflectionResolution = 2;
constexpr int kMaximumReflectionBounces = 5;
constexpr char kInvalidStoredIntensityWarning[] =
    "The scene's render settings hold a negative or non-finite intensity from old data; it is taken as 0.";

// The stored type names of the settings' references.
struct MaterialReference
{
    static const char* GetTypeString() { return "Material"; }
};
struct Texture2DReference
{
    static const char* GetTypeString() { return "Texture2D"; }
};
struct CubemapReference
{
    static const char* GetTypeString() { return "Cubemap"; }
};
struct LightReference
{
    static const char* GetTypeString() { return "Light"; }
};

// The settings keep references as instance IDs, while the stored form is a typed PPtr. The tag
// supplies the type name, so the real class need not be known here. The ID is written back only
// when reading; a write leaves it untouched.
template <class Tag, class TransferFunction>
void TransferReference(TransferFunction& transfer, int32_t& instanceID, const char* name,
                       TransferMetaFlags flags = kNoTransferMetaFlags)
{
    PPtr<Tag> reference(instanceID);
    transfer.Transfer(reference, name, flags);
    if constexpr (TransferFunction::kIsReading)
        instanceID = reference.GetInstanceID();
}

// The engine's active fog mode, as the last ApplyFog left it.
int g_ActiveFogMode = kFogDisabled;

// The values index both the name table and the index cache in SetBuiltinVector, so the order here
// must match the order of the names there.
enum SettingsVector : int
{
    kVectorFogStart,
    kVectorFogEnd,
    kVectorFogDensity,
    kVectorFogParams,
    kVectorFogColor,
    kVectorAmbientSky,
    kVectorAmbientEquator,
    kVectorAmbientGround,
    kSettingsVectorCount,
};

// Sets one builtin shader vector by name. The index is looked up on first use and then kept; until
// the name table is built, or while the name is not found, the value is dropped and the next call
// tries again.
void SetBuiltinVector(SettingsVector which, const Vector4f& value)
{
    static const char* const kNames[kSettingsVectorCount] = {
        "moxel_FogStart", "moxel_FogEnd",     "moxel_FogDensity",     "moxel_FogParams",
        "moxel_FogColor", "moxel_AmbientSky", "moxel_AmbientEquator", "moxel_AmbientGround",
    };
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == kSettingsVectorCount, "one name per vector");
    // A vector added to the enum needs its own -1 here. An entry left out would start at 0, which
    // the test below takes for an index already found.
    static int s_Indices[kSettingsVectorCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    if (s_Indices[which] < 0 && IsBuiltinNameLookupBuilt())
        FindBuiltinVector(kNames[which], &s_Indices[which]);
    if (s_Indices[which] >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetVector(s_Indices[which], value);
}

float ToActiveSpace(float value) { return IsActiveColorSpaceLinear() ? GammaToLinearSpace(value) : value; }

// The colour's rgb scaled by the intensity and taken to the active colour
// space, its alpha scaled only.
ColorRGBAf ScaledAmbient(const ColorRGBAf& color, float intensity)
{
    return ColorRGBAf{ToActiveSpace(intensity * color.r), ToActiveSpace(intensity * color.g),
                      ToActiveSpace(intensity * color.b), intensity * color.a};
}

Vector4f ToVector(const ColorRGBAf& color) { return Vector4f(color.r, color.g, color.b, color.a); }

bool Resolves(int32_t instanceID) { return InstanceIDToObject(instanceID) != nullptr; }

// A texture ID of 0 or an absent bind service leaves whatever was bound under the name before.
void SetGlobalTexture(const char* name, int32_t texture)
{
    const CameraServices& services = GetCameraServices();
    if (services.bindTexture == nullptr || texture == 0)
        return;
    services.bindTexture(GetDefaultPassContext(), GetPropertyNameIndex(name), texture);
}

// Gives 0 when the service is not installed, which callers store as no cookie.
int32_t BuiltinSpotCookie()
{
    const CameraServices& services = GetCameraServices();
    return services.builtinTexture2D != nullptr ? services.builtinTexture2D(kSpotCookieName) : 0;
}

// All three keywords are cleared before one is set, so two fog variants are never on together.
// kFogDisabled, or a mode that is none of the three, leaves them all off.
void SetFogKeywords(int mode)
{
    static const int s_Linear = ShaderKeywordRegistry::GetOrCreate("FOG_LINEAR");
    static const int s_Exp = ShaderKeywordRegistry::GetOrCreate("FOG_EXP");
    static const int s_Exp2 = ShaderKeywordRegistry::GetOrCreate("FOG_EXP2");
    ShaderKeywordSet& keywords = GetDefaultPassContext().keywords;
    keywords.Disable(s_Linear);
    keywords.Disable(s_Exp);
    keywords.Disable(s_Exp2);
    if (mode == kFogLinear)
        keywords.Enable(s_Linear);
    else if (mode == kFogExp)
        keywords.Enable(s_Exp);
    else if (mode == kFogExp2)
        keywords.Enable(s_Exp2);
}

// Luma of the light's colour times its intensity, used to rank lights in GetSun. White at
// intensity 2 gives 2.0, while pure green at intensity 1 gives 0.587.
float Brightness(const Light& light)
{
    const ColorRGBAf& color = light.GetColor();
    return light.GetIntensity() * (0.299f * color.r + 0.587f * color.g + 0.114f * color.b);
}

// The scene's values that the cameras and lights below read through their hooks.
int32_t SceneSkyboxMaterial()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetSkyboxMaterial() : 0;
}

int32_t SceneSpotCookie()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetSpotCookie() : 0;
}

int SceneReflectionBounces()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetReflectionBounces() : 1;
}
}  // namespace

// The probes are cleared by hand so that UpdateAmbientProbe and the first write of the settings
// work on defined coefficients.
RenderSettings::RenderSettings(MemLabelIdentifier label, ObjectCreationMode mode) : LevelGameManager(label, mode)
{
    m_AmbientProbe.SetZero();
    m_AmbientProbeInGamma.SetZero();
    m_RuntimeAmbientProbe.SetZero();
}

// Reads or writes the settings in their stored order. The single ambient colour of old data goes
// to a local and is applied by UpgradeOldData only after the current fields have been through, so
// that none of them can overwrite it.
template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    // Data of version 1 kept a single ambient colour; it starts as the sky
    // colour so that data without it keeps that.
    ColorRGBAf oldAmbient = m_AmbientSkyColor;
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (transfer.IsStoredVersionAtMost(1))
            transfer.Transfer(oldAmbient, "m_AmbientLight");
    }
    transfer.Transfer(m_Fog, "m_Fog", kMetaScriptVisible);
    // The flag before this is a single bool; aligning puts the colour that follows back on an
    // aligned offset.
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", kMetaScriptVisible);
    transfer.Transfer(m_FogMode, "m_FogMode", kMetaScriptVisible);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kMetaScriptVisible);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kMetaScriptVisible);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kMetaScriptVisible);
    TRANSFER(m_AmbientSkyColor);
    TRANSFER(m_AmbientEquatorColor);
    TRANSFER(m_AmbientGroundColor);
    TRANSFER(m_AmbientIntensity);
    TRANSFER(m_AmbientMode);
    transfer.Align();
    TransferReference<MaterialReference>(transfer, m_SkyboxMaterial, "m_SkyboxMaterial", kMetaScriptVisible);
    TRANSFER(m_HaloStrength);
    TRANSFER(m_FlareStrength);
    TRANSFER(m_FlareFadeSpeed);
    TransferReference<Texture2DReference>(transfer, m_HaloTexture, "m_HaloTexture");
    TransferReference<Texture2DReference>(transfer, m_SpotCookie, "m_SpotCookie");
    TRANSFER(m_DefaultReflectionMode);
    TRANSFER(m_DefaultReflectionResolution);
    TRANSFER(m_ReflectionBounces);
    TRANSFER(m_ReflectionIntensity);
    TransferReference<CubemapReference>(transfer, m_CustomReflection, "m_CustomReflection", kMetaScriptVisible);
    TRANSFER(m_AmbientProbe);
    TRANSFER(m_AmbientProbeInGamma);
    TransferReference<CubemapReference>(transfer, m_GeneratedSkyboxReflection, "m_GeneratedSkyboxReflection",
                                        kMetaScriptVisible);
    TransferReference<LightReference>(transfer, m_Sun, "m_Sun");
    UpgradeOldData(transfer, oldAmbient);
}

// The steps run from oldest to newest and add up: data of version 1 passes through every one of
// them. They must stay in this order, since the later ones test the ambient mode that the first
// one sets. Other transfer types compile to an empty body, so they need no stored-version query.
template <class TransferFunction>
void RenderSettings::UpgradeOldData(TransferFunction& transfer, ColorRGBAf oldAmbient)
{
    if constexpr (!std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        return;
    else
    {
        if (transfer.IsStoredVersionAtMost(1))
        {
            m_AmbientSkyColor = oldAmbient;
            m_AmbientEquatorColor = m_AmbientGroundColor = oldAmbient;
            m_AmbientMode = kAmbientFlat;
        }
        // Up to version 2 there is just one stored probe, so both colour spaces start from the
        // same coefficients.
        if (transfer.IsStoredVersionAtMost(2))
            m_AmbientProbeInGamma = m_AmbientProbe;
        // Up to version 4 the flat colour is taken from the equator field, while
        // UpdateAmbientProbe reads it from the sky field. For version 1 this changes nothing, as
        // both already hold the old ambient colour.
        if (transfer.IsStoredVersionAtMost(4) && m_AmbientMode == kAmbientFlat)
            m_AmbientSkyColor = m_AmbientEquatorColor;
        if (transfer.IsStoredVersionAtMost(5))
        {
            // The curve of a negative or NaN intensity is NaN, which would
            // spread into every ambient and reflection colour.
            for (float* intensity : {&m_AmbientIntensity, &m_ReflectionIntensity})
                if (!(*intensity >= 0.0f) || !std::isfinite(*intensity))
                {
                    // The negated comparison catches NaN as well as negative values, and the
                    // finite test catches infinity. Each of the two intensities can raise the
                    // warning, so one load may log it twice.
                    LogWarning(kInvalidStoredIntensityWarning, 0, GetInstanceID());
                    *intensity = 0.0f;
                }
            // The intensity now goes through ToActiveSpace when used, so the old linear value is
            // stored gamma-encoded to cancel that. In linear space an old 0.5 becomes about 0.735
            // and weighs the probe by about 0.5 again. Trilight data and gamma projects keep their
            // number.
            if (m_AmbientMode != kAmbientTrilight && IsActiveColorSpaceLinear())
                m_AmbientIntensity = LinearToGammaSpace(m_AmbientIntensity);
            m_ReflectionIntensity = LinearToGammaSpace(m_ReflectionIntensity);
        }
    }
}

IMPLEMENT_OBJECT_TRANSFERS(RenderSettings)

void RenderSettings::InitializeClass()
{
    CreateLightManager();
    CreateReflectionProbes();
    GetCameraSceneHooks().sceneSkyboxMaterial = &SceneSkyboxMaterial;
    LightingSceneHooks& lighting = GetLightingSceneHooks();
    lighting.spotCookie = &SceneSpotCookie;
    lighting.reflectionBounces = &SceneReflectionBounces;
    lighting.updateLightEffects = &UpdateLightHaloAndFlare;
}

// The hooks are cleared first, so nothing can call into the settings while the managers behind
// them are being destroyed. The probes and lights then go in the reverse order of their creation.
void RenderSettings::CleanupClass()
{
    GetCameraSceneHooks().sceneSkyboxMaterial = nullptr;
    GetLightingSceneHooks() = LightingSceneHooks();
    DestroyReflectionProbes();
    DestroyLightManager();
    ReleaseFlareManager();
}

// Only the members and the runtime probe change here; the fog constants and keywords keep their
// state until ApplyFog next runs.
void RenderSettings::Reset()
{
    Super::Reset();
    m_AmbientSkyColor = ColorRGBAf{0.212f, 0.227f, 0.259f, 1.0f};
    m_AmbientEquatorColor = ColorRGBAf{0.114f, 0.125f, 0.133f, 1.0f};
    m_AmbientGroundColor = ColorRGBAf{0.047f, 0.043f, 0.035f, 1.0f};
    m_AmbientIntensity = 1.0f;
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_Fog = false;
    m_FogColor = ColorRGBAf{0.5f, 0.5f, 0.5f, 1.0f};
    m_FogMode = kFogExp2;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_SpotCookie = BuiltinSpotCookie();
    m_HaloTexture = 0;
    // The probe is built with the mode the settings had before.
    UpdateAmbientProbe();
    m_DefaultReflectionMode = 0;
    m_DefaultReflectionResolution = 128;
    m_ReflectionBounces = 1;
    m_ReflectionIntensity = 1.0f;
    m_AmbientMode = kAmbientSkybox;
    m_CustomReflection = 0;
}

// Brings loaded or edited values into range. The fog end is moved rather than the start: a start
// of 50 with an end of 20 becomes 50 to 50.01.
void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
    m_DefaultReflectionResolution = std::max(m_DefaultReflectionResolution, kMinimumReflectionResolution);
    m_LinearFogEnd = std::max(m_LinearFogEnd, m_LinearFogStart + kMinimumLinearFogSpan);
    m_ReflectionBounces = std::clamp(m_ReflectionBounces, 1, kMaximumReflectionBounces);
}

// Pushes the loaded settings to everything that keeps a copy of them: the probe, fog, default
// reflection, global textures and, when bit 0 of awakeMode is clear, the lights.
void RenderSettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    const CameraServices& services = GetCameraServices();
    if (services.builtinAttenuationTexture != nullptr)
        SetGlobalTexture("_LightTextureB0", services.builtinAttenuationTexture());
    // The fallback cookie replaces the member itself, so it is also what GetSpotCookie returns and
    // what gets saved. The halo fallback further down stays in a local and leaves m_HaloTexture as
    // stored.
    if (!Resolves(m_SpotCookie))
        m_SpotCookie = BuiltinSpotCookie();
    UpdateAmbientProbe();
    ApplyFog();
    // Any mode other than custom selects the generated skybox cubemap.
    if (ReflectionProbes* probes = GetReflectionProbesPtr())
        probes->SetDefaultReflection(m_DefaultReflectionMode == kDefaultReflectionCustom ? m_CustomReflection
                                                                                         : m_GeneratedSkyboxReflection,
                                     m_ReflectionIntensity);
    int32_t haloTexture = m_HaloTexture;
    if (!Resolves(haloTexture))
        haloTexture = services.builtinHaloTexture != nullptr ? services.builtinHaloTexture() : 0;
    SetGlobalTexture("_HaloFalloff", haloTexture);
    if (IsGfxDevice())
        GetGfxDevice().DisableLights(0);
    // The lights come last because their cookies and effects draw on the settings settled above.
    // Setting a cookie to its own value changes nothing in the light's data but runs its setter
    // again.
    if ((awakeMode & 1) == 0)
    {
        if (LightManager* lights = GetLightManager())
        {
            for (LightManager::Lights::Node* node = lights->GetAllLights().begin();
                 node != lights->GetAllLights().end(); node = node->GetNext())
            {
                Light& light = *node->GetOwner();
                light.SetCookie(light.GetCookie());
                UpdateLightHaloAndFlare(light, true);
            }
        }
    }
}

// Rebuilds the probe from the mode, colours and intensity, so every setter of one of these must
// call it. Custom mode, and skybox mode with a material that resolves, scale the stored probe. The
// rest build a gradient from the colours, and skybox mode without a material falls back to the
// flat sky colour.
void RenderSettings::UpdateAmbientProbe()
{
    const bool linear = IsActiveColorSpaceLinear();
    m_RuntimeAmbientProbe.SetZero();
    if ((m_AmbientMode == kAmbientSkybox && Resolves(m_SkyboxMaterial)) || m_AmbientMode == kAmbientCustom)
    {
        // A stored probe exists for each colour space, so the coefficients are not converted; only
        // the intensity is.
        m_RuntimeAmbientProbe.AddWeighted(linear ? m_AmbientProbe : m_AmbientProbeInGamma,
                                          ToActiveSpace(m_AmbientIntensity));
        return;
    }
    ColorRGBAf sky = ScaledAmbient(m_AmbientSkyColor, m_AmbientIntensity);
    ColorRGBAf equator = ScaledAmbient(m_AmbientEquatorColor, m_AmbientIntensity);
    ColorRGBAf ground = ScaledAmbient(m_AmbientGroundColor, m_AmbientIntensity);
    // With all three colours equal, the two directional terms below become zero and only the
    // constant term is left.
    if (m_AmbientMode == kAmbientSkybox || m_AmbientMode == kAmbientFlat)
        equator = ground = sky;
    // The equator is the base from all sides, and the sky and ground add only their difference
    // from it, from above and below. The differences may be negative: in gamma space the default
    // red values give a base of 0.114, +0.098 from above and -0.067 from below.
    m_RuntimeAmbientProbe.AddAmbient(equator.r, equator.g, equator.b);
    m_RuntimeAmbientProbe.AddDirectionalLight(Vector3f(0.0f, 1.0f, 0.0f), sky.r - equator.r, sky.g - equator.g,
                                              sky.b - equator.b);
    m_RuntimeAmbientProbe.AddDirectionalLight(Vector3f(0.0f, -1.0f, 0.0f), ground.r - equator.r, ground.g - equator.g,
                                              ground.b - equator.b);
}

// Sends the ambient colours to the device and the shader constants. The ambient setters rebuild
// only the probe, so a changed colour shows up in these constants at the next call. Unlike the
// probe, the three colours go out as they are in every mode.
void RenderSettings::SetupAmbient() const
{
    if (!IsGfxDevice())
        return;
    const ColorRGBAf sky = ScaledAmbient(m_AmbientSkyColor, m_AmbientIntensity);
    // The device's fixed ambient gets half the value that shaders receive: a sky red of 0.212 in
    // gamma space is sent as 0.106.
    const float deviceAmbient[4] = {0.5f * sky.r, 0.5f * sky.g, 0.5f * sky.b, 0.5f * sky.a};
    GetGfxDevice().SetAmbient(deviceAmbient);
    SetBuiltinVector(kVectorAmbientSky, ToVector(sky));
    SetBuiltinVector(kVectorAmbientEquator, ToVector(ScaledAmbient(m_AmbientEquatorColor, m_AmbientIntensity)));
    SetBuiltinVector(kVectorAmbientGround, ToVector(ScaledAmbient(m_AmbientGroundColor, m_AmbientIntensity)));
}

// The single place where fog state leaves the settings. The active mode and the keywords are
// updated even without a graphics device; the constants need one.
void RenderSettings::ApplyFog() const
{
    const int mode = m_Fog ? m_FogMode : kFogDisabled;
    g_ActiveFogMode = mode;
    SetFogKeywords(mode);
    if (!IsGfxDevice())
        return;
    float start = kFogOffStart;
    float end = kFogOffEnd;
    float density = 0.0f;
    Vector4f params(0.0f, 0.0f, 0.0f, 0.0f);
    if (m_Fog)
    {
        start = m_LinearFogStart;
        end = m_LinearFogEnd;
        density = m_FogDensity;
        // x serves exp2 fog and y exp fog. The factors turn base e into base 2: 2^-(x*d)^2 equals
        // e^-(density*d)^2, and 2^-(y*d) equals e^-(density*d).
        params = Vector4f(density * kFogExp2Factor, density * kFogExpFactor, 0.0f, 0.0f);
        if (mode == kFogLinear)
        {
            // Linear visibility is z * distance + w, which is (end - distance) / range. With start
            // 0 and end 300, z is about -0.00333 and w is 1, giving 1 at the start, 0.5 at 150 and
            // 0 at 300. A range close to zero sets both to 0 instead of dividing by it.
            const float range = end - start;
            const float k = std::fabs(range) > kMinimumLinearFogRange ? 1.0f / range : 0.0f;
            params.z = -k;
            params.w = end * k;
        }
    }
    SetBuiltinVector(kVectorFogStart, Vector4f(start, start, start, start));
    SetBuiltinVector(kVectorFogEnd, Vector4f(end, end, end, end));
    SetBuiltinVector(kVectorFogDensity, Vector4f(density, density, density, density));
    SetBuiltinVector(kVectorFogParams, params);
    // The alpha is passed on unconverted, as only rgb depends on the colour space.
    SetBuiltinVector(kVectorFogColor, Vector4f(ToActiveSpace(m_FogColor.r), ToActiveSpace(m_FogColor.g),
                                               ToActiveSpace(m_FogColor.b), m_FogColor.a));
}

// The fogged share at a distance, 0 for none and nearing 1 far away, by the squared exponential.
// At density 0.01 and distance 100, x is 1 and the result is about 0.632.
float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    const float x = m_FogDensity * distance;
    return 1.0f - std::exp(-(x * x));
}

void RenderSettings::SetUseFog(bool fog)
{
    m_Fog = fog;
    ApplyFog();
}

void RenderSettings::SetFogMode(int32_t mode)
{
    m_FogMode = mode;
    ApplyFog();
}

void RenderSettings::SetFogColor(const ColorRGBAf& color)
{
    m_FogColor = color;
    ApplyFog();
}

// The density is taken as given; the 0 to 1 limit is applied in CheckConsistency.
void RenderSettings::SetFogDensity(float density)
{
    m_FogDensity = density;
    ApplyFog();
}

void RenderSettings::SetLinearFogStart(float start)
{
    m_LinearFogStart = start;
    ApplyFog();
}

void RenderSettings::SetLinearFogEnd(float end)
{
    m_LinearFogEnd = end;
    ApplyFog();
}

// The sky colour times the intensity with no colour space conversion, so in linear space it
// differs from the value SetupAmbient sends.
ColorRGBAf RenderSettings::GetAmbientLight() const
{
    const ColorRGBAf& sky = m_AmbientSkyColor;
    const float k = m_AmbientIntensity;
    return ColorRGBAf{sky.r * k, sky.g * k, sky.b * k, sky.a * k};
}

void RenderSettings::SetAmbientSkyColor(const ColorRGBAf& color)
{
    m_AmbientSkyColor = color;
    UpdateAmbientProbe();
}

void RenderSettings::SetAmbientEquatorColor(const ColorRGBAf& color)
{
    m_AmbientEquatorColor = color;
    UpdateAmbientProbe();
}

void RenderSettings::SetAmbientGroundColor(const ColorRGBAf& color)
{
    m_AmbientGroundColor = color;
    UpdateAmbientProbe();
}

void RenderSettings::SetAmbientIntensity(float intensity)
{
    m_AmbientIntensity = intensity;
    UpdateAmbientProbe();
}

void RenderSettings::SetAmbientMode(int32_t mode)
{
    m_AmbientMode = mode;
    UpdateAmbientProbe();
}

// Both probes should describe the same lighting, since UpdateAmbientProbe picks one of them by the
// active colour space.
void RenderSettings::SetBakedAmbientProbe(const SphericalHarmonicsL2& linear, const SphericalHarmonicsL2& gamma)
{
    m_AmbientProbe = linear;
    m_AmbientProbeInGamma = gamma;
    UpdateAmbientProbe();
}

// The probe depends on the material because skybox mode uses the stored probe only while the
// material resolves.
void RenderSettings::SetSkyboxMaterial(int32_t material)
{
    m_SkyboxMaterial = material;
    UpdateAmbientProbe();
}

// The assigned sun wins whatever its type or brightness. If its ID is unset, stale or names
// something other than a Light, the brightest directional light is taken; on a tie the earlier one
// in the list stays. The result is null when there is no such light.
Light* RenderSettings::GetSun() const
{
    if (Light* sun = DynamicObjectCast<Light>(InstanceIDToObject(m_Sun)))
        return sun;
    LightManager* lights = GetLightManager();
    if (lights == nullptr)
        return nullptr;
    Light* brightest = nullptr;
    for (LightManager::Lights::Node* node = lights->GetAllLights().begin(); node != lights->GetAllLights().end();
         node = node->GetNext())
    {
        Light* light = node->GetOwner();
        if (light->GetType() == kLightDirectional &&
            (brightest == nullptr || Brightness(*light) > Brightness(*brightest)))
            brightest = light;
    }
    return brightest;
}

// The cast is unchecked, so slot 20 must hold nothing but a RenderSettings; an empty slot gives
// null.
RenderSettings* GetRenderSettings() { return static_cast<RenderSettings*>(GetManagerFromContext(kRenderSettingsSlot)); }

// The active mode is a global that outlives the manager, so without a manager fog is reported as
// disabled rather than as the last scene left it.
int GetRenderSettingsFogMode() { return GetRenderSettings() != nullptr ? g_ActiveFogMode : kFogDisabled; }
