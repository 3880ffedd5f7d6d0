// GraphicsSettings' reset and transfers.
#include "Runtime/GraphicsSettings/GraphicsSettings.h"

#include "Runtime/GraphicsSettings/GraphicsSettingsTransfer.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"

namespace
{
// Puts the modes of both deferred paths back to their default on a smart reset, and fetches the
// manager from its slot with an unchecked cast, which relies on that slot holding this class.
constexpr int kGraphicsSettingsSlot = 6;
}  // namespace

void GraphicsSettings::SmartReset()
{
    GlobalGameManager::SmartReset();
    m_Deferred.m_Mode = BuiltinShaderSettings::kDefaultMode;
    m_LegacyDeferred.m_Mode = BuiltinShaderSettings::kDefaultMode;
}

GraphicsSettings* GetGraphicsSettings()
{
    return static_cast<GraphicsSettings*>(GetManagerFromContext(kGraphicsSettingsSlot));
}

IMPLEMENT_OBJECT_TRANSFERS(GraphicsSettings)
