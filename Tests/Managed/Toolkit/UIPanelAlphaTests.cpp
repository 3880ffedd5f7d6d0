// Panel alpha: each widget at the group's alpha times its own start alpha,
// colliders and colour tweens off below full visibility, children
// deactivated when hidden, the field clamped, and a group without widgets.
#include <gtest/gtest.h>

#include <limits>

#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/TweenColor.h"
#include "Managed/Toolkit/Controls/UIPanelAlpha.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "ToolkitFixture.h"

using MoxelEngine::GameObject;
using ostrac::Ref;
using toolkit::UIPanelAlpha;

// Counts how often its object was switched on and off.
class ActivationCounter : public MoxelEngine::MonoBehaviour
{
public:
    // The two counters show a switch off and on within a single frame, which the active state at
    // the end of the frame cannot show.
    void OnEnable() { ++enables; }
    void OnDisable() { ++disables; }
    // Creating the object can already count, so tests compare with a value taken earlier and not
    // with zero.
    int32_t enables = 0;
    int32_t disables = 0;
};

OSTRAC_GAME_CLASS(ActivationCounter, MoxelEngine::MonoBehaviour) {}

namespace
{
class UIPanelAlphaTest : public ToolkitTest
{
protected:
    // A group whose one child panel holds a button (a quad with a collider
    // and a colour tween) and a half-transparent quad.
    UIPanelAlphaTest()
    {
        // The faint quad gets its alpha of 0.5 before the group component is added and the first
        // frame runs. That order makes 0.5 its start alpha; set later, it would be overwritten by
        // the group's.
        ScriptFor(ostrac::ClassOf<ActivationCounter>());
        const Ref<GameObject> root = Create("Root");
        m_Group = Child(root, "Group");
        const Ref<GameObject> panel = Child(m_Group, "Panel");
        panel->AddComponent<toolkit::UIPanel>();
        m_Counter = panel->AddComponent<ActivationCounter>();
        const Ref<MoxelEngine::Material> material = NewMaterial("Atlas");
        m_Button = AddQuad(panel, "Button", material);
        m_Collider = m_Button->gameObject()->AddComponent<MoxelEngine::BoxCollider>();
        m_Tween = m_Button->gameObject()->AddComponent<toolkit::TweenColor>();
        m_Faint = AddQuad(panel, "Faint", material);
        m_Faint->set_alpha(0.5f);
        m_Alpha = m_Group->AddComponent<UIPanelAlpha>();
        Frame();
    }

    // Writes the public field, as an animation would. Nothing reacts until the frame that follows,
    // so the two belong together.
    void Show(float alpha)
    {
        m_Alpha->alpha = alpha;
        Frame();
    }
    // The button sits below the child panel, so it reads as inactive when the panel above it is
    // switched off.
    bool ChildrenActive() const { return m_Button->gameObject()->activeInHierarchy(); }

    Ref<GameObject> m_Group;
    Ref<ActivationCounter> m_Counter;
    Ref<TestQuad> m_Button;
    Ref<TestQuad> m_Faint;
    Ref<MoxelEngine::BoxCollider> m_Collider;
    Ref<toolkit::TweenColor> m_Tween;
    Ref<UIPanelAlpha> m_Alpha;
};

TEST_F(UIPanelAlphaTest, FadingOutAndBackSwitchesCollidersAndChildrenAtTheThresholds)
{
    struct Step
    {
        float alpha;
        bool collidersOn;
        bool childrenActive;
    };
    // The steps run in order on one group, each from the state the last one left. Colliders are
    // off at 0.99 and on at 0.995; children are active at 0.01 and hidden at 0.005. The way back
    // up uses the same borders as the way down.
    const Step kSteps[] = {
        {1.0f, true, true},   {0.995f, true, true},   {0.98f, false, true}, {0.5f, false, true},
        {0.01f, false, true}, {0.005f, false, false}, {0.0f, false, false}, {0.5f, false, true},
        {0.99f, false, true}, {0.995f, true, true},   {0.5f, false, true},  {1.0f, true, true},
    };
    for (const Step& step : kSteps)
    {
        Show(step.alpha);
        EXPECT_EQ(step.collidersOn, m_Collider->enabled()) << step.alpha;
        EXPECT_EQ(step.childrenActive, ChildrenActive()) << step.alpha;
        // Also holds for the hidden steps: the widget has the new alpha even though its object is
        // inactive.
        EXPECT_NEAR(step.alpha, m_Button->alpha(), 1e-6f) << step.alpha;
    }
    // Colour tweens stop for good when the fade begins.
    EXPECT_FALSE(m_Tween->enabled());
}

TEST_F(UIPanelAlphaTest, EachWidgetKeepsItsShareOfTheGroupAlpha)
{
    // The button started at 1 and gets 1 * 0.5. The faint quad started at 0.5 and gets 0.5 * 0.5 =
    // 0.25, so their ratio is kept.
    Show(0.5f);
    EXPECT_NEAR(0.5f, m_Button->alpha(), 1e-6f);
    EXPECT_NEAR(0.25f, m_Faint->alpha(), 1e-6f);
}

TEST_F(UIPanelAlphaTest, TheFieldIsClampedIntoRange)
{
    struct Case
    {
        float set;
        float stored;
    };
    // NaN fails every comparison, so a plain pair of range checks would let it through. It has to
    // end as 0, which hides the group.
    const Case kCases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-2.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : kCases)
    {
        Show(c.set);
        EXPECT_EQ(c.stored, m_Alpha->alpha) << c.set;
    }
    // Comes after the NaN case, so the group returns from hidden. The value is clamped to 1 before
    // it is compared, and the colliders come back on.
    Show(1.5f);
    EXPECT_TRUE(m_Collider->enabled());
}

TEST_F(UIPanelAlphaTest, AJumpWithinTheHiddenRangeWakesTheChildrenAndHidesThemAgain)
{
    Show(0.005f);
    ASSERT_FALSE(ChildrenActive());
    // Taken once the children are hidden, so the next frame must add exactly one switch on and one
    // switch off. Both 0.005 and 0.008 lie in the hidden range; the children wake to receive the
    // new alpha.
    const int32_t enables = m_Counter->enables;
    const int32_t disables = m_Counter->disables;
    Show(0.008f);
    EXPECT_FALSE(ChildrenActive());
    EXPECT_EQ(enables + 1, m_Counter->enables);
    EXPECT_EQ(disables + 1, m_Counter->disables);
}

TEST_F(UIPanelAlphaTest, AGroupWithoutWidgetsSaysSoAndStops)
{
    const Ref<UIPanelAlpha> empty = Create("Empty")->AddComponent<UIPanelAlpha>();
    Frame();
    // Switching itself off keeps the component from searching, and reporting, again in later
    // frames.
    EXPECT_FALSE(empty->enabled());
    EXPECT_TRUE(Reported(UIPanelAlpha::kNoWidgetsError, empty->GetInstanceID()));
}
}  // namespace
