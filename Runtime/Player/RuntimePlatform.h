// This player's value of the scripting API's platform enumeration.
#pragma once

constexpr int kRuntimePlatformThisPlayer = 8;
inline int GetRuntimePlatform() { return kRuntimePlatformThisPlayer; }
