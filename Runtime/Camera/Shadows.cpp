/*
 * Chooses the shadow shader keywords of a pass and computes the numbers that fade shadows out with
 * distance, from the current quality level, the device's capabilities and a camera. Both keyword
 * setters go through one shared table of registry indices, filled on first use. SetShadowsOff
 * resets the whole group, while SetShadowKeywords rewrites it for one light and leaves the
 * single-cascade keyword as it found it. RenderShadowMap answers null for every light.
 */
#include "Runtime/Camera/Shadows.h"

#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"

namespace
{
// The values index the table in ShadowKeywordIndices, so a new keyword needs an entry at the same
// position there, before kShadowKeywordCount.
enum ShadowKeyword : int
{
    kShadowsOff,
    kShadowsDepth,
    kShadowsScreen,
    kShadowsCube,
    kShadowsSoft,
    kShadowsSplitSpheres,
    kShadowsNative,
    kShadowsSingleCascade,
    kShadowKeywordCount,
};

const int* ShadowKeywordIndices()
{
    static const int s_Indices[kShadowKeywordCount] = {
        ShaderKeywordRegistry::GetOrCreate("SHADOWS_OFF"),
        ShaderKeywordRegistry::GetOrCreate("SHADOWS_DEPTH"),
        ShaderKeywordRegistry::GetOrCreate("SHADOWS_SCREEN"),
        ShaderKeywordRegistry::GetOrCreate("SHADOWS_CUBE"),
        ShaderKeywordRegistry::GetOrCreate("SHADOWS_SOFT"),
        ShaderKeywordRegistry::GetOrCreate("SHADOWS_SPLIT_SPHERES"),
        ShaderKeywordRegistry::GetOrCreate("SHADOWS_NATIVE"),
        ShaderKeywordRegistry::GetOrCreate("SHADOWS_SINGLE_CASCADE"),
    };
    return s_Indices;
}

void SetShadowKeyword(ShaderKeywordSet& keywords, ShadowKeyword keyword, bool enabled)
{
    const int index = ShadowKeywordIndices()[keyword];
    // Both branches write, so a keyword left on by an earlier light is switched off rather than
    // kept.
    if (enabled)
        keywords.Enable(index);
    else
        keywords.Disable(index);
}

const QualitySetting* CurrentLevel()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrentLevel() : nullptr;
}

bool IsOpenGLES2()
{
    // Without a device the && stops before the device or its capabilities are read, and the answer
    // is false.
    return IsGfxDevice() && (GetGfxDevice().GetRenderer() == kGfxRendererOpenGLES2 || GetDeviceCaps().isES2);
}
}  // namespace

void SetShadowsOff(ShaderKeywordSet& keywords)
{
    for (int keyword = 0; keyword < kShadowKeywordCount; ++keyword)
        SetShadowKeyword(keywords, static_cast<ShadowKeyword>(keyword), false);
    SetShadowKeyword(keywords, kShadowsOff, true);
}

void SetShadowKeywords(ShaderKeywordSet& keywords, int lightType, int shadowType, bool screenSpace, bool softAllowed)
{
    // A directional soft light in screen space, with soft shadows allowed and a stable-fit level,
    // ends with SOFT, SPLIT_SPHERES and SCREEN on.
    SetShadowKeyword(keywords, kShadowsSoft, shadowType == kShadowTypeSoft && softAllowed);
    const QualitySetting* level = CurrentLevel();
    const bool stableFit = level != nullptr && level->shadowProjection == kShadowProjectionStableFit;
    SetShadowKeyword(keywords, kShadowsSplitSpheres, stableFit && shadowType != 0 && lightType == kLightDirectional);
    // These are cleared first so that just one of depth, screen and cube is on afterwards, and an
    // earlier SetShadowsOff is undone.
    for (ShadowKeyword keyword : {kShadowsOff, kShadowsDepth, kShadowsScreen, kShadowsCube, kShadowsNative})
        SetShadowKeyword(keywords, keyword, false);
    const bool native = GetDeviceCaps().hasNativeShadowMaps;
    if (screenSpace)
    {
        SetShadowKeyword(keywords, kShadowsScreen, true);
        SetShadowKeyword(keywords, kShadowsNative, native && GetDeviceCaps().isGLES);
    }
    else if (lightType == kLightPoint)
        SetShadowKeyword(keywords, kShadowsCube, true);
    else
    {
        SetShadowKeyword(keywords, kShadowsDepth, true);
        SetShadowKeyword(keywords, kShadowsNative, native);
    }
}

bool AreShadowsPossible()
{
    const QualitySetting* level = CurrentLevel();
    return level != nullptr && level->shadowDistance > 0.0f;
}

bool AreSoftShadowsAllowed()
{
    const QualitySetting* level = CurrentLevel();
    return !IsOpenGLES2() && level != nullptr && level->shadows > 1 && level->shadowDistance > 0.0f;
}

ShadowFadeValues GetShadowFadeValues(const Camera& camera)
{
    ShadowFadeValues values;
    values.shadowDistance = camera.GetShadowDistance();
    // The two distances are equal here, and w stays 0 because the fade is measured from the
    // camera's position.
    values.fadeDistance = values.shadowDistance;
    const Vector3f position = camera.GetPosition();
    values.centerAndType = Vector4f(position.x, position.y, position.z, 0.0f);
    return values;
}

Vector4f ComputeShadowFadeVector(const Camera& camera, float strength, float shadowDistance, float fadeDistance)
{
    // Written as negated comparisons so that NaN also lands here, before the divisions by the
    // distances below.
    if (!(fadeDistance > 0.0f) || !(shadowDistance > 0.0f))
        return Vector4f(1.0f - strength, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
    // With both distances 100 the fade length is 20, the scale 0.05 and the offset -4: distance *
    // scale + offset is 0 at 80 and 1 at 100.
    const float fadeLength = 0.2f * shadowDistance;
    return Vector4f(1.0f - strength, camera.GetFar() / shadowDistance, 1.0f / fadeLength,
                    -(fadeDistance - fadeLength) / fadeLength);
}

RenderTexture* RenderShadowMap(const ShadowCullInfo& /*info*/, const VisibleLight& /*light*/,
                               const MinMaxAABB& /*receivers*/, ShaderPassContext& /*context*/,
                               Matrix4x4f /*worldToShadow*/[4])
{
    // The worldToShadow matrices are left unwritten, so a caller must not read them after a null.
    return nullptr;
}
