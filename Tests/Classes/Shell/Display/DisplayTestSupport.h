// A real OpenGL ES device on llvmpipe for display-surface tests: the context
// at a level, the device as the engine's, the texture map and screen
// manager the copy to the screen uses, and the displays reset around each
// test. Also small read-backs of a framebuffer's pixels and attachments.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "Classes/Shell/Display/ContextGlueGLES.h"
#include "Classes/Shell/Display/ContextScopeGLES.h"
#include "Classes/Shell/Display/DisplayLayerGLES.h"
#include "Classes/Shell/Display/DisplaySurface.h"
#include "Classes/Shell/Display/DisplaySurfaceGLES.h"
#include "Classes/Shell/Display/SurfaceCapabilities.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Support/CommandLine.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Classes/Shell/App/ShellTestSupport.h"

using Pixel = std::array<int, 4>;

class DisplayGLESTest : public testing::Test
{
protected:
    virtual int API() const { return kRenderingAPIOpenGLES3; }

    void SetUp() override
    {
        ASSERT_TRUE(CreateMasterGLESContext(API()));
        SetSelectedRenderingAPI(API());
        GfxDevice* device = CreateGfxDeviceGLES(kGLESLevelNewest);
        ASSERT_NE(nullptr, device);
        SetGfxDevice(device);
        CreateTextureIdMap();
        CreateScreenManager();
        InitRenderingGLES();
    }
    void TearDown() override
    {
        SetupCommandLine(0, nullptr);
        ShellRecording::ResetDisplays();
        // As the engine's teardown does: the blitter's objects belong to this device.
        ReleaseBackbufferBlitterGLES();
        EngineReleaseBlitTexture();
        SetGfxDevice(nullptr);
        ReleaseScreenManager();
        DestroyTextureIdMap();
        SetSelectedRenderingAPI(kRenderingAPINone);
        DestroyMasterGLESContext();
    }

    GLDispatchGLES& Dispatch() { return *SurfaceDispatchGLES(); }
    GfxDeviceGLES& Device() { return static_cast<GfxDeviceGLES&>(GetGfxDevice()); }

    // A record on an offscreen layer of the system size, as the display manager makes it.
    MoxelDisplaySurfaceGLES MakeRecord(uint32_t systemWidth, uint32_t systemHeight, uint32_t targetWidth,
                                       uint32_t targetHeight, int samples)
    {
        m_Layer.boundsWidth = static_cast<float>(systemWidth);
        m_Layer.boundsHeight = static_cast<float>(systemHeight);
        MoxelDisplaySurfaceGLES record;
        record.layer = &m_Layer;
        record.context = GetCurrentNativeContext();
        record.api = API();
        record.systemSurfaceWidth = systemWidth;
        record.systemSurfaceHeight = systemHeight;
        record.targetWidth = targetWidth;
        record.targetHeight = targetHeight;
        record.sampleCount = GetSurfaceCapabilitiesGLES().multisample ? samples : 0;
        return record;
    }

    void Create(MoxelDisplaySurfaceGLES& record)
    {
        CreateSystemSurfaceGLES(&record);
        CreateTargetSurfaceGLES(&record);
        CreateDepthBufferGLES(&record);
        CreateEngineBuffersGLES(&record);
    }
    // In the order a display connection lets go of its surface.
    void Destroy(MoxelDisplaySurfaceGLES& record)
    {
        DestroySystemSurfaceGLES(&record);
        DestroyTargetSurfaceGLES(&record);
        DestroyDepthBufferGLES(&record);
        DestroyEngineBuffers(&record);
    }

    Pixel ReadPixel(uint32_t framebuffer, int x, int y)
    {
        uint8_t rgba[4] = {};
        Dispatch().BindFramebuffer(kGLReadFramebuffer, framebuffer);
        Dispatch().gl.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return Pixel{rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    // The object attached at the point of the framebuffer; 0 for none.
    int Attachment(uint32_t framebuffer, GLenum attachment)
    {
        Dispatch().BindFramebuffer(kGLDrawFramebuffer, framebuffer);
        GLint name = 0;
        GLint type = GL_NONE;
        Dispatch().gl.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                                            GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        // ES 2 refuses the name query on an empty attachment point.
        if (type != GL_NONE)
            Dispatch().gl.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                                                GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        return name;
    }

    // What the engine draws this frame: its surfaces cleared to the colour.
    void EngineDrawsClear(const MoxelDisplaySurfaceGLES& record, const float color[4])
    {
        EngineStartFrame(record.engineColorSurface, record.engineDepthSurface);
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        device.Clear(kGfxClearColor | kGfxClearDepth, color, 1.0f, 0);
        device.EndFrame();
    }

    DisplayLayerGLES m_Layer;
};

inline void ExpectPixelNear(const Pixel& expected, const Pixel& actual, int tolerance, const char* what)
{
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_NEAR(expected[channel], actual[channel], tolerance) << what << ", channel " << channel;
}
