// Directional shadow cascades and the shadow record a camera's cull builds:
// the split distances (three cascades drawn as one), the stable-fit sphere,
// the texel snapping that keeps a world point on its texel while the camera
// moves, cascades that cannot be fitted, the caster masks, and the caster
// planes of a light against the shadowed part of the view.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/ScreenProjection.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ShadowCascades.h"
#include "Runtime/Lighting/ShadowCasterCulling.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Tests/Runtime/Camera/Cameras/CameraFixture.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
constexpr float kCascadeTolerance = 1e-4f;
constexpr int kCascadeQualitySettingsSlot = 11;

class ShadowCascades : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Quality->Reset();
        m_Quality->SetCurrentIndex(QualitySettings::kFantastic);
        Level().shadowDistance = 20.0f;
        SetManagerPtrInContext(kCascadeQualitySettingsSlot, &*m_Quality);
    }
    void TearDown() override
    {
        SetManagerPtrInContext(kCascadeQualitySettingsSlot, nullptr);
        CameraTest::TearDown();
    }
    QualitySetting& Level() { return m_Quality->GetLevels()[QualitySettings::kFantastic]; }

    // A camera at the position looking down +z, its record built as a cull does.
    ShadowCullInfo Record(Camera& camera, const Vector3f& position)
    {
        camera.GetGameObject().QueryTransform()->SetPosition(position);
        ShadowCullInfo info;
        SceneCullingParameters parameters;
        info.Build(camera, parameters, nullptr, -1);
        return info;
    }

    LocalManager<QualitySettings> m_Quality;
};

TEST_F(ShadowCascades, SplitDistancesFollowTheQualitySplitsAndThreeCascadesSplitAsOne)
{
    Level().shadowCascade2Split = 0.25f;
    Level().shadowCascade4Split = Vector3f(0.1f, 0.2f, 0.5f);
    struct Case
    {
        int count;
        float distances[5];
        float fractions[5];
    };
    // Near 1, far 41: the distances are 1 + 40 x the fraction.
    const Case cases[] = {
        {1, {1, 41, -1, -1, -1}, {0, 1, -1, -1, -1}},
        {2, {1, 11, 41, -1, -1}, {0, 0.25f, 1, -1, -1}},
        {3, {1, 41, 41, 41, -1}, {0, 1, 1, 1, -1}},
        {4, {1, 5, 9, 21, 41}, {0, 0.1f, 0.2f, 0.5f, 1}},
    };
    for (const Case& c : cases)
    {
        // What a previous light left in the record must not leak into this one.
        float distances[5] = {-1, -1, -1, -1, -1};
        float fractions[5] = {-1, 0.3f, 0.6f, -1, -1};
        if (c.count != 3)
            fractions[1] = fractions[2] = -1;
        ComputeCascadeSplits(c.count, distances, fractions, 1.0f, 41.0f);
        for (int i = 0; i <= c.count; ++i)
        {
            EXPECT_NEAR(c.distances[i], distances[i], kCascadeTolerance) << c.count << " " << i;
            EXPECT_NEAR(c.fractions[i], fractions[i], kCascadeTolerance) << c.count << " " << i;
        }
    }
}

TEST_F(ShadowCascades, TheStableFitSphereLiesAheadOfTheCameraWithinTheShadowDistance)
{
    Camera& camera = MakeCamera("Shadowed");
    camera.SetFov(60.0f);
    camera.GetGameObject().QueryTransform()->SetPosition(Vector3f(1, 2, 3));
    Vector3f center(7, 7, 7);
    float radius = 7.0f;
    Level().shadowProjection = kShadowProjectionCloseFit;
    EXPECT_FALSE(ComputeShadowCullingSphere(camera, center, radius));
    EXPECT_EQ(7.0f, radius);

    Level().shadowProjection = kShadowProjectionStableFit;
    ASSERT_TRUE(ComputeShadowCullingSphere(camera, center, radius));
    // b = 0.4 x (1 - 60 / 180); the camera looks down +z.
    const float b = 0.4f * (2.0f / 3.0f);
    EXPECT_NEAR(b, GetShadowSphereFactor(camera), kCascadeTolerance);
    EXPECT_NEAR(3.0f + b * 20.0f, center.z, kCascadeTolerance);
    EXPECT_NEAR((1.0f - b) * 20.0f, radius, kCascadeTolerance);

    camera.SetFov(200.0f);
    EXPECT_EQ(0.0f, GetShadowSphereFactor(camera));
    camera.SetOrthographic(true);
    EXPECT_EQ(0.4f, GetShadowSphereFactor(camera));
}

// Fits one cascade of a light shining straight down for the camera at the position.
struct FittedCascade
{
    ShadowCascade cascade;
    Matrix4x4f worldToShadow[kMaxShadowCascades];
};

FittedCascade Fit(ShadowCullInfo info, int count, int projection)
{
    info.cascadeCount = count;
    ComputeCascadeSplits(count, info.splitDistances, info.splitFractions, info.nearPlane, info.shadowDistance);
    CascadeFitInput input;
    input.casterBounds = MinMaxAABB{Vector3f(-10, 0, -10), Vector3f(10, 2, 30)};
    input.receiverBounds = input.casterBounds;
    input.axisX = Vector3f(1, 0, 0);
    input.axisY = Vector3f(0, 0, 1);
    input.axisZ = Vector3f(0, -1, 0);
    input.tileWidth = input.tileHeight = 512;
    input.projection = projection;
    FittedCascade fitted;
    ShadowCascade cascades[kMaxShadowCascades];
    FitCascades(info, input, cascades, fitted.worldToShadow);
    fitted.cascade = cascades[0];
    return fitted;
}

TEST_F(ShadowCascades, StableFitKeepsAWorldPointOnItsTexelWhileTheCameraMoves)
{
    Level().shadowProjection = kShadowProjectionStableFit;
    Camera& camera = MakeCamera("Shadowed");
    const FittedCascade before = Fit(Record(camera, Vector3f(0, 1, 0)), 1, kShadowProjectionStableFit);
    ASSERT_TRUE(before.cascade.valid);
    const float texel = before.cascade.texelWidth;
    ASSERT_GT(texel, 0.0f);
    const Vector3f point(0.37f, 0.0f, 5.21f);
    for (const float step : {0.1f, 0.45f, 0.9f})
    {
        const FittedCascade after = Fit(Record(camera, Vector3f(step * texel, 1, 0)), 1, kShadowProjectionStableFit);
        ASSERT_TRUE(after.cascade.valid);
        EXPECT_NEAR(texel, after.cascade.texelWidth, kCascadeTolerance);
        // In texels of the tile, the point moves by whole texels only.
        const float u0 = before.worldToShadow[0].MultiplyPoint3(point).x * 512.0f;
        const float u1 = after.worldToShadow[0].MultiplyPoint3(point).x * 512.0f;
        EXPECT_NEAR(0.0f, std::fabs(u1 - u0) - std::round(std::fabs(u1 - u0)), 1e-2f) << step;
    }
}

TEST_F(ShadowCascades, AShadowDistanceAtTheNearPlaneLeavesEveryCascadeUnfitted)
{
    Camera& camera = MakeCamera("Shadowed");
    Level().shadowDistance = camera.GetNear();
    for (const int projection : {kShadowProjectionCloseFit, kShadowProjectionStableFit})
    {
        const FittedCascade fitted = Fit(Record(camera, Vector3f(0, 1, 0)), 1, projection);
        EXPECT_FALSE(fitted.cascade.valid) << projection;
    }
}

TEST_F(ShadowCascades, CloseFitWithoutReceiversInTheSliceIsUnfitted)
{
    Level().shadowProjection = kShadowProjectionCloseFit;
    Camera& camera = MakeCamera("Shadowed");
    ShadowCullInfo info = Record(camera, Vector3f(0, 1, 0));
    info.cascadeCount = 1;
    ComputeCascadeSplits(1, info.splitDistances, info.splitFractions, info.nearPlane, info.shadowDistance);
    CascadeFitInput input;
    // Far behind the camera.
    input.receiverBounds = MinMaxAABB{Vector3f(-1, 0, -52), Vector3f(1, 1, -50)};
    input.casterBounds = input.receiverBounds;
    input.axisZ = Vector3f(0, -1, 0);
    input.axisY = Vector3f(0, 0, 1);
    input.tileWidth = input.tileHeight = 256;
    ShadowCascade cascades[kMaxShadowCascades];
    Matrix4x4f outputs[kMaxShadowCascades];
    FitCascades(info, input, cascades, outputs);
    EXPECT_FALSE(cascades[0].valid);
    input.receiverBounds = MinMaxAABB{Vector3f(-1, 0, 4), Vector3f(1, 1, 6)};
    FitCascades(info, input, cascades, outputs);
    EXPECT_TRUE(cascades[0].valid);
}

TEST_F(ShadowCascades, CastersKeepTheCascadesTheyReach)
{
    Level().shadowProjection = kShadowProjectionStableFit;
    Camera& camera = MakeCamera("Shadowed");
    ShadowCullInfo info = Record(camera, Vector3f(0, 1, 0));
    ShadowCascade cascades[kMaxShadowCascades];
    for (int i = 0; i < 2; ++i)
    {
        cascades[i].valid = true;
        cascades[i].cascadeNear = i == 0 ? info.nearPlane : 5.0f;
        cascades[i].cascadeFar = i == 0 ? 5.0f : 20.0f;
    }
    // The two spheres: near the camera and further along its view.
    info.cascadeSpheres[0] = Vector4f(0, 1, 2, 9);
    info.cascadeSpheres[1] = Vector4f(0, 1, 12, 64);
    const AABB nearBox{Vector3f(0, 0, 2), Vector3f(0.5f, 0.5f, 0.5f)};
    const AABB farBox{Vector3f(0, 0, 15), Vector3f(0.5f, 0.5f, 0.5f)};
    const AABB outside{Vector3f(40, 0, 10), Vector3f(0.5f, 0.5f, 0.5f)};
    ShadowCaster casters[3];
    casters[0].bounds = &nearBox;
    casters[1].bounds = &farBox;
    casters[2].bounds = &outside;
    Matrix4x4f rotation;
    rotation.SetBasis(Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0));
    ComputeCascadeMasks(casters, 3, cascades, 2, rotation, Vector3f(0, -1, 0), info, kShadowProjectionStableFit);
    EXPECT_EQ(1, casters[0].cascadeMask & 1);
    EXPECT_EQ(2, casters[1].cascadeMask);
    EXPECT_EQ(0, casters[2].cascadeMask);

    // Close fit with one cascade leaves the masks alone.
    casters[2].cascadeMask = 1;
    ComputeCascadeMasks(casters, 3, cascades, 1, rotation, Vector3f(0, -1, 0), info, kShadowProjectionCloseFit);
    EXPECT_EQ(1, casters[2].cascadeMask);
}

TEST_F(ShadowCascades, TheRecordHoldsTheShadowRangeOfTheView)
{
    Camera& camera = MakeCamera("Shadowed");
    const ShadowCullInfo info = Record(camera, Vector3f(0, 0, 0));
    EXPECT_EQ(&camera, info.camera);
    EXPECT_NEAR(1.0f, info.viewDirection.z, kCascadeTolerance);
    EXPECT_EQ(20.0f, info.shadowDistance);
    EXPECT_NEAR(20.0f / camera.GetFar(), info.shadowDistanceOverFar, kCascadeTolerance);
    // The far plane lies at the shadow distance, the near plane at the camera's.
    const Plane& farPlane = info.shadowCullPlanes[kFrustumPlaneFar];
    EXPECT_NEAR(0.0f, farPlane.GetDistanceToPoint(Vector3f(0, 0, 20)), kCascadeTolerance);
    EXPECT_NEAR(0.0f, info.shadowCullPlanes[kFrustumPlaneNear].GetDistanceToPoint(Vector3f(0, 0, camera.GetNear())),
                kCascadeTolerance);
    EXPECT_EQ(info.shadowCullPlanes[kFrustumPlaneFar].distance, info.casterTestPlanes[kFrustumPlaneFar].distance);
    EXPECT_EQ(Level().shadowProjection == kShadowProjectionStableFit, info.hasShadowCullSphere);
}

// The caster planes of a perspective camera at the origin looking down -z
// (near 1, far 10).
class CasterPlanes : public testing::Test
{
protected:
    void SetUp() override
    {
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 1.0f, 10.0f);
        m_WorldToClip = projection;
        ExtractProjectionPlanes(m_WorldToClip, m_Frustum);
        InvertMatrix4x4Full(m_WorldToClip, m_ClipToWorld);
    }
    ShadowCasterPlanes Planes(int type, const Vector3f& light, const bool skip[kFrustumPlaneCount] = nullptr)
    {
        const bool none[kFrustumPlaneCount] = {};
        ShadowCasterPlanes out;
        CalculateShadowCasterCullingPlanes(false, m_Frustum, m_ClipToWorld, Vector3f(0, 0, 0), type, light,
                                           skip != nullptr ? skip : none, 1.0f, 1.0f, out);
        return out;
    }
    static bool Holds(const ShadowCasterPlanes& planes, const Vector3f& point)
    {
        for (int i = 0; i < planes.count; ++i)
            if (planes.planes[i].GetDistanceToPoint(point) < -kCascadeTolerance)
                return false;
        return true;
    }

    Matrix4x4f m_WorldToClip;
    Matrix4x4f m_ClipToWorld;
    Plane m_Frustum[kFrustumPlaneCount];
};

TEST_F(CasterPlanes, ALightInsideTheFrustumGivesItsSixPlanesAndNoEdges)
{
    const ShadowCasterPlanes planes = Planes(kLightPoint, Vector3f(0, 0, -5));
    EXPECT_EQ(kFrustumPlaneCount, planes.count);
    EXPECT_TRUE(Holds(planes, Vector3f(0, 0, -5)));
}

TEST_F(CasterPlanes, ADirectionalLightAlongTheViewGivesTheFarPlaneAndNoSideEdges)
{
    const Vector3f light(0, 0, -1);
    const ShadowCasterPlanes planes = Planes(kLightDirectional, light);
    // Only the far plane faces a light shining along the view. Every side
    // pair faces it the same way, so no side edge is added; the far plane's
    // edges give the four planes along the light.
    ASSERT_EQ(5, planes.count);
    EXPECT_NEAR(1.0f, planes.planes[0].normal.z, kCascadeTolerance);
    for (int i = 1; i < planes.count; ++i)
        EXPECT_NEAR(0.0f, Dot(planes.planes[i].normal, light), kCascadeTolerance) << i;
}

TEST_F(CasterPlanes, ALightOutsideAddsSilhouetteEdgesThatKeepTheLight)
{
    // A point light above the frustum: casters between it and the view stay in.
    const ShadowCasterPlanes planes = Planes(kLightPoint, Vector3f(0, 20, -5));
    EXPECT_GT(planes.count, 0);
    EXPECT_LE(planes.count, kMaxShadowCasterPlanes);
    EXPECT_TRUE(Holds(planes, Vector3f(0, 10, -5)));
    EXPECT_TRUE(Holds(planes, Vector3f(0, 0, -5)));
    EXPECT_FALSE(Holds(planes, Vector3f(0, -20, -5)));
}

TEST_F(CasterPlanes, ALightOnTheEdgeLinesGivesNoPlaneForThoseEdges)
{
    // The camera's position lies on every side plane, so on every side edge
    // line: the sides and the far plane face it, and no edge plane is added.
    const ShadowCasterPlanes planes = Planes(kLightPoint, Vector3f(0, 0, 0));
    ASSERT_EQ(5, planes.count);
    const int expected[5] = {kFrustumPlaneLeft, kFrustumPlaneRight, kFrustumPlaneBottom, kFrustumPlaneTop,
                             kFrustumPlaneFar};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(0.0f, Magnitude(planes.planes[i].normal - m_Frustum[expected[i]].normal), kCascadeTolerance) << i;
        EXPECT_NEAR(m_Frustum[expected[i]].distance, planes.planes[i].distance, 0.011f) << i;
    }
}

TEST_F(CasterPlanes, LightsFarOffKeepTheViewWithinTenPlanes)
{
    // Far off to one corner: many planes face the light and many edges are silhouettes.
    for (const Vector3f& light : {Vector3f(50, 50, 50), Vector3f(-40, 30, 60), Vector3f(30, -45, -70)})
    {
        const ShadowCasterPlanes planes = Planes(kLightPoint, light);
        EXPECT_LE(planes.count, kMaxShadowCasterPlanes);
        EXPECT_TRUE(Holds(planes, Vector3f(0, 0, -5)));
    }
    // Skipped planes add no plane and no edge of their own.
    bool skip[kFrustumPlaneCount] = {false, false, false, false, false, true};
    EXPECT_EQ(0, Planes(kLightDirectional, Vector3f(0, 0, -1), skip).count);
}
}  // namespace
