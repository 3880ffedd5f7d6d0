// The image button on a sprite of the test atlas, under the event
// messages the event camera sends: the sprite of each state at its pixel
// size, and the look an enable restores without resizing.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Toolkit/Input/EventArgument.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Managed/Toolkit/Input/UIImageButton.h"
#include "SpriteFixture.h"

namespace
{
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UICamera;

class UIImageButtonTest : public SpriteTest
{
protected:
    UIImageButtonTest() : m_Sprite(AddSprite<toolkit::UISprite>("tile", Vector3(5.0f, 5.0f, 1.0f)))
    {
        m_Button = m_Sprite->gameObject()->AddComponent<toolkit::UIImageButton>();
        m_Button->normalSprite = ostrac::String::Create("plain");
        m_Button->hoverSprite = ostrac::String::Create("frame");
        m_Button->pressedSprite = ostrac::String::Create("wide");
        // Start finds the sprite on the own object.
        Frame();
    }

    void Send(const char* message, bool state)
    {
        UICamera::Notify(m_Sprite->gameObject(), message, toolkit::EventArgument(state).Get());
    }

    Ref<toolkit::UISprite> m_Sprite;
    Ref<toolkit::UIImageButton> m_Button;
};

TEST_F(UIImageButtonTest, EachStateShowsItsSpriteAtItsPixelSize)
{
    // On a touch device the release shows the rest sprite; with a mouse the
    // event camera follows it with a hover.
    const struct
    {
        const char* message;
        bool state;
        const char* sprite;
        float width, height;
    } steps[] = {
        {"OnHover", true, "frame", 16.0f, 16.0f},  {"OnPress", true, "wide", 20.0f, 10.0f},
        {"OnPress", false, "plain", 32.0f, 16.0f}, {"OnHover", true, "frame", 16.0f, 16.0f},
        {"OnHover", false, "plain", 32.0f, 16.0f},
    };
    for (const auto& step : steps)
    {
        Send(step.message, step.state);
        const std::string what = std::string(step.message) + (step.state ? " true" : " false");
        EXPECT_EQ(step.sprite, ostrac::Utf8(m_Sprite->spriteName())) << what;
        EXPECT_EQ(step.width, m_Sprite->cachedTransform()->localScale().x) << what;
        EXPECT_EQ(step.height, m_Sprite->cachedTransform()->localScale().y) << what;
    }
}

TEST_F(UIImageButtonTest, AnEnableShowsTheRestSpriteWithoutResizing)
{
    m_Button->set_enabled(false);
    m_Button->set_enabled(true);
    EXPECT_EQ("plain", ostrac::Utf8(m_Sprite->spriteName()));
    EXPECT_EQ(5.0f, m_Sprite->cachedTransform()->localScale().x);
}

TEST_F(UIImageButtonTest, ADisabledButtonKeepsItsSprite)
{
    m_Button->set_enabled(false);
    Send("OnPress", true);
    EXPECT_EQ("tile", ostrac::Utf8(m_Sprite->spriteName()));
}
}  // namespace
