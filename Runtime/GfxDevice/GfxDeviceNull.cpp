// The null device's answers that need more than a line, and the
// device-independent bodies every device deriving from it shares.
#include "Runtime/GfxDevice/GfxDeviceNull.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/MemoryGfxBuffer.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Interfaces/NativePluginRegistry.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/ThreadSharedObject.h"

namespace
{
// What the null device builds from any program text: a program that runs
// nothing. One per kind serves every text, so a shader that outlives the
// device keeps nothing of it to free.
class NullGpuProgram : public GpuProgram
{
public:
    explicit NullGpuProgram(int kind) : GpuProgram(kind) {}
    // Ignores the parameters and hands back the same object, so no variant is created that someone
    // would have to free.
    GpuProgram* ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override { return this; }
};

// These are static objects, not heap allocations; DestroyGpuProgram recognises them by address and
// must not delete them.
NullGpuProgram g_NullGLSLProgram(kGpuProgramKindGLSL);
NullGpuProgram g_NullOtherProgram(kGpuProgramKindUnknown);

// Shared by colour and depth creation, which differ here only in the isColor mark and in which
// kind of format they pass.
RenderSurfaceBase* NewDescribedSurface(TextureID texture, int width, int height, int samples,
                                       TextureDimension dimension, int format, uint32_t flags, bool color)
{
    RenderSurfaceBase* surface = NewRenderSurface();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->dimension = dimension;
    surface->format = format;
    // A described surface is a real one, so the placeholder bit is removed even if the caller
    // passed it; the other flags are kept.
    surface->flags = flags & ~static_cast<uint32_t>(kSurfacePlaceholder);
    surface->isColor = color ? 1 : 0;
    return surface;
}
}  // namespace

GfxDeviceNull::GfxDeviceNull()
{
    // Identity matrices give GetWorldViewMatrix a usable result before any matrix has been set.
    m_World.SetIdentity();
    m_WorldView.SetIdentity();
    m_Projection.SetIdentity();
    m_BuiltinParamValues.matrices[kBuiltinMatrixView].SetIdentity();
    m_Renderer = kGfxRendererNull;
    m_Initialized = true;
}

// Memory buffers need no device: one still held (by a mesh that outlives a
// replaced device) stays valid and is deleted by its holder.
GfxDeviceNull::~GfxDeviceNull() { ReleaseScratchBuffers(); }

IndexBuffer* GfxDeviceNull::CreateIndexBuffer() { return NewListedBuffer<MemoryIndexBuffer>(m_IndexBuffers); }

void GfxDeviceNull::UpdateIndexBuffer(IndexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode, size_t bytes,
                                      const void* data, int)
{
    // The cast is unchecked: the buffer has to come from this device's CreateIndexBuffer. The same
    // holds for the other index and vertex buffer calls. A null buffer is ignored.
    if (buffer != nullptr)
        static_cast<MemoryIndexBuffer*>(buffer)->Update(usage, mode, bytes, data);
}

void* GfxDeviceNull::BeginWriteIndices(IndexBuffer* buffer, size_t offset, size_t bytes)
{
    // Null in gives null out, so the caller must test the pointer before writing; the matching end
    // call accepts the same null buffer.
    return buffer != nullptr ? static_cast<MemoryIndexBuffer*>(buffer)->BeginWrite(offset, bytes) : nullptr;
}

void GfxDeviceNull::EndWriteIndices(IndexBuffer* buffer, size_t bytesWritten)
{
    if (buffer != nullptr)
        static_cast<MemoryIndexBuffer*>(buffer)->EndWrite(bytesWritten);
}

void GfxDeviceNull::DeleteIndexBuffer(IndexBuffer* buffer) { DeleteListedBuffer<MemoryIndexBuffer>(buffer); }

VertexBuffer* GfxDeviceNull::CreateVertexBuffer() { return NewListedBuffer<MemoryVertexBuffer>(m_VertexBuffers); }

void GfxDeviceNull::UpdateVertexBuffer(VertexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode,
                                       size_t bytes, const void* data, int)
{
    if (buffer != nullptr)
        static_cast<MemoryVertexBuffer*>(buffer)->Update(usage, mode, bytes, data);
}

void* GfxDeviceNull::BeginWriteVertices(VertexBuffer* buffer, size_t offset, size_t bytes)
{
    return buffer != nullptr ? static_cast<MemoryVertexBuffer*>(buffer)->BeginWrite(offset, bytes) : nullptr;
}

void GfxDeviceNull::EndWriteVertices(VertexBuffer* buffer, size_t bytesWritten)
{
    if (buffer != nullptr)
        static_cast<MemoryVertexBuffer*>(buffer)->EndWrite(bytesWritten);
}

void GfxDeviceNull::DeleteVertexBuffer(VertexBuffer* buffer) { DeleteListedBuffer<MemoryVertexBuffer>(buffer); }

void GfxDeviceNull::SetViewMatrix(const Matrix4x4f& matrix) { m_BuiltinParamValues.matrices[kBuiltinMatrixView] = matrix; }

void GfxDeviceNull::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    // Two copies are kept: m_Projection holds the matrix as given, while the built-in value is the
    // one SetInvertProjectionMatrix changes in place.
    m_Projection = matrix;
    m_BuiltinParamValues.matrices[kBuiltinMatrixProjection] = matrix;
}

// Rebuilt on each call from the view and world matrices, so their setters need not mark anything
// stale. The reference is to a member that the next call overwrites.
const Matrix4x4f& GfxDeviceNull::GetWorldViewMatrix()
{
    m_WorldView = GetViewMatrix();
    m_WorldView *= m_World;
    return m_WorldView;
}

void GfxDeviceNull::SetScissorRect(const RectInt& rect)
{
    // Setting a rectangle also turns the scissor test on.
    m_Scissor = rect;
    m_ScissorEnabled = true;
}

void GfxDeviceNull::DisableLights(int firstUnusedLight)
{
    // Resets this light and those after it: with firstUnusedLight 2, lights 0 and 1 keep their
    // values. A negative start is raised to 0 so that no vector before the first light is written.
    for (int i = std::max(firstUnusedLight, 0); i < kMaxSupportedVertexLights; ++i)
    {
        // Black adds no light. The position has w 0, which makes it a direction along z rather
        // than a point.
        m_BuiltinParamValues.vectors[kBuiltinVectorLightColor0 + i] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        m_BuiltinParamValues.vectors[kBuiltinVectorLightPosition0 + i] = Vector4f(0.0f, 0.0f, 1.0f, 0.0f);
    }
}

void GfxDeviceNull::SetLight(int index, const LightRecord& light)
{
    // An index outside the supported range is dropped, as it would address vectors belonging to
    // other values.
    if (index < 0 || index >= kMaxSupportedVertexLights)
        return;
    SetupLightValues(m_BuiltinParamValues, index, light);
}

void GfxDeviceNull::SetAmbient(const float color[4])
{
    m_BuiltinParamValues.vectors[kBuiltinVectorLightModelAmbient] = Vector4f(color[0], color[1], color[2], color[3]);
}

// Resets only the cached culling, fog and immediate-mode state; matrices, lights and render
// targets keep their values.
void GfxDeviceNull::InvalidateState()
{
    m_InvertCulling = false;
    m_ForceCullMode = kGfxCullNotForced;
    // Fog fields become -1 rather than 0, because 0 is an ordinary colour or distance and could
    // pass for a real setting.
    m_FogParams.mode = -1;
    for (float& channel : m_FogParams.color)
        channel = -1.0f;
    m_FogParams.start = -1.0f;
    m_FogParams.end = -1.0f;
    m_FogParams.density = -1.0f;
    m_Immediate = ImmediateAttributes();
}

void GfxDeviceNull::SetInvertProjectionMatrix(bool invert)
{
    // Needed for correctness, not just speed: the flip below negates in place, so repeating a call
    // with the same value would undo it.
    if (invert == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = invert;
    m_BuiltinParamValues.vectors[kBuiltinVectorProjectionParams].x = invert ? -1.0f : 1.0f;
    Matrix4x4f& projection = m_BuiltinParamValues.matrices[kBuiltinMatrixProjection];
    // Elements 5 and 13 are the y scale and y translation of the column-major matrix. A scale of
    // 1.5 becomes -1.5 when inversion is turned on and returns to 1.5 when it is turned off.
    projection.m_Data[5] = -projection.m_Data[5];
    projection.m_Data[13] = -projection.m_Data[13];
}

void GfxDeviceNull::SetWorldMatrixAndType(const Matrix4x4f& world, TransformTypeFlags transformType)
{
    SetWorldMatrix(world);
    // An odd number of negative scale axes mirrors the mesh and reverses its triangle winding, so
    // the flag has to be passed on with every world matrix set here.
    SetNegativeScaleWinding((transformType & kTransformOddNegativeScale) != 0);
}

// Stores the fade twice: x as given and y rounded down to sixteenths. A fade of 0.3 gives
// floor(4.8) = 4 and so 0.25.
void GfxDeviceNull::SetLODFade(float fade)
{
    constexpr float kSteps = 16.0f;
    constexpr float kLastStep = 15.0f / 16.0f;
    const float step = std::floor(fade * kSteps);
    // Caps the step at 15: a fade of 1.0 reaches step 16 and is stored as 0.9375. There is no
    // lower cap, so a negative fade stays negative.
    const float quantized = step > 15.0f ? kLastStep : step / kSteps;
    m_BuiltinParamValues.vectors[kBuiltinVectorLODFade] = Vector4f(fade, quantized, 0.0f, 0.0f);
}

void GfxDeviceNull::SetLightmapScaleOffset(const Vector4f& scaleOffset)
{
    // The same values are published as a vector and as a matrix, and both must be updated together
    // so that programs reading either one agree.
    m_BuiltinParamValues.vectors[kBuiltinVectorLightmapST] = scaleOffset;
    Matrix4x4f& matrix = m_BuiltinParamValues.matrices[kBuiltinMatrixLightmap];
    matrix.SetIdentity();
    // Scale goes on the diagonal and offset into the translation column. With scale 0.25 and
    // offset 0.5, a coordinate of 0.5 becomes 0.625.
    matrix.m_Data[0] = scaleOffset.x;
    matrix.m_Data[5] = scaleOffset.y;
    matrix.m_Data[12] = scaleOffset.z;
    matrix.m_Data[13] = scaleOffset.w;
}

DeviceTextureCombiners* GfxDeviceNull::CreateTextureCombiners(int stageCount, const Shadrix::TextureStage* stages,
                                                              const ShaderPassContext&, bool, bool)
{
    // Zero stages is valid, even with a null array; a null array with a positive count is not.
    if (stageCount < 0 || stageCount > kMaxTextureCombinerStages || (stageCount > 0 && stages == nullptr))
    {
        LogError(FormatString("Null device: %d texture stages cannot be combined (at most %d).", stageCount,
                              kMaxTextureCombinerStages)
                     .c_str());
        return nullptr;
    }
    // The stages are checked but not stored: the result is a default object that the caller hands
    // back to DeleteTextureCombiners.
    return LabelNewObject<DeviceTextureCombiners>(kMemGfxDeviceId);
}

// Takes the pointer by reference and clears it, so a second call with the same variable does
// nothing.
void GfxDeviceNull::DeleteTextureCombiners(DeviceTextureCombiners*& combiners)
{
    if (combiners != nullptr)
        LabelDeleteObject(combiners, kMemGfxDeviceId);
    combiners = nullptr;
}

GpuProgram* GfxDeviceNull::CreateNativeGpuProgram(GpuProgramSourceKind kind, const std::string&,
                                                  GpuProgramCreationOutput&)
{
    // The program text and the output record are left untouched; only the source kind selects the
    // shared program.
    return kind == kGpuProgramSourceGLSL ? &g_NullGLSLProgram : &g_NullOtherProgram;
}

void GfxDeviceNull::DestroyGpuProgram(GpuProgram* program)
{
    // The two shared programs outlive each call and are skipped; any other program is taken to be
    // a heap object with this memory label.
    if (program != nullptr && program != &g_NullGLSLProgram && program != &g_NullOtherProgram)
        LabelDeleteObject(program, kMemGfxDeviceId);
}

// One call stands for one batch, however many objects it contains.
void GfxDeviceNull::AddBatchingStats(int primitives, int vertices, int objects)
{
    GfxDeviceStats::Counters& counters = m_Stats.counters.staticBatches;
    counters.calls += 1;
    counters.objects += objects;
    counters.primitives += primitives;
    counters.vertices += vertices;
}

void GfxDeviceNull::AddDrawCallStats(int primitives, int vertices, int objects)
{
    GfxDeviceStats::Counters& counters = m_Stats.counters.dynamicBatches;
    counters.calls += 1;
    counters.objects += objects;
    counters.primitives += primitives;
    counters.vertices += vertices;
}

void GfxDeviceNull::SetBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    m_BackBufferColor = color;
    m_BackBufferDepth = depth;
}

bool GfxDeviceNull::BeginDisplayFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // The back buffer is recorded first and then bound as the render target, so drawing after this
    // call goes to the display surfaces.
    SetBackBuffer(color, depth);
    SetRenderTargets(SingleColorTargetSetup(color, depth));
    return false;
}

bool GfxDeviceNull::SupportsRenderTextureSize(int width, int height) const
{
    const int maximum = GetDeviceCaps().maxRenderTextureSize;
    // The limit is inclusive and applies to each side separately; it is read from the capability
    // record on each call.
    return width <= maximum && height <= maximum;
}

void GfxDeviceNull::SetRenderTargets(const RenderTargetSetup& setup)
{
    // Only the first colour surface is remembered. A depth-only setup has colorCount 0 and leaves
    // the active colour null.
    m_ActiveColor = setup.colorCount > 0 ? setup.color[0] : nullptr;
    m_ActiveDepth = setup.depth;
    m_ActiveCubeFace = setup.cubeFace;
}

RenderSurfaceBase* GfxDeviceNull::GetActiveRenderColorSurface(int index) const
{
    // Follows from SetRenderTargets keeping one colour surface: other indices have nothing to
    // return.
    return index == 0 ? m_ActiveColor : nullptr;
}

RenderSurfaceBase* GfxDeviceNull::CreatePlaceholderSurface(RenderSurfaceBase* existing, bool color,
                                                           const RenderSurfaceDesc& desc)
{
    // An existing surface is reused in place, so pointers to it remain valid; only a null one
    // leads to a new object. Callers should keep the returned pointer.
    RenderSurfaceBase* surface = existing != nullptr ? existing : NewRenderSurface();
    ResetToPlaceholderSurface(*surface, color, desc);
    return surface;
}

RenderSurfaceBase* GfxDeviceNull::CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int,
                                                           TextureDimension dimension, int format, uint32_t flags)
{
    return NewDescribedSurface(texture, width, height, samples, dimension, format, flags, true);
}

RenderSurfaceBase* GfxDeviceNull::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                           TextureDimension dimension, DepthBufferFormat depthFormat,
                                                           uint32_t flags)
{
    // The depth format goes into the same field as a colour format, so isColor must be consulted
    // before that field is interpreted.
    return NewDescribedSurface(texture, width, height, samples, dimension, depthFormat, flags, false);
}

// Turns a new or existing surface into one backed by native objects the caller supplies, and makes
// it findable by texture ID.
RenderSurfaceBase* GfxDeviceNull::WrapNativeSurface(RenderSurfaceBase* existing, bool color,
                                                    const NativeSurfaceObjects& objects, const RenderSurfaceDesc& desc)
{
    RenderSurfaceBase* surface = existing != nullptr ? existing : NewRenderSurface();
    // Read before the reset and written back after it, so a surface wrapped again keeps its ID and
    // textures referring to that ID stay connected.
    TextureID textureID = surface->textureID;
    ResetToPlaceholderSurface(*surface, color, desc);
    // Clears the placeholder mark along with the other flags, since the surface now has native
    // objects behind it.
    surface->flags = 0;
    surface->format = objects.format;
    surface->nativeTexture = objects.texture;
    surface->secondaryTexture = objects.secondary;
    if (textureID == 0)
        textureID = CreateTextureID();
    surface->textureID = textureID;
    // Maps the ID to the new native handle; without this, GetNativeTextureID would not find the
    // handle for a reused ID.
    RegisterNativeTexture(textureID, objects.texture);
    return surface;
}

bool GfxDeviceNull::ReadBoundTarget(int width, int height, uint8_t* rgba32)
{
    // Reads from the origin, so rgba32 needs room for width * height * 4 bytes.
    return CaptureScreenshot(0, 0, width, height, rgba32);
}

void GfxDeviceNull::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    // Must come before the delete, while the pointer still refers to a live surface.
    ForgetSurface(surface);
    DeleteRenderSurface(surface);
    surface = nullptr;
}

void GfxDeviceNull::RegisterNativeTexture(TextureID texture, intptr_t nativeHandle)
{
    TextureIdMapSet(texture, nativeHandle);
}

void GfxDeviceNull::UnregisterNativeTexture(TextureID texture) { TextureIdMapRemove(texture); }

uint32_t GfxDeviceNull::GetNativeTextureID(TextureID texture)
{
    // The map stores pointer-sized handles, and this returns their low 32 bits, which suits APIs
    // that name textures with 32-bit integers.
    return static_cast<uint32_t>(TextureIdMapFind(texture));
}

void GfxDeviceNull::SetGlobalDepthBias(float bias, float slopeBias)
{
    m_GlobalDepthBias = bias;
    m_GlobalSlopeDepthBias = slopeBias;
}

void GfxDeviceNull::IssuePluginEvent(int eventID)
{
    // With a current device present, GetRealGfxDevice cannot return null, so the loop uses its
    // result unchecked.
    if (!IsGfxDevice())
        return;
    GfxDevice* device = GetRealGfxDevice();
    for (int i = 0; i < GetNativePluginCount(); ++i)
    {
        const NativePluginRecord& plugin = GetNativePlugin(i);
        if (plugin.renderEvent == nullptr)
            continue;
        // Each callback gets its own begin and end pair on the real device, so the device can act
        // around every plugin separately. Plugins without a callback are skipped before the pair
        // opens.
        device->BeginPluginEvent();
        plugin.renderEvent(eventID);
        device->EndPluginEvent();
    }
}

void GfxDeviceNull::NotifyVRDeviceA(int value)
{
    // A missing VR device is a normal case and the notification is dropped; the two calls below
    // behave the same way.
    if (IVRDevice* vr = GetIVRDevice())
        vr->NotifyA(value);
}

void GfxDeviceNull::NotifyVRDeviceB(int value)
{
    if (IVRDevice* vr = GetIVRDevice())
        vr->NotifyB(value);
}

void GfxDeviceNull::NotifyVRDeviceC(int value)
{
    if (IVRDevice* vr = GetIVRDevice())
        vr->NotifyC(value);
}

void GfxDeviceNull::CreateComputeConstantBuffers(int count, const int*, ComputeConstantBufferHandle* buffers)
{
    // Fills each requested handle with null so the caller does not read uninitialised entries; a
    // count of 0 writes nothing.
    for (int i = 0; i < count; ++i)
        buffers[i] = nullptr;
}

void GfxDeviceNull::ReleaseSharedMeshData(ThreadSharedObject* sharedData)
{
    // The object is released rather than deleted here, because other holders may still share it.
    if (sharedData != nullptr)
        sharedData->Release();
}
