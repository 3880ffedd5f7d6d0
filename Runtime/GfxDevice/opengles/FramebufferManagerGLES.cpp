/*
 * Maps render target setups to framebuffer objects and tracks two setups: the current one, which
 * callers have asked for, and the bound one, which GL was last given. SetRenderTargets changes the
 * first; the next PrepareForRendering or Clear binds it, applies viewport and scissor and runs
 * pending load actions, and m_Active records that this is done. Framebuffers made here are deleted
 * here, while the shell's and registered ones are merely forgotten. When a surface changes storage
 * or is destroyed, the framebuffers using it are dropped so that later lookups build new ones.
 */
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
constexpr int kLabelKindTexture = 8;
constexpr int kLabelKindRenderbuffer = 9;
constexpr int kLabelKindFramebuffer = 10;
constexpr int kLabelSize = 128;
constexpr float kLoadClearColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};

bool IsDepthStencilFormat(uint32_t format)
{
    return format == GL_DEPTH_STENCIL || format == GL_UNSIGNED_INT_24_8 || format == GL_DEPTH24_STENCIL8 ||
           format == GL_DEPTH32F_STENCIL8;
}

bool operator!=(const RectInt& a, const RectInt& b)
{
    return a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height;
}

RectInt WholeSurface(const RenderSurfaceBase* surface)
{
    return surface != nullptr ? RectInt{0, 0, surface->width, surface->height} : RectInt{};
}

void ResetDefaultSurface(RenderSurfaceBase& surface, bool color)
{
    surface = RenderSurfaceBase();
    surface.dimension = 0;
    surface.samples = 1;
    surface.backBuffer = 1;
    surface.isColor = color ? 1 : 0;
}

uint32_t TextureNameOf(const RenderSurfaceBase& surface)
{
    // textureID is a key into the texture table, not a GL name. An id of 0 or one without a record
    // yields GL name 0, which the attach code takes as "no texture".
    const TextureGLES* record = surface.textureID != 0 ? FindTextureGLES(surface.textureID) : nullptr;
    return record != nullptr ? record->glName : 0;
}

// Whether framebuffers made for one attach what the other shows.
bool SameStorage(const RenderSurfaceBase& a, const RenderSurfaceBase& b)
{
    // Size, samples and format count as well as the names, since a reallocation can keep a name
    // and still change what a framebuffer shows.
    return a.textureID == b.textureID && a.renderbuffer == b.renderbuffer && a.width == b.width &&
           a.height == b.height && a.samples == b.samples && a.glFormat == b.glFormat && a.dimension == b.dimension;
}

// Whether the screen's surface is a copy of `surface`.
bool SharesStorage(const RenderSurfaceBase& screen, const RenderSurfaceBase& surface)
{
    // Zero names are skipped, or two surfaces that both lack a texture would look shared.
    return (surface.textureID != 0 && screen.textureID == surface.textureID) ||
           (surface.renderbuffer != 0 && screen.renderbuffer == surface.renderbuffer);
}
}  // namespace

RenderSurfaceBase& GetDefaultColorSurface()
{
    // One object for the life of the process: setups refer to surfaces by pointer, so new contents
    // are copied into it and its address stays the same.
    static RenderSurfaceBase s_Surface;
    return s_Surface;
}

RenderSurfaceBase& GetDefaultDepthSurface()
{
    static RenderSurfaceBase s_Surface;
    return s_Surface;
}

bool SurfaceHasStencil(const RenderSurfaceBase& depth)
{
    return depth.backBuffer != 0 || IsDepthStencilFormat(depth.glFormat);
}

FramebufferManagerGLES::FramebufferManagerGLES(GLDispatchGLES& dispatch) : m_Dispatch(dispatch) {}

void FramebufferManagerGLES::Initialise(RenderSurfaceBase*& color, RenderSurfaceBase*& depth,
                                        uint32_t defaultFramebuffer)
{
    ResetDefaultSurface(GetDefaultColorSurface(), true);
    ResetDefaultSurface(GetDefaultDepthSurface(), false);
    // Current and bound both start as the back buffer, on the assumption that `defaultFramebuffer`
    // is what GL has bound at this point.
    RebuildBackBufferSetup(defaultFramebuffer);
    m_CurrentSetup = m_BackBufferSetup;
    m_BoundSetup = m_BackBufferSetup;
    m_CurrentFramebuffer = defaultFramebuffer;
    m_BoundFramebuffer = defaultFramebuffer;
    color = &GetDefaultColorSurface();
    depth = &GetDefaultDepthSurface();
}

void FramebufferManagerGLES::SetBackBufferSurfaces(const RenderSurfaceBase& color, const RenderSurfaceBase& depth,
                                                   uint32_t framebuffer)
{
    // The comparison needs the old contents, so it comes before the copies below. Unchanged
    // storage keeps its framebuffers.
    if (!SameStorage(GetDefaultColorSurface(), color))
        DropFramebuffersOf(&GetDefaultColorSurface());
    if (!SameStorage(GetDefaultDepthSurface(), depth))
        DropFramebuffersOf(&GetDefaultDepthSurface());
    GetDefaultColorSurface() = color;
    GetDefaultDepthSurface() = depth;
    RebuildBackBufferSetup(framebuffer);
    // The current framebuffer may have just been dropped or remapped. Looking it up again, after
    // the new mapping is in place, replaces the stale name.
    if (m_CurrentSetup.Uses(&GetDefaultColorSurface()) || m_CurrentSetup.Uses(&GetDefaultDepthSurface()))
        m_CurrentFramebuffer = GetFramebuffer(m_CurrentSetup);
}

void FramebufferManagerGLES::SurfaceStorageChanged(RenderSurfaceBase* surface, const RenderSurfaceBase& previous)
{
    if (surface == nullptr)
        return;
    // The default surfaces may be copies of `surface` with the same names but another address.
    // They are matched against `previous`, because `surface` may already hold its new names.
    for (RenderSurfaceBase* changed : {surface, &GetDefaultColorSurface(), &GetDefaultDepthSurface()})
    {
        if (changed != surface && !SharesStorage(*changed, previous))
            continue;
        DropFramebuffersOf(changed);
        if (m_CurrentSetup.Uses(changed))
            m_CurrentFramebuffer = GetFramebuffer(m_CurrentSetup);
    }
}

void FramebufferManagerGLES::RebuildBackBufferSetup(uint32_t framebuffer)
{
    // The old mapping goes before the setup is rebuilt, and the new one is stored before
    // Unregister runs, since Unregister keeps any name that some setup still maps to. On the first
    // call nothing is found, so `replaced` equals `framebuffer` and nothing is unregistered.
    const auto previous = m_Framebuffers.find(m_BackBufferSetup);
    const uint32_t replaced = previous != m_Framebuffers.end() ? previous->second : framebuffer;
    if (previous != m_Framebuffers.end())
        m_Framebuffers.erase(previous);
    m_BackBufferSetup = RenderTargetSetup();
    m_BackBufferSetup.colorCount = 1;
    m_BackBufferSetup.color[0] = &GetDefaultColorSurface();
    m_BackBufferSetup.depth = &GetDefaultDepthSurface();
    m_ShellFramebuffer = framebuffer;
    m_Framebuffers[m_BackBufferSetup] = framebuffer;
    if (replaced != framebuffer)
        Unregister(replaced);
}

void FramebufferManagerGLES::Unregister(uint32_t framebuffer)
{
    // One foreign framebuffer can serve several setups, so its registration ends with its last
    // mapping. Callers have to remove their own map entry before calling.
    const bool stillMapped = std::any_of(m_Framebuffers.begin(), m_Framebuffers.end(),
                                         [framebuffer](const auto& entry) { return entry.second == framebuffer; });
    if (!stillMapped)
        m_Registered.erase(framebuffer);
}

void FramebufferManagerGLES::RegisterFramebuffer(const RenderTargetSetup& setup, uint32_t framebuffer)
{
    const auto found = m_Framebuffers.find(setup);
    // A different framebuffer already cached for this setup is dropped first: deleted if it was
    // made here, merely unregistered if it came from outside. Registering the same name again
    // changes nothing in the map.
    if (found != m_Framebuffers.end() && found->second != framebuffer)
    {
        uint32_t replaced = found->second;
        m_Framebuffers.erase(found);
        ForgetFramebuffer(replaced);
        if (m_CurrentFramebuffer == replaced)
            m_CurrentFramebuffer = framebuffer;
    }
    m_Framebuffers[setup] = framebuffer;
    m_Registered.insert(framebuffer);
}

void FramebufferManagerGLES::ForgetFramebuffer(uint32_t framebuffer)
{
    // GL can hand out a deleted name again, so a stale mark would make a new, complete framebuffer
    // look incomplete.
    m_Incomplete.erase(framebuffer);
    if (framebuffer == m_BoundFramebuffer)
        m_Active = false;
    // The shell deletes its own.
    if (IsForeign(framebuffer))
        Unregister(framebuffer);
    else
        m_Dispatch.DeleteFramebuffer(framebuffer);
}

const RenderTargetSetup& FramebufferManagerGLES::Choose(FramebufferSetupChoice which) const
{
    switch (which)
    {
        case kSetupBackBuffer: return m_BackBufferSetup;
        case kSetupBound: return m_BoundSetup;
        default: return m_CurrentSetup;
    }
}

uint32_t FramebufferManagerGLES::SetRenderTargets(const RenderTargetSetup& setup)
{
    // A discard request is consumed here: it is reset to keep as it is collected, so it applies to
    // a single switch away from the surface.
    bool discardColor[kMaxColorSurfaces] = {};
    bool discardDepth = false;
    bool any = false;
    for (int i = 0; i < std::clamp(m_CurrentSetup.colorCount, 0, kMaxColorSurfaces); ++i)
    {
        RenderSurfaceBase* surface = m_CurrentSetup.color[i];
        if (surface != nullptr && surface->storeAction == kSurfaceStoreDiscard)
        {
            surface->storeAction = kSurfaceStoreKeep;
            discardColor[i] = any = true;
        }
    }
    if (m_CurrentSetup.depth != nullptr && m_CurrentSetup.depth->storeAction == kSurfaceStoreDiscard)
    {
        m_CurrentSetup.depth->storeAction = kSurfaceStoreKeep;
        discardDepth = any = true;
    }
    // Has to precede the assignment below, as InvalidateAttachments reads the color count from
    // m_CurrentSetup.
    if (any)
        InvalidateAttachments(discardColor, discardDepth);

    m_CurrentSetup = setup;
    m_Active = false;
    // Viewport and scissor fall back to the whole of color surface 0 on every switch, so callers
    // set their own rectangles after this call. Neither reaches GL until Activate.
    m_Viewport = WholeSurface(setup.colorCount > 0 ? setup.color[0] : nullptr);
    m_Scissor = m_Viewport;
    m_CurrentFramebuffer = GetFramebuffer(setup);
    return m_CurrentFramebuffer;
}

void FramebufferManagerGLES::UseSetup(FramebufferSetupChoice which, bool markUndefined)
{
    const RenderTargetSetup setup = Choose(which);
    if (markUndefined)
    {
        // Marked before the switch; RunLoadActions acts on the mark at the next
        // PrepareForRendering and clears it. Color surfaces past the first are not marked.
        if (setup.colorCount > 0 && setup.color[0] != nullptr)
            setup.color[0]->loadAction = kSurfaceLoadUndefined;
        if (setup.depth != nullptr)
            setup.depth->loadAction = kSurfaceLoadUndefined;
    }
    SetRenderTargets(setup);
}

uint32_t FramebufferManagerGLES::GetFramebuffer(const RenderTargetSetup& setup)
{
    const auto found = m_Framebuffers.find(setup);
    if (found != m_Framebuffers.end())
        return found->second;
    const uint32_t framebuffer = CreateFramebuffer(setup);
    m_Framebuffers[setup] = framebuffer;
    return framebuffer;
}

uint32_t FramebufferManagerGLES::GetFramebufferForColor(RenderSurfaceBase* surface)
{
    RenderTargetSetup setup;
    setup.colorCount = surface != nullptr ? 1 : 0;
    setup.color[0] = surface;
    return GetFramebuffer(setup);
}

uint32_t FramebufferManagerGLES::GetFramebufferForDepth(RenderSurfaceBase* surface)
{
    RenderTargetSetup setup;
    setup.depth = surface;
    return GetFramebuffer(setup);
}

uint32_t FramebufferManagerGLES::CreateFramebuffer(const RenderTargetSetup& setup)
{
    const GLEntryPoints& gl = m_Dispatch.gl;
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    // The attach calls work on whatever is bound, so the new object is bound for their duration
    // and the former binding is put back.
    const uint32_t previous = m_Dispatch.GetFramebufferBinding(kGLDrawFramebuffer);
    m_Dispatch.BindFramebuffer(kGLDrawFramebuffer, framebuffer);
    for (int i = 0; i < std::clamp(setup.colorCount, 0, kMaxColorSurfaces); ++i)
        AttachColor(setup, i);
    if (setup.depth != nullptr)
        AttachDepth(*setup.depth);
    LabelFramebuffer(setup, framebuffer);
    m_Dispatch.BindFramebuffer(kGLDrawFramebuffer, previous);
    // Checked once, as the object is cached: an incomplete one is reported
    // here and never drawn to.
    if (!m_Dispatch.CheckFramebufferStatus(framebuffer, true))
        m_Incomplete.insert(framebuffer);
    return framebuffer;
}

void FramebufferManagerGLES::AttachColor(const RenderTargetSetup& setup, int index)
{
    const RenderSurfaceBase* surface = setup.color[index];
    if (surface == nullptr)
        return;
    const GLEntryPoints& gl = m_Dispatch.gl;
    const GLenum attachment = static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + index);
    const uint32_t texture = TextureNameOf(*surface);
    // Renderbuffers take this path. A placeholder attaches 0, which leaves the attachment point
    // empty.
    if (texture == 0 || surface->glFormat == 0)
    {
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER,
                                     surface->IsPlaceholder() ? 0 : surface->renderbuffer);
        return;
    }
    const bool cube = surface->dimension == kGLTextureTargetCube;
    // With this extension GL resolves the samples into the texture by itself, so one attachment is
    // enough. Cube faces do not take this path, and a sample count below 2 counts as not
    // multisampled.
    if (!cube && surface->samples >= 2 && m_Dispatch.GetCaps().gles.hasMultisampledRenderToTexture &&
        gl.glFramebufferTexture2DMultisampleEXT != nullptr)
    {
        gl.glFramebufferTexture2DMultisampleEXT(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, setup.mipLevel,
                                                surface->samples);
        return;
    }
    // The six face targets are consecutive enum values, so the face is added to the first. It is
    // clamped to 0 to 5: a face of 7 attaches the last one, 5.
    const GLenum target =
        cube ? static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + std::clamp(setup.cubeFace, 0, 5)) : GL_TEXTURE_2D;
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, target, texture, setup.mipLevel);
}

void FramebufferManagerGLES::AttachDepth(const RenderSurfaceBase& depth)
{
    const GLEntryPoints& gl = m_Dispatch.gl;
    const DeviceCaps& caps = m_Dispatch.GetCaps();
    // Stencil shares the depth storage, so it is attached just when the format packs both and the
    // device supports that. A texture needs one capability more. Otherwise 0 is attached to the
    // stencil point.
    const bool stencil = caps.hasPackedDepthStencil && IsDepthStencilFormat(depth.glFormat);
    const uint32_t texture = TextureNameOf(depth);
    if (texture != 0)
    {
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                                  stencil && caps.hasStencilInDepthRenderTexture ? texture : 0, 0);
        return;
    }
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.renderbuffer);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                 stencil ? depth.renderbuffer : 0);
}

void FramebufferManagerGLES::LabelFramebuffer(const RenderTargetSetup& setup, uint32_t framebuffer)
{
    if (!m_Dispatch.HasExtension("GL_EXT_debug_label"))
        return;
    std::vector<const RenderSurfaceBase*> surfaces;
    for (int i = 0; i < std::clamp(setup.colorCount, 0, kMaxColorSurfaces); ++i)
    {
        if (setup.color[i] != nullptr && !setup.color[i]->IsPlaceholder())
            surfaces.push_back(setup.color[i]);
    }
    if (setup.depth != nullptr)
        surfaces.push_back(setup.depth);
    if (surfaces.empty())
        return;
    auto labelOf = [this](const RenderSurfaceBase& surface, char (&text)[kLabelSize]) {
        text[0] = '\0';
        if (const uint32_t texture = TextureNameOf(surface))
            m_Dispatch.GetObjectLabel(kLabelKindTexture, texture, kLabelSize, text);
        else if (surface.renderbuffer != 0)
            m_Dispatch.GetObjectLabel(kLabelKindRenderbuffer, surface.renderbuffer, kLabelSize, text);
    };
    char first[kLabelSize];
    labelOf(*surfaces[0], first);
    // The framebuffer takes its surfaces' label if they all agree; one that differs leaves it
    // unlabelled.
    for (size_t i = 1; i < surfaces.size(); ++i)
    {
        char other[kLabelSize];
        labelOf(*surfaces[i], other);
        if (std::strcmp(first, other) != 0)
            return;
    }
    m_Dispatch.LabelObject(kLabelKindFramebuffer, framebuffer, 0, first);
}

void FramebufferManagerGLES::Activate(FramebufferSetupChoice which)
{
    m_BoundSetup = Choose(which);
    m_BoundFramebuffer = m_CurrentFramebuffer;
    m_Dispatch.BindFramebuffer(kGLDrawFramebuffer, m_BoundFramebuffer);
    // Draw buffers name color attachments, which framebuffer 0 does not have, so it is skipped.
    if (m_Dispatch.GetCaps().gles.hasDrawBuffers && m_BoundFramebuffer != 0 && m_Dispatch.gl.glDrawBuffers != nullptr)
    {
        const int count = std::clamp(m_BoundSetup.colorCount, 0, kMaxColorSurfaces);
        GLenum buffers[kMaxColorSurfaces];
        for (int i = 0; i < count; ++i)
        {
            const RenderSurfaceBase* surface = m_BoundSetup.color[i];
            // ES 3 requires entry i to be GL_NONE or attachment i, so gaps keep their place: a
            // surface, a null and a surface give attachment 0, GL_NONE, attachment 2.
            buffers[i] = surface == nullptr || surface->IsPlaceholder() ? GL_NONE
                                                                        : static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i);
        }
        if (count > 0)
            m_Dispatch.gl.glDrawBuffers(count, buffers);
    }
    ApplyViewport();
    ApplyScissor();
}

void FramebufferManagerGLES::PrepareForRendering()
{
    if (m_Active)
        return;
    // Read before Activate overwrites m_BoundSetup, because mipmaps are generated for the surface
    // that was bound until now.
    const RenderSurfaceBase* previous = m_BoundSetup.colorCount > 0 ? m_BoundSetup.color[0] : nullptr;
    Activate(kSetupCurrent);
    // Load actions invalidate or clear the bound framebuffer, so they have to follow Activate.
    RunLoadActions();
    if (previous != nullptr && (previous->flags & kSurfaceGenerateMipsAfterRendering) == kSurfaceGenerateMipsAfterRendering)
        GenerateMipmapsOf(previous);
    m_Active = true;
}

void FramebufferManagerGLES::RunLoadActions()
{
    RenderSurfaceBase* color = m_BoundSetup.colorCount > 0 ? m_BoundSetup.color[0] : nullptr;
    RenderSurfaceBase* depth = m_BoundSetup.depth;
    const bool colorUndefined = color != nullptr && color->loadAction == kSurfaceLoadUndefined;
    const bool depthUndefined = depth != nullptr && depth->loadAction == kSurfaceLoadUndefined;
    if (!colorUndefined && !depthUndefined)
        return;
    const DeviceCapsGLES& gles = m_Dispatch.GetCaps().gles;
    // Undefined contents are handled by GPU family: Adreno gets an invalidate, PowerVR and Mali a
    // clear, others nothing. On tile-based GPUs either one spares loading the old contents into
    // tile memory.
    if (gles.isAdreno)
    {
        // The initialiser sets entry 0 and zeroes the rest, so color surfaces past the first are
        // left alone.
        bool colorFlags[kMaxColorSurfaces] = {colorUndefined};
        InvalidateAttachments(colorFlags, depthUndefined);
    }
    else if (gles.isPowerVROrMali && m_Incomplete.count(m_BoundFramebuffer) == 0)
    {
        uint32_t flags = 0;
        if (colorUndefined && !color->IsPlaceholder())
            flags |= kGfxClearColor;
        if (depthUndefined && !depth->IsPlaceholder())
            flags |= kGfxClearDepth | (SurfaceHasStencil(*depth) ? uint32_t{kGfxClearStencil} : 0u);
        if (flags != 0)
            ClearWithWriteMasks(*GetCurrentDeviceStateGLES(), flags, kLoadClearColor, 1.0f, 0);
    }
    // The action is spent even on GPUs where nothing was done, so a second activation does not
    // throw away what has been drawn since.
    if (color != nullptr)
        color->loadAction = kSurfaceLoadKeep;
    if (depth != nullptr)
        depth->loadAction = kSurfaceLoadKeep;
}

void FramebufferManagerGLES::GenerateMipmapsOf(const RenderSurfaceBase* surface)
{
    const TextureGLES* record = FindTextureGLES(surface->textureID);
    if (record == nullptr)
    {
        static bool s_Reported = false;
        if (!s_Reported)
            LogError("OpenGL ES: a render texture marked for mipmap generation has no texture; its mipmaps are not generated.");
        s_Reported = true;
        return;
    }
    m_Dispatch.GenerateMipmaps(record->glName, surface->dimension);
}

void FramebufferManagerGLES::ApplyViewport()
{
    // Sends the rectangle just when it differs from the last one sent. Code that calls glViewport
    // elsewhere has to call ForgetApplied afterwards, or a needed update could be skipped.
    if (m_Viewport != m_AppliedViewport)
    {
        m_AppliedViewport = m_Viewport;
        m_Dispatch.gl.glViewport(m_Viewport.x, m_Viewport.y, m_Viewport.width, m_Viewport.height);
    }
}

void FramebufferManagerGLES::ApplyScissor()
{
    if (m_Scissor != m_AppliedScissor)
    {
        m_AppliedScissor = m_Scissor;
        m_Dispatch.gl.glScissor(m_Scissor.x, m_Scissor.y, m_Scissor.width, m_Scissor.height);
    }
}

void FramebufferManagerGLES::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
    // While inactive the rectangle is just stored, as GL may still have another framebuffer bound;
    // Activate applies it.
    if (m_Active)
        ApplyViewport();
}

void FramebufferManagerGLES::SetScissor(const RectInt& rect)
{
    m_Scissor = rect;
    if (m_Active)
        ApplyScissor();
}

void FramebufferManagerGLES::ForgetApplied()
{
    // For use after GL state was changed behind this class: the next PrepareForRendering binds
    // again, and rectangles that differ from the default one are sent again.
    m_Active = false;
    m_AppliedViewport = RectInt();
    m_AppliedScissor = RectInt();
}

void FramebufferManagerGLES::MarkDiscard(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    surface->loadAction = kSurfaceLoadUndefined;
    // Discarding happens when SetRenderTargets leaves the current setup, so it is requested just
    // for a surface in that setup. On another surface the request would linger and destroy
    // contents at some later switch.
    const bool inCurrent = surface->isColor ? m_CurrentSetup.Uses(surface) && m_CurrentSetup.depth != surface
                                            : m_CurrentSetup.depth == surface;
    surface->storeAction = inCurrent && m_Dispatch.GetCaps().gles.hasInvalidateFramebuffer ? kSurfaceStoreDiscard
                                                                                          : kSurfaceStoreKeep;
}

void FramebufferManagerGLES::Clear(uint32_t flags, const float color[4], float depth, int stencil)
{
    const RenderSurfaceBase* current = m_CurrentSetup.colorCount > 0 ? m_CurrentSetup.color[0] : nullptr;
    if (m_Dispatch.GetCaps().gles.isPowerVROrMali && current != nullptr && !(m_Viewport != WholeSurface(current)))
    {
        // The requested clear covers the whole target: the pending load-action clear would be overwritten.
        if (m_BoundSetup.colorCount > 0 && m_BoundSetup.color[0] != nullptr)
            m_BoundSetup.color[0]->loadAction = kSurfaceLoadKeep;
        if (m_BoundSetup.depth != nullptr)
            m_BoundSetup.depth->loadAction = kSurfaceLoadKeep;
    }
    PrepareForRendering();
    if (m_Incomplete.count(m_BoundFramebuffer) != 0)
        return;
    const RenderSurfaceBase* target = m_BoundSetup.colorCount > 0 ? m_BoundSetup.color[0] : nullptr;
    const RenderSurfaceBase* depthSurface = m_BoundSetup.depth;
    const bool hasDepth = depthSurface != nullptr && !depthSurface->IsPlaceholder();
    // Bits without a matching attachment are dropped. Clearing color, depth and stencil on a
    // target whose depth format has no stencil keeps color and depth; if nothing is left, no clear
    // is issued.
    uint32_t kept = 0;
    if ((flags & kGfxClearColor) && target != nullptr && !target->IsPlaceholder())
        kept |= kGfxClearColor;
    if ((flags & kGfxClearDepth) && hasDepth)
        kept |= kGfxClearDepth;
    if ((flags & kGfxClearStencil) && hasDepth && SurfaceHasStencil(*depthSurface))
        kept |= kGfxClearStencil;
    if (kept != 0)
        ClearWithWriteMasks(*GetCurrentDeviceStateGLES(), kept, color, depth, stencil);
}

// Answers for the bound framebuffer, so after a switch it is meaningful once PrepareForRendering
// has run.
bool FramebufferManagerGLES::CanRender() const { return m_Incomplete.count(m_BoundFramebuffer) == 0; }

void FramebufferManagerGLES::InvalidateAttachments(const bool colorFlags[kMaxColorSurfaces], bool depth)
{
    if (!m_Dispatch.GetCaps().gles.hasInvalidateFramebuffer || m_Dispatch.gl.glInvalidateFramebuffer == nullptr)
        return;
    // Framebuffer 0 takes GL_COLOR, GL_DEPTH and GL_STENCIL; framebuffer objects take attachment
    // points, and so does a shell framebuffer with a nonzero name. The two array slots past the
    // colors are for depth and stencil.
    const bool system = m_BoundFramebuffer == 0;
    GLenum attachments[kMaxColorSurfaces + 2];
    int count = 0;
    for (int i = 0; i < std::clamp(m_CurrentSetup.colorCount, 0, kMaxColorSurfaces); ++i)
    {
        if (colorFlags[i])
            attachments[count++] = system ? GL_COLOR : static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i);
    }
    if (depth)
    {
        attachments[count++] = system ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        attachments[count++] = system ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
    }
    if (count > 0)
        m_Dispatch.gl.glInvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
}

void FramebufferManagerGLES::DestroySurface(RenderSurfaceBase* surface, bool free)
{
    if (surface == nullptr)
        return;
    // Steps run from the outside in: framebuffers first, then the setups that point at the
    // surface, then its GL objects, and its memory last. SetRenderTargets still reads the outgoing
    // surface's store action, so the surface has to be alive until then.
    DropFramebuffersOf(surface);

    // m_BoundSetup holds pointers, and the next PrepareForRendering reads its color surface 0.
    // Activating the current setup replaces them before the surface goes.
    const bool inBound = m_BoundSetup.Uses(surface);
    if (m_CurrentSetup.Uses(surface))
    {
        LogError("RenderTexture warning: Destroying active render texture. Switching to main context.");
        SetRenderTargets(m_BackBufferSetup);
        if (inBound)
            Activate(kSetupCurrent);
    }
    else if (inBound)
        Activate(kSetupCurrent);

    if (surface->textureID != 0)
        DeleteTextureGLES(m_Dispatch, surface->textureID);
    if (surface->renderbuffer != 0)
        m_Dispatch.DeleteRenderbuffer(surface->renderbuffer);
    if (free)
        LabelDeleteObject(surface, kMemGfxDeviceId);
}

void FramebufferManagerGLES::DropFramebuffersOf(const RenderSurfaceBase* surface)
{
    const GLEntryPoints& gl = m_Dispatch.gl;
    const uint32_t previous = m_Dispatch.GetFramebufferBinding(kGLDrawFramebuffer);
    for (auto entry = m_Framebuffers.begin(); entry != m_Framebuffers.end();)
    {
        // The back buffer's mapping is the shell's to change.
        if (!entry->first.Uses(surface) || entry->first == m_BackBufferSetup)
        {
            ++entry;
            continue;
        }
        const uint32_t framebuffer = entry->second;
        // Foreign framebuffers keep their attachments; they lose just their map entry and
        // registration.
        if (!IsForeign(framebuffer))
        {
            m_Dispatch.BindFramebuffer(kGLDrawFramebuffer, framebuffer);
            for (int i = 0; i < std::clamp(entry->first.colorCount, 0, kMaxColorSurfaces); ++i)
                gl.glFramebufferTexture2D(GL_FRAMEBUFFER, static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i), GL_TEXTURE_2D,
                                          0, 0);
            if (entry->first.depth != nullptr)
            {
                gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
                gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            }
            m_Dispatch.BindFramebuffer(kGLDrawFramebuffer, previous);
        }
        // Erased before ForgetFramebuffer, whose Unregister looks for remaining mappings; the name
        // was copied out above because the entry is gone by then.
        entry = m_Framebuffers.erase(entry);
        ForgetFramebuffer(framebuffer);
    }
}

bool FramebufferManagerGLES::IsForeign(uint32_t framebuffer) const
{
    return framebuffer == m_ShellFramebuffer || m_Registered.count(framebuffer) != 0;
}

void FramebufferManagerGLES::DeleteFramebuffers()
{
    for (auto& entry : m_Framebuffers)
    {
        if (!IsForeign(entry.second))
            m_Dispatch.DeleteFramebuffer(entry.second);
    }
    // The back buffer's mapping goes too, so Initialise or SetBackBufferSurfaces has to restore it
    // before that setup is used again.
    m_Framebuffers.clear();
    m_Incomplete.clear();
}

RenderSurfaceBase* FramebufferManagerGLES::GetCurrentColorSurface(int index) const
{
    return index >= 0 && index < std::min(m_CurrentSetup.colorCount, kMaxColorSurfaces) ? m_CurrentSetup.color[index]
                                                                                          : nullptr;
}
