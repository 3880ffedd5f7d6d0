// The internal calls of AudioListener (all static: the one listener is the
// audio output), AudioSource and the mixer classes. Clips, mixers, groups
// and snapshots cross as plain script objects.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"
#include "Runtime/InternalCalls/PropertyCalls.h"

namespace MoxelEngine::Calls::AudioListener
{
using ostrac::DeclaredCall;

// Pairs C++ and script signatures for sound output and for the path from a source to a mixer
// snapshot: the source gives its output group, the group gives its mixer, the mixer finds a
// snapshot by string, and TransitionTo acts on that snapshot. Each step hands on a plain Object,
// so the compiler does not notice one given to the wrong call. The listener calls take no object
// at all.
inline const DeclaredCall<void(float)> set_volume{"MoxelEngine.AudioListener::set_volume(System.Single)"};
inline const DeclaredCall<void(bool)> set_pause{"MoxelEngine.AudioListener::set_pause(System.Boolean)"};
}  // namespace MoxelEngine::Calls::AudioListener

// The volume is clamped to 0 to 1 by the engine.
#define MOXEL_AUDIO_SOURCE_PROPERTIES(Property) Property(AudioSource, volume, float, ByValue)

namespace MoxelEngine::Calls::AudioSource
{
// Applies the declaring macro to the list's single row, volume. The list takes the macro as a
// parameter, so the same row can serve another expansion.
MOXEL_AUDIO_SOURCE_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)

using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

// Pitch, and loop below, have a setter but no getter here, so neither can be read back through
// these calls.
inline const DeclaredCall<void(Object*, float)> set_pitch{"MoxelEngine.AudioSource::set_pitch(System.Single)"};
inline const DeclaredCall<Ref<Object>(Object*)> get_clip{"MoxelEngine.AudioSource::get_clip()"};
inline const DeclaredCall<void(Object*, Object*)> set_clip{"MoxelEngine.AudioSource::set_clip(MoxelEngine.AudioClip)"};
inline const DeclaredCall<void(Object*, bool)> set_loop{"MoxelEngine.AudioSource::set_loop(System.Boolean)"};
// The argument is unsigned, to match System.UInt64. A negative number converted to it wraps: -1
// becomes 18446744073709551615.
inline const DeclaredCall<void(Object*, uint64_t)> Play{"MoxelEngine.AudioSource::Play(System.UInt64)"};
inline const DeclaredCall<void(Object*)> Stop{"MoxelEngine.AudioSource::Stop()"};
// This string names the source as an argument while that of Stop leaves it out, yet both have the
// same C++ type with one Object*.
inline const DeclaredCall<void(Object*)> INTERNAL_CALL_Pause{
    "MoxelEngine.AudioSource::INTERNAL_CALL_Pause(MoxelEngine.AudioSource)"};
// The source comes first and the clip second, both as Object*.
inline const DeclaredCall<void(Object*, Object*, float)> PlayOneShot{
    "MoxelEngine.AudioSource::PlayOneShot(MoxelEngine.AudioClip,System.Single)"};
inline const DeclaredCall<Ref<Object>(Object*)> get_outputAudioMixerGroup{
    "MoxelEngine.AudioSource::get_outputAudioMixerGroup()"};
}  // namespace MoxelEngine::Calls::AudioSource

namespace MoxelEngine::Calls::AudioMixerGroup
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

inline const DeclaredCall<Ref<Object>(Object*)> get_audioMixer{"MoxelEngine.AudioMixerGroup::get_audioMixer()"};
}  // namespace MoxelEngine::Calls::AudioMixerGroup

namespace MoxelEngine::Calls::AudioMixer
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<Ref<Object>(Object*, String*)> FindSnapshot{
    "MoxelEngine.AudioMixer::FindSnapshot(System.String)"};
}  // namespace MoxelEngine::Calls::AudioMixer

namespace MoxelEngine::Calls::AudioMixerSnapshot
{
using ostrac::DeclaredCall;
using ostrac::Object;

inline const DeclaredCall<void(Object*, float)> TransitionTo{
    "MoxelEngine.AudioMixerSnapshot::TransitionTo(System.Single)"};
}  // namespace MoxelEngine::Calls::AudioMixerSnapshot
