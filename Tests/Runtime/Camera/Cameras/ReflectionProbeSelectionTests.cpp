// Per-renderer probe selection: the default slots without probes, the order
// of importance, overlap and distance, the blend weights of nested, partial
// and touching boxes, box projection and anchors; and the per-frame data.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Lighting/ReflectionProbe.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Support/GameObjectScene.h"

namespace
{
// Checks which two probe slots and which blend weight a renderer gets for given probe boxes,
// usages and anchors. The fixture installs services that turn a texture ID into a device ID by
// adding a fixed offset, so a test names a probe by its texture and recognises it in the result.
// Tests place probes with MakeProbe and then call Select, which rebuilds the manager's per-frame
// data before it asks for the slots. The shared renderer box has a volume of 8, which makes the
// expected weights plain fractions of 8.
constexpr int32_t kSelectionBlackCube = 7;
constexpr int32_t kSelectionDeviceOffset = 1000;
// The overlap volume that a merely touching box counts with instead of zero. Over the renderer's
// volume of 8 it gives a weight of 0.00000125.
constexpr float kMinimumWeight = 0.00001f;

class ProbeSelection : public GameObjectScene
{
protected:
    void SetUp() override
    {
        ReflectionProbeServices services;
        services.blackCube = [] { return kSelectionBlackCube; };
        // A texture's device texture is its instance ID plus an offset.
        services.textureInfo = [](int32_t texture, ProbeTextureInfo& info) {
            info.textureID = texture + kSelectionDeviceOffset;
            info.usageMode = 0;
            return true;
        };
        SetReflectionProbeServices(services);
        // Destroying before creating gives each test a fresh manager, so a default reflection set
        // by one test does not carry over into the next.
        DestroyReflectionProbes();
        CreateReflectionProbes();
    }
    // The scene goes down while the probe services are still installed; only then do empty
    // services replace the lambdas of SetUp.
    void TearDown() override
    {
        GameObjectScene::TearDown();
        SetReflectionProbeServices(ReflectionProbeServices());
    }

    // A baked cube probe whose texture is `texture`, box centred on the probe.
    ReflectionProbe& MakeProbe(int32_t texture, const Vector3f& position, const Vector3f& size, int importance = 1)
    {
        Moxel::GameObject& gameObject = Make("Probe");
        gameObject.QueryTransform()->SetPosition(position);
        TempString error;
        auto* added = static_cast<ReflectionProbe*>(AddComponent(gameObject, ReflectionProbe::kClassID, &error));
        // A failed AddComponent shows as null with its reason in `error`, so this check has to
        // stand before the dereference.
        MOXEL_ASSERT_MSG(added != nullptr, error.c_str());
        ReflectionProbe& probe = *added;
        probe.SetBakedTexture(texture);
        probe.SetBoxSize(size);
        probe.SetImportance(importance);
        return probe;
    }

    // Rebuilds the per-frame data first, so that probes made or changed since the last call take
    // part. A null anchor leaves the renderer's own box in use.
    ReflectionProbeBlendData Select(const AABB& bounds, int usage, const Transform* anchor = nullptr)
    {
        ReflectionProbes& manager = GetReflectionProbes();
        manager.RebuildProbeData();
        ReflectionProbeBlendData out;
        manager.GetProbesForRenderer(bounds, anchor, usage, out);
        return out;
    }

    // Has to apply the same offset as the textureInfo service in SetUp, or the texture comparisons
    // no longer match.
    static int32_t Device(int32_t texture) { return texture + kSelectionDeviceOffset; }

    // A renderer of volume 8 at the origin.
    const AABB m_Renderer{Vector3f(0, 0, 0), Vector3f(1, 1, 1)};
};

TEST_F(ProbeSelection, WithoutProbesARendererGetsTheDefaultSlots)
{
    GetReflectionProbes().SetDefaultReflection(30, 2.0f);
    const ReflectionProbeBlendData defaults = GetReflectionProbes().GetDefaultBlendData();
    // The two ways to the default differ in weight: the default blend data carry 0, while a
    // selection that finds no probe fills both slots with the default and answers 1.
    EXPECT_EQ(0.0f, defaults.blendWeight) << "what a renderer that uses no probes gets";
    EXPECT_EQ(Device(30), defaults.probes[0].textureID);
    EXPECT_TRUE(std::isinf(defaults.probes[0].box.extents.x));
    EXPECT_EQ(Vector4f(2, 0.01f, 0, 0), defaults.probes[0].hdr) << "decoded with the default intensity";
    EXPECT_TRUE(defaults.probes[0] == defaults.probes[1]);

    const ReflectionProbeBlendData out = Select(m_Renderer, kReflectionProbeUsageBlendProbes);
    EXPECT_TRUE(out.probes[0] == defaults.probes[0]);
    EXPECT_TRUE(out.probes[1] == defaults.probes[0]);
    EXPECT_EQ(1.0f, out.blendWeight);

    // Texture ID 0 means no texture. The ID then comes from the blackCube service and still gets
    // the offset: 7 + 1000 = 1007.
    GetReflectionProbes().SetDefaultReflection(0, 1.0f);
    EXPECT_EQ(Device(kSelectionBlackCube), GetReflectionProbes().GetDefaultBlendData().probes[0].textureID)
        << "no default texture shows the black cube";
}

TEST_F(ProbeSelection, ImportanceWinsOverOverlap)
{
    // Probe 1 holds all 8 units of the renderer and probe 2 only 0.5 * 2 * 2 = 2, yet the higher
    // importance puts probe 2 first. The weight is the share of the first slot: 2 / 8 = 0.25.
    MakeProbe(1, Vector3f(0, 0, 0), Vector3f(10, 10, 10), 1);
    // Covers x 0.5 to 1 of the renderer: a quarter of its volume.
    MakeProbe(2, Vector3f(1.5f, 0, 0), Vector3f(2, 10, 10), 2);
    const ReflectionProbeBlendData out = Select(m_Renderer, kReflectionProbeUsageBlendProbes);
    EXPECT_EQ(Device(2), out.probes[0].textureID);
    EXPECT_EQ(Device(1), out.probes[1].textureID);
    EXPECT_FLOAT_EQ(0.25f, out.blendWeight) << "the overlap over the renderer's volume";
}

TEST_F(ProbeSelection, EqualOverlapsGoToTheNearerBoxCentre)
{
    // Both hold the whole renderer and neither holds the other.
    MakeProbe(1, Vector3f(-1, 0, 0), Vector3f(10, 10, 10));
    // The box centres lie 1 and 0.5 away from the renderer's. The nearer probe is made second, so
    // its win cannot come from the adding order.
    MakeProbe(2, Vector3f(0.5f, 0, 0), Vector3f(10, 10, 10));
    const ReflectionProbeBlendData out = Select(m_Renderer, kReflectionProbeUsageBlendProbes);
    EXPECT_EQ(Device(2), out.probes[0].textureID);
    EXPECT_EQ(Device(1), out.probes[1].textureID);
    EXPECT_FLOAT_EQ(0.5f, out.blendWeight) << "8 / (8 + 8)";
}

TEST_F(ProbeSelection, ANestedSecondProbeGivesOneMinusItsShare)
{
    // The overlaps are 8 and 2, so the outer probe comes first. As the second box lies inside it,
    // the weight is 1 - 2 / 8 = 0.75 and not 8 / (8 + 2) = 0.8, the rule for boxes that do not
    // nest.
    MakeProbe(1, Vector3f(0, 0, 0), Vector3f(20, 20, 20));
    // Inside the first, covering a quarter of the renderer.
    MakeProbe(2, Vector3f(1.5f, 0, 0), Vector3f(2, 10, 10));
    const ReflectionProbeBlendData out = Select(m_Renderer, kReflectionProbeUsageBlendProbes);
    EXPECT_EQ(Device(1), out.probes[0].textureID);
    EXPECT_FLOAT_EQ(0.75f, out.blendWeight);
}

TEST_F(ProbeSelection, OneProbeOverHalfTheRendererBlendsByUsage)
{
    // The box spans x 0 to 2 and covers 4 of the renderer's 8 units. Only the usage that includes
    // the default turns this into 4 / 8 = 0.5; for the others the default still fills the second
    // slot, but the weight of 1 gives it no share.
    MakeProbe(1, Vector3f(1, 0, 0), Vector3f(2, 10, 10));
    struct Case
    {
        int usage;
        float weight;
    };
    const Case cases[] = {{kReflectionProbeUsageBlendProbes, 1.0f},
                          {kReflectionProbeUsageBlendProbesAndDefault, 0.5f},
                          {kReflectionProbeUsageSingleProbe, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.usage);
        const ReflectionProbeBlendData out = Select(m_Renderer, c.usage);
        EXPECT_EQ(Device(1), out.probes[0].textureID);
        EXPECT_TRUE(out.probes[1] == GetReflectionProbes().GetDefaultBlendData().probes[0]) << "the default";
        EXPECT_FLOAT_EQ(c.weight, out.blendWeight);
    }
}

TEST_F(ProbeSelection, ABoxThatOnlyTouchesIsSelectedWithTheSmallestWeight)
{
    // Its minimum x is the renderer's maximum x.
    MakeProbe(1, Vector3f(2, 0, 0), Vector3f(2, 2, 2));
    ReflectionProbeBlendData out = Select(m_Renderer, kReflectionProbeUsageBlendProbesAndDefault);
    EXPECT_EQ(Device(1), out.probes[0].textureID);
    EXPECT_FLOAT_EQ(kMinimumWeight / 8.0f, out.blendWeight);

    // With the renderer's maximum x at 0.99 a gap of 0.01 opens, and the result is the same as
    // without probes: weight 1 and the default slot.
    out = Select(AABB{Vector3f(0, 0, 0), Vector3f(0.99f, 1, 1)}, kReflectionProbeUsageBlendProbes);
    EXPECT_EQ(1.0f, out.blendWeight);
    EXPECT_NE(Device(1), out.probes[0].textureID) << "a gap is no overlap";
}

TEST_F(ProbeSelection, BoxProjectionGrowsTheSlotBoxOverTheRenderer)
{
    ReflectionProbe& projected = MakeProbe(1, Vector3f(1, 0, 0), Vector3f(2, 10, 10));
    projected.SetBoxProjection(true);
    ReflectionProbeBlendData out = Select(m_Renderer, kReflectionProbeUsageBlendProbes);
    // The w of a slot's position carries the box projection switch. In y and z the probe's box
    // already holds the renderer, so only x grows: -1 to 2 has centre 0.5 and extent 1.5.
    EXPECT_EQ(1.0f, out.probes[0].position.w);
    EXPECT_EQ(Vector3f(0.5f, 0, 0), out.probes[0].box.center) << "x from -1 (the renderer) to 2 (the probe)";
    EXPECT_EQ(Vector3f(1.5f, 5, 5), out.probes[0].box.extents);

    projected.SetBoxProjection(false);
    out = Select(m_Renderer, kReflectionProbeUsageBlendProbes);
    EXPECT_EQ(Vector3f(1, 0, 0), out.probes[0].box.center);
    EXPECT_EQ(Vector3f(1, 5, 5), out.probes[0].box.extents);
}

TEST_F(ProbeSelection, AnAnchorCarryingAProbeForcesIt)
{
    MakeProbe(1, Vector3f(0, 0, 0), Vector3f(10, 10, 10), 5);
    // This probe neither reaches the renderer nor matches the importance of 5, so only the anchor
    // can bring it in. The weight is 1 even though the usage allows mixing with the default.
    ReflectionProbe& far = MakeProbe(2, Vector3f(50, 0, 0), Vector3f(1, 1, 1));
    const Transform* anchor = far.GetGameObjectPtr()->QueryTransform();
    const ReflectionProbeBlendData out = Select(m_Renderer, kReflectionProbeUsageBlendProbesAndDefault, anchor);
    EXPECT_EQ(Device(2), out.probes[0].textureID);
    EXPECT_EQ(1.0f, out.blendWeight);
}

TEST_F(ProbeSelection, AnAnchorWithoutAProbeMovesTheRendererBox)
{
    MakeProbe(1, Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    MakeProbe(2, Vector3f(20, 0, 0), Vector3f(4, 4, 4));
    Moxel::GameObject& anchorObject = Make("Anchor");
    anchorObject.QueryTransform()->SetPosition(Vector3f(20, 0, 0));
    // The box keeps its extents of 1 and takes the anchor's position, so it spans x 19 to 21,
    // inside the second probe's 18 to 22. Without the anchor it would lie in the first probe.
    const ReflectionProbeBlendData out =
        Select(m_Renderer, kReflectionProbeUsageBlendProbesAndDefault, anchorObject.QueryTransform());
    EXPECT_EQ(Device(2), out.probes[0].textureID);
    EXPECT_FLOAT_EQ(1.0f, out.blendWeight) << "the whole moved box is inside";
}

TEST_F(ProbeSelection, TheDataFollowTheRebuilds)
{
    ReflectionProbe& cube = MakeProbe(1, Vector3f(3, 0, 0), Vector3f(-2, 4, 6));
    cube.SetBoxOffset(Vector3f(0, 1, 0));
    ReflectionProbe& planar = MakeProbe(2, Vector3f(0, 0, 0), Vector3f(10, 10, 10));
    planar.SetType(kReflectionProbeTypePlanar);
    ReflectionProbe& late = MakeProbe(3, Vector3f(0, 0, 0), Vector3f(10, 10, 10));
    ReflectionProbes& manager = GetReflectionProbes();
    EXPECT_EQ(-1, late.GetDataIndex()) << "added since the last rebuild";
    manager.RebuildProbeData();
    ASSERT_EQ(2u, manager.GetCubeBoxes().size()) << "planar probes get no entry";
    EXPECT_EQ(0, cube.GetDataIndex());
    EXPECT_EQ(-1, planar.GetDataIndex());
    // Indices are handed out without holes: the planar probe between the two cube probes is
    // skipped and the next cube probe gets 1, not 2.
    EXPECT_EQ(1, late.GetDataIndex());
    EXPECT_EQ(Vector3f(3, 1, 0), manager.GetCubeBoxes()[0].center) << "world axes: the offset is not rotated";
    EXPECT_EQ(Vector3f(1, 2, 3), manager.GetCubeBoxes()[0].extents) << "half the size, made positive";
    // The slot position is that of the transform, without the box offset that moved the box centre
    // to y = 1; w is 0 because box projection is off.
    EXPECT_EQ(Vector4f(3, 0, 0, 0), manager.GetCubeSlots()[0].position);

    // The probe list drops the entry without a rebuild. `late` refers to a destroyed object from
    // here on and must not be used.
    DestroyGameObjectHierarchy(*late.GetGameObjectPtr());
    ASSERT_EQ(2u, manager.GetProbes().size());
    manager.RebuildProbeData();
    EXPECT_EQ(1u, manager.GetCubeBoxes().size());
}
}  // namespace
