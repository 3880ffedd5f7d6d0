// GfxDeviceGLES: the graphics device on OpenGL ES 2.0 and 3.x. Every GL call
// goes through its dispatch object and state cache; it keeps a record per
// native context (framebuffers, vertex array object) and its own device
// state (matrices, viewport, scissor, winding). It derives from the null
// device on purpose: the device-independent work (built-in values,
// statistics, dynamic batching, program texts by tag) and the operations it
// has no GL work for (recording, sparse textures, CPU fences, stereo, the
// reserved hooks) take the null device's answers.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/FixedFunctionCachesGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/MemoryBarriersGLES.h"
#include "Runtime/GfxDevice/opengles/VertexDeclarationGLES.h"

class ContextTableGLES;
struct TextureStageSetGLES;
struct GpuTextureBinding;
namespace Shadrix
{
struct TextureStage;
class PropertySheet;
}  // namespace Shadrix
class FramebufferManagerGLES;
struct TextureGLES;

class GfxDeviceGLES : public GfxDeviceNull
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    // False, with a logged reason, when the context glue has no context or a
    // core entry point is missing; the device is then unusable.
    bool Init(GLESLevel level, int family);

    void InvalidateState() override;
    void BeginPluginEvent() override;
    void EndPluginEvent() override { InvalidateState(); }
    int GetApiLevel() const override { return m_Dispatch.GetLevel(); }
    void Clear(uint32_t flags, const float color[4], float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool) override {}
    void BlendBarrier() override;
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    void SetInvertCulling(bool invert) override;
    void SetNegativeScaleWinding(bool negative) override;
    void SetForceCullMode(GfxCullMode mode) override;
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_State.worldMatrix; }
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override { return m_State.projectionMatrix; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return GetProjectionMatrix(); }

    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() const override { return m_State.viewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.scissorEnabled; }
    RectInt GetScissorRect() const override { return m_State.scissorRect; }

    void RegisterNativeTexture(TextureID texture, intptr_t nativeHandle) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void DeleteTexture(TextureID texture) override;
    intptr_t GetNativeTexturePointer(TextureID texture) override;
    // The map holds records here, not names: the record's GL name.
    uint32_t GetNativeTextureID(TextureID texture) override
    {
        return static_cast<uint32_t>(GetNativeTexturePointer(texture));
    }

    bool DefersPresentToRender() const override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    // False once the context is lost, so the player runs HandleInvalidState.
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void FinishRendering() override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    void AfterExternalRendering(int contextKey) override;
    void RecreateDeviceResources() override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    int ReservedQueryC() override { return 0; }
    int ReservedQueryD(const void*) override { return 0; }

    int GetActiveFramebufferValue() const;
    bool IsCombinerStageSupported(int) const { return true; }
    // The current context's manager; null before Init.
    FramebufferManagerGLES* GetCurrentFramebufferManager() const;
    ContextTableGLES* GetContextTable() const { return m_ContextTable; }

    const GLDispatchGLES& GetDispatch() const { return m_Dispatch; }
    GLDispatchGLES& GetDispatch() { return m_Dispatch; }
    const DeviceStateGLES& GetDeviceState() const { return m_State; }
    DeviceStateGLES& GetDeviceState() { return m_State; }

    // GLSL texts become GlslGpuProgramGLES programs; other kinds none.
    GpuProgram* CreateNativeGpuProgram(GpuProgramSourceKind kind, const std::string& source,
                                       GpuProgramCreationOutput& output) override;

    // ======== Render-state objects (GfxDeviceGLESRenderStates.cpp) ========
    // One object per distinct description for the life of the device.
    DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override;
    DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) override;
    DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override;
    DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override;
    void SetBlendState(const DeviceBlendState* state, float alphaTestRef) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetStencilRef(int stencilRef) override;
    // Null stands for the raster state in force.
    void SetRasterState(const DeviceRasterState* state) override;
    // ======== end of render-state objects ========

    // ======== Vertex and index buffers (GfxDeviceGLESBuffers.cpp) ========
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
    // One zeroed CPU copy and one GL buffer per distinct (name, size).
    void RegisterConstantBuffer(int nameID, int byteSize) override;
    // ======== end of vertex and index buffers ========

    // ======== Draws (GfxDeviceGLESDraw.cpp) ========
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override;
    void DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                     const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                     const VertexChannelMap& channels) override;
    // No statistics are counted for geometry-less draws.
    void DrawNullGeometry(GfxPrimitiveType topology, int vertexCount, int instanceCount) override;
    void DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID buffer, int argsOffset) override;
    DynamicVBO* CreateDynamicVBO() override;
    size_t GetVertexDeclarationCount() const { return m_VertexDeclarations.Count(); }
    // ======== end of draws ========

    // ======== Per-draw set-up (GfxDeviceGLESDrawSetup.cpp) ========
    void BeforeDrawCall() override;
    bool IsShaderActive(ShaderStage stage) const override;
    // The vertex stage's GLSL program becomes current with its values (a
    // copy of GetValueSize() bytes); anything else returns to the
    // fixed-function emulation. A new program receives every per-draw matrix.
    void SetShadersThreadable(GpuProgram* const programs[kShaderStageCount],
                              const GpuProgramParameters* const parameters[kShaderStageCount],
                              const uint8_t* values) override;
    void SetFFLighting(bool lighting, bool separateSpecular, GfxColorMaterialMode colorMaterialMode) override;
    void SetMaterial(const float* ambient, const float* diffuse, const float* specular, const float* emissive,
                     float shininess) override;
    void SetColor(const float* color) override;
    void DisableLights(int firstUnusedLight) override;
    void SetLight(int index, const LightRecord& light) override;
    void SetAmbient(const float color[4]) override;
    void EnableFog(const FogParams& fog) override;
    void DisableFog() override;
    // The fixed-function key of the current state.
    FFProgramKeyGLES BuildFFProgramKey() const;

    // ---- Fixed-function texture stages (GfxDeviceGLESCombiners.cpp) ----
    // Null for more stages than the emulation has or the context has
    // attribute locations for.
    TextureStageSetGLES* CreateTextureCombiners(int stageCount, const Shadrix::TextureStage* stages);
    void DeleteTextureCombiners(TextureStageSetGLES*& combiners);
    // The pass's form: the vertex-colour and separate-specular flags change
    // nothing the emulation builds per stage.
    DeviceTextureCombiners* CreateTextureCombiners(int stageCount, const Shadrix::TextureStage* stages,
                                                   const ShaderPassContext& context, bool vertexColor,
                                                   bool separateSpecular) override;
    void SetTextureCombiners(DeviceTextureCombiners* combiners, const Shadrix::PropertySheet* sheet,
                             const ShaderPassContext& context) override;
    void DeleteTextureCombiners(DeviceTextureCombiners*& combiners) override;
    // Resolves the first four stages' textures and colours from the sheets.
    void SetTextureCombiners(const TextureStageSetGLES& combiners, const Shadrix::PropertySheet* sheet,
                             const Shadrix::PropertySheet* globalSheet);
    // Binds the stages' textures and keeps their values for the emulation,
    // which the pass then draws with.
    void SetTextureCombinersThreadable(const TextureStageSetGLES& combiners, const GpuTextureBinding* textures,
                                       const Vector4f* scaleOffsets, const Vector4f* colors);
    // Sends the sheet's values and textures that the current program declares.
    void ApplyShaderProperties(const Shadrix::PropertySheet& sheet) override;
    // ======== end of per-draw set-up ========

    // ======== Compute (GfxDeviceGLESCompute.cpp) =
    GfxComputeProgram* CreateComputeProgram(const uint8_t* source, size_t size) override;
    void DestroyComputeProgram(GfxComputeProgram*& program) override;
    void ResolveComputeProgramResources(GfxComputeProgram* program, Shadrix::ComputeKernelDescription& kernel,
                                        std::vector<Shadrix::ComputeConstantBufferDescription>& constantBuffers,
                                        std::vector<ValueParameter>& parameters, bool keepExisting) override;
    void CreateComputeConstantBuffers(int count, const int* sizes, ComputeConstantBufferHandle* buffers) override;
    void DestroyComputeConstantBuffers(int count, ComputeConstantBufferHandle* buffers) override;
    void UpdateComputeConstantBuffers(int count, ComputeConstantBufferHandle* buffers, uint32_t dirtyMask, int spare,
                                      const uint8_t* data, const int* sizes, const int* offsets,
                                      const int* bindings) override;
    void SetComputeUniform(GfxComputeProgram* program, const ComputeUniformDescription& uniform, size_t bytes,
                           const void* data) override;
    void UpdateComputeResources(int textureCount, const ComputeTextureBinding* textures, int bufferCount,
                                const ComputeBufferBinding* buffers, int randomWriteCount,
                                const ComputeRandomWriteBinding* randomWrites) override;
    void DispatchComputeProgram(GfxComputeProgram* program, int groupsX, int groupsY, int groupsZ) override;
    void CreateComputeBuffer(ComputeBufferID buffer, int count, int stride, uint32_t flags) override;
    void DestroyComputeBuffer(ComputeBufferID buffer) override;
    // Sizes beyond the buffer's elements are refused with a logged error.
    void SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size) override;
    void GetComputeBufferData(ComputeBufferID buffer, void* destination, size_t size) override;
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, int offset) override;
    void SetRandomWriteTargetTexture(int index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer) override;
    void ClearRandomWriteTargets() override;
    // ======== end of compute ========

    // ======== GPU skinning (GfxDeviceGLESSkinning.cpp) ========
    // Null without transform feedback (ES 2): callers skin on the CPU.
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* pose) override;
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* pose, const Matrix4x4f* bones, int boneCount) override;
    void SkinOnGPU(const VertexStreamSource& source, VertexBuffer* boneData, GPUSkinPoseBuffer* pose,
                   VertexBuffer* destination, int vertexCount, int bonesPerVertex, uint32_t channelMask,
                   bool flush) override;
    // ======== end of GPU skinning ========

    // ======== Textures, uploads and readback (GfxDeviceGLESTextures.cpp) ========
    // Records are made on first use; GL textures lazily, at the first
    // parameter set or upload.
    void SetTexture(ShaderStage stage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filterMode,
                          TextureWrapMode wrapMode, int anisoLevel, float mipBias, bool hasMipMaps,
                          TextureColorSpace colorSpace) override;
    // GL takes every usage format's pixels as they are.
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, size_t size, int width,
                         int height, TextureFormat format, int mipCount, uint32_t uploadFlags, int usage,
                         TextureColorSpace colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t size, int mip, int x, int y, int width,
                                int height, TextureFormat format, TextureColorSpace colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, size_t faceSize, size_t size, TextureFormat format,
                           int mipCount, uint32_t uploadFlags, TextureColorSpace colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, size_t size, int width, int height, int depth,
                         TextureFormat format, int mipCount, uint32_t uploadFlags) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                               int height) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void SetIndexBufferName(IndexBuffer* buffer, const char* name) override;
    void SetVertexBufferName(VertexBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    // The barrier epochs compute stamps its writes with and texture use checks.
    MemoryBarrierStateGLES& GetMemoryBarriers() { return m_State.barriers; }
    // ======== end of textures ========

    // ======== Render surfaces with storage (GfxDeviceGLESRenderSurfaces.cpp) ========
    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                TextureDimension dimension, int format, uint32_t flags) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                TextureDimension dimension, DepthBufferFormat depthFormat,
                                                uint32_t flags) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void DiscardContents(RenderSurfaceBase*& surface) override;
    void SetRenderSurfaceFlags(RenderSurfaceBase*, uint32_t, uint32_t) override {}
    int GetDefaultRenderTextureFormat() const override;
    int GetDefaultHDRRenderTextureFormat() const override;
    // ======== end of render surfaces ========

    // ======== Render targets and the shell's surfaces (GfxDeviceGLESSurfaces.cpp) ========
    // Through the current framebuffer manager; the shell's back-buffer pair
    // stands for the back buffer.
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() const override;
    int GetActiveRenderTargetCount() const override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    // The shell's screen pair becomes the back buffer. A placeholder pair
    // leaves the screen the context glue made (headless, its framebuffer object).
    void SetBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    // Registers the shell's framebuffer for the pair.
    void SetSurfaceFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer) override;
    // 0 draw, 1 read; out-of-range indices are refused with an error.
    // Through the state cache: no GL call when already bound.
    void BindFramebuffer(int targetIndex, uint32_t framebuffer) override;
    // A GL texture or renderbuffer name with its GL internal format.
    RenderSurfaceBase* WrapNativeSurface(RenderSurfaceBase* existing, bool color, const NativeSurfaceObjects& objects,
                                         const RenderSurfaceDesc& desc) override;
    bool ReadBoundTarget(int width, int height, uint8_t* rgba32) override;
    // Through the back-buffer blitter (BlitProgramGLES.h).
    bool DrawTextureOverTarget(TextureID texture, int width, int height) override;
    bool DrawTextureOverWindow(TextureID texture, int width, int height) override;
    // Wraps the shell's GL objects (a texture or a renderbuffer name) as a
    // surface, updating `existing` when given; a texture is registered under
    // the surface's texture ID.
    RenderSurfaceBase* CreateRenderSurfaceGLES(RenderSurfaceBase* existing, bool color, uint32_t texture,
                                               uint32_t buffer, int glFormat, const RenderSurfaceDesc& desc);
    // ======== end of render targets ========

private:
    // The texture's record with a GL texture, bound on unit 0 after the
    // texture-update barrier a compute write since the last one needs.
    TextureGLES* PrepareTextureUpload(TextureID texture, int dimension);
    void SetFixedFunctionValues();
    void SetEmulationValues();
    void BindDrawRandomWriteTargets();
    void SendPerDrawMatrices(uint32_t dirty);
    void SendMatrix(const BuiltinMatrixParamIndex& binding, const float* values, int bytes);
    void ApplyWinding();
    void AdoptHeadlessScreen();
    // Buffers nobody deleted and the pool's GL objects, before the context goes.
    void ReleaseBufferResources();

    // The shell's pair, which render-target requests name for the back buffer.
    RenderSurfaceBase* m_ShellBackBufferColor = nullptr;
    RenderSurfaceBase* m_ShellBackBufferDepth = nullptr;
    ContextTableGLES* m_ContextTable = nullptr;
    GLDispatchGLES m_Dispatch;
    DeviceStateGLES m_State;
    VertexDeclarationCacheGLES m_VertexDeclarations;
};

// Makes and initialises the device for the level; 5 picks the level from
// the rendering API the shell chose. Null when initialisation fails.
GfxDevice* CreateGfxDeviceGLES(GLESLevel requestedLevel);
// The level the factory uses for a requested 5 and a rendering API code.
GLESLevel GetGLESLevelForRenderingAPI(int api);
