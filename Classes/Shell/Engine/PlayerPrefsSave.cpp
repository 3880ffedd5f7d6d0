#include "Classes/Shell/Engine/PlayerPrefsSave.h"

#include "Platform/Host/PlayerPrefs.h"

namespace
{
PlayerPrefsSaveFunction g_Save = &PlayerPrefs::Save;
}  // namespace

void SetPlayerPrefsSaveFunction(PlayerPrefsSaveFunction function)
{
    g_Save = function != nullptr ? function : &PlayerPrefs::Save;
}

bool SavePlayerPrefs() { return g_Save(); }
