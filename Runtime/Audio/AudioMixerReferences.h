// The stored type names of references to the mixer classes, for headers
// that hold such references without the classes' definitions.
#pragma once

#include "Runtime/Serialize/PPtr.h"

class AudioMixer;
class AudioMixerGroup;
class AudioMixerSnapshot;
template <> inline const char* PPtr<AudioMixerGroup>::GetTypeString() { return "PPtr<AudioMixerGroup>"; }
template <> inline const char* PPtr<AudioMixer>::GetTypeString() { return "PPtr<AudioMixer>"; }
template <> inline const char* PPtr<AudioMixerSnapshot>::GetTypeString() { return "PPtr<AudioMixerSnapshot>"; }
