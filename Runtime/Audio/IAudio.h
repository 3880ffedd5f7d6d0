// IAudio: what the engine core asks of the audio module, which installs it
// with its create callback (Runtime/Interfaces/ModuleInterfaces.h). Null while
// the module is not present.
#pragma once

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

protected:
    ~IAudio() = default;
};
