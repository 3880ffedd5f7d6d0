// The two hook lists a graphics reset runs: every release hook before the
// device's resources are rebuilt, every restore hook after. A module
// registers one hook in the first free entry of each list.
#pragma once

using GfxDeviceResetHook = void (*)();

constexpr int kGfxDeviceResetHookCount = 24;

// False, with a logged error, when every entry is taken.
bool RegisterGfxDeviceReleaseHook(GfxDeviceResetHook hook);
bool RegisterGfxDeviceRestoreHook(GfxDeviceResetHook hook);
void UnregisterGfxDeviceResetHooks(GfxDeviceResetHook release, GfxDeviceResetHook restore);
void RunGfxDeviceReleaseHooks();
void RunGfxDeviceRestoreHooks();
