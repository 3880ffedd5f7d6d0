// The audio and video module: AudioModule, the IAudio the module's create
// callback installs, and the module's registration.
#pragma once

#include "Runtime/Interfaces/IAudio.h"

struct RuntimeCallbackRegistry;

class AudioModule final : public IAudio
{
public:
    void SetPause(bool pause) override;
    void SetApplicationPause(bool pause) override;
    void FixedUpdate() override;
    void Update() override;
    // The video slots reach the installed video textures, when there are any.
    void StopVideoTextures() override;
    void UpdateVideoTextures() override;
    void PauseVideoTextures() override;
    void VideoTextureHook1() override;
    void VideoTextureHook2() override;
    AudioClip* CreateAudioClipFromWWW(WWW* download, bool stream, bool compressed, int audioType) override;
    bool IsFormatSupportedByPlatform(const char* extension) override;
    FMOD::DSP* GetOrCreateDSP(AudioCustomFilter* filter) override;
    AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour* behaviour) override;
    void DestroyAudioCustomFilter(AudioCustomFilter* filter) override;
    FMOD::DSP* GetDSP(AudioCustomFilter* filter) override;
    int SetDSPBypass(FMOD::DSP* dsp, bool bypass) override;
    void AwakeFromLoad(int awakeMode) override;
};

// Puts the module's registration into its place in the built-in module list.
void InstallAudioModule();
// Three callbacks: one that does nothing, the module's create and its release.
void RegisterAudioModule(RuntimeCallbackRegistry& registry);
// Module create: a new AudioModule becomes the engine's IAudio and the
// script filters answer the filter-unit queries; release frees it and clears the slot.
void CreateAudioModule();
void ReleaseAudioModule();
