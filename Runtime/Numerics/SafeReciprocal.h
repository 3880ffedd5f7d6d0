// Small runtime helpers: a guarded reciprocal and this player's platform code.
#pragma once

// 1 / x when x is greater than 0.00001, else 1.
float SafeReciprocal(float x);

// The scripting API's platform enumeration value of this player.
constexpr int kRuntimePlatformThisPlayer = 8;
inline int GetRuntimePlatform() { return kRuntimePlatformThisPlayer; }
