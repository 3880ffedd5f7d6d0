// RenderSettings: the scene's level manager (manager slot 20) for its
// rendering settings; it holds the scene's current fog mode, which passes
// without a fog mode of their own follow (0 while scene fog is off).
#pragma once

#include <cstdint>

#include "Runtime/Objects/GameManager.h"

class RenderSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(RenderSettings, LevelGameManager, 104, false)
public:
    RenderSettings(MemLabelIdentifier label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    int32_t GetFogMode() const { return m_FogMode; }
    void SetFogMode(int32_t mode) { m_FogMode = mode; }

private:
    int32_t m_FogMode = 0;
};

// Null while the scene's managers do not exist.
RenderSettings* GetRenderSettings();
// The current scene's fog mode; 0 without render settings.
int GetRenderSettingsFogMode();
