// Cached render-state switches: depth, blend, stencil, colour mask, culling.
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
    m_Cache.stencilState = nullptr;

    m_Cache.cullMode = 2;
    gl.glCullFace(GL_BACK);
    Enable(kGLCapabilityCullFace);
    gl.glFrontFace(GL_CW);
}
