// What the player keeps of the module lists: the frame hooks of the shipped
// modules' classes, the audio list (whose manager's set-up reaches the
// scripts) and the placeholders of modules this build does not have.
#include "Runtime/Animation/Animation.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/mixer/AudioMixerSnapshot.h"
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/AudioScriptingHooks.h"
#include "Runtime/Player/CanvasHooks.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Player/LegacyAnimationUpdate.h"
#include "Runtime/Player/NavigationModule.h"
#include "Runtime/Player/PhysicsHooks.h"
#include "Runtime/Player/TextHooks.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/Video/BaseVideoTexture.h"
#include "Runtime/Video/WebCamTexture.h"

namespace
{
// Placeholder rows: they give names and numbers but no callbacks, so no terrain code is set up
// through them.
const ClassListEntry kTerrainClasses[] = {
    MOXEL_ASSET(TerrainData, 156, 130),
    MOXEL_BEHAVIOUR(Terrain, 218, 8),
    MOXEL_COMPONENT(Tree, 193, 2),
};

// Kept apart from the terrain list because it is published as a module of its own, under the name
// terrainphysics.
const ClassListEntry kTerrainPhysicsClasses[] = {
    MOXEL_COMPONENT(TerrainCollider, 154, 56),
};

// AudioManager's row carries the scripting hooks as its initialize and cleanup callbacks, so they
// are installed and removed together with the class. AudioMixer and BaseVideoTexture likewise pair
// an initialize with a cleanup; the other built rows have an initialize at most. WebCamTexture is
// spelled out because it names Texture as its base and registers through a separate function.
const ClassListEntry kAudioClasses[] = {
    MOXEL_BUILT_CLASS(AudioManager, &InstallAudioScriptingHooks, nullptr, &RemoveAudioScriptingHooks),
    MOXEL_BUILT_CLASS(AudioListener, &AudioListener::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioSource, &AudioSource::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioClip, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioBehaviour, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SampleClip, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioReverbFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioHighPassFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioChorusFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioReverbZone, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioEchoFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioLowPassFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioDistortionFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioFilter, &AudioFilter::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioMixer, &AudioMixer::InitializeClass, nullptr, &AudioMixer::CleanupClass),
    MOXEL_BUILT_CLASS(AudioMixerGroup, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioMixerSnapshot, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(BaseVideoTexture, &BaseVideoTexture::InitializeClass, nullptr, &BaseVideoTexture::CleanupClass),
    {WebCamTexture::kClassID, Texture::kClassID, nullptr, &RegisterWebCamTextureClass, nullptr, nullptr, nullptr},
};

// The name, the class list and a last field that is null for all three. The positions matter, as
// the pointer table below refers to these entries by index.
const ModuleDescriptor kPlayerListedModules[] = {
    {"terrain", ListOf(kTerrainClasses), nullptr},
    {"terrainphysics", ListOf(kTerrainPhysicsClasses), nullptr},
    {"audio", ListOf(kAudioClasses), nullptr},
};

// Exists because GetPlayerModuleLists hands out an array of pointers. It is filled by hand: a
// fourth module added above stays unseen until &kPlayerListedModules[3] is added here, since the
// reported count is taken from this table.
const ModuleDescriptor* const kPlayerModuleLists[] = {
    &kPlayerListedModules[0],
    &kPlayerListedModules[1],
    &kPlayerListedModules[2],
};

// The frame hooks of the shipped modules' classes.
const ClassHook kPlayerClassHooks[] = {
    {UI::Canvas::kClassID, &InstallCanvasHooks, &RemoveCanvasHooks},
    {Animation::kClassID, &InstallLegacyAnimationUpdate, &RemoveLegacyAnimationUpdate},
    {NavMeshSettings::kClassID, &InitializeNavMeshSettingsClass, &CleanupNavMeshSettingsClass},
    {PhysicsManager::kClassID, &InitializePhysicsWithHooks, &CleanupPhysicsWithHooks},
    {Font::kClassID, &InitializeFontWithHooks, &CleanupFontWithHooks},
};
}  // namespace

// Returns the table and writes its length, currently 3, to count. There is no terminating null
// entry, so callers must stop at count. The table is static and is not to be freed.
const ModuleDescriptor* const* GetPlayerModuleLists(int& count)
{
    count = static_cast<int>(sizeof(kPlayerModuleLists) / sizeof(kPlayerModuleLists[0]));
    return kPlayerModuleLists;
}

// Same contract for the class hooks, currently 5. Each entry pairs a class ID with an install and
// a remove function, so a hook added there needs both halves.
const ClassHook* GetPlayerClassHooks(int& count)
{
    count = static_cast<int>(sizeof(kPlayerClassHooks) / sizeof(kPlayerClassHooks[0]));
    return kPlayerClassHooks;
}
