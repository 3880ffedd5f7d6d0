// GfxDeviceGLES: the OpenGL ES device. This first form owns the context's
// dispatch object and capability fill and does its frame work through GL;
// the state it does not yet drive through GL it keeps as the null device does.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

class GfxDeviceGLES : public GfxDeviceNull
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    // False, with a logged reason, when the context or its entry points are
    // missing; the device is then unusable.
    bool Init(GLESLevel level, int family);

    void InvalidateState() override;
    int GetApiLevel() const override { return m_Dispatch.GetLevel(); }
    void Clear(uint32_t flags, const float color[4], float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool) override {}
    void SetViewport(const RectInt& rect) override;
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool DefersPresentToRender() const override { return true; }
    void FinishRendering() override;
    bool HandleInvalidState() override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;

    const GLDispatchGLES& GetDispatch() const { return m_Dispatch; }

    // ======== Vertex and index buffers (GfxDeviceGLESBuffers.cpp) ========
    IndexBuffer* CreateIndexBuffer() override;
    void UpdateIndexBuffer(IndexBuffer* buffer, int usage, int mode, size_t bytes, const void* data,
                           int flags) override;
    void* BeginWriteIndices(IndexBuffer* buffer, size_t offset, size_t bytes) override;
    void EndWriteIndices(IndexBuffer* buffer, size_t bytesWritten) override;
    void DeleteIndexBuffer(IndexBuffer* buffer) override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateVertexBuffer(VertexBuffer* buffer, int usage, int mode, size_t bytes, const void* data,
                            int flags) override;
    void* BeginWriteVertices(VertexBuffer* buffer, size_t offset, size_t bytes) override;
    void EndWriteVertices(VertexBuffer* buffer, size_t bytesWritten) override;
    void DeleteVertexBuffer(VertexBuffer* buffer) override;
    // ======== end of vertex and index buffers ========

private:
    // Buffers nobody deleted and the pool's GL objects, before the context goes.
    void ReleaseBufferResources();

    GLDispatchGLES m_Dispatch;
};

// Makes and initialises the device for the level; 5 picks the level from
// the rendering API the shell chose. Null when initialisation fails.
GfxDevice* CreateGfxDeviceGLES(GLESLevel requestedLevel);
// The level the factory uses for a requested 5 and a rendering API code.
GLESLevel GetGLESLevelForRenderingAPI(int api);
