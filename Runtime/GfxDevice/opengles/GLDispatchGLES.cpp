/*
 * Resolves the OpenGL ES entry points of one device level and answers version, extension, string
 * and debug-label queries through them. Init drives the work: it publishes the object as the
 * current dispatch, loads core functions and then extension functions, reads the version, and only
 * then fills the capabilities and the enum tables that depend on them. Names are resolved through
 * one process-wide library handle, or through a test resolver when one is set. Extension checks
 * read the string of the live context, so they work only once glGetString is loaded. The two free
 * functions at the end translate blend and stencil descriptions into GL enums ahead of use.
 */
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/DeviceCapsGLES.h"
#include "Runtime/Support/CommandLine.h"

namespace
{
// Set by Init and cleared by the destructor of the same object. It does not own the dispatch.
GLDispatchGLES* g_CurrentDispatch = nullptr;
GLFunctionResolver g_TestResolver = nullptr;

// The function type is deduced from the slot, so each entry point gets its own signature without a
// cast at the call. The slot is overwritten even when the lookup yields null.
template <typename Function>
void Load(Function& slot, const char* name)
{
    slot = reinterpret_cast<Function>(LoadGLFunction(name));
}

// Extension functions: the process's symbols, else the driver's, which the
// caller asks for only when the extension is listed.
template <typename Function>
void LoadExtension(Function& slot, const char* name)
{
    // This replaces whatever the slot held. When two listed extensions share a slot, the one
    // loaded later decides which function it ends up with.
    Load(slot, name);
    // With a test resolver installed the driver is not asked, so a name the resolver leaves out
    // stays null.
    if (slot == nullptr && g_TestResolver == nullptr)
        slot = reinterpret_cast<Function>(GetExtensionProcAddress(name));
}

// Fills a slot only while it is still empty.
template <typename Function>
void LoadIfNull(Function& slot, const char* name)
{
    // Successive calls on one slot form a priority list: the first name that resolves wins. Unlike
    // LoadExtension, this never asks the driver through GetExtensionProcAddress.
    if (slot == nullptr)
        Load(slot, name);
}

// The result is always false, so the loading macro can log a miss and clear its flag in one
// assignment.
bool ReportMissing(const char* name, GLESLevel level)
{
    const std::string message = std::string("OpenGL ES: the entry point ") + name +
                                " of level " + std::to_string(level) + " is missing.";
    LogError(message.c_str());
    return false;
}
}  // namespace

// The resolver is consulted at each lookup, so it has to be set before Init to affect that
// dispatch. Passing null returns to the real library.
void SetGLFunctionResolverForTests(GLFunctionResolver resolver) { g_TestResolver = resolver; }

void* LoadGLFunction(const char* name)
{
    if (g_TestResolver != nullptr)
        return g_TestResolver(name);
    // The GLES library by name: a program that calls no GL function directly
    // may have had it dropped from its needed libraries by the linker.
    static void* s_Library = nullptr;
    // The library is opened once per process even if several threads load at the same time. The
    // handle is never closed, because the function pointers taken from it must stay valid. If both
    // attempts fail there is no retry, and each later lookup gives null.
    static std::once_flag s_Once;
    std::call_once(s_Once, [] {
        s_Library = dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_LOCAL);
        if (s_Library == nullptr)
            s_Library = dlopen(nullptr, RTLD_LOCAL | RTLD_LAZY);
    });
    return s_Library != nullptr ? dlsym(s_Library, name) : nullptr;
}

// Null before the first Init and after the current dispatch is destroyed, so callers that may run
// at those times have to check.
GLDispatchGLES* GetCurrentGLDispatch() { return g_CurrentDispatch; }

bool ExtensionListHas(const char* extensions, const char* name)
{
    // An empty name must be refused here, since strstr would match it at every position.
    if (extensions == nullptr || name == nullptr || *name == '\0')
        return false;
    const size_t length = std::strlen(name);
    // A hit inside a longer name does not end the search. Looking for "GL_A" in "GL_AB GL_A", the
    // hit at offset 0 is followed by 'B' and rejected; the search resumes at offset 1 and finds
    // offset 6, which follows a space and ends at the terminator, so the answer is true.
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name))
    {
        // The start of the list is tested first, so at[-1] is never read before the string begins.
        const bool startsToken = at == extensions || at[-1] == ' ';
        const bool endsToken = at[length] == ' ' || at[length] == '\0';
        if (startsToken && endsToken)
            return true;
    }
    return false;
}

GLDispatchGLES::GLDispatchGLES() { m_NativeContext = GetCurrentNativeContext(); }

// Buffers released after the device is gone must not reach a dead dispatch.
GLDispatchGLES::~GLDispatchGLES()
{
    // If another dispatch has been initialised since, the pointer is already that one's and must
    // survive this destructor.
    if (g_CurrentDispatch == this)
        g_CurrentDispatch = nullptr;
}

// The GL context must be current on the calling thread, since the version and extension queries go
// to it. The address of caps is kept, so the record has to outlive this object or at least its use
// through GetCaps.
bool GLDispatchGLES::Init(GLESLevel level, int family, DeviceCaps& caps)
{
    m_NativeContext = GetCurrentNativeContext();
    g_CurrentDispatch = this;
    // The level must be stored before loading, because LoadEntryPoints picks its lists by m_Level.
    m_Level = level;
    m_Family = family;
    if (!LoadEntryPoints())
        return false;

    // ES 2 has no GL_MAJOR_VERSION or GL_MINOR_VERSION query, so its version is fixed.
    if (level == kGLESLevel20)
        m_Version = 20;
    else
    {
        GLint major = 0;
        GLint minor = 0;
        gl.glGetIntegerv(GL_MAJOR_VERSION, &major);
        gl.glGetIntegerv(GL_MINOR_VERSION, &minor);
        // Two decimal digits: a 3.2 context gives 3 * 10 + 2 = 32.
        m_Version = major * 10 + minor;
    }
    m_HasDirectStateAccessExtension = HasExtension("GL_EXT_direct_state_access");
    m_UseDirectStateAccess = false;

    m_Caps = &caps;
    // Starts from a default cache, so bindings remembered from an earlier Init cannot suppress
    // calls on this context.
    m_Cache = GLStateCacheGLES();
    // InitCaps receives the dispatch itself, so entry points and version are in place by now. The
    // upload target and the tables below read the record it fills and must come after it.
    InitCaps(*this, caps, level);
    m_DebugOutput = caps.gles.hasDebugOutput;
    m_UploadTarget = caps.gles.hasBufferCopy ? GL_COPY_WRITE_BUFFER : GL_ARRAY_BUFFER;
    m_LevelTables = BuildGLLevelEnumTables(level, caps);
    InitTextureFormatCaps(*this, caps);
    return true;
}

bool GLDispatchGLES::LoadEntryPoints()
{
    // A core entry point of the level that the process lacks would crash the
    // first call through it, so the device refuses to start instead.
    bool complete = true;
// A miss does not stop the loading, so one failed start logs each missing entry point of the
// level. The lists are cumulative: a level also loads the lists of the levels below it.
#define GLES_LOAD_CORE(name)                                                                                       \
    Load(gl.name, #name);                                                                                          \
    if (gl.name == nullptr)                                                                                        \
        complete = ReportMissing(#name, m_Level);
    GLES_ENTRY_POINTS_20(GLES_LOAD_CORE)
    if (m_Level >= kGLESLevel30)
    {
        GLES_ENTRY_POINTS_30(GLES_LOAD_CORE)
    }
    if (m_Level >= kGLESLevel31)
    {
        GLES_ENTRY_POINTS_31(GLES_LOAD_CORE)
    }
    if (m_Level >= kGLESLevel31Ext)
    {
        GLES_ENTRY_POINTS_31EXT(GLES_LOAD_CORE)
    }
#undef GLES_LOAD_CORE
    if (!complete)
        return false;
    // Must follow the core lists: HasExtension needs glGetString, and the fill-ins must see which
    // slots are already taken.
    LoadExtensionEntryPoints();
    return true;
}

void GLDispatchGLES::LoadExtensionEntryPoints()
{
    if (m_Level >= kGLESLevel31Ext)
    {
        // The core name is preferred, then EXT, then OES; callers use the one slot whichever was
        // found.
        Load(gl.glPatchParameteri, "glPatchParameteri");
        LoadIfNull(gl.glPatchParameteri, "glPatchParameteriEXT");
        LoadIfNull(gl.glPatchParameteri, "glPatchParameteriOES");
    }
    if (HasExtension("GL_EXT_multisampled_render_to_texture"))
    {
        LoadExtension(gl.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleEXT");
        LoadExtension(gl.glFramebufferTexture2DMultisampleEXT, "glFramebufferTexture2DMultisampleEXT");
    }
    if (HasExtension("GL_APPLE_framebuffer_multisample"))
    {
        LoadExtension(gl.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleAPPLE");
        LoadExtension(gl.glResolveMultisampleFramebufferAPPLE, "glResolveMultisampleFramebufferAPPLE");
    }
    // Both extensions are required, because a multisampled renderbuffer is of use only if it can
    // be resolved by a blit.
    if (m_Level == kGLESLevel20 && HasExtension("GL_NV_framebuffer_multisample") &&
        HasExtension("GL_NV_framebuffer_blit"))
        LoadExtension(gl.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleNV");
    // Only the driver knows the extension's entry point: the process's symbols lack it.
    if (m_Level == kGLESLevel20 && HasExtension("GL_EXT_discard_framebuffer"))
        LoadExtension(gl.glInvalidateFramebuffer, "glDiscardFramebufferEXT");
    if (HasExtension("GL_QCOM_alpha_test"))
        LoadExtension(gl.glAlphaFuncQCOM, "glAlphaFuncQCOM");
    if (HasExtension("GL_KHR_debug"))
    {
        LoadExtension(gl.glDebugMessageControlKHR, "glDebugMessageControlKHR");
        LoadExtension(gl.glDebugMessageCallbackKHR, "glDebugMessageCallbackKHR");
        LoadExtension(gl.glDebugMessageInsertKHR, "glDebugMessageInsertKHR");
        LoadExtension(gl.glObjectLabelKHR, "glObjectLabelKHR");
        LoadExtension(gl.glGetObjectLabelKHR, "glGetObjectLabelKHR");
        LoadExtension(gl.glPushDebugGroupKHR, "glPushDebugGroupKHR");
        LoadExtension(gl.glPopDebugGroupKHR, "glPopDebugGroupKHR");
    }
    if (HasExtension("GL_EXT_debug_marker"))
    {
        LoadExtension(gl.glPushGroupMarkerEXT, "glPushGroupMarkerEXT");
        LoadExtension(gl.glPopGroupMarkerEXT, "glPopGroupMarkerEXT");
    }
    if (HasExtension("GL_EXT_debug_label"))
    {
        LoadExtension(gl.glLabelObjectEXT, "glLabelObjectEXT");
        LoadExtension(gl.glGetObjectLabelEXT, "glGetObjectLabelEXT");
    }
    if (m_Level == kGLESLevel20)
    {
        if (HasExtension("GL_OES_texture_3D"))
        {
            LoadIfNull(gl.glTexImage3D, "glTexImage3DOES");
            LoadIfNull(gl.glTexSubImage3D, "glTexSubImage3DOES");
        }
        if (HasExtension("GL_OES_vertex_array_object"))
        {
            LoadExtension(gl.glBindVertexArray, "glBindVertexArrayOES");
            LoadExtension(gl.glDeleteVertexArrays, "glDeleteVertexArraysOES");
            LoadExtension(gl.glGenVertexArrays, "glGenVertexArraysOES");
        }
        if (HasExtension("GL_EXT_disjoint_timer_query"))
            LoadExtension(gl.glGenQueries, "glGenQueriesEXT");
        if (HasExtension("GL_NV_draw_buffers"))
            LoadExtension(gl.glDrawBuffersNV, "glDrawBuffersNV");
        if (HasExtension("GL_OES_map_buffer"))
        {
            LoadExtension(gl.glMapBufferOES, "glMapBufferOES");
            LoadExtension(gl.glUnmapBuffer, "glUnmapBufferOES");
        }
        if (HasExtension("GL_EXT_map_buffer_range"))
        {
            LoadExtension(gl.glMapBufferRange, "glMapBufferRangeEXT");
            LoadExtension(gl.glFlushMappedBufferRange, "glFlushMappedBufferRangeEXT");
            // The range extension has no unmap function of its own and relies on the OES one, so
            // the same slot serves both ways of mapping.
            LoadExtension(gl.glUnmapBuffer, "glUnmapBufferOES");
            LoadIfNull(gl.glUnmapBuffer, "glUnmapBufferEXT");
        }
    }
    // ES 2 has program binaries only through the extension, whose entry
    // points the process's own symbols do not carry.
    if (m_Level == kGLESLevel20 && HasExtension("GL_OES_get_program_binary"))
    {
        LoadExtension(gl.glGetProgramBinary, "glGetProgramBinaryOES");
        LoadExtension(gl.glProgramBinary, "glProgramBinaryOES");
    }
    if (HasExtension("GL_EXT_draw_elements_base_vertex"))
        LoadExtension(gl.glDrawElementsInstancedBaseVertexEXT, "glDrawElementsInstancedBaseVertexEXT");
    if (HasExtension("GL_OES_draw_elements_base_vertex"))
        LoadExtension(gl.glDrawElementsInstancedBaseVertexEXT, "glDrawElementsInstancedBaseVertexOES");

    // Fill-ins under other names, each only into a slot that is still empty.
    LoadIfNull(gl.glQueryCounterEXT, "glQueryCounterEXT");
    // No extension check guards these fill-ins, so a filled slot does not prove that the context
    // supports the feature.
    LoadIfNull(gl.glGetQueryObjectui64vEXT, "glGetQueryObjectui64vEXT");
    LoadIfNull(gl.glBlendBarrierKHR, "glBlendBarrierKHR");
    LoadIfNull(gl.glBlendBarrierKHR, "glBlendBarrierNV");
    LoadIfNull(gl.glGenQueries, "glGenQueriesEXT");
    LoadIfNull(gl.glDeleteQueries, "glDeleteQueriesEXT");
    LoadIfNull(gl.glBeginQuery, "glBeginQueryEXT");
    LoadIfNull(gl.glEndQuery, "glEndQueryEXT");
    LoadIfNull(gl.glGetQueryObjectuiv, "glGetQueryObjectuivEXT");
    LoadIfNull(gl.glGetProgramBinary, "glGetProgramBinaryOES");
    LoadIfNull(gl.glProgramBinary, "glProgramBinaryOES");
    LoadIfNull(gl.glMapBufferOES, "glMapBufferOES");
    LoadIfNull(gl.glMapBufferRange, "glMapBufferRangeEXT");
    LoadIfNull(gl.glFlushMappedBufferRange, "glFlushMappedBufferRangeEXT");
    LoadIfNull(gl.glUnmapBuffer, "glUnmapBufferOES");
    LoadIfNull(gl.glDrawBuffersNV, "glDrawBuffersNV");
    LoadIfNull(gl.glReadBufferNV, "glReadBufferNV");
    // The discard function takes the same parameters as glInvalidateFramebuffer, so callers can
    // use one slot for both.
    LoadIfNull(gl.glInvalidateFramebuffer, "glDiscardFramebufferEXT");
    LoadIfNull(gl.glBlitFramebufferNV, "glBlitFramebufferNV");
    LoadIfNull(gl.glTexStorage2D, "glTexStorage2DEXT");
    LoadIfNull(gl.glTexStorage2D, "glTexStorage2D");
    LoadIfNull(gl.glTexStorage3D, "glTexStorage3DEXT");
    LoadIfNull(gl.glTexStorage3D, "glTexStorage3D");
}

bool GLDispatchGLES::HasExtension(const char* name) const
{
    // The command-line switch makes each extension look absent, including to the loading code
    // above. The answer is not cached: every call fetches and searches the string again.
    if (HasCommandLineArgument("no-extensions") || gl.glGetString == nullptr)
        return false;
    return ExtensionListHas(reinterpret_cast<const char*>(gl.glGetString(GL_EXTENSIONS)), name);
}

std::string GLDispatchGLES::GetExtensionString() const
{
    // ES 2 has no indexed string query, so the whole list comes as one string.
    if (m_Level == kGLESLevel20)
        return GetString(3);
    std::string extensions;
    GLint count = 0;
    gl.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    // Each name is preceded by a space, so "A" and "B" give " A B". A null name adds only its
    // space, which the whole-token search tolerates.
    for (GLint i = 0; i < count; ++i)
    {
        const GLubyte* name = gl.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
        extensions += ' ';
        if (name != nullptr)
            extensions += reinterpret_cast<const char*>(name);
    }
    return extensions;
}

std::string GLDispatchGLES::GetString(int which) const
{
    // The four GL string enums are consecutive, so 3 gives GL_VENDOR + 3, which is GL_EXTENSIONS.
    const GLubyte* text = gl.glGetString(static_cast<GLenum>(GL_VENDOR + which));
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

void GLDispatchGLES::LabelObject(int kind, uint32_t name, int length, const char* text) const
{
    MOXEL_ASSERT(kind >= 0 && kind < kGLObjectKindCount);
    if (!HasExtension("GL_EXT_debug_label") || gl.glLabelObjectEXT == nullptr)
        return;
    // The kind is an index into the level's table, which supplies the GL enum; hence the range
    // assertion above.
    gl.glLabelObjectEXT(m_LevelTables.objectKinds[kind], name, length, text);
}

void GLDispatchGLES::GetObjectLabel(int kind, uint32_t name, int bufferSize, char* text) const
{
    MOXEL_ASSERT(kind >= 0 && kind < kGLObjectKindCount);
    // On this early return the text buffer is left untouched, so the caller should initialise it
    // beforehand.
    if (!HasExtension("GL_EXT_debug_label") || gl.glGetObjectLabelEXT == nullptr)
        return;
    gl.glGetObjectLabelEXT(m_LevelTables.objectKinds[kind], name, bufferSize, nullptr, text);
}

void GLDispatchGLES::InsertDebugMessage(const char* text) const
{
    if (!m_DebugOutput || gl.glDebugMessageInsertKHR == nullptr)
        return;
    // A length of -1 tells GL that the text is null-terminated.
    gl.glDebugMessageInsertKHR(GL_DEBUG_SOURCE_APPLICATION_KHR, GL_DEBUG_TYPE_OTHER_KHR, 0,
                               GL_DEBUG_SEVERITY_NOTIFICATION_KHR, -1, text);
}

// The source description is kept beside the GL values. The narrowing to 16 bits relies on the
// enums fitting; for example GL_ONE_MINUS_SRC_ALPHA is 0x0303.
GLBlendStateGLES ToGLBlendState(const GfxBlendStateDesc& desc)
{
    GLBlendStateGLES state;
    state.desc = desc;
    state.srcColor = static_cast<uint16_t>(GetGLBlendFactor(desc.srcBlend));
    state.dstColor = static_cast<uint16_t>(GetGLBlendFactor(desc.dstBlend));
    state.srcAlpha = static_cast<uint16_t>(GetGLBlendFactor(desc.srcBlendAlpha));
    state.dstAlpha = static_cast<uint16_t>(GetGLBlendFactor(desc.dstBlendAlpha));
    state.colorEquation = static_cast<uint16_t>(GetGLBlendOperation(desc.blendOp));
    state.alphaEquation = static_cast<uint16_t>(GetGLBlendOperation(desc.blendOpAlpha));
    state.alphaTestFunction = static_cast<uint16_t>(GetGLCompareFunction(desc.alphaTestFunc));
    // These ranges are numbers of the engine's blend operations, not GL enums, and must change
    // together with that numbering.
    auto isMinMax = [](int op) { return op == 3 || op == 4; };
    auto isAdvanced = [](int op) { return op >= 21 && op <= 35; };
    // Colour and alpha are both examined, and the classes combine as bits: operation 3 for colour
    // with 21 for alpha gives 1 | 2 = 3. With neither kind present the class stays basic, 0.
    if (isMinMax(desc.blendOp) || isMinMax(desc.blendOpAlpha))
        state.equationClass |= kGLBlendEquationMinMax;
    if (isAdvanced(desc.blendOp) || isAdvanced(desc.blendOpAlpha))
        state.equationClass |= kGLBlendEquationAdvanced;
    return state;
}

// Front and back faces are translated independently. Only functions and operations are converted;
// anything else has to be read from the copied description.
GLDepthStencilStateGLES ToGLDepthStencilState(const GfxStencilStateDesc& desc)
{
    GLDepthStencilStateGLES state;
    state.desc = desc;
    state.frontFunction = static_cast<uint16_t>(GetGLCompareFunction(desc.stencilFuncFront));
    state.frontPass = static_cast<uint16_t>(GetGLStencilOperation(desc.stencilPassOpFront));
    state.frontFail = static_cast<uint16_t>(GetGLStencilOperation(desc.stencilFailOpFront));
    state.frontDepthFail = static_cast<uint16_t>(GetGLStencilOperation(desc.stencilZFailOpFront));
    state.backFunction = static_cast<uint16_t>(GetGLCompareFunction(desc.stencilFuncBack));
    state.backPass = static_cast<uint16_t>(GetGLStencilOperation(desc.stencilPassOpBack));
    state.backFail = static_cast<uint16_t>(GetGLStencilOperation(desc.stencilFailOpBack));
    state.backDepthFail = static_cast<uint16_t>(GetGLStencilOperation(desc.stencilZFailOpBack));
    return state;
}
