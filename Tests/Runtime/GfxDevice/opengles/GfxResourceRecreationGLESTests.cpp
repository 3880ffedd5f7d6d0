// After a lost context the device rebuilds its own caches and then hands
// the engine's textures and render textures the recreation routine that
// device set-up registers, so they come back on the new context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/GfxDevice/opengles/TextureStorageGLES.h"
#include "Runtime/Graphics/DeviceSetup/GfxDeviceSetup.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/TextureReload.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"

namespace
{
using GfxResourceRecreationGLESTest = GLESDeviceTest<kGLESLevel30>;

// Tests read this through a global because the routine one of them registers is a lambda that
// captures nothing. It is null except while a RecreationLog lives, and the logging methods use it
// without a check, so the RecreationLog must come first in a test.
std::vector<std::string>* g_Log = nullptr;

// A loaded texture whose upload really reaches the device in use.
class UploadingTexture : public ReloadableTexture
{
public:
    // The ID is made once and kept for the object's life, so an upload after an unload goes to the
    // same ID and GetID still finds the texture's record after recreation.
    explicit UploadingTexture(GfxDevice& device) : m_Device(device), m_ID(GfxDevice::CreateTextureID())
    {
        RegisterLoadedTexture(this);
    }
    ~UploadingTexture() override
    {
        UnregisterLoadedTexture(this);
        m_Device.DeleteTexture(m_ID);
    }
    bool IsProcedural() const override { return false; }
    void UnloadFromGfxDevice() override
    {
        g_Log->push_back("unload texture");
        m_Device.DeleteTexture(m_ID);
    }
    void UploadToGfxDevice() override
    {
        g_Log->push_back("upload texture");
        const uint8_t pixel[4] = {10, 20, 30, 255};
        m_Device.UploadTexture2D(m_ID, kTextureDimension2D, pixel, sizeof(pixel), 1, 1, kTexFormatRGBA32, 1, 0, 0,
                                 kTextureColorSpaceLinear);
    }
    TextureID GetID() const { return m_ID; }

private:
    GfxDevice& m_Device;
    TextureID m_ID;
};

class LoggingRenderTexture : public ReleasableRenderTexture
{
public:
    LoggingRenderTexture() { RegisterRenderTexture(this); }
    ~LoggingRenderTexture() override { UnregisterRenderTexture(this); }
    void ReleaseDeviceResources() override { g_Log->push_back("release render texture"); }
};

// Restores whatever routine a test replaced.
class RecreationLog
{
public:
    RecreationLog() { g_Log = &entries; }
    ~RecreationLog()
    {
        g_Log = nullptr;
        // A later recreation must not run a test's lambda, which would write through the g_Log
        // just cleared.
        SetGfxResourceRecreation(nullptr);
    }
    std::vector<std::string> entries;
};
}  // namespace

TEST_F(GfxResourceRecreationGLESTest, TheDeviceRunsTheRegisteredRoutineWithEveryBit)
{
    RecreationLog log;
    SetGfxResourceRecreation([](GfxDevice&, int bits) { g_Log->push_back("bits " + std::to_string(bits)); });
    m_Device->RecreateDeviceResources();
    // The value 7 has its three low bits set. Comparing the whole vector also proves that the
    // routine ran exactly once.
    EXPECT_EQ((std::vector<std::string>{"bits 7"}), log.entries);
}

TEST_F(GfxResourceRecreationGLESTest, TexturesUploadAgainBeforeRenderTexturesRelease)
{
    RecreationLog log;
    UploadingTexture texture(*m_Device);
    // The first upload gives recreation something to replace. Its log entry is cleared below, so
    // the comparison sees only what RecreateDeviceResources caused.
    texture.UploadToGfxDevice();
    LoggingRenderTexture renderTexture;
    SetGfxResourceRecreation(&RecreateEngineGfxResources);
    log.entries.clear();
    m_Device->RecreateDeviceResources();
    EXPECT_EQ((std::vector<std::string>{"unload texture", "upload texture", "release render texture"}), log.entries);
    const TextureGLES* record = FindTextureGLES(texture.GetID());
    ASSERT_NE(nullptr, record);
    // The log only shows that the calls were made. A nonzero GL name shows that the second upload
    // left a texture object behind the ID after the unload deleted it.
    EXPECT_NE(0u, record->glName);
}

TEST_F(GfxResourceRecreationGLESTest, OnlyTheRequestedKindsAreRebuilt)
{
    struct Case
    {
        int bits;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {kRecreateTextures, {"unload texture", "upload texture"}},
        {kRecreateRenderTextures, {"release render texture"}},
        {kRecreateShaders, {}},
    };
    // Both objects register and unregister within one pass, so each case starts with one texture
    // and one render texture. The routine is called directly because the device passes its own
    // bits. The shader bit expects an empty log, since neither object is a shader.
    for (const Case& c : cases)
    {
        RecreationLog log;
        UploadingTexture texture(*m_Device);
        LoggingRenderTexture renderTexture;
        RecreateEngineGfxResources(*m_Device, c.bits);
        EXPECT_EQ(c.expected, log.entries) << c.bits;
    }
}
