// RenderSettings: the scene's level manager (manager slot 20) for the look
// of the scene: fog, ambient light, the skybox material of cameras without
// their own, halo and flare strengths, the halo fall-off texture, the
// default spot cookie, the default reflection and the sun. It turns them
// into the device's ambient, built-in fog and ambient vectors, global fog
// keywords and the global "_LightTextureB0" and "_HaloFalloff" textures.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/EnumNames.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/SphericalHarmonicsL2.h"
#include "Runtime/Objects/GameManager.h"

class Light;

enum FogMode : int32_t
{
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3,
};
// The names the game's data writes the fog mode with.
inline constexpr ostrac::EnumValueName kFogModeNames[] = {
    {"Linear", kFogLinear}, {"Exponential", kFogExp}, {"ExponentialSquared", kFogExp2}};

enum AmbientMode : int32_t
{
    kAmbientSkybox = 0,
    kAmbientTrilight = 1,
    kAmbientTrilightAlternate = 2,
    kAmbientFlat = 3,
    kAmbientCustom = 4,
};

enum DefaultReflectionMode : int32_t
{
    kDefaultReflectionSkybox = 0,
    kDefaultReflectionCustom = 1,
};

class RenderSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(RenderSettings, LevelGameManager, 104, false)
public:
    static constexpr int kClassVersion = 6;

    RenderSettings(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Class callbacks: the light manager and the flare manager live as long
    // as the class.
    static void InitializeClass();
    static void CleanupClass();

    // The skybox material, the baked probes, the generated reflection and
    // the sun are left as they are.
    void Reset() override;
    void CheckConsistency() override;
    // Pushes the scene's constants; unless bit 0 of the mode is set, every
    // light refreshes its cookie, halo and flare.
    void AwakeFromLoad(int awakeMode) override;

    // The device ambient and the "moxel_Ambient*" vectors.
    void SetupAmbient() const;
    // The fog vectors, the engine's active fog mode and the fog keywords.
    void ApplyFog() const;
    // 0 without fog, else 1 - exp(-(density * distance)^2).
    float CalcFogFactor(float distance) const;
    // Rebuilds the runtime ambient probe from the mode and colours.
    void UpdateAmbientProbe();
    const SphericalHarmonicsL2& GetAmbientProbe() const { return m_RuntimeAmbientProbe; }

    bool GetUseFog() const { return m_Fog; }
    // Cameras switch fog off and back on around what must not be fogged.
    void SetUseFog(bool fog);
    int32_t GetFogMode() const { return m_FogMode; }
    void SetFogMode(int32_t mode);
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color);
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density);
    float GetLinearFogStart() const { return m_LinearFogStart; }
    void SetLinearFogStart(float start);
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFogEnd(float end);

    // The intensity times the sky colour, on all four channels.
    ColorRGBAf GetAmbientLight() const;
    const ColorRGBAf& GetAmbientSkyColor() const { return m_AmbientSkyColor; }
    void SetAmbientSkyColor(const ColorRGBAf& color);
    const ColorRGBAf& GetAmbientEquatorColor() const { return m_AmbientEquatorColor; }
    void SetAmbientEquatorColor(const ColorRGBAf& color);
    const ColorRGBAf& GetAmbientGroundColor() const { return m_AmbientGroundColor; }
    void SetAmbientGroundColor(const ColorRGBAf& color);
    float GetAmbientIntensity() const { return m_AmbientIntensity; }
    void SetAmbientIntensity(float intensity);
    int32_t GetAmbientMode() const { return m_AmbientMode; }
    void SetAmbientMode(int32_t mode);
    const SphericalHarmonicsL2& GetBakedAmbientProbe() const { return m_AmbientProbe; }
    void SetBakedAmbientProbe(const SphericalHarmonicsL2& linear, const SphericalHarmonicsL2& gamma);

    // The instance ID of the scene's skybox material; 0 for none.
    int32_t GetSkyboxMaterial() const { return m_SkyboxMaterial; }
    void SetSkyboxMaterial(int32_t material);

    float GetHaloStrength() const { return m_HaloStrength; }
    void SetHaloStrength(float strength) { m_HaloStrength = strength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    void SetFlareStrength(float strength) { m_FlareStrength = strength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    void SetFlareFadeSpeed(float speed) { m_FlareFadeSpeed = speed; }
    int32_t GetHaloTexture() const { return m_HaloTexture; }
    void SetHaloTexture(int32_t texture) { m_HaloTexture = texture; }

    // The cookie (an instance ID) of spot lights without their own; 0 for
    // none. An awake replaces one that does not resolve by the built-in one.
    int32_t GetSpotCookie() const { return m_SpotCookie; }
    void SetSpotCookie(int32_t texture) { m_SpotCookie = texture; }

    int32_t GetDefaultReflectionMode() const { return m_DefaultReflectionMode; }
    void SetDefaultReflectionMode(int32_t mode) { m_DefaultReflectionMode = mode; }
    int32_t GetDefaultReflectionResolution() const { return m_DefaultReflectionResolution; }
    void SetDefaultReflectionResolution(int32_t size) { m_DefaultReflectionResolution = size; }
    int32_t GetReflectionBounces() const { return m_ReflectionBounces; }
    void SetReflectionBounces(int32_t bounces) { m_ReflectionBounces = bounces; }
    float GetReflectionIntensity() const { return m_ReflectionIntensity; }
    void SetReflectionIntensity(float intensity) { m_ReflectionIntensity = intensity; }
    int32_t GetCustomReflection() const { return m_CustomReflection; }
    void SetCustomReflection(int32_t cubemap) { m_CustomReflection = cubemap; }
    int32_t GetGeneratedSkyboxReflection() const { return m_GeneratedSkyboxReflection; }

    // The stored sun when it is a loaded light, else the brightest
    // directional light of the light list, else null.
    Light* GetSun() const;
    void SetSun(int32_t light) { m_Sun = light; }

private:
    template <class TransferFunction>
    void UpgradeOldData(TransferFunction& transfer, ColorRGBAf oldAmbient);

    bool m_Fog = false;
    ColorRGBAf m_FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    int32_t m_FogMode = kFogExp2;
    float m_FogDensity = 0.01f;
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    ColorRGBAf m_AmbientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
    ColorRGBAf m_AmbientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
    ColorRGBAf m_AmbientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};
    float m_AmbientIntensity = 1.0f;
    // A new object starts flat, so the probe of its first Reset is the sky colour.
    int32_t m_AmbientMode = kAmbientFlat;
    int32_t m_SkyboxMaterial = 0;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    int32_t m_HaloTexture = 0;
    int32_t m_SpotCookie = 0;
    int32_t m_DefaultReflectionMode = 0;
    int32_t m_DefaultReflectionResolution = 128;
    int32_t m_ReflectionBounces = 1;
    float m_ReflectionIntensity = 1.0f;
    int32_t m_CustomReflection = 0;
    SphericalHarmonicsL2 m_AmbientProbe{};
    SphericalHarmonicsL2 m_AmbientProbeInGamma{};
    int32_t m_GeneratedSkyboxReflection = 0;
    int32_t m_Sun = 0;
    SphericalHarmonicsL2 m_RuntimeAmbientProbe{};
};

// Null while the scene's managers do not exist.
RenderSettings* GetRenderSettings();
// The fog mode the last ApplyFog made active (0 while scene fog is off);
// 0 without render settings.
int GetRenderSettingsFogMode();
