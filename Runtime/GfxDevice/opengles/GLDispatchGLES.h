// GLDispatchGLES: every GL call of the OpenGL ES device goes through this
// object. It loads the entry points of its level and of the extensions
// present, answers version and extension queries, and holds the level's
// enumeration tables. Features are decided by the level and by whole
// extension names, never by a non-null entry point.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/GLBufferBindingCache.h"
#include "Runtime/GfxDevice/opengles/GLEntryPoints.h"
#include "Runtime/GfxDevice/opengles/GLESLevel.h"
#include "Runtime/GfxDevice/opengles/GLEnumTables.h"

struct DeviceCaps;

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

    // ---- Buffer bindings and buffer objects (the buffer half of the state cache)
    GLBufferBindingCache& Buffers() { return m_Buffers; }
    const GLBufferBindingCache& Buffers() const { return m_Buffers; }
    // ---- end of buffer bindings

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

    // ---- Buffer bindings
    GLBufferBindingCache m_Buffers;
};

// The dispatch object the data buffers, surfaces and programs use.
GLDispatchGLES* GetCurrentGLDispatch();

// Whole-token search of a space-separated extension list.
bool ExtensionListHas(const char* extensions, const char* name);

GLBlendStateGLES ToGLBlendState(const GfxBlendStateDesc& desc);
GLDepthStencilStateGLES ToGLDepthStencilState(const GfxStencilStateDesc& desc);
