// The light's stored form and its upgrades, its defaults and repairs, the
// values derived from its settings and transform, and its device set-up.
#include "Runtime/Lighting/Light.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/LightManager.h"
#include "Runtime/Lighting/LightingSceneHooks.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
// Loads, repairs and caches a light's settings and feeds them to the device. Serialized fields are
// the source; the final colour, spot factors, effective cookie, matrix kind and keyword are
// derived by UpdateDerivedValues, and the world position and matrix are copied from the transform.
// Drawing code reads these caches, so a change to a source field must be followed by the matching
// refresh. The fixed-function record is cached separately behind a valid flag and rebuilt on its
// next use. Optional hooks and camera services are tested for null before each call.
constexpr int kCubemapClassID = 89;
constexpr ColorRGBAf kDefaultColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kDefaultIntensity = 1.0f;
constexpr float kDefaultRange = 10.0f;
constexpr float kDefaultSpotAngle = 30.0f;
constexpr float kDefaultCookieSize = 10.0f;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
const char* const kLightKeywordNames[kLightKeywordCount] = {"SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT",
                                                            "POINT_COOKIE"};

// The cast relies on the handler being registered for the light's own class ID.
void HandleLightTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Light*>(receiver)->OnTransformChanged();
}

int LightTexturePropertyID()
{
    static const int s_LightTexture0 = GetPropertyNameIndex("_LightTexture0");
    return s_LightTexture0;
}

bool IsFinite(const ColorRGBAf& color)
{
    return std::isfinite(color.r) && std::isfinite(color.g) && std::isfinite(color.b) && std::isfinite(color.a);
}

// Without a transform the light faces along +Z, the same axis an unrotated transform would give.
Vector3f ForwardAxis(const Transform* transform)
{
    return transform != nullptr ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f))
                                : Vector3f(0.0f, 0.0f, 1.0f);
}

Transform* LightTransform(const Light& light)
{
    Moxel::GameObject* gameObject = light.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
}

void UpdateLightEffects(Light& light, bool activeAndEnabled)
{
    const LightingSceneHooks& hooks = GetLightingSceneHooks();
    if (hooks.updateLightEffects != nullptr)
        hooks.updateLightEffects(light, activeAndEnabled);
}
}  // namespace

LightingSceneHooks& GetLightingSceneHooks()
{
    // Constant-initialised, so a class initialized from any static
    // initialiser finds it zeroed.
    static constinit LightingSceneHooks s_Hooks;
    return s_Hooks;
}

template <class TransferFunction>
void ShadowSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Type, "m_Type", kMetaScriptVisible);
    TRANSFER(m_Resolution);
    TRANSFER(m_Strength);
    TRANSFER(m_Bias);
    TRANSFER(m_NormalBias);
}

Light::Light(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    // These presets matter for an area light, whose record build leaves position, direction and
    // padding untouched.
    m_WorldToLight.SetIdentity();
    m_FixedFunctionLight.position[2] = 0.0f;
    m_FixedFunctionLight.spotDirection[2] = 1.0f;
    m_FixedFunctionLight.color[3] = 1.0f;
    m_FixedFunctionLight.type = kLightDirectional;
}

void Light::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleLightTransformChanged,
                                              kMessageIntParameter);
    // Data stored under the first name is read into the field that Transfer calls
    // m_BounceIntensity.
    RegisterFieldRename("Light", "m_IndirectIntensity", "m_BounceIntensity");
    for (const char* name : kLightKeywordNames)
        ShaderKeywordRegistry::GetOrCreate(name);
    InstallCameraLightCulling();
}

template <class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(6);
    transfer.Transfer(m_Type, "m_Type", kMetaScriptVisible);
    transfer.Transfer(m_Color, "m_Color", kMetaScriptVisible);
    TRANSFER(m_Intensity);
    transfer.Transfer(m_Range, "m_Range", kMetaScriptVisible);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", kMetaScriptVisible);
    // Data of version 2 or older carries no cookie size. It is derived from the spot angle, so
    // that field must be read first: an angle of 30 gives a size of 60.
    bool readsCookieSize = true;
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        readsCookieSize = !transfer.IsStoredVersionAtMost(2);
    if (readsCookieSize)
        TRANSFER(m_CookieSize);
    else
        m_CookieSize = m_SpotAngle * 2.0f;
    TRANSFER(m_Shadows);
    TRANSFER(m_Cookie);
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", kMetaBoolean | kMetaScriptVisible);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped", kMetaBoolean | kMetaNotAnimatable | kMetaHidden);
    // The one-byte flags above would leave the next field unaligned in the stream, so the padding
    // is part of the stored layout.
    transfer.Align();
    TRANSFER(m_Flare);
    TRANSFER(m_RenderMode);
    TRANSFER(m_CullingMask);
    TRANSFER(m_Lightmapping);
    TRANSFER(m_BounceIntensity);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // Intensities up to version 5 are doubled. In linear colour space the result is also moved
        // to gamma space, because UpdateDerivedValues converts intensity times colour back to
        // linear; a white light stored at 0.5 ends up with a linear brightness of 1.
        if (transfer.IsStoredVersionAtMost(5))
        {
            m_Intensity *= 2.0f;
            if (IsActiveColorSpaceLinear())
                m_Intensity = LinearToGammaSpace(m_Intensity);
        }
    }
}

IMPLEMENT_OBJECT_TRANSFERS(Light)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Light);

void Light::Reset()
{
    Super::Reset();
    m_Type = kLightPoint;
    m_Color = kDefaultColor;
    m_Intensity = kDefaultIntensity;
    m_Range = kDefaultRange;
    m_SpotAngle = kDefaultSpotAngle;
    m_CookieSize = kDefaultCookieSize;
    m_Shadows.Reset();
    m_DrawHalo = 0;
    m_RenderMode = kLightRenderModeAuto;
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    m_Lightmapping = kLightmappingRealtimeOnly;
    m_BounceIntensity = 1.0f;
    // Only the spot factors are refreshed here; the final colour, cookie and keyword follow with
    // the next UpdateDerivedValues, from AwakeFromLoad or a setter.
    UpdateSpotValues();
}

void Light::ReplaceNonFiniteSettings()
{
    // NaN or infinite values from data would reach the light matrix, the
    // attenuation and the importance sort, whose ordering NaN breaks.
    if (!IsFinite(m_Color))
        m_Color = kDefaultColor;
    if (!std::isfinite(m_Intensity))
        m_Intensity = kDefaultIntensity;
    if (!std::isfinite(m_Range))
        m_Range = kDefaultRange;
    if (!std::isfinite(m_SpotAngle))
        m_SpotAngle = kDefaultSpotAngle;
    if (!std::isfinite(m_CookieSize))
        m_CookieSize = kDefaultCookieSize;
}

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    const CameraServices& services = GetCameraServices();
    if (m_Cookie.GetInstanceID() != 0)
    {
        TextureShape shape;
        const bool known = services.textureShape != nullptr && services.textureShape(m_Cookie.GetInstanceID(), shape);
        const bool isCubemap = known && shape.classID == kCubemapClassID;
        // A point light needs a cubemap and every other type must not have one, so the cookie is
        // dropped when the two tests disagree. A texture whose shape cannot be queried is kept.
        if (known && (m_Type == kLightPoint) != isCubemap)
            m_Cookie.SetInstanceID(0);
        else if (known && m_Type == kLightSpot && shape.dataWidth != shape.dataHeight)
        {
            LogMessage("Spotlight cookies must be square (width and height must be equal)", 0, "", 0, kLogModeError,
                       GetInstanceID());
            m_Cookie.SetInstanceID(0);
        }
    }
    m_Type = std::clamp<int32_t>(m_Type, kLightSpot, kLightArea);
    const bool singleKnownBit = m_Lightmapping == kLightmappingMixed || m_Lightmapping == kLightmappingBakedOnly ||
                                m_Lightmapping == kLightmappingRealtimeOnly;
    // Any other value, including a combination of several modes, falls back to realtime.
    if (!singleKnownBit)
        m_Lightmapping = kLightmappingRealtimeOnly;
    // Must come before the limits below: comparisons with NaN are false, so std::max(NaN, 0.0f)
    // returns NaN.
    ReplaceNonFiniteSettings();
    m_Range = std::max(m_Range, 0.0f);
    // Keeps the half angle between 0.5 and 89.5 degrees, where neither the sine nor the cosine
    // that UpdateSpotValues divides by is 0.
    m_SpotAngle = std::max(std::min(m_SpotAngle, 179.0f), 1.0f);
    m_CookieSize = std::max(m_CookieSize, 0.0f);
    m_Shadows.m_Bias = std::clamp(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_NormalBias = std::clamp(m_Shadows.m_NormalBias, 0.0f, 3.0f);
}

bool Light::IsActiveAndEnabled() const { return GetEnabled() && IsActive(); }

// Without a transform the previous matrix and position stay. The matrix leaves out scale, so range
// and cookie size are measured in world units.
void Light::RefreshTransformValues()
{
    if (const Transform* transform = LightTransform(*this))
    {
        m_WorldToLight = transform->GetWorldToLocalMatrixNoScale();
        m_WorldPosition = transform->GetPosition();
    }
}

void Light::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if ((awakeMode & 1) == 0 && IsActiveAndEnabled())
        RefreshTransformValues();
    // Loading may have changed type, range or angle, which the cached record contains;
    // UpdateDerivedValues does not clear the flag itself.
    m_FixedFunctionLightValid = false;
    UpdateDerivedValues();
}

void Light::AddToManager()
{
    // OnTransformChanged skips this refresh for lights outside the manager, so a move made
    // meanwhile is picked up here, before the light is added.
    RefreshTransformValues();
    if (LightManager* manager = GetLightManager())
        manager->AddLight(*this);
    UpdateLightEffects(*this, true);
}

void Light::RemoveFromManager()
{
    if (LightManager* manager = GetLightManager())
        manager->RemoveLight(*this);
    UpdateLightEffects(*this, false);
}

void Light::CleanupBeforeDestroy()
{
    // The buffers are released while the light is still whole, before the base class tears down
    // its part.
    RemoveAllCommandBuffers(m_CommandBuffers);
    Super::CleanupBeforeDestroy();
}

void Light::OnTransformChanged()
{
    // A light outside the manager only loses its cached record; its position and matrix wait for
    // AddToManager.
    if (IsAddedToManager())
    {
        RefreshTransformValues();
        UpdateDerivedValues();
    }
    m_FixedFunctionLightValid = false;
}

// Shared tail of the setters whose field enters the fixed-function record or the final colour. The
// setters store the value as given; the limits are applied in CheckConsistency.
void Light::SettingsChanged()
{
    m_FixedFunctionLightValid = false;
    UpdateDerivedValues();
}

void Light::SetType(LightType type)
{
    m_Type = type;
    SettingsChanged();
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    SettingsChanged();
}

void Light::SetIntensity(float intensity)
{
    m_Intensity = intensity;
    SettingsChanged();
}

void Light::SetRange(float range)
{
    m_Range = range;
    SettingsChanged();
}

void Light::SetSpotAngle(float angle)
{
    m_SpotAngle = angle;
    SettingsChanged();
}

// Nothing cached depends on the size: ComputeLightMatrix reads it on each call.
void Light::SetCookieSize(float size) { m_CookieSize = size; }

void Light::SetCookie(int32_t texture)
{
    m_Cookie.SetInstanceID(texture);
    // The fixed-function record holds no cookie, so it stays valid.
    UpdateDerivedValues();
}

void Light::SetDrawHalo(bool drawHalo)
{
    m_DrawHalo = drawHalo ? 1 : 0;
    UpdateDerivedValues();
}

void Light::UpdateDerivedValues()
{
    const bool linear = IsActiveColorSpaceLinear();
    const float channels[3] = {m_Color.r, m_Color.g, m_Color.b};
    float lit[3];
    for (int channel = 0; channel < 3; ++channel)
    {
        // Intensity is multiplied in before the conversion to linear, so in linear space doubling
        // it more than doubles the light. Intensity 2 with a channel of 0.5 gives 1, which
        // converts to 1. Alpha skips the conversion.
        lit[channel] = m_Intensity * channels[channel];
        if (linear)
            lit[channel] = GammaToLinearSpace(lit[channel]);
    }
    m_FinalColor = ColorRGBAf{lit[0], lit[1], lit[2], m_Intensity * m_Color.a};
    UpdateSpotValues();
    UpdateCookieAndKind();
}

void Light::UpdateSpotValues()
{
    const float halfAngle = m_SpotAngle * 0.5f * kDegreesToRadians;
    // The cotangent of the half angle: a 30 degree spot gives cot 15 = 3.732 here and 1 / cos 15 =
    // 1.035 for the bounding factor.
    m_SpotProjectionScale = std::cos(halfAngle) / std::sin(halfAngle);
    m_SpotBoundingFactor = 1.0f / std::cos(halfAngle);
}

void Light::UpdateCookieAndKind()
{
    const int32_t cookie = m_Cookie.GetInstanceID();
    switch (m_Type)
    {
        case kLightPoint: {
            const CameraServices& services = GetCameraServices();
            const int32_t attenuation =
                services.builtinAttenuationTexture != nullptr ? services.builtinAttenuationTexture() : 0;
            // The built-in attenuation texture stands in for a missing cookie, but the keyword
            // follows the light's own cookie, so the plain point variant is chosen with that
            // texture bound.
            m_EffectiveCookie = cookie != 0 ? cookie : attenuation;
            m_LightMatrixKind = kLightMatrixPoint;
            m_LightKeyword = cookie != 0 ? kLightKeywordPointCookie : kLightKeywordPoint;
            break;
        }
        case kLightDirectional:
            m_EffectiveCookie = cookie;
            m_LightMatrixKind = cookie != 0 ? kLightMatrixDirectionalCookie : kLightMatrixDirectional;
            m_LightKeyword = cookie != 0 ? kLightKeywordDirectionalCookie : kLightKeywordDirectional;
            break;
        case kLightSpot: {
            const LightingSceneHooks& hooks = GetLightingSceneHooks();
            // The scene's cookie is asked for only while the light is active and enabled, and it
            // is used only when the light has none of its own.
            const int32_t sceneCookie = hooks.spotCookie != nullptr && IsActiveAndEnabled() ? hooks.spotCookie() : 0;
            m_EffectiveCookie = cookie != 0 ? cookie : sceneCookie;
            m_LightMatrixKind = kLightMatrixSpot;
            m_LightKeyword = kLightKeywordSpot;
            break;
        }
        // An area light keeps the cookie, matrix kind and keyword it had.
        default:
            break;
    }
}

int Light::GetShadowResolution() const
{
    // -1 means that the light has no resolution of its own and follows the current quality level;
    // without one the result is 0.
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    const QualitySettings* quality = GetQualitySettings();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrentLevel() : nullptr;
    return level != nullptr ? level->shadowResolution : 0;
}

bool Light::HasLightVolume() const
{
    // A spot or point light with almost no range, or a spot with almost no angle, encloses
    // nothing. Directional and area lights always pass.
    switch (m_Type)
    {
        case kLightSpot:
            return m_Range >= 0.001f && m_SpotAngle >= 0.001f;
        case kLightPoint:
            return m_Range >= 1e-8f;
        default:
            return true;
    }
}

// Area lights count as baked whatever mode is stored.
int Light::GetBakeLightmapping() const { return m_Type == kLightArea ? kLightmappingBakedOnly : m_Lightmapping; }

void Light::SetShaderColorAndCookie(ShaderPassContext& context, float fade) const
{
    static const int s_LightColor0 = LightBuiltinVectorIndex("_LightColor0");
    // The fade scales alpha as well, unlike SetFixedFunctionLight, which fixes alpha at 1.
    GetGfxDevice().GetBuiltinParamValues().SetVector(
        s_LightColor0,
        Vector4f(m_FinalColor.r * fade, m_FinalColor.g * fade, m_FinalColor.b * fade, m_FinalColor.a * fade));
    const CameraServices& services = GetCameraServices();
    // With no effective cookie nothing is bound, and the texture property keeps its earlier value.
    if (m_EffectiveCookie != 0 && services.bindTexture != nullptr)
        services.bindTexture(context, LightTexturePropertyID(), m_EffectiveCookie);
}

void Light::SetLightKeyword(ShaderPassContext& context) const
{
    static const int s_Keywords[kLightKeywordCount] = {
        ShaderKeywordRegistry::GetOrCreate(kLightKeywordNames[0]),
        ShaderKeywordRegistry::GetOrCreate(kLightKeywordNames[1]),
        ShaderKeywordRegistry::GetOrCreate(kLightKeywordNames[2]),
        ShaderKeywordRegistry::GetOrCreate(kLightKeywordNames[3]),
        ShaderKeywordRegistry::GetOrCreate(kLightKeywordNames[4]),
    };
    // Keywords persist in the context from light to light, so all five are cleared first and
    // exactly one of them ends up enabled.
    for (int keyword : s_Keywords)
        context.keywords.Disable(keyword);
    context.keywords.Enable(s_Keywords[m_LightKeyword]);
}

// Writes the matrix from world space to the light's texture space. The plain directional kind
// leaves output unchanged, so the caller must pass an initialised matrix.
void Light::ComputeLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& output) const
{
    Matrix4x4f scale;
    switch (m_LightMatrixKind)
    {
        case kLightMatrixDirectionalCookie: {
            // A cookie size of 0 gives a zero scale, never an infinite one.
            const float inverseSize = m_CookieSize > 0.0f ? 1.0f / m_CookieSize : 0.0f;
            Matrix4x4f translate;
            translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
            scale.SetScale(Vector3f(inverseSize, inverseSize, 0.0f));
            // Applied right to left: into light space, scaled by the inverse size, then shifted to
            // centre the cookie. With size 10, a light-space x of 5 becomes 0.5 and then 1, the
            // cookie's edge; z collapses to 0.
            output = translate * scale * worldToLight;
            break;
        }
        case kLightMatrixPoint:
        case kLightMatrixSpot: {
            const float inverseRange = m_Range > 0.0f ? 1.0f / m_Range : 0.0f;
            // Distances become fractions of the range: 5 units away with range 10 gives a length
            // of 0.5. A range of 0 gives a zero scale.
            scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
            output = scale * worldToLight;
            if (m_LightMatrixKind == kLightMatrixSpot)
            {
                Matrix4x4f projection;
                projection.SetIdentity();
                // Makes w equal to z times twice the tangent of the half angle, so dividing by w
                // maps the cone to -0.5..0.5. For a 30 degree spot at z 1, the edge lies at x
                // 0.268 and w is 0.536, which gives 0.5. The range scale is uniform and cancels
                // out.
                projection.Get(3, 2) = 2.0f / m_SpotProjectionScale;
                projection.Get(3, 3) = 0.0f;
                output = projection * output;
            }
            break;
        }
        case kLightMatrixDirectional:
            break;
    }
}

void Light::BuildFixedFunctionLight(LightRecord& output) const
{
    output.type = m_Type;
    const Vector3f forward = ForwardAxis(LightTransform(*this));
    const float unitX[3] = {1.0f, 0.0f, 0.0f};
    switch (m_Type)
    {
        case kLightSpot:
            // The copies rely on the vector's components lying one after another in memory.
            std::memcpy(output.position, &m_WorldPosition.x, sizeof(output.position));
            // Serves as the fourth position component: 1 for a light with a position, 0 for a
            // directional one.
            output.pad0 = 1.0f;
            std::memcpy(output.spotDirection, &forward.x, sizeof(output.spotDirection));
            output.pad1 = 0.0f;
            output.spotAngle = m_SpotAngle;
            output.quadraticAttenuation = LightQuadraticAttenuation(m_Range);
            break;
        case kLightDirectional:
            std::memcpy(output.position, &forward.x, sizeof(output.position));
            output.pad0 = 0.0f;
            std::memcpy(output.spotDirection, unitX, sizeof(unitX));
            output.pad1 = 0.0f;
            // A negative angle marks a light without a cone; point lights use the same value.
            output.spotAngle = -1.0f;
            output.quadraticAttenuation = 0.0f;
            break;
        case kLightPoint:
            std::memcpy(output.position, &m_WorldPosition.x, sizeof(output.position));
            output.pad0 = 1.0f;
            std::memcpy(output.spotDirection, unitX, sizeof(unitX));
            output.pad1 = 0.0f;
            output.spotAngle = -1.0f;
            output.quadraticAttenuation = LightQuadraticAttenuation(m_Range);
            break;
        // Only type, colour and range are written for an area light.
        case kLightArea:
            break;
        default:
            LogMessage("Unsupported light type", 0, "", 0, kLogModeError, GetInstanceID());
            break;
    }
    std::memcpy(output.color, &m_FinalColor.r, sizeof(output.color));
    output.range = m_Range;
}

void Light::SetFixedFunctionLight(int index, float fade)
{
    // Building needs the transform's direction, so the result is kept until a setting or the
    // transform changes.
    if (!m_FixedFunctionLightValid)
    {
        BuildFixedFunctionLight(m_FixedFunctionLight);
        m_FixedFunctionLightValid = true;
    }
    // The fade goes into a copy, so it never builds up in the cached record when the same light is
    // set for several objects.
    LightRecord record = m_FixedFunctionLight;
    record.color[0] = m_FinalColor.r * fade;
    record.color[1] = m_FinalColor.g * fade;
    record.color[2] = m_FinalColor.b * fade;
    record.color[3] = 1.0f;
    GetGfxDevice().SetLight(index, record);
}

namespace
{
// A linear search with string compares, which is why callers keep the result in a static. A
// missing name asserts and yields 0, the index of the table's first entry.
int FindNameInTable(const char* (*nameAt)(int), int count, const char* name)
{
    for (int index = 0; index < count; ++index)
    {
        if (std::strcmp(nameAt(index), name) == 0)
            return index;
    }
    MOXEL_ASSERT_MSG(false, "a built-in entry lights write is missing from its table");
    return 0;
}
}  // namespace

int LightBuiltinVectorIndex(const char* name)
{
    return FindNameInTable(&GetBuiltinVectorName, kBuiltinVectorCount, name);
}

int LightBuiltinMatrixIndex(const char* name)
{
    return FindNameInTable(&GetBuiltinMatrixName, kBuiltinMatrixCount, name);
}

// At the full range the light falls to 1 / (1 + 25), about 0.04. Range 10 gives a factor of 0.25;
// range 0 gives 0, which means no falloff and avoids the division.
float LightQuadraticAttenuation(float range) { return range > 0.0f ? 25.0f / (range * range) : 0.0f; }

float LightAttenuationAt(const Light& light, float squaredDistance)
{
    // Takes the distance already squared: range 10 at distance 5 gives 1 / (1 + 0.25 * 25), about
    // 0.14.
    return 1.0f / (1.0f + LightQuadraticAttenuation(light.GetRange()) * squaredDistance);
}

// Here x is the squared distance divided by the squared range. The plain curve would stop at 1/26
// at the range, so from 0.64 (80% of the range) a linear factor brings it to 0: at x 0.82 that
// factor is 0.5, at 1 it is 0.
float LightAttenuateNormalized(float x)
{
    if (x > 1.0f)
        return 0.0f;
    const float attenuation = 1.0f / (1.0f + 25.0f * x);
    if (x < 0.64f)
        return attenuation;
    return attenuation * (1.0f - (x - 0.64f) / 0.36f);
}
