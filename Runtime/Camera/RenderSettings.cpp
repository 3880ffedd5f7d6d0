// The render settings manager's fog, ambient light and skybox material, and
// its place in the manager context.
#include "Runtime/Camera/RenderSettings.h"

#include "Runtime/Camera/LightManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// GetRenderSettings casts whatever this slot holds without a type check, so the index must stay
// that of the render settings.
constexpr int kRenderSettingsSlot = 20;
}  // namespace

template <class TransferFunction> void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void RenderSettings::InitializeClass() { CreateLightManager(); }

void RenderSettings::CleanupClass() { DestroyLightManager(); }

void RenderSettings::Reset()
{
    Super::Reset();
    m_Fog = false;
    // The same colour and intensity as the member initialisers in the header; change both places
    // together.
    m_AmbientSkyColor = ColorRGBAf{0.212f, 0.227f, 0.259f, 1.0f};
    m_AmbientIntensity = 1.0f;
}

ColorRGBAf RenderSettings::GetAmbientLight() const
{
    const ColorRGBAf& sky = m_AmbientSkyColor;
    const float k = m_AmbientIntensity;
    // Nothing is clamped: at intensity 2 the default sky's red 0.212 becomes 0.424 and its alpha 1
    // becomes 2.
    return ColorRGBAf{sky.r * k, sky.g * k, sky.b * k, sky.a * k};
}

RenderSettings* GetRenderSettings() { return static_cast<RenderSettings*>(GetManagerFromContext(kRenderSettingsSlot)); }

int GetRenderSettingsFogMode()
{
    const RenderSettings* settings = GetRenderSettings();
    // Without settings the result is 0, the same value as for scene fog that is off.
    return settings != nullptr ? settings->GetFogMode() : 0;
}

IMPLEMENT_OBJECT_TRANSFERS(RenderSettings)
