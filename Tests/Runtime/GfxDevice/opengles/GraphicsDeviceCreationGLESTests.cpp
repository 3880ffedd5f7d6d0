// Graphics start-up's device creation on Mesa: the capability record it
// leaves has the deferred-lighting flags derived from the device and the
// machine's memory, whatever they held before.
#include <gtest/gtest.h>

#include <string>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/DeviceSetup/GfxDeviceSetup.h"
#include "Runtime/Support/CommandLine.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class GraphicsDeviceCreationGLESTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateMasterGLESContext(kRenderingAPIOpenGLES3));
        SetSelectedRenderingAPI(kRenderingAPIOpenGLES3);
    }
    void TearDown() override
    {
        CreateNullGfxDevice();
        SetGfxResourceRecreation(nullptr);
        DestroyTextureIdMap();
        SetSelectedRenderingAPI(kRenderingAPINone);
        SetupCommandLine(0, nullptr);
        DestroyMasterGLESContext();
    }
};

// The threading switch puts the device client in front of the GLES device,
// passing calls on or threaded; anything else it does not name keeps the
// direct device, with a logged error.
TEST_F(GraphicsDeviceCreationGLESTest, TheThreadingSwitchChoosesWhatStandsBeforeTheDevice)
{
    const struct
    {
        const char* mode;
        bool client;
        bool threaded;
    } modes[] = {{"direct", false, false}, {"client", true, false}, {"threaded", true, true}, {"fast", false, false}};
    for (const auto& mode : modes)
    {
        SCOPED_TRACE(mode.mode);
        const char* arguments[] = {"pellmora", "-gfx-threading", mode.mode};
        SetupCommandLine(3, arguments);
        LogCapture log;
        ASSERT_TRUE(CreateGraphicsDevice());
        GfxDevice& device = GetGfxDevice();
        EXPECT_EQ(mode.client, device.IsRecordingClient());
        EXPECT_EQ(kGfxRendererOpenGLES3, device.GetRenderer()) << "the client reports the real device's renderer";
        EXPECT_EQ(mode.threaded, log.Contains("GfxDevice: creating device client; threaded=1"));
        EXPECT_EQ(std::string(mode.mode) == "fast", log.Contains("-gfx-threading needs direct, client or threaded"));
        const float color[4] = {0.0f, 1.0f, 0.0f, 1.0f};
        device.Clear(kGfxClearColor, color, 1.0f, 0);
        device.FinishRendering();
        CreateNullGfxDevice();
    }
}

TEST_F(GraphicsDeviceCreationGLESTest, TheDeferredFlagsAreDerivedWhenTheDeviceIsCreated)
{
    // This machine has far more than the 450 MB the lighting pre-pass needs.
    ASSERT_GE(GetPhysicalMemoryMB(), 450);
    // Mesa's devices at every level have the shader model, depth textures,
    // packed depth-stencil targets and non-power-of-two targets the
    // pre-pass needs, and from OpenGL ES 3 on (level 2) the four colour
    // targets of deferred shading; what the record held before creation
    // does not count.
    const struct
    {
        const char* level;
        bool deferred;
    } levels[] = {{"1", false}, {"2", true}, {"5", true}};
    for (const auto& device : levels)
    {
        SCOPED_TRACE(device.level);
        const char* arguments[] = {"pellmora", "-gles-level", device.level};
        SetupCommandLine(3, arguments);
        DeviceCaps& caps = GetDeviceCaps();
        caps.hasPrePassRenderLoop = false;
        caps.hasDeferredRenderLoop = !device.deferred;
        ASSERT_TRUE(CreateGraphicsDevice());
        EXPECT_TRUE(GetDeviceCaps().hasPrePassRenderLoop);
        EXPECT_EQ(device.deferred, GetDeviceCaps().hasDeferredRenderLoop);
        // The same device's record with less memory: 0 stands for a size
        // that could not be read.
        const struct
        {
            int memoryMB;
            bool prePass;
        } memories[] = {{0, true}, {449, false}, {450, true}};
        for (const auto& memory : memories)
        {
            SCOPED_TRACE(memory.memoryMB);
            DeviceCaps copy = GetDeviceCaps();
            copy.UpdateDeferredSupport(memory.memoryMB);
            EXPECT_EQ(memory.prePass, copy.hasPrePassRenderLoop);
        }
    }
}
}  // namespace
