// The renderer's material slots, subset indices, static-batch transform,
// lightmap indices, material instances and property block.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Renderers/RendererLocalBounds.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
std::vector<uint32_t> Subsets(const Renderer& renderer)
{
    return std::vector<uint32_t>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end());
}

TEST(RendererSubsetIndices, SettingOneMakesTheIdentityListFirst)
{
    RendererObject object;
    Renderer& renderer = object.Renderer();
    renderer.SetMaterialCount(3);
    EXPECT_EQ(2, renderer.GetSubsetIndex(2));
    // Slot 5 lies past the three materials, so the 7 is dropped, yet the call still leaves the
    // list filled with 0, 1, 2.
    renderer.SetSubsetIndex(5, 7);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), Subsets(renderer));
    renderer.SetSubsetIndex(1, 7);
    EXPECT_EQ((std::vector<uint32_t>{0, 7, 2}), Subsets(renderer));
    EXPECT_EQ(7, renderer.GetSubsetIndex(1));
    renderer.SetSubsetIndex(-1, 9);
    EXPECT_EQ((std::vector<uint32_t>{0, 7, 2}), Subsets(renderer));
}

TEST(RendererSubsetIndices, FollowTheMaterialCount)
{
    struct Case
    {
        std::vector<uint32_t> before;
        int materialCount;
        std::vector<uint32_t> after;
    };
    // Growing from two to four keeps 3, 3 and gives the new slots their own numbers, 2 and 3.
    // Shrinking to one cuts the tail. An empty list stays empty when the count grows, so a change
    // of count alone does not make one.
    const Case cases[] = {
        {{3, 3}, 4, {3, 3, 2, 3}},
        {{3, 3}, 1, {3}},
        {{}, 4, {}},
    };
    for (const Case& c : cases)
    {
        RendererObject object;
        Renderer& renderer = object.Renderer();
        renderer.SetMaterialCount(static_cast<int>(c.before.size()));
        for (size_t i = 0; i < c.before.size(); ++i)
            renderer.SetSubsetIndex(static_cast<int>(i), static_cast<int>(c.before[i]));
        renderer.SetMaterialCount(c.materialCount);
        EXPECT_EQ(c.after, Subsets(renderer)) << c.materialCount;
    }
}

TEST(RendererStaticBatch, ABatchWithoutARootDrawsWithTheIdentity)
{
    RendererObject object;
    Renderer& renderer = object.Renderer();
    object.GetTransform().SetPosition(Vector3f(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(&object.GetTransform(), renderer.GetRenderingTransform());

    // The root is ignored while the renderer is not batched.
    RendererObject root;
    renderer.SetStaticBatchRoot(root.GetTransform().GetInstanceID());
    EXPECT_EQ(&object.GetTransform(), renderer.GetRenderingTransform());

    // A subset index is what turns the renderer into a batched one here: the root set above takes
    // effect with no further call.
    renderer.SetSubsetIndex(0, 4);
    EXPECT_EQ(&root.GetTransform(), renderer.GetRenderingTransform());
    // An id of 0 means no root. The renderer is still batched, so it falls back to the shared
    // identity transform and not to its own.
    renderer.SetStaticBatchRoot(0);
    ASSERT_NE(nullptr, Renderer::GetIdentityTransform());
    EXPECT_EQ(Renderer::GetIdentityTransform(), renderer.GetRenderingTransform());
    // Tells the renderer that its cached world data is stale. The object itself stands at y = 2,
    // so the zeros below show that the bounds and the matrix come from the identity.
    renderer.OnTransformChanged();
    EXPECT_EQ(0.0f, renderer.GetWorldAABB().center.y);
    EXPECT_EQ(1.0f, renderer.GetWorldMatrix().Get(1, 1));
    EXPECT_EQ(0.0f, renderer.GetWorldMatrix().Get(1, 3));
}

TEST(RendererLightmapIndex, StoresSixteenBitsAndRefusesLargerValues)
{
    struct Case
    {
        int value;
        int read;
        bool logged;
    };
    // 65534 is the largest index that reads back. 65535 is what -1 becomes in sixteen bits, so it
    // reads as -1 without a message, while 70000 also reads as -1 but logs. Cutting -5 to sixteen
    // bits would give 65531; it reads as -1 instead, with no message.
    const Case cases[] = {
        {65534, 65534, false}, {65535, -1, false}, {-1, -1, false}, {70000, -1, true}, {0, 0, false}, {-5, -1, false},
    };
    RendererObject object;
    Renderer& renderer = object.Renderer();
    for (const Case& c : cases)
    {
        for (int kind : {0, 1})
        {
            LogCapture log;
            renderer.SetLightmapIndex(kind, c.value);
            const int read = kind == 0 ? renderer.GetLightmapIndex() : renderer.GetRealtimeLightmapIndex();
            EXPECT_EQ(c.read, read) << c.value << " kind " << kind;
            EXPECT_EQ(c.logged ? 1u : 0u, log.Count("Lightmap index must be less than 65535")) << c.value;
        }
    }
}

TEST(RendererMaterialInstance, GrowsTheListToHoldTheInstance)
{
    RendererObject object;
    Renderer& renderer = object.Renderer();
    ASSERT_EQ(1, renderer.GetMaterialCount());
    // The list has one slot, so asking for slot 3 grows it to four. Slots 1 and 2 are left empty
    // and read as id 0.
    Material* instance = renderer.GetMaterialInstance(3);
    ASSERT_NE(nullptr, instance);
    ASSERT_EQ(4, renderer.GetMaterialCount());
    EXPECT_EQ(0, renderer.GetMaterial(1).GetInstanceID());
    EXPECT_EQ(0, renderer.GetMaterial(2).GetInstanceID());
    EXPECT_EQ(instance->GetInstanceID(), renderer.GetMaterial(3).GetInstanceID());
    EXPECT_STREQ("Default-Material (Instance)", instance->GetName());
    // Asked again, the renderer's own instance comes back unchanged.
    EXPECT_EQ(instance, renderer.GetMaterialInstance(3));
    EXPECT_EQ(4, renderer.GetMaterialCount());
    EXPECT_EQ(nullptr, renderer.GetMaterialInstance(-1));
    DestroySingleObject(instance);
    // The instance's source, the process-wide default material, goes with the test.
    DestroySingleObject(Material::GetDefaultMaterial());
}

TEST(RendererMaterialSlots, IndicesOutsideTheListNeitherReadNorWrite)
{
    RendererObject object;
    Renderer& renderer = object.Renderer();
    renderer.SetMaterialCount(2);
    renderer.SetMaterialAt(11, 1);
    // One past the end, two small negatives and the smallest int. The last three would pass a
    // signed check of the upper bound alone.
    for (int index : {2, -1, -2, static_cast<int>(0x80000000u)})
    {
        renderer.SetMaterialAt(12, index);
        EXPECT_EQ(0, renderer.GetMaterial(index).GetInstanceID()) << index;
    }
    EXPECT_EQ(2, renderer.GetMaterialCount());
    EXPECT_EQ(11, renderer.GetMaterial(1).GetInstanceID());
}

TEST(RendererPropertyBlock, IsMadeOnFirstUseCopiedAndCleared)
{
    RendererObject object;
    Renderer& renderer = object.Renderer();
    EXPECT_EQ(nullptr, renderer.GetCustomProperties());
    ShaderPropertyBlock block;
    block.SetFloat(7, 0.5f);
    block.ComputeHash();
    renderer.SetPropertyBlock(block);
    ASSERT_NE(nullptr, renderer.GetCustomProperties());
    ASSERT_NE(nullptr, renderer.GetPropertyBlock().FindFloat(7));
    EXPECT_EQ(0.5f, *renderer.GetPropertyBlock().FindFloat(7));
    EXPECT_EQ(block.GetHash(), renderer.GetPropertyBlock().GetHash());
    EXPECT_NE(ShaderPropertyBlock::kEmptyHash, block.GetHash());
    renderer.ClearPropertyBlock();
    EXPECT_EQ(nullptr, renderer.GetCustomProperties());
}
}  // namespace

namespace
{
// A renderer whose local bounds are a box of half size (1, 2, 3) around (1, 0, 0).
class BoxRenderer final : public MeshRenderer
{
public:
    BoxRenderer() : MeshRenderer(kMemBaseObjectId, kCreateAndRegister) { CacheClassID(); }
    void UpdateLocalAABB() override { m_LocalAABB = AABB{Vector3f(1, 0, 0), Vector3f(1, 2, 3)}; }
};

TEST(RendererLocalBounds, ComeInTheGameObjectsSpaceOrAsTheZeroBox)
{
    RendererObject object;
    // Starts from non-zero values so that the zeros below prove the call wrote the box even though
    // it returned false.
    AABB bounds{Vector3f(5, 5, 5), Vector3f(5, 5, 5)};
    // The mesh renderer has no bounds of its own here: zero extent.
    EXPECT_FALSE(CalculateRendererLocalBounds(object.GameObject(), bounds));
    EXPECT_EQ(Vector3f(0, 0, 0), bounds.center);
    EXPECT_EQ(Vector3f(0, 0, 0), bounds.extents);

    Moxel::GameObject& gameObject = object.GameObject();
    // The component comes off the game object before it is destroyed, so the game object keeps no
    // pointer to it. The next bounds call then runs with no renderer at all.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&object.Renderer()));
    DestroySingleObject(&object.Renderer());
    bounds = AABB{Vector3f(5, 5, 5), Vector3f(5, 5, 5)};
    EXPECT_FALSE(CalculateRendererLocalBounds(gameObject, bounds));
    EXPECT_EQ(Vector3f(0, 0, 0), bounds.extents);

    BoxRenderer box;
    gameObject.AddComponentInternal(&box);
    // Neither the position nor the scale may show in the result: in world space the centre would
    // be at x = 10 + 2 * 1 = 12 and the z extent 3 * 2 = 6, while the expected values stay 1 and
    // 3.
    object.GetTransform().SetPosition(Vector3f(10, 0, 0));
    object.GetTransform().SetLocalScale(Vector3f(2, 2, 2));
    box.OnTransformChanged();
    EXPECT_TRUE(CalculateRendererLocalBounds(gameObject, bounds));
    // OnTransformChanged left the renderer stale, and the bounds call is expected to bring its
    // transform and bounds up to date on the way.
    EXPECT_FALSE(box.IsTransformDirty());
    EXPECT_FALSE(box.IsBoundsDirty());
    EXPECT_NEAR(1.0f, bounds.center.x, 1e-5f);
    EXPECT_NEAR(3.0f, bounds.extents.z, 1e-5f);
    // box is a local declared after object and dies first, so it has to leave the game object
    // here.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&box));
}
}  // namespace
