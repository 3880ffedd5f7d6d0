// ProceduralTextureSystem: what textures and the loading code see of the
// procedural-texture service, which lives above them. The service installs
// itself while it runs; the getter answers null before and after.
#pragma once

class ProceduralTextureSystem
{
public:
    virtual ~ProceduralTextureSystem() = default;
    // A load operation's work starts (on the preload thread).
    virtual void NotifyLoadStarted() = 0;
    // True when every procedural material the current load created is done.
    virtual bool IsIdle() const = 0;
    // The main thread's step: uploads finished outputs; `stopping` while the
    // caller shuts down.
    virtual void UpdateMainThread(bool stopping) = 0;
    // Unloads every procedural texture from the device and uploads it again.
    virtual void ReloadAll() = 0;
    // The game time in seconds that animated materials follow.
    virtual void SetGameTime(float seconds) = 0;
};

ProceduralTextureSystem* GetProceduralTextureSystem();
void SetProceduralTextureSystem(ProceduralTextureSystem* system);
