// IAudio: what the engine core asks of the audio module, which installs it
// with its create callback (Runtime/Interfaces/ModuleInterfaces.h). Null while
// the module is not present.
#pragma once

class AudioCustomFilter;
class MonoBehaviour;
// A DSP unit of the audio kit, opaque to the engine.
class AudioDSP;

class IAudio
{
public:
    virtual void SetPause(bool pause) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    // Every video texture with a new frame uploads it.
    virtual void UpdateVideoTextures() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void VideoTexturesSceneChange() = 0;

    // The filter whose DSP calls the behaviour's OnAudioFilterRead.
    virtual AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour* behaviour) = 0;
    virtual AudioDSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) = 0;
    // Null while the filter has no DSP.
    virtual AudioDSP* GetDSPFromAudioCustomFilter(AudioCustomFilter* filter) = 0;
    // Null is ignored.
    virtual void DestroyAudioCustomFilter(AudioCustomFilter* filter) = 0;
    virtual void SetBypassOnDSP(AudioDSP* dsp, bool bypass) = 0;

protected:
    ~IAudio() = default;
};
