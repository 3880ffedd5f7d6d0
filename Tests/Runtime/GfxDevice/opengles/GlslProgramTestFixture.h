// A current OpenGL ES device for program tests, with the property names
// started and the caches folder (and so the program binary cache) in a
// scratch folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Platform/Host/StandardPaths.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"

class GlslProgramTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        if (HasFatalFailure())
            return;
        CleanupPropertyNames();
        InitializePropertyNames();
        std::string pattern = (std::filesystem::temp_directory_path() / "moxel-programs-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        m_Caches = pattern;
        SetCachesFolderPath(m_Caches.c_str());
        ASSERT_NE(nullptr, MakeCurrentDevice());
    }
    void TearDown() override
    {
        ReleaseCurrentDevice();
        GLESContextTest::TearDown();
        SetCachesFolderPath(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_Caches, ignored);
        CleanupPropertyNames();
    }
    virtual GLESLevel Level() const { return kGLESLevel30; }

    // A new device, made current (the globals own it).
    GfxDeviceGLES* MakeCurrentDevice()
    {
        ReleaseCurrentDevice();
        if (CreateDevice(Level()) == nullptr)
            return nullptr;
        SetGfxDevice(m_Device);
        m_Api = &m_Device->GetDispatch();
        return m_Device;
    }
    void ReleaseCurrentDevice()
    {
        if (m_Device != nullptr)
            SetGfxDevice(nullptr);
        m_Device = nullptr;
        m_Api = nullptr;
    }

    // The program from a full tagged text; the output keeps its parameters.
    GlslGpuProgramGLES* Build(const std::string& source, GpuProgramCreationOutput& output)
    {
        output.propertyNames = &m_Names;
        return static_cast<GlslGpuProgramGLES*>(GetGfxDevice().CreateGpuProgram(source, output));
    }
    void Destroy(GpuProgram* program) { GetGfxDevice().DestroyGpuProgram(program); }

    std::string ShaderCacheFolder() const { return m_Caches + "/MoxelShaderCache/"; }

    GLDispatchGLES* m_Api = nullptr;
    PropertyNameSet m_Names;
    std::string m_Caches;
};
