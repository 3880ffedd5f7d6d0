// ProceduralTextureSystem: the background generator of procedural textures,
// absent on this platform, so the getter answers null and loads never wait
// for generated textures.
#pragma once

class ProceduralTextureSystem
{
public:
    void NotifyLoadStarted() {}
    // True when every texture the running loads created is generated.
    bool IsIdle() const { return true; }
    void UpdateMainThread(bool /*stopping*/) {}
    // Unloads every procedural texture from the device and uploads it again.
    void ReloadAll() {}
};

inline ProceduralTextureSystem* GetProceduralTextureSystem() { return nullptr; }
