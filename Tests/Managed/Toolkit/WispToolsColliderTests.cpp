// A widget's collider: a trigger box over the target's widgets that
// replaces any other collider, nearer the viewer the later the widget.
#include <gtest/gtest.h>

#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/SphereCollider.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ToolkitFixture.h"

using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::WispTools;

namespace
{
// Runs with a physics manager of its own, which the colliders need beside the toolkit's objects.
// The fixture owns it: the constructor makes it and enters it in the manager context, and the
// destructor takes it out again, so no later test finds it there.
class WispToolsColliders : public ToolkitTest
{
protected:
    WispToolsColliders() : m_Physics(ProduceObject<PhysicsManager>())
    {
        SetManagerPtrInContext(PhysicsManager::kManagerContextSlot, m_Physics);
        m_Physics->AwakeFromLoad(0);
    }
    ~WispToolsColliders() override
    {
        // The slot is cleared first, so the context never points at a destroyed manager.
        SetManagerPtrInContext(PhysicsManager::kManagerContextSlot, nullptr);
        DestroySingleObject(m_Physics);
    }

    PhysicsManager* m_Physics;
};

TEST_F(WispToolsColliders, AWidgetColliderReplacesASphereAndLiesInFrontOfEarlierWidgets)
{
    const Ref<GameObject> panel = Child(Create("UI Root"), "Panel");
    panel->AddComponent<toolkit::UIPanel>();
    const Ref<GameObject> button = Child(panel, "Button");
    button->AddComponent<MoxelEngine::SphereCollider>();
    const Ref<TestQuad> background = AddQuad(button, "Background", NewMaterial("Atlas"), 2);
    // The box must reproduce these numbers: the scale gives its size of 100 by 50, the position
    // its centre at x = 10.
    background->transform()->set_localScale(Vector3(100, 50, 1));
    background->transform()->set_localPosition(Vector3(10, 0, 0));

    const Ref<MoxelEngine::BoxCollider> box = WispTools::AddWidgetCollider(button.Get());
    ASSERT_TRUE(toolkit::Alive(box));
    EXPECT_TRUE(NativeOf<::Collider>(box.Get())->GetIsTrigger());
    // Depth 3 is the next one: three steps of a quarter unit towards the viewer.
    EXPECT_EQ(Vector3(10, 0, -0.75f), box->center());
    EXPECT_EQ(Vector3(100, 50, 0), box->size());
    // The sphere's destruction takes effect only with the frame, so the checks for its absence
    // must come after it.
    Frame();
    EXPECT_FALSE(toolkit::Alive(button->GetComponent<MoxelEngine::SphereCollider>()));
    EXPECT_EQ(box->GetInstanceID(), button->GetComponent<MoxelEngine::BoxCollider>()->GetInstanceID());

    // A box already there is kept and fitted again.
    background->transform()->set_localScale(Vector3(40, 40, 1));
    const Ref<MoxelEngine::BoxCollider> again = WispTools::AddWidgetCollider(button.Get());
    EXPECT_EQ(box->GetInstanceID(), again->GetInstanceID());
    EXPECT_EQ(Vector3(40, 40, 0), again->size());
    // Without a target there is nothing to fit, and the result is null.
    EXPECT_FALSE(WispTools::AddWidgetCollider(nullptr));
}
}  // namespace
