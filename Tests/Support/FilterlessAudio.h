// An audio module for tests that care about the frame's audio calls only:
// every slot answers neutrally and it makes no custom filters, as a module
// without a DSP graph would.
#pragma once

#include "Runtime/Interfaces/IAudio.h"

class FilterlessAudio : public IAudio
{
public:
    void SetPause(bool) override {}
    void SetApplicationPause(bool) override {}
    void FixedUpdate() override {}
    void Update() override {}
    void StopVideoTextures() override {}
    void UpdateVideoTextures() override {}
    void PauseVideoTextures() override {}
    void VideoTextureHook1() override {}
    void VideoTextureHook2() override {}
    AudioClip* CreateAudioClipFromWWW(WWW*, bool, bool, int) override { return nullptr; }
    bool IsFormatSupportedByPlatform(const char*) override { return false; }
    FMOD::DSP* GetOrCreateDSP(AudioCustomFilter*) override { return nullptr; }
    AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour*) override { return nullptr; }
    void DestroyAudioCustomFilter(AudioCustomFilter*) override {}
    FMOD::DSP* GetDSP(AudioCustomFilter*) override { return nullptr; }
    int SetDSPBypass(FMOD::DSP*, bool) override { return 0; }
    void AwakeFromLoad(int) override {}
};
