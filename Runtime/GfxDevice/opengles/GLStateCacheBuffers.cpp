// Cached buffer bindings: the plain targets and the indexed binding points.
#include <algorithm>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

void GLDispatchGLES::BindBuffer(int target, uint32_t buffer)
{
    if (!GLCacheIndexInRange("buffer target", target, kGLCachedBufferTargetCount))
        return;
    if (m_Cache.cacheValid && m_Cache.bufferBinding[target] == buffer)
        return;
    m_Cache.bufferBinding[target] = buffer;
    gl.glBindBuffer(m_LevelTables.bufferTargets[target], buffer);
}

void GLDispatchGLES::ResetBufferBindings()
{
    const DeviceCaps& caps = *m_Caps;
    std::fill(std::begin(m_Cache.bufferBinding), std::end(m_Cache.bufferBinding), kGLUnknownName);
    BindBuffer(kGLBufferTargetElementArray, 0);
    BindBuffer(kGLBufferTargetArray, 0);
    if (caps.gles.hasDrawIndirect)
        gl.glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
    if (caps.gles.hasBufferCopy)
    {
        gl.glBindBuffer(GL_COPY_READ_BUFFER, 0);
        gl.glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    }
    auto unbindAll = [this](GLenum target, uint32_t* cache, int count, int limit) {
        for (int index = 0; index < std::min(count, limit); ++index)
        {
            cache[index] = 0;
            gl.glBindBufferBase(target, static_cast<GLuint>(index), 0);
        }
    };
    if (caps.gles.hasUniformBuffers)
        unbindAll(GL_UNIFORM_BUFFER, m_Cache.uniformBufferBinding, kGLUniformBufferBindingCount,
                  caps.gles.maxUniformBufferBindings);
    if (caps.hasTransformFeedback)
        unbindAll(GL_TRANSFORM_FEEDBACK_BUFFER, m_Cache.transformFeedbackBufferBinding,
                  kGLTransformFeedbackBindingCount, caps.gles.maxTransformFeedbackBuffers);
    if (caps.hasComputeShaders)
    {
        unbindAll(GL_SHADER_STORAGE_BUFFER, m_Cache.storageBufferBinding, kGLStorageBufferBindingCount,
                  caps.gles.maxShaderStorageBufferBindings);
        unbindAll(GL_ATOMIC_COUNTER_BUFFER, m_Cache.atomicCounterBufferBinding, kGLAtomicCounterBindingCount,
                  caps.gles.maxAtomicCounterBufferBindings);
        gl.glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, 0);
    }
}
