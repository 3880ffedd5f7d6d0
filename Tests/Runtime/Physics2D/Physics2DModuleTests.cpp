// The 2D physics module: its classes in their registration order, its
// create and release callbacks with the interface they install, the frame
// hooks with no module, and the 2D physics material's values.
#include <vector>

#include "Physics2DSceneFixture.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Modules/ModuleDescriptor.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Player/Physics2DHooks.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"

// Checks the module from outside: the classes its descriptor lists, the callbacks it registers,
// and the friction and bounciness its materials give to fixtures. The release and create test
// works on the one manager that the whole test program shares, so it has to end with a manager
// installed again. The material tests go from a bare object to a box in a scene, where the
// settings can supply a default material.
MOXEL_DECLARE_MODULE(moxel_physics2d);

namespace
{
TEST(Physics2DModule, TheClassesComeInTheirRegistrationOrder)
{
    // The order is not numeric: 62 comes before 53 and 230 before 229. Comparing whole vectors
    // makes an added, dropped or moved class fail.
    const std::vector<int> expected = {19,  50,  62,  53,  58,  60,  61,  68,  230, 229, 231,
                                       232, 233, 234, 235, 246, 247, 248, 249, 250, 251, 252};
    const ClassList& classes = MOXEL_MODULE_DESCRIPTOR(moxel_physics2d).classes;
    std::vector<int> listed;
    for (int i = 0; i < classes.count; ++i)
        listed.push_back(classes.entries[i].classID);
    EXPECT_EQ(expected, listed);
}

TEST(Physics2DModule, TheReleaseCallbackRemovesTheManagerAndTheCreateCallbackInstallsAFreshOne)
{
    // Without a manager at the start, the null checks after the release would prove nothing.
    ASSERT_NE(nullptr, GetPhysics2DManager());
    RuntimeCallbackRegistry registry{};
    RegisterPhysics2DModule(registry);
    registry.CallReleaseCallbacks();
    EXPECT_EQ(nullptr, GetIPhysics2D());
    EXPECT_EQ(nullptr, GetPhysics2DManager());

    // The frame's hooks find no module and do nothing.
    InitializePhysics2DWithHooks();
    PlayerLoopCallbacks& hooks = GetPlayerLoopCallbacks();
    ASSERT_NE(nullptr, hooks.Physics2DFixedStep);
    // The manager is null here, so the check is simply that both calls return.
    CallPlayerLoopHook(hooks.Physics2DFixedStep);
    CallPlayerLoopHook(hooks.Physics2DAfterFixedLoop);
    // The hook table is global and outlives this test, so the entries are cleared again.
    hooks.Physics2DFixedStep = nullptr;
    hooks.Physics2DAfterFixedLoop = nullptr;

    // Later tests in the program need the manager that this puts back.
    registry.CallCreateCallbacks();
    EXPECT_NE(nullptr, GetPhysics2DManager());
    EXPECT_EQ(GetIPhysics2D(), GetPhysics2DManager());
}

TEST(PhysicsMaterial2D, ANewMaterialHasTheDefaultsAndNegativeValuesReadBackAsZero)
{
    PhysicsMaterial2D material(kMemBaseObjectId, kCreateAndRegister);
    material.Reset();
    EXPECT_FLOAT_EQ(0.4f, material.GetFriction());
    EXPECT_FLOAT_EQ(0.0f, material.GetBounciness());
    material.SetFriction(-1.0f);
    material.SetBounciness(-0.5f);
    EXPECT_FLOAT_EQ(0.0f, material.GetFriction());
    EXPECT_FLOAT_EQ(0.0f, material.GetBounciness());
    // 2e5 is 200000, above the upper limit, and reads back as 100000.
    material.SetBounciness(2e5f);
    EXPECT_FLOAT_EQ(100000.0f, material.GetBounciness());
}

// An empty subclass, because the test framework names a suite after its fixture class.
class MaterialOnColliders : public Physics2DScene
{
};

TEST_F(MaterialOnColliders, AColliderTakesItsMaterialElseTheSettingsDefaultElseTheBuiltInValues)
{
    PhysicsMaterial2D& rubber = *ProduceObject<PhysicsMaterial2D>();
    rubber.Reset();
    rubber.SetFriction(0.3f);
    rubber.SetBounciness(0.4f);
    PhysicsMaterial2D& ice = *ProduceObject<PhysicsMaterial2D>();
    ice.Reset();
    ice.SetFriction(0.05f);
    BoxCollider2D& box = AddTo<BoxCollider2D>(MakeAt("Box", Vector3f(0.0f, 0.0f, 0.0f)));
    EXPECT_FLOAT_EQ(Collider2D::kDefaultFriction, box.GetFixture(0)->GetFriction());
    EXPECT_FLOAT_EQ(Collider2D::kDefaultRestitution, box.GetFixture(0)->GetRestitution());
    m_Settings->SetDefaultMaterial(PPtr<PhysicsMaterial2D>(ice.GetInstanceID()));
    // The fixture is built again after the default changes, and the box has no material of its
    // own, so it takes the 0.05 of ice.
    box.RecreateShapes(false, nullptr);
    EXPECT_FLOAT_EQ(0.05f, box.GetFixture(0)->GetFriction());
    // The default is still ice, so reading 0.3 shows that the collider's own material wins. No
    // RecreateShapes follows: SetMaterial alone must reach the fixture.
    box.SetMaterial(PPtr<PhysicsMaterial2D>(rubber.GetInstanceID()));
    EXPECT_FLOAT_EQ(0.3f, box.GetFixture(0)->GetFriction());
    EXPECT_FLOAT_EQ(0.4f, box.GetFixture(0)->GetRestitution());
    // The users go before the materials: first the settings' reference, then the box, then the two
    // objects.
    m_Settings->SetDefaultMaterial(PPtr<PhysicsMaterial2D>());
    DestroyGameObjectHierarchy(box.GetGameObject());
    DestroySingleObject(&rubber);
    DestroySingleObject(&ice);
}
}  // namespace
