// The full reset: after code outside the cache touched GL, or on a context
// switch, GL and the cache are put back into agreement. Each cached operation
// below reaches GL because the cache is not valid while it runs.
#include <algorithm>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

void GLDispatchGLES::ResetState(uint32_t contextVertexArray)
{
    const DeviceCaps& caps = *m_Caps;
    m_NativeContext = GetCurrentNativeContext();
    m_Cache.cacheValid = false;
    m_Cache.enabledCapabilities = 0;

    Disable(kGLCapabilityDepthTest);
    Disable(kGLCapabilityBlend);
    Disable(kGLCapabilityStencilTest);
    if (caps.gles.hasQCOMAlphaTest)
        Disable(kGLCapabilityAlphaTestQCOM);
    Disable(kGLCapabilityPolygonOffsetFill);
    Disable(kGLCapabilityScissorTest);
    Enable(kGLCapabilityDither);
    ResetRenderStates();

    const int units = std::min(caps.maxTextureUnits, kGLMaxTextureUnits);
    std::fill(std::begin(m_Cache.samplerBinding), std::end(m_Cache.samplerBinding), kGLUnknownName);
    if (caps.gles.hasSamplerObjects)
    {
        for (int unit = 0; unit < units; ++unit)
            BindSampler(unit, 0);
    }

    ResetBufferBindings();
    m_Cache.patchVertices = -1;

    m_Cache.currentProgram = 0;
    m_Cache.programUsesPatches = false;
    gl.glUseProgram(0);

    m_Cache.activeTextureUnit = -1;
    for (int unit = units - 1; unit >= 0; --unit)
        BindTextureOnUnit(unit, 0, kGLTextureTarget2D);

    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    m_Cache.framebufferBinding[0] = kGLUnknownName;
    m_Cache.framebufferBinding[1] = kGLUnknownName;
    BindFramebuffer(kGLDrawFramebuffer, m_DefaultFramebuffer);
    BindFramebuffer(kGLReadFramebuffer, m_DefaultFramebuffer);

    m_Cache.contextVertexArray = contextVertexArray;
    if (caps.gles.useVertexArrayObjects)
        BindVertexArray(contextVertexArray);

    // Attribute pointers are kept: a reset changes none of them. The element
    // buffer bound above went to whichever vertex array GL had bound.
    m_Cache.vertexInput.enabledAttributes = 0;
    m_Cache.vertexInput.knownAttributes = ~0u;
    BindBuffer(kGLBufferTargetElementArray, 0);
    for (int location = 0; location < std::min(caps.gles.maxVertexAttribs, kGLMaxVertexAttributes); ++location)
        gl.glDisableVertexAttribArray(static_cast<GLuint>(location));

    m_Cache.cacheValid = true;
}
