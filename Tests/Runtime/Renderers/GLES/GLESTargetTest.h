// The fixture of the drawing tests on Mesa: an OpenGL ES 3 device drawing
// into a 64 x 64 render texture (with a depth buffer when asked), the
// objects a test makes destroyed after it, and a caches folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Shaders/Shadrix/GrabPass.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"

// Builds the graphics state shared by the whole process that a drawing test needs, and takes it
// down after the test body. SetUp goes from caches folder to context, device, render buffer
// manager and target, then leaves the target bound, so a derived test can draw through m_Device at
// once. A failed ASSERT can leave SetUp halfway, so TearDown checks m_Target, m_Device and
// m_ContextMade and undoes only what was reached. Objects handed to Keep go before the target and
// the device.
class GLESTargetTest : public testing::Test
{
protected:
    static constexpr int kSize = 64;

    // The target's depth format; 0 draws without depth.
    explicit GLESTargetTest(int depthFormat = 0) : m_DepthFormat(depthFormat) {}

    void SetUp() override
    {
        // mkdtemp writes the unique name over the six X's in place, so the pattern has to be a
        // writable string and m_Folder is copied from it only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "moxel-gles-target-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        m_Folder = pattern;
        SetCachesFolderPath(m_Folder.c_str());
        ASSERT_TRUE(CreateMasterGLESContext(kRenderingAPIOpenGLES3));
        m_ContextMade = true;
        m_Device = CreateGfxDeviceGLES(kGLESLevel30);
        ASSERT_NE(nullptr, m_Device);
        SetGfxDevice(m_Device);
        CreateRenderBufferManager();
        m_Target = ProduceObject<RenderTexture>(0, kMemTextureId);
        ASSERT_NE(nullptr, m_Target);
        m_Target->Reset();
        m_Target->SetWidth(kSize);
        m_Target->SetHeight(kSize);
        if (m_DepthFormat != 0)
            m_Target->SetDepthFormat(m_DepthFormat);
        ASSERT_TRUE(m_Target->Create());
        m_Device->SetRenderTargets(SingleColorTargetSetup(m_Target->GetColorSurface(),
                                                          m_DepthFormat != 0 ? m_Target->GetDepthSurface() : nullptr));
        m_Device->SetActiveRenderTexture(m_Target);
        GetRenderManager().SetWindowRect({0, 0, kSize, kSize});
    }

    void TearDown() override
    {
        GrabPass::EndOfFrame();
        // Objects are looked up by instance ID, so one that no longer resolves is skipped instead
        // of being destroyed through a stale pointer.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Object* object = Object::IDToPointer(*it))
                DestroySingleObject(object);
        // The target is made only after the device passed its check, so a non-null m_Target means
        // m_Device can be used here.
        if (m_Target != nullptr)
        {
            // The default surfaces are bound first so that the device no longer draws into the
            // surfaces released next.
            m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
            m_Target->Release();
            DestroySingleObject(m_Target);
        }
        DestroyRenderBufferManager();
        if (m_Device != nullptr)
            SetGfxDevice(nullptr);
        // The context has its own flag because it can exist although creating the device failed.
        if (m_ContextMade)
            DestroyMasterGLESContext();
        CreateNullGfxDevice();
        SetCachesFolderPath(nullptr);
        // With an error code remove_all reports a failure instead of throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // Destroyed after the test, last made first.
    template <class T> T& Keep(T* object)
    {
        m_Made.push_back(object->GetInstanceID());
        return *object;
    }

    GfxDevice* m_Device = nullptr;
    RenderTexture* m_Target = nullptr;
    std::vector<int32_t> m_Made;
    std::string m_Folder;

private:
    int m_DepthFormat;
    bool m_ContextMade = false;
};
