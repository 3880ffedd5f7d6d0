// Shadow-caster culling: which renderers may cast into a light's shadow map
// (casting, lightmapped, layer and the camera's layer distances), the point
// light's sphere and the spot light's frustum filters, the nodes selected
// in the caster planes, and the shadow-range test.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/ScreenProjection.h"
#include "Runtime/Lighting/ShadowCasterCulling.h"
#include "Tests/Runtime/Camera/SceneTestRenderer.h"

namespace
{
constexpr int kLayer = 3;
constexpr int kLightmapped = 0;
constexpr int kStaticLightmap = 0;

// Nodes of renderers at the given centres, on one layer: world boxes of
// that half size about a renderer whose own box is its centre point.
class ShadowCasters : public testing::Test
{
protected:
    void Place(std::initializer_list<Vector3f> centres, float halfSize = 0.5f)
    {
        for (const Vector3f& centre : centres)
        {
            const AABB box{centre, Vector3f(halfSize, halfSize, halfSize)};
            m_Renderers.push_back(std::make_unique<SceneTestRenderer>(box, kLayer));
            m_Renderers.back()->GetWorldAABB();
            RendererSceneNode& node = m_Nodes.emplace_back();
            node.renderer = m_Renderers.back().get();
            node.layer = kLayer;
            m_Bounds.push_back(box);
        }
        m_Query.camera = &m_Camera;
    }

    std::vector<int> Kept(int (*filter)(int*, int, const RendererSceneNode*, const AABB*, const ShadowCasterQuery&))
    {
        std::vector<int> list;
        for (int i = 0; i < static_cast<int>(m_Nodes.size()); ++i)
            list.push_back(i);
        list.resize(static_cast<size_t>(
            filter(list.data(), static_cast<int>(list.size()), m_Nodes.data(), m_Bounds.data(), m_Query)));
        return list;
    }

    std::vector<std::unique_ptr<SceneTestRenderer>> m_Renderers;
    std::vector<RendererSceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
    ShadowCullInfo m_Camera;
    ShadowCasterQuery m_Query;
};

TEST_F(ShadowCasters, ACasterCastsIsInTheLayerMaskAndWithinItsLayerDistance)
{
    // The camera at the origin looks down +z.
    Place({Vector3f(0, 0, 5), Vector3f(0, 0, 9), Vector3f(0, 0, 11), Vector3f(0, 0, 40)});
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), Kept(&FilterShadowCasters));

    m_Renderers[0]->SetCastShadows(0);
    m_Renderers[1]->SetLightmapIndexInt(kLightmapped, kStaticLightmap);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Kept(&FilterShadowCasters));
    m_Query.excludeLightmapped = true;
    EXPECT_EQ((std::vector<int>{2, 3}), Kept(&FilterShadowCasters));
    m_Query.layerMask = ~(1u << kLayer);
    EXPECT_TRUE(Kept(&FilterShadowCasters).empty());

    m_Query.layerMask = ~0u;
    m_Query.excludeLightmapped = false;
    m_Renderers[0]->SetCastShadows(1);
    struct Case
    {
        bool spherical;
        float distance;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {true, 10.0f, {0, 1}},      {false, 10.0f, {0, 1}},      {false, 11.0f, {0, 1, 2}},
        {true, 0.0f, {0, 1, 2, 3}}, {false, 0.0f, {0, 1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        m_Camera.layerCullSpherical = c.spherical;
        m_Camera.layerCullDistances[kLayer] = c.distance;
        EXPECT_EQ(c.kept, Kept(&FilterShadowCasters)) << c.spherical << " " << c.distance;
    }
}

TEST_F(ShadowCasters, APointLightsCastersTouchItsSphere)
{
    Place({Vector3f(0, 0, 0), Vector3f(4.4f, 0, 0), Vector3f(5.6f, 0, 0), Vector3f(0, 0, 20)});
    m_Query.lightSphere = Sphere{Vector3f(0, 0, 0), 5.0f};
    EXPECT_EQ((std::vector<int>{0, 1}), Kept(&FilterShadowCastersInSphere));
}

TEST_F(ShadowCasters, ASpotLightsCastersReachIntoItsFrustum)
{
    // The spot light at the origin shines down +z with a 60 degree cone.
    Place({Vector3f(0, 0, 5), Vector3f(0, 0, -5), Vector3f(10, 0, 5), Vector3f(0, 0, 30)});
    // Its world box reaches into the cone, the renderer itself does not.
    Place({Vector3f(6, 0, 5)}, 4.0f);
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.1f, 20.0f);
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    m_Query.lightProjection = projection * flip;
    m_Query.worldToLight.SetIdentity();
    ExtractProjectionPlanes(m_Query.lightProjection * m_Query.worldToLight, m_Query.lightPlanes);
    EXPECT_EQ((std::vector<int>{0}), Kept(&FilterShadowCastersInLightFrustum));
}

TEST(ShadowCasterNodes, TheCasterPlanesSelectNodesOfTheirRange)
{
    SceneCullingParameters parameters;
    const Plane planes[2] = {{Vector3f(1, 0, 0), 0.0f}, {Vector3f(-1, 0, 0), 10.0f}};
    parameters.SetCullingPlanes(planes, 2);
    const AABB bounds[5] = {{Vector3f(-3, 0, 0), Vector3f(1, 1, 1)},
                            {Vector3f(5, 0, 0), Vector3f(1, 1, 1)},
                            {Vector3f(10.5f, 0, 0), Vector3f(1, 1, 1)},
                            {Vector3f(12, 0, 0), Vector3f(1, 1, 1)},
                            {Vector3f(2, 0, 0), Vector3f(1, 1, 1)}};
    int list[5] = {};
    ASSERT_EQ(2, SelectNodesInFrustumRange(list, parameters, bounds, 1, 4));
    EXPECT_EQ(1, list[0]);
    EXPECT_EQ(2, list[1]);
}

TEST(ShadowRange, TheSphereWhenThereIsOneElseTheShadowDistancePlane)
{
    ShadowCullInfo camera;
    // The sixth plane faces the camera from 20 ahead.
    camera.shadowCullPlanes[5] = Plane{Vector3f(0, 0, -1), 20.0f};
    const AABB nearBox{Vector3f(0, 0, 10), Vector3f(1, 1, 1)};
    const AABB farBox{Vector3f(0, 0, 30), Vector3f(1, 1, 1)};
    EXPECT_TRUE(IsInShadowRange(camera, nearBox));
    EXPECT_FALSE(IsInShadowRange(camera, farBox));

    camera.hasShadowCullSphere = true;
    camera.shadowCullSphere = Sphere{Vector3f(0, 0, 30), 2.0f};
    EXPECT_FALSE(IsInShadowRange(camera, nearBox));
    EXPECT_TRUE(IsInShadowRange(camera, farBox));
    EXPECT_TRUE(IsInShadowRange(camera, AABB{Vector3f(0, 0, 27.5f), Vector3f(1, 1, 1)}));
    EXPECT_FALSE(IsInShadowRange(camera, AABB{Vector3f(0, 0, 26.5f), Vector3f(1, 1, 1)}));
}
}  // namespace
