// The camera's settings: its defaults and repairs, its stored form and older
// layouts, its pixel rectangles and aspect, its lazily derived matrices and
// the conversions over them, where they cannot divide by nothing, and its
// targets.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraFixture.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// This tolerance is absolute, so it suits matrix elements and distances of moderate size. Checks
// on recovered clip distances and on the far plane's width pass their own wider margins.
constexpr float kTolerance = 1e-4f;

// Compares the sixteen floats in storage order. The checks are non-fatal, so one failing matrix
// reports each element that differs, by its flat index.
void ExpectMatrixNear(const Matrix4x4f& expected, const Matrix4x4f& actual)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.m_Data[i], actual.m_Data[i], kTolerance) << "element " << i;
}

using CameraSettings = CameraTest;

TEST_F(CameraSettings, AConstructedCameraIsNotValidToRenderAndResetGivesTheDefaults)
{
    // Built by hand instead of with MakeCamera, so that the state before Reset can be seen.
    Camera constructed(kMemBaseObjectId, kCreateAndRegister);
    EXPECT_FALSE(constructed.IsValidToRender()) << "its viewport is (0, 0, 0, 0)";

    constructed.Reset();
    EXPECT_TRUE(constructed.IsValidToRender());
    EXPECT_EQ(Camera::kSkybox, constructed.GetClearFlags());
    const ColorRGBAf background = constructed.GetBackgroundColor();
    // The defaults are byte colours over 255: 49, 77, 121 and an alpha of 5, so 49 / 255 gives
    // 0.19215687.
    EXPECT_FLOAT_EQ(0.19215687f, background.r);
    EXPECT_FLOAT_EQ(0.3019608f, background.g);
    EXPECT_FLOAT_EQ(0.4745098f, background.b);
    EXPECT_FLOAT_EQ(0.019607844f, background.a);
    EXPECT_EQ((Rectf{0, 0, 1, 1}), constructed.GetNormalizedViewportRect());
    EXPECT_EQ(0.3f, constructed.GetNear());
    EXPECT_EQ(1000.0f, constructed.GetFar());
    EXPECT_EQ(60.0f, constructed.GetFov());
    EXPECT_EQ(5.0f, constructed.GetOrthographicSize());
    EXPECT_FALSE(constructed.GetOrthographic());
    EXPECT_EQ(Camera::kRenderPathUsePlayerSettings, constructed.GetStoredRenderingPath());
    EXPECT_EQ(0xFFFFFFFFu, constructed.GetCullingMask()) << "set at construction";
}

TEST_F(CameraSettings, SettingsThatCannotMakeAnImageAreNotValidToRender)
{
    struct Case
    {
        const char* name;
        Rectf viewport;
        float nearClip, farClip, fov;
        bool valid;
    };
    // The two rejected viewports only touch the target's edge: one starts at x = 1, where the
    // target ends, and the other spans y from -1 to 0. Neither leaves an area to draw into.
    const Case kCases[] = {
        {"the defaults", {0, 0, 1, 1}, 0.3f, 1000, 60, true},
        {"viewport right of the target", {1, 0, 1, 1}, 0.3f, 1000, 60, false},
        {"viewport below the target", {0, -1, 1, 1}, 0.3f, 1000, 60, false},
        {"far at near", {0, 0, 1, 1}, 2, 2, 60, false},
        {"near at zero", {0, 0, 1, 1}, 0, 10, 60, false},
        {"no field of view", {0, 0, 1, 1}, 0.3f, 10, 0, false},
    };
    Camera& camera = MakeCamera("Camera");
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The camera is shared by the cases, so each one sets all four values. Otherwise a bad
        // value from the case before could decide the result.
        camera.SetNormalizedViewportRect(c.viewport);
        camera.SetNear(c.nearClip);
        camera.SetFar(c.farClip);
        camera.SetFov(c.fov);
        EXPECT_EQ(c.valid, camera.IsValidToRender());
    }
}

TEST_F(CameraSettings, ClipPlanesReadFromDataAreRepaired)
{
    struct Case
    {
        const char* name;
        float storedNear, storedFar;
        bool orthographic;
        float nearClip, farClip;
    };
    // Far is kept at least 0.01 beyond near, so 5 and 5 become 5 and 5.01. The lower limit on near
    // holds for perspective alone, because an orthographic volume may start behind the camera.
    const Case kCases[] = {
        {"a perspective near below 0.01", 0.001f, 100, false, 0.01f, 100},
        {"far equal to near", 5, 5, false, 5, 5.01f},
        {"an orthographic near keeps its value", -2, 100, true, -2, 100},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The values go through a file into a second camera, so the numbers checked are those a
        // load ends with and not those the setters left behind.
        Camera written(kMemBaseObjectId, kCreateAndRegister);
        written.Reset();
        written.SetNear(c.storedNear);
        written.SetFar(c.storedFar);
        written.SetOrthographic(c.orthographic);
        const DynamicArray<uint8_t> file = WriteSingleObjectFile(written, Camera::kClassID);
        Camera read(kMemBaseObjectId, kCreateAndRegister);
        // Fatal, because after a failed read the comparisons below would look at a camera that was
        // never loaded.
        ASSERT_TRUE(ReadSingleObjectFile(file, read).read);
        read.CheckConsistency();
        EXPECT_FLOAT_EQ(c.nearClip, read.GetNear());
        EXPECT_FLOAT_EQ(c.farClip, read.GetFar());
    }
}

// Version 1 of the stored camera: the flag under its old name, the mask as
// a version-1 bit field.
struct StoredBitFieldVersion1
{
    // The stored type name has to be the one the reader knows, so it is given here and does not
    // follow the struct's own name.
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Bits, "m_Bits", kMetaHidden | kMetaBitMask);
    }
    uint32_t m_Bits = 0;
};

struct StoredCameraVersion1
{
    DECLARE_SERIALIZE(Camera)
    float nearClip = 0.3f;
    // On here, while a reset camera has it off. The test can therefore find it on only if the
    // value was read under the old name.
    uint8_t orthographic = 1;
    StoredBitFieldVersion1 m_CullingMask;
};

template <class TransferFunction> void StoredCameraVersion1::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(1);
    transfer.Transfer(nearClip, "near clip plane");
    transfer.Transfer(orthographic, "is ortho graphic", kMetaBoolean);
    // Pads the stream after the single-byte flag, before the 32-bit mask follows.
    transfer.Align();
    TRANSFER(m_CullingMask);
}

class CameraOldLayout : public InstalledConverters
{
};

TEST_F(CameraOldLayout, TheOldOrthographicNameAndAVersion1MaskAreRead)
{
    // A stored mask with bit 5 set gains the upper sixteen bits and keeps its own: 0x21 reads as
    // 0xFFFF0021. Without bit 5 nothing is added, so 0x1F stays 0x1F.
    struct Case
    {
        uint32_t stored;
        uint32_t read;
    };
    // Bit 5 stood for every layer above the first five.
    const Case kCases[] = {{0x20u, 0xFFFF0020u}, {0x1Fu, 0x1Fu}, {0x21u, 0xFFFF0021u}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.stored);
        StoredCameraVersion1 stored;
        stored.m_CullingMask.m_Bits = c.stored;
        Camera camera(kMemBaseObjectId, kCreateAndRegister);
        // Reset supplies the far plane of 1000 that the last check expects to find again, since
        // the old layout does not store one.
        camera.Reset();
        Convert(stored, camera, false);
        EXPECT_EQ(c.read, camera.GetCullingMask());
        EXPECT_TRUE(camera.GetOrthographic());
        EXPECT_EQ(1000.0f, camera.GetFar()) << "a field not stored keeps its value";
    }
}

TEST_F(CameraSettings, ATargetTextureSetsThePixelRectangleAndTheImplicitAspect)
{
    Camera& camera = MakeCamera("Camera");
    camera.SetTargetTexture(MakeTexture(256, 128));
    // The right half of a 256 x 128 texture starts at x = 0.5 x 256 = 128 and is 128 wide and 128
    // high, which gives the aspect of 1. No aspect was set, so it follows the rectangle.
    camera.SetNormalizedViewportRect(Rectf{0.5f, 0.0f, 0.5f, 1.0f});
    const RectInt pixels = camera.GetTargetPixelRect();
    EXPECT_EQ(128, pixels.x);
    EXPECT_EQ(0, pixels.y);
    EXPECT_EQ(128, pixels.width);
    EXPECT_EQ(128, pixels.height);
    EXPECT_EQ(1.0f, camera.GetAspect());

    // Without a texture and without target surfaces: the window, with its origin.
    camera.SetTargetTexture(0);
    GetRenderManager().SetWindowRect(RenderWindowRect{10, 20, 200, 100});
    // With false the window's origin is included: x = 10 + 0.5 x 200 = 110 and y = 20. With true
    // the rectangle is measured from the window's own corner, giving 100 and 0.
    const Rectf window = camera.GetCameraRect(false);
    EXPECT_EQ((Rectf{110, 20, 100, 100}), window);
    EXPECT_EQ((Rectf{100, 0, 100, 100}), camera.GetCameraRect(true));
    EXPECT_EQ(1.0f, camera.GetAspect()) << "the on-screen camera follows the window";
}

TEST_F(CameraSettings, TheMatricesAreDerivedLazilyUntilOneIsSet)
{
    Camera& camera = MakeCamera("Camera");
    // An explicit aspect keeps the expected matrices independent of the window's size.
    camera.SetAspect(2.0f);
    Matrix4x4f perspective;
    perspective.SetPerspective(60.0f, 2.0f, 0.3f, 1000.0f);
    ExpectMatrixNear(perspective, camera.GetProjectionMatrix());

    // The projection has just been read, so a derived one is already held when the field of view
    // changes. Without that earlier read the next check could not show that the held matrix is
    // replaced.
    camera.SetFov(30.0f);
    perspective.SetPerspective(30.0f, 2.0f, 0.3f, 1000.0f);
    // A setter makes the projection stale.
    ExpectMatrixNear(perspective, camera.GetProjectionMatrix());

    camera.GetGameObject().QueryTransform()->SetPosition(Vector3f(0, 0, 5));
    // The camera stands at z = 5 and looks along +z in the world, so a point at z = 8 lies 3 ahead
    // of it.
    const Vector3f inCamera = camera.GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(0, 0, 8));
    EXPECT_NEAR(-3.0f, inCamera.z, kTolerance) << "a moved transform makes the view stale; it looks down -z";

    Matrix4x4f explicitProjection;
    explicitProjection.SetOrtho(-1, 1, -1, 1, 0.1f, 10);
    camera.SetProjectionMatrix(explicitProjection);
    camera.SetFov(90.0f);
    // A set matrix stays.
    ExpectMatrixNear(explicitProjection, camera.GetProjectionMatrix());
    // The 90 degrees set while the explicit matrix was in force were stored, only not used.
    // Dropping that matrix derives the projection from them and not from the earlier 30.
    camera.ResetProjectionMatrix();
    perspective.SetPerspective(90.0f, 2.0f, 0.3f, 1000.0f);
    ExpectMatrixNear(perspective, camera.GetProjectionMatrix());
}

TEST_F(CameraSettings, AnObliqueProjectionKeepsTheDerivedOneAndRulesOutDeferred)
{
    DeviceCaps& caps = GetDeviceCaps();
    // The caps are shared with other tests, so a full copy is taken here and put back on the last
    // line.
    const DeviceCaps saved = caps;
    caps.hasDeferredRenderLoop = true;
    caps.renderTextureCount = 1;
    Camera& camera = MakeCamera("Camera");
    camera.SetRenderingPath(Camera::kRenderPathDeferred);
    // Shows that deferred is granted with the derived projection. The fall to forward further down
    // can then be put down to the oblique matrix.
    EXPECT_EQ(Camera::kRenderPathDeferred, camera.GetRenderingPath());

    Matrix4x4f oblique;
    oblique.SetPerspective(45.0f, 1.0f, 1.0f, 50.0f);
    // This element feeds the view's x into clip depth, which tilts the clip planes and makes the
    // projection oblique.
    oblique.Get(2, 0) = 0.25f;
    camera.SetProjectionMatrix(oblique);
    EXPECT_EQ(Camera::kRenderPathForward, camera.GetRenderingPath());
    Matrix4x4f skybox, expected;
    // For an oblique matrix the skybox ignores what was set. It uses the camera's own 60 degrees,
    // aspect and far plane of 1000 with the near distance passed in, and not the 45 degrees and
    // far of 50 from the matrix.
    camera.GetSkyboxProjectionMatrix(0.5f, skybox);
    expected.SetPerspective(60.0f, camera.GetAspect(), 0.5f, 1000.0f);
    ExpectMatrixNear(expected, skybox);
    camera.SetOrthographic(true);
    // Resetting removes the oblique matrix, so being orthographic is the one reason left for
    // refusing deferred.
    camera.ResetProjectionMatrix();
    EXPECT_EQ(Camera::kRenderPathForward, camera.GetRenderingPath()) << "orthographic cameras cannot defer";
    caps = saved;
}

TEST_F(CameraSettings, TheSkyboxProjectionIsRescaledFromASetProjection)
{
    Camera& camera = MakeCamera("Camera");
    camera.SetNear(1.0f);
    camera.SetFar(100.0f);
    Matrix4x4f offCentre;
    // Off centre but not oblique, so this matrix is used for the skybox. Its extents at the near
    // plane shrink with the near distance: going from 1 to 0.5 turns -1, 3, 1, -2 into -0.5, 1.5,
    // 0.5, -1, while far stays at 100.
    offCentre.SetFrustum(-1.0f, 3.0f, 1.0f, -2.0f, 1.0f, 100.0f);
    camera.SetProjectionMatrix(offCentre);
    Matrix4x4f skybox, expected;
    camera.GetSkyboxProjectionMatrix(0.5f, skybox);
    expected.SetFrustum(-0.5f, 1.5f, 0.5f, -1.0f, 0.5f, 100.0f);
    ExpectMatrixNear(expected, skybox);
}

TEST_F(CameraSettings, ProjectionClipDistancesComeFromASetMatrixAndFallBackWhenDegenerate)
{
    Camera& camera = MakeCamera("Camera");
    Matrix4x4f projection;
    // The planes 2 and 40 differ from the camera's own 0.3 and 1000, so matching results can only
    // come from the matrix.
    projection.SetPerspective(60.0f, 1.0f, 2.0f, 40.0f);
    camera.SetProjectionMatrix(projection);
    EXPECT_NEAR(2.0f, camera.GetProjectionNear(), 1e-3f);
    EXPECT_NEAR(40.0f, camera.GetProjectionFar(), 1e-2f);

    // Rows 2 and 3 equal: the near plane's normal has no length.
    Matrix4x4f degenerate;
    degenerate.SetZero();
    degenerate.Get(0, 0) = degenerate.Get(1, 1) = 1.0f;
    // Only the depth column of rows 2 and 3 is filled, with 1 and -1. The two cancel when the rows
    // are added to form the near plane.
    degenerate.Get(2, 2) = 1.0f;
    degenerate.Get(3, 2) = -1.0f;
    camera.SetProjectionMatrix(degenerate);
    EXPECT_EQ(camera.GetNear(), camera.GetProjectionNear());
    EXPECT_TRUE(std::isfinite(camera.GetProjectionFar()));
}

TEST_F(CameraSettings, ConversionsThatWouldDivideByNothingGiveTheFailureValue)
{
    Camera& camera = MakeCamera("Camera");
    const Vector3f zero(0, 0, 0);
    // A point in the camera's plane: clip w is 0.
    EXPECT_EQ(zero, camera.WorldToScreenPoint(Vector3f(3, 1, 0)));

    // An empty viewport gives a pixel rectangle without width or height, and those are the
    // divisors when a screen point becomes a viewport point.
    camera.SetNormalizedViewportRect(Rectf{0, 0, 0, 0});
    for (const Vector3f& point : {Vector3f(1, 2, 5), Vector3f(0, 0, 1)})
    {
        EXPECT_EQ(zero, camera.WorldToScreenPoint(point));
        EXPECT_EQ(zero, camera.ScreenToWorldPoint(point));
        EXPECT_EQ(zero, camera.ScreenToViewportPoint(point));
        EXPECT_EQ(zero, camera.WorldToViewportPoint(point));
    }
    // A ray needs a direction with a length, so failure gives +z here and not the zero vector that
    // the point conversions return.
    const Ray ray = camera.ScreenPointToRay(Vector3f(10, 10, 0));
    EXPECT_EQ(Vector3f(0, 0, 1), ray.direction) << "the documented ray of a failed conversion";
}

TEST_F(CameraSettings, ViewportToCameraAndTheFarPlaneWidth)
{
    Camera& camera = MakeCamera("Camera");
    camera.SetFov(90.0f);
    camera.SetAspect(2.0f);
    // Viewport (1, 1) is a corner of the view. At depth 0.3 with 90 degrees the half height is 0.3
    // x tan 45 = 0.3, and aspect 2 makes the half width 0.6. The depth comes back positive, as it
    // was passed in.
    const Vector3f corner = camera.ViewportToCameraPoint(Vector3f(1.0f, 1.0f, 0.3f));
    EXPECT_NEAR(0.6f, corner.x, 1e-3f);
    EXPECT_NEAR(0.3f, corner.y, 1e-3f);
    EXPECT_EQ(0.3f, corner.z);
    // At far 1000 a 90-degree view of aspect 2 is 4000 wide.
    EXPECT_NEAR(4000.0f, camera.CalculateFarPlaneWorldSpaceLength(), 1.0f);
}

TEST_F(CameraSettings, TargetBuffersTakeAtMostEightSurfacesAndNeedAFirstOne)
{
    Camera& camera = MakeCamera("Camera");
    RenderSurfaceBase surfaces[10];
    RenderSurfaceBase* pointers[10];
    for (int i = 0; i < 10; ++i)
    {
        surfaces[i].width = 64;
        surfaces[i].height = 32;
        pointers[i] = &surfaces[i];
    }
    // The count of 20 is larger than the array of ten pointers, so it has to be cut to eight
    // before the array is read.
    camera.SetTargetBuffers(0, 20, pointers, nullptr, 0);
    EXPECT_EQ(CameraTargets::kMaxColorSurfaces, camera.GetTargets().colorSurfaceCount);
    EXPECT_EQ(&surfaces[7], camera.GetTargets().GetColorSurface(7));
    EXPECT_EQ(2.0f, camera.GetAspect()) << "measured on the first surface";
    // A count below one is raised to one, so the first surface is still taken.
    camera.SetTargetBuffers(0, -3, pointers, nullptr, 0);
    EXPECT_EQ(1, camera.GetTargets().colorSurfaceCount);

    LogCapture log;
    RenderSurfaceBase* none[1] = {nullptr};
    camera.SetTargetBuffers(0, 1, none, nullptr, 0);
    camera.SetTargetBuffers(0, 1, nullptr, nullptr, 0);
    // Two refusals, two messages: one for a null first entry and one for a null array. The second
    // "Camera" in the text is the name given to MakeCamera.
    EXPECT_EQ(2u, log.Count("Camera Camera cannot render to target buffers without a colour buffer."));
    EXPECT_EQ(&surfaces[0], camera.GetTargets().targetColorSurface) << "a refused call changes nothing";
}

TEST_F(CameraSettings, HDRThatCannotBeUsedIsWarnedAboutAndDropped)
{
    DeviceCaps& caps = GetDeviceCaps();
    const DeviceCaps saved = caps;
    // Switching off each format leaves none that the device could choose for HDR. The loop
    // variable is a reference because the caps themselves must change.
    for (bool& format : caps.renderTextureFormatSupported)
        format = false;
    Camera& camera = MakeCamera("Camera");
    camera.SetHDR(true);
    LogCapture log;
    camera.AwakeFromLoad(0);
    EXPECT_TRUE(log.Contains("HDR RenderTexture format is not supported on this platform. This camera will render "
                             "without HDR buffers."));
    EXPECT_FALSE(camera.GetUsingHDR());
    // The request for HDR outlived the warning. Support for the one default format is enough to
    // turn it on again, with no second call to SetHDR.
    caps.renderTextureFormatSupported[m_Device->GetDefaultHDRRenderTextureFormat()] = true;
    EXPECT_TRUE(camera.GetUsingHDR());
    caps = saved;
}

// The inverse is kept between calls: each way the view can change must
// reach it, or screen points would be measured from the old place.
TEST_F(CameraSettings, TheKeptCameraToWorldMatrixFollowsEveryChangeOfTheView)
{
    Camera& camera = MakeCamera("Camera");
    Transform& transform = *camera.GetGameObject().QueryTransform();
    // Both helpers ask the camera anew at each call. Every check therefore leaves a freshly kept
    // inverse behind, which the next change of the view has to replace.
    const auto origin = [&camera] { return camera.GetCameraToWorldMatrix().MultiplyPoint3(Vector3f(0, 0, 0)); };
    const auto depth = [&camera] { return camera.WorldToScreenPoint(Vector3f(0, 0, 10)).z; };
    EXPECT_NEAR(10.0f, depth(), kTolerance);

    transform.SetPosition(Vector3f(1, 2, 3));
    EXPECT_NEAR(3.0f, origin().z, kTolerance) << "a moved transform";
    EXPECT_NEAR(7.0f, depth(), kTolerance);

    Matrix4x4f view;
    // This view shifts the world by -4 along z, so its inverse puts the camera at z = 4, clearly
    // apart from the transform's z = 3.
    view.SetTranslate(Vector3f(0, 0, -4));
    camera.SetWorldToCameraMatrix(view);
    EXPECT_NEAR(4.0f, origin().z, kTolerance) << "a set view";

    camera.ResetWorldToCameraMatrix();
    EXPECT_NEAR(3.0f, origin().z, kTolerance) << "the view derived again";

    Camera::MatrixState state;
    camera.SaveMatrixState(state);
    camera.SetWorldToCameraMatrix(view);
    // Reading here fills the kept inverse from the set view. A restore that left the inverse alone
    // would then still report 4 and not 3.
    EXPECT_NEAR(4.0f, origin().z, kTolerance);
    camera.RestoreMatrixState(state);
    EXPECT_NEAR(3.0f, origin().z, kTolerance) << "a restored state";
    Matrix4x4f identity;
    identity.SetIdentity();
    ExpectMatrixNear(identity, camera.GetWorldToCameraMatrix() * camera.GetCameraToWorldMatrix());
}

TEST_F(CameraSettings, SavedMatricesComeBackWithTheirImplicitFlags)
{
    Camera& camera = MakeCamera("Camera");
    Camera::MatrixState state;
    camera.SaveMatrixState(state);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(1, 2, 3));
    camera.SetWorldToCameraMatrix(view);
    camera.RestoreMatrixState(state);
    // Moving the transform after the restore tests the flag and not just the matrix: a view still
    // marked as set would ignore the move. For a camera at z = 4 looking down -z, view z is 4 - z,
    // hence the 4 in the translation column.
    camera.GetGameObject().QueryTransform()->SetPosition(Vector3f(0, 0, 4));
    EXPECT_NEAR(4.0f, camera.GetWorldToCameraMatrix().Get(2, 3), kTolerance) << "derived again after the restore";
}
}  // namespace
