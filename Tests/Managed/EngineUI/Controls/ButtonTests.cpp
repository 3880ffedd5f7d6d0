// The button on real objects: which clicks invoke its listeners, the
// pressed look a submit shows for one fade of unscaled time, a listener
// that disables the button or throws during a submit.
#include <gtest/gtest.h>

#include <functional>

#include "Managed/Engine/CanvasRenderer.h"
#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Time.h"
#include "Managed/EngineUI/Button.h"
#include "Managed/EngineUI/Graphic.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"

namespace buttontest
{
namespace
{
using MoxelEngine::Color;
using MoxelEngine::EventSystems::PointerEventData;
using MoxelEngine::UI::Button;
using MoxelEngine::UI::ColorBlock;
using MoxelEngine::UI::Graphic;
using ostrac::Ref;

constexpr float kTintTolerance = 1e-4f;

int s_Clicks = 0;
std::function<void()> s_OnClick;
void CountClick()
{
    ++s_Clicks;
    if (s_OnClick)
        s_OnClick();
}

class Buttons : public UIElementTest
{
protected:
    Buttons()
    {
        ScriptFor(ostrac::ClassOf<Graphic>());
        ScriptFor(ostrac::ClassOf<Button>());
        Ref<MoxelEngine::GameObject> go = Element("Restock", AddCanvas("Canvas")->gameObject().Get(), "CanvasRenderer");
        go->AddComponent<Graphic>();
        m_Button = go->AddComponent<Button>();
        m_Button->onClick()->AddListener(MoxelEngine::Events::MoxelAction<>::Create(&CountClick));
        s_Clicks = 0;
        s_OnClick = nullptr;
    }
    ~Buttons() override
    {
        s_OnClick = nullptr;
        MoxelEngine::Time::set_timeScale(1.0f);
    }
    float ShownGreen() const { return m_Button->targetGraphic()->canvasRenderer()->GetColor().g; }
    static Ref<PointerEventData> Click(PointerEventData::InputButton button)
    {
        Ref<PointerEventData> pointer = ostrac::New<PointerEventData>();
        pointer->button = button;
        return pointer;
    }

    Ref<Button> m_Button;
};

TEST_F(Buttons, OnlyALeftClickOnAnInteractableButtonInvokesTheListeners)
{
    m_Button->OnPointerClick(Click(PointerEventData::InputButton::Right).Get());
    EXPECT_EQ(0, s_Clicks) << "a right click";
    m_Button->OnPointerClick(Click(PointerEventData::InputButton::Left).Get());
    EXPECT_EQ(1, s_Clicks);
    m_Button->set_interactable(false);
    m_Button->OnPointerClick(Click(PointerEventData::InputButton::Left).Get());
    EXPECT_EQ(1, s_Clicks) << "not interactable";
}

TEST_F(Buttons, ASubmitShowsThePressedTintForOneFadeOfUnscaledTime)
{
    const ColorBlock colors = ColorBlock::defaultColorBlock();
    MoxelEngine::Time::set_timeScale(0.0f);
    m_Button->OnSubmit(nullptr);
    EXPECT_EQ(1, s_Clicks);
    // A tenth of a second's fade at thirty frames a second: pressed after three frames, back after three more.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_NEAR(colors.pressedColor().g, ShownGreen(), kTintTolerance) << "the pressed look";
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_NEAR(colors.normalColor().g, ShownGreen(), kTintTolerance) << "the stored state again";

    ColorBlock instant = colors;
    instant.set_fadeDuration(0.0f);
    m_Button->set_colors(instant);
    m_Button->OnSubmit(nullptr);
    EXPECT_NEAR(colors.normalColor().g, ShownGreen(), kTintTolerance) << "a fade of 0 restores at the first step";
}

TEST_F(Buttons, AListenerThatDisablesOrThrowsEndsTheSubmitBeforeThePressedLook)
{
    s_OnClick = [&] { m_Button->set_interactable(false); };
    m_Button->OnSubmit(nullptr);
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(1, s_Clicks);
    EXPECT_NEAR(ColorBlock::defaultColorBlock().disabledColor().g, ShownGreen(), kTintTolerance)
        << "the disabled look, not the pressed one";

    m_Button->set_interactable(true);
    for (int i = 0; i < 4; ++i)
        Frame();
    s_OnClick = [] { ostrac::Raise<ostrac::InvalidOperationException>("the till is locked"); };
    EXPECT_THROW(m_Button->OnSubmit(nullptr), ostrac::ThrownException) << "the exception leaves the handler";
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_NEAR(ColorBlock::defaultColorBlock().normalColor().g, ShownGreen(), kTintTolerance)
        << "no pressed look after a throwing listener";
}
}  // namespace
}  // namespace buttontest
