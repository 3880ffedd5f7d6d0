// Grab textures taken from the temporary pool, filled from the current target
// and bound as global textures until the frame ends.
#include "Runtime/Shaders/Shadrix/GrabPass.h"

#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ScreenRects.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"

namespace GrabPass
{
namespace
{
// Copies the current render target into pooled textures and publishes them as global shader
// textures. Apply sizes the texture, then takes either the unnamed path, which replaces its
// texture on each call, or the named path, which looks for an entry by name ID and fills it once.
// Both paths share the state below, which EndOfFrame returns to the pool and Reset merely forgets.
struct NamedGrab
{
    int nameID;
    RenderTexture* texture;
};

RenderTexture* g_DefaultGrab = nullptr;
std::vector<NamedGrab>& NamedGrabs()
{
    static std::vector<NamedGrab> grabs;
    return grabs;
}

int GrabTextureNameID()
{
    // The name is looked up on the first call and the ID reused afterwards.
    static const int nameID = GetPropertyNameIndex("_GrabTexture");
    return nameID;
}

constexpr int kDepthArgument = 2;
constexpr int kGrabFilterMode = kTextureFilterBilinear;

RenderTexture* TakeTemporary(int width, int height, bool hdr)
{
    RenderBufferManager* pool = GetRenderBufferManager();
    if (pool == nullptr)
        return nullptr;
    RenderTexture* texture =
        pool->GetTempBuffer(width, height, kDepthArgument, hdr ? kRTFormatDefaultHDR : kRTFormatDefault, 0, 0, 1);
    if (texture != nullptr)
        texture->SetName("GrabPass Temp");
    return texture;
}

// Takes the pointer by reference so that the caller's copy is cleared too and cannot be released
// twice. It is cleared even when there is no pool.
void GiveBack(RenderTexture*& texture)
{
    if (texture != nullptr)
        if (RenderBufferManager* pool = GetRenderBufferManager())
            pool->ReleaseTempBuffer(texture);
    texture = nullptr;
}

void Fill(RenderTexture& texture, const Camera& camera)
{
    const RectInt pixels = RoundRectToRectInt(camera.GetRenderRectangle());
    texture.GrabFromCurrentTarget(pixels.x, pixels.y, pixels.width, pixels.height);
    texture.SetUVFlipped(false);
}

void Bind(RenderTexture* texture, int nameID)
{
    // After a failed allocation the global texture binding is left as it was.
    if (texture == nullptr)
        return;
    texture->SetFilterMode(kGrabFilterMode);
    SetGlobalShaderTexture(texture, nameID);
}
}  // namespace

void Apply(int grabTextureName)
{
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    int width = 0;
    int height = 0;
    if (const RenderTexture* active = RenderTexture::GetActive())
    {
        width = active->GetWidth();
        height = active->GetHeight();
    }
    else
    {
        const Rectf pixels = camera->GetCameraRect(true);
        // Adding a half before truncating rounds to the nearest pixel: 1279.6 becomes 1280.
        width = static_cast<int>(pixels.width + 0.5f);
        height = static_cast<int>(pixels.height + 0.5f);
    }
    if (grabTextureName == -1)
    {
        // The old texture goes back before a new one is requested, so at most one unnamed grab is
        // held at a time.
        GiveBack(g_DefaultGrab);
        g_DefaultGrab = TakeTemporary(width, height, camera->GetHDR());
        if (g_DefaultGrab != nullptr)
            Fill(*g_DefaultGrab, *camera);
        Bind(g_DefaultGrab, GrabTextureNameID());
        return;
    }
    for (NamedGrab& grab : NamedGrabs())
    {
        if (grab.nameID != grabTextureName)
            continue;
        if (grab.texture == nullptr)
        {
            // An earlier allocation failed: the entry takes the new texture
            // and is filled now, so later passes find it filled.
            grab.texture = TakeTemporary(width, height, camera->GetHDR());
            if (grab.texture != nullptr)
                Fill(*grab.texture, *camera);
        }
        Bind(grab.texture, grabTextureName);
        return;
    }
    RenderTexture* texture = TakeTemporary(width, height, camera->GetHDR());
    // The entry is stored even when the texture is null, so the next pass with this name retries
    // through the loop above instead of adding a second entry.
    NamedGrabs().push_back({grabTextureName, texture});
    if (texture != nullptr)
        Fill(*texture, *camera);
    Bind(texture, grabTextureName);
}

void EndOfFrame()
{
    GiveBack(g_DefaultGrab);
    for (NamedGrab& grab : NamedGrabs())
        GiveBack(grab.texture);
    NamedGrabs().clear();
}

// Drops the pointers without calling the pool; EndOfFrame here would release textures that no
// longer exist.
void Reset()
{
    g_DefaultGrab = nullptr;
    NamedGrabs().clear();
}

// Null also covers a named entry whose allocation failed.
RenderTexture* GetGrabTexture(int grabTextureName)
{
    if (grabTextureName == -1)
        return g_DefaultGrab;
    for (const NamedGrab& grab : NamedGrabs())
        if (grab.nameID == grabTextureName)
            return grab.texture;
    return nullptr;
}
}  // namespace GrabPass
