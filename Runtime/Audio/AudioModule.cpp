// The module interface over the audio manager, and the module's callbacks.
#include "Runtime/Audio/AudioModule.h"

#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioClipLegacyData.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/VideoTextureHooks.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"

namespace
{
AudioModule* g_AudioModule = nullptr;

void NoAudioModuleWork() {}
}  // namespace

// The IAudio slots here look the audio manager up again on each call and do nothing while it does
// not exist, so the engine may call them before the manager is created or after it is gone.
void AudioModule::SetPause(bool pause)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(pause);
}

void AudioModule::SetApplicationPause(bool pause)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetApplicationPause(pause);
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    // The manager runs first and the sound manager second, in the same frame. The sound manager is
    // asked for after the manager's own update and may be absent.
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    manager->Update();
    if (SoundManager* sounds = manager->GetSoundManager())
        sounds->Update();
}

// The video slots find their target through the installed hooks and not through the audio manager,
// so they work without a manager and do nothing until hooks are installed.
void AudioModule::StopVideoTextures()
{
    if (IVideoTextures* videoTextures = GetVideoTextureHooks())
        videoTextures->StopVideoTextures();
}

void AudioModule::UpdateVideoTextures()
{
    if (IVideoTextures* videoTextures = GetVideoTextureHooks())
        videoTextures->UpdateVideoTextures();
}

void AudioModule::PauseVideoTextures()
{
    if (IVideoTextures* videoTextures = GetVideoTextureHooks())
        videoTextures->PauseVideoTextures();
}

void AudioModule::VideoTextureHook1()
{
    if (IVideoTextures* videoTextures = GetVideoTextureHooks())
        videoTextures->VideoTextureHook1();
}

void AudioModule::VideoTextureHook2()
{
    if (IVideoTextures* videoTextures = GetVideoTextureHooks())
        videoTextures->VideoTextureHook2();
}

// A null download gives a null clip, so the caller has to test the result.
AudioClip* AudioModule::CreateAudioClipFromWWW(WWW* download, bool stream, bool compressed, int audioType)
{
    return download != nullptr ? AudioClip::CreateFromWWW(download, stream, compressed, audioType) : nullptr;
}

bool AudioModule::IsFormatSupportedByPlatform(const char* extension) { return IsSupportedAudioExtension(extension); }

FMOD::DSP* AudioModule::GetOrCreateDSP(AudioCustomFilter* filter)
{
    return filter != nullptr ? filter->GetOrCreateDSP() : nullptr;
}

// The filter is allocated under the audio memory label. DestroyAudioCustomFilter frees with the
// same label, so a filter made here has to be given back there.
AudioCustomFilter* AudioModule::CreateAudioCustomFilter(MonoBehaviour* behaviour)
{
    return LabelNewObject<AudioCustomFilter>(kMemAudioId, behaviour);
}

void AudioModule::DestroyAudioCustomFilter(AudioCustomFilter* filter) { LabelDeleteObject(filter, kMemAudioId); }

// Unlike GetOrCreateDSP, this asks for the unit without requesting a new one, so null can mean no
// filter or no unit yet.
FMOD::DSP* AudioModule::GetDSP(AudioCustomFilter* filter) { return filter != nullptr ? filter->GetDSP() : nullptr; }

// Returns the kit's result as a plain int; a null unit is answered here with the invalid handle
// code and never reaches the kit.
int AudioModule::SetDSPBypass(FMOD::DSP* dsp, bool bypass)
{
    if (dsp == nullptr)
        return FMOD_ERR_INVALID_HANDLE;
    return dsp->setBypass(bypass);
}

void AudioModule::AwakeFromLoad(int awakeMode)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AwakeFromLoad(awakeMode);
}

void InstallAudioModule() { SetBuiltinModuleRegistration(BuiltinModule::kAudio, &RegisterAudioModule); }

void RegisterAudioModule(RuntimeCallbackRegistry& registry)
{
    registry.RegisterModule(&NoAudioModuleWork, &CreateAudioModule, &ReleaseAudioModule);
}

void CreateAudioModule()
{
    // A second create without a release between would overwrite the pointer and lose the first
    // module.
    MOXEL_ASSERT_MSG(g_AudioModule == nullptr, "The audio module is created twice");
    g_AudioModule = LabelNewObject<AudioModule>(kMemAudioId);
    SetIAudio(g_AudioModule);
    AudioCustomFilter::InstallFilterUnitQueries();
}

// The engine's slot is cleared before the module is deleted, so GetIAudio does not hand out a
// freed object. If another IAudio has been installed meanwhile, it stays in place. Clearing the
// pointer at the end lets CreateAudioModule run again.
void ReleaseAudioModule()
{
    if (GetIAudio() == g_AudioModule)
        SetIAudio(nullptr);
    LabelDeleteObject(g_AudioModule, kMemAudioId);
    g_AudioModule = nullptr;
}
