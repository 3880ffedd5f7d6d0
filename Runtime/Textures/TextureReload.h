// Reloading what textures keep on the graphics device after it lost its
// resources: loaded textures unload and upload again (procedural ones are
// left to their own system), and render textures release their device
// resources, to be recreated when next used.
#pragma once

class GfxDevice;

// A loaded texture as the reload sees it.
class ReloadableTexture
{
public:
    virtual ~ReloadableTexture() = default;
    virtual bool IsProcedural() const = 0;
    virtual void UnloadFromGfxDevice() = 0;
    virtual void UploadToGfxDevice() = 0;
};

// A render texture as the release sees it.
class ReleasableRenderTexture
{
public:
    virtual ~ReleasableRenderTexture() = default;
    virtual void ReleaseDeviceResources() = 0;
};

void RegisterLoadedTexture(ReloadableTexture* texture);
void UnregisterLoadedTexture(ReloadableTexture* texture);
void RegisterRenderTexture(ReleasableRenderTexture* texture);
void UnregisterRenderTexture(ReleasableRenderTexture* texture);

// Every loaded texture but the procedural ones, then the procedural system.
void ReloadAllTextures();
// No render texture is active afterwards; each released its resources.
void ReleaseAllRenderTextures(GfxDevice& device);
