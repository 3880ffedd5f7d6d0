// Light: the scene component that lights renderers (spot, directional, point
// or area), its stored form with the upgrades of older data, the values it
// derives from its settings and transform, its light-manager membership and
// the per-light set-up the render loops call when they draw with it.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/Lighting/LightAttenuation.h"
#include "Runtime/Numerics/BitField.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/TexturePPtr.h"

class Flare;
struct ShaderPassContext;
template <>
inline const char* PPtr<Flare>::GetTypeString()
{
    return "PPtr<Flare>";
}

enum LightType : int32_t
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
    kLightArea = 3,
};

enum LightRenderMode : int32_t
{
    kLightRenderModeAuto = 0,
    kLightRenderModeImportant = 1,
    kLightRenderModeNotImportant = 2,
};

enum LightmappingMode : int32_t
{
    kLightmappingMixed = 1,
    kLightmappingBakedOnly = 2,
    kLightmappingRealtimeOnly = 4,
};

// How ComputeLightMatrix builds "_LightMatrix0".
enum LightMatrixKind : int32_t
{
    kLightMatrixSpot = 0,
    kLightMatrixPoint = 1,
    kLightMatrixDirectionalCookie = 2,
    kLightMatrixDirectional = 3,
};

// Indices of the five light keywords, the first entries of the registry.
enum LightKeyword : int32_t
{
    kLightKeywordSpot = 0,
    kLightKeywordDirectional = 1,
    kLightKeywordDirectionalCookie = 2,
    kLightKeywordPoint = 3,
    kLightKeywordPointCookie = 4,
    kLightKeywordCount = 5,
};

struct ShadowSettings
{
    static const char* GetTypeString() { return "ShadowSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // The initialisers are the defaults a light starts with and its Reset restores.
    void Reset() { *this = ShadowSettings(); }

    int32_t m_Type = 0;
    // -1: the current quality level's shadow resolution.
    int32_t m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_NormalBias = 0.4f;
};

class Light : public Behaviour
{
    DECLARE_OBJECT_CLASS(Light, Behaviour, 108, false)
public:
    Light(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Class callbacks: the transform-changed handler, the field rename.
    static void InitializeClass();

    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Drops every command buffer of the light's lists.
    void CleanupBeforeDestroy() override;
    void OnTransformChanged();
    // The command buffers run at each LightCommandEvent.
    CommandBufferEventLists& GetCommandBuffers() { return m_CommandBuffers; }
    const CommandBufferEventLists& GetCommandBuffers() const { return m_CommandBuffers; }

    LightType GetType() const { return static_cast<LightType>(m_Type); }
    void SetType(LightType type);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity);
    float GetRange() const { return m_Range; }
    void SetRange(float range);
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float angle);
    float GetCookieSize() const { return m_CookieSize; }
    void SetCookieSize(float size);
    int32_t GetCookie() const { return m_Cookie.GetInstanceID(); }
    void SetCookie(int32_t texture);
    int32_t GetFlare() const { return m_Flare.GetInstanceID(); }
    bool GetDrawHalo() const { return m_DrawHalo != 0; }
    void SetDrawHalo(bool drawHalo);
    LightRenderMode GetRenderMode() const { return static_cast<LightRenderMode>(m_RenderMode); }
    void SetRenderMode(LightRenderMode mode) { m_RenderMode = mode; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    int32_t GetLightmappingMode() const { return m_Lightmapping; }
    void SetLightmappingMode(int32_t mode) { m_Lightmapping = mode; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped != 0; }
    void SetActuallyLightmapped(bool lightmapped) { m_ActuallyLightmapped = lightmapped ? 1 : 0; }
    float GetBounceIntensity() const { return m_BounceIntensity; }
    void SetBounceIntensity(float intensity) { m_BounceIntensity = intensity; }
    const ShadowSettings& GetShadows() const { return m_Shadows; }
    void SetShadows(const ShadowSettings& shadows) { m_Shadows = shadows; }

    // Colour × intensity, linear in linear colour space; alpha never converted.
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetSpotProjectionScale() const { return m_SpotProjectionScale; }
    float GetSpotBoundingFactor() const { return m_SpotBoundingFactor; }
    int32_t GetEffectiveCookie() const { return m_EffectiveCookie; }
    LightMatrixKind GetLightMatrixKind() const { return m_LightMatrixKind; }
    LightKeyword GetLightKeyword() const { return m_LightKeyword; }
    const Matrix4x4f& GetWorldToLightMatrix() const { return m_WorldToLight; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // The light's local (0, 0, 1) axis in world space, from the cached matrix.
    Vector3f GetWorldForward() const
    {
        return Vector3f(m_WorldToLight.Get(2, 0), m_WorldToLight.Get(2, 1), m_WorldToLight.Get(2, 2));
    }

    int GetShadowResolution() const;
    // Whether the light reaches anything: zero-range local lights do not.
    bool HasLightVolume() const;
    int GetBakeLightmapping() const;

    void UpdateDerivedValues();
    // "_LightColor0" = final colour × fade; the effective cookie as "_LightTexture0".
    void SetShaderColorAndCookie(ShaderPassContext& context, float fade) const;
    void SetLightKeyword(ShaderPassContext& context) const;
    // Writes "_LightMatrix0" into `output`; a directional light without
    // cookie leaves it as it was.
    void ComputeLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& output) const;
    void BuildFixedFunctionLight(LightRecord& output) const;
    void SetFixedFunctionLight(int index, float fade);

    // The light manager's link.
    ListNode<Light>& GetListNode() { return m_ListNode; }

private:
    // The cached fixed-function light is stale; the derived values follow.
    void SettingsChanged();
    void RefreshTransformValues();
    // The spot's projection scale and bounding factor from its angle.
    void UpdateSpotValues();
    void UpdateCookieAndKind();
    bool IsActiveAndEnabled() const;
    void ReplaceNonFiniteSettings();

    ListNode<Light> m_ListNode{this};
    int32_t m_Type = kLightPoint;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    ShadowSettings m_Shadows;
    PPtr<Texture> m_Cookie;
    uint8_t m_DrawHalo = 0;
    uint8_t m_ActuallyLightmapped = 0;
    PPtr<Flare> m_Flare;
    int32_t m_RenderMode = kLightRenderModeAuto;
    BitField m_CullingMask{0xFFFFFFFFu};
    int32_t m_Lightmapping = kLightmappingRealtimeOnly;
    float m_BounceIntensity = 1.0f;

    Matrix4x4f m_WorldToLight;
    Vector3f m_WorldPosition{0.0f, 0.0f, 0.0f};
    ColorRGBAf m_FinalColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_SpotProjectionScale = 1.0f;
    float m_SpotBoundingFactor = 1.0f;
    int32_t m_EffectiveCookie = 0;
    LightMatrixKind m_LightMatrixKind = kLightMatrixDirectional;
    LightKeyword m_LightKeyword = kLightKeywordDirectional;
    LightRecord m_FixedFunctionLight;
    bool m_FixedFunctionLightValid = false;
    CommandBufferEventLists m_CommandBuffers{kLightCommandEventCount};
};

// Indices of the built-in vectors and matrices lights write, by name.
int LightBuiltinVectorIndex(const char* name);
int LightBuiltinMatrixIndex(const char* name);
