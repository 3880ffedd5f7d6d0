// The engine's own preferences over the player preferences store: truth
// values kept as the texts "yes" and "no", and the keys the engine reads.
// The store logs what it cannot do; reads then give the defaults.
#pragma once

#include <cstdint>
#include <string>

// True for exactly "yes", false for exactly "no", otherwise (other text, no
// text, no key) the default.
bool GetPrefBool(const std::string& key, bool defaultValue);
void SetPrefBool(const std::string& key, bool flag);

// The engine's keys; every other key is the game's.
extern const char* const kGraphicsQualityPrefKey;  // integer: the quality level chosen at start
extern const char* const kStatsDonePrefKey;        // "yes" once the hardware report was attempted
extern const char* const kVRModePrefKey;           // text: the virtual-reality device wanted
extern const char* const kStereo3DPrefKey;         // integer: stereo rendering on (1) or off

// The stored quality level, with the current one as the default, within the
// levels there are: a negative value selects 0, a value past the highest
// level selects the highest.
int32_t GetPreferredQualityLevel(int32_t currentLevel, int32_t levelCount);
// "oculus" unless another device is stored.
std::string GetVRModePref();
// 1 unless another value is stored.
int32_t GetStereo3DPref();
