// GLDispatchGLES: every GL call of the OpenGL ES device goes through this
// object. It loads the entry points of its level and of the extensions
// present, answers version and extension queries, and holds the level's
// enumeration tables. Features are decided by the level and by whole
// extension names, never by a non-null entry point.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/GLEntryPoints.h"
#include "Runtime/GfxDevice/opengles/GLESLevel.h"
#include "Runtime/GfxDevice/opengles/GLEnumTables.h"
#include "Runtime/GfxDevice/opengles/GLStateCacheGLES.h"

struct DeviceCaps;
struct RectInt;

// Bit depths of the bound framebuffer; absent values are 0.
struct GLFramebufferBits
{
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;
    int depth = 0;
    int stencil = 0;
    int samples = 0;
    int sampleBuffers = 0;
    int coverageSamples = 0;
    int coverageBuffers = 0;
};

struct GLBlendStateGLES
{
    GfxBlendStateDesc desc;
    uint16_t srcColor = 0;
    uint16_t dstColor = 0;
    uint16_t srcAlpha = 0;
    uint16_t dstAlpha = 0;
    uint16_t colorEquation = 0;
    uint16_t alphaEquation = 0;
    uint16_t alphaTestFunction = 0;
    uint16_t equationClass = 0;
};

// Which kinds of blend equation a blend state needs.
enum GLBlendEquationClass : uint16_t
{
    kGLBlendEquationBasic = 0,
    kGLBlendEquationMinMax = 1,
    kGLBlendEquationAdvanced = 2,
};

struct GLDepthStencilStateGLES
{
    GfxStencilStateDesc desc;
    uint16_t frontFunction = 0;
    uint16_t frontPass = 0;
    uint16_t frontFail = 0;
    uint16_t frontDepthFail = 0;
    uint16_t backFunction = 0;
    uint16_t backPass = 0;
    uint16_t backFail = 0;
    uint16_t backDepthFail = 0;
};

// The shader stages CompileShader takes.
enum GLShaderStageIndex : int
{
    kGLShaderVertex = 0,
    kGLShaderTessControl = 1,
    kGLShaderTessEvaluation = 2,
    kGLShaderGeometry = 3,
    kGLShaderFragment = 4,
    kGLShaderCompute = 5,
};

class GLDispatchGLES
{
public:
    GLDispatchGLES();
    ~GLDispatchGLES();
    GLDispatchGLES(const GLDispatchGLES&) = delete;
    GLDispatchGLES& operator=(const GLDispatchGLES&) = delete;

    // Loads the level's entry points, reads the version, fills the
    // capability record and builds the level's tables. False, with a logged
    // reason, when a core entry point of the level is missing.
    bool Init(GLESLevel level, int family, DeviceCaps& caps);

    GLESLevel GetLevel() const { return m_Level; }
    int GetVersion() const { return m_Version; }
    void* GetNativeContext() const { return m_NativeContext; }
    bool HasDirectStateAccessExtension() const { return m_HasDirectStateAccessExtension; }
    uint32_t GetUploadTarget() const { return m_UploadTarget; }
    const GLLevelEnumTables& GetLevelTables() const { return m_LevelTables; }

    // Whether the name is one of the space-separated extension names.
    bool HasExtension(const char* name) const;
    std::string GetExtensionString() const;
    // 0 vendor, 1 renderer, 2 version, 3 extensions; "" when GL has none.
    std::string GetString(int which) const;

    void LabelObject(int kind, uint32_t name, int length, const char* text) const;
    void GetObjectLabel(int kind, uint32_t name, int bufferSize, char* text) const;
    void InsertDebugMessage(const char* text) const;

    GLEntryPoints gl;

    // ======== State cache: full reset (GLStateCacheReset.cpp) ========
    // Brings GL and the cache into agreement for the context whose own vertex
    // array object is given; every cached operation reaches GL meanwhile.
    void ResetState(uint32_t contextVertexArray);
    const GLStateCacheGLES& GetStateCache() const { return m_Cache; }
    const DeviceCaps& GetCaps() const { return *m_Caps; }
    // The framebuffer bound where no other is: 0, or headless the context
    // glue's screen, since a surfaceless context has no framebuffer 0 to draw to.
    void SetDefaultFramebuffer(uint32_t framebuffer) { m_DefaultFramebuffer = framebuffer; }
    uint32_t GetDefaultFramebuffer() const { return m_DefaultFramebuffer; }

    // ======== State cache: programs, capabilities, textures, samplers (GLStateCacheTextures.cpp) ========
    // Names a caller passes by reference become kGLUnknownName once deleted;
    // 0 and kGLUnknownName are ignored by every delete.
    void UseProgram(uint32_t program, bool usesPatches);
    void Enable(int capability);
    void Disable(int capability);
    void SetPatchVertices(int count);
    void SetActiveTextureUnit(int unit);
    void BindTexture(uint32_t texture, int targetIndex);
    void BindTextureOnUnit(int unit, uint32_t texture, int targetIndex);
    uint32_t GetTextureTarget(int targetIndex) const;
    uint32_t CreateTexture(int targetIndex);
    // A texture with storage for `levels` levels, bound back to what the active unit had; a cube
    // gets cube storage (six faces per level), never the 3D storage GL would refuse.
    uint32_t CreateTextureWithStorage(int targetIndex, int levels, int format, int colorSpace, int samples, int width,
                                      int height, int depth, bool generateMipmaps);
    void UploadTextureSubImage(int targetIndex, int level, int x, int y, int z, int width, int height, int depth,
                               int format, int colorSpace, size_t dataSize, const void* data);
    void SetTextureSampling(int targetIndex, int filter, int wrap, int anisotropy, bool hasMipmaps);
    void GenerateMipmaps(uint32_t texture, int targetIndex);
    void DeleteTexture(uint32_t& texture);
    uint32_t CreateSampler(int filter, int wrap, int anisotropy);
    void BindSampler(int unit, uint32_t sampler);
    void DeleteSampler(uint32_t& sampler);

    // ======== State cache: vertex input, draws and clears (GLStateCacheDraws.cpp) ========
    uint32_t CreateVertexArray();
    void DeleteVertexArray(uint32_t& vertexArray);
    void BindVertexArray(uint32_t vertexArray);
    void SetVertexAttribute(int location, uint32_t buffer, int kind, int components, int type, int stride,
                            uint64_t offset);
    void DisableVertexAttribute(int location);
    void DrawArrays(int primitive, int first, int count, int instances);
    void DrawElements(int primitive, uintptr_t byteOffset, int count, int baseVertex, int instances);
    void DrawTransformFeedback(int primitive, int count);
    void DrawArraysIndirect(int primitive, uintptr_t offset);
    // Not cached: clear values are set for the buffers in the mask only.
    void Clear(uint32_t mask, const float color[4], int stencil, float depth);

    // ======== State cache: framebuffers and renderbuffers (GLStateCacheFramebuffers.cpp) ========
    // which: 0 draw, 1 read.
    uint32_t GetFramebufferBinding(int which) const { return m_Cache.framebufferBinding[which]; }
    void BindFramebuffer(int which, uint32_t framebuffer);
    void DeleteFramebuffer(uint32_t& framebuffer);
    bool CheckFramebufferStatus(uint32_t framebuffer, bool report);
    uint32_t CreateRenderbuffer(int samples, uint32_t internalFormat, int width, int height);
    void DeleteRenderbuffer(uint32_t& renderbuffer);
    void BlitFramebuffer(uint32_t source, uint32_t destination, uint32_t intermediate, const RectInt& sourceRect,
                         const RectInt& destinationRect, int buffers);
    void ResolveFramebuffer(uint32_t source, uint32_t destination, int width, int height, int buffers);
    GLFramebufferBits GetFramebufferBits() const;

    // ======== State cache: buffers (GLStateCacheBuffers.cpp) ========
    // Cached bind of a GLBufferTarget below kGLCachedBufferTargetCount.
    void BindBuffer(int target, uint32_t buffer);
    // Full-reset steps for the buffer bindings.
    void ResetBufferBindings();
    uint32_t GetBufferBinding(int target) const { return BufferBindingEntry(m_Cache, target); }
    // The buffer at an indexed binding point, kGLUnknownName outside the cache.
    uint32_t GetIndexedBufferBinding(GLIndexedBufferKind kind, int index) const;
    // A real change of the element-array binding sets all three bits here
    // (the device state's transform-dirty flags).
    void SetTransformDirtyFlags(uint32_t* transformDirty) { m_TransformDirty = transformDirty; }
    // Binds to the upload target (copy-write on ES 3, array on ES 2) and
    // answers that target.
    uint32_t BindUploadBuffer(uint32_t buffer);
    void BindElementBuffer(uint32_t buffer);
    void BindDrawIndirectBuffer(uint32_t buffer);
    // Binding points outside the cache or the context's limit are logged and
    // ignored.
    void BindUniformBuffer(int index, uint32_t buffer);
    void BindTransformFeedbackBuffer(int index, uint32_t buffer);
    void BindStorageBuffer(int index, uint32_t buffer);
    void BindAtomicCounterBuffer(int index, uint32_t buffer);
    // Every buffer is created and filled through the upload target, so
    // uploads never disturb the array and element-array bindings.
    uint32_t CreateBuffer(intptr_t size, const void* data, uint32_t usage);
    void BufferData(uint32_t buffer, intptr_t size, const void* data, uint32_t usage);
    void BufferSubData(uint32_t buffer, intptr_t offset, intptr_t size, const void* data);
    // Null, logged, on a context that cannot map ranges.
    void* MapBufferRange(uint32_t buffer, intptr_t offset, intptr_t length, uint32_t access);
    void UnmapBuffer(uint32_t buffer);
    void FlushMappedBufferRange(uint32_t buffer, intptr_t offset, intptr_t length);
    void CopyBufferSubData(uint32_t source, uint32_t destination, intptr_t readOffset, intptr_t writeOffset,
                           intptr_t size);
    // Clears every binding that holds the name, in the cache and in GL, before
    // deleting it.
    void DeleteBuffer(uint32_t& buffer);

    // ======== State cache: render states (GLStateCacheRenderStates.cpp) ========
    // Full-reset steps for depth, blend, stencil, colour mask and culling.
    void ResetRenderStates();
    // 0 off, 1 front faces, 2 back faces; other values change nothing.
    void SetCullMode(int mode);
    int GetCullMode() const { return m_Cache.cullMode; }
    // The stencil state object's description, compared by identity, and the
    // reference; applied when either differs from the last (even while the
    // cache is not valid, the last description is forgotten by the reset).
    void SetStencil(const GLDepthStencilStateGLES& stencil, int reference);

    // ======== Shaders and programs (GLShaderProgramsGLES.cpp) ========
    // Stages: 0 vertex, 1 tessellation control, 2 tessellation evaluation,
    // 3 geometry, 4 fragment, 5 compute. Compiling and linking do not check;
    // the checks print the fixed failure banners, delete the object and set
    // the caller's name to kGLUnknownName.
    uint32_t CompileShader(int stage, const char* source);
    bool CheckShader(uint32_t& shader);
    void DeleteShader(uint32_t& shader);
    // Attaches every shader that is not 0, in argument order.
    uint32_t CreateProgram(uint32_t vertex, uint32_t tessControl, uint32_t tessEvaluation, uint32_t geometry,
                           uint32_t fragment);
    uint32_t CreateComputeProgram(uint32_t compute);
    void LinkProgram(uint32_t program);
    bool CheckProgram(uint32_t& program);
    // Stops using the program first when it is the current one.
    void DeleteProgram(uint32_t& program);

private:
    bool LoadEntryPoints();
    void LoadExtensionEntryPoints();

    GLESLevel m_Level = kGLESLevelInvalid;
    int m_Family = 0;
    int m_Version = 0;
    void* m_NativeContext = nullptr;
    bool m_HasDirectStateAccessExtension = false;
    bool m_UseDirectStateAccess = false;
    bool m_DebugOutput = false;
    uint32_t m_UploadTarget = 0;
    GLLevelEnumTables m_LevelTables;
    const DeviceCaps* m_Caps = nullptr;
    uint32_t m_DefaultFramebuffer = 0;
    GLStateCacheGLES m_Cache;

    // ---- Buffers
    void BindIndexedBuffer(GLIndexedBufferKind kind, int index, uint32_t buffer);
    uint32_t* m_TransformDirty = nullptr;
};

// The dispatch object the data buffers, surfaces and programs use.
GLDispatchGLES* GetCurrentGLDispatch();

// Whole-token search of a space-separated extension list.
bool ExtensionListHas(const char* extensions, const char* name);

GLBlendStateGLES ToGLBlendState(const GfxBlendStateDesc& desc);
GLDepthStencilStateGLES ToGLDepthStencilState(const GfxStencilStateDesc& desc);
