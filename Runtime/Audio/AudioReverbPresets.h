// The reverb presets that reverb filters and reverb zones share: row 0
// switches the reverb off, rows 1 to 26 are the kit's environments in its
// order, and 27 is the user preset (the component's own values).
#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

constexpr int kAudioReverbPresetCount = 27;
constexpr int kAudioReverbUserPreset = 27;

// The preset's properties; preset must be below kAudioReverbPresetCount.
const FMOD_REVERB_PROPERTIES& GetAudioReverbPreset(int preset);
