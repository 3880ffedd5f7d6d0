// GfxDevice: the one interface through which the engine reaches the GPU, and
// the state every device keeps (built-in values, statistics, scratch buffers,
// immediate mode). Every device operation is pure, so a device that misses
// one does not compile; GfxDeviceNull answers all of them neutrally and a
// device that wants those answers derives from it.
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
#include "Runtime/Images/TextureFormat.h"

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
class PropertySheet;
struct ComputeKernelDescription;
struct ComputeConstantBufferDescription;
struct TextureStage;
}  // namespace Shadrix
struct ShaderPassContext;
struct GpuProgramCreationOutput;
class DynamicVBO;
class ThreadSharedObject;
class GPUSkinPoseBuffer;
class SkinJobPool;
struct SkinJobRecord;
struct ValueParameter;
class RenderTexture;
class ImageReference;

// The shell's own native objects for one display surface: a texture (a GL
// texture name, or a Metal texture object), the second object (a GL
// renderbuffer name, or Metal's resolve or stencil texture) and the
// device's format code for them (a GL internal format, a Metal pixel format).
struct NativeSurfaceObjects
{
    intptr_t texture = 0;
    intptr_t secondary = 0;
    int format = 0;
};

// The shell's present callback: the player's frame statistics (null when the
// player has not named them) and the device's, read before either is cleared.
// Left, right, bottom, top, near, far.
constexpr int kDeviceFrustumPlaneCount = 6;

using GfxPresentCallback = void (*)(const PlayerLoopFrameStats* frameStats, const GfxDeviceStats& deviceStats);

class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // Lifecycle, plugin hooks and clearing.
    virtual void InvalidateState() = 0;
    virtual void BeginPluginEvent() = 0;
    virtual void EndPluginEvent() = 0;
    virtual int GetApiLevel() const = 0;
    virtual void SetDeviceIntOption(int value) = 0;
    virtual void Clear(uint32_t flags, const float color[4], float depth, int stencil) = 0;
    virtual void SetInvertProjectionMatrix(bool invert) = 0;
    virtual void BlendBarrier() = 0;
    // A boolean device setting that only the Metal device folds into its
    // pipeline state; the other devices ignore it and report false.
    virtual bool GetWriteModeFlag() const = 0;
    virtual void SetWriteModeFlag(bool enable) = 0;

    // Render-state objects: one shared object per distinct description.
    virtual DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) = 0;
    virtual DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) = 0;
    virtual DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) = 0;
    virtual DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) = 0;
    virtual void RecordSetBlendState(const DeviceBlendState* state, int alphaRefProperty, const void* properties,
                                     const void* globalProperties) = 0;
    virtual void SetBlendState(const DeviceBlendState* state, float alphaTestRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    virtual void SetStencilReferenceBits(int bits) = 0;
    // The current stencil state with a new reference.
    virtual void SetStencilRef(int stencilRef) = 0;
    virtual void SetWireframe(bool wireframe) = 0;
    virtual bool GetWireframe() const = 0;
    virtual void SetInvertCulling(bool invert) = 0;
    virtual void SetForceCullMode(GfxCullMode mode) = 0;
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;

    // Matrices and per-object built-in values.
    virtual void SetWorldMatrixAndType(const Matrix4x4f& world, TransformTypeFlags transformType) = 0;
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    virtual const Matrix4x4f& GetWorldViewMatrix() = 0;
    virtual const Matrix4x4f& GetWorldMatrix() const = 0;
    virtual const Matrix4x4f& GetViewMatrix() const = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0;
    virtual void SetLODFade(float fade) = 0;
    virtual void SetLightmapScaleOffset(const Vector4f& scaleOffset) = 0;
    virtual void SetNegativeScaleWinding(bool negative) = 0;

    // Fixed-function state.
    virtual void SetFFLighting(bool lighting, bool separateSpecular, GfxColorMaterialMode colorMaterialMode) = 0;
    virtual void RecordSetMaterial(const int colorProperties[4], int shininessProperty, const void* properties,
                                   const void* globalProperties) = 0;
    virtual void SetMaterial(const float* ambient, const float* diffuse, const float* specular, const float* emissive,
                             float shininess) = 0;
    virtual void RecordSetColor(int colorProperty, const void* properties, const void* globalProperties) = 0;
    virtual void SetColor(const float* color) = 0;
    virtual void RecordEnableFog(GfxFogMode fogMode, const void* fogProperties, const void* properties,
                                 const void* globalProperties) = 0;
    virtual void EnableFog(const FogParams& fog) = 0;
    virtual void DisableFog() = 0;
    // Null when the stages cannot be built on this device.
    virtual DeviceTextureCombiners* CreateTextureCombiners(int stageCount, const Shadrix::TextureStage* stages,
                                                           const ShaderPassContext& context, bool vertexColor,
                                                           bool separateSpecular) = 0;
    virtual void SetTextureCombiners(DeviceTextureCombiners* combiners, const Shadrix::PropertySheet* sheet,
                                     const ShaderPassContext& context) = 0;
    // Null is ignored; the handle is cleared.
    virtual void DeleteTextureCombiners(DeviceTextureCombiners*& combiners) = 0;

    // Viewport and scissor.
    virtual void SetViewport(const RectInt& rect) = 0;
    virtual RectInt GetViewport() const = 0;
    virtual void SetScissorRect(const RectInt& rect) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual RectInt GetScissorRect() const = 0;

    // Programs and textures.
    virtual void SetTexture(ShaderStage stage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                            float mipBias) = 0;
    virtual void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filterMode,
                                  TextureWrapMode wrapMode, int anisoLevel, float mipBias, bool hasMipMaps,
                                  TextureColorSpace colorSpace) = 0;
    virtual bool IsShaderActive(ShaderStage stage) const = 0;
    // A program from one program text (its tag decides); null when the text
    // cannot become a program on this device.
    virtual GpuProgram* CreateGpuProgram(const std::string& text, GpuProgramCreationOutput& output) = 0;
    // The device's own program from the text after its tag; null when the
    // device builds none of that kind.
    virtual GpuProgram* CreateNativeGpuProgram(GpuProgramSourceKind kind, const std::string& source,
                                               GpuProgramCreationOutput& output) = 0;
    // Makes the pass's programs current with values already resolved into a
    // buffer.
    virtual void SetShadersThreadable(GpuProgram* const programs[kShaderStageCount],
                                      const GpuProgramParameters* const parameters[kShaderStageCount],
                                      const uint8_t* values) = 0;
    // Sends a property sheet's values straight to the current program.
    virtual void ApplyShaderProperties(const Shadrix::PropertySheet& sheet) = 0;
    // Deletes the program; null is ignored.
    virtual void DestroyGpuProgram(GpuProgram* program) = 0;
    virtual void RegisterConstantBuffer(int nameID, int byteSize) = 0;

    // Lights.
    virtual void DisableLights(int firstUnusedLight) = 0;
    virtual void SetLight(int index, const LightRecord& light) = 0;
    virtual void SetAmbient(const float color[4]) = 0;

    // Vertex and index buffers.
    virtual IndexBuffer* CreateIndexBuffer() = 0;
    virtual void UpdateIndexBuffer(IndexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode, size_t bytes,
                                   const void* data, int flags) = 0;
    virtual void* BeginWriteIndices(IndexBuffer* buffer, size_t offset, size_t bytes) = 0;
    virtual void EndWriteIndices(IndexBuffer* buffer, size_t bytesWritten) = 0;
    virtual void DeleteIndexBuffer(IndexBuffer* buffer) = 0;
    virtual VertexBuffer* CreateVertexBuffer() = 0;
    virtual void UpdateVertexBuffer(VertexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode, size_t bytes,
                                    const void* data, int flags) = 0;
    virtual void* BeginWriteVertices(VertexBuffer* buffer, size_t offset, size_t bytes) = 0;
    virtual void EndWriteVertices(VertexBuffer* buffer, size_t bytesWritten) = 0;
    virtual void DeleteVertexBuffer(VertexBuffer* buffer) = 0;
    virtual void CompleteAllVertexBufferJobs() = 0;

    // Vertex declarations and draws.
    virtual VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) = 0;
    virtual void DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                             const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                             const VertexChannelMap& channels) = 0;
    // Draws 16-bit indices copied into the device's scratch index buffer.
    void DrawCustomIndexed(const uint16_t* indices, int indexCount, const VertexStreamSource* streams, int streamCount,
                           GfxPrimitiveType topology, int firstVertex, int vertexCount, VertexDeclaration* declaration,
                           const VertexChannelMap& channels);
    // The scratch index buffer grown to hold `bytes`; null with a logged error
    // when it cannot be.
    IndexBuffer* GetCustomIndexBuffer(size_t bytes);
    // A stream of at least max(`vertexCount`, 1) constant 8-byte records
    // standing in for a channel a mesh lacks, grown by powers of two: kind 0
    // {0x00000000, 0xFFFFFFFF} (zeros; opaque white at offset 4), kind 1
    // {0x000000FF, 0x00FF0000} (tangent (1, 0, 0, 0); normal (0, 0, 1, 0) at
    // offset 4). Null buffer for another kind.
    VertexStreamSource GetDefaultVertexBuffer(int which, int vertexCount);
    // The most indices static batching puts into one draw.
    static constexpr int GetMaxCustomIndexCount() { return kMaxCustomIndexCount; }
    static constexpr int kMaxCustomIndexCount = 0xC000;
    // The dynamic vertex buffer, made on first use; null on a device without one.
    DynamicVBO* GetDynamicVBO();
    virtual DynamicVBO* CreateDynamicVBO() = 0;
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
    virtual void AddBatchingStats(int primitives, int vertices, int objects) = 0;
    virtual void AddDrawCallStats(int primitives, int vertices, int objects) = 0;
    virtual void AddSetPassCall() = 0;
    // One batch at a time: its transformed vertices go into a chunk of the
    // dynamic vertex buffer, drawn at the end as one mesh.
    virtual void BeginDynamicBatching(const VertexChannelMap& channels, uint32_t channelMask, uint32_t stride,
                                      VertexDeclaration* declaration, int maxVertices, int maxIndices,
                                      GfxPrimitiveType topology) = 0;
    // Appends one submesh transformed by `world`; flag kBatchNormalsInverseTranspose
    // transforms its normals by the inverse transpose.
    virtual void DynamicBatchMesh(const Matrix4x4f& world, const MeshVertexData& vertices, int firstVertex,
                                  int vertexCount, const uint16_t* indices, int indexCount,
                                  uint32_t transformFlags) = 0;
    // Appends vertices that need no transform.
    virtual void DynamicBatchStaticMesh(const MeshVertexData& vertices, int firstVertex, int vertexCount,
                                        const uint16_t* indices, int indexCount) = 0;
    // Appends what the writer writes, when the batch has room for it.
    virtual void DynamicBatchSprite(const DynamicBatchSpriteWriter& sprite) = 0;
    // The batch's vertices are in world space; `transformType` (TransformTypeFlags)
    // is the type its identity world matrix is set with.
    virtual void EndDynamicBatching(TransformTypeFlags transformType) = 0;

    // GPU skinning.
    virtual GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() = 0;
    virtual void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* pose) = 0;
    virtual void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* pose, const Matrix4x4f* bones, int boneCount) = 0;
    // Skins `vertexCount` vertices of the source stream with the pose into
    // the destination; `flush` runs every queued request.
    virtual void SkinOnGPU(const VertexStreamSource& source, VertexBuffer* boneData, GPUSkinPoseBuffer* pose,
                           VertexBuffer* destination, int vertexCount, int bonesPerVertex, uint32_t channelMask,
                           bool flush) = 0;

    // CPU skinning into vertex buffers on job threads (GfxDeviceSkinJobs.h):
    // each record's range of its buffer is mapped, the memory handed to the
    // record's job, and the job scheduled under the record's handle.
    void ScheduleSkinJobs(const SkinJobRecord* records, int count);
    // A handle of the pool: its job waited for, its buffer write ended and
    // the handle freed. Any other handle (0 among them) does nothing.
    void CompleteSkinJob(uint32_t handle);
    // A new handle of the pool; never 0.
    uint32_t AllocateSkinHandle();
    // Handles taken and not yet completed.
    int GetPendingSkinJobCount() const;
    // One GPU-skinned mesh of vertexCount vertices in the frame statistics:
    // a draw call and {+1, +n, +n, +n} draws.
    void AddGPUSkinStats(int vertexCount);
    // Whether CPU-skinned buffers take the dynamic usage in place of the stream usage.
    bool GetSkinnedBuffersUseDynamicUsage() const { return m_SkinnedBuffersUseDynamicUsage; }

    // Render surfaces.
    virtual void ForgetClearOfActiveTargets() = 0;
    virtual void ForgetClearOfSurface(RenderSurfaceBase* surface) = 0;
    virtual void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) = 0;
    RenderSurfaceBase* GetBackBufferColorSurface() const { return m_BackBufferColor; }
    RenderSurfaceBase* GetBackBufferDepthSurface() const { return m_BackBufferDepth; }
    // The display's pair becomes what render-target requests name for the back buffer.
    virtual void SetBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth) = 0;
    virtual bool SupportsRenderTextureSize(int width, int height) const = 0;
    // Makes the set the current render target.
    virtual void SetRenderTargets(const RenderTargetSetup& setup) = 0;
    virtual RenderSurfaceBase* GetActiveRenderColorSurface(int index) const = 0;
    virtual RenderSurfaceBase* GetActiveRenderDepthSurface() const = 0;
    // Colour surfaces in the current set.
    virtual int GetActiveRenderTargetCount() const = 0;
    // With an existing surface: resets it in place to a placeholder; else makes a new one.
    virtual RenderSurfaceBase* CreatePlaceholderSurface(RenderSurfaceBase* existing, bool color,
                                                        const RenderSurfaceDesc& desc) = 0;
    // Frees the surface and clears the handle; null is ignored. A surface that
    // is the back buffer or the current target stops being either.
    virtual void DestroyRenderSurface(RenderSurfaceBase*& surface) = 0;
    // A surface with storage for the texture ID (0: a renderbuffer); null when
    // the device cannot make one.
    virtual RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                        int depth, TextureDimension dimension, int format,
                                                        uint32_t flags) = 0;
    virtual RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                        TextureDimension dimension, DepthBufferFormat depthFormat,
                                                        uint32_t flags) = 0;
    virtual void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) = 0;
    virtual void DiscardContents(RenderSurfaceBase*& surface) = 0;
    virtual void SetRenderSurfaceFlags(RenderSurfaceBase* surface, uint32_t flags, uint32_t mask) = 0;

    // The shell's display surfaces. Wraps the shell's native objects as a
    // surface of the description, updating `existing` when given; a texture
    // is registered under the surface's texture ID.
    virtual RenderSurfaceBase* WrapNativeSurface(RenderSurfaceBase* existing, bool color,
                                                 const NativeSurfaceObjects& objects,
                                                 const RenderSurfaceDesc& desc) = 0;
    // The shell's framebuffer that holds the pair; a device that binds no
    // framebuffers of the shell ignores it.
    virtual void SetSurfaceFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer) = 0;
    // Binds a framebuffer of the shell: target 0 draw, 1 read.
    virtual void BindFramebuffer(int targetIndex, uint32_t framebuffer) = 0;
    // Reads width x height RGBA pixels of what the caller bound for reading
    // (a resolved target, the system framebuffer); false when nothing was read.
    virtual bool ReadBoundTarget(int width, int height, uint8_t* rgba32) = 0;
    // Clears the current target to black and stretches the texture over
    // width x height pixels of it (0: over the current viewport); false
    // where the device has no back-buffer blitter.
    virtual bool DrawTextureOverTarget(TextureID texture, int width, int height) = 0;
    // Stretches the texture over the window's own framebuffer, then binds the
    // engine's framebuffer, viewport and scissor again; false as above.
    virtual bool DrawTextureOverWindow(TextureID texture, int width, int height) = 0;

    // Textures. IDs come from a process-wide counter and are never 0.
    static TextureID CreateTextureID();
    static void FreeTextureID(TextureID) {}
    virtual void RegisterNativeTexture(TextureID texture, intptr_t nativeHandle) = 0;
    virtual void UnregisterNativeTexture(TextureID texture) = 0;
    // Uploads take the data with its length: a chain the length cannot hold is
    // refused with a logged error and the texture keeps a placeholder.
    // `size` of a 2D or 3D upload is the data's length; a cube's data holds six
    // faces of `faceSize` bytes each, `size` being the faces' edge in pixels.
    // `usage` is the texture's usage format (plain, encoded lightmap, normal
    // map, ...), for devices that upload such pixels differently.
    virtual void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, size_t size,
                                 int width, int height, TextureFormat format, int mipCount, uint32_t uploadFlags,
                                 int usage, TextureColorSpace colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t size, int mip, int x, int y,
                                        int width, int height, TextureFormat format, TextureColorSpace colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, size_t faceSize, size_t size,
                                   TextureFormat format, int mipCount, uint32_t uploadFlags,
                                   TextureColorSpace colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, size_t size, int width, int height, int depth,
                                 TextureFormat format, int mipCount, uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    // The tile size of the sparse texture made.
    virtual void CreateSparseTexture(TextureID texture, int width, int height, TextureFormat format, int mipCount,
                                     TextureColorSpace colorSpace, int& tileWidth, int& tileHeight) = 0;
    virtual void UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mip, const uint8_t* data,
                                         size_t size, int pitch) = 0;

    // Frames, device loss and threads.
    virtual bool DefersPresentToRender() const = 0;
    // Opens the display's frame: the pair becomes the back buffer and the
    // render target. True when the device drives the display frame through
    // its own command queue, so the display's surfaces start no frame of
    // their own.
    virtual bool BeginDisplayFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth) = 0;
    // Hands the display frame's recorded work to the GPU.
    virtual void EndDisplayFrame() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    virtual void PresentFrameWithState(const PlayerLoopFrameStats* state) = 0;
    virtual bool IsValidState() = 0;
    // True when a lost device was repaired.
    virtual bool HandleInvalidState() = 0;
    virtual int IsReadyToBeginFrame() = 0;
    virtual void FinishPendingVertexWrites() = 0;
    virtual void SyncWithRealDevice() = 0;
    virtual void FinishRendering() = 0;
    // Frame timing starts again from now (after a long load, say).
    void RestartFrameTiming();
    uint64_t GetFrameTimingStart() const { return m_FrameTimingStart; }
    virtual int InsertCPUFence() = 0;
    virtual int GetNextCPUFence() = 0;
    virtual void WaitOnCPUFence(int fence) = 0;
    virtual void AcquireThreadOwnership() = 0;
    virtual void ReleaseThreadOwnership() = 0;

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
    virtual void BeforeExternalRendering() = 0;
    virtual void AfterExternalRendering(int contextKey) = 0;
    virtual void ResetFrameStats() = 0;
    virtual void BeginFrameStats() = 0;
    virtual void EndFrameStats() = 0;
    virtual void SaveFrameStats() = 0;
    virtual void RestoreFrameStats() = 0;
    virtual void SynchronizeStats() = 0;
    virtual void SetGlobalDepthBias(float bias, float slopeBias) = 0;

    // Debug names and device queries.
    virtual void SetTextureName(TextureID texture, const char* name) = 0;
    virtual void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) = 0;
    virtual void SetIndexBufferName(IndexBuffer* buffer, const char* name) = 0;
    virtual void SetVertexBufferName(VertexBuffer* buffer, const char* name) = 0;
    virtual void SetGpuProgramName(GpuProgram* program, const char* name) = 0;
    virtual int GetBackBufferWidthHint() const = 0;
    virtual int GetBackBufferHeightHint() const = 0;
    virtual void ReservedHookA() = 0;
    virtual void ReservedHookB() = 0;
    // Moves a projection from GL clip depth (-w..w) to the device's (0..w),
    // flipping y when asked; a device with GL depth range keeps it as it is.
    static void CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool usesOpenGLDepthRange, bool invertY);
    virtual void RecreateDeviceResources() = 0;
    virtual int GetDefaultRenderTextureFormat() const = 0;
    virtual int GetDefaultHDRRenderTextureFormat() const = 0;
    virtual void* GetNativeGfxDevice() = 0;
    virtual intptr_t GetNativeTexturePointer(TextureID texture) = 0;
    virtual uint32_t GetNativeTextureID(TextureID texture) = 0;
    // Runs every native plugin's render-event callback, bracketed by plugin events.
    virtual void IssuePluginEvent(int eventID) = 0;

    // Compute.
    static ComputeBufferID CreateComputeBufferID();
    static void FreeComputeBufferID(ComputeBufferID) {}
    virtual void SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size) = 0;
    virtual void GetComputeBufferData(ComputeBufferID buffer, void* data, size_t size) = 0;
    virtual void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, int destinationOffset) = 0;
    virtual void SetRandomWriteTargetTexture(int index, TextureID texture) = 0;
    virtual void SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer) = 0;
    virtual void ClearRandomWriteTargets() = 0;
    virtual void CreateComputeBuffer(ComputeBufferID buffer, int count, int stride, uint32_t flags) = 0;
    virtual void DestroyComputeBuffer(ComputeBufferID buffer) = 0;
    virtual void DrawNullGeometry(GfxPrimitiveType topology, int vertexCount, int instanceCount) = 0;
    virtual void DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID arguments, int argsOffset) = 0;
    // Null where the device runs no compute shaders or the source fails.
    virtual GfxComputeProgram* CreateComputeProgram(const uint8_t* source, size_t size) = 0;
    virtual void DestroyComputeProgram(GfxComputeProgram*& program) = 0;
    virtual void ResolveComputeProgramResources(GfxComputeProgram* program, Shadrix::ComputeKernelDescription& kernel,
                                                std::vector<Shadrix::ComputeConstantBufferDescription>& constantBuffers,
                                                std::vector<ValueParameter>& uniforms, bool keepExisting) = 0;
    virtual void CreateComputeConstantBuffers(int count, const int* sizes, ComputeConstantBufferHandle* buffers) = 0;
    virtual void DestroyComputeConstantBuffers(int count, ComputeConstantBufferHandle* buffers) = 0;
    virtual void UpdateComputeConstantBuffers(int count, ComputeConstantBufferHandle* buffers, uint32_t dirtyMask,
                                              int spare, const uint8_t* data, const int* sizes, const int* offsets,
                                              const int* bindings) = 0;
    virtual void SetComputeUniform(GfxComputeProgram* program, const ComputeUniformDescription& uniform, size_t bytes,
                                   const void* data) = 0;
    virtual void UpdateComputeResources(int textureCount, const ComputeTextureBinding* textures, int bufferCount,
                                        const ComputeBufferBinding* buffers, int randomWriteCount,
                                        const ComputeRandomWriteBinding* randomWrites) = 0;
    virtual void DispatchComputeProgram(GfxComputeProgram* program, int groupsX, int groupsY, int groupsZ) = 0;

    // Stereo and reserved queries.
    virtual void SetStereoTarget(StereoEye eye) = 0;
    virtual void NotifyVRDeviceA(int value) = 0;
    virtual void NotifyVRDeviceB(int value) = 0;
    virtual void NotifyVRDeviceC(int value) = 0;
    virtual bool ReservedQueryA() = 0;
    virtual int ReservedQueryB(const void* data) = 0;
    virtual int ReservedQueryC() = 0;
    virtual int ReservedQueryD(const void* data) = 0;

    // Takes over one reference of a mesh's shared data and drops it once the
    // device no longer reads it; a device that executes at once drops it now.
    virtual void ReleaseSharedMeshData(ThreadSharedObject* sharedData) = 0;
    // The same for a texture's pixel data handed with an upload; the base
    // uploads at once, so it drops the reference now.
    virtual void ReleaseSharedTextureData(ThreadSharedObject* sharedData);
    // Unique per device made in this process; caches of device objects
    // (vertex declarations) compare it to know whose objects they hold.
    uint32_t GetDeviceSerial() const { return m_DeviceSerial; }

    // State the base keeps.
    GfxRendererType GetRenderer() const { return m_Renderer; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    bool IsRecordingClient() const { return m_IsRecordingClient; }
    // True while the device records a display list: fixed-function state
    // then goes to the recording forms, resolved when the list plays.
    bool IsRecording() const { return m_IsRecording; }
    bool IsInitialized() const { return m_Initialized; }
    bool UsesOpenGLDepthRange() const { return m_UsesOpenGLDepthRange; }
    bool UsesHalfPixelOffset() const { return m_UsesHalfPixelOffset; }
    // The frustum planes of the current view and projection, as screen-space
    // drawers last updated them (x, y, z the inward normal, w the distance);
    // all zero until then.
    const Vector4f* GetFrustumPlanes() const { return m_FrustumPlanes; }
    void SetFrustumPlanes(const Vector4f planes[kDeviceFrustumPlaneCount]);
    // Render targets with their origin at the top left, as the back buffer
    // has it: no projection inversion or UV flip is needed for them.
    bool UsesTopLeftRenderTargets() const { return m_UsesTopLeftRenderTargets; }
    bool GetInvertProjectionMatrix() const { return m_InvertProjectionMatrix; }
    bool GetInvertCulling() const { return m_InvertCulling; }
    GfxCullMode GetForceCullMode() const { return m_ForceCullMode; }
    int GetStencilReferenceBits() const { return m_StencilReferenceBits; }
    int GetDeviceIntOption() const { return m_DeviceIntOption; }
    float GetGlobalDepthBias() const { return m_GlobalDepthBias; }
    float GetGlobalSlopeDepthBias() const { return m_GlobalSlopeDepthBias; }
    int GetActiveCubeFace() const { return m_ActiveCubeFace; }
    RenderTexture* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(RenderTexture* texture) { m_ActiveRenderTexture = texture; }
    const FogParams& GetFogParams() const { return m_FogParams; }
    // The texture bound where a texture property has nothing, per dimension code (0 none).
    TextureID GetDefaultTexture(int dimension) const;
    void SetDefaultTexture(int dimension, TextureID texture);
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
    bool m_IsRecording = false;
    bool m_Initialized = false;
    RenderTexture* m_ActiveRenderTexture = nullptr;
    int m_ActiveCubeFace = -1;
    static constexpr int kDefaultTextureDimensions = 6;
    TextureID m_DefaultTextures[kDefaultTextureDimensions] = {};
    const BuiltinMatrixParamIndex* m_BuiltinParamIndices[kShaderStageCount];
    BuiltinMatrixParamIndex m_UnboundBuiltinParams[kBuiltinInstanceMatrixCount];
    float m_GlobalDepthBias = 0.0f;
    float m_GlobalSlopeDepthBias = 0.0f;
    int m_StencilReferenceBits = 0;
    bool m_InvertProjectionMatrix = false;
    bool m_InvertCulling = false;
    GfxCullMode m_ForceCullMode = kGfxCullNotForced;
    GfxRendererType m_Renderer = kGfxRendererUnset;
    bool m_UsesOpenGLDepthRange = false;
    bool m_UsesHalfPixelOffset = false;
    Vector4f m_FrustumPlanes[kDeviceFrustumPlaneCount] = {};
    bool m_UsesTopLeftRenderTargets = false;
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
    uint32_t m_DeviceSerial = 0;
    SkinJobPool* m_SkinJobs = nullptr;
    bool m_SkinnedBuffersUseDynamicUsage = false;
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
// The device the calling thread draws with: the real device on the render
// thread behind a recording client (whose calls come from the main thread
// only), else the current device; null without one.
GfxDevice* GetGfxDeviceOfThisThread();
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
