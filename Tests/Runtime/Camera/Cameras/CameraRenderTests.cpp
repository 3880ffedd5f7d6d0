// One render of a camera: culling refused while culling and skipped for an
// inactive camera, the warning when rendering from a rendering camera, the
// keywords and shader values it sets, its clear in linear colour space, its
// depth texture, its image filters, its object callbacks, and the
// standalone and cube-map renders.
#include <gtest/gtest.h>

#include <vector>

#include "CameraFixture.h"
#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using CameraRendering = CameraTest;

// Culls and renders with the same results, as Render draws what Cull found. The context is new on
// each call, so keywords set in one frame do not reach the next.
void RenderFrameOf(Camera& camera)
{
    CullResults results;
    camera.Cull(results);
    ShaderPassContext context;
    camera.Render(results, context, kRenderFlagSetTarget);
}

// Builds the name table just for this lookup and reads the value the device holds now, so it has
// to be called after SetupRender. An unknown name fails the test and yields zeros, which keeps the
// index of -1 from being used.
Vector4f BuiltinVector(GfxDevice& device, const char* name)
{
    InitBuiltinNameLookup();
    int index = -1;
    const bool found = FindBuiltinVector(name, &index);
    CleanupBuiltinNameLookup();
    EXPECT_TRUE(found) << name;
    return found ? device.GetBuiltinParamValues().GetVector(index) : Vector4f(0, 0, 0, 0);
}

TEST_F(CameraRendering, CullingFromInsideCullingIsRefused)
{
    // The service lambda captures nothing, so it reaches this test's camera and results through
    // statics that are assigned anew on each run.
    static Camera* s_Camera = nullptr;
    static CullResults* s_Inner = nullptr;
    Camera& camera = MakeCamera("Camera");
    CullResults inner;
    s_Camera = &camera;
    s_Inner = &inner;
    // The frame delta is read while the camera culls.
    CameraServices services = GetCameraServices();
    // Cull calls this service midway, which makes it a way back into the same camera while its
    // outer cull is still under way. The outer cull must still finish, while the inner one logs
    // its error and leaves isCulled false.
    services.frameDeltaTime = [] {
        s_Camera->Cull(*s_Inner);
        return 0.0f;
    };
    SetCameraServices(services);
    LogCapture log;
    CullResults outer;
    camera.Cull(outer);
    EXPECT_EQ(1u, log.Count("Recursive culling with the same camera is not possible."));
    EXPECT_FALSE(inner.isCulled) << "the refused call leaves its results alone";
    EXPECT_TRUE(outer.isCulled);
}

TEST_F(CameraRendering, AnInactiveCameraStaysUnculledUnlessStandalone)
{
    Camera& camera = MakeCamera("Camera");
    camera.GetGameObject().SetActive(false);
    CullResults results;
    camera.Cull(results);
    EXPECT_FALSE(results.isCulled);
    // The standalone cull takes the same inactive camera and the same results object, so the flag
    // can only have been set by this call.
    camera.StandaloneCull(0, "", results);
    EXPECT_TRUE(results.isCulled);
}

TEST_F(CameraRendering, RenderingFromARenderingCameraIsWarnedAbout)
{
    Camera& camera = MakeCamera("Camera");
    CullResults results;
    camera.Cull(results);
    ShaderPassContext context;
    int nested = 0;
    OnRenderLoop() = [&](Camera& drawn) {
        // The counter lets the hook recurse once at most, so the test would end even if the nested
        // render were let through. A refused render never reaches the render loop, which leaves a
        // single entry in Drawn.
        if (nested++ == 0)
            drawn.Render(results, context, 0);
    };
    LogCapture log;
    camera.Render(results, context, kRenderFlagSetTarget);
    EXPECT_EQ(1u, log.Count("Attempting to render from a camera that is currently rendering. Create a copy of the "
                            "camera (Camera.CopyFrom) if you wish to do this."));
    EXPECT_EQ(1u, Drawn().size());
}

// With near 0.5 and far 100 the last projection value is 1 / 100 = 0.01. The depth values follow
// from far / near = 200: 1 - 200 = -199 and 200, then both divided by far, giving -1.99 and 2.
TEST_F(CameraRendering, TheShaderValuesOfAPerspectiveAndAnOrthographicCamera)
{
    Camera& camera = MakeCamera("Camera");
    camera.SetNear(0.5f);
    camera.SetFar(100.0f);
    ShaderPassContext context;
    camera.SetupRender(context, kRenderFlagSetTarget);
    const Vector4f projection = BuiltinVector(*m_Device, "_ProjectionParams");
    EXPECT_EQ(Vector4f(1.0f, 0.5f, 100.0f, 0.01f), projection);
    // The window is 200 × 100, and the last two values are 1 + 1 / width = 1.005 and 1 + 1 /
    // height = 1.01.
    EXPECT_EQ(Vector4f(200.0f, 100.0f, 1.005f, 1.01f), BuiltinVector(*m_Device, "_ScreenParams"));
    // x = far / near = 200.
    EXPECT_EQ(Vector4f(-199.0f, 200.0f, -1.99f, 2.0f), BuiltinVector(*m_Device, "_ZBufferParams"));
    // The orthographic size is half the view's height. The default of 5 at an aspect of 200 / 100
    // = 2 gives a half width of 10, and the size of 3 set below gives 6. The last value is 1 only
    // for an orthographic camera.
    EXPECT_EQ(Vector4f(10.0f, 5.0f, 0.0f, 0.0f), BuiltinVector(*m_Device, "moxel_OrthoParams"));

    camera.SetOrthographic(true);
    camera.SetOrthographicSize(3.0f);
    camera.SetupRender(context, kRenderFlagSetTarget);
    EXPECT_EQ(Vector4f(6.0f, 3.0f, 0.0f, 1.0f), BuiltinVector(*m_Device, "moxel_OrthoParams"));
    EXPECT_EQ(Vector4f(1.0f, 0.5f, 100.0f, 0.01f), BuiltinVector(*m_Device, "_ProjectionParams"));
    const RectInt viewport = m_Device->GetViewport();
    EXPECT_EQ(200, viewport.width);
    EXPECT_EQ(100, viewport.height);
}

TEST_F(CameraRendering, AnOrthographicCameraNeverSetsSoftParticles)
{
    Camera& camera = MakeCamera("Camera");
    camera.SetOrthographic(true);
    camera.SetRenderingPath(Camera::kRenderPathForward);
    ShaderPassContext context;
    const int softParticles = ShaderKeywordRegistry::GetOrCreate("SOFTPARTICLES_ON");
    // Switched on beforehand, so the check at the end proves that UpdateDepthTextures turns the
    // keyword off and does not merely leave it unset.
    context.keywords.Enable(softParticles);
    CullResults results;
    camera.Cull(results);
    camera.SetDepthTextureMode(Camera::kDepthTexDepthBit);
    camera.UpdateDepthTextures(results, context);
    EXPECT_FALSE(context.keywords.IsEnabled(softParticles));
}

TEST_F(CameraRendering, LinearColourSpaceClearsWithTheLinearBackground)
{
    SetActiveColorSpaceQuery([]() -> int32_t { return kActiveColorSpaceLinear; });
    Camera& camera = MakeCamera("Camera");
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    CullResults results;
    camera.Cull(results);
    ShaderPassContext context;
    camera.Render(results, context, kRenderFlagSetTarget);
    // The query is global. It is taken out before the first ASSERT, which could leave the test
    // early and keep later tests in linear space.
    SetActiveColorSpaceQuery(nullptr);
    ASSERT_EQ(1u, m_Device->clears.size());
    const RecordingDevice::ClearRecord& clear = m_Device->clears[0];
    EXPECT_EQ(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, clear.flags);
    // The sRGB curve maps 0.5 to ((0.5 + 0.055) / 1.055)^2.4, about 0.214. Alpha is not a colour
    // and stays 0.5.
    EXPECT_NEAR(0.214f, clear.color[0], 1e-3f);
    EXPECT_NEAR(0.214f, clear.color[2], 1e-3f);
    EXPECT_EQ(0.5f, clear.color[3]);
}

// ClearNoSkybox is called directly, without a cull or a render loop, so each recorded clear comes
// from the flags alone. A skybox camera still clears colour, and a camera that clears nothing must
// not reach the device at all, not even with flags of 0.
TEST_F(CameraRendering, ClearFlagsChooseWhatIsCleared)
{
    struct Case
    {
        int clearFlags;
        size_t clears;
        uint32_t flags;
    };
    const Case kCases[] = {
        {Camera::kSkybox, 1, kGfxClearColor | kGfxClearDepth | kGfxClearStencil},
        {Camera::kDepthOnly, 1, kGfxClearDepth | kGfxClearStencil},
        {Camera::kDontClear, 0, 0},
    };
    Camera& camera = MakeCamera("Camera");
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.clearFlags);
        // The device lives through all the cases, so the records of the previous one are dropped
        // first.
        m_Device->clears.clear();
        camera.SetClearFlags(c.clearFlags);
        camera.ClearNoSkybox(false);
        ASSERT_EQ(c.clears, m_Device->clears.size());
        if (c.clears != 0)
        {
            EXPECT_EQ(c.flags, m_Device->clears[0].flags);
        }
    }
}

// With the render-target clear installed the camera clears through it (the
// clear quad over a partial viewport), within the scissor of its rectangle.
TEST_F(CameraRendering, AnInstalledTargetClearTakesTheCamerasClear)
{
    struct ServiceClear
    {
        uint32_t flags;
        float red;
        float depth;
        bool scissored;
    };
    static std::vector<ServiceClear> s_Clears;
    s_Clears.clear();
    CameraServices services = GetCameraServices();
    services.clearRenderTarget = [](uint32_t flags, const float color[4], float depth, int) {
        // The scissor state is sampled inside the call because the camera switches it off again
        // before ClearNoSkybox returns, as the last check shows.
        s_Clears.push_back({flags, color[0], depth, GetGfxDevice().IsScissorEnabled()});
    };
    SetCameraServices(services);
    Camera& camera = MakeCamera("Camera");
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    camera.ClearNoSkybox(false);
    // The installed service replaces the device's own clear, so the target is not cleared twice.
    EXPECT_TRUE(m_Device->clears.empty());
    ASSERT_EQ(1u, s_Clears.size());
    EXPECT_EQ(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, s_Clears[0].flags);
    EXPECT_EQ(0.25f, s_Clears[0].red);
    EXPECT_EQ(1.0f, s_Clears[0].depth);
    EXPECT_TRUE(s_Clears[0].scissored);
    EXPECT_FALSE(m_Device->IsScissorEnabled());
}

// Image filters make the camera draw into a temporary texture. A depth-only camera keeps the
// colour already in its target, so that colour has to be copied into the temporary first. A
// solid-colour camera overwrites it and needs no copy.
TEST_F(CameraRendering, ADepthOnlyCameraThroughImageFiltersCopiesItsTargetFirst)
{
    DeviceCaps& caps = GetDeviceCaps();
    // A copy by value: caps refers to the global capabilities, which the test changes and must put
    // back for the tests after it.
    const DeviceCaps saved = caps;
    caps.renderTextureCount = 1;
    Camera& camera = MakeCamera("Camera");
    camera.SetTargetTexture(MakeTexture(64, 32));
    int filterCalls = 0;
    // The filter callback captures nothing, so it finds the local counter through this static,
    // which has to point at the current run's counter.
    static int* s_Calls = nullptr;
    s_Calls = &filterCalls;
    ImageFilter filter;
    filter.callback = [](Object*, Object*, Object*) {
        ++*s_Calls;
    };
    camera.GetImageFilters().Add(filter);
    for (int clearFlags : {Camera::kSolidColor, Camera::kDepthOnly})
    {
        SCOPED_TRACE(clearFlags);
        // Reset for each pass, since the expected count of 1 or 0 is per render. The filter calls
        // are left to add up to 2 over both passes.
        BlitCopies() = 0;
        camera.SetClearFlags(clearFlags);
        CullResults results;
        camera.Cull(results);
        ShaderPassContext context;
        camera.Render(results, context, kRenderFlagSetTarget);
        EXPECT_EQ(clearFlags == Camera::kDepthOnly ? 1 : 0, BlitCopies());
    }
    EXPECT_EQ(2, filterCalls) << "the final filter runs once per render";
    // The names are not cleared between the passes, so the count covers both renders: two textures
    // for each render make 4, and 4 / 2 = 2.
    EXPECT_EQ(2, static_cast<int>(std::count(Temporaries().begin(), Temporaries().end(), "ImageEffects Temp")) / 2);
    caps = saved;
}

// The same camera and target are rendered along both paths. Forward draws straight into the target
// and copies nothing, while deferred draws into an intermediate texture whose result needs one
// copy to reach the target.
TEST_F(CameraRendering, ADeferredCameraWithoutFiltersCopiesItsIntermediateTargetOut)
{
    DeviceCaps& caps = GetDeviceCaps();
    const DeviceCaps saved = caps;
    caps.hasDeferredRenderLoop = true;
    caps.renderTextureCount = 1;
    Camera& camera = MakeCamera("Camera");
    camera.SetTargetTexture(MakeTexture(64, 32));
    for (int path : {Camera::kRenderPathForward, Camera::kRenderPathDeferred})
    {
        SCOPED_TRACE(path);
        BlitCopies() = 0;
        camera.SetRenderingPath(path);
        CullResults results;
        camera.Cull(results);
        ShaderPassContext context;
        camera.Render(results, context, kRenderFlagSetTarget);
        EXPECT_EQ(path == Camera::kRenderPathDeferred ? 1 : 0, BlitCopies());
    }
    caps = saved;
}

TEST_F(CameraRendering, ADestroyedCameraLeavesNoImageFilterTextureBehind)
{
    DeviceCaps& caps = GetDeviceCaps();
    const DeviceCaps saved = caps;
    caps.renderTextureCount = 1;
    Camera& camera = MakeCamera("Camera");
    ImageFilter filter;
    filter.callback = [](Object*, Object*, Object*) {
    };
    camera.GetImageFilters().Add(filter);
    // Takes the temporaries from the pool without a render, so the camera is destroyed while it
    // still holds them.
    camera.GetImageFilters().Prepare(false, false, 1);
    ASSERT_NE(nullptr, camera.GetImageFilters().GetFirstTemporary());
    // The fixture's textures carry their ID in the pointer.
    const auto firstID = static_cast<int32_t>(reinterpret_cast<intptr_t>(camera.GetImageFilters().GetFirstTemporary()));
    // Shows that the ID resolves before the destruction. Without this, the null afterwards would
    // prove nothing.
    ASSERT_NE(nullptr, GetCameraServices().resolveRenderTexture(firstID));
    // The camera and its filters are gone after this call, so the check that follows works from
    // the ID saved as a number.
    DestroyObjectWithChecks(&camera.GetGameObject(), false);
    EXPECT_EQ(nullptr, GetCameraServices().resolveRenderTexture(firstID)) << "the temporaries went back to the pool";
    caps = saved;
}

TEST_F(CameraRendering, OnRenderObjectBehavioursAreCalledOncePerCameraRender)
{
    static int s_Calls = 0;
    s_Calls = 0;
    RenderManager::SetRenderObjectCall([](MonoBehaviour&) { ++s_Calls; });
    // The fixture's address merely fills the node. The installed call counts without looking at
    // its argument, so nothing in this test may use it as a real behaviour.
    ListNode<MonoBehaviour> node(reinterpret_cast<MonoBehaviour*>(this));
    GetRenderManager().AddOnRenderObject(node);
    MakeCamera("First");
    MakeCamera("Second", 1.0f);
    GetRenderManager().RenderCameras();
    // One behaviour and two cameras make two calls.
    EXPECT_EQ(2, s_Calls);
    // The node lives on this stack frame, so it leaves the manager's global list before the frame
    // ends.
    node.RemoveFromList();
    RenderManager::SetRenderObjectCall(nullptr);
}

TEST_F(CameraRendering, AStandaloneRenderOnALostDeviceRestoresTheCurrentCamera)
{
    Camera& current = MakeCamera("Current");
    Camera& standalone = MakeCamera("Standalone");
    RenderManager& manager = GetRenderManager();
    manager.SetCurrentCameraID(current.GetInstanceID());
    // The device now reports an invalid state. The standalone render must give up before drawing,
    // yet still undo what it had begun: the current camera ID and the open frame.
    m_Device->valid = false;
    standalone.StandaloneRender(0, 0, "");
    EXPECT_EQ(current.GetInstanceID(), manager.GetCurrentCameraID());
    EXPECT_TRUE(Drawn().empty());
    EXPECT_FALSE(m_Device->IsInsideFrame()) << "the frame it began is ended";

    m_Device->valid = true;
    // The same call on a valid device draws once, which shows that the lost device alone stopped
    // the first one.
    standalone.StandaloneRender(0, 0, "");
    EXPECT_EQ((std::vector<int32_t>{standalone.GetInstanceID()}), Drawn());
    EXPECT_EQ(current.GetInstanceID(), manager.GetCurrentCameraID());
}

constexpr int32_t kUnreadableCube = 77;

// Adds cube-map services and capabilities to the camera fixture. A cube map is just an ID here:
// the ID doubles as its width in texels, so a test picks a size by picking an ID, and one reserved
// ID stands for a cube map that cannot be read. Copying a face records only its index.
class CubemapRendering : public CameraTest
{
protected:
    void SetUp() override
    {
        // Comes first because it installs the fake services, which are then fetched, extended and
        // installed again. In the other order it would overwrite the additions.
        CameraTest::SetUp();
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().renderTextureCount = 1;
        GetDeviceCaps().hasRenderToCubemap = true;
        GetDeviceCaps().maxCubeMapSize = 512;
        CameraServices services = GetCameraServices();
        services.checkCubemapTarget = [](int32_t texture) -> CubemapTargetCheck {
            return texture == kUnreadableCube ? kCubemapNotReadable : kCubemapTargetUsable;
        };
        services.cubemapDataWidth = [](int32_t texture) {
            return texture;
        };
        services.copyIntoCubeFace = [](RenderTexture&, int32_t, int face) {
            Faces().push_back(face);
        };
        SetCameraServices(services);
        Faces().clear();
    }
    void TearDown() override
    {
        GetDeviceCaps() = m_SavedCaps;
        CameraTest::TearDown();
    }
    static std::vector<int>& Faces()
    {
        static std::vector<int> s_Faces;
        return s_Faces;
    }
    DeviceCaps m_SavedCaps;
};

TEST_F(CubemapRendering, SixFacesAtNinetyDegreesLeaveTheCameraAsItWas)
{
    Camera& camera = MakeCamera("Camera");
    // The field of view, path and target are all chosen to differ from what a cube face needs. The
    // 20 × 10 target gives an aspect of 2, not the 1 of a square face, so a value left behind by
    // the render would show.
    camera.SetFov(35.0f);
    camera.SetRenderingPath(Camera::kRenderPathDeferred);
    const int32_t target = MakeTexture(20, 10);
    camera.SetTargetTexture(target);
    const float aspect = camera.GetAspect();
    std::vector<float> fovs, aspects;
    // Sampled while each face is drawn, since the camera has its own values back by the time
    // RenderToCubemap returns.
    OnRenderLoop() = [&](Camera& drawn) {
        fovs.push_back(drawn.GetFov());
        aspects.push_back(drawn.GetAspect());
    };
    // The fake cube map's data width is its ID: 64 texels.
    EXPECT_TRUE(camera.RenderToCubemap(64, 0x3F));
    // The mask 0x3F has its six lowest bits set, one for each of faces 0 to 5, and the faces are
    // copied in ascending order.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), Faces());
    EXPECT_EQ(std::vector<float>(6, 90.0f), fovs);
    EXPECT_EQ(std::vector<float>(6, 1.0f), aspects);
    EXPECT_EQ(35.0f, camera.GetFov());
    EXPECT_EQ(aspect, camera.GetAspect());
    // The aspect must follow the target again. Restoring the number 2 as an explicit aspect would
    // pass the check above but fail here.
    EXPECT_TRUE(camera.IsAspectImplicit());
    EXPECT_EQ(Camera::kRenderPathDeferred, camera.GetStoredRenderingPath());
    EXPECT_EQ(target, camera.GetTargetTexture());
    EXPECT_TRUE(Temporaries().size() >= 1u);
}

TEST_F(CubemapRendering, TargetsThatCannotBeRenderedToAreRefused)
{
    Camera& camera = MakeCamera("Camera");
    LogCapture log;
    EXPECT_FALSE(camera.RenderToCubemap(kUnreadableCube, 0x3F));
    EXPECT_EQ(1u, log.Count("Unable to render to cubemap, make sure it's marked as'Readable'"));
    // With the services emptied, nothing vouches for the target any more, so ID 64, accepted in
    // the test above, is now refused with the other message.
    SetCameraServices(CameraServices());
    EXPECT_FALSE(camera.RenderToCubemap(64, 0x3F));
    EXPECT_EQ(1u, log.Count("A valid Cubemap texture or render texture must be provided"));
    EXPECT_TRUE(Faces().empty());
}

TEST_F(CubemapRendering, ACubeLargerThanTheDeviceTakesIsRefused)
{
    Camera& camera = MakeCamera("Camera");
    LogCapture log;
    // The ID is also the width, so this asks for 1048576 texels against the limit of 512 set in
    // SetUp. The size is checked before the pool is asked, which leaves Temporaries empty.
    EXPECT_FALSE(camera.RenderToCubemap(1 << 20, 0x3F));
    EXPECT_EQ(1u, log.Count("Error while rendering to cubemap - failed to get temporary render texture"));
    EXPECT_TRUE(Temporaries().empty()) << "no texture of that size is asked for";
    EXPECT_TRUE(Faces().empty());
}
}  // namespace

namespace
{
constexpr int kRenderSettingsSlot = 20;
constexpr int kQualitySettingsSlot = 11;

// The scene's render settings, in their manager slot while the test runs.
class SceneSettingsTest : public CameraTest
{
protected:
    void SetUp() override
    {
        // The base fixture installs its services first, so the skybox recorder is added to them
        // and not lost.
        CameraTest::SetUp();
        m_RenderSettings.Reset();
        SetManagerPtrInContext(kRenderSettingsSlot, &m_RenderSettings);
        CameraServices services = GetCameraServices();
        services.renderSkybox = [](Camera& camera, int32_t material) {
            Skyboxes().push_back({camera.GetInstanceID(), material});
        };
        SetCameraServices(services);
        Skyboxes().clear();
    }
    void TearDown() override
    {
        // The slot holds a pointer to a member of this fixture, so it is emptied before the
        // fixture object is destroyed.
        SetManagerPtrInContext(kRenderSettingsSlot, nullptr);
        CameraTest::TearDown();
    }
    static std::vector<std::pair<int32_t, int32_t>>& Skyboxes()
    {
        static std::vector<std::pair<int32_t, int32_t>> s_Skyboxes;
        return s_Skyboxes;
    }
    // Googletest builds a new fixture object for each test, so settings made in one test do not
    // reach another.
    RenderSettings m_RenderSettings{kMemManagerId, kCreateAndRegister};
};

TEST_F(SceneSettingsTest, ASkyboxCameraDrawsTheScenesSkyboxAfterItsClear)
{
    // An arbitrary ID. The fake skybox service only records it, so no material has to exist.
    constexpr int32_t kSkyboxMaterial = 4711;
    Camera& camera = MakeCamera("Camera");
    RenderFrameOf(camera);
    EXPECT_TRUE(Skyboxes().empty()) << "no skybox material, no skybox";

    m_RenderSettings.SetSkyboxMaterial(kSkyboxMaterial);
    RenderFrameOf(camera);
    ASSERT_EQ(1u, Skyboxes().size());
    EXPECT_EQ(camera.GetInstanceID(), Skyboxes()[0].first);
    EXPECT_EQ(kSkyboxMaterial, Skyboxes()[0].second);

    camera.SetClearFlags(Camera::kSolidColor);
    RenderFrameOf(camera);
    // The scene's material is still set here, so the unchanged count is due to the clear flags
    // alone.
    EXPECT_EQ(1u, Skyboxes().size()) << "only clear flags 1 draw the skybox";
}

TEST_F(SceneSettingsTest, AnEnabledSkyboxComponentWithAMaterialReplacesTheScenesSky)
{
    Camera& camera = MakeCamera("Camera");
    // The camera's ID stands in for the scene's material and the component's own ID for its
    // material, so the recorded number tells which of the two was drawn.
    m_RenderSettings.SetSkyboxMaterial(camera.GetInstanceID());
    auto& skybox = *static_cast<Skybox*>(AddComponent(camera.GetGameObject(), Skybox::kClassID, nullptr));
    RenderFrameOf(camera);
    ASSERT_EQ(1u, Skyboxes().size());
    EXPECT_EQ(camera.GetInstanceID(), Skyboxes()[0].second) << "a component without a material is passed over";

    // Any loaded object stands for the component's material here.
    skybox.SetMaterial(skybox.GetInstanceID());
    RenderFrameOf(camera);
    ASSERT_EQ(2u, Skyboxes().size());
    EXPECT_EQ(skybox.GetInstanceID(), Skyboxes()[1].second);

    skybox.SetEnabled(false);
    RenderFrameOf(camera);
    ASSERT_EQ(3u, Skyboxes().size());
    EXPECT_EQ(camera.GetInstanceID(), Skyboxes()[2].second) << "a disabled component is ignored";
}

TEST_F(SceneSettingsTest, TheAmbientLightIsTheSkyColourTimesTheIntensity)
{
    m_RenderSettings.SetAmbientSkyColor(ColorRGBAf{0.5f, 0.25f, 1.0f, 1.0f});
    m_RenderSettings.SetAmbientIntensity(2.0f);
    // Each channel is multiplied by 2: 0.5 gives 1, 0.25 gives 0.5 and 1 gives 2. Nothing is
    // clamped at 1, and alpha is scaled like the colours.
    const ColorRGBAf ambient = m_RenderSettings.GetAmbientLight();
    EXPECT_EQ(1.0f, ambient.r);
    EXPECT_EQ(0.5f, ambient.g);
    EXPECT_EQ(2.0f, ambient.b);
    EXPECT_EQ(2.0f, ambient.a);
    EXPECT_FALSE(m_RenderSettings.GetUseFog());
    m_RenderSettings.SetUseFog(true);
    EXPECT_TRUE(m_RenderSettings.GetUseFog());
}

TEST_F(SceneSettingsTest, AShadowedForwardCameraRendersTheDepthTextureWithModeZero)
{
    QualitySettings quality(kMemManagerId, kCreateAndRegister);
    quality.Reset();
    quality.GetLevels()[static_cast<size_t>(quality.GetCurrentIndex())].shadows = 2;
    quality.GetLevels()[static_cast<size_t>(quality.GetCurrentIndex())].softParticles = true;
    // The context keeps a pointer to a local object, so the slot is emptied again before the test
    // returns.
    SetManagerPtrInContext(kQualitySettingsSlot, &quality);
    DeviceCaps& caps = GetDeviceCaps();
    const DeviceCaps saved = caps;
    caps.renderTextureCount = 1;
    Camera& camera = MakeCamera("Camera");
    camera.SetRenderingPath(Camera::kRenderPathForward);
    CullResults results;
    camera.Cull(results);
    // The scene holds no light, so the flag is set by hand, after the cull has filled in the
    // results.
    results.needsScreenSpaceShadowDepth = true;
    ShaderPassContext context;
    camera.UpdateDepthTextures(results, context);
    // No depth mode was asked for. The shadows alone cause the texture, and with it the soft
    // particles that the quality level allows.
    EXPECT_EQ((std::vector<std::string>{"Camera DepthTexture"}), Temporaries());
    EXPECT_NE(nullptr, camera.GetDepthTexture());
    EXPECT_TRUE(context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("SOFTPARTICLES_ON")));

    // An oblique projection rules screen-space shadows out.
    Matrix4x4f oblique = camera.GetProjectionMatrix();
    // This entry is 0 in an ordinary perspective matrix. A value here makes depth depend on x,
    // which tilts the near plane.
    oblique.Get(2, 0) = 0.5f;
    camera.SetProjectionMatrix(oblique);
    // Gives the first texture back and forgets its name, so any name recorded by the next update
    // would belong to a new texture.
    camera.CleanupDepthTextures();
    Temporaries().clear();
    camera.UpdateDepthTextures(results, context);
    EXPECT_TRUE(Temporaries().empty());

    camera.SetOrthographic(true);
    // The oblique matrix was set explicitly and would otherwise stay in force, so it is dropped to
    // let the orthographic projection be derived.
    camera.ResetProjectionMatrix();
    camera.SetDepthTextureMode(Camera::kDepthTexDepthBit);
    camera.UpdateDepthTextures(results, context);
    EXPECT_FALSE(context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("SOFTPARTICLES_ON")))
        << "never for an orthographic camera";
    camera.CleanupDepthTextures();
    SetManagerPtrInContext(kQualitySettingsSlot, nullptr);
    caps = saved;
}
}  // namespace

namespace
{
// A head-mounted display as the camera drives it: each eye's matrices, and
// the order of the calls.
class RecordingVRDevice : public IVRDevice
{
public:
    bool IsStereoEnabled() override { return true; }
    void BeginStereoCamera(Camera*) override { calls.push_back("begin camera"); }
    void EndStereoCamera() override { calls.push_back("end camera"); }
    void BeginEye(int eye) override { calls.push_back("begin eye " + std::to_string(eye)); }
    void EndEye(int eye) override { calls.push_back("end eye " + std::to_string(eye)); }
    void GetEyeMatrices(int eye, Matrix4x4f& view, Matrix4x4f& projection, int32_t&, int32_t&) override
    {
        // The eye's index becomes the x translation, 0 or 1, so a matrix read during the render
        // loop tells which eye is being drawn.
        view.SetTranslate(Vector3f(static_cast<float>(eye), 0.0f, 0.0f));
        projection.SetPerspective(90.0f, 1.0f, 0.1f, 10.0f);
    }
    std::vector<std::string> calls;
};

TEST_F(CameraRendering, AStereoCameraRendersBothEyesAndGetsItsMatricesBack)
{
    RecordingVRDevice vr;
    SetIVRDevice(&vr);
    Camera& camera = MakeCamera("Camera");
    std::vector<float> eyeOffsets;
    OnRenderLoop() = [&](Camera& drawn) {
        eyeOffsets.push_back(drawn.GetWorldToCameraMatrix().Get(0, 3));
    };
    GetRenderManager().RenderCameras();
    // The device is a local object, so the global pointer to it is cleared as soon as the render
    // is done.
    SetIVRDevice(nullptr);
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f}), eyeOffsets) << "each eye renders with its own view";
    // Each eye is begun and ended in turn. Eye 0 is then begun once more, without an end of its
    // own, before the stereo camera ends.
    EXPECT_EQ((std::vector<std::string>{"begin camera", "begin eye 0", "end eye 0", "begin eye 1", "end eye 1",
                                        "begin eye 0", "end camera"}),
              vr.calls);
    // Moving the camera shows that no eye matrix is still in force. The camera looks along
    // negative z, so a position of z = 2 appears as +2 in the view's translation.
    camera.GetGameObject().QueryTransform()->SetPosition(Vector3f(0, 0, 2));
    EXPECT_NEAR(2.0f, camera.GetWorldToCameraMatrix().Get(2, 3), 1e-5f) << "the view is derived again";
    EXPECT_TRUE(camera.IsProjectionImplicit());
}
}  // namespace

namespace
{
TEST_F(CameraRendering, ACullGivenNoReplacementShaderTakesTheCamerasOwn)
{
    // Made-up addresses that are only compared. They differ, so the results show which shader won,
    // and neither may be dereferenced.
    static Shader* const s_Own = reinterpret_cast<Shader*>(0x1000);
    static Shader* const s_Given = reinterpret_cast<Shader*>(0x2000);
    constexpr int32_t kOwnShader = 31;
    CameraServices services = GetCameraServices();
    services.resolveShader = [](int32_t id) {
        return id == kOwnShader ? s_Own : nullptr;
    };
    SetCameraServices(services);
    Camera& camera = MakeCamera("Camera");
    camera.SetReplacementShader(kOwnShader, "RenderType");

    CullResults own;
    camera.Cull(own);
    EXPECT_EQ(s_Own, own.replacementShader);
    EXPECT_EQ(GetPropertyNameIndex("RenderType"), own.replacementTag);

    CullResults given;
    camera.StandaloneCull(s_Given, "", given);
    // The shader passed in wins over the camera's own, and the camera's tag is dropped with it:
    // the index is -1, not that of RenderType.
    EXPECT_EQ(s_Given, given.replacementShader);
    EXPECT_EQ(-1, given.replacementTag);

    // The service still resolves the old ID, so the null below comes from the camera having
    // forgotten its shader.
    camera.ResetReplacementShader();
    CullResults none;
    camera.Cull(none);
    EXPECT_EQ(nullptr, none.replacementShader);
    EXPECT_EQ(-1, none.replacementTag);
}
}  // namespace

namespace
{
std::vector<std::string>& ExecutedBuffers()
{
    static std::vector<std::string> s_Executed;
    return s_Executed;
}

// The buffers are added in an order unlike that of their events, the last one first, so the
// recorded names can match only if the events decide when each buffer runs.
TEST_F(CameraRendering, CommandBuffersRunAtTheirEventsAndTheirTemporariesGoBackAfterTheRender)
{
    CameraServices services = GetCameraServices();
    services.executeCommandBuffer = [](RenderingCommandBuffer& buffer, ShaderPassContext&) {
        ExecutedBuffers().push_back(buffer.GetName());
    };
    SetCameraServices(services);
    ExecutedBuffers().clear();
    Camera& camera = MakeCamera("Buffers");
    DeviceCaps& caps = GetDeviceCaps();
    const DeviceCaps saved = caps;
    caps.renderTextureCount = 1;
    // Asks for a depth texture, so the render has a depth pass around which the two depth events
    // can fire.
    camera.SetDepthTextureMode(Camera::kDepthTexDepthBit);
    RenderingCommandBuffer* buffers[5] = {
        RenderingCommandBuffer::Create("Last"), RenderingCommandBuffer::Create("Before effects"),
        RenderingCommandBuffer::Create("After effects"), RenderingCommandBuffer::Create("Before depth"),
        RenderingCommandBuffer::Create("After depth")};
    const CameraEvent events[5] = {AfterEverything, BeforeImageEffects, AfterImageEffects, BeforeDepthTexture,
                                   AfterDepthTexture};
    for (int i = 0; i < 5; ++i)
        camera.GetCommandBuffers().AddCommandBuffer(events[i], *buffers[i]);
    const int32_t temporary = MakeTexture(4, 4);
    // Puts a live texture on the buffer's list, as if the buffer had taken it from the pool while
    // running. The render must empty the list and also release the texture, and the two checks
    // below tell these apart.
    buffers[0]->GetTemporaries().emplace_back(1, GetCameraServices().resolveRenderTexture(temporary));

    RenderFrameOf(camera);
    caps = saved;
    EXPECT_EQ((std::vector<std::string>{"Before depth", "After depth", "Before effects", "After effects", "Last"}),
              ExecutedBuffers());
    EXPECT_TRUE(buffers[0]->GetTemporaries().empty());
    EXPECT_EQ(nullptr, GetCameraServices().resolveRenderTexture(temporary)) << "returned to the pool";

    // Destroying the camera drops its references.
    DestroyObjectWithChecks(camera.GetGameObjectPtr(), false);
    for (RenderingCommandBuffer* buffer : buffers)
    {
        // One reference is left, the one the test has held since Create. Had the camera kept its
        // own, the count would be 2, and Release here would not be the last.
        EXPECT_EQ(1, buffer->GetRefCount());
        buffer->Release();
    }
}
}  // namespace
