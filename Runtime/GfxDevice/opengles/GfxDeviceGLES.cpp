/*
 * Starts, resets, recovers and tears down the OpenGL ES device, and keeps its record of the screen
 * and of native textures. The factory picks a level and runs Init, which needs a current context
 * before it fills the context table, the dispatch and the default state objects. InvalidateState
 * is the common way back to a known state: Init, the end of a plugin event and context recovery
 * all pass through it. After a context loss, HandleInvalidState rebuilds GL objects first and
 * resets state second. The device state is also published through a global pointer, which the
 * destructor withdraws.
 */
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/MemoryBarriersGLES.h"

#include <cstring>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/EGLContext/ScreenSurfaceGLES.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/ComputeBuffersGLES.h"
#include "Runtime/GfxDevice/opengles/ContextTableGLES.h"
#include "Runtime/GfxDevice/opengles/RenderStatesGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUnitsGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// The fixed-function built-in values InvalidateState restores.
struct BuiltinVectorDefault
{
    const char* name;
    Vector4f value;
};
const BuiltinVectorDefault kFixedFunctionDefaults[] = {
    {"_glesFFColor", {1, 1, 1, 1}},
    {"_glesTextureEnvColor0", {0, 0, 0, 0}},
    {"_glesTextureEnvColor1", {0, 0, 0, 0}},
    {"_glesTextureEnvColor2", {0, 0, 0, 0}},
    {"_glesTextureEnvColor3", {0, 0, 0, 0}},
    {"_glesTextureST0", {1, 1, 0, 0}},
    {"_glesTextureST1", {1, 1, 0, 0}},
    {"_glesTextureST2", {1, 1, 0, 0}},
    {"_glesTextureST3", {1, 1, 0, 0}},
    {"_glesFrontMaterial.emission", {1, 1, 1, 1}},
    {"_glesFrontMaterial.ambient", {1, 1, 1, 1}},
    {"_glesFrontMaterial.diffuse", {1, 1, 1, 1}},
    {"_glesFrontMaterial.specular", {1, 1, 1, 1}},
    {"_glesFrontMaterial.shininess", {1, 1, 1, 1}},
    {"_glesAlphaTestReference", {0, 0, 0, 0}},
    {"_glesFogColor", {0, 0, 0, 0}},
    {"_glesFogParams", {0, 0, 0, 0}},
};

// Compares names one by one and gives -1 when none matches, which ResetFixedFunctionValues takes
// as a value to skip.
int BuiltinVectorIndexOf(const char* name)
{
    for (int index = 0; index < kBuiltinVectorCount; ++index)
    {
        if (std::strcmp(GetBuiltinVectorName(index), name) == 0)
            return index;
    }
    return -1;
}

void ResetFixedFunctionValues(BuiltinShaderValues& values)
{
    static int s_Indices[std::size(kFixedFunctionDefaults)];
    // The initialiser of a function-local static runs once, so the string searches happen on the
    // first call only and later resets use the stored indices.
    static const bool s_Found = [] {
        for (size_t i = 0; i < std::size(kFixedFunctionDefaults); ++i)
            s_Indices[i] = BuiltinVectorIndexOf(kFixedFunctionDefaults[i].name);
        return true;
    }();
    (void)s_Found;
    for (size_t i = 0; i < std::size(kFixedFunctionDefaults); ++i)
    {
        if (s_Indices[i] >= 0)
            values.SetVector(s_Indices[i], kFixedFunctionDefaults[i].value);
    }
}
}  // namespace

GfxDeviceGLES::GfxDeviceGLES() { m_Initialized = false; }

// The context is cleared last because deleting GL objects needs it current. The factory also
// deletes a device whose Init failed, so this can run with the context table still null.
GfxDeviceGLES::~GfxDeviceGLES()
{
    ReleaseScratchBuffers();
    ClearFixedFunctionCachesGLES();
    DeleteBuiltInSamplers(m_State);
    DestroyAllComputeBuffersGLES(m_State);
    ReleaseSkinningPrograms();
    m_VertexDeclarations.Clear();
    m_State.constantBuffers.Clear();
    ReleaseBufferResources();
    if (m_ContextTable != nullptr)
        LabelDeleteObject(m_ContextTable, kMemGfxDeviceId);
    // The global pointer is cleared only if it still names this device's state, so another
    // device's state stays published.
    if (GetCurrentDeviceStateGLES() == &m_State)
        SetCurrentDeviceStateGLES(nullptr);
    ClearCurrentContext();
}

bool GfxDeviceGLES::Init(GLESLevel level, int family)
{
    // The glue's answer is checked: without a context every GL call would fail.
    if (!InitRenderingForDevice(level == kGLESLevel20 ? kRenderingAPIOpenGLES2 : kRenderingAPIOpenGLES3) ||
        GetCurrentNativeContext() == nullptr)
    {
        LogError("OpenGL ES: no context is current; the device cannot start.");
        return false;
    }
    SetCurrentDeviceStateGLES(&m_State);
    m_Renderer = level == kGLESLevel20 ? kGfxRendererOpenGLES2 : kGfxRendererOpenGLES3;
    m_ContextTable = LabelNewObject<ContextTableGLES>(kMemGfxDeviceId, m_Dispatch);
    if (!m_Dispatch.Init(level, family, GetDeviceCaps()))
        return false;
    // The state gets its dispatch only after the dispatch has initialised. Until then
    // InvalidateState stops after the base reset and the dirty flags.
    m_State.dispatch = &m_Dispatch;
    m_Dispatch.SetDefaultFramebuffer(GetScreenSurface().framebuffer);
    m_Dispatch.SetTransformDirtyFlags(&m_State.transformDirty);
    CreateDefaultRenderStateObjects(m_State);
    // This makes the master context's record current and sets up its framebuffers, so it must come
    // before InvalidateState, which resets the current framebuffer manager too.
    AfterExternalRendering(static_cast<int>(kMasterContextKey));
    m_Dispatch.InsertDebugMessage("OPENGL LOG: GfxDeviceGLES::Init - CreateMasterGraphicsContext\n");
    // The version holds the major number in the tens and the minor in the units: 31 prints as 3.1.
    PrintConsole("OPENGL LOG: Creating OpenGL%s%d.%d graphics device\n", " ES ", m_Dispatch.GetVersion() / 10,
                 m_Dispatch.GetVersion() % 10);
    InvalidateState();
    m_Initialized = true;
    m_UsesOpenGLDepthRange = true;
    m_UsesHalfPixelOffset = false;
    m_GlobalDepthBias = 0.0f;
    m_GlobalSlopeDepthBias = 0.0f;
    return true;
}

void GfxDeviceGLES::InvalidateState()
{
    GfxDeviceNull::InvalidateState();
    m_State.transformDirty = kTransformDirtyAll;
    if (m_ContextTable == nullptr || m_State.dispatch == nullptr)
        return;
    ResetDeviceState(*m_ContextTable, m_State, true);
    // Straight to GL: the reset just set the winding the cache assumes.
    ApplyWinding();
    // The manager drops its note of what it last applied, which may no longer match GL after the
    // reset.
    if (FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager())
        framebuffers->ForgetApplied();
    ResetFixedFunctionValues(m_BuiltinParamValues);
}

// The framebuffer manager prepares before the plugin makes its own GL calls. EndPluginEvent then
// runs InvalidateState, since a plugin can leave GL state changed.
void GfxDeviceGLES::BeginPluginEvent()
{
    if (FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager())
        framebuffers->PrepareForRendering();
}

void GfxDeviceGLES::BlendBarrier()
{
    const DeviceCaps& caps = GetDeviceCaps();
    // Without coherent advanced blending, overlapping draws that use it need a barrier between
    // them to read finished colours. Coherent hardware orders them itself, so the call is skipped
    // there.
    if (caps.hasBlendAdvanced && !caps.hasBlendAdvancedCoherent && m_Dispatch.gl.glBlendBarrierKHR != nullptr)
        m_Dispatch.gl.glBlendBarrierKHR();
}

void GfxDeviceGLES::AfterExternalRendering(int contextKey)
{
    // The switch comes first because AdoptHeadlessScreen works on the current record's framebuffer
    // manager. That call must also follow Initialise, whose back-buffer surfaces it replaces.
    ContextRecordGLES& record = m_ContextTable->SwitchContext(contextKey);
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    record.framebuffers.Initialise(color, depth, GetScreenSurface().framebuffer);
    m_BackBufferColor = color;
    m_BackBufferDepth = depth;
    AdoptHeadlessScreen();
    ResetDeviceState(*m_ContextTable, m_State, false);
}

void GfxDeviceGLES::AdoptHeadlessScreen()
{
    // Headless, the glue's framebuffer object is the screen: the back-buffer
    // surfaces describe it, so framebuffer 0 is never drawn to.
    const ScreenSurfaceGLES& screen = GetScreenSurface();
    if (screen.framebuffer == 0)
        return;
    // The default surfaces are copied, so fields not set below keep their default values.
    RenderSurfaceBase color = GetDefaultColorSurface();
    color.width = screen.width;
    color.height = screen.height;
    color.renderbuffer = screen.colorRenderbuffer;
    color.glFormat = GL_RGBA8;
    RenderSurfaceBase depth = GetDefaultDepthSurface();
    depth.width = screen.width;
    depth.height = screen.height;
    depth.renderbuffer = screen.depthRenderbuffer;
    depth.glFormat = GL_DEPTH24_STENCIL8;
    GetCurrentFramebufferManager()->SetBackBufferSurfaces(color, depth, screen.framebuffer);
}

FramebufferManagerGLES* GfxDeviceGLES::GetCurrentFramebufferManager() const
{
    return m_ContextTable != nullptr ? m_ContextTable->CurrentFramebufferManager() : nullptr;
}

int GfxDeviceGLES::GetActiveFramebufferValue() const
{
    const FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager();
    return framebuffers != nullptr ? framebuffers->GetActiveFramebufferValue() : 0;
}

bool GfxDeviceGLES::IsValidState() { return !IsGLESContextLost(); }

bool GfxDeviceGLES::HandleInvalidState()
{
    bool reset = false;
    // A failed query reports the state as not recovered. A successful one without a reset means
    // the GL objects survived, so only the state is applied again.
    if (!QueryContextReset(reset))
        return false;
    if (reset)
        RecreateDeviceResources();
    InvalidateState();
    return true;
}

void GfxDeviceGLES::RecreateDeviceResources()
{
    // The dynamic buffer gives its storage back before the pool empties.
    ReleaseDynamicVBO();
    BufferManagerGLES::Get().ReleaseAll();
    GetDynamicVBO();
    ClearFixedFunctionCachesGLES();
    ReleaseSkinningPrograms();
    // The lost context took the samplers with it.
    for (uint32_t& sampler : m_State.builtInSampler)
        sampler = 0;
    if (m_ContextTable != nullptr)
        m_ContextTable->ForgetGLObjects();
    // The forgotten table has no current record: the master's is made current again.
    if (m_ContextTable != nullptr)
        AfterExternalRendering(static_cast<int>(kMasterContextKey));
    RecreateGfxResources(*this, kRecreateAllGfxResources);
    InvalidateState();
}

void GfxDeviceGLES::FinishRendering() { m_Dispatch.gl.glFinish(); }

// A GL context can be current on only one thread at a time, so the old thread must release
// ownership before another acquires it.
void GfxDeviceGLES::AcquireThreadOwnership() { MakeContextCurrent(); }

void GfxDeviceGLES::ReleaseThreadOwnership() { ClearCurrentContext(); }

void GfxDeviceGLES::RegisterNativeTexture(TextureID texture, intptr_t nativeHandle)
{
    // GL names are 32 bits wide, so the pointer-sized handle is narrowed to its low 32 bits.
    RegisterNativeTextureGLES(m_Dispatch, texture, static_cast<uint32_t>(nativeHandle));
}

void GfxDeviceGLES::UnregisterNativeTexture(TextureID texture) { ReleaseTextureGLES(texture); }

void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    const TextureGLES* record = FindTextureGLES(texture);
    if (record == nullptr)
        return;
    const int units = std::min(GetDeviceCaps().maxTextureUnits, kMaxTextureUnitsGLES);
    for (int unit = 0; unit < units; ++unit)
    {
        // Units are cleared before the record is deleted, while its GL name can still be read. GL
        // may reuse that name, and a leftover entry would then seem to refer to the new texture.
        if (m_State.units[unit].texture == record->glName)
            m_State.units[unit].texture = 0;
    }
    DeleteTextureGLES(m_Dispatch, texture);
}

intptr_t GfxDeviceGLES::GetNativeTexturePointer(TextureID texture)
{
    const TextureGLES* record = FindTextureGLES(texture);
    // The handle is the GL name itself, not an address; an unknown texture gives 0.
    return record != nullptr ? record->glName : 0;
}

GLESLevel GetGLESLevelForRenderingAPI(int api)
{
    switch (api)
    {
        case 2: return kGLESLevel20;
        case 3: return kGLESLevel30;
        case 4: return kGLESLevel31;
        case 5: return kGLESLevel31Ext;
        // An unlisted code gives kGLESLevelNewest, which the factory then passes to Init
        // unchanged.
        default: return kGLESLevelNewest;
    }
}

GpuProgram* GfxDeviceGLES::CreateNativeGpuProgram(GpuProgramSourceKind kind, const std::string& source,
                                                  GpuProgramCreationOutput& output)
{
    // Null tells the caller that no program was made for this source kind.
    if (kind != kGpuProgramSourceGLSL)
        return nullptr;
    return CreateGlslProgram(source, output);
}

GfxDevice* CreateGfxDeviceGLES(GLESLevel requestedLevel)
{
    // An explicit level is used as given. With kGLESLevelNewest the selected API decides, so a
    // selected code of 4 gives kGLESLevel31.
    const GLESLevel level =
        requestedLevel == kGLESLevelNewest ? GetGLESLevelForRenderingAPI(GetSelectedRenderingAPI()) : requestedLevel;
    auto* device = LabelNewObject<GfxDeviceGLES>(kMemGfxDeviceId);
    if (!device->Init(level, kGLAPIFamilyES))
    {
        // The half-started device is destroyed here, so the caller gets either a working device or
        // null and has nothing to free.
        LabelDeleteObject(device, kMemGfxDeviceId);
        return nullptr;
    }
    return device;
}
