// GfxDeviceClient: the device the engine calls when a real device works
// behind it. Passing through, every call reaches the real device at once on
// the calling thread. Threaded, calls that change state are recorded into a
// command stream that a GfxDeviceWorker replays on its own thread; queries
// are answered from the state mirrored here, and what the mirrors cannot
// answer runs on the worker while the caller waits. Objects the real device
// creates are made on the worker at once and handed out as they are.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/Threading/CommandStreamBuffer.h"

// The bits of CreateGfxDeviceClient's flags.
enum GfxDeviceClientFlags : uint32_t
{
    // Selects recording: the client gets an 8 MiB stream and starts out serializing. Without this
    // bit the client passes calls through, and the worker is used just to start and hold the real
    // device.
    kGfxClientThreaded = 1,
    kGfxClientFactoryFlag = 2,
    // Tested before the other bits, so it wins over them: flags 5 (4 + 1) return the factory's own
    // device and no client is made.
    kGfxClientNone = 4,
    // The client is returned before the factory is called, and its constructor makes no worker.
    // CanWrite is then false, so even a threaded client of this kind records nothing, and Forward
    // gives back default values.
    kGfxClientNoRealDevice = 8,
    // Has an effect together with kGfxClientThreaded: the client still records into its stream,
    // but Startup is told not to start a thread.
    kGfxClientNoThread = 16,
};

// The device the engine uses for the renderer type: the factory's device
// itself with kGfxClientNone, else a client in front of it; null when the
// factory makes no device.
GfxDevice* CreateGfxDeviceClient(int renderer, uint32_t flags, GfxRealDeviceFactory factory);

// State-changing calls go through Dispatch, which records them and returns; calls that need an
// answer or must be finished on return go through Forward, which waits. Both keep the order in
// which the engine called, since they write to the same stream. Mirrors that SetRealDevice fills,
// such as m_Renderer, m_BuiltinParamValues and m_Stats, are inherited from the base device. A new
// override has to choose between the two ways, and one that touches m_RealDevice directly must
// first make sure the worker is not using it.
class GfxDeviceClient : public GfxDeviceNull
{
public:
    // With noRealDevice no worker is made, so m_Worker stays null for the life of the client. The
    // stream gets its memory in threaded mode alone. The client leaves the constructor without a
    // real device; CreateGfxDeviceClient attaches one afterwards, when the worker has started it.
    GfxDeviceClient(bool threaded, bool noRealDevice);
    // Quits the worker (the quit is the last command written), which joins
    // its thread and destroys the real device.
    ~GfxDeviceClient() override;

    // Null leaves the client without a real device.
    void SetRealDevice(GfxDevice* device);
    // While the client is serializing, the worker may be replaying commands on this device, so a
    // caller on another thread must not use the pointer before the worker has caught up. Null
    // until SetRealDevice is given a device.
    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    // Null for a client made without a real device, so test it before use.
    GfxDeviceWorker* GetWorker() const { return m_Worker; }
    // Tells the mode chosen at creation. To learn whether calls are being recorded at this moment,
    // use IsSerializing, which can be false in a threaded client.
    bool IsThreaded() const { return m_Threaded; }
    // False while the main thread owns the real device or in pass-through.
    bool IsSerializing() const { return m_Serializing; }
    // Anything written here directly must follow the same layout as m_Writer's output, and in
    // pass-through the stream was not given a buffer.
    CommandStreamBuffer& GetCommandStream() { return m_Stream; }
    uint32_t GetPresentCount() const { return m_PresentCount; }

    void InvalidateState() override;
    void BeginPluginEvent() override;
    void EndPluginEvent() override;
    int GetApiLevel() const override;
    void SetDeviceIntOption(int value) override;
    // An array parameter is a plain pointer in C++, so the length 4 is not checked. When the call
    // is recorded the four floats have to be copied into the payload, because the caller's array
    // may be gone by the time the worker replays it. GfxClearRecord has room for them by value: 4
    // + 16 + 4 + 4 = 28 bytes.
    void Clear(uint32_t flags, const float color[4], float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool invert) override;
    void BlendBarrier() override;
    bool GetWriteModeFlag() const override;
    void SetWriteModeFlag(bool enable) override;
    // The handle is the address of a client state, cast to the device's type, and must not be read
    // as a DeviceBlendState. RealState turns it back into the real device's state, and gives null
    // for a null handle. The depth, stencil and raster versions follow the same rule.
    DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override;
    DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) override;
    DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override;
    DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override;
    void RecordSetBlendState(const DeviceBlendState* state, int alphaRefProperty, const void* properties,
                             const void* globalProperties) override;
    void SetBlendState(const DeviceBlendState* state, float alphaTestRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetStencilReferenceBits(int bits) override;
    void SetStencilRef(int stencilRef) override;
    void SetWireframe(bool wireframe) override;
    bool GetWireframe() const override;
    void SetInvertCulling(bool invert) override;
    void SetForceCullMode(GfxCullMode mode) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    // GfxWorldMatrixAndTypeRecord holds both arguments in one block: 16 floats and a 4-byte type
    // make 68 bytes, already a multiple of 4, so the stream adds no padding.
    void SetWorldMatrixAndType(const Matrix4x4f& world, TransformTypeFlags transformType) override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() override;
    const Matrix4x4f& GetWorldMatrix() const override;
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override;
    const Matrix4x4f& GetDeviceProjectionMatrix() const override;
    void SetLODFade(float fade) override;
    void SetLightmapScaleOffset(const Vector4f& scaleOffset) override;
    void SetNegativeScaleWinding(bool negative) override;
    void SetFFLighting(bool lighting, bool separateSpecular, GfxColorMaterialMode colorMaterialMode) override;
    void RecordSetMaterial(const int colorProperties[4], int shininessProperty, const void* properties,
                           const void* globalProperties) override;
    void SetMaterial(const float* ambient, const float* diffuse, const float* specular, const float* emissive,
                     float shininess) override;
    void RecordSetColor(int colorProperty, const void* properties, const void* globalProperties) override;
    void SetColor(const float* color) override;
    void RecordEnableFog(GfxFogMode fogMode, const void* fogProperties, const void* properties,
                         const void* globalProperties) override;
    void EnableFog(const FogParams& fog) override;
    void DisableFog() override;
    DeviceTextureCombiners* CreateTextureCombiners(int stageCount, const Shadrix::TextureStage* stages,
                                                   const ShaderPassContext& context, bool vertexColor,
                                                   bool separateSpecular) override;
    void SetTextureCombiners(DeviceTextureCombiners* combiners, const Shadrix::PropertySheet* sheet,
                             const ShaderPassContext& context) override;
    void DeleteTextureCombiners(DeviceTextureCombiners*& combiners) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() const override;
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override;
    RectInt GetScissorRect() const override;
    void SetTexture(ShaderStage stage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filterMode,
                          TextureWrapMode wrapMode, int anisoLevel, float mipBias, bool hasMipMaps,
                          TextureColorSpace colorSpace) override;
    bool IsShaderActive(ShaderStage stage) const override;
    GpuProgram* CreateGpuProgram(const std::string& text, GpuProgramCreationOutput& output) override;
    GpuProgram* CreateNativeGpuProgram(GpuProgramSourceKind kind, const std::string& source,
                                       GpuProgramCreationOutput& output) override;
    // The two arrays have one entry per shader stage. GfxShadersRecord spends two 8-byte pointers
    // and a 4-byte count on a stage, so its checked size of 120 bytes means six stages; a change
    // of kShaderStageCount trips that assertion.
    void SetShadersThreadable(GpuProgram* const programs[kShaderStageCount],
                              const GpuProgramParameters* const parameters[kShaderStageCount],
                              const uint8_t* values) override;
    void ApplyShaderProperties(const Shadrix::PropertySheet& sheet) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void RegisterConstantBuffer(int nameID, int byteSize) override;
    void DisableLights(int firstUnusedLight) override;
    void SetLight(int index, const LightRecord& light) override;
    void SetAmbient(const float color[4]) override;
    IndexBuffer* CreateIndexBuffer() override;
    // The size arrives as size_t, but GfxCommandWriter::DataBlock takes 32 bits, so a larger size
    // must be refused before it is narrowed. The data has to be in the stream when this returns,
    // since the caller may then reuse its memory.
    void UpdateIndexBuffer(IndexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode, size_t bytes,
                           const void* data, int flags) override;
    void* BeginWriteIndices(IndexBuffer* buffer, size_t offset, size_t bytes) override;
    // Receives neither the offset nor the pointer of the matching begin call, so both must be
    // found again through the buffer. That is what the entry in m_StagedWrites is for.
    void EndWriteIndices(IndexBuffer* buffer, size_t bytesWritten) override;
    void DeleteIndexBuffer(IndexBuffer* buffer) override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateVertexBuffer(VertexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode, size_t bytes,
                            const void* data, int flags) override;
    void* BeginWriteVertices(VertexBuffer* buffer, size_t offset, size_t bytes) override;
    void EndWriteVertices(VertexBuffer* buffer, size_t bytesWritten) override;
    void DeleteVertexBuffer(VertexBuffer* buffer) override;
    void CompleteAllVertexBufferJobs() override;
    // Layouts are compared by value through the map's ordering, so equal layouts share one
    // declaration. The pointer is not the caller's to delete.
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override;
    void DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                     const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                     const VertexChannelMap& channels) override;
    // Makes a new object on each call and gives it a reference to this client, so the client must
    // outlive it. The real device is not touched here.
    DynamicVBO* CreateDynamicVBO() override;
    void AddBatchingStats(int primitives, int vertices, int objects) override;
    void AddDrawCallStats(int primitives, int vertices, int objects) override;
    void AddSetPassCall() override;
    void BeginDynamicBatching(const VertexChannelMap& channels, uint32_t channelMask, uint32_t stride,
                              VertexDeclaration* declaration, int maxVertices, int maxIndices,
                              GfxPrimitiveType topology) override;
    void DynamicBatchMesh(const Matrix4x4f& world, const MeshVertexData& vertices, int firstVertex, int vertexCount,
                          const uint16_t* indices, int indexCount, uint32_t transformFlags) override;
    void DynamicBatchStaticMesh(const MeshVertexData& vertices, int firstVertex, int vertexCount,
                                const uint16_t* indices, int indexCount) override;
    void DynamicBatchSprite(const DynamicBatchSpriteWriter& sprite) override;
    void EndDynamicBatching(TransformTypeFlags transformType) override;
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* pose) override;
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* pose, const Matrix4x4f* bones, int boneCount) override;
    void SkinOnGPU(const VertexStreamSource& source, VertexBuffer* boneData, GPUSkinPoseBuffer* pose,
                   VertexBuffer* destination, int vertexCount, int bonesPerVertex, uint32_t channelMask,
                   bool flush) override;
    void ForgetClearOfActiveTargets() override;
    void ForgetClearOfSurface(RenderSurfaceBase* surface) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void SetBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    bool SupportsRenderTextureSize(int width, int height) const override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() const override;
    int GetActiveRenderTargetCount() const override;
    RenderSurfaceBase* CreatePlaceholderSurface(RenderSurfaceBase* existing, bool color,
                                                const RenderSurfaceDesc& desc) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                TextureDimension dimension, int format, uint32_t flags) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                TextureDimension dimension, DepthBufferFormat depthFormat,
                                                uint32_t flags) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase*& surface) override;
    void SetRenderSurfaceFlags(RenderSurfaceBase* surface, uint32_t flags, uint32_t mask) override;
    RenderSurfaceBase* WrapNativeSurface(RenderSurfaceBase* existing, bool color, const NativeSurfaceObjects& objects,
                                         const RenderSurfaceDesc& desc) override;
    void SetSurfaceFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer) override;
    void BindFramebuffer(int targetIndex, uint32_t framebuffer) override;
    bool ReadBoundTarget(int width, int height, uint8_t* rgba32) override;
    bool DrawTextureOverTarget(TextureID texture, int width, int height) override;
    bool DrawTextureOverWindow(TextureID texture, int width, int height) override;
    void RegisterNativeTexture(TextureID texture, intptr_t nativeHandle) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, size_t size, int width,
                         int height, TextureFormat format, int mipCount, uint32_t uploadFlags, int usage,
                         TextureColorSpace colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t size, int mip, int x, int y, int width,
                                int height, TextureFormat format, TextureColorSpace colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, size_t faceSize, size_t size, TextureFormat format,
                           int mipCount, uint32_t uploadFlags, TextureColorSpace colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, size_t size, int width, int height, int depth,
                         TextureFormat format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    void CreateSparseTexture(TextureID texture, int width, int height, TextureFormat format, int mipCount,
                             TextureColorSpace colorSpace, int& tileWidth, int& tileHeight) override;
    void UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mip, const uint8_t* data, size_t size,
                                 int pitch) override;
    bool DefersPresentToRender() const override;
    bool BeginDisplayFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void EndDisplayFrame() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void PresentFrameWithState(const PlayerLoopFrameStats* state) override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    int IsReadyToBeginFrame() override;
    void FinishPendingVertexWrites() override;
    void SyncWithRealDevice() override;
    void FinishRendering() override;
    int InsertCPUFence() override;
    int GetNextCPUFence() override;
    void WaitOnCPUFence(int fence) override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                               int height) override;
    void BeforeDrawCall() override;
    void BeforeExternalRendering() override;
    void AfterExternalRendering(int contextKey) override;
    void ResetFrameStats() override;
    void BeginFrameStats() override;
    void EndFrameStats() override;
    void SaveFrameStats() override;
    void RestoreFrameStats() override;
    void SynchronizeStats() override;
    void SetGlobalDepthBias(float bias, float slopeBias) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void SetIndexBufferName(IndexBuffer* buffer, const char* name) override;
    void SetVertexBufferName(VertexBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    int GetBackBufferWidthHint() const override;
    int GetBackBufferHeightHint() const override;
    void ReservedHookA() override;
    void ReservedHookB() override;
    void RecreateDeviceResources() override;
    int GetDefaultRenderTextureFormat() const override;
    int GetDefaultHDRRenderTextureFormat() const override;
    void* GetNativeGfxDevice() override;
    intptr_t GetNativeTexturePointer(TextureID texture) override;
    uint32_t GetNativeTextureID(TextureID texture) override;
    void IssuePluginEvent(int eventID) override;
    void SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size) override;
    void GetComputeBufferData(ComputeBufferID buffer, void* data, size_t size) override;
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, int destinationOffset) override;
    void SetRandomWriteTargetTexture(int index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer) override;
    void ClearRandomWriteTargets() override;
    void CreateComputeBuffer(ComputeBufferID buffer, int count, int stride, uint32_t flags) override;
    void DestroyComputeBuffer(ComputeBufferID buffer) override;
    void DrawNullGeometry(GfxPrimitiveType topology, int vertexCount, int instanceCount) override;
    void DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID arguments, int argsOffset) override;
    GfxComputeProgram* CreateComputeProgram(const uint8_t* source, size_t size) override;
    void DestroyComputeProgram(GfxComputeProgram*& program) override;
    void ResolveComputeProgramResources(GfxComputeProgram* program, Shadrix::ComputeKernelDescription& kernel,
                                        std::vector<Shadrix::ComputeConstantBufferDescription>& constantBuffers,
                                        std::vector<ValueParameter>& uniforms, bool keepExisting) override;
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
    void SetStereoTarget(StereoEye eye) override;
    void NotifyVRDeviceA(int value) override;
    void NotifyVRDeviceB(int value) override;
    void NotifyVRDeviceC(int value) override;
    bool ReservedQueryA() override;
    int ReservedQueryB(const void* data) override;
    int ReservedQueryC() override;
    int ReservedQueryD(const void* data) override;
    void ReleaseSharedMeshData(ThreadSharedObject* sharedData) override;

    // Goes through Forward, so a threaded caller waits until the worker has run it. Commands
    // recorded earlier that still use the data are therefore replayed before it is released.
    void ReleaseSharedTextureData(ThreadSharedObject* sharedData) override;

    // The dynamic vertex buffer's way to its commands.
    template <class Direct, class Record>
    void Dispatch(GfxCommand command, Direct&& direct, Record&& record);
    // The call on the real device: at once, or on the worker while waiting.
    template <class Call>
    auto Forward(Call&& call) -> std::invoke_result_t<Call&, GfxDevice&>;

    // Where the real device reads the built-in values the engine wrote here,
    // it gets them first.
    void SendBuiltinValues();

private:
    // Fields of the base device the real device keeps, read after the worker
    // has caught up.
    void PullBaseState();
    // Asked before the first word of a command, so that a command is not started for a worker that
    // is absent or reports itself broken. It doesn't tell whether the client is recording; callers
    // look at m_Serializing for that.
    bool CanWrite() const { return m_Worker != nullptr && !m_Worker->IsBroken(); }
    // The client object for the description: made once, its real state made
    // now or recorded for the worker to make.
    template <class Handle, class Client, class Create>
    Handle* FindOrCreateState(std::map<std::string, Client>& cache, const decltype(Client::desc)& desc,
                              GfxCommand command, Create&& create);
    // The staged bytes of a write to a buffer; false (logged) when more was
    // written than staged.
    bool TakeStagedWrite(GfxBuffer* buffer, size_t bytesWritten, const char* operation, size_t& offset,
                         std::vector<uint8_t>& bytes);
    void* StageWrite(GfxBuffer* buffer, size_t offset, size_t bytes);

    // One range of one buffer that is being written by the engine. The bytes are kept in the
    // client's memory because the buffer itself belongs to the real device, which the worker may
    // be using meanwhile.
    struct StagedWrite
    {
        // Start of the range within the buffer, in bytes, not an index into the vector below.
        size_t offset = 0;
        // A pointer into this vector stays valid when the map around it grows, because
        // unordered_map doesn't move its elements. Resizing the vector or erasing the entry makes
        // such a pointer dangle.
        std::vector<uint8_t> bytes;
    };

    // Not owned here: the destructor deletes the worker and leaves this device to it. Null is a
    // normal state, in which Dispatch drops the call and Forward returns a default value.
    GfxDevice* m_RealDevice = nullptr;
    // Owned. It works on m_Stream, so it is deleted in the destructor's body, while the members
    // are still alive.
    GfxDeviceWorker* m_Worker = nullptr;
    bool m_Threaded = false;
    // The switch that Dispatch, Forward and SendBuiltinValues branch on. It starts equal to
    // m_Threaded but is a separate field, so that a threaded client can call the real device
    // directly for a while. Before it goes to false the worker must have finished what was
    // recorded, or two threads would use the device at once.
    bool m_Serializing = false;
    // Must stay declared ahead of m_Writer, which is bound to it in the constructor. At 8 MiB,
    // half the ring is 4194304 bytes: a data block of that size still goes inline, and one byte
    // more makes it travel in pieces of 4096.
    CommandStreamBuffer m_Stream;
    GfxCommandWriter m_Writer;
    // The values the worker was last given. They are compared byte by byte with memcmp, so padding
    // counts and 0.0 differs from -0.0; such a difference costs one extra send and does no harm.
    BuiltinShaderValues m_SentBuiltins;
    // False means m_SentBuiltins can't be compared yet, and the next SendBuiltinValues while
    // recording writes the values whatever they are.
    bool m_BuiltinsSent = false;
    // Keyed by the description's bytes in their order; the nodes, and so the
    // handles handed out, keep their addresses until the client goes.
    std::map<std::string, ClientBlendState> m_BlendStates;
    // A separate map per kind of state, because the key is made of the description's bytes alone:
    // two descriptions of different kinds with equal bytes would otherwise share a handle of the
    // wrong type.
    std::map<std::string, ClientDepthState> m_DepthStates;
    std::map<std::string, ClientStencilState> m_StencilStates;
    std::map<std::string, ClientRasterState> m_RasterStates;
    // Holds plain pointers, so clearing the map in the destructor forgets the declarations without
    // freeing them.
    std::map<VertexChannelsLayout, VertexDeclaration*> m_Declarations;
    // Keyed by address. An entry must go when its buffer is deleted, or a later buffer at the same
    // address would inherit the old size.
    std::unordered_map<const GfxBuffer*, size_t> m_BufferSizes;
    // Holds at most one entry per buffer, so a write must be ended before the next one to the same
    // buffer begins.
    std::unordered_map<const GfxBuffer*, StagedWrite> m_StagedWrites;
    Matrix4x4f m_DeviceProjection;
    bool m_PresentPending = false;
    // Unsigned, so it goes from 4294967295 back to 0. Compare two counts by their difference, not
    // by which is larger.
    uint32_t m_PresentCount = 0;
    int m_CPUFence = 0;
    int m_OwnershipDepth = 0;
};

// Takes the call in two forms: direct gets the real device, record gets the writer. Exactly one of
// them runs, or neither, so a change to the mirrors belongs outside both. The built-in values are
// not sent from here; when the operation makes the real device read them, the caller has to call
// SendBuiltinValues first.
template <class Direct, class Record>
void GfxDeviceClient::Dispatch(GfxCommand command, Direct&& direct, Record&& record)
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            direct(*m_RealDevice);
        return;
    }
    // The call is dropped silently and record is not run.
    if (!CanWrite())
        return;
    // The command word goes first because it tells the reader which items follow. It is written
    // here, so record writes the payload alone, in the order and with the alignments the worker
    // reads. A 28-byte record after the word makes 4 + 28 = 32 bytes.
    m_Writer.Command(command);
    record(m_Writer);
    // Submitting after the payload hands the command over together with its last items; without it
    // the worker could be left waiting for them.
    m_Writer.Submit();
}

// Blocks until the call has run, so the callable may capture the caller's locals by reference and
// write results through them. The result type needs a default value, which is returned when the
// call can't be made. Waiting for the worker makes this much dearer than Dispatch when threaded.
template <class Call>
auto GfxDeviceClient::Forward(Call&& call) -> std::invoke_result_t<Call&, GfxDevice&>
{
    using Result = std::invoke_result_t<Call&, GfxDevice&>;
    // The worker matters here just while recording; in pass-through a real device is enough.
    if (m_RealDevice == nullptr || (m_Serializing && !CanWrite()))
    {
        // The caller gets 0, false or a null pointer, and can't tell it from a real answer of the
        // same value.
        if constexpr (!std::is_void_v<Result>)
            return Result{};
        else
            return;
    }
    // Comes ahead of the call in both modes. When recording, the values are a command of their own
    // that stands in the stream before RunOnWorker, so the worker has applied them by the time the
    // call runs.
    SendBuiltinValues();
    if (!m_Serializing)
        return call(*m_RealDevice);

    // The stream can carry an address but not a callable of arbitrary type. Deriving from
    // GfxWorkerCall lets the worker run any callable through the virtual Run without knowing its
    // type.
    struct Job final : GfxWorkerCall
    {
        explicit Job(Call& c) : call(c) {}
        // Executed by the worker as it replays RunOnWorker, after the commands written earlier.
        // The waiting caller must not hold a lock that the call needs, or both would stand still.
        void Run(GfxDevice& device) override
        {
            if constexpr (std::is_void_v<Result>)
                call(device);
            else
                result = call(device);
        }
        // A reference, not a copy: the callable stays with the caller, who is held in Forward
        // until it has run.
        Call& call;
        // A void call still needs a declarable member, so it gets an int that nobody reads. The
        // braces give the result a defined value before the worker fills it in.
        std::conditional_t<std::is_void_v<Result>, int, Result> result{};
    };
    // Lives on this stack frame, which is valid because the function doesn't return before the
    // worker has replied. Dropping the wait would leave the worker with a dangling address.
    Job job(call);
    m_Writer.Command(GfxCommand::RunOnWorker);
    // The cast to the base has to happen here, since the stream keeps a bare 64-bit number and the
    // reader can't adjust it. The address is aligned to 8: with the command word at offset 16,
    // bytes 20 to 23 are skipped and the address takes 24 to 31.
    m_Writer.Address(static_cast<GfxWorkerCall*>(&job));
    // Must come before the wait, or the worker might not see the command and the caller would wait
    // for a reply that doesn't come.
    m_Writer.Submit();
    // The reply also means that the commands recorded earlier have been replayed, since the worker
    // takes them in order.
    m_Worker->WaitForReply();
    // The forwarded call may have replaced the back buffer surfaces. Reading them from this thread
    // is in order now because the worker has replied and this thread has written nothing new.
    PullBaseState();
    if constexpr (!std::is_void_v<Result>)
        return job.result;
}
