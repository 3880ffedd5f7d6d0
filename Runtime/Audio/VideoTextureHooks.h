// What the audio module asks of the video textures. Their classes stand in
// a library above the audio layer (they are textures), which installs this
// interface when its classes register; without it there are no video
// textures and the module's video slots do nothing.
#pragma once

class IVideoTextures
{
public:
    virtual ~IVideoTextures() = default;

    // Every texture: the frame flag cleared, then its update while playing.
    virtual void UpdateVideoTextures() = 0;
    virtual void PauseVideoTextures() = 0;
    // Every texture stopped, with its device unload and upload.
    virtual void StopVideoTextures() = 0;
    virtual void VideoTextureHook1() = 0;
    virtual void VideoTextureHook2() = 0;
};

void SetVideoTextureHooks(IVideoTextures* videoTextures);
// Null until the video texture library installs itself.
IVideoTextures* GetVideoTextureHooks();
