// A device that records what command buffers do to it, and a fixture with
// that device current, the temporary pool made and the executor installed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Graphics/CommandBufferExecution.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/LogMessageOnce.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"
#include "Tests/Support/LogCapture.h"

// The overrides note a call and, for matrices and targets, pass it on to the null device, so that
// its state can still be queried afterwards. Clears, draws and property sheets are only noted.
class CommandRecordingDevice : public GfxDeviceNull
{
public:
    // Every call that changes device state, by name, in order.
    std::vector<std::string> calls;
    // One entry per draw that reaches DrawNullGeometry, so tests read its size as the number of
    // draws.
    std::vector<int> proceduralVertexCounts;

    void SetWorldMatrix(const Matrix4x4f& matrix) override
    {
        calls.push_back("SetWorldMatrix");
        GfxDeviceNull::SetWorldMatrix(matrix);
    }
    void SetWorldMatrixAndType(const Matrix4x4f& matrix, TransformTypeFlags type) override
    {
        calls.push_back("SetWorldMatrixAndType");
        GfxDeviceNull::SetWorldMatrixAndType(matrix, type);
    }
    void SetViewMatrix(const Matrix4x4f& matrix) override
    {
        calls.push_back("SetViewMatrix");
        GfxDeviceNull::SetViewMatrix(matrix);
    }
    void SetProjectionMatrix(const Matrix4x4f& matrix) override
    {
        calls.push_back("SetProjectionMatrix");
        GfxDeviceNull::SetProjectionMatrix(matrix);
    }
    void SetRenderTargets(const RenderTargetSetup& setup) override
    {
        calls.push_back("SetRenderTargets");
        GfxDeviceNull::SetRenderTargets(setup);
    }
    // What the last clear asked for.
    uint32_t clearFlags = 0;
    float clearColor[4] = {};
    float clearDepth = 0.0f;
    // Starts at -1, so that a clear to stencil 0 can be told from no clear at all.
    int clearStencil = -1;

    void Clear(uint32_t flags, const float* color, float depth, int stencil) override
    {
        calls.push_back("Clear");
        clearFlags = flags;
        // Takes four floats by value, so the caller's array need not outlive the call. The pointer
        // must not be null, even when the flags ask for no color.
        std::copy(color, color + 4, clearColor);
        clearDepth = depth;
        clearStencil = stencil;
    }
    void DrawNullGeometry(GfxPrimitiveType, int vertexCount, int) override
    {
        calls.push_back("DrawNullGeometry");
        proceduralVertexCounts.push_back(vertexCount);
    }
    // Notes only that properties were applied. The sheet itself is dropped, so tests cannot check
    // values here.
    void ApplyShaderProperties(const Shadrix::PropertySheet&) override { calls.push_back("ApplyShaderProperties"); }
};

// The globals and the log capture are members, so they exist before the constructor's body runs
// and are still there while the destructor's body takes things down.
class CommandBufferTest : public testing::Test
{
protected:
    CommandBufferTest() : m_Device(*LabelNewObject<CommandRecordingDevice>(kMemGfxDeviceId))
    {
        SetGfxDevice(&m_Device);
        // The pool has to exist before any buffer is played, because temporaries are taken from
        // it.
        CreateRenderBufferManager();
        CameraServices services;
        services.executeCommandBuffer = &Execute;
        // Looks the pool up at each call instead of keeping a pointer, so it uses whichever pool
        // is current.
        services.releaseTemporaryTexture = [](RenderTexture* texture) {
            GetRenderBufferManager()->ReleaseTempBuffer(texture);
        };
        SetCameraServices(services);
        // What was already logged is remembered across tests. Without the reset, a test that
        // expects an error would depend on which tests ran before it.
        ResetLogMessageOnce();
    }
    ~CommandBufferTest() override
    {
        // The callbacks go first, so that none of them can be called when the pool they use is
        // gone.
        SetCameraServices(CameraServices());
        DestroyRenderBufferManager();
    }

    // The device calls made since the last call of this.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        calls.swap(m_Device.calls);
        return calls;
    }

    CommandRecordingDevice& m_Device;
    ScopedShaderGlobals m_Globals;
    LogCapture m_Log;
};
