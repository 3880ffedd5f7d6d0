// The mesh renderer's material list as scripts change it: resizing with
// empty new slots, setting and reading a slot, and indexes outside the list
// changing nothing.
#include <gtest/gtest.h>

#include "Runtime/Renderers/MeshRenderer.h"

namespace
{
constexpr int32_t kStone = 11;
constexpr int32_t kWood = 12;

TEST(MeshRendererMaterials, ResizeSetAndReadSlots)
{
    MeshRenderer renderer(kMemBaseObjectId, kCreateAndRegister);
    EXPECT_EQ(0, renderer.GetMaterialCount());

    renderer.SetMaterialCount(2);
    ASSERT_EQ(2, renderer.GetMaterialCount());
    EXPECT_EQ(0, renderer.GetMaterial(1).GetInstanceID());
    renderer.SetMaterialAt(kStone, 0);
    renderer.SetMaterialAt(kWood, 1);

    struct Case
    {
        int index;
        int32_t expected;
    };
    const Case kCases[] = {{0, kStone}, {1, kWood}, {2, 0}, {-1, 0}};
    for (const Case& c : kCases)
        EXPECT_EQ(c.expected, renderer.GetMaterial(c.index).GetInstanceID()) << c.index;

    // Outside the list: nothing changes, nothing grows.
    renderer.SetMaterialAt(kWood, 2);
    renderer.SetMaterialAt(kWood, -1);
    EXPECT_EQ(2, renderer.GetMaterialCount());

    // Growing keeps the slots and adds empty ones; shrinking drops the last.
    renderer.SetMaterialCount(3);
    EXPECT_EQ(kWood, renderer.GetMaterial(1).GetInstanceID());
    EXPECT_EQ(0, renderer.GetMaterial(2).GetInstanceID());
    renderer.SetMaterialCount(1);
    EXPECT_EQ(1, renderer.GetMaterialCount());
    EXPECT_EQ(kStone, renderer.GetMaterial(0).GetInstanceID());
    renderer.SetMaterialCount(-3);
    EXPECT_EQ(0, renderer.GetMaterialCount());
}
}  // namespace
