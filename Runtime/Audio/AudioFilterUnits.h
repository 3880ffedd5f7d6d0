// The effect units that a game object's filter components give the audio
// source and the listener on it: built-in filters (classes derived from
// AudioFilter) and script filters (behaviours with a sample callback). The
// modules that hold those components install the queries; without them a
// component gives no unit.
#pragma once

#include "Runtime/Memory/DynamicArray.h"

class AudioSource;
namespace FMOD
{
class DSP;
}
namespace Moxel
{
class Component;
class GameObject;
}  // namespace Moxel

struct AudioFilterUnitQueries
{
    // The component's unit, made when missing and create is set; null for none.
    FMOD::DSP* (*builtInUnit)(Moxel::Component& filter, bool create) = nullptr;
    FMOD::DSP* (*scriptUnit)(Moxel::Component& behaviour, bool create) = nullptr;
    void (*releaseBuiltIn)(Moxel::Component& filter) = nullptr;
    void (*releaseScript)(Moxel::Component& behaviour) = nullptr;
    // The script filter a unit belongs to; null for a built-in filter's unit.
    void* (*scriptFilterOf)(FMOD::DSP* unit) = nullptr;
    // Who plays a script filter: a source without a clip or a listener, exclusively.
    bool (*isPlayedBySource)(void* filter) = nullptr;
    bool (*isHeldByListener)(void* filter) = nullptr;
    // The source that plays the filter, null when none does.
    void (*setPlayedBySource)(void* filter, AudioSource* source) = nullptr;
    void (*setHeldByListener)(void* filter, bool held) = nullptr;
};

void SetAudioFilterUnitQueries(const AudioFilterUnitQueries& queries);
const AudioFilterUnitQueries& GetAudioFilterUnitQueries();

// The unit of a built-in filter component; null for any other component.
FMOD::DSP* BuiltInFilterUnit(Moxel::Component& component, bool create);
// The units of the game object's components in component order: a built-in
// filter's, else a behaviour's script filter's.
void CollectFilterUnits(const Moxel::GameObject& gameObject, bool create, DynamicArray<FMOD::DSP*>& units);
void ReleaseFilterUnits(const Moxel::GameObject& gameObject);
void* ScriptFilterOf(FMOD::DSP* unit);
