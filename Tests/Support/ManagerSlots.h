// The manager context slots (Runtime/Objects/ManagerContext.h) that tests
// plant their own managers in, numbered as the engine's managers use them.
#pragma once

inline constexpr int kPlayerSettingsSlot = 0;
inline constexpr int kTimeManagerSlot = 7;
inline constexpr int kResourceManagerSlot = 12;
