// Internal calls of MoxelEngine.PlayerPrefs over the host's preference store.
#pragma once

void RegisterPlayerPrefsBindings();
