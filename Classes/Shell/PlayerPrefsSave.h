// Writing the player preferences to storage, as pausing and quitting do. A
// failed write is logged once per failure and answered false; the file on
// disk keeps what it held.
#pragma once

using PlayerPrefsSaveFunction = bool (*)();

// Null restores the default: the store writes every change as it is made,
// so there is nothing left to write and the answer is true.
void SetPlayerPrefsSaveFunction(PlayerPrefsSaveFunction function);
bool SavePlayerPrefs();
