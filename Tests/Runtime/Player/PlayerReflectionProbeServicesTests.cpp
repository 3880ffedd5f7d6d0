// The player's answers to a camera rendering into a cube: which textures it
// takes (cube maps that are readable and in a format read-back fills, and
// cube render textures), each refusal's message, and the size of a cube
// map's faces.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Player/PlayerReflectionProbeServices.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr int kSide = 16;

// This process starts the runtime without the engine's class list.
template <class T>
void RegisterWhenMissing()
{
    // A class that is already known is left alone, so the fixture can ask for the same classes
    // before every test.
    if (Object::ClassIDToClassInfo(T::kClassID) != nullptr)
        return;
    // The callbacks have to be in place before the registration runs, since that is the step that
    // makes the class known.
    RegisterClassCallbacksOf<T>();
    Object::RunClassRegistration();
}
// 0x3F has its six lowest bits set, one for each face of a cube.
constexpr int kAllFaces = 0x3F;

class CubemapTargets : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both are copied before anything is installed or changed, because they are global to the
        // process and other tests rely on them. GetDeviceCaps gives access to the live value,
        // which one test modifies.
        m_SavedCameraServices = GetCameraServices();
        m_SavedCaps = GetDeviceCaps();
        InstallPlayerReflectionProbeServices();
        RegisterWhenMissing<Cubemap>();
        RegisterWhenMissing<RenderTexture>();
        // The class ID of cameras makes a stand-in here: the test's own camera.
        m_Camera = std::make_unique<Camera>(kMemBaseObjectId, kCreateAndRegister);
        m_Camera->Reset();
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        UninstallPlayerReflectionProbeServices();
        SetCameraServices(m_SavedCameraServices);
        GetDeviceCaps() = m_SavedCaps;
    }

    // Hands the pointer back unchanged, so creation can be wrapped in place. From then on TearDown
    // destroys the object, and a test must not do so itself.
    template <class T>
    T* Keep(T* object)
    {
        EXPECT_NE(nullptr, object);
        m_Objects.push_back(object);
        return object;
    }

    // Returns the instance ID rather than the pointer, because the camera and the services take
    // their target by ID.
    int32_t Cube(int format, bool readable)
    {
        Cubemap* cube = Keep(ProduceObject<Cubemap>(0, kMemTextureId));
        EXPECT_TRUE(cube->InitTexture(kSide, kSide, format, 0, Cubemap::kFaceCount, 0));
        cube->SetIsReadable(readable);
        return cube->GetInstanceID();
    }

    int32_t FlatRenderTexture()
    {
        RenderTexture* texture = Keep(ProduceObject<RenderTexture>(0, kMemTextureId));
        // Given no cube dimension after the reset, which makes it the flat render texture that has
        // to be refused.
        texture->Reset();
        return texture->GetInstanceID();
    }

    int32_t FlatTexture()
    {
        Texture2D* texture = Keep(ProduceObject<Texture2D>(0, kMemTextureId));
        EXPECT_TRUE(texture->InitTexture(kSide, kSide, kTexFormatARGB32, 0, 1, 0));
        return texture->GetInstanceID();
    }

    std::unique_ptr<Camera> m_Camera;
    std::vector<Object*> m_Objects;
    CameraServices m_SavedCameraServices;
    DeviceCaps m_SavedCaps;
};

TEST_F(CubemapTargets, EachTextureACameraCannotRenderIntoIsRefusedWithItsMessage)
{
    const struct
    {
        const char* name;
        // A function rather than an ID, so each texture is made when its case runs. The last case
        // returns 0, the ID that stands for no object.
        std::function<int32_t()> texture;
        const char* message;
    } cases[] = {
        {"a cube map not marked readable", [&] { return Cube(kTexFormatARGB32, false); },
         "Unable to render to cubemap, make sure it's marked as'Readable'"},
        {"a cube map of RGBA32", [&] { return Cube(kTexFormatRGBA32, true); },
         "Unsupported cubemap format - needs to be ARGB32 or RGB24"},
        {"a cube map of Alpha8", [&] { return Cube(kTexFormatAlpha8, true); },
         "Unsupported cubemap format - needs to be ARGB32 or RGB24"},
        {"a flat render texture", [&] { return FlatRenderTexture(); }, "Render texture must be a cubemap"},
        {"a flat texture", [&] { return FlatTexture(); }, "A valid Cubemap texture or render texture must be provided"},
        {"no texture", [] { return 0; }, "A valid Cubemap texture or render texture must be provided"},
    };
    for (const auto& c : cases)
    {
        // A new capture for each case, since several cases expect the same message and each has to
        // log it exactly once.
        LogCapture log;
        EXPECT_FALSE(m_Camera->RenderToCubemap(c.texture(), kAllFaces)) << c.name;
        EXPECT_EQ(1u, log.Count(c.message)) << c.name << ": " << log.Text();
    }
}

TEST_F(CubemapTargets, AReadableCubeMapInAFormatReadBackFillsIsTaken)
{
    const CameraServices& services = GetCameraServices();
    ASSERT_NE(nullptr, services.checkCubemapTarget);
    // The check is called directly through the installed services, so acceptance is tested without
    // rendering anything. These are the two formats that the refusal message names.
    for (const int format : {kTexFormatARGB32, kTexFormatRGB24})
    {
        const int32_t cube = Cube(format, true);
        EXPECT_EQ(kCubemapTargetUsable, services.checkCubemapTarget(cube)) << format;
        EXPECT_EQ(kSide, services.cubemapDataWidth(cube)) << "the faces' side sizes the temporary texture";
    }
    ASSERT_NE(nullptr, services.finishCubemap) << "a cube map rendered into is applied";
    // Without render-to-cube support the render ends quietly.
    GetDeviceCaps().hasRenderToCubemap = false;
    // The target is one the check above accepts, so the false result comes from the missing
    // capability and not from a refusal, which would log. The cube is made while the capture runs,
    // so its creation has to be silent too.
    LogCapture log;
    EXPECT_FALSE(m_Camera->RenderToCubemap(Cube(kTexFormatARGB32, true), kAllFaces));
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}

TEST_F(CubemapTargets, FinishingACubeMapMarksItGammaSpace)
{
    const int32_t id = Cube(kTexFormatARGB32, true);
    Cubemap* cube = DynamicObjectCast<Cubemap>(Object::IDToPointer(id));
    ASSERT_NE(nullptr, cube);
    // Starting from linear makes the change visible; a cube map that already was sRGB would pass
    // even if finishing did nothing.
    cube->SetStoredColorSpaceNoApply(Texture::kColorSpaceLinear);
    // Called through the services table, the same way in which a camera's render would reach it.
    GetCameraServices().finishCubemap(id);
    EXPECT_EQ(Texture::kColorSpaceSRGB, cube->GetStoredColorSpace());
}
}  // namespace
