/*
 * Turns the current quality level, the device's capabilities and a light's settings into the
 * shader keywords and values that draw shadows. The keyword setters edit a caller's keyword set
 * through one table of registry indices, while the cascade values go to the device's builtin
 * parameters, with the single-cascade keyword going to the pass context. SetShadowKeywords leaves
 * that last keyword alone, so a pass with cascades also needs SetCascadeShaderValues. The queries
 * read the quality level afresh on each call and treat a missing level as no shadows.
 */
#include "Runtime/Lighting/Shadows.h"

#include <limits>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Lighting/Light.h"

namespace
{
// The values index the table in ShadowKeywordIndices, so both have to keep the same order, and the
// count has to stay last because it sizes the table and bounds the loop in SetShadowsOff.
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
    // Function-local static: the names are registered on the first call, and later calls just read
    // the indices.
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
    if (enabled)
        keywords.Enable(index);
    else
        keywords.Disable(index);
}

// Null when there are no quality settings; callers have to check before reading the level.
const QualitySetting* CurrentLevel()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrentLevel() : nullptr;
}

bool IsOpenGLES2()
{
    // The device test comes first so that the device and its capabilities are not asked for when
    // there is none.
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
    // Soft and split-sphere keywords are written on or off on every call, so nothing carries over
    // from the light handled before.
    SetShadowKeyword(keywords, kShadowsSoft, shadowType == kShadowTypeSoft && softAllowed);
    const QualitySetting* level = CurrentLevel();
    const bool stableFit = level != nullptr && level->shadowProjection == kShadowProjectionStableFit;
    SetShadowKeyword(keywords, kShadowsSplitSpheres, stableFit && shadowType != 0 && lightType == kLightDirectional);
    // These five are cleared first because the branches below only turn on what applies. Without
    // this, a point light after a spot light would keep the depth keyword beside the cube one.
    for (ShadowKeyword keyword : {kShadowsOff, kShadowsDepth, kShadowsScreen, kShadowsCube, kShadowsNative})
        SetShadowKeyword(keywords, keyword, false);
    const bool native = GetDeviceCaps().hasNativeShadowMaps;
    // Exactly one of the screen, cube and depth keywords ends up set. Screen space wins over the
    // light type, and a point light outside it leaves the native keyword off.
    if (screenSpace)
    {
        SetShadowKeyword(keywords, kShadowsScreen, true);
        SetShadowKeyword(keywords, kShadowsNative, native && !GetDeviceCaps().isDesktopGL);
    }
    else if (lightType == kLightPoint)
        SetShadowKeyword(keywords, kShadowsCube, true);
    else
    {
        SetShadowKeyword(keywords, kShadowsDepth, true);
        SetShadowKeyword(keywords, kShadowsNative, native);
    }
}

bool AreShadowsPossible(bool requirePositiveDistance)
{
    const QualitySetting* level = CurrentLevel();
    // The device check also guards the capability reads that follow.
    if (level == nullptr || level->shadows == 0 || !IsGfxDevice())
        return false;
    const DeviceCaps& caps = GetDeviceCaps();
    if (caps.renderTextureCount <= 0 || !caps.hasRenderToCubemap || !caps.hasNativeShadowMaps || caps.npotRTLevel < 1)
        return false;
    return !requirePositiveDistance || level->shadowDistance > 0.0f;
}

// Says nothing about whether shadow maps can be rendered; AreShadowsPossible answers that
// separately. Without a device the quality level alone decides.
bool AreSoftShadowsAllowed()
{
    const QualitySetting* level = CurrentLevel();
    return !IsOpenGLES2() && level != nullptr && level->shadows > 1 && level->shadowDistance > 0.0f;
}

ShadowFadeValues GetShadowFadeValues(const Camera& camera)
{
    ShadowFadeValues values;
    values.shadowDistance = camera.GetShadowDistance();
    // The fade ends at the shadow distance itself, and the zero in w below marks it as measured
    // from the camera position.
    values.fadeDistance = values.shadowDistance;
    const Vector3f position = camera.GetPosition();
    values.centerAndType = Vector4f(position.x, position.y, position.z, 0.0f);
    return values;
}

Vector4f ComputeShadowFadeVector(const Camera& camera, float strength, float shadowDistance, float fadeDistance)
{
    // Written as negated comparisons so that NaN also lands here. Scale 0 and offset 1 give a fade
    // of 1 at every distance, which means fully faded.
    if (!(fadeDistance > 0.0f) || !(shadowDistance > 0.0f))
        return Vector4f(1.0f - strength, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
    // The fade is distance * scale + offset. With both distances 100, far 500 and strength 0.8 the
    // result is (0.2, 5, 0.05, -4), which gives 0 at distance 80 and 1 at distance 100.
    const float fadeLength = 0.2f * shadowDistance;
    return Vector4f(1.0f - strength, camera.GetFar() / shadowDistance, 1.0f / fadeLength,
                    -(fadeDistance - fadeLength) / fadeLength);
}

void SetCascadeShaderValues(const Matrix4x4f worldToShadow[kMaxShadowCascades], const ShadowCullInfo& info,
                            ShaderPassContext& context)
{
    // An index that stays -1 marks a parameter that was not found, and its value is then skipped.
    // The first matrix entry is never looked up, since the loops over matrices start at 1.
    struct Indices
    {
        int matrices[kMaxShadowCascades] = {-1, -1, -1, -1};
        int splitsNear = -1, splitsFar = -1, spheres[kMaxShadowCascades] = {-1, -1, -1, -1}, radii = -1, scales = -1;
    };
    // The name lookups run once, on the first call, and the indices are reused afterwards.
    static const Indices s_Indices = [] {
        Indices indices;
        const char* matrices[] = {"moxel_World2Shadow1", "moxel_World2Shadow2", "moxel_World2Shadow3"};
        for (int i = 1; i < kMaxShadowCascades; ++i)
            FindBuiltinMatrix(matrices[i - 1], &indices.matrices[i]);
        FindBuiltinVector("_LightSplitsNear", &indices.splitsNear);
        FindBuiltinVector("_LightSplitsFar", &indices.splitsFar);
        const char* spheres[] = {"moxel_ShadowSplitSpheres0", "moxel_ShadowSplitSpheres1", "moxel_ShadowSplitSpheres2",
                                 "moxel_ShadowSplitSpheres3"};
        for (int i = 0; i < kMaxShadowCascades; ++i)
            FindBuiltinVector(spheres[i], &indices.spheres[i]);
        FindBuiltinVector("moxel_ShadowSplitSqRadii", &indices.radii);
        FindBuiltinVector("moxel_ShadowCascadeScales", &indices.scales);
        return indices;
    }();
    BuiltinShaderValues& values = GetGfxDevice().GetBuiltinParamValues();
    const auto setVector = [&values](int index, const Vector4f& value) {
        if (index >= 0)
            values.SetVector(index, value);
    };
    for (int i = 1; i < kMaxShadowCascades; ++i)
        if (s_Indices.matrices[i] >= 0)
            values.SetMatrix(s_Indices.matrices[i], worldToShadow[i]);
    // Five distances bound four cascades, cascade i reaching from d[i] to d[i + 1]. Distances 0,
    // 10, 25, 50, 100 give near (0, 10, 25, 50) and far (10, 25, 50, 100).
    const float* d = info.splitDistances;
    setVector(s_Indices.splitsNear, Vector4f(d[0], d[1], d[2], d[3]));
    setVector(s_Indices.splitsFar, Vector4f(d[1], d[2], d[3], d[4]));
    for (int i = 0; i < kMaxShadowCascades; ++i)
        setVector(s_Indices.spheres[i], info.cascadeSpheres[i]);
    setVector(s_Indices.radii, Vector4f(info.cascadeSpheres[0].w, info.cascadeSpheres[1].w, info.cascadeSpheres[2].w,
                                        info.cascadeSpheres[3].w));
    // The length of the first column is how far one world unit along x reaches in shadow space.
    // The small addend keeps the divisions below finite when a cascade's matrix is all zeros.
    const auto firstColumnLength = [](const Matrix4x4f& m) {
        return Magnitude(Vector3f(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0))) + 1e-6f;
    };
    const float first = firstColumnLength(worldToShadow[0]);
    // Each scale is relative to the first cascade: column lengths of 0.1 and 0.05 give the second
    // a scale of about 2.
    setVector(s_Indices.scales,
              Vector4f(1.0f, first / firstColumnLength(worldToShadow[1]), first / firstColumnLength(worldToShadow[2]),
                       first / firstColumnLength(worldToShadow[3])));
    SetShadowKeyword(context.keywords, kShadowsSingleCascade, info.cascadeCount < 2);
}
