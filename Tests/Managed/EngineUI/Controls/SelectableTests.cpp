// The selectable on real objects: the looks its pointer and selection
// handlers show through a colour tint on unscaled time, the state kept
// while it is not interactable, the canvas groups above it, the selection
// a press makes, and what disabling it shows at once.
#include <gtest/gtest.h>

#include "Managed/Engine/CanvasRenderer.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Time.h"
#include "Managed/EngineUI/EventSystems/EventSystem.h"
#include "Managed/EngineUI/Graphic.h"
#include "Managed/EngineUI/Selectable.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"

namespace selectabletest
{
namespace
{
using MoxelEngine::Color;
using MoxelEngine::GameObject;
using MoxelEngine::EventSystems::EventSystem;
using MoxelEngine::EventSystems::PointerEventData;
using MoxelEngine::UI::ColorBlock;
using MoxelEngine::UI::Graphic;
using MoxelEngine::UI::Navigation;
using MoxelEngine::UI::Selectable;
using ostrac::Ref;

// Each channel is compared with this slack because a tint that went through a multiplier and a
// fade need not be bit-equal to the expected product.
constexpr float kTintTolerance = 1e-4f;
// A tenth of a second's fade, and a frame more, at thirty frames a second.
constexpr int kFadeFrames = 4;

// Each test starts with one control, "Restock", on its own canvas and with no event system; a test
// that needs selection adds the system itself. Handlers are called directly on the control, Fade()
// lets the tint settle, and ExpectShown() then reads it from the renderer.
class Selectables : public UIElementTest
{
protected:
    Selectables() : m_Canvas(AddCanvas("Canvas"))
    {
        ScriptFor(ostrac::ClassOf<Graphic>());
        ScriptFor(ostrac::ClassOf<Selectable>());
        ScriptFor(ostrac::ClassOf<EventSystem>());
        m_Control = Control("Restock", m_Canvas->gameObject().Get());
    }
    // The time scale is static state that one test sets to zero, so it is put back here for
    // whatever test runs next.
    ~Selectables() override { MoxelEngine::Time::set_timeScale(1.0f); }

    // A control whose own graphic is its target.
    Ref<Selectable> Control(const char* name, GameObject* parent)
    {
        // The graphic is added before the selectable and on the same object. No target is assigned
        // by hand, yet Shown() reads targetGraphic(), so the control has to pick up the graphic it
        // finds beside it. The renderer is needed because that is where the tint ends up.
        Ref<GameObject> go = Element(name, parent, "CanvasRenderer");
        go->AddComponent<Graphic>();
        return go->AddComponent<Selectable>();
    }
    // The tint sits on the canvas renderer and not in the graphic's own colour. In the middle of a
    // fade this returns a colour in between, so call Fade() first unless a jump is what the test
    // checks.
    Color Shown() const { return m_Control->targetGraphic()->canvasRenderer()->GetColor(); }
    void ExpectShown(Color expected, const char* what) const
    {
        const Color shown = Shown();
        EXPECT_NEAR(expected.r, shown.r, kTintTolerance) << what;
        EXPECT_NEAR(expected.g, shown.g, kTintTolerance) << what;
        EXPECT_NEAR(expected.b, shown.b, kTintTolerance) << what;
        EXPECT_NEAR(expected.a, shown.a, kTintTolerance) << what;
    }
    void Fade()
    {
        for (int i = 0; i < kFadeFrames; ++i)
            Frame();
    }
    // A left press record whose pressed object is the one given.
    static Ref<PointerEventData> Pointer(GameObject* pressed,
                                         PointerEventData::InputButton button = PointerEventData::InputButton::Left)
    {
        // EventSystem::current() is null in the tests that make no event system, so the handlers
        // also have to cope with a record that carries none.
        Ref<PointerEventData> pointer = ostrac::New<PointerEventData>(EventSystem::current());
        pointer->set_pointerPress(pressed);
        pointer->button = button;
        return pointer;
    }
    // Alpha is scaled along with the colour: an opaque colour at 0.9 is expected to show with
    // alpha 0.9.
    static Color Times(Color c, float m) { return Color(c.r * m, c.g * m, c.b * m, c.a * m); }

    Ref<MoxelEngine::Canvas> m_Canvas;
    Ref<Selectable> m_Control;
};

// The steps build on each other: each one starts from the hover and press state the one before it
// left, so they can't be reordered or run alone.
TEST_F(Selectables, APressInsideShowsEachLookInTurnOnUnscaledTime)
{
    ColorBlock colors = ColorBlock::defaultColorBlock();
    // A multiplier other than one makes the test fail if the multiplier is left out of the shown
    // tint.
    colors.set_colorMultiplier(0.9f);
    m_Control->set_colors(colors);
    // Without a part in navigation the control is not selected by the press. A selected control
    // stays highlighted after the pointer leaves, as the next test shows, and "moved off" could
    // then not return to the normal colour.
    m_Control->set_navigation(Navigation());  // mode None
    // With scaled time standing still, a fade that used it would never get anywhere; reaching each
    // tint proves that unscaled time drives it.
    MoxelEngine::Time::set_timeScale(0.0f);
    GameObject* self = m_Control->gameObject().Get();

    // Both members are plain function pointers, so the lambdas in the table can't capture anything
    // and receive the control, its object and the colours as arguments.
    struct Step
    {
        const char* what;
        void (*act)(Selectable& control, GameObject* self);
        Color (*tint)(const ColorBlock& colors);
    };
    // The third step lets go of the right button while the left press is still held. The pressed
    // colour has to stay until the left release that follows.
    const Step steps[] = {
        {"hovering", [](Selectable& s, GameObject*) { s.OnPointerEnter(Pointer(nullptr).Get()); },
         [](const ColorBlock& c) { return c.highlightedColor(); }},
        {"pressed inside", [](Selectable& s, GameObject* g) { s.OnPointerDown(Pointer(g).Get()); },
         [](const ColorBlock& c) { return c.pressedColor(); }},
        {"a right press changes nothing",
         [](Selectable& s, GameObject* g) { s.OnPointerUp(Pointer(g, PointerEventData::InputButton::Right).Get()); },
         [](const ColorBlock& c) { return c.pressedColor(); }},
        {"released inside", [](Selectable& s, GameObject* g) { s.OnPointerUp(Pointer(g).Get()); },
         [](const ColorBlock& c) { return c.highlightedColor(); }},
        {"moved off", [](Selectable& s, GameObject* g) { s.OnPointerExit(Pointer(g).Get()); },
         [](const ColorBlock& c) { return c.normalColor(); }},
    };
    for (const Step& step : steps)
    {
        step.act(*m_Control, self);
        Fade();
        ExpectShown(Times(step.tint(colors), 0.9f), step.what);
    }
    EXPECT_EQ(nullptr, EventSystem::current()) << "no event system was made";
}

TEST_F(Selectables, APressSelectsAControlThatTakesPartInNavigation)
{
    Ref<GameObject> systemObject = Element("EventSystem", nullptr, nullptr);
    Ref<EventSystem> system = systemObject->AddComponent<EventSystem>();
    // Adding the component is enough to make it the current system. The test stops here if it is
    // not, since the press below selects through EventSystem::current().
    ASSERT_EQ(system.Get(), EventSystem::current());
    GameObject* self = m_Control->gameObject().Get();
    m_Control->OnPointerDown(Pointer(self).Get());
    EXPECT_EQ(self, system->currentSelectedGameObject());
    m_Control->OnPointerUp(Pointer(self).Get());
    // After the release and the exit neither a press nor a hover is left, so only the selection
    // can account for the highlight.
    m_Control->OnPointerExit(Pointer(self).Get());
    Fade();
    ExpectShown(ColorBlock::defaultColorBlock().highlightedColor(), "the selected control stays highlighted");

    // The test never calls the deselect handler itself: clearing the selection in the event system
    // has to reach the control and change its look.
    system->SetSelectedGameObject(nullptr);
    Fade();
    ExpectShown(ColorBlock::defaultColorBlock().normalColor(), "deselected");
    // The current event system outlives a single call as static state. Switching the object off
    // keeps it from being current in tests that expect none.
    systemObject->SetActive(false);
}

TEST_F(Selectables, ANonInteractableControlShowsDisabledAndKeepsItsState)
{
    m_Control->OnPointerEnter(Pointer(nullptr).Get());
    m_Control->set_interactable(false);
    Fade();
    ExpectShown(ColorBlock::defaultColorBlock().disabledColor(), "not interactable");
    // No second enter event is sent. The highlight can only come back if the hover was remembered
    // while the disabled look covered it.
    m_Control->set_interactable(true);
    Fade();
    ExpectShown(ColorBlock::defaultColorBlock().highlightedColor(), "the hover returns");
}

TEST_F(Selectables, CanvasGroupsAboveDecideUpToOneThatIgnoresItsParents)
{
    // Canvas > Panel > Row > control: the panel's group refuses interaction.
    Ref<GameObject> panel = Element("Panel", m_Canvas->gameObject().Get(), "CanvasGroup");
    // The row has no group of its own, so the search upwards must pass over it to reach the panel.
    Ref<GameObject> row = Element("Row", panel.Get(), nullptr);
    Ref<Selectable> control = Control("Buy", row.Get());
    NativeOf<::UI::CanvasGroup>(panel->GetComponent<MoxelEngine::CanvasGroup>().Get())->SetInteractable(false);
    // The group was changed on its native object, so the handler is called by hand to make the
    // control look at the groups above it again.
    control->OnCanvasGroupChanged();
    EXPECT_FALSE(control->IsInteractable()) << "a group two levels up";

    Ref<GameObject> shelter = Element("Shelter", panel.Get(), "CanvasGroup");
    // The shelter's own group still allows interaction. Ignoring its parents ends the search
    // there, before the refusing panel is reached.
    NativeOf<::UI::CanvasGroup>(shelter->GetComponent<MoxelEngine::CanvasGroup>().Get())->SetIgnoreParentGroups(true);
    Ref<Selectable> sheltered = Control("Sell", shelter.Get());
    sheltered->OnCanvasGroupChanged();
    EXPECT_TRUE(sheltered->IsInteractable()) << "a group between that ignores its parents";
}

TEST_F(Selectables, DisablingShowsWhiteAtOnceAndLeavesTheList)
{
    // Selecting first moves the tint away from its normal look, so the white below is a change
    // made by disabling. The handler also has to accept a null event.
    m_Control->OnSelect(nullptr);
    Fade();
    ASSERT_EQ(1, Selectable::allSelectables().Count());
    m_Control->set_enabled(false);
    // No frame runs between disabling and this check, so a tint that faded to white would fail it.
    ExpectShown(Color(1, 1, 1, 1), "white without a fade");
    EXPECT_EQ(0, Selectable::allSelectables().Count());
}

TEST_F(Selectables, SelectWithoutAnEventSystemDoesNothing)
{
    ASSERT_EQ(nullptr, EventSystem::current());
    m_Control->Select();
    // The object has no animator, so the pointer event below asks for an animation that nothing
    // can play. The test passes if none of these calls throws.
    m_Control->set_transition(Selectable::Transition::Animation);
    m_Control->OnPointerEnter(Pointer(nullptr).Get());
    SUCCEED() << "an animation transition without an animator does nothing";
}
}  // namespace
}  // namespace selectabletest
