// Cameras as scripts see them: the main camera, the camera lists and the
// array they fill, projection settings, the viewport, the point
// conversions and the ray through a screen point, the camera events,
// renders into a cube, and destroyed cameras, all through the managed Camera.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BindingTestFixture.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Cubemap.h"
#include "Managed/Engine/RenderTexture.h"
#include "Managed/Engine/Transform.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Tests/Support/LogCapture.h"

using namespace ostrac::literals;
using MoxelEngine::Quaternion;
using MoxelEngine::Rect;
using MoxelEngine::Vector3;
using ostrac::Ref;
using ScriptCamera = MoxelEngine::Camera;

// Notes the cameras a camera event hands it.
class CameraEventListener : public ostrac::Object
{
public:
    // Null is noted like any camera. The raw pointers keep nothing alive and serve only to compare
    // identity, so the test has to hold the cameras itself.
    void Heard(ScriptCamera* cam) { heard.push_back(cam); }
    std::vector<ScriptCamera*> heard;
};

namespace
{
constexpr float kTolerance = 1e-3f;
// The expected pixels and rays below are worked out from this size: its aspect is 640 / 480 = 4/3
// and its centre is (320, 240).
constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 480.0f;
// clang-format off
constexpr char kArrayTooSmall[] =
    "Passed in array to fill with cameras is to small to hold the number of cameras. Use Camera.allCamerasCount to get the needed size.";
// clang-format on

// A render texture's instance ID as far as the camera lists care.
constexpr int32_t kSomeRenderTexture = 4242;

// Within the tolerance of the expected point, by distance.
testing::AssertionResult Near(const Vector3& expected, const Vector3& actual)
{
    if ((expected - actual).magnitude() <= kTolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << "), got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// A 640 × 480 screen for the test's cameras; the previous one comes back.
class CameraScriptTest : public BindingTest
{
protected:
    // The previous rectangle is read in the initializer list, before the body replaces it; the
    // destructor could not restore it otherwise.
    CameraScriptTest() : m_PreviousWindow(GetRenderManager().GetWindowRect())
    {
        GetRenderManager().SetWindowRect(RenderWindowRect{0, 0, kScreenWidth, kScreenHeight});
    }
    ~CameraScriptTest() override { GetRenderManager().SetWindowRect(m_PreviousWindow); }

    Ref<ScriptCamera> MakeCamera(const char* name)
    {
        // The holder comes from the fixture's Create, so the camera goes away with its game object
        // at the end of the test.
        Ref<MoxelEngine::GameObject> holder = Create(name);
        return holder->AddComponent<ScriptCamera>();
    }
    Ref<ScriptCamera> MakeMainCamera(const char* name)
    {
        Ref<ScriptCamera> camera = MakeCamera(name);
        // The tag makes the camera a candidate for main; its name plays no part, as "First" and
        // "Second" below show.
        camera->gameObject()->set_tag("MainCamera"_str);
        return camera;
    }
    // A way to the native camera for settings these tests make there, such as the target texture
    // and the aspect. It dereferences without a check, so the camera must not have been destroyed.
    static ::Camera& Native(const Ref<ScriptCamera>& camera) { return *NativeOf<::Camera>(camera.Get()); }

private:
    RenderWindowRect m_PreviousWindow;
};

// --- The main camera ----------------------------------------------------------------

TEST_F(CameraScriptTest, MainIsTheFirstEnabledCameraOfTheTaggedGameObjects)
{
    struct Case
    {
        const char* name;
        bool firstEnabled;
        bool secondEnabled;
        int expected;  // index of the camera, -1 for none
    };
    const Case kCases[] = {
        {"both enabled: the first tagged", true, true, 0},
        {"the first disabled is skipped", false, true, 1},
        {"only the second disabled", true, false, 0},
        {"both disabled", false, false, -1},
    };
    // Both cameras are made once and kept for all cases; each case sets both enabled flags, so
    // none depends on what the one before left.
    Ref<ScriptCamera> cameras[] = {MakeMainCamera("First"), MakeMainCamera("Second")};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        cameras[0]->set_enabled(c.firstEnabled);
        cameras[1]->set_enabled(c.secondEnabled);
        Ref<ScriptCamera> main = ScriptCamera::main();
        // Pointers are compared, so main has to return the very script object the test holds and
        // not a second wrapper for the same camera.
        EXPECT_EQ(c.expected >= 0 ? cameras[c.expected].Get() : nullptr, main.Get());
    }
}

TEST_F(CameraScriptTest, MainIgnoresUntaggedCamerasAndInactiveGameObjects)
{
    Ref<ScriptCamera> untagged = MakeCamera("Untagged");
    EXPECT_EQ(nullptr, ScriptCamera::main().Get());

    Ref<ScriptCamera> tagged = MakeMainCamera("Tagged");
    EXPECT_EQ(tagged.Get(), ScriptCamera::main().Get());
    // The game object is switched off while the camera's own enabled flag is left alone, so main
    // has to look at both.
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(nullptr, ScriptCamera::main().Get());
}

// --- The camera lists --------------------------------------------------------------------

TEST_F(CameraScriptTest, EnabledCamerasAreListedOnScreenFirstThenOffScreen)
{
    // Made first on purpose: in creation order it would be at index 0, so finding it at index 2
    // shows that off-screen cameras come after the on-screen ones.
    Ref<ScriptCamera> offscreen = MakeCamera("ToTexture");
    Native(offscreen).SetTargetTexture(kSomeRenderTexture);
    Ref<ScriptCamera> first = MakeCamera("First");
    Ref<ScriptCamera> second = MakeCamera("Second");
    Ref<ScriptCamera> disabled = MakeCamera("Disabled");
    disabled->set_enabled(false);
    // Four cameras exist and three count, because the disabled one is in neither list.
    ASSERT_EQ(3, ScriptCamera::allCamerasCount());

    auto cameras = ostrac::Array<Ref<ScriptCamera>>::Create(3);
    EXPECT_EQ(3, ScriptCamera::GetAllCameras(cameras));
    EXPECT_EQ(first.Get(), cameras[0].Get());
    EXPECT_EQ(second.Get(), cameras[1].Get());
    EXPECT_EQ(offscreen.Get(), cameras[2].Get());

    // Back to the screen: listed on screen, after the others.
    Native(offscreen).SetTargetTexture(0);
    EXPECT_EQ(3, ScriptCamera::GetAllCameras(cameras));
    // The index is 2 before and after the move, so this check alone could not show it; the
    // on-screen count of 3 below does.
    EXPECT_EQ(offscreen.Get(), cameras[2].Get());
    EXPECT_EQ(3u, GetRenderManager().GetOnscreenCameras().size());
}

TEST_F(CameraScriptTest, GetAllCamerasNullsTheSlotsAfterTheCameras)
{
    Ref<ScriptCamera> camera = MakeCamera("Only");
    auto larger = ostrac::Array<Ref<ScriptCamera>>::Create(3);
    // The later slots start out filled, so the test can tell slots that were set to null from
    // slots that were never touched.
    larger[1] = camera;
    larger[2] = camera;
    // The result is the number of cameras written, not the length of the array.
    EXPECT_EQ(1, ScriptCamera::GetAllCameras(larger));
    EXPECT_EQ(camera.Get(), larger[0].Get());
    EXPECT_EQ(nullptr, larger[1].Get());
    EXPECT_EQ(nullptr, larger[2].Get());
}

TEST_F(CameraScriptTest, GetAllCamerasRefusesNullAndShortArrays)
{
    // Two enabled cameras make both the empty array and the array of one too short.
    MakeCamera("One");
    MakeCamera("Two");
    const RaisedException tooSmall{"System.ArgumentException", kArrayTooSmall};
    auto empty = ostrac::Array<Ref<ScriptCamera>>::Create(0);
    auto oneShort = ostrac::Array<Ref<ScriptCamera>>::Create(1);
    EXPECT_EQ(tooSmall, RaisedBy([&] { ScriptCamera::GetAllCameras(empty); }));
    EXPECT_EQ(tooSmall, RaisedBy([&] { ScriptCamera::GetAllCameras(oneShort); }));
    // The array is refused before it is filled: even the one camera that would fit is not written.
    EXPECT_EQ(nullptr, oneShort[0].Get());
    // This exception carries the text "(null)", so kNullReference, whose message is empty, would
    // not match it.
    const RaisedException nullArray{"System.NullReferenceException", "(null)"};
    EXPECT_EQ(nullArray, RaisedBy([] { ScriptCamera::GetAllCameras(nullptr); }));
}

// --- Settings and the viewport ----------------------------------------------------------------

TEST_F(CameraScriptTest, SettingsStartAtTheCameraDefaultsAndRoundTrip)
{
    Ref<ScriptCamera> camera = MakeCamera("Camera");
    EXPECT_EQ(60.0f, camera->fieldOfView());
    EXPECT_EQ(0.3f, camera->nearClipPlane());
    EXPECT_EQ(1000.0f, camera->farClipPlane());
    EXPECT_FALSE(camera->orthographic());
    EXPECT_EQ(5.0f, camera->orthographicSize());
    EXPECT_EQ(0.0f, camera->depth());
    // A mask with all 32 bits set, read as a signed integer, is -1: every layer is included.
    EXPECT_EQ(-1, camera->cullingMask());
    EXPECT_EQ(-1, camera->eventMask());
    EXPECT_EQ(MoxelEngine::CameraClearFlags::Skybox, camera->clearFlags());
    EXPECT_EQ(nullptr, camera->targetTexture().Get());

    // Writes the same setting that fieldOfView reads.
    camera->set_fov(35.0f);
    EXPECT_EQ(35.0f, camera->fieldOfView());
    camera->set_orthographic(true);
    camera->set_orthographicSize(2.5f);
    EXPECT_TRUE(camera->orthographic());
    EXPECT_EQ(2.5f, camera->orthographicSize());
}

TEST_F(CameraScriptTest, TheViewportRectangleSetsThePixelRectangleAndTheAspect)
{
    struct Case
    {
        const char* name;
        Rect normalized;
        Rect pixels;
        int32_t pixelWidth;
        int32_t pixelHeight;
    };
    // In the clamped case x runs from 0.75 to 1.75 and is cut at 1, which leaves 0.25 × 640 = 160
    // pixels; y runs from -0.5 to 0.5 and is cut at 0, which leaves 0.5 × 480 = 240. The last case
    // gives 0.3 × 640 = 192 and 0.3 × 480 = 144.
    const Case kCases[] = {
        {"whole screen", Rect(0, 0, 1, 1), Rect(0, 0, 640, 480), 640, 480},
        {"left half", Rect(0, 0, 0.5f, 1), Rect(0, 0, 320, 480), 320, 480},
        {"clamped to the screen", Rect(0.75f, -0.5f, 1, 1), Rect(0, 0, 160, 240), 160, 240},
        {"whole pixels", Rect(0, 0, 0.3f, 0.3f), Rect(0, 0, 192, 144), 192, 144},
    };
    Ref<ScriptCamera> camera = MakeCamera("Camera");
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        camera->set_rect(c.normalized);
        // The normalized rectangle reads back exactly as it was set, even outside 0 to 1; the cut
        // shows only in the pixel sizes.
        EXPECT_TRUE(c.normalized == camera->rect());
        const Rect pixels = camera->pixelRect();
        EXPECT_NEAR(c.pixels.width(), pixels.width(), kTolerance);
        EXPECT_NEAR(c.pixels.height(), pixels.height(), kTolerance);
        EXPECT_EQ(0.0f, pixels.x());
        EXPECT_EQ(c.pixelWidth, camera->pixelWidth());
        EXPECT_EQ(c.pixelHeight, camera->pixelHeight());
        // With no aspect set by hand, it follows the pixel rectangle: the left half gives 320 /
        // 480, about 0.667.
        EXPECT_NEAR(c.pixels.width() / c.pixels.height(), camera->aspect(), kTolerance);
    }
}

TEST_F(CameraScriptTest, AnAspectSetOnTheCameraStaysWhenTheRectangleChanges)
{
    Ref<ScriptCamera> camera = MakeCamera("Camera");
    // An aspect set by hand takes precedence: the left half set next would give 0.667, yet 2 is
    // read back until ResetAspect returns to the derived value.
    Native(camera).SetAspect(2.0f);
    camera->set_rect(Rect(0, 0, 0.5f, 1));
    EXPECT_EQ(2.0f, camera->aspect());
    Native(camera).ResetAspect();
    EXPECT_NEAR(320.0f / 480.0f, camera->aspect(), kTolerance);
}

// --- Conversions and rays ----------------------------------------------------------------------

TEST_F(CameraScriptTest, ScreenPointToRayOfTheScreenCentreLooksForward)
{
    struct Case
    {
        const char* name;
        bool orthographic;
        Quaternion rotation;
        Vector3 forward;
    };
    const Case kCases[] = {
        {"perspective", false, Quaternion::identity(), Vector3(0, 0, 1)},
        {"perspective, turned right", false, Quaternion::Euler(0, 90, 0), Vector3(1, 0, 0)},
        {"perspective, looking down", false, Quaternion::Euler(90, 0, 0), Vector3(0, -1, 0)},
        {"orthographic, turned left", true, Quaternion::Euler(0, -90, 0), Vector3(-1, 0, 0)},
    };
    Ref<ScriptCamera> camera = MakeCamera("Camera");
    const Vector3 position(1, 2, 3);
    // The position stays the same for all cases and has three different components, so a mixed-up
    // axis would show in the ray's origin.
    camera->transform()->set_position(position);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        camera->set_orthographic(c.orthographic);
        camera->transform()->set_rotation(c.rotation);
        // The z of the point plays no part.
        const MoxelEngine::Ray ray = camera->ScreenPointToRay(Vector3(kScreenWidth / 2, kScreenHeight / 2, 77));
        EXPECT_TRUE(Near(c.forward, ray.direction()));
        // The ray starts on the near plane and not at the camera: with the default near distance
        // of 0.3, the unrotated case starts at (1, 2, 3.3).
        EXPECT_TRUE(Near(position + c.forward * camera->nearClipPlane(), ray.origin()));
    }
}

TEST_F(CameraScriptTest, RaysThroughOtherPointsSpreadInPerspectiveAndStayParallelInOrthographic)
{
    Ref<ScriptCamera> camera = MakeCamera("Camera");
    // Half of 90 degrees is 45, whose tangent is 1, so the view reaches as far up as it does
    // ahead; the width follows from the aspect of 4/3.
    camera->set_fieldOfView(90.0f);
    // Top right corner: at one unit ahead the view reaches 4/3 right and 1 up.
    const MoxelEngine::Ray corner = camera->ScreenPointToRay(Vector3(kScreenWidth, kScreenHeight, 0));
    EXPECT_TRUE(Near(Vector3(4.0f / 3.0f, 1, 1).normalized(), corner.direction()));
    // The same corner scaled to the near plane at 0.3: 0.3 × 4/3 = 0.4 to the right, and 0.3 up
    // and ahead.
    EXPECT_TRUE(Near(Vector3(0.4f, 0.3f, 0.3f), corner.origin()));

    camera->set_orthographic(true);
    // The orthographic size is half the view's height, so the view reaches 2 up and down and 2 ×
    // 4/3 = 8/3 to each side.
    camera->set_orthographicSize(2.0f);
    // Screen y starts at the bottom, so (640, 0) is the bottom right corner and the origin's y is
    // -2. The direction stays straight ahead although the point is off centre.
    const MoxelEngine::Ray flat = camera->ScreenPointToRay(Vector3(kScreenWidth, 0, 0));
    EXPECT_TRUE(Near(Vector3(0, 0, 1), flat.direction()));
    EXPECT_TRUE(Near(Vector3(8.0f / 3.0f, -2, 0.3f), flat.origin()));
}

TEST_F(CameraScriptTest, PointConversionsAgreeWithEachOtherBothWays)
{
    Ref<ScriptCamera> camera = MakeCamera("Camera");
    camera->transform()->set_position(Vector3(0, 1, -10));
    camera->transform()->set_rotation(Quaternion::Euler(0, 30, 0));
    camera->set_rect(Rect(0.5f, 0, 0.5f, 1));  // the right half of the screen
    // A point four units straight ahead has to land in the middle of the viewport, with its depth
    // of 4 as the z of the result.
    const Vector3 ahead = camera->transform()->position() + camera->transform()->forward() * 4.0f;

    EXPECT_TRUE(Near(Vector3(0.5f, 0.5f, 4), camera->WorldToViewportPoint(ahead)));
    // The right half covers x from 320 to 640, so its middle is 320 + 160 = 480; the height is the
    // full 480, which puts y at 240.
    EXPECT_TRUE(Near(Vector3(480, 240, 4), camera->WorldToScreenPoint(ahead)));
    EXPECT_TRUE(Near(Vector3(0.5f, 0.5f, 4), camera->ScreenToViewportPoint(Vector3(480, 240, 4))));

    // An off-centre point, so errors in the x or y scale cannot hide. It lies in front of the
    // camera: its offset (2, -2, 13) along the forward direction (0.5, 0, 0.866) is about 12.3
    // deep.
    const Vector3 world(2, -1, 3);
    for (bool orthographic : {false, true})
    {
        SCOPED_TRACE(orthographic);
        camera->set_orthographic(orthographic);
        // The z of the result carries the depth, and the way back needs it: x and y alone describe
        // a whole ray of points.
        const Vector3 screen = camera->WorldToScreenPoint(world);
        EXPECT_TRUE(Near(world, camera->ScreenToWorldPoint(screen)));
        EXPECT_TRUE(Near(world, camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world))));
    }
}

// --- Events and destroyed cameras -------------------------------------------------------------

TEST_F(CameraScriptTest, TheEnginesCameraEventsReachTheirDelegates)
{
    Ref<ScriptCamera> camera = MakeCamera("Camera");
    // Nothing subscribed: nothing happens.
    ScriptCamera::FireOnPreCull(camera.Get());

    Ref<CameraEventListener> listener = ostrac::New<CameraEventListener>();
    using Callback = ScriptCamera::CameraCallback;
    ScriptCamera::onPreCull = Callback::Create(listener.Get(), &CameraEventListener::Heard);
    // Two events share one delegate and onPreRender gets none, so the FireOnPreRender call below
    // must leave no entry.
    ScriptCamera::onPostRender = ScriptCamera::onPreCull;
    ScriptCamera::FireOnPreCull(camera.Get());
    ScriptCamera::FireOnPreRender(camera.Get());
    // An event without a camera still reaches its delegate, which is handed null.
    ScriptCamera::FireOnPostRender(nullptr);
    // The delegates are static and would outlive this test, so they are cleared before the
    // listener goes away.
    ScriptCamera::onPreCull = nullptr;
    ScriptCamera::onPostRender = nullptr;
    // Three events were fired and two entries are expected, in firing order: the camera from
    // onPreCull and null from onPostRender.
    EXPECT_EQ((std::vector<ScriptCamera*>{camera.Get(), nullptr}), listener->heard);
}

TEST_F(CameraScriptTest, ADestroyedCameraRaisesAndLeavesTheLists)
{
    Ref<ScriptCamera> camera = MakeCamera("Camera");
    ASSERT_EQ(1, ScriptCamera::allCamerasCount());
    // Only the native camera is destroyed; the Ref keeps the script object, so the calls below
    // reach an object with nothing behind it.
    MoxelEngine::Object::DestroyImmediate(camera);
    EXPECT_EQ(0, ScriptCamera::allCamerasCount());
    // A getter, a conversion and a setter are tried, and each has to raise a null reference with
    // an empty message.
    EXPECT_EQ(kNullReference, RaisedBy([&] { camera->fieldOfView(); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { camera->ScreenPointToRay(Vector3(0, 0, 0)); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { camera->set_rect(Rect(0, 0, 1, 1)); }));
}
// --- Renders into a cube ------------------------------------------------------------

TEST_F(CameraScriptTest, ARenderIntoACubeWithoutOneIsRefusedWithItsMessage)
{
    Ref<ScriptCamera> camera = MakeCamera("Camera");
    // Has to exist before the calls, since it counts what is logged during its lifetime.
    LogCapture log;
    // The casts choose the overload, as a bare nullptr would fit both pointer types. A refusal
    // returns false and logs instead of raising, and with one message from each overload the count
    // is 2.
    EXPECT_FALSE(camera->RenderToCubemap(static_cast<MoxelEngine::Cubemap*>(nullptr)));
    EXPECT_FALSE(camera->RenderToCubemap(static_cast<MoxelEngine::RenderTexture*>(nullptr), 0x01));
    EXPECT_EQ(2u, log.Count("A valid Cubemap texture or render texture must be provided")) << log.Text();
}
}  // namespace

// Registered with no methods: the delegate is bound to Heard through its C++ member pointer, so
// the method needs no script name.
OSTRAC_GAME_CLASS(CameraEventListener, ostrac::Object) {}
