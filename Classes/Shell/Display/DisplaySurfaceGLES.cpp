/*
 * Builds, presents and tears down the OpenGL ES side of one display's surface record. The creation
 * steps depend on each other: the system surface comes first because it sets the colour format the
 * multisample storage uses, then the target, then the depth buffer, which attaches to whichever
 * framebuffer the engine draws into, and last the engine's wrappers around the finished objects.
 * For a frame, PreparePresentGLES brings the picture down to the system framebuffer and
 * PresentGLES hands it to the layer. A name of 0 in the record means the object does not exist,
 * and later steps branch on that.
 */
#include "Classes/Shell/Display/DisplaySurfaceGLES.h"

#include "Classes/Shell/App/RenderPluginDelegate.h"
#include "Classes/Shell/App/ShellLaterCalls.h"
#include "Classes/Shell/App/ShellProcess.h"
#include "Classes/Shell/Display/ContextScopeGLES.h"
#include "Classes/Shell/Display/DisplayLayerGLES.h"
#include "Classes/Shell/Display/DisplayManager.h"
#include "Classes/Shell/Display/SurfaceCapabilities.h"
#include "Classes/Shell/Display/TextureCache.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Platform/EGLContext/ScreenSurfaceGLES.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/TextureStorageGLES.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Support/CommandLine.h"

namespace
{
constexpr int kSurfaceOpenGLES2 = 2;
constexpr uint32_t kNoObject = 0;

bool IsES3(const MoxelDisplaySurfaceGLES& surface) { return surface.api > kSurfaceOpenGLES2; }

bool Multisampled(const MoxelDisplaySurfaceGLES& surface)
{
    // Both must hold: a sampleCount of 4 on a context without multisample support counts as
    // single-sampled, and so do counts of 0 and 1. Colour and depth storage share this test,
    // because a framebuffer is complete only when its attachments have the same number of samples.
    return GetSurfaceCapabilitiesGLES().multisample && surface.sampleCount > 1;
}

// The framebuffer the engine draws into, where the depth buffer belongs.
uint32_t EngineFramebuffer(const MoxelDisplaySurfaceGLES& surface)
{
    // The multisample buffer wins even when a target exists, since the target then only receives
    // the resolve. The answer is right only once the target surface has been created.
    if (surface.msaaFramebuffer != 0)
        return surface.msaaFramebuffer;
    return surface.targetFramebuffer != 0 ? surface.targetFramebuffer : surface.systemFramebuffer;
}

// When this gives null, the create, destroy and present functions return before changing the
// record, so its object names stay as they were.
GLDispatchGLES* SurfaceDispatch(const char* operation)
{
    GLDispatchGLES* dispatch = SurfaceDispatchGLES();
    // In batch mode the engine renders on the null device, which keeps no
    // GL state: the display's GL work is skipped as planned, not reported.
    if (dispatch == nullptr && !IsBatchMode())
        LogError((std::string(operation) + ": no OpenGL ES device runs; the display surface is left as it is.").c_str());
    return dispatch;
}

void DeleteSurfaceFramebuffer(GLDispatchGLES& dispatch, uint32_t& framebuffer)
{
    if (framebuffer == 0)
        return;
    // Through the state cache, which must not keep a name GL may hand out again.
    uint32_t name = framebuffer;
    dispatch.DeleteFramebuffer(name);
    CHECK_GLES();
    // Zero is what tells the rest of the code that the framebuffer is gone; EngineFramebuffer, for
    // one, would otherwise still pick it.
    framebuffer = 0;
}

void DeleteSurfaceRenderbuffer(GLDispatchGLES& dispatch, uint32_t& renderbuffer)
{
    // A second call finds 0 and does nothing, so the create functions can run their destroy step
    // on a fresh record.
    if (renderbuffer == 0)
        return;
    dispatch.gl.glDeleteRenderbuffers(1, &renderbuffer);
    CHECK_GLES();
    renderbuffer = 0;
}

// Multisample storage: the core call on ES 3; on ES 2 the device fills the
// same slot with the APPLE extension's call.
void MultisampleStorage(GLDispatchGLES& dispatch, int samples, uint32_t format, uint32_t width, uint32_t height)
{
    if (dispatch.gl.glRenderbufferStorageMultisample == nullptr)
    {
        LogError("OpenGL ES: this context has no multisample renderbuffers; the buffer has no storage.");
        return;
    }
    // Storage goes to whichever renderbuffer is bound, so callers bind theirs first.
    dispatch.gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, static_cast<GLsizei>(width),
                                                 static_cast<GLsizei>(height));
    CHECK_GLES();
}

// glInvalidateFramebuffer on ES 3; on ES 2 the device fills the slot with
// glDiscardFramebufferEXT, which takes the same arguments.
void Discard(GLDispatchGLES& dispatch, GLenum target, int count, const GLenum* attachments)
{
    // Discarding only tells GL that the contents are no longer needed, so without the call the
    // picture is the same.
    if (dispatch.gl.glInvalidateFramebuffer == nullptr)
        return;
    dispatch.gl.glInvalidateFramebuffer(target, count, attachments);
    CHECK_GLES();
}

// The read-framebuffer target: ES 2 with the APPLE extension shares its value.
constexpr GLenum kReadFramebufferTarget = GL_READ_FRAMEBUFFER;
const GLenum kDepthStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
const GLenum kAllAttachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};

// Turns the multisample colour into single samples in the target, or in the system framebuffer
// when there is no target. The read and draw bindings it sets are left in place afterwards.
void Resolve(GLDispatchGLES& dispatch, const MoxelDisplaySurfaceGLES& surface)
{
    EngineBindFramebuffer(kGLReadFramebuffer, surface.msaaFramebuffer);
    EngineBindFramebuffer(kGLDrawFramebuffer,
                          surface.targetFramebuffer != 0 ? surface.targetFramebuffer : surface.systemFramebuffer);
    // Only colour is resolved, so the depth and stencil samples can go before the resolve. Colour
    // must not be in this list, or the resolve would read undefined pixels.
    if (IsES3(surface) || GetSurfaceCapabilitiesGLES().discard)
        Discard(dispatch, kReadFramebufferTarget, 2, kDepthStencil);
    if (IsES3(surface))
    {
        const GLint width = static_cast<GLint>(surface.targetWidth);
        const GLint height = static_cast<GLint>(surface.targetHeight);
        // A blit from a multisample buffer cannot scale, so source and destination are both the
        // target size. That also fits when the destination is the system framebuffer, because a
        // missing target implies equal sizes. A 1280x720 target for a 1920x1080 screen is resolved
        // at 1280x720 and reaches the system size only in the later copy.
        dispatch.gl.glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        CHECK_GLES();
    }
    else if (dispatch.gl.glResolveMultisampleFramebufferAPPLE != nullptr)
    {
        dispatch.gl.glResolveMultisampleFramebufferAPPLE();
        CHECK_GLES();
    }
}

// PreparePresentGLES runs this after the resolve, the screenshot and the copy, but before
// PresentGLES. The multisample and target contents have been used by then, so their colour is
// dropped along with depth and stencil.
void DiscardAfterPresent(GLDispatchGLES& dispatch, const MoxelDisplaySurfaceGLES& surface)
{
    if (surface.msaaFramebuffer != 0)
    {
        EngineBindFramebuffer(kGLReadFramebuffer, surface.msaaFramebuffer);
        Discard(dispatch, kReadFramebufferTarget, 3, kAllAttachments);
    }
    if (surface.targetFramebuffer != 0)
    {
        EngineBindFramebuffer(kGLDrawFramebuffer, surface.targetFramebuffer);
        Discard(dispatch, GL_FRAMEBUFFER, 3, kAllAttachments);
    }
    EngineBindFramebuffer(kGLDrawFramebuffer, surface.systemFramebuffer);
    // Colour is kept here: it is the picture PresentGLES is about to show.
    Discard(dispatch, GL_FRAMEBUFFER, 2, kDepthStencil);
}

// The main display's system framebuffer is the screen the context glue made
// at device start: the glue's own objects give way to it.
void BecomeScreen(GLDispatchGLES& dispatch, const MoxelDisplaySurfaceGLES& surface)
{
    ScreenSurfaceGLES glueScreen = GetScreenSurface();
    // The deletes clear only this local copy of the screen's names; SetShellScreenSurface below
    // replaces the shared record.
    if (!glueScreen.shellOwned)
    {
        DeleteSurfaceFramebuffer(dispatch, glueScreen.framebuffer);
        DeleteSurfaceRenderbuffer(dispatch, glueScreen.colorRenderbuffer);
        DeleteSurfaceRenderbuffer(dispatch, glueScreen.depthRenderbuffer);
    }
    SetShellScreenSurface(surface.systemFramebuffer, surface.systemColorRenderbuffer, surface.layer->storageWidth,
                          surface.layer->storageHeight);
    // From here on the device's default framebuffer is this display's object, so it has to be
    // withdrawn before that object is deleted, which is the job of StopBeingScreen.
    dispatch.SetDefaultFramebuffer(surface.systemFramebuffer);
}

void StopBeingScreen(GLDispatchGLES& dispatch, const MoxelDisplaySurfaceGLES& surface)
{
    // Only the display that is the current screen withdraws itself; an external display's
    // framebuffer fails the comparison. Zero is tested separately, because a record without a
    // framebuffer would otherwise match an empty screen.
    if (surface.systemFramebuffer == 0 || GetScreenSurface().framebuffer != surface.systemFramebuffer)
        return;
    SetShellScreenSurface(0, 0, 0, 0);
    dispatch.SetDefaultFramebuffer(0);
}
}  // namespace

void CreateSystemSurfaceGLES(MoxelDisplaySurfaceGLES* surface)
{
    GLDispatchGLES* dispatch = SurfaceDispatch("CreateSystemSurfaceGLES");
    if (dispatch == nullptr)
        return;
    EAGLContextScope scope(surface->context);
    // Dropping the old objects first lets this function serve re-creation too; the names generated
    // below would otherwise overwrite the earlier ones and leak them.
    DestroySystemSurfaceGLES(surface);
    if (surface->layer != nullptr)
    {
        surface->layer->opaque = true;
        surface->layer->retainedBacking = false;
        surface->layer->drawableColorFormat = kGLColorFormatRGBA8;
    }
    surface->colorFormat = kGLColorFormatRGBA8;
    const GLEntryPoints& gl = dispatch->gl;
    gl.glGenRenderbuffers(1, &surface->systemColorRenderbuffer);
    CHECK_GLES();
    // The storage call below is given no renderbuffer name, so it relies on this binding.
    gl.glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer);
    CHECK_GLES();
    RenderbufferStorageFromDrawable(*dispatch, surface->layer);
    gl.glGenFramebuffers(1, &surface->systemFramebuffer);
    CHECK_GLES();
    EngineBindFramebuffer(kGLDrawFramebuffer, surface->systemFramebuffer);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 surface->systemColorRenderbuffer);
    CHECK_GLES();
    // This comes last because it publishes the framebuffer and renderbuffer names and the layer's
    // storage size, which have to be settled by then.
    if (surface->layer != nullptr && surface->layer->mainScreen)
        BecomeScreen(*dispatch, *surface);
}

void DestroySystemSurfaceGLES(MoxelDisplaySurfaceGLES* surface)
{
    GLDispatchGLES* dispatch = SurfaceDispatch("DestroySystemSurfaceGLES");
    if (dispatch == nullptr)
        return;
    EAGLContextScope scope(surface->context);
    const GLEntryPoints& gl = dispatch->gl;
    gl.glBindRenderbuffer(GL_RENDERBUFFER, kNoObject);
    CHECK_GLES();
    EngineBindFramebuffer(kGLDrawFramebuffer, kNoObject);
    if (surface->systemColorRenderbuffer != 0)
    {
        // Bound again just for the next call, which passes no layer in place of the one given at
        // creation and has no argument to say which renderbuffer it means.
        gl.glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer);
        CHECK_GLES();
        RenderbufferStorageFromDrawable(*dispatch, nullptr);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, kNoObject);
        CHECK_GLES();
        DeleteSurfaceRenderbuffer(*dispatch, surface->systemColorRenderbuffer);
    }
    // Without a target or multisample framebuffer the depth buffer belonged to the system framebuffer.
    if (surface->targetFramebuffer == 0 && surface->msaaFramebuffer == 0)
        DeleteSurfaceRenderbuffer(*dispatch, surface->depthRenderbuffer);
    if (surface->layer != nullptr)
        ReleasePresentTexture(*dispatch, *surface->layer);
    // This has to run before the delete: it compares the framebuffer's name with the screen's, and
    // the delete clears that name to 0. In the other order it would return early and leave the
    // device's default framebuffer naming a deleted object.
    StopBeingScreen(*dispatch, *surface);
    DeleteSurfaceFramebuffer(*dispatch, surface->systemFramebuffer);
}

void CreateTargetSurfaceGLES(MoxelDisplaySurfaceGLES* surface)
{
    GLDispatchGLES* dispatch = SurfaceDispatch("CreateTargetSurfaceGLES");
    if (dispatch == nullptr)
        return;
    EAGLContextScope scope(surface->context);
    DestroyTargetSurfaceGLES(surface);
    const GLEntryPoints& gl = dispatch->gl;
    // The target and the multisample buffer are decided independently. With multisampling
    // supported and no texture cache, a 1280x720 target on a 1920x1080 system surface with 4
    // samples gets both; equal sizes with 4 samples get only the multisample buffer; equal sizes
    // with 1 sample get neither, and the engine draws into the system framebuffer.
    if (NeedsOffscreenTarget(*surface))
    {
        if (surface->useTextureCache)
            surface->cvTextureCache = CreateCVTextureCache();
        // This tests the cache itself and not the request for it, so when no cache could be made
        // the target falls back to an ordinary texture.
        if (surface->cvTextureCache != nullptr)
        {
            surface->cvTextureCacheTexture = CreateTextureWithPixelBuffer(
                surface->cvTextureCache, surface->targetWidth, surface->targetHeight, &surface->cvPixelBuffer);
            surface->targetColorTexture = GetGLTextureFromCVTextureCache(surface->cvTextureCacheTexture);
        }
        else
        {
            gl.glGenTextures(1, &surface->targetColorTexture);
            CHECK_GLES();
        }
        TextureBindingScopeGLES binding(*dispatch, surface->targetColorTexture);
        // Only level 0 exists, while GL's default minifying filter samples mipmaps and would make
        // the texture incomplete. ES 2 also requires clamping for sizes that are not powers of
        // two.
        SetLinearClampSampling(*dispatch);
        // A texture from the cache already has the pixel buffer as its storage, and allocating
        // here would replace it.
        if (surface->cvTextureCache == nullptr)
        {
            gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(surface->targetWidth),
                            static_cast<GLsizei>(surface->targetHeight), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            CHECK_GLES();
        }
        gl.glGenFramebuffers(1, &surface->targetFramebuffer);
        CHECK_GLES();
        EngineBindFramebuffer(kGLDrawFramebuffer, surface->targetFramebuffer);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->targetColorTexture, 0);
        CHECK_GLES();
    }
    if (Multisampled(*surface))
    {
        gl.glGenRenderbuffers(1, &surface->msaaColorRenderbuffer);
        CHECK_GLES();
        gl.glBindRenderbuffer(GL_RENDERBUFFER, surface->msaaColorRenderbuffer);
        CHECK_GLES();
        gl.glGenFramebuffers(1, &surface->msaaFramebuffer);
        CHECK_GLES();
        EngineBindFramebuffer(kGLDrawFramebuffer, surface->msaaFramebuffer);
        // The format was set by CreateSystemSurfaceGLES, which therefore has to run first. The
        // size is the target's, so the resolve is one to one.
        MultisampleStorage(*dispatch, surface->sampleCount, surface->colorFormat, surface->targetWidth,
                           surface->targetHeight);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                     surface->msaaColorRenderbuffer);
        CHECK_GLES();
    }
}

void DestroyTargetSurfaceGLES(MoxelDisplaySurfaceGLES* surface)
{
    GLDispatchGLES* dispatch = SurfaceDispatch("DestroyTargetSurfaceGLES");
    if (dispatch == nullptr)
        return;
    EAGLContextScope scope(surface->context);
    // With a texture cache the name belongs to the cache's texture.
    if (surface->targetColorTexture != 0 && surface->cvTextureCache == nullptr)
    {
        dispatch->gl.glDeleteTextures(1, &surface->targetColorTexture);
        CHECK_GLES();
    }
    // Cleared whoever owned the name, because PreparePresentGLES takes a nonzero texture to mean
    // that there is a target to copy from.
    surface->targetColorTexture = 0;
    EngineBindFramebuffer(kGLDrawFramebuffer, kNoObject);
    EngineBindFramebuffer(kGLReadFramebuffer, kNoObject);
    // This follows the texture delete above, which looks at cvTextureCache to tell who owns the
    // name.
    ReleaseTextureCacheObjects(*surface);
    DeleteSurfaceFramebuffer(*dispatch, surface->targetFramebuffer);
    DeleteSurfaceRenderbuffer(*dispatch, surface->msaaColorRenderbuffer);
    DeleteSurfaceFramebuffer(*dispatch, surface->msaaFramebuffer);
}

void CreateDepthBufferGLES(MoxelDisplaySurfaceGLES* surface)
{
    GLDispatchGLES* dispatch = SurfaceDispatch("CreateDepthBufferGLES");
    if (dispatch == nullptr)
        return;
    EAGLContextScope scope(surface->context);
    DestroyDepthBufferGLES(surface);
    // The old buffer is already gone at this point, so turning depth off on a re-creation leaves
    // depthRenderbuffer at 0, and CreateEngineBuffersGLES then makes a dummy depth surface.
    if (surface->noDepthStencil)
        return;
    const bool packed = GetSurfaceCapabilitiesGLES().packedDepthStencil;
    // With packed support one renderbuffer serves as both depth and stencil and is attached twice
    // below; without it the display has depth but no stencil.
    surface->depthFormat = packed ? kGLDepth24Stencil8 : kGLDepthComponent24;
    const GLEntryPoints& gl = dispatch->gl;
    gl.glGenRenderbuffers(1, &surface->depthRenderbuffer);
    CHECK_GLES();
    gl.glBindRenderbuffer(GL_RENDERBUFFER, surface->depthRenderbuffer);
    CHECK_GLES();
    // Depth takes the size and sample count of the colour buffer it is paired with, hence the same
    // test as in CreateTargetSurfaceGLES.
    if (!Multisampled(*surface))
    {
        gl.glRenderbufferStorage(GL_RENDERBUFFER, surface->depthFormat, static_cast<GLsizei>(surface->targetWidth),
                                 static_cast<GLsizei>(surface->targetHeight));
        CHECK_GLES();
    }
    else
        MultisampleStorage(*dispatch, surface->sampleCount, surface->depthFormat, surface->targetWidth,
                           surface->targetHeight);
    // The target and multisample framebuffers must exist by now, or the depth buffer would be
    // attached to the system framebuffer while the engine draws elsewhere.
    EngineBindFramebuffer(kGLDrawFramebuffer, EngineFramebuffer(*surface));
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface->depthRenderbuffer);
    CHECK_GLES();
    if (packed)
    {
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                     surface->depthRenderbuffer);
        CHECK_GLES();
    }
}

void DestroyDepthBufferGLES(MoxelDisplaySurfaceGLES* surface)
{
    GLDispatchGLES* dispatch = SurfaceDispatch("DestroyDepthBufferGLES");
    if (dispatch == nullptr)
        return;
    EAGLContextScope scope(surface->context);
    DeleteSurfaceRenderbuffer(*dispatch, surface->depthRenderbuffer);
}

void CreateEngineBuffersGLES(MoxelDisplaySurfaceGLES* surface)
{
    const RenderSurfaceDesc target = TargetSurfaceDesc(*surface);
    const RenderSurfaceDesc system = SystemSurfaceDesc(*surface);
    // The target texture travels with a multisample surface too: it is what
    // the multisample buffer resolves into and what the copy to the screen reads.
    uint32_t framebuffer = surface->systemFramebuffer;
    const uint32_t texture = surface->targetColorTexture;
    uint32_t renderbuffer = surface->systemColorRenderbuffer;
    // With multisampling the engine gets the multisample framebuffer and renderbuffer, plus the
    // target texture if there is one. With a target alone it gets the target framebuffer and
    // texture and no renderbuffer. With neither it gets the system framebuffer and renderbuffer,
    // and the texture is 0.
    if (surface->msaaFramebuffer != 0)
    {
        framebuffer = surface->msaaFramebuffer;
        renderbuffer = surface->msaaColorRenderbuffer;
    }
    else if (surface->targetFramebuffer != 0)
    {
        framebuffer = surface->targetFramebuffer;
        renderbuffer = 0;
    }
    // The record's previous wrapper is passed in and the returned one takes its place, so a
    // re-creation hands the engine the surface it already had.
    surface->engineColorSurface = EngineCreateRenderSurfaceGLES(surface->engineColorSurface, true, texture,
                                                                renderbuffer, static_cast<int>(surface->colorFormat),
                                                                target);
    // Without a depth renderbuffer the engine still gets a depth surface, since the framebuffer
    // call below takes a colour and depth pair.
    if (surface->depthRenderbuffer != 0)
        surface->engineDepthSurface =
            EngineCreateRenderSurfaceGLES(surface->engineDepthSurface, false, 0, surface->depthRenderbuffer,
                                          static_cast<int>(surface->depthFormat), target);
    else
        surface->engineDepthSurface = EngineCreateDummySurface(surface->engineDepthSurface, false, target);
    EngineSetSurfaceFramebuffer(surface->engineColorSurface, surface->engineDepthSurface, framebuffer);
    if (surface->msaaFramebuffer != 0 || surface->targetFramebuffer != 0)
    {
        surface->systemColorBuffer =
            EngineCreateRenderSurfaceGLES(surface->systemColorBuffer, true, 0, surface->systemColorRenderbuffer,
                                          static_cast<int>(surface->colorFormat), system);
        // The system framebuffer has no depth of its own here, because the depth buffer went to
        // the framebuffer the engine draws into; the dummy completes the pair.
        surface->systemDepthBuffer = EngineCreateDummySurface(surface->systemDepthBuffer, false, system);
        EngineSetSurfaceFramebuffer(surface->systemColorBuffer, surface->systemDepthBuffer,
                                    surface->systemFramebuffer);
    }
    else
        DropSystemBuffers(*surface);
}

void PreparePresentGLES(MoxelDisplaySurfaceGLES* surface)
{
    GLDispatchGLES* dispatch = SurfaceDispatch("PreparePresentGLES");
    if (dispatch == nullptr)
        return;
    {
        // The scope ends with this block, before RenderDelegateFrameResolved is called.
        EAGLContextScope scope(surface->context);
        // The resolve comes first because the screenshot and the copy to the system buffers both
        // need the resolved picture. The framebuffer is checked as well, since Multisampled tells
        // only what the settings ask for, not what was built.
        if (Multisampled(*surface) && surface->msaaFramebuffer != 0)
            Resolve(*dispatch, *surface);
        // Taken before the copy, from the target when there is one, so that framebuffer has the
        // rendering size and not the system size.
        if (surface->allowScreenshot && EngineScreenshotPending())
        {
            EngineBindFramebuffer(kGLReadFramebuffer, surface->targetFramebuffer != 0 ? surface->targetFramebuffer
                                                                                       : surface->systemFramebuffer);
            EngineCaptureScreenshot();
        }
    }
    RenderDelegateFrameResolved();
    // Without a target the picture is already in the system framebuffer, either drawn there
    // directly or resolved into it, and no copy is needed.
    if (surface->targetColorTexture != 0)
    {
        // The copy runs in the main display's context even when the surface belongs to an external
        // display.
        EAGLContextScope scope(MoxelMainDisplayContextGLES());
        // CreateEngineBuffersGLES has to have run after the target was made. If it has not, the
        // copy and the discards below are both skipped.
        if (surface->systemColorBuffer == nullptr || surface->systemDepthBuffer == nullptr)
        {
            ShellAssertionFailure("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
            return;
        }
        EngineBlitToSystemBuffers(surface->engineColorSurface, surface->systemColorBuffer,
                                  surface->systemDepthBuffer);
    }
    // Kept for last, since it gives up the contents that the steps above read.
    if (GetSurfaceCapabilitiesGLES().discard)
    {
        EAGLContextScope scope(surface->context);
        DiscardAfterPresent(*dispatch, *surface);
    }
}

void PresentGLES(MoxelDisplaySurfaceGLES* surface)
{
    // A display whose surface is not built yet has nothing to show. Returning ahead of
    // SurfaceDispatch also keeps this case out of the log.
    if (surface->context == nullptr || surface->systemColorRenderbuffer == 0)
        return;
    GLDispatchGLES* dispatch = SurfaceDispatch("PresentGLES");
    if (dispatch == nullptr)
        return;
    EAGLContextScope scope(surface->context);
    dispatch->gl.glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer);
    CHECK_GLES();
    if (surface->layer != nullptr)
        PresentRenderbuffer(*dispatch, *surface->layer, surface->systemFramebuffer);
}

// Frame start and end need no work here; the frame is finished in PreparePresentGLES and
// PresentGLES.
void StartFrameGLES(MoxelDisplaySurfaceGLES*) {}

void EndFrameGLES(MoxelDisplaySurfaceGLES*) {}

bool DrawImageOverSystemFramebufferGLES(MoxelDisplaySurfaceGLES& surface, const uint8_t* rgba, size_t size,
                                        int width, int height, bool bilinear)
{
    // The wrappers of the system framebuffer: its own when the engine draws
    // elsewhere, else the engine's, which then is the system framebuffer.
    const bool ownSystemBuffers = surface.systemColorBuffer != nullptr;
    // Colour and depth are picked by the same test, so the pair describes one framebuffer.
    RenderSurfaceBase* color = ownSystemBuffers ? surface.systemColorBuffer : surface.engineColorSurface;
    RenderSurfaceBase* depth = ownSystemBuffers ? surface.systemDepthBuffer : surface.engineDepthSurface;
    GfxDevice* device = GetGfxDeviceUnchecked();
    // Nothing has been created at this point, so returning here leaves no texture behind.
    if (device == nullptr || surface.systemFramebuffer == 0 || color == nullptr)
        return false;
    // Clamped, colours as stored.
    EAGLContextScope scope(surface.context);
    const TextureID texture = GfxDevice::CreateTextureID();
    const TextureFilterMode filter = bilinear ? kTextureFilterBilinear : kTextureFilterPoint;
    device->SetTextureParams(texture, kTextureDimension2D, filter, kTextureWrapClamp, 0, 0.0f, false,
                             kTextureColorSpaceLinear);
    device->UploadTexture2D(texture, kTextureDimension2D, rgba, size, width, height, kTexFormatRGBA32, 1, 0, 0,
                            kTextureColorSpaceLinear);
    const bool drawn = EngineDrawTextureOverSystemBuffers(texture, color, depth);
    // The texture serves this one draw and is deleted whether or not the draw succeeded.
    device->DeleteTexture(texture);
    // The engine goes on drawing where it did.
    EngineBindRenderTarget(surface.engineColorSurface, surface.engineDepthSurface);
    return drawn;
}

bool ReadSystemFramebufferGLES(const MoxelDisplaySurfaceGLES& surface, uint8_t* rgba, size_t capacity)
{
    // This asks for the dispatch directly, so a missing device is logged here in batch mode too.
    GLDispatchGLES* dispatch = SurfaceDispatchGLES();
    // Four bytes per pixel, widened before multiplying so that the product is computed as size_t:
    // 1920x1080 needs 8294400 bytes.
    const size_t bytes = static_cast<size_t>(surface.systemSurfaceWidth) * surface.systemSurfaceHeight * 4;
    if (dispatch == nullptr || surface.systemFramebuffer == 0 || rgba == nullptr || capacity < bytes)
    {
        LogError("The display has no system framebuffer to read, or the buffer is too small.");
        return false;
    }
    EAGLContextScope scope(surface.context);
    // Remembered so that the read binding can be put back below, even when the read fails.
    const uint32_t previous = dispatch->GetFramebufferBinding(kGLReadFramebuffer);
    EngineBindFramebuffer(kGLReadFramebuffer, surface.systemFramebuffer);
    // GL's origin is the lower left corner, so the first row in the buffer is the bottom row of
    // the picture.
    dispatch->gl.glReadPixels(0, 0, static_cast<GLsizei>(surface.systemSurfaceWidth),
                              static_cast<GLsizei>(surface.systemSurfaceHeight), GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The error is read directly instead of through CHECK_GLES, because it becomes the return
    // value.
    const bool read = dispatch->gl.glGetError() == GL_NO_ERROR;
    EngineBindFramebuffer(kGLReadFramebuffer, previous);
    return read;
}
