// The render settings manager's fog mode and its place in the manager context.
#include "Runtime/Camera/RenderSettings.h"

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
constexpr int kRenderSettingsSlot = 20;
}  // namespace

template <class TransferFunction> void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

RenderSettings* GetRenderSettings() { return static_cast<RenderSettings*>(GetManagerFromContext(kRenderSettingsSlot)); }

int GetRenderSettingsFogMode()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetFogMode() : 0;
}

IMPLEMENT_OBJECT_TRANSFERS(RenderSettings)
