/*
 * Calls a replaceable save function, and setting null puts back the default one, so
 * SavePlayerPrefs can call it without a check.
 */
#include "Classes/Shell/PlayerPrefsSave.h"

#include "Runtime/Core/LogMessage.h"

namespace
{
bool NothingLeftToWrite() { return true; }

PlayerPrefsSaveFunction g_Save = &NothingLeftToWrite;
}  // namespace

void SetPlayerPrefsSaveFunction(PlayerPrefsSaveFunction function)
{
    g_Save = function != nullptr ? function : &NothingLeftToWrite;
}

bool SavePlayerPrefs()
{
    if (g_Save())
        return true;
    LogError("PlayerPrefs: the preferences could not be saved; the stored file keeps its previous contents.");
    return false;
}
