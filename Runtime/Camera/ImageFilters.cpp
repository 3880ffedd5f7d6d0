// A camera's image filter chains: the two lists in component order, the
// temporaries from the pool, and the running of a chain with its spare
// texture, the hand-over from HDR to LDR and the scene's depth kept for the
// final image.
#include "Runtime/Camera/ImageFilters.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ScreenRects.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"

namespace
{
constexpr char kNoRenderTexturesError[] =
    "can't use image filters (npot-RT are not supported or RT are disabled completely)";
constexpr int kFilterDepthFormat = 2;

// The chain being run; saved and restored around each run, so a filter that
// renders another camera runs that camera's chains inside its own.
struct ChainState
{
    // True only while a filter's target is prepared and its callback runs;
    // GetImageFilterTargetSurfaces offers the source's depth only then.
    bool insideFilter = false;
    RenderTexture* source = nullptr;
    RenderTexture* finalDestination = nullptr;
};

ChainState& CurrentChain()
{
    // One state serves every ImageFilters object, which is why Run has to put back what it found.
    static ChainState s_Chain;
    return s_Chain;
}

bool CanUseRenderTextures()
{
    const CameraServices& services = GetCameraServices();
    // Taking and returning are required together. Later code calls the release function without a
    // check, because a temporary can only exist once this test has passed.
    return services.getTemporaryTexture != nullptr && services.releaseTemporaryTexture != nullptr &&
           GetDeviceCaps().renderTextureCount > 0;
}

Object* AsObject(RenderTexture* texture)
{
    const CameraServices& services = GetCameraServices();
    if (texture == nullptr || services.textureInstanceID == nullptr)
        return nullptr;
    return Object::IDToPointer(services.textureInstanceID(*texture));
}

void TextureSize(const RenderTexture& texture, int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (GetCameraServices().renderTextureSize != nullptr)
        GetCameraServices().renderTextureSize(texture, width, height);
}

void TextureSurfaces(RenderTexture& texture, RenderSurfaceBase** color, RenderSurfaceBase** depth)
{
    *color = nullptr;
    *depth = nullptr;
    if (GetCameraServices().renderTextureSurfaces != nullptr)
        GetCameraServices().renderTextureSurfaces(texture, color, depth);
}

// -1 for a filter that is no component of a game object.
int ComponentIndex(const Object* filter)
{
    const auto* component = DynamicObjectCast<Moxel::Component>(const_cast<Object*>(filter));
    const Moxel::GameObject* owner = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    if (owner == nullptr)
        return -1;
    for (int i = 0; i < owner->GetComponentCount(); ++i)
        if (owner->GetComponentPtrAtIndex(i) == component)
            return i;
    // An index of -1 sorts such a filter ahead of all real components in Add.
    return -1;
}

// The device forgets what the destination held before a filter writes all
// of it; the source's depth, which the final image keeps, is left alone.
void DiscardBeforeFilter(RenderTexture* destination)
{
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    if (!GetImageFilterTargetSurfaces(destination, &color, &depth))
        return;
    GfxDevice& device = GetGfxDevice();
    // The back buffer's colour is never discarded, since it may hold what lies outside the area
    // being drawn.
    if (color != nullptr && !color->backBuffer)
        device.DiscardContents(color);
    RenderSurfaceBase* sourceColor = nullptr;
    RenderSurfaceBase* sourceDepth = nullptr;
    if (CurrentChain().source != nullptr)
        TextureSurfaces(*CurrentChain().source, &sourceColor, &sourceDepth);
    // When the final destination has been given the source's depth, the two pointers are equal and
    // the scene's depth survives the discard.
    const bool keep =
        CurrentChain().source != nullptr && (depth == sourceDepth || (depth != nullptr && depth->backBuffer));
    if (depth != nullptr && !keep)
        device.DiscardContents(depth);
}

// The final image keeps the scene's depth: the source's depth surface
// becomes the active one when the active depth surface matches it in size.
void HandOverDepth()
{
    const ChainState& chain = CurrentChain();
    if (chain.source == nullptr || chain.finalDestination == nullptr)
        return;
    RenderSurfaceBase* sourceColor = nullptr;
    RenderSurfaceBase* sourceDepth = nullptr;
    TextureSurfaces(*chain.source, &sourceColor, &sourceDepth);
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceBase* active = device.GetActiveRenderDepthSurface();
    // A depth surface can be bound beside the current colour target only if width, height and
    // sample count agree. Nothing is done either when it is already the active one.
    if (sourceDepth == nullptr || active == nullptr || active == sourceDepth || active->width != sourceDepth->width ||
        active->height != sourceDepth->height || active->samples != sourceDepth->samples)
        return;
    device.SetRenderTargets(SingleColorTargetSetup(device.GetActiveRenderColorSurface(0), sourceDepth));
}
}  // namespace

RenderTexture* GetImageEffectTemporary(bool depth, bool hdr, int antiAliasing)
{
    if (!CanUseRenderTextures())
        return nullptr;
    CameraTemporaryTextureDesc desc;
    // Without a current camera the description keeps its default size.
    if (const Camera* camera = GetRenderManager().GetCurrentCamera())
    {
        const RectInt pixels = RoundRectToRectInt(camera->GetCameraRect(true));
        desc.width = pixels.width;
        desc.height = pixels.height;
    }
    GfxDevice& device = GetGfxDevice();
    desc.depthBits = depth ? kFilterDepthFormat : 0;
    desc.format = hdr ? device.GetDefaultHDRRenderTextureFormat() : device.GetDefaultRenderTextureFormat();
    desc.antiAliasing = antiAliasing;
    desc.name = "ImageEffects Temp";
    return GetCameraServices().getTemporaryTexture(desc);
}

bool GetImageFilterTargetSurfaces(RenderTexture* destination, RenderSurfaceBase** color, RenderSurfaceBase** depth)
{
    GfxDevice& device = GetGfxDevice();
    // A null destination stands for the back buffer throughout the chain.
    if (destination == nullptr)
    {
        *color = device.GetBackBufferColorSurface();
        *depth = device.GetBackBufferDepthSurface();
        return true;
    }
    const CameraServices& services = GetCameraServices();
    // The texture is created on the device before its surfaces are asked for. On failure the
    // outputs are left unwritten, and Run skips the filter.
    if (services.createRenderTexture != nullptr && !services.createRenderTexture(*destination))
        return false;
    TextureSurfaces(*destination, color, depth);
    const ChainState& chain = CurrentChain();
    // Only the chain's final destination, and only during a filter, can take the source's depth in
    // place of its own; intermediate targets keep theirs.
    if (destination != chain.finalDestination || !chain.insideFilter || chain.source == nullptr)
        return true;
    int width = 0, height = 0, sourceWidth = 0, sourceHeight = 0;
    TextureSize(*destination, &width, &height);
    TextureSize(*chain.source, &sourceWidth, &sourceHeight);
    // Colour and depth are used together, so the swap needs equal sizes. Only the depth output is
    // overwritten; the source's colour goes to a local that is not used.
    if (width == sourceWidth && height == sourceHeight)
    {
        RenderSurfaceBase* sourceColor = nullptr;
        TextureSurfaces(*chain.source, &sourceColor, depth);
    }
    return true;
}

void ImageFilters::Add(const ImageFilter& filter)
{
    FilterList& list = filter.opaque ? m_Opaque : m_Final;
    const int index = ComponentIndex(filter.filter);
    auto position = list.begin();
    // Searches from the back for the last entry whose component index is not above the new one and
    // inserts behind it. With indices 1, 3, 3, 5 a new 3 lands before the 5, so equal indices keep
    // the order they were added in. If no entry qualifies, the filter goes to the front.
    for (auto it = list.end(); it != list.begin();)
    {
        --it;
        if (ComponentIndex(it->filter) <= index)
        {
            position = it + 1;
            break;
        }
    }
    list.insert(position, filter);
}

void ImageFilters::Remove(const Object* filter, ImageFilterCallback callback)
{
    // Both lists are searched, so the caller need not know the stage. Filter and callback must
    // both match, and every duplicate goes.
    for (FilterList* list : {&m_Opaque, &m_Final})
        list->erase(std::remove_if(
                        list->begin(), list->end(),
                        [&](const ImageFilter& entry) { return entry.filter == filter && entry.callback == callback; }),
                    list->end());
}

void ImageFilters::Prepare(bool sceneInTemporary, bool hdr, int antiAliasing)
{
    // Temporaries of an earlier call go back first, so preparing twice does not leak them, and an
    // early return below leaves both null.
    ReleaseTemporaries();
    if (m_Opaque.empty() && m_Final.empty() && !sceneInTemporary)
        return;
    if (!CanUseRenderTextures())
    {
        // The flag is shared by all cameras, so the error is logged once for the whole run.
        static bool s_Warned = false;
        if (!s_Warned)
            LogError(kNoRenderTexturesError);
        s_Warned = true;
        return;
    }
    const bool opaqueTurnsLDR =
        std::any_of(m_Opaque.begin(), m_Opaque.end(), [](const ImageFilter& filter) { return filter.transformsToLDR; });
    // Only the first temporary gets a depth buffer. The second receives the output of the opaque
    // stage, so it is LDR as soon as one opaque filter converts, even for an HDR camera.
    m_FirstTemporary = GetImageEffectTemporary(true, hdr, antiAliasing);
    m_SecondTemporary = GetImageEffectTemporary(false, hdr && !opaqueTurnsLDR, antiAliasing);
}

RenderTexture* ImageFilters::GetFinalSource(bool sceneInTemporary, bool grabMode) const
{
    // The last two conditions together amount to the one by which Run sends the opaque stage to
    // the second temporary: final filters without grab mode, or the scene in a temporary. Change
    // both together, or the final stage reads a texture nobody wrote.
    if (!m_Opaque.empty() && (!m_Final.empty() || sceneInTemporary) && (!grabMode || sceneInTemporary))
        return m_SecondTemporary;
    return m_FirstTemporary;
}

void ImageFilters::ReturnToPool(RenderTexture*& slot)
{
    // The slot may be one of the fields cleared below.
    RenderTexture* texture = slot;
    slot = nullptr;
    if (texture == nullptr)
        return;
    if (texture == m_FirstTemporary)
        m_FirstTemporary = nullptr;
    if (texture == m_SecondTemporary)
        m_SecondTemporary = nullptr;
    if (texture == m_LastDestination)
        m_LastDestination = nullptr;
    // All fields naming the texture are cleared before it is released, so no later call can return
    // it a second time.
    GetCameraServices().releaseTemporaryTexture(texture);
}

RenderTexture* ImageFilters::ReplaceSpareWithLDR(RenderTexture* spare)
{
    RenderTexture* replacement = GetImageEffectTemporary(false, false, 1);
    // The field has to follow the swap; otherwise ReleaseTemporaries would return the old texture
    // again and lose the new one.
    if (spare == m_FirstTemporary)
        m_FirstTemporary = replacement;
    else if (spare == m_SecondTemporary)
        m_SecondTemporary = replacement;
    GetCameraServices().releaseTemporaryTexture(spare);
    return replacement;
}

void ImageFilters::Run(RenderTexture* target, bool sceneInTemporary, bool opaqueStage, bool grabMode, bool hdr)
{
    if (!CanUseRenderTextures())
        return;
    MOXEL_ASSERT(!(sceneInTemporary && grabMode));
    GfxDevice& device = GetGfxDevice();
    // Stands as the last destination when this run has nothing to draw.
    m_LastDestination = device.GetActiveRenderTexture();
    RenderTexture* source = nullptr;
    RenderTexture* finalDestination = target;
    if (opaqueStage)
    {
        // The opaque stage reads the first temporary and writes to the target only if no later
        // step needs its result; otherwise it writes to the second temporary, from which
        // GetFinalSource continues.
        source = m_FirstTemporary;
        if ((!m_Final.empty() && !grabMode) || sceneInTemporary)
            finalDestination = m_SecondTemporary;
    }
    else
        source = GetFinalSource(sceneInTemporary, grabMode);

    // A copy, not a reference, because the next line overwrites the shared state. It is put back
    // at the end for a chain that may be running outside this one.
    const ChainState saved = CurrentChain();
    CurrentChain() = ChainState{false, source, finalDestination};

    // Filters may register or unregister while the chain runs.
    const FilterList filters = opaqueStage ? m_Opaque : m_Final;
    bool stillHDR = hdr;
    RenderTexture* spare = nullptr;
    // Source and spare trade places after each filter. With three filters, scene S, one extra
    // texture X and target T, the steps are S to X, X to S, S to T, so one extra texture is enough
    // for a chain of any length while the format stays the same.
    for (size_t i = 0; i < filters.size(); ++i)
    {
        const ImageFilter& filter = filters[i];
        RenderTexture* destination = finalDestination;
        if (i + 1 < filters.size())
        {
            // Concerns only filters with a successor, since the last one writes to the final
            // destination. The spare must be exchanged before it is used as the destination,
            // because it still has the HDR format.
            if (filter.transformsToLDR && stillHDR)
            {
                if (spare != nullptr)
                    spare = ReplaceSpareWithLDR(spare);
                stillHDR = false;
            }
            // Happens at the first of several filters, and again after an HDR source was returned
            // to the pool below.
            if (spare == nullptr)
                spare = GetImageEffectTemporary(false, stillHDR, 1);
            destination = spare;
        }
        RenderSurfaceBase* color = nullptr;
        RenderSurfaceBase* depth = nullptr;
        // Set before the surfaces are queried, because the query itself depends on it.
        CurrentChain().insideFilter = true;
        if (GetImageFilterTargetSurfaces(destination, &color, &depth))
        {
            DiscardBeforeFilter(destination);
            if (filter.callback != nullptr)
                filter.callback(filter.filter, AsObject(source), AsObject(destination));
        }
        CurrentChain().insideFilter = false;
        // The HDR scene is not read again once the chain turned LDR.
        if (hdr && filter.transformsToLDR && source != nullptr && !stillHDR)
            ReturnToPool(source);
        // If the source was just returned, its slot is null, so the spare becomes null too and the
        // next filter takes a new LDR texture.
        RenderTexture* previous = source;
        source = destination;
        spare = previous;
    }
    // With no final filter to carry it over, a scene drawn into a temporary still has to be copied
    // to the destination.
    if (!opaqueStage && sceneInTemporary && filters.empty())
        BlitOrGrab(source, finalDestination);
    // Reads the source and destination of the current chain, so it must run before the saved state
    // is restored, and before the temporaries are released.
    HandOverDepth();
    if (!filters.empty() || (!opaqueStage && sceneInTemporary))
        m_LastDestination = finalDestination;
    // Returns what the loop took from the pool for itself. The final destination is left out,
    // since it is the caller's target or the texture the final stage will read.
    for (RenderTexture* held : {spare, source})
        if (held != nullptr && held != finalDestination && !IsTemporary(held))
            GetCameraServices().releaseTemporaryTexture(held);
    // Returning the second temporary also forgets it as the last destination.
    if (!opaqueStage)
        ReleaseTemporaries();
    CurrentChain() = saved;
}

void ImageFilters::ReleaseTemporaries()
{
    ReturnToPool(m_FirstTemporary);
    ReturnToPool(m_SecondTemporary);
}

void ImageFilters::BlitOrGrab(RenderTexture* source, RenderTexture* destination)
{
    const CameraServices& services = GetCameraServices();
    // A plain copy handles every case except a null source with a real destination, where the
    // pixels have to be grabbed from the device instead.
    if (source != nullptr || destination == nullptr)
    {
        if (services.blitCopy != nullptr)
            services.blitCopy(source, destination);
        return;
    }
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    if (services.createRenderTexture != nullptr && !services.createRenderTexture(*destination))
        return;
    TextureSurfaces(*destination, &color, &depth);
    RectInt area;
    // The camera's render rectangle limits the grab to its part of the screen; without a camera
    // the destination's size is taken, starting at 0, 0.
    if (const Camera* camera = GetRenderManager().GetCurrentCamera())
        area = RoundRectToRectInt(camera->GetRenderRectangle());
    else
        TextureSize(*destination, &area.width, &area.height);
    GetGfxDevice().GrabIntoRenderTexture(color, depth, area.x, area.y, area.width, area.height);
}
