// Per-object light lists: the lights each visible node gets, ranked by
// importance with the render-mode bonus and the shadowed sun's weight,
// mixed lights kept off lightmapped and probe-lit renderers, the job
// estimate, and the
// same lists from a queue without workers and from one with several.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/PerObjectLightCulling.h"
#include "Runtime/Threading/JobScheduling.h"
#include "Tests/Runtime/Camera/SceneTestRenderer.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

namespace
{
class LightmappedRenderer : public SceneTestRenderer
{
public:
    using SceneTestRenderer::SceneTestRenderer;
    // Sets the inherited index directly, so a test can have a lightmapped renderer without any
    // baked data.
    void SetLightmapIndex(uint16_t index) { m_LightmapIndex = index; }
};

class PerObjectLightLists : public testing::Test
{
protected:
    // The result refers to an element of the set's array and may dangle once another light is
    // added, so callers use it at once.
    VisibleLight& AddPointLight(const Vector3f& position, float intensity, int32_t renderMode = 0)
    {
        Light& light = m_Lights.emplace_back(kMemBaseObjectId, kCreateAndRegister);
        light.Reset();
        // The range is set on the light and on its visible record, which keeps the two in
        // agreement.
        light.SetRange(10.0f);
        VisibleLight& visible = m_Set.lights.emplace_back();
        visible.light = &light;
        visible.type = kLightPoint;
        visible.renderMode = renderMode;
        visible.position[0] = position.x;
        visible.position[1] = position.y;
        visible.position[2] = position.z;
        visible.range = 10.0f;
        // The intensity goes straight in as the base importance; Cull works from this record.
        visible.baseImportance = intensity;
        return visible;
    }

    // The node keeps the renderer's address, so the renderer must live until the last Cull that
    // uses the node. The world box, local box and matrix describe the same placement, a box of
    // half size 0.5 moved to the centre.
    void AddNode(LightmappedRenderer& renderer, const Vector3f& center)
    {
        VisibleNode& node = m_Nodes.emplace_back();
        node.renderer = &renderer;
        node.transformInfo.worldAABB = AABB{center, Vector3f(0.5f, 0.5f, 0.5f)};
        node.transformInfo.localAABB = AABB{Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)};
        node.transformInfo.worldMatrix.SetTranslate(center);
    }

    void Cull(const PerObjectLightFacts& facts = PerObjectLightFacts())
    {
        JobFence fence;
        CullPerObjectLights(fence, facts, m_Nodes.data(), static_cast<int>(m_Nodes.size()), m_Set, m_Lists);
        // The culling may run in jobs that read the nodes and the set and write the lists. Waiting
        // here makes it valid to read the lists and to change the inputs again.
        SyncJobFence(fence);
    }

    // The lists of all nodes share one array: node n owns the entries from offsets[n] up to, but
    // not including, offsets[n + 1]. An empty list has two equal offsets.
    std::vector<int> LightsOf(int node) const
    {
        std::vector<int> lights;
        for (int32_t k = m_Lists.offsets[static_cast<size_t>(node)]; k < m_Lists.offsets[static_cast<size_t>(node) + 1];
             ++k)
            lights.push_back(m_Lists.entries[static_cast<size_t>(k)].lightIndex);
        return lights;
    }

    std::deque<Light> m_Lights;
    VisibleLightSet m_Set;
    std::vector<VisibleNode> m_Nodes;
    PerObjectLights m_Lists;
};

TEST_F(PerObjectLightLists, NoVisibleLightsScheduleNothing)
{
    LightmappedRenderer renderer;
    AddNode(renderer, Vector3f(0, 0, 0));
    JobFence fence;
    CullPerObjectLights(fence, PerObjectLightFacts(), m_Nodes.data(), 1, m_Set, m_Lists);
    // No job group was made, so this fence needs no wait.
    EXPECT_EQ(nullptr, fence.group);
    EXPECT_TRUE(m_Lists.entries.empty());
    EXPECT_TRUE(m_Lists.offsets.empty());
}

TEST_F(PerObjectLightLists, TheJobEstimateCountsLightNodePairsIn64Bits)
{
    EXPECT_EQ(1, EstimatePerObjectLightJobs(3, 100));
    EXPECT_EQ(2, EstimatePerObjectLightJobs(3, 167));
    EXPECT_EQ(20000000, EstimatePerObjectLightJobs(100000, 100000));
}

TEST_F(PerObjectLightLists, NodesGetTheLightsThatReachThemRankedWithTheBonus)
{
    AddPointLight(Vector3f(0, 0, 0), 1.0f);
    // The highest base importance of the three near lights, yet it must rank last because of its
    // render mode.
    AddPointLight(Vector3f(0, 0, 1), 5.0f, kLightRenderModeNotImportant);
    AddPointLight(Vector3f(0, 0, 2), 0.5f, kLightRenderModeImportant);
    // With a range of 10 this light reaches neither the node at 0 nor the one at 100, whatever its
    // intensity.
    AddPointLight(Vector3f(50, 0, 0), 100.0f);
    LightmappedRenderer near;
    LightmappedRenderer far;
    AddNode(near, Vector3f(0, 0, 0));
    AddNode(far, Vector3f(100, 0, 0));
    Cull();
    // Two nodes need three offsets, the last one closing the second list.
    ASSERT_EQ(3u, m_Lists.offsets.size());
    EXPECT_EQ((std::vector<int>{2, 0, 1}), LightsOf(0));
    EXPECT_TRUE(LightsOf(1).empty());
    // The light is 2 away with a range of 10, so the divisor is 1 + 25 × 4 / 100 = 2 and the
    // importance 1000 + 0.25. The distance runs to the centre of the box, not to its nearest side.
    EXPECT_NEAR(1000.0f + 0.5f / (1.0f + 25.0f * 4.0f / 100.0f), m_Lists.entries[0].importance, 1e-3f);
    EXPECT_EQ(0, m_Lists.litByOffScreenLights[0]);
}

TEST_F(PerObjectLightLists, MixedLightsAreMissingOnlyFromLightmappedRenderers)
{
    AddPointLight(Vector3f(0, 0, 0), 1.0f).bakeState = 1;
    AddPointLight(Vector3f(0, 0, 1), 1.0f);
    LightmappedRenderer lightmapped;
    // Index 0 is a real lightmap, so it already makes the renderer lightmapped; the other renderer
    // keeps its default.
    lightmapped.SetLightmapIndex(0);
    LightmappedRenderer dynamic;
    AddNode(lightmapped, Vector3f(0, 0, 0));
    AddNode(dynamic, Vector3f(0, 0, 0));
    Cull();
    EXPECT_EQ((std::vector<int>{1}), LightsOf(0));
    EXPECT_EQ(2u, LightsOf(1).size());
}

// A probe-lit renderer's probes hold the mixed lights, so the cull leaves
// them out where the scene has the probes its usage reads, on every path
// but the vertex-lit one; the scene's probes come from the camera services.
TEST_F(PerObjectLightLists, MixedLightsAreMissingFromProbeLitRenderersWhereTheSceneHasProbes)
{
    // Static, so that the lambda below can read them without capturing anything.
    static bool s_Tetrahedra;
    static bool s_Probes;
    // The camera services are global; the saved copy is put back after the last case.
    const CameraServices saved = GetCameraServices();
    struct Case
    {
        const char* name;
        bool servicesKnowProbes;
        bool tetrahedra;
        bool probes;
        int usage;
        int renderingPath;
        bool mixedKept;
    };
    // Mixed lights are left out only if the probes the usage needs exist: tetrahedra for usage 1,
    // probes for usage 2. Two cases offer just the wrong kind, and their mixed light must stay.
    const Case cases[] = {
        {"tetrahedra for usage 1, forward", true, true, false, 1, Camera::kRenderPathForward, false},
        {"probes for usage 2, deferred", true, false, true, 2, Camera::kRenderPathDeferred, false},
        {"usage 1 without tetrahedra", true, false, true, 1, Camera::kRenderPathForward, true},
        {"usage 2 without probes", true, true, false, 2, Camera::kRenderPathForward, true},
        {"no probe usage", true, true, true, 0, Camera::kRenderPathForward, true},
        {"the vertex-lit path", true, true, true, 1, Camera::kRenderPathVertex, true},
        {"services that know no probes", false, true, true, 1, Camera::kRenderPathForward, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_Tetrahedra = c.tetrahedra;
        s_Probes = c.probes;
        CameraServices services;
        // In the last case the callback stays unset. Both statics are true there, but nothing
        // reports them, so the mixed light is kept.
        if (c.servicesKnowProbes)
            services.sceneLightProbeFacts = [](bool* hasTetrahedra, bool* hasProbes) {
                *hasTetrahedra = s_Tetrahedra;
                *hasProbes = s_Probes;
            };
        SetCameraServices(services);
        m_Set.lights.clear();
        // The old node points to a renderer that ended with the previous pass of the loop, so it
        // must go before the next Cull.
        m_Nodes.clear();
        AddPointLight(Vector3f(0, 0, 0), 1.0f).bakeState = 1;
        AddPointLight(Vector3f(0, 0, 1), 1.0f);
        LightmappedRenderer probeLit;
        probeLit.SetLightProbeUsage(c.usage);
        AddNode(probeLit, Vector3f(0, 0, 0));
        Cull(GetPerObjectLightFacts(c.renderingPath));
        EXPECT_EQ(c.mixedKept ? 2u : 1u, LightsOf(0).size());
    }
    SetCameraServices(saved);
}

TEST_F(PerObjectLightLists, ManyNodesSplitIntoBlocksJoinInNodeOrder)
{
    // Lights at 0, 8 and 16 with a range of 10 leave the nodes towards 39 without any light, so
    // empty lists are part of what has to be joined.
    for (int i = 0; i < 3; ++i)
        AddPointLight(Vector3f(static_cast<float>(i * 8), 0, 0), 1.0f + static_cast<float>(i));
    // A deque, because the nodes keep the addresses of renderers while more are being added.
    std::deque<LightmappedRenderer> renderers;
    // 3 lights and 2000 nodes make 6000 pairs, an estimate of 12 jobs. The positions repeat after
    // 40 nodes.
    for (int i = 0; i < 2000; ++i)
        AddNode(renderers.emplace_back(), Vector3f(static_cast<float>(i % 40), 0, 0));
    Cull();
    ASSERT_EQ(2001u, m_Lists.offsets.size());
    // The last offset closes the last list, so it must equal the total number of entries.
    EXPECT_EQ(static_cast<int32_t>(m_Lists.entries.size()), m_Lists.offsets.back());
    // Each node's list is the one it gets when culled on its own.
    for (int i = 0; i < 40; ++i)
    {
        PerObjectLights alone;
        JobFence fence;
        CullPerObjectLights(fence, PerObjectLightFacts(), &m_Nodes[static_cast<size_t>(i)], 1, m_Set, alone);
        SyncJobFence(fence);
        std::vector<int> expected;
        for (const ObjectLightEntry& entry : alone.entries)
            expected.push_back(entry.lightIndex);
        EXPECT_EQ(expected, LightsOf(i)) << i;
        // 1960 is 49 × 40, so this node stands at the same place as node i but near the end of the
        // array. A block joined with a wrong offset would show here.
        EXPECT_EQ(expected, LightsOf(i + 1960)) << i;
    }
}
TEST_F(PerObjectLightLists, AShadowedDirectionalLightWeighsSixteenTimesItsBase)
{
    // The unshadowed sun is added first, so the shadowed one can lead the list only by its weight:
    // 0.5 × 16 = 8.
    for (int shadowType : {kLightShadowsNone, kLightShadowsNone + 1})
    {
        VisibleLight& sun = m_Set.lights.emplace_back();
        sun.type = kLightDirectional;
        sun.baseImportance = 0.5f;
        sun.shadowType = shadowType;
    }
    LightmappedRenderer renderer;
    AddNode(renderer, Vector3f(3, 0, 0));
    Cull();
    ASSERT_EQ(2u, m_Lists.entries.size());
    EXPECT_EQ(1, m_Lists.entries[0].lightIndex);
    EXPECT_FLOAT_EQ(8.0f, m_Lists.entries[0].importance);
    EXPECT_FLOAT_EQ(0.5f, m_Lists.entries[1].importance);
}

// Many nodes among many lights, several of them of equal importance.
class PerObjectLightListsWorkers : public PerObjectLightLists
{
protected:
    void SetUp() override
    {
        // The fixed seed makes a failure repeatable from one run to the next.
        std::mt19937 random(70);
        std::uniform_real_distribution<float> position(-40.0f, 40.0f);
        Vector3f at(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < 16; ++i)
        {
            // Pairs of lights at one place and of one brightness tie.
            if (i % 2 == 0)
                at = Vector3f(position(random), 0.0f, position(random));
            // The integer division gives both lights of a pair one brightness. Lights 0, 5, 10 and
            // 15 are important and outrank their partners, so the ties come from the other four
            // pairs.
            AddPointLight(at, 1.0f + static_cast<float>(i / 2), i % 5 == 0 ? kLightRenderModeImportant : 0);
        }
        // The directional light has no position and reaches all nodes, so no list is empty.
        VisibleLight& sun = m_Set.lights.emplace_back();
        sun.type = kLightDirectional;
        sun.baseImportance = 0.25f;
        // With 17 lights this makes 51,000 pairs, enough by the estimate for 102 jobs to share
        // among the workers.
        for (int i = 0; i < 3000; ++i)
            AddNode(m_Renderers.emplace_back(), Vector3f(position(random), 0.0f, position(random)));
    }

    // The lists with the entries of equal importance put in light order.
    PerObjectLights CullWith(int workers)
    {
        // The queue lasts for this call alone. Cull waits for its jobs, so none are left when the
        // queue goes away.
        ScopedJobQueue queue(workers);
        Cull();
        PerObjectLights lists = m_Lists;
        // Sorting stays within each node's own range, so the offsets remain valid. Writing the
        // test as node + 1 also avoids the wrap-around that size() − 1 would have on an empty
        // array.
        for (size_t node = 0; node + 1 < lists.offsets.size(); ++node)
            std::stable_sort(
                lists.entries.begin() + lists.offsets[node], lists.entries.begin() + lists.offsets[node + 1],
                [](const ObjectLightEntry& a, const ObjectLightEntry& b) {
                    // Entries of equal importance have no promised order, so the light index
                    // decides between them; otherwise a harmless swap would count as a difference.
                    return a.importance > b.importance || (a.importance == b.importance && a.lightIndex < b.lightIndex);
                });
        return lists;
    }

    std::deque<LightmappedRenderer> m_Renderers;
};

TEST_F(PerObjectLightListsWorkers, TheListsAreTheSameFromNoWorkersAndFromSeveral)
{
    const PerObjectLights alone = CullWith(0);
    const PerObjectLights shared = CullWith(4);
    ASSERT_EQ(alone.offsets, shared.offsets);
    ASSERT_EQ(alone.entries.size(), shared.entries.size());
    // The sun alone gives one entry per node, so a larger total shows that point lights were found
    // as well.
    EXPECT_GT(alone.entries.size(), m_Nodes.size());
    for (size_t k = 0; k < alone.entries.size(); ++k)
    {
        EXPECT_EQ(alone.entries[k].lightIndex, shared.entries[k].lightIndex) << k;
        // Compared exactly: the importance of a light for a node must not depend on how the nodes
        // were split into jobs.
        EXPECT_EQ(alone.entries[k].importance, shared.entries[k].importance) << k;
    }
    EXPECT_EQ(alone.litByOffScreenLights, shared.litByOffScreenLights);
}
}  // namespace
