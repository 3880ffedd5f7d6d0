// IAudio: what the engine asks of the audio and video module, which installs
// it with its create callback (Runtime/Interfaces/ModuleInterfaces.h). Null
// while the module is not present; the player then skips every audio and
// video call. The slots keep their order.
#pragma once

class AudioClip;
class AudioCustomFilter;
class MonoBehaviour;
class WWW;
namespace FMOD
{
class DSP;
}

class IAudio
{
public:
    // The listener pause (AudioListener.pause).
    virtual void SetPause(bool pause) = 0;
    // The player's pause.
    virtual void SetApplicationPause(bool pause) = 0;
    // Once in every fixed step.
    virtual void FixedUpdate() = 0;
    // Once per frame in the player loop's audio phase.
    virtual void Update() = 0;
    // At player shutdown.
    virtual void StopVideoTextures() = 0;
    // Every video texture with a new frame uploads it, while the graphics device is valid.
    virtual void UpdateVideoTextures() = 0;
    // During a scene load.
    virtual void PauseVideoTextures() = 0;
    virtual void VideoTextureHook1() = 0;
    virtual void VideoTextureHook2() = 0;
    // Null when the download's data cannot start a sound.
    virtual AudioClip* CreateAudioClipFromWWW(WWW* download, bool stream, bool compressed, int audioType) = 0;
    virtual bool IsFormatSupportedByPlatform(const char* extension) = 0;
    // The DSP that calls the behaviour's OnAudioFilterRead, made when missing.
    virtual FMOD::DSP* GetOrCreateDSP(AudioCustomFilter* filter) = 0;
    virtual AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour* behaviour) = 0;
    // Null is ignored.
    virtual void DestroyAudioCustomFilter(AudioCustomFilter* filter) = 0;
    // Null while the filter has no DSP.
    virtual FMOD::DSP* GetDSP(AudioCustomFilter* filter) = 0;
    // The kit's result.
    virtual int SetDSPBypass(FMOD::DSP* dsp, bool bypass) = 0;
    // Re-applies the audio settings.
    virtual void AwakeFromLoad(int awakeMode) = 0;

protected:
    ~IAudio() = default;
};
