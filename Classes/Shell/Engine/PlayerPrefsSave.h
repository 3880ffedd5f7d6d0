// Writing the player preferences to storage, as pausing and quitting do,
// through the preference store, which logs a failed write once and keeps the
// file on disk as it was.
#pragma once

using PlayerPrefsSaveFunction = bool (*)();

// Null restores the default: the store's Save.
void SetPlayerPrefsSaveFunction(PlayerPrefsSaveFunction function);
bool SavePlayerPrefs();
