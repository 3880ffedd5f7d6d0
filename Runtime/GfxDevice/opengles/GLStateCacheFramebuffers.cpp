// Cached read and draw framebuffer bindings, renderbuffers, the completeness
// check with its report, blits and multisample resolves.
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace
{
constexpr GLenum kScaledResolveFastest = 0x90BA;

const char* FramebufferStatusName(GLenum status)
{
    switch (status)
    {
        case 0x8CD6: return "INCOMPLETE_ATTACHMENT";
        case 0x8CD7: return "INCOMPLETE_MISSING_ATTACHMENT";
        case 0x8CD9: return "INCOMPLETE_DIMENSIONS";
        case 0x8CDA: return "INCOMPLETE_FORMATS";
        case 0x8CDB: return "INCOMPLETE_DRAW_BUFFER";
        case 0x8CDC: return "INCOMPLETE_READ_BUFFER";
        case 0x8CDD: return "UNSUPPORTED";
        default: return "unknown error";
    }
}
}  // namespace

void GLDispatchGLES::BindFramebuffer(int which, uint32_t framebuffer)
{
    // Compared even while the cache is not valid: the reset forgets both
    // bindings first, so it still reaches GL.
    if (m_Cache.framebufferBinding[which] == framebuffer)
        return;
    // With separate targets only the requested binding moves. Otherwise GL has a single binding
    // and both entries must follow it: binding 5 for reading also makes 5 the draw framebuffer.
    if (m_Caps->gles.hasResolveBlit)
    {
        m_Cache.framebufferBinding[which] = framebuffer;
        gl.glBindFramebuffer(which == kGLDrawFramebuffer ? GL_DRAW_FRAMEBUFFER : GL_READ_FRAMEBUFFER, framebuffer);
        return;
    }
    m_Cache.framebufferBinding[kGLDrawFramebuffer] = framebuffer;
    m_Cache.framebufferBinding[kGLReadFramebuffer] = framebuffer;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GLDispatchGLES::DeleteFramebuffer(uint32_t& framebuffer)
{
    if (framebuffer == 0 || framebuffer == kGLUnknownName)
        return;
    // Deleting a bound framebuffer makes GL fall back to 0 behind the cache's back. Binding a
    // replacement first keeps both in step; it is the default framebuffer, or 0 when the default
    // itself is being deleted.
    const uint32_t fallback = framebuffer == m_DefaultFramebuffer ? 0 : m_DefaultFramebuffer;
    if (m_Cache.framebufferBinding[kGLDrawFramebuffer] == framebuffer)
        BindFramebuffer(kGLDrawFramebuffer, fallback);
    if (m_Cache.framebufferBinding[kGLReadFramebuffer] == framebuffer)
        BindFramebuffer(kGLReadFramebuffer, fallback);
    gl.glDeleteFramebuffers(1, &framebuffer);
    // The caller's handle is overwritten with a value the guard above rejects, so deleting it
    // twice does nothing the second time.
    framebuffer = kGLUnknownName;
}

bool GLDispatchGLES::CheckFramebufferStatus(uint32_t framebuffer, bool report)
{
    // The check works on the bound framebuffer, so the draw binding is borrowed and put back at
    // the end. If the framebuffer was already bound, neither bind reaches GL.
    const uint32_t previous = m_Cache.framebufferBinding[kGLDrawFramebuffer];
    BindFramebuffer(kGLDrawFramebuffer, framebuffer);
    const GLenum target = m_LevelTables.drawFramebuffer;
    const GLenum status = gl.glCheckFramebufferStatus(target);
    const bool complete = status == GL_FRAMEBUFFER_COMPLETE;
    if (!complete && report)
    {
        std::string text = FormatString("OPENGL ERROR, framebuffer fail: %s\nDetailed description:\n",
                                        FramebufferStatusName(status));
        auto describe = [&](GLenum attachment, const std::string& label) {
            // Starting from 0 means a query that GL rejects looks like an empty attachment, which
            // is left out of the report.
            GLint name = 0;
            GLint type = GL_NONE;
            gl.glGetFramebufferAttachmentParameteriv(target, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
            if (name == 0)
                return;
            // The type is asked for only once an object is known to be attached.
            gl.glGetFramebufferAttachmentParameteriv(target, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
            const char* typeName = type == GL_RENDERBUFFER ? "GL_RENDERBUFFER" : type == GL_TEXTURE ? "GL_TEXTURE"
                                                                                                      : "GL_NONE";
            text += FormatString("%s Type:%s Value:%d\n", label.c_str(), typeName, name);
        };
        for (int i = 0; i < m_Caps->maxMRTs; ++i)
            describe(static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i), FormatString("GL_COLOR_ATTACHMENT%d", i));
        describe(GL_DEPTH_ATTACHMENT, "GL_DEPTH_ATTACHMENT");
        describe(GL_STENCIL_ATTACHMENT, "GL_STENCIL_ATTACHMENT");
        LogError(text.c_str());
    }
    BindFramebuffer(kGLDrawFramebuffer, previous);
    return complete;
}

uint32_t GLDispatchGLES::CreateRenderbuffer(int samples, uint32_t internalFormat, int width, int height)
{
    GLuint renderbuffer = 0;
    gl.glGenRenderbuffers(1, &renderbuffer);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // A count of 0 or 1 gets ordinary storage, as does a device without multisampled render
    // targets.
    if (samples > 1 && m_Caps->hasMultiSampleRT && gl.glRenderbufferStorageMultisample != nullptr)
        gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, width, height);
    else
        gl.glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
    // The cache has no entry for the renderbuffer binding, so it is returned to 0 rather than to
    // an earlier value.
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return renderbuffer;
}

void GLDispatchGLES::DeleteRenderbuffer(uint32_t& renderbuffer)
{
    if (renderbuffer == 0 || renderbuffer == kGLUnknownName)
        return;
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.glDeleteRenderbuffers(1, &renderbuffer);
    renderbuffer = kGLUnknownName;
}

// Copies one rectangle, scaling and resolving samples as needed, and restores both bindings
// afterwards. The intermediate framebuffer is used only when a multisampled source must be scaled
// and the device cannot do both in one blit; it then has to be single-sampled and large enough to
// contain the from rectangle.
void GLDispatchGLES::BlitFramebuffer(uint32_t source, uint32_t destination, uint32_t intermediate,
                                     const RectInt& from, const RectInt& to, int buffers)
{
    const uint32_t previousDraw = m_Cache.framebufferBinding[kGLDrawFramebuffer];
    const uint32_t previousRead = m_Cache.framebufferBinding[kGLReadFramebuffer];
    // GL_SAMPLES describes the draw framebuffer, so the source is bound there briefly just to be
    // asked for its sample count.
    BindFramebuffer(kGLDrawFramebuffer, source);
    GLint samples = 0;
    gl.glGetIntegerv(GL_SAMPLES, &samples);

    const bool sameSize = to.width == from.width && to.height == from.height;
    const bool multisampled = samples != 0;
    // An equal-sized copy needs no filtering. A scaled multisampled source needs the special
    // resolve filter, as GL_LINEAR is not accepted for it; this value is used only if the one-step
    // path below is taken.
    const GLenum filter = sameSize ? GL_NEAREST : multisampled ? kScaledResolveFastest : GL_LINEAR;
    const GLbitfield mask = GetGLBlitBuffers(buffers);
    auto blit = [&](uint32_t read, uint32_t draw, const RectInt& target, GLenum blitFilter) {
        BindFramebuffer(kGLReadFramebuffer, read);
        BindFramebuffer(kGLDrawFramebuffer, draw);
        // GL takes two corners instead of a size: x 10 with width 100 becomes 10 and 110.
        gl.glBlitFramebuffer(from.x, from.y, from.x + from.width, from.y + from.height, target.x, target.y,
                             target.x + target.width, target.y + target.height, mask, blitFilter);
    };
    // For example, a multisampled 1920x1080 source going to 960x540 without scaled resolves is
    // first copied at 1920x1080 into the intermediate, then reduced from there. A single-sampled
    // source is scaled directly.
    if (sameSize || !multisampled || m_Caps->gles.hasBlitScaledMultisample)
        blit(source, destination, to, filter);
    else
    {
        // The samples are resolved one to one first; only then is the image scaled.
        blit(source, intermediate, from, GL_NEAREST);
        // The second blit reads the same from rectangle, because the first one wrote the image to
        // that very place.
        blit(intermediate, destination, to, GL_LINEAR);
    }
    BindFramebuffer(kGLReadFramebuffer, previousRead);
    BindFramebuffer(kGLDrawFramebuffer, previousDraw);
}

void GLDispatchGLES::ResolveFramebuffer(uint32_t source, uint32_t destination, int width, int height, int buffers)
{
    if (m_Caps->gles.hasBlitFramebuffer)
    {
        const RectInt rect{0, 0, width, height};
        // Passing 0 as the intermediate is fine: both rectangles are the same, so the two-step
        // path cannot be taken.
        BlitFramebuffer(source, destination, 0, rect, rect, buffers);
        return;
    }
    // With neither way to resolve, the call returns and the destination keeps its contents.
    if (!m_Caps->gles.hasAppleMultisample || gl.glResolveMultisampleFramebufferAPPLE == nullptr)
        return;
    const uint32_t previousDraw = m_Cache.framebufferBinding[kGLDrawFramebuffer];
    const uint32_t previousRead = m_Cache.framebufferBinding[kGLReadFramebuffer];
    BindFramebuffer(kGLReadFramebuffer, source);
    BindFramebuffer(kGLDrawFramebuffer, destination);
    // This entry point takes no rectangle or buffer mask, so width, height and buffers have no
    // effect on this path.
    gl.glResolveMultisampleFramebufferAPPLE();
    BindFramebuffer(kGLReadFramebuffer, previousRead);
    BindFramebuffer(kGLDrawFramebuffer, previousDraw);
}

// The queries describe whichever framebuffer is bound for drawing, so the caller binds the one of
// interest first. Values the device cannot report keep what GLFramebufferBits starts with.
GLFramebufferBits GLDispatchGLES::GetFramebufferBits() const
{
    GLFramebufferBits bits;
    auto get = [this](GLenum name, int& value) { gl.glGetIntegerv(name, &value); };
    get(GL_RED_BITS, bits.red);
    get(GL_GREEN_BITS, bits.green);
    get(GL_BLUE_BITS, bits.blue);
    get(GL_ALPHA_BITS, bits.alpha);
    get(GL_DEPTH_BITS, bits.depth);
    if (m_Caps->hasPackedDepthStencil)
        get(GL_STENCIL_BITS, bits.stencil);
    if (m_Caps->hasMultiSampleRT)
    {
        get(GL_SAMPLES, bits.samples);
        get(GL_SAMPLE_BUFFERS, bits.sampleBuffers);
    }
    if (m_Caps->gles.hasNVCoverageSample)
    {
        get(0x8ED4 /*COVERAGE_SAMPLES_NV*/, bits.coverageSamples);
        get(0x8ED3 /*COVERAGE_BUFFERS_NV*/, bits.coverageBuffers);
    }
    return bits;
}
