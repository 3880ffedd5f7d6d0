// Dragging objects and cameras by real touches through the event camera
// (one world unit a screen pixel, the screen's centre at the origin): a
// locked axis, a target held in its panel's clip window by a spring or a
// hard stop, the wheel's sign rule, a camera under a root that doubles its
// pixels, a camera without its root, and the "None" effect gliding the
// camera but stopping the object dead.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/SpringPosition.h"
#include "Managed/Toolkit/Controls/UIDragObject.h"
#include "Managed/Toolkit/Controls/UIDraggableCamera.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/UIRoot.h"
#include "Platform/Host/HostTouch.h"
#include "Tests/Managed/Toolkit/InputFixture.h"
#include "Tests/Managed/Toolkit/ToolkitTolerances.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using MoxelEngine::Vector4;
using ostrac::Ref;
using toolkit::UIDragObject;
using ObjectEffect = UIDragObject::DragEffect;
// Points found by casting rays onto the drag plane.
constexpr float kRayTolerance = 1e-3f;

class UIDragObjectTest : public InputTest
{
protected:
    UIDragObjectTest()
    {
        AddEventCamera("UI", 10.0f);
        m_Material = NewMaterial("Cards");
    }

    // A 40-pixel card under a panel, dragged by its own collider.
    Ref<UIDragObject> AddCard(const Ref<GameObject>& panel)
    {
        const Ref<TestQuad> card = AddQuad(panel, "Card", m_Material);
        card->cachedTransform()->set_localScale(Vector3(40.0f, 40.0f, 1.0f));
        card->gameObject()->AddComponent<MoxelEngine::BoxCollider>()->set_isTrigger(true);
        const Ref<UIDragObject> drag = card->gameObject()->AddComponent<UIDragObject>();
        drag->target = card->cachedTransform();
        toolkit::WispTools::SetLayer(panel.Get(), kUILayer);
        Frame();
        return drag;
    }

    Ref<GameObject> AddPanel(bool clipped)
    {
        const Ref<GameObject> holder = Child(nullptr, "Panel");
        const Ref<toolkit::UIPanel> panel = holder->AddComponent<toolkit::UIPanel>();
        if (clipped)
        {
            panel->set_clipping(toolkit::UIDrawCall::Clipping::HardClip);
            panel->set_clipRange(Vector4(0.0f, 0.0f, 200.0f, 100.0f));
        }
        return holder;
    }

    // A finger from the screen point moved in five equal steps by (dx, dy), left there.
    void DragBy(float x, float y, float dx, float dy)
    {
        Finger(1, kHostTouchBegan, x, y);
        TouchFrame();
        for (int step = 1; step <= 5; ++step)
        {
            Finger(1, kHostTouchMoved, x + dx * static_cast<float>(step) / 5.0f,
                   y + dy * static_cast<float>(step) / 5.0f);
            TouchFrame();
        }
        m_Held = Vector2(x + dx, y + dy);
    }

    void Lift()
    {
        Finger(1, kHostTouchEnded, m_Held.x, m_Held.y);
        TouchFrame();
    }

    Ref<MoxelEngine::Material> m_Material;
    Vector2 m_Held = Vector2::zero();
};

TEST_F(UIDragObjectTest, ALockedAxisStaysWhereItWasWhateverThePanelsTurn)
{
    const Ref<GameObject> panel = AddPanel(false);
    const Ref<UIDragObject> drag = AddCard(panel);
    drag->scale = Vector3(1.0f, 0.0f, 1.0f);
    DragBy(568.0f, 320.0f, 60.0f, 60.0f);
    const Vector3 at = drag->target->localPosition();
    EXPECT_NEAR(60.0f, at.x, kRayTolerance);
    EXPECT_NEAR(0.0f, at.y, kComputedTolerance);
    Lift();
}

TEST_F(UIDragObjectTest, HeldInItsWindowByASpringAfterReleaseOrByAHardStopWhileDragged)
{
    struct Case
    {
        ObjectEffect effect;
        float whileDragged;
        bool springs;
    };
    // The window reaches 100 to the right; the card is 40 wide.
    const Case cases[] = {{ObjectEffect::MomentumAndSpring, 150.0f, true}, {ObjectEffect::Momentum, 80.0f, false}};
    for (const Case& c : cases)
    {
        const Ref<GameObject> panel = AddPanel(true);
        const Ref<UIDragObject> drag = AddCard(panel);
        drag->restrictWithinPanel = true;
        drag->dragEffect = c.effect;
        DragBy(568.0f, 320.0f, 150.0f, 0.0f);
        EXPECT_NEAR(c.whileDragged, drag->target->localPosition().x, kRayTolerance);
        Lift();
        const Ref<toolkit::SpringPosition> spring = drag->target->GetComponent<toolkit::SpringPosition>();
        EXPECT_EQ(c.springs, Alive(spring) && spring->enabled());
        if (c.springs)
        {
            EXPECT_EQ(13.0f, spring->strength);
        }
        for (int i = 0; i < 60; ++i)
            Frame();
        EXPECT_NEAR(80.0f, drag->target->localPosition().x, 0.5f);
        MoxelEngine::Object::DestroyImmediate(panel);
    }
}

TEST_F(UIDragObjectTest, AWheelStepOfTheOtherSignDropsWhatWasPending)
{
    EXPECT_EQ(0.25f, toolkit::AddScroll(0.0f, 1.0f, 0.25f));
    EXPECT_EQ(-0.25f, toolkit::AddScroll(0.25f, -1.0f, 0.25f));
    EXPECT_EQ(0.5f, toolkit::AddScroll(0.25f, 1.0f, 0.25f));
}

TEST_F(UIDragObjectTest, WithNoEffectTheObjectStopsDeadOnRelease)
{
    const Ref<GameObject> panel = AddPanel(false);
    const Ref<UIDragObject> drag = AddCard(panel);
    drag->dragEffect = ObjectEffect::None;
    DragBy(568.0f, 320.0f, 100.0f, 0.0f);
    Lift();
    const float released = drag->target->localPosition().x;
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(released, drag->target->localPosition().x);
}

class UIDraggableCameraTest : public UIDragObjectTest
{
protected:
    // A camera under a root whose manual height is twice the screen's, over
    // a 400-pixel picture under "Area"; a background forwards the touches.
    Ref<toolkit::UIDraggableCamera> AddDraggableCamera(ObjectEffect effect)
    {
        const Ref<GameObject> root = Child(nullptr, "Root");
        const Ref<toolkit::UIRoot> uiRoot = root->AddComponent<toolkit::UIRoot>();
        uiRoot->automatic = false;
        uiRoot->manualHeight = 1280;
        const Ref<GameObject> area = Child(root, "Area");
        area->AddComponent<toolkit::UIPanel>();
        AddQuad(area, "Picture", m_Material)->cachedTransform()->set_localScale(Vector3(400.0f, 400.0f, 1.0f));
        // Its fields are set before it wakes, as a scene sets them.
        const Ref<GameObject> eye = Child(root, "Eye");
        eye->SetActive(false);
        eye->AddComponent<MoxelEngine::Camera>();
        m_Camera = eye->AddComponent<toolkit::UIDraggableCamera>();
        m_Camera->rootForBounds = area->transform();
        m_Camera->dragEffect = effect;
        eye->SetActive(true);
        Frame();
        return m_Camera;
    }

    Ref<toolkit::UIDraggableCamera> m_Camera;
};

TEST_F(UIDraggableCameraTest, ADragOfTenPixelsUnderADoublingRootMovesTheCameraTwentyBack)
{
    const Ref<toolkit::UIDraggableCamera> cam = AddDraggableCamera(ObjectEffect::Momentum);
    cam->Press(true);
    cam->Drag(Vector2(10.0f, 0.0f));
    EXPECT_NEAR(-20.0f, cam->transform()->localPosition().x, kComputedTolerance);
    EXPECT_NEAR(0.0f, cam->transform()->localPosition().y, kComputedTolerance);
}

TEST_F(UIDraggableCameraTest, WithoutItsRootItSaysSoAndTurnsItselfOff)
{
    const Ref<GameObject> eye = Child(nullptr, "Lonely Eye");
    eye->AddComponent<MoxelEngine::Camera>();
    LogCapture log;
    const Ref<toolkit::UIDraggableCamera> cam = eye->AddComponent<toolkit::UIDraggableCamera>();
    EXPECT_NE(std::string::npos,
              log.Text().find(std::string("\"Lonely Eye\"") + toolkit::UIDraggableCamera::kNoRootError));
    EXPECT_FALSE(cam->enabled());
    cam->Press(true);
    EXPECT_FALSE(cam->ConstrainToBounds(true));
}

TEST_F(UIDraggableCameraTest, WithNoEffectTheCameraStillGlidesAfterAQuickDrag)
{
    const Ref<toolkit::UIDraggableCamera> cam = AddDraggableCamera(ObjectEffect::None);
    cam->Press(true);
    cam->Drag(Vector2(-5.0f, 0.0f));
    cam->Press(false);
    const float released = cam->transform()->localPosition().x;
    Frame();
    EXPECT_GT(cam->transform()->localPosition().x, released) << "it glides on";
    EXPECT_GT(cam->currentMomentum().magnitude(), 0.0f);
}
}  // namespace
