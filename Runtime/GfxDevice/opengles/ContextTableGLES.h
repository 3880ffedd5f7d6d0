// ContextTableGLES: one record per native GL context the device renders
// with, since framebuffer and vertex array objects are not shared between
// contexts. Each record has its framebuffer manager and its own vertex array
// object; the first record ever made is the master's. Switching context
// always runs the full reset of the GL state cache.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"

class GLDispatchGLES;

// The key AfterExternalRendering gives for the master context.
constexpr intptr_t kMasterContextKey = 1;

struct ContextRecordGLES
{
    explicit ContextRecordGLES(GLDispatchGLES& dispatch) : framebuffers(dispatch) {}

    FramebufferManagerGLES framebuffers;
    uint32_t vertexArray = 0;
};

class ContextTableGLES
{
public:
    explicit ContextTableGLES(GLDispatchGLES& dispatch);
    ~ContextTableGLES();
    ContextTableGLES(const ContextTableGLES&) = delete;
    ContextTableGLES& operator=(const ContextTableGLES&) = delete;

    ContextRecordGLES& SwitchContext(intptr_t handle);
    // Null until the first switch.
    FramebufferManagerGLES* CurrentFramebufferManager() const;
    uint32_t CurrentVertexArray() const { return m_Current != nullptr ? m_Current->vertexArray : 0; }
    // After a lost context: every record forgets its framebuffers and gets a
    // new vertex array object; no record is current.
    void ForgetGLObjects();

    bool IsEmpty() const { return m_Records.empty(); }
    ContextRecordGLES* GetMaster() const { return m_Master; }
    intptr_t GetCurrentHandle() const { return m_CurrentHandle; }

private:
    ContextRecordGLES* CreateRecord();

    GLDispatchGLES& m_Dispatch;
    std::map<intptr_t, ContextRecordGLES*> m_Records;
    intptr_t m_CurrentHandle = 0;
    ContextRecordGLES* m_Current = nullptr;
    intptr_t m_MasterHandle = 0;
    ContextRecordGLES* m_Master = nullptr;
};
