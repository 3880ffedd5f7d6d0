// RenderSettings: the scene's level manager (manager slot 20) for its
// rendering settings: the scene's current fog mode, which passes without a
// fog mode of their own follow (0 while scene fog is off), the fog switch,
// the ambient light and the skybox material of cameras without their own.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Objects/GameManager.h"

class RenderSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(RenderSettings, LevelGameManager, 104, false)
public:
    RenderSettings(MemLabelIdentifier label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Class callbacks: the light manager lives as long as the class.
    static void InitializeClass();
    static void CleanupClass();

    // The skybox material is left as it is.
    void Reset() override;

    int32_t GetFogMode() const { return m_FogMode; }
    void SetFogMode(int32_t mode) { m_FogMode = mode; }
    bool GetUseFog() const { return m_Fog; }
    // Cameras switch fog off and back on around what must not be fogged.
    void SetUseFog(bool fog) { m_Fog = fog; }

    // The intensity times the sky colour, on all four channels.
    ColorRGBAf GetAmbientLight() const;
    void SetAmbientSkyColor(const ColorRGBAf& color) { m_AmbientSkyColor = color; }
    void SetAmbientIntensity(float intensity) { m_AmbientIntensity = intensity; }

    // The instance ID of the scene's skybox material; 0 for none.
    int32_t GetSkyboxMaterial() const { return m_SkyboxMaterial; }
    void SetSkyboxMaterial(int32_t material) { m_SkyboxMaterial = material; }

    // The cookie (an instance ID) of spot lights without their own; 0 for none.
    int32_t GetSpotCookie() const { return m_SpotCookie; }
    void SetSpotCookie(int32_t texture) { m_SpotCookie = texture; }

private:
    int32_t m_FogMode = 0;
    bool m_Fog = false;
    ColorRGBAf m_AmbientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
    float m_AmbientIntensity = 1.0f;
    int32_t m_SkyboxMaterial = 0;
    int32_t m_SpotCookie = 0;
};

// Null while the scene's managers do not exist.
RenderSettings* GetRenderSettings();
// The current scene's fog mode; 0 without render settings.
int GetRenderSettingsFogMode();
