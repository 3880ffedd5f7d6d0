// Every shader of the content (the error shader among them) builds with
// usable passes and supported first variants on each device the engine
// runs on: Mesa's OpenGL ES 3.0 device and the null device a batch-mode
// run draws on. One test body, instantiated per device.
#include <gtest/gtest.h>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Tests/Runtime/Shaders/Shadrix/ContentShaderBuilds.h"

namespace
{
struct GLESDevice
{
    static GfxDevice* Create()
    {
        return CreateMasterGLESContext(kRenderingAPIOpenGLES3) ? CreateGfxDeviceGLES(kGLESLevel30) : nullptr;
    }
    static void AfterDestroy() { DestroyMasterGLESContext(); }
};

struct NullDevice
{
    static GfxDevice* Create() { return LabelNewObject<GfxDeviceNull>(kMemGfxDeviceId); }
    static void AfterDestroy() {}
};

template <class Device>
class ContentShadersOnDevice : public testing::Test
{
protected:
    void SetUp() override
    {
        m_HadDevice = IsGfxDevice();
        GfxDevice* device = Device::Create();
        ASSERT_NE(nullptr, device);
        SetGfxDevice(device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        Device::AfterDestroy();
        if (m_HadDevice)
            CreateNullGfxDevice();
    }

private:
    bool m_HadDevice = false;
};
using Devices = testing::Types<GLESDevice, NullDevice>;
TYPED_TEST_SUITE(ContentShadersOnDevice, Devices);
}  // namespace

TYPED_TEST(ContentShadersOnDevice, EveryContentShaderBuilds)
{
    const auto texts = ReadContentShaderTexts();
    ASSERT_FALSE(texts.empty());
    bool sawErrorShader = false;
    for (const auto& [file, text] : texts)
    {
        sawErrorShader = sawErrorShader || file.find("Internal-ErrorShader") != std::string::npos;
        ExpectShaderBuildsOnDevice(file, text, GetGfxDevice().GetRenderer());
    }
    EXPECT_TRUE(sawErrorShader) << "the error shader is among them";
}
