#include "Runtime/Textures/TextureReload.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Textures/ProceduralTextureSystem.h"

namespace
{
template <class T>
DynamicArray<T*>& Registered()
{
    static DynamicArray<T*> registered(kMemTextureId);
    return registered;
}

template <class T>
void Register(T* item)
{
    DynamicArray<T*>& items = Registered<T>();
    if (item != nullptr && std::find(items.begin(), items.end(), item) == items.end())
        items.push_back(item);
}

template <class T>
void Unregister(T* item)
{
    DynamicArray<T*>& items = Registered<T>();
    T** found = std::find(items.begin(), items.end(), item);
    if (found == items.end())
        return;
    *found = items.back();
    items.pop_back();
}
}  // namespace

void RegisterLoadedTexture(ReloadableTexture* texture) { Register(texture); }
void UnregisterLoadedTexture(ReloadableTexture* texture) { Unregister(texture); }
void RegisterRenderTexture(ReleasableRenderTexture* texture) { Register(texture); }
void UnregisterRenderTexture(ReleasableRenderTexture* texture) { Unregister(texture); }

void ReloadAllTextures()
{
    for (ReloadableTexture* texture : Registered<ReloadableTexture>())
    {
        if (texture->IsProcedural())
            continue;
        texture->UnloadFromGfxDevice();
        texture->UploadToGfxDevice();
    }
    if (ProceduralTextureSystem* procedural = GetProceduralTextureSystem())
        procedural->ReloadAll();
}

void ReleaseAllRenderTextures(GfxDevice& device)
{
    device.SetActiveRenderTexture(nullptr);
    for (ReleasableRenderTexture* texture : Registered<ReleasableRenderTexture>())
        texture->ReleaseDeviceResources();
}
