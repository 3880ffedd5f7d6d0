// GfxDevice: the one interface through which the engine reaches the GPU, and
// its base class. Operations without a device-specific meaning have base
// bodies that do nothing or answer a neutral value; the rest are pure and
// each real device provides them. GfxDeviceNull answers all of them neutrally.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/GfxDevice/ComputeTypes.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderChannel.h"

struct PlayerLoopFrameStats;
class RenderSurfaceBase;
struct RenderSurfaceDesc;
struct RenderTargetSetup;
class VertexDeclaration;
struct VertexChannelsLayout;
struct MeshVertexData;
class ImmediateModeData;
class DynamicBatchSpriteWriter;
class GpuProgram;
class GpuProgramParameters;
namespace Shadrix
{
class ShaderPropertySheet;
struct ComputeKernelDescription;
struct ComputeConstantBufferDescription;
}  // namespace Shadrix
struct GpuProgramCreationOutput;
class DynamicVBO;
class GPUSkinPoseBuffer;
struct ValueParameter;
class RenderTexture;
class ImageReference;

// The shell's present callback: the player's frame statistics (null when the
// player has not named them) and the device's, read before either is cleared.
using GfxPresentCallback = void (*)(const PlayerLoopFrameStats* frameStats, const GfxDeviceStats& deviceStats);

class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // Lifecycle, plugin hooks and clearing.
    virtual void InvalidateState();
    virtual void BeginPluginEvent() { InvalidateState(); }
    virtual void EndPluginEvent() { InvalidateState(); }
    virtual int GetApiLevel() const { return 0; }
    virtual void SetDeviceIntOption(int value) { m_DeviceIntOption = value; }
    virtual void Clear(uint32_t flags, const float color[4], float depth, int stencil) = 0;
    virtual void SetInvertProjectionMatrix(bool invert);
    virtual void BlendBarrier() {}

    // Render-state objects: one shared object per distinct description.
    virtual DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) = 0;
    virtual DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) = 0;
    virtual DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) = 0;
    virtual DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) = 0;
    virtual void RecordSetBlendState(const DeviceBlendState* state, int alphaRefProperty, const void* properties,
                                     const void* globalProperties);
    virtual void SetBlendState(const DeviceBlendState* state, float alphaTestRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    virtual void SetStencilReferenceBits(int bits) { m_StencilReferenceBits = bits; }
    virtual void SetWireframe(bool wireframe) = 0;
    virtual bool GetWireframe() const = 0;
    virtual void SetInvertCulling(bool invert) = 0;
    virtual void SetForceCullMode(int mode) = 0;
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;

    // Matrices and per-object built-in values.
    virtual void SetWorldMatrixAndType(const Matrix4x4f& world, int transformType);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    virtual const Matrix4x4f& GetWorldViewMatrix() = 0;
    virtual const Matrix4x4f& GetWorldMatrix() const = 0;
    virtual const Matrix4x4f& GetViewMatrix() const = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0;
    virtual void SetLODFade(float fade);
    virtual void SetLightmapScaleOffset(const Vector4f& scaleOffset);
    virtual void SetNegativeScaleWinding(bool negative) = 0;

    // Fixed-function state.
    virtual void SetFFLighting(bool /*lighting*/, bool /*separateSpecular*/, int /*colorMaterialMode*/) {}
    virtual void RecordSetMaterial(const int colorProperties[4], int shininessProperty, const void* properties,
                                   const void* globalProperties);
    virtual void SetMaterial(const float* /*ambient*/, const float* /*diffuse*/, const float* /*specular*/,
                             const float* /*emissive*/, float /*shininess*/)
    {
    }
    virtual void RecordSetColor(int colorProperty, const void* properties, const void* globalProperties);
    virtual void SetColor(const float* /*color*/) {}
    virtual void RecordEnableFog(int fogMode, const void* fogProperties, const void* properties,
                                 const void* globalProperties);
    virtual void EnableFog(const FogParams& /*fog*/) {}
    virtual void DisableFog() {}

    // Viewport and scissor.
    virtual void SetViewport(const RectInt& rect) = 0;
    virtual RectInt GetViewport() const = 0;
    virtual void SetScissorRect(const RectInt& rect) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual RectInt GetScissorRect() const = 0;

    // Programs and textures.
    virtual void SetTexture(ShaderStage stage, int unit, int samplerUnit, TextureID texture, int dimension,
                            float mipBias) = 0;
    virtual void SetTextureParams(TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel,
                                  float mipBias, bool hasMipMaps, int colorSpace) = 0;
    virtual bool IsShaderActive(ShaderStage stage) const = 0;
    // A program from one program text (its tag decides); null when the text
    // cannot become a program on this device.
    virtual GpuProgram* CreateGpuProgram(const std::string& text, GpuProgramCreationOutput& output);
    // The device's own program from the text after its tag; null in the base.
    virtual GpuProgram* CreateNativeGpuProgram(GpuProgramSourceKind /*kind*/, const std::string& /*source*/,
                                               GpuProgramCreationOutput& /*output*/)
    {
        return nullptr;
    }
    // Makes the pass's programs current with values already resolved into a
    // buffer; a device without programs ignores it.
    virtual void SetShadersThreadable(GpuProgram* const /*programs*/[kShaderStageCount],
                                      const GpuProgramParameters* const /*parameters*/[kShaderStageCount],
                                      const uint8_t* /*values*/)
    {
    }
    // Sends a property sheet's values straight to the current program; a
    // device without programs ignores it.
    virtual void ApplyShaderProperties(const Shadrix::ShaderPropertySheet& /*sheet*/) {}
    // Deletes the program through its virtual destructor; null is ignored.
    virtual void DestroyGpuProgram(GpuProgram* program);
    virtual void RegisterConstantBuffer(int /*nameID*/, int /*byteSize*/) {}

    // Lights.
    virtual void DisableLights(int firstUnusedLight) = 0;
    virtual void SetLight(int index, const LightRecord& light) = 0;
    virtual void SetAmbient(const float color[4]) = 0;

    // Vertex and index buffers.
    virtual IndexBuffer* CreateIndexBuffer() { return nullptr; }
    virtual void UpdateIndexBuffer(IndexBuffer*, int /*usage*/, int /*mode*/, size_t /*bytes*/, const void*, int) {}
    virtual void* BeginWriteIndices(IndexBuffer*, size_t /*offset*/, size_t /*bytes*/) { return nullptr; }
    virtual void EndWriteIndices(IndexBuffer*, size_t /*bytesWritten*/) {}
    virtual void DeleteIndexBuffer(IndexBuffer*) {}
    virtual VertexBuffer* CreateVertexBuffer() { return nullptr; }
    virtual void UpdateVertexBuffer(VertexBuffer*, int /*usage*/, int /*mode*/, size_t /*bytes*/, const void*, int) {}
    virtual void* BeginWriteVertices(VertexBuffer*, size_t /*offset*/, size_t /*bytes*/) { return nullptr; }
    virtual void EndWriteVertices(VertexBuffer*, size_t /*bytesWritten*/) {}
    virtual void DeleteVertexBuffer(VertexBuffer*) {}
    virtual void CompleteAllVertexBufferJobs() {}

    // Vertex declarations and draws.
    virtual VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& /*layout*/) { return nullptr; }
    virtual void DrawBuffers(IndexBuffer* /*indexBuffer*/, const VertexStreamSource* /*streams*/, int /*streamCount*/,
                             const DrawBuffersRange* /*ranges*/, int /*rangeCount*/, VertexDeclaration* /*declaration*/,
                             const VertexChannelMap& /*channels*/)
    {
    }
    // Draws 16-bit indices copied into the device's scratch index buffer.
    void DrawCustomIndexed(const uint16_t* indices, int indexCount, const VertexStreamSource* streams, int streamCount,
                           GfxPrimitiveType topology, int firstVertex, int vertexCount, VertexDeclaration* declaration,
                           const VertexChannelMap& channels);
    // The scratch index buffer grown to hold `bytes`; null with a logged error
    // when it cannot be.
    IndexBuffer* GetCustomIndexBuffer(size_t bytes);
    // A stream of `vertexCount` constant 8-byte records standing in for a
    // channel a mesh lacks: which 0 {0x00000000, 0xFFFFFFFF}, which 1
    // {0x000000FF, 0x00FF0000}. Null buffer for another `which`.
    VertexStreamSource GetConstantColorVertexBuffer(int which, int vertexCount);
    // The most indices static batching puts into one draw.
    static constexpr int GetMaxCustomIndexCount() { return kMaxCustomIndexCount; }
    static constexpr int kMaxCustomIndexCount = 0xC000;
    // The dynamic vertex buffer, made on first use; null on a device without one.
    DynamicVBO* GetDynamicVBO();
    virtual DynamicVBO* CreateDynamicVBO() { return nullptr; }
    // Implementations call it before their buffers and context go.
    void ReleaseScratchBuffers();
    // Deletes the dynamic vertex buffer; the next GetDynamicVBO makes a new one.
    void ReleaseDynamicVBO();

    // Immediate mode: vertices fed one by one with the current attributes.
    void ImmediateBegin(GfxPrimitiveType type, const VertexChannelMap* channels);
    void ImmediateVertex(float x, float y, float z);
    void ImmediateTexCoordAll(float x, float y, float z);
    void ImmediateEnd();
    // 0 a box, 1 a sphere of radius `size` around (x, y, z).
    void ImmediateShape(int shape, float x, float y, float z, float size);
    // The buffers this device created and has not deleted.
    const GfxBufferList& GetIndexBufferList() const { return m_IndexBuffers; }
    const GfxBufferList& GetVertexBufferList() const { return m_VertexBuffers; }

    // Batching and statistics hooks.
    virtual void AddBatchingStats(int primitives, int vertices, int objects);
    virtual void AddDrawCallStats(int primitives, int vertices, int objects);
    virtual void AddSetPassCall() { ++m_Stats.counters.setPassCalls; }
    // One batch at a time: its transformed vertices go into a chunk of the
    // dynamic vertex buffer, drawn at the end as one mesh.
    virtual void BeginDynamicBatching(const VertexChannelMap& channels, uint32_t channelMask, uint32_t stride,
                                      VertexDeclaration* declaration, int maxVertices, int maxIndices,
                                      GfxPrimitiveType topology);
    // Appends one submesh transformed by `world`; flag kBatchNormalsInverseTranspose
    // transforms its normals by the inverse transpose.
    virtual void DynamicBatchMesh(const Matrix4x4f& world, const MeshVertexData& vertices, int firstVertex,
                                  int vertexCount, const uint16_t* indices, int indexCount, uint32_t transformFlags);
    // Appends vertices that need no transform.
    virtual void DynamicBatchStaticMesh(const MeshVertexData& vertices, int firstVertex, int vertexCount,
                                        const uint16_t* indices, int indexCount);
    // Appends what the writer writes, when the batch has room for it.
    virtual void DynamicBatchSprite(const DynamicBatchSpriteWriter& sprite);
    virtual void EndDynamicBatching(int transformType);

    // GPU skinning.
    virtual GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() { return nullptr; }
    virtual void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer*) {}
    virtual void UpdateSkinPoseBuffer(GPUSkinPoseBuffer*, const Matrix4x4f* /*bones*/, int /*boneCount*/) {}
    // Skins `vertexCount` vertices of the source stream with the pose into
    // the destination; `flush` runs every queued request.
    virtual void SkinOnGPU(const VertexStreamSource& /*source*/, VertexBuffer* /*boneData*/, GPUSkinPoseBuffer*,
                           VertexBuffer* /*destination*/, int /*vertexCount*/, int /*bonesPerVertex*/,
                           uint32_t /*channelMask*/, bool /*flush*/)
    {
    }

    // Render surfaces.
    virtual void ForgetClearOfActiveTargets() {}
    virtual void ForgetClearOfSurface(RenderSurfaceBase*) {}
    virtual void ResolveDepthIntoTexture(RenderSurfaceBase* /*color*/, RenderSurfaceBase* /*depth*/) {}
    RenderSurfaceBase* GetBackBufferColorSurface() const { return m_BackBufferColor; }
    RenderSurfaceBase* GetBackBufferDepthSurface() const { return m_BackBufferDepth; }
    void SetBackBufferColorSurface(RenderSurfaceBase* surface) { m_BackBufferColor = surface; }
    void SetBackBufferDepthSurface(RenderSurfaceBase* surface) { m_BackBufferDepth = surface; }
    virtual bool SupportsRenderTextureSize(int width, int height) const;
    // Makes the set the current render target (the base only records it).
    virtual void SetRenderTargets(const RenderTargetSetup& setup);
    virtual RenderSurfaceBase* GetActiveRenderColorSurface(int index) const;
    virtual RenderSurfaceBase* GetActiveRenderDepthSurface() const { return m_ActiveDepth; }
    // Colour surfaces in the current set (the base records one at most).
    virtual int GetActiveRenderTargetCount() const { return m_ActiveColor != nullptr ? 1 : 0; }
    // With an existing surface: resets it in place to a placeholder; else makes a new one.
    virtual RenderSurfaceBase* CreatePlaceholderSurface(RenderSurfaceBase* existing, bool color,
                                                        const RenderSurfaceDesc& desc);
    // Frees the surface and clears the handle; null is ignored. A surface that
    // is the back buffer or the current target stops being either.
    virtual void DestroyRenderSurface(RenderSurfaceBase*& surface);
    // A surface with storage for the texture ID (0: a renderbuffer); null when
    // the device cannot make one.
    virtual RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                        int depth, int dimension, int format, uint32_t flags) = 0;
    virtual RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                        int dimension, int depthFormat, uint32_t flags) = 0;
    virtual void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) = 0;
    virtual void DiscardContents(RenderSurfaceBase*& surface) = 0;
    virtual void SetRenderSurfaceFlags(RenderSurfaceBase* surface, uint32_t flags, uint32_t mask) = 0;

    // Textures. IDs come from a process-wide counter and are never 0.
    static TextureID CreateTextureID();
    static void FreeTextureID(TextureID) {}
    virtual void RegisterNativeTexture(TextureID texture, intptr_t nativeHandle);
    virtual void UnregisterNativeTexture(TextureID texture);
    // Uploads take the data with its length: a chain the length cannot hold is
    // refused with a logged error and the texture keeps a placeholder.
    // `size` of a 2D or 3D upload is the data's length; a cube's data holds six
    // faces of `faceSize` bytes each, `size` being the faces' edge in pixels.
    virtual void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, size_t size, int width,
                                 int height, int format, int mipCount, uint32_t uploadFlags, int colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t size, int mip, int x, int y,
                                        int width, int height, int format, int colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, size_t faceSize, size_t size, int format,
                                   int mipCount, uint32_t uploadFlags, int colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, size_t size, int width, int height,
                                 int depth, int format, int mipCount, uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    // The tile size of the sparse texture made.
    virtual void CreateSparseTexture(TextureID, int /*width*/, int /*height*/, int /*format*/, int /*mipCount*/,
                                     int /*colorSpace*/, int& tileWidth, int& tileHeight)
    {
        tileWidth = 1;
        tileHeight = 1;
    }
    virtual void UploadSparseTextureTile(TextureID, int, int, int, const uint8_t*, size_t, int) {}

    // Frames, device loss and threads.
    virtual bool DefersPresentToRender() const = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    virtual void PresentFrameWithState(const PlayerLoopFrameStats* /*state*/) { PresentFrame(); }
    virtual bool IsValidState() = 0;
    // True when a lost device was repaired.
    virtual bool HandleInvalidState() { return true; }
    virtual int IsReadyToBeginFrame() { return 1; }
    virtual void FinishPendingVertexWrites() { CompleteAllVertexBufferJobs(); }
    virtual void SyncWithRealDevice() {}
    virtual void FinishRendering() = 0;
    // Frame timing starts again from now (after a long load, say).
    void RestartFrameTiming();
    uint64_t GetFrameTimingStart() const { return m_FrameTimingStart; }
    virtual int InsertCPUFence() { return 0; }
    virtual int GetNextCPUFence() { return 0; }
    virtual void WaitOnCPUFence(int /*fence*/) {}
    virtual void AcquireThreadOwnership() {}
    virtual void ReleaseThreadOwnership() {}

    // Readback.
    virtual bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) = 0;
    // Reads the rectangle of the current target into the image at (destX,
    // destY), converting to the image's format. False, reading nothing, when
    // the image's format cannot be read into or the rectangle does not fit it.
    virtual bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                               int destY) = 0;
    // Copies the rectangle of the current target into the colour surface's texture.
    virtual void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                                       int height) = 0;

    // Per-draw set-up, external rendering and statistics.
    virtual void BeforeDrawCall() = 0;
    virtual void BeforeExternalRendering() {}
    virtual void AfterExternalRendering(int /*contextKey*/) {}
    virtual void ResetFrameStats() { m_Stats.Reset(); }
    virtual void BeginFrameStats() { m_Stats.BeginFrame(); }
    virtual void EndFrameStats() { m_Stats.EndFrame(); }
    virtual void SaveFrameStats() { m_SavedStats.CopyFrom(m_Stats); }
    virtual void RestoreFrameStats() { m_Stats.CopyFrom(m_SavedStats); }
    virtual void SynchronizeStats() {}
    virtual void SetGlobalDepthBias(float bias, float slopeBias);

    // Debug names and device queries.
    virtual void SetTextureName(TextureID, const char*) {}
    virtual void SetRenderSurfaceName(RenderSurfaceBase*, const char*) {}
    virtual void SetIndexBufferName(IndexBuffer*, const char*) {}
    virtual void SetVertexBufferName(VertexBuffer*, const char*) {}
    virtual void SetGpuProgramName(GpuProgram*, const char*) {}
    virtual int GetBackBufferWidthHint() const { return 0; }
    virtual int GetBackBufferHeightHint() const { return 0; }
    virtual void ReservedHookA() {}
    virtual void ReservedHookB() {}
    // Moves a projection from GL clip depth (-w..w) to the device's (0..w),
    // flipping y when asked; a device with GL depth range keeps it as it is.
    static void CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool usesOpenGLDepthRange, bool invertY);
    virtual void RecreateDeviceResources() = 0;
    virtual int GetDefaultRenderTextureFormat() const { return 0; }
    virtual int GetDefaultHDRRenderTextureFormat() const { return 2; }
    virtual void* GetNativeGfxDevice() { return nullptr; }
    virtual intptr_t GetNativeTexturePointer(TextureID) { return 0; }
    virtual uint32_t GetNativeTextureID(TextureID texture);
    // Runs every native plugin's render-event callback, bracketed by plugin events.
    virtual void IssuePluginEvent(int eventID);

    // Compute.
    static ComputeBufferID CreateComputeBufferID();
    static void FreeComputeBufferID(ComputeBufferID) {}
    virtual void SetComputeBufferData(ComputeBufferID, const void*, size_t) {}
    virtual void GetComputeBufferData(ComputeBufferID, void*, size_t) {}
    virtual void CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, int) {}
    virtual void SetRandomWriteTargetTexture(int, TextureID) {}
    virtual void SetRandomWriteTargetBuffer(int, ComputeBufferID) {}
    virtual void ClearRandomWriteTargets() {}
    virtual void CreateComputeBuffer(ComputeBufferID, int /*count*/, int /*stride*/, uint32_t /*flags*/) {}
    virtual void DestroyComputeBuffer(ComputeBufferID) {}
    virtual void DrawNullGeometry(GfxPrimitiveType, int /*vertexCount*/, int /*instanceCount*/) {}
    virtual void DrawNullGeometryIndirect(GfxPrimitiveType, ComputeBufferID, int /*argsOffset*/) {}
    // Null where the device runs no compute shaders or the source fails.
    virtual GfxComputeProgram* CreateComputeProgram(const uint8_t* /*source*/, size_t /*size*/) { return nullptr; }
    virtual void DestroyComputeProgram(GfxComputeProgram*& /*program*/) {}
    virtual void ResolveComputeProgramResources(GfxComputeProgram*, Shadrix::ComputeKernelDescription&,
                                                std::vector<Shadrix::ComputeConstantBufferDescription>&,
                                                std::vector<ValueParameter>&, bool /*keepExisting*/)
    {
    }
    virtual void CreateComputeConstantBuffers(int count, const int* /*sizes*/, ComputeConstantBufferHandle* buffers)
    {
        for (int i = 0; i < count; ++i)
            buffers[i] = nullptr;
    }
    virtual void DestroyComputeConstantBuffers(int /*count*/, ComputeConstantBufferHandle* /*buffers*/) {}
    virtual void UpdateComputeConstantBuffers(int /*count*/, ComputeConstantBufferHandle* /*buffers*/,
                                              uint32_t /*dirtyMask*/, int /*spare*/, const uint8_t* /*data*/,
                                              const int* /*sizes*/, const int* /*offsets*/, const int* /*bindings*/)
    {
    }
    virtual void SetComputeUniform(GfxComputeProgram*, const ComputeUniformDescription&, size_t /*bytes*/,
                                   const void* /*data*/)
    {
    }
    virtual void UpdateComputeResources(int /*textureCount*/, const ComputeTextureBinding*, int /*bufferCount*/,
                                        const ComputeBufferBinding*, int /*randomWriteCount*/,
                                        const ComputeRandomWriteBinding*)
    {
    }
    virtual void DispatchComputeProgram(GfxComputeProgram*, int /*groupsX*/, int /*groupsY*/, int /*groupsZ*/) {}

    // Stereo and reserved queries.
    virtual void SetStereoTarget(int /*eye*/) {}
    virtual void NotifyVRDeviceA(int value);
    virtual void NotifyVRDeviceB(int value);
    virtual void NotifyVRDeviceC(int value);
    virtual bool ReservedQueryA() { return true; }
    virtual int ReservedQueryB(const void*) { return 0; }
    virtual int ReservedQueryC() { return 0; }
    virtual int ReservedQueryD(const void*) { return 0; }

    // State the base keeps.
    GfxRendererType GetRenderer() const { return m_Renderer; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    bool IsRecordingClient() const { return m_IsRecordingClient; }
    bool IsInitialized() const { return m_Initialized; }
    bool UsesOpenGLDepthRange() const { return m_UsesOpenGLDepthRange; }
    bool UsesHalfPixelOffset() const { return m_UsesHalfPixelOffset; }
    bool GetInvertProjectionMatrix() const { return m_InvertProjectionMatrix; }
    bool GetInvertCulling() const { return m_InvertCulling; }
    int GetForceCullMode() const { return m_ForceCullMode; }
    int GetStencilReferenceBits() const { return m_StencilReferenceBits; }
    int GetDeviceIntOption() const { return m_DeviceIntOption; }
    float GetGlobalDepthBias() const { return m_GlobalDepthBias; }
    float GetGlobalSlopeDepthBias() const { return m_GlobalSlopeDepthBias; }
    int GetActiveCubeFace() const { return m_ActiveCubeFace; }
    RenderTexture* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(RenderTexture* texture) { m_ActiveRenderTexture = texture; }
    const FogParams& GetFogParams() const { return m_FogParams; }
    const BuiltinMatrixParamIndex* GetBuiltinMatrixParams(ShaderStage stage) const { return m_BuiltinParamIndices[stage]; }

    BuiltinShaderValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }
    const GfxDeviceStats& GetSavedFrameStats() const { return m_SavedStats; }
    const GfxDeviceStats& GetStats() const { return m_Stats; }

    // The immediate-mode attributes that InvalidateState resets.
    struct ImmediateAttributes
    {
        float position[3] = {0.0f, 0.0f, 0.0f};
        float normal[3] = {0.0f, 0.0f, 0.0f};
        float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float texCoords[4][3] = {};
    };
    const ImmediateAttributes& GetImmediateAttributes() const { return m_Immediate; }
    void ImmediateNormal(float x, float y, float z);
    void ImmediateColor(float r, float g, float b, float a);
    void ImmediateTexCoord(int unit, float x, float y, float z);

protected:
    // Recording is the client's; every other device refuses it.
    static void RefuseRecording();

    BuiltinShaderValues m_BuiltinParamValues;
    FogParams m_FogParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_IsRecordingClient = false;
    bool m_Initialized = false;
    RenderTexture* m_ActiveRenderTexture = nullptr;
    int m_ActiveCubeFace = -1;
    const BuiltinMatrixParamIndex* m_BuiltinParamIndices[kShaderStageCount];
    BuiltinMatrixParamIndex m_UnboundBuiltinParams[kBuiltinInstanceMatrixCount];
    float m_GlobalDepthBias = 0.0f;
    float m_GlobalSlopeDepthBias = 0.0f;
    int m_StencilReferenceBits = 0;
    bool m_InvertProjectionMatrix = false;
    bool m_InvertCulling = false;
    int m_ForceCullMode = -1;
    GfxRendererType m_Renderer = kGfxRendererUnset;
    bool m_UsesOpenGLDepthRange = false;
    bool m_UsesHalfPixelOffset = false;
    int m_DeviceIntOption = 0;
    int m_DeviceIntReserved = 0;
    RenderSurfaceBase* m_BackBufferColor = nullptr;
    RenderSurfaceBase* m_BackBufferDepth = nullptr;
    // The back buffer and current target stop naming a surface that goes away.
    void ForgetSurface(const RenderSurfaceBase* surface);

    RenderSurfaceBase* m_ActiveColor = nullptr;
    RenderSurfaceBase* m_ActiveDepth = nullptr;
    // Nanoseconds of the steady clock.
    uint64_t m_FrameTimingStart = 0;
    ImmediateAttributes m_Immediate;
    ImmediateModeData* m_ImmediateData = nullptr;
    IndexBuffer* m_CustomIndexBuffer = nullptr;
    VertexBuffer* m_ConstantColorBuffers[2] = {};
    DynamicVBO* m_DynamicVBO = nullptr;
    GfxBufferList m_IndexBuffers;
    GfxBufferList m_VertexBuffers;
};

// Device globals.
// The current device; only while IsGfxDevice.
GfxDevice& GetGfxDevice();
// The current device or null.
GfxDevice* GetGfxDeviceUnchecked();
bool IsGfxDevice();
// The device becomes current and owned here; null destroys the current one.
void SetGfxDevice(GfxDevice* device);
// The device a client drives on its worker, or else the current one.
GfxDevice* GetRealGfxDevice();
// Records the real device and the calling thread as the render thread.
void SetRealGfxDevice(GfxDevice* device);
void SetRenderThreadToCurrent();
bool IsRenderThread();
// Destroys a recorded real device; nothing without one.
void DestroyRealGfxDevice();
void SetGfxDeviceClientMode(GfxDeviceClientMode mode);
GfxDeviceClientMode GetGfxDeviceClientMode();

// A null device made current.
void CreateNullGfxDevice();
void DestroyGfxDevice();

void SetGfxPresentCallback(GfxPresentCallback callback);
// The player's statistics record that presents hand over.
void SetGfxPresentFrameStats(const PlayerLoopFrameStats* frameStats);
// Hands both statistics records to the present callback.
void PresentWithStats(const GfxDeviceStats& deviceStats);

// Tests start the ID counters near their end instead of issuing 2^31 IDs.
void SetGfxDeviceIDCountersForTests(int textureID, int computeBufferID);

// What a device rebuilds after it lost its resources, handled in this order.
enum GfxResourceRecreationBits : int
{
    kRecreateTextures = 4,
    kRecreateShaders = 2,
    kRecreateRenderTextures = 1,
    kRecreateAllGfxResources = 7,
};
// Textures, shaders and render textures live above the device, so the
// routine that rebuilds them is registered by device set-up.
using GfxResourceRecreation = void (*)(GfxDevice& device, int bits);
void SetGfxResourceRecreation(GfxResourceRecreation routine);
// Runs the registered routine; nothing when none is registered.
void RecreateGfxResources(GfxDevice& device, int bits);
