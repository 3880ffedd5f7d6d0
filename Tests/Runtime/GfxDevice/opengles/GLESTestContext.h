// A master OpenGL ES context for the duration of one test, and the device
// made on it at a requested level.
#pragma once

#include <gtest/gtest.h>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/CommandLine.h"

// The float values of a program's uniform (the dispatch object loads no getter for them).
inline void ReadUniform(GLDispatchGLES& api, uint32_t program, const char* name, float* values)
{
    using GetUniformfv = void (*)(GLuint, GLint, GLfloat*);
    const auto getUniform = reinterpret_cast<GetUniformfv>(LoadGLFunction("glGetUniformfv"));
    getUniform(program, api.gl.glGetUniformLocation(program, name), values);
}

class GLESContextTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CreateMasterGLESContext(ContextAPI())); }
    void TearDown() override
    {
        DestroyDevice();
        SetGLFunctionResolverForTests(nullptr);
        SetupCommandLine(0, nullptr);
        DestroyMasterGLESContext();
    }
    virtual int ContextAPI() const { return kRenderingAPIOpenGLES3; }

    GfxDeviceGLES* CreateDevice(GLESLevel level)
    {
        DestroyDevice();
        m_Device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(level));
        return m_Device;
    }
    void DestroyDevice()
    {
        if (m_Device != nullptr)
            LabelDeleteObject(m_Device, kMemGfxDeviceId);
        m_Device = nullptr;
    }
    int GetInteger(GLenum name) const
    {
        GLint value = 0;
        m_Device->GetDispatch().gl.glGetIntegerv(name, &value);
        return value;
    }

    GfxDeviceGLES* m_Device = nullptr;
};

// A device at one level, made for every test, and its dispatch object.
template <GLESLevel Level>
class GLESDeviceTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        ASSERT_NE(nullptr, CreateDevice(Level));
        m_Api = &m_Device->GetDispatch();
    }
    GLDispatchGLES* m_Api = nullptr;
};
