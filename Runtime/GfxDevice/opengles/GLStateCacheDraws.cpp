// Cached vertex input (vertex arrays, attribute arrays and pointers), and the
// draw and clear calls.
#include <algorithm>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

uint32_t GLDispatchGLES::CreateVertexArray()
{
    GLuint vertexArray = 0;
    gl.glGenVertexArrays(1, &vertexArray);
    // A new vertex array has every attribute array disabled and no element buffer.
    GLVertexArrayRecord record = GLVertexArrayRecord::Unknown();
    // Setting all bits in knownAttributes while enabledAttributes stays 0 means "known to be
    // disabled", so DisableVertexAttribute on this array costs no GL call. The pointers stay
    // unknown, so the first SetVertexAttribute for a location is sent.
    record.knownAttributes = ~0u;
    record.elementArrayBuffer = 0;
    // The new array is not bound here; its record waits in the map until BindVertexArray takes it
    // out.
    m_Cache.otherVertexArrays[vertexArray] = record;
    return vertexArray;
}

void GLDispatchGLES::DeleteVertexArray(uint32_t& vertexArray)
{
    if (vertexArray == 0 || vertexArray == kGLUnknownName)
        return;
    // GL may hand the same name out again, so a record left behind would describe the wrong array.
    m_Cache.otherVertexArrays.erase(vertexArray);
    // GL drops the binding of a deleted vertex array by itself. Marking it unknown makes the next
    // BindVertexArray reach GL and keeps the dead array's record from being stored.
    if (m_Cache.vertexArrayBinding == vertexArray)
    {
        m_Cache.vertexArrayBinding = kGLUnknownName;
        m_Cache.vertexInput = GLVertexArrayRecord::Unknown();
    }
    gl.glDeleteVertexArrays(1, &vertexArray);
    vertexArray = 0;
}

void GLDispatchGLES::BindVertexArray(uint32_t vertexArray)
{
    if (m_Cache.cacheValid && m_Cache.vertexArrayBinding == vertexArray)
        return;
    // With the cache invalid but the name unchanged, the swap is skipped: vertexInput already
    // holds this array's record, and only the GL bind is repeated.
    if (m_Cache.vertexArrayBinding != vertexArray)
    {
        // Attribute arrays and pointers belong to the vertex array: put the
        // bound one's away and take up the new one's.
        if (m_Cache.vertexArrayBinding != kGLUnknownName)
            m_Cache.otherVertexArrays[m_Cache.vertexArrayBinding] = m_Cache.vertexInput;
        const auto saved = m_Cache.otherVertexArrays.find(vertexArray);
        if (saved == m_Cache.otherVertexArrays.end())
            m_Cache.vertexInput = GLVertexArrayRecord::Unknown();
        else
        {
            m_Cache.vertexInput = saved->second;
            // A record lives either in vertexInput or in the map, not both, so a stale copy cannot
            // be picked up later.
            m_Cache.otherVertexArrays.erase(saved);
        }
    }
    m_Cache.vertexArrayBinding = vertexArray;
    gl.glBindVertexArray(vertexArray);
}

void GLDispatchGLES::SetVertexAttribute(int location, uint32_t buffer, int kind, int components, int type, int stride,
                                        uint64_t offset)
{
    if (!GLCacheIndexInRange("vertex attribute", location, kGLMaxVertexAttributes))
        return;
    GLVertexArrayRecord& input = m_Cache.vertexInput;
    const uint32_t bit = 1u << location;
    // The array counts as enabled only if its bit is set in both masks. For location 3 the bit is
    // 8: enabled 8 with known 0 still sends the call, because the state is not certain.
    if (!m_Cache.cacheValid || (input.enabledAttributes & input.knownAttributes & bit) == 0)
    {
        input.enabledAttributes |= bit;
        input.knownAttributes |= bit;
        gl.glEnableVertexAttribArray(static_cast<GLuint>(location));
    }
    GLVertexAttributeKey key;
    key.offset = offset;
    key.stride = stride;
    key.buffer = buffer;
    // Kind, component count and type share one byte of the key, so changing one of them makes the
    // comparison fail and the pointer is sent again.
    key.format = static_cast<uint8_t>(GetGLAttributeKindCode(kind) | GetGLComponentCountCode(components) |
                                      GetGLVertexFormatCode(type));
    if (m_Cache.cacheValid && input.attribute[location] == key)
        return;
    input.attribute[location] = key;
    // GL stores the current GL_ARRAY_BUFFER binding in the attribute when the pointer is set, so
    // the buffer has to be bound before the pointer call.
    BindBuffer(kGLBufferTargetArray, buffer);
    const GLenum glType = m_LevelTables.vertexComponentTypes[type];
    // With a buffer bound, GL reads the pointer argument as a byte offset into it, hence the cast.
    const void* pointer = reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
    switch (kind)
    {
        case kGLAttributeFloat:
        case kGLAttributeNormalized:
            gl.glVertexAttribPointer(static_cast<GLuint>(location), components, glType,
                                     kind == kGLAttributeNormalized ? GL_TRUE : GL_FALSE, stride, pointer);
            break;
        case kGLAttributeInteger:
            gl.glVertexAttribIPointer(static_cast<GLuint>(location), components, glType, stride, pointer);
            break;
        default:
            // 64-bit attributes have no OpenGL ES entry point.
            break;
    }
}

void GLDispatchGLES::DisableVertexAttribute(int location)
{
    if (!GLCacheIndexInRange("vertex attribute", location, kGLMaxVertexAttributes))
        return;
    GLVertexArrayRecord& input = m_Cache.vertexInput;
    const uint32_t bit = 1u << location;
    // An unknown state is not taken as disabled and goes to GL. The attribute's key is left alone,
    // so enabling the location again with the same source costs just the enable call.
    if (m_Cache.cacheValid && (input.knownAttributes & bit) != 0 && (input.enabledAttributes & bit) == 0)
        return;
    input.enabledAttributes &= ~bit;
    input.knownAttributes |= bit;
    gl.glDisableVertexAttribArray(static_cast<GLuint>(location));
}

void GLDispatchGLES::DrawArrays(int primitive, int first, int count, int instances)
{
    // A program with tessellation stages accepts only GL_PATCHES, so the caller's primitive is
    // then ignored.
    const GLenum mode = m_Cache.programUsesPatches ? GL_PATCHES : GetGLPrimitiveKind(primitive);
    if (m_Caps->hasInstancing && instances > 1)
        gl.glDrawArraysInstanced(mode, first, count, instances);
    else
        gl.glDrawArrays(mode, first, count);
}

void GLDispatchGLES::DrawElements(int primitive, uintptr_t byteOffset, int count, int baseVertex, int instances)
{
    const GLenum mode = m_Cache.programUsesPatches ? GL_PATCHES : GetGLPrimitiveKind(primitive);
    // The offset counts bytes, not indices: with 16-bit indices, a draw starting at index 6 passes
    // 12.
    const void* indices = reinterpret_cast<const void*>(byteOffset);
    if (m_Caps->hasInstancing)
    {
        if (baseVertex != 0 && m_Caps->gles.hasDrawBaseVertex && gl.glDrawElementsInstancedBaseVertexEXT != nullptr)
        {
            gl.glDrawElementsInstancedBaseVertexEXT(mode, count, GL_UNSIGNED_SHORT, indices, instances, baseVertex);
            return;
        }
        if (instances > 1)
        {
            gl.glDrawElementsInstanced(mode, count, GL_UNSIGNED_SHORT, indices, instances);
            return;
        }
    }
    gl.glDrawElements(mode, count, GL_UNSIGNED_SHORT, indices);
}

void GLDispatchGLES::DrawTransformFeedback(int primitive, int count)
{
    // Transform feedback captures points, lines or triangles and does not accept GL_PATCHES. A
    // tessellating program therefore begins with the output primitive but draws patches.
    const GLenum mode = GetGLPrimitiveKind(primitive);
    gl.glBeginTransformFeedback(mode);
    gl.glDrawArrays(m_Cache.programUsesPatches ? GL_PATCHES : mode, 0, count);
    gl.glEndTransformFeedback();
}

void GLDispatchGLES::DrawArraysIndirect(int primitive, uintptr_t offset)
{
    // Where the entry point is absent, the draw is dropped without a log message.
    if (gl.glDrawArraysIndirect == nullptr)
        return;
    gl.glDrawArraysIndirect(GetGLPrimitiveKind(primitive), reinterpret_cast<const void*>(offset));
}

void GLDispatchGLES::Clear(uint32_t mask, const float color[4], int stencil, float depth)
{
    // Only clear values whose buffer is in the mask are sent, so color is not read when the colour
    // bit is absent.
    if (mask & GL_COLOR_BUFFER_BIT)
        gl.glClearColor(color[0], color[1], color[2], color[3]);
    if (mask & GL_DEPTH_BUFFER_BIT)
        gl.glClearDepthf(depth);
    if (mask & GL_STENCIL_BUFFER_BIT)
        gl.glClearStencil(stencil);
    // glClear obeys the scissor test and the write masks, which are left as they are.
    // ResetRenderStates turns depth writes off, so a depth clear right after it changes nothing
    // until they are turned on.
    gl.glClear(mask);
}
