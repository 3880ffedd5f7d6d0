// Reloads after the device lost its resources: which textures go through
// unload and upload, and render textures released with none left active.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Textures/TextureReload.h"

namespace
{
// Runs the texture reload and the render-texture release against fakes that register themselves
// when constructed and unregister when destroyed. A fake is therefore known to the reload code
// only while its scope lasts. Each one reports through a reference to a local of the test, so the
// log or counter has to be declared before the fakes that use it.
class FakeTexture : public ReloadableTexture
{
public:
    FakeTexture(std::vector<std::string>& log, std::string name, bool procedural)
        : m_Log(log), m_Name(std::move(name)), m_Procedural(procedural)
    {
        RegisterLoadedTexture(this);
    }
    ~FakeTexture() override { UnregisterLoadedTexture(this); }
    bool IsProcedural() const override { return m_Procedural; }
    void UnloadFromGfxDevice() override { m_Log.push_back("unload " + m_Name); }
    void UploadToGfxDevice() override { m_Log.push_back("upload " + m_Name); }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
    bool m_Procedural;
};

class FakeRenderTexture : public ReleasableRenderTexture
{
public:
    explicit FakeRenderTexture(int& released) : m_Released(released) { RegisterRenderTexture(this); }
    ~FakeRenderTexture() override { UnregisterRenderTexture(this); }
    void ReleaseDeviceResources() override { ++m_Released; }

private:
    int& m_Released;
};
}  // namespace

TEST(TextureReload, LoadedTexturesButProceduralOnesUnloadThenUpload)
{
    std::vector<std::string> log;
    FakeTexture a(log, "a", false);
    FakeTexture procedural(log, "procedural", true);
    {
        // Leaves the registry before the reload, so "gone" must not appear in the log.
        FakeTexture gone(log, "gone", false);
    }
    FakeTexture b(log, "b", false);
    ReloadAllTextures();
    // Each texture is unloaded and uploaded before the next one starts, in the order they were
    // registered.
    EXPECT_EQ((std::vector<std::string>{"unload a", "upload a", "unload b", "upload b"}), log);
}

TEST(TextureReload, RenderTexturesReleaseAndNoneStaysActive)
{
    int released = 0;
    FakeRenderTexture first(released);
    FakeRenderTexture second(released);
    GfxDeviceNull device;
    // The cast only supplies a non-null active pointer, so the null check below proves that the
    // release cleared it.
    device.SetActiveRenderTexture(reinterpret_cast<RenderTexture*>(&first));
    ReleaseAllRenderTextures(device);
    EXPECT_EQ(2, released);
    EXPECT_EQ(nullptr, device.GetActiveRenderTexture());
}
