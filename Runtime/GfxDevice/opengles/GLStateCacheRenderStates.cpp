// Cached render-state switches: depth, blend, stencil, colour mask, culling.
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

void GLDispatchGLES::ResetRenderStates()
{
    gl.glDepthFunc(GL_NEVER);
    gl.glDepthMask(GL_FALSE);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    gl.glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    for (GLenum face : {GL_FRONT, GL_BACK})
    {
        gl.glStencilFuncSeparate(face, GL_ALWAYS, 0, 255);
        gl.glStencilOpSeparate(face, GL_KEEP, GL_KEEP, GL_KEEP);
    }
    gl.glStencilMask(255);
    // Null equals no real state's address, so the next SetStencil is certain to reach GL. That
    // method relies on this, since it does not look at cacheValid.
    m_Cache.stencilState = nullptr;

    SetCullMode(2);
    gl.glFrontFace(GL_CW);
}

void GLDispatchGLES::SetCullMode(int mode)
{
    // During a full reset the cache is invalid, so the mode is sent even when it equals the cached
    // one.
    if (m_Cache.cacheValid && m_Cache.cullMode == mode)
        return;
    switch (mode)
    {
        // The face chosen earlier stays set in GL; modes 1 and 2 send theirs again before
        // enabling.
        case 0: Disable(kGLCapabilityCullFace); break;
        case 1:
            gl.glCullFace(GL_FRONT);
            Enable(kGLCapabilityCullFace);
            break;
        case 2:
            gl.glCullFace(GL_BACK);
            Enable(kGLCapabilityCullFace);
            break;
        // An unlisted mode changes neither GL nor the cached mode.
        default: return;
    }
    m_Cache.cullMode = mode;
}

void GLDispatchGLES::SetStencil(const GLDepthStencilStateGLES& stencil, int reference)
{
    // States are told apart by the address of their desc, not by content. A desc must therefore
    // stay unchanged and alive while it is cached, or new values at the same address would not be
    // sent.
    if (m_Cache.stencilState == &stencil.desc && m_Cache.stencilRef == reference)
        return;
    m_Cache.stencilState = &stencil.desc;
    m_Cache.stencilRef = reference;
    const GfxStencilStateDesc& desc = stencil.desc;
    if (desc.stencilEnable)
        Enable(kGLCapabilityStencilTest);
    else
        Disable(kGLCapabilityStencilTest);
    // Two-sided stencil comes with packed depth-stencil on these contexts.
    if (m_Caps->hasPackedDepthStencil)
    {
        gl.glStencilFuncSeparate(GL_FRONT, stencil.frontFunction, reference, desc.readMask);
        gl.glStencilOpSeparate(GL_FRONT, stencil.frontFail, stencil.frontDepthFail, stencil.frontPass);
        gl.glStencilFuncSeparate(GL_BACK, stencil.backFunction, reference, desc.readMask);
        gl.glStencilOpSeparate(GL_BACK, stencil.backFail, stencil.backDepthFail, stencil.backPass);
    }
    else
    {
        // Here the front face's settings apply to both faces and the back ones go unused.
        gl.glStencilFunc(stencil.frontFunction, reference, desc.readMask);
        gl.glStencilOp(stencil.frontFail, stencil.frontDepthFail, stencil.frontPass);
    }
    gl.glStencilMask(desc.writeMask);
}
