// GfxDeviceNull: the device with no GPU behind it, and the neutral answers
// that a device deriving from it takes for what it does not do itself.
// Always valid, draws nothing, keeps the matrices and states it is given so
// callers read back what they set, does the device-independent work of the
// interface (built-in values, statistics, dynamic batching into whatever
// dynamic buffer the device makes, program texts by tag) and hands its
// statistics to the shell at present. Everything the layers above make on
// it exists: buffers keep their bytes in memory, every program text and
// texture-stage set builds (into objects that run nothing) and render
// surfaces carry their size, so every path above runs on it headless.
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

class GfxDeviceNull : public GfxDevice
{
public:
    // The most texture stages one combiner set takes, as on the GLES device.
    static constexpr int kMaxTextureCombinerStages = 8;

    GfxDeviceNull();
    // Releases the scratch buffers while this class's delete operations are
    // still reachable.
    ~GfxDeviceNull() override;

    // Lifecycle, plugin hooks and clearing.
    void InvalidateState() override;
    void BeginPluginEvent() override { InvalidateState(); }
    void EndPluginEvent() override { InvalidateState(); }
    int GetApiLevel() const override { return 0; }
    void SetDeviceIntOption(int value) override { m_DeviceIntOption = value; }
    void Clear(uint32_t, const float*, float, int) override {}
    void SetInvertProjectionMatrix(bool invert) override;
    void BlendBarrier() override {}
    bool GetWriteModeFlag() const override { return false; }
    void SetWriteModeFlag(bool) override {}

    // Render-state objects.
    DeviceBlendState* CreateBlendState(const GfxBlendStateDesc&) override { return nullptr; }
    DeviceDepthState* CreateDepthState(const GfxDepthStateDesc&) override { return nullptr; }
    DeviceStencilState* CreateStencilState(const GfxStencilStateDesc&) override { return nullptr; }
    DeviceRasterState* CreateRasterState(const GfxRasterStateDesc&) override { return nullptr; }
    void RecordSetBlendState(const DeviceBlendState*, int, const void*, const void*) override { RefuseRecording(); }
    void SetBlendState(const DeviceBlendState*, float) override {}
    void SetRasterState(const DeviceRasterState*) override {}
    void SetDepthState(const DeviceDepthState*) override {}
    void SetStencilState(const DeviceStencilState*, int) override {}
    void SetStencilReferenceBits(int bits) override { m_StencilReferenceBits = bits; }
    void SetStencilRef(int) override {}
    // A combiner record for any count of stages up to kMaxTextureCombinerStages.
    DeviceTextureCombiners* CreateTextureCombiners(int stageCount, const Shadrix::TextureStage* stages,
                                                   const ShaderPassContext& context, bool vertexColor,
                                                   bool separateSpecular) override;
    void SetTextureCombiners(DeviceTextureCombiners*, const Shadrix::PropertySheet*, const ShaderPassContext&) override
    {}
    void DeleteTextureCombiners(DeviceTextureCombiners*& combiners) override;
    void SetWireframe(bool wireframe) override { m_Wireframe = wireframe; }
    bool GetWireframe() const override { return m_Wireframe; }
    void SetInvertCulling(bool invert) override { m_InvertCulling = invert; }
    void SetForceCullMode(GfxCullMode mode) override { m_ForceCullMode = mode; }
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }

    // Matrices and per-object built-in values.
    void SetWorldMatrixAndType(const Matrix4x4f& world, TransformTypeFlags transformType) override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override { m_World = matrix; }
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_BuiltinParamValues.matrices[kBuiltinMatrixView]; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }
    void SetLODFade(float fade) override;
    void SetLightmapScaleOffset(const Vector4f& scaleOffset) override;
    void SetNegativeScaleWinding(bool) override {}

    // Fixed-function state.
    void SetFFLighting(bool, bool, GfxColorMaterialMode) override {}
    void RecordSetMaterial(const int[4], int, const void*, const void*) override { RefuseRecording(); }
    void SetMaterial(const float*, const float*, const float*, const float*, float) override {}
    void RecordSetColor(int, const void*, const void*) override { RefuseRecording(); }
    void SetColor(const float*) override {}
    void RecordEnableFog(GfxFogMode, const void*, const void*, const void*) override { RefuseRecording(); }
    void EnableFog(const FogParams&) override {}
    void DisableFog() override {}

    // Viewport and scissor.
    void SetViewport(const RectInt& rect) override { m_Viewport = rect; }
    RectInt GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override { m_ScissorEnabled = false; }
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    RectInt GetScissorRect() const override { return m_Scissor; }

    // Programs and textures.
    void SetTexture(ShaderStage, int, int, TextureID, TextureDimension, float) override {}
    void SetTextureParams(TextureID, TextureDimension, TextureFilterMode, TextureWrapMode, int, float, bool,
                          TextureColorSpace) override
    {
    }
    bool IsShaderActive(ShaderStage) const override { return false; }
    GpuProgram* CreateGpuProgram(const std::string& text, GpuProgramCreationOutput& output) override;
    // A program that runs nothing, for a source of any kind.
    GpuProgram* CreateNativeGpuProgram(GpuProgramSourceKind kind, const std::string& source,
                                       GpuProgramCreationOutput& output) override;
    void SetShadersThreadable(GpuProgram* const[kShaderStageCount],
                              const GpuProgramParameters* const[kShaderStageCount], const uint8_t*) override
    {
    }
    void ApplyShaderProperties(const Shadrix::PropertySheet&) override {}
    void DestroyGpuProgram(GpuProgram* program) override;
    void RegisterConstantBuffer(int, int) override {}

    // Lights.
    void DisableLights(int firstUnusedLight) override;
    void SetLight(int index, const LightRecord& light) override;
    void SetAmbient(const float color[4]) override;

    // Vertex and index buffers: memory-backed (MemoryGfxBuffer.h), linked
    // into the device's lists while it lives; null buffers are ignored.
    IndexBuffer* CreateIndexBuffer() override;
    void UpdateIndexBuffer(IndexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode, size_t bytes,
                           const void* data, int flags) override;
    void* BeginWriteIndices(IndexBuffer* buffer, size_t offset, size_t bytes) override;
    void EndWriteIndices(IndexBuffer* buffer, size_t bytesWritten) override;
    void DeleteIndexBuffer(IndexBuffer* buffer) override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateVertexBuffer(VertexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode, size_t bytes,
                            const void* data, int flags) override;
    void* BeginWriteVertices(VertexBuffer* buffer, size_t offset, size_t bytes) override;
    void EndWriteVertices(VertexBuffer* buffer, size_t bytesWritten) override;
    void DeleteVertexBuffer(VertexBuffer* buffer) override;
    void CompleteAllVertexBufferJobs() override {}

    // Vertex declarations and draws.
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout&) override { return nullptr; }
    void DrawBuffers(IndexBuffer*, const VertexStreamSource*, int, const DrawBuffersRange*, int, VertexDeclaration*,
                     const VertexChannelMap&) override
    {
    }
    DynamicVBO* CreateDynamicVBO() override { return nullptr; }

    // Batching and statistics.
    void AddBatchingStats(int primitives, int vertices, int objects) override;
    void AddDrawCallStats(int primitives, int vertices, int objects) override;
    void AddSetPassCall() override { ++m_Stats.counters.setPassCalls; }
    void BeginDynamicBatching(const VertexChannelMap& channels, uint32_t channelMask, uint32_t stride,
                              VertexDeclaration* declaration, int maxVertices, int maxIndices,
                              GfxPrimitiveType topology) override;
    void DynamicBatchMesh(const Matrix4x4f& world, const MeshVertexData& vertices, int firstVertex, int vertexCount,
                          const uint16_t* indices, int indexCount, uint32_t transformFlags) override;
    void DynamicBatchStaticMesh(const MeshVertexData& vertices, int firstVertex, int vertexCount,
                                const uint16_t* indices, int indexCount) override;
    void DynamicBatchSprite(const DynamicBatchSpriteWriter& sprite) override;
    void EndDynamicBatching(TransformTypeFlags transformType) override;

    // GPU skinning: none.
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override { return nullptr; }
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer*) override {}
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer*, const Matrix4x4f*, int) override {}
    void SkinOnGPU(const VertexStreamSource&, VertexBuffer*, GPUSkinPoseBuffer*, VertexBuffer*, int, int, uint32_t,
                   bool) override
    {
    }

    // Render surfaces: the current target is recorded (one colour surface at
    // most); surfaces carry their description and no storage.
    void ForgetClearOfActiveTargets() override {}
    void ForgetClearOfSurface(RenderSurfaceBase*) override {}
    void ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase*) override {}
    void SetBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    bool SupportsRenderTextureSize(int width, int height) const override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() const override { return m_ActiveDepth; }
    int GetActiveRenderTargetCount() const override { return m_ActiveColor != nullptr ? 1 : 0; }
    RenderSurfaceBase* CreatePlaceholderSurface(RenderSurfaceBase* existing, bool color,
                                                const RenderSurfaceDesc& desc) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                TextureDimension dimension, int format, uint32_t flags) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                TextureDimension dimension, DepthBufferFormat depthFormat,
                                                uint32_t flags) override;
    void ResolveColorSurface(RenderSurfaceBase*, RenderSurfaceBase*) override {}
    void DiscardContents(RenderSurfaceBase*&) override {}
    void SetRenderSurfaceFlags(RenderSurfaceBase*, uint32_t, uint32_t) override {}
    // The shell's surfaces: described, their texture registered; nothing bound or drawn.
    RenderSurfaceBase* WrapNativeSurface(RenderSurfaceBase* existing, bool color, const NativeSurfaceObjects& objects,
                                         const RenderSurfaceDesc& desc) override;
    void SetSurfaceFramebuffer(RenderSurfaceBase*, RenderSurfaceBase*, uint32_t) override {}
    void BindFramebuffer(int, uint32_t) override {}
    // What CaptureScreenshot reads.
    bool ReadBoundTarget(int width, int height, uint8_t* rgba32) override;
    bool DrawTextureOverTarget(TextureID, int, int) override { return false; }
    bool DrawTextureOverWindow(TextureID, int, int) override { return false; }

    // Textures: native handles go into the process-wide ID map; uploads are dropped.
    void RegisterNativeTexture(TextureID texture, intptr_t nativeHandle) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void UploadTexture2D(TextureID, TextureDimension, const uint8_t*, size_t, int, int, TextureFormat, int, uint32_t,
                         int, TextureColorSpace) override
    {
    }
    void UploadTextureSubData2D(TextureID, const uint8_t*, size_t, int, int, int, int, int, TextureFormat,
                                TextureColorSpace) override
    {
    }
    void UploadTextureCube(TextureID, const uint8_t*, size_t, size_t, TextureFormat, int, uint32_t,
                           TextureColorSpace) override
    {
    }
    void UploadTexture3D(TextureID, const uint8_t*, size_t, int, int, int, TextureFormat, int, uint32_t) override {}
    void DeleteTexture(TextureID) override {}
    void CreateSparseTexture(TextureID, int, int, TextureFormat, int, TextureColorSpace, int& tileWidth,
                             int& tileHeight) override
    {
        tileWidth = 1;
        tileHeight = 1;
    }
    void UploadSparseTextureTile(TextureID, int, int, int, const uint8_t*, size_t, int) override {}

    // Frames, device loss and threads.
    bool DefersPresentToRender() const override { return false; }
    bool BeginDisplayFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void EndDisplayFrame() override {}
    void BeginFrame() override { m_InsideFrame = true; }
    void EndFrame() override { m_InsideFrame = false; }
    void PresentFrame() override { PresentWithStats(m_Stats); }
    void PresentFrameWithState(const PlayerLoopFrameStats*) override { PresentFrame(); }
    bool IsValidState() override { return true; }
    bool HandleInvalidState() override { return true; }
    int IsReadyToBeginFrame() override { return 1; }
    void FinishPendingVertexWrites() override { CompleteAllVertexBufferJobs(); }
    void SyncWithRealDevice() override {}
    void FinishRendering() override {}
    int InsertCPUFence() override { return 0; }
    int GetNextCPUFence() override { return 0; }
    void WaitOnCPUFence(int) override {}
    // Nothing reads it later: the reference goes at once.
    void ReleaseSharedMeshData(ThreadSharedObject* sharedData) override;
    void AcquireThreadOwnership() override {}
    void ReleaseThreadOwnership() override {}

    // Readback: nothing to read.
    bool CaptureScreenshot(int, int, int, int, uint8_t*) override { return false; }
    bool ReadbackImage(ImageReference&, int, int, int, int, int, int) override { return false; }
    void GrabIntoRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, int, int, int, int) override {}

    // Per-draw set-up, external rendering and statistics.
    void BeforeDrawCall() override {}
    void BeforeExternalRendering() override {}
    void AfterExternalRendering(int) override {}
    void ResetFrameStats() override { m_Stats.Reset(); }
    void BeginFrameStats() override { m_Stats.BeginFrame(); }
    void EndFrameStats() override { m_Stats.EndFrame(); }
    void SaveFrameStats() override { m_SavedStats.CopyFrom(m_Stats); }
    void RestoreFrameStats() override { m_Stats.CopyFrom(m_SavedStats); }
    void SynchronizeStats() override {}
    void SetGlobalDepthBias(float bias, float slopeBias) override;

    // Debug names and device queries.
    void SetTextureName(TextureID, const char*) override {}
    void SetRenderSurfaceName(RenderSurfaceBase*, const char*) override {}
    void SetIndexBufferName(IndexBuffer*, const char*) override {}
    void SetVertexBufferName(VertexBuffer*, const char*) override {}
    void SetGpuProgramName(GpuProgram*, const char*) override {}
    int GetBackBufferWidthHint() const override { return 0; }
    int GetBackBufferHeightHint() const override { return 0; }
    void ReservedHookA() override {}
    void ReservedHookB() override {}
    void RecreateDeviceResources() override {}
    int GetDefaultRenderTextureFormat() const override { return kRTFormatARGB32; }
    int GetDefaultHDRRenderTextureFormat() const override { return kRTFormatARGBHalf; }
    void* GetNativeGfxDevice() override { return nullptr; }
    intptr_t GetNativeTexturePointer(TextureID) override { return 0; }
    uint32_t GetNativeTextureID(TextureID texture) override;
    void IssuePluginEvent(int eventID) override;

    // Compute: none.
    void SetComputeBufferData(ComputeBufferID, const void*, size_t) override {}
    void GetComputeBufferData(ComputeBufferID, void*, size_t) override {}
    void CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, int) override {}
    void SetRandomWriteTargetTexture(int, TextureID) override {}
    void SetRandomWriteTargetBuffer(int, ComputeBufferID) override {}
    void ClearRandomWriteTargets() override {}
    void CreateComputeBuffer(ComputeBufferID, int, int, uint32_t) override {}
    void DestroyComputeBuffer(ComputeBufferID) override {}
    void DrawNullGeometry(GfxPrimitiveType, int, int) override {}
    void DrawNullGeometryIndirect(GfxPrimitiveType, ComputeBufferID, int) override {}
    GfxComputeProgram* CreateComputeProgram(const uint8_t*, size_t) override { return nullptr; }
    void DestroyComputeProgram(GfxComputeProgram*&) override {}
    void ResolveComputeProgramResources(GfxComputeProgram*, Shadrix::ComputeKernelDescription&,
                                        std::vector<Shadrix::ComputeConstantBufferDescription>&,
                                        std::vector<ValueParameter>&, bool) override
    {
    }
    void CreateComputeConstantBuffers(int count, const int* sizes, ComputeConstantBufferHandle* buffers) override;
    void DestroyComputeConstantBuffers(int, ComputeConstantBufferHandle*) override {}
    void UpdateComputeConstantBuffers(int, ComputeConstantBufferHandle*, uint32_t, int, const uint8_t*, const int*,
                                      const int*, const int*) override
    {
    }
    void SetComputeUniform(GfxComputeProgram*, const ComputeUniformDescription&, size_t, const void*) override {}
    void UpdateComputeResources(int, const ComputeTextureBinding*, int, const ComputeBufferBinding*, int,
                                const ComputeRandomWriteBinding*) override
    {
    }
    void DispatchComputeProgram(GfxComputeProgram*, int, int, int) override {}

    // Stereo and reserved queries.
    void SetStereoTarget(StereoEye) override {}
    void NotifyVRDeviceA(int value) override;
    void NotifyVRDeviceB(int value) override;
    void NotifyVRDeviceC(int value) override;
    bool ReservedQueryA() override { return true; }
    int ReservedQueryB(const void*) override { return 0; }
    int ReservedQueryC() override { return 0; }
    int ReservedQueryD(const void*) override { return 0; }

private:
    Matrix4x4f m_World;
    Matrix4x4f m_WorldView;
    Matrix4x4f m_Projection;
    RectInt m_Viewport;
    RectInt m_Scissor;
    bool m_ScissorEnabled = false;
    bool m_Wireframe = false;
};
