// The sprite animation: frames by prefix in the invariant culture's order,
// one frame per update at most on the scaled clock, the non-looping end,
// and the cases that change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/Time.h"
#include "Managed/Toolkit/Widgets/UISpriteAnimation.h"
#include "SpriteFixture.h"

using MoxelEngine::Rect;
using MoxelEngine::Vector3;
using ostrac::Ref;
using ostrac::String;
using toolkit::UISprite;
using toolkit::UISpriteAnimation;

namespace
{
// At three times the test clock's 1/30 s a frame, each update is 0.1 s.
constexpr float kTenthOfASecond = 3.0f;

class UISpriteAnimationTest : public SpriteTest
{
protected:
    UISpriteAnimationTest()
    {
        // The names are listed out of order so that sorting has something to do, and the sizes
        // differ so that the sprite's scale tells which frame was shown.
        m_Atlas = NewAtlas("Frames", {
                                         {"a2", Rect(0, 0, 4, 4), Rect(0, 0, 4, 4)},
                                         {"b1", Rect(0, 0, 6, 6), Rect(0, 0, 6, 6)},
                                         {"a10", Rect(0, 0, 8, 8), Rect(0, 0, 8, 8)},
                                         {"a1", Rect(0, 0, 2, 2), Rect(0, 0, 2, 2)},
                                     });
        // Starts on "b1", which the prefix "a" does not match, so the first advance is plain to
        // see.
        m_Sprite = AddSprite<UISprite>("b1", Vector3(6, 6, 1));
        m_Animation = m_Sprite->gameObject()->AddComponent<UISpriteAnimation>();
    }

    // Copies the names in the order the animation holds them, without sorting, so the tests
    // compare its real playing order.
    std::vector<std::string> Frames() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < m_Animation->spriteNames()->Count(); ++i)
            names.push_back(ostrac::Utf8((*m_Animation->spriteNames())[i]));
        return names;
    }

    // The clock's first frame has no time step: the animation starts, nothing advances.
    void FirstFrame()
    {
        Frame();
        ASSERT_EQ("b1", Shown());
    }

    std::string Shown() const { return ostrac::Utf8(m_Sprite->spriteName()); }

    Ref<UISprite> m_Sprite;
    Ref<UISpriteAnimation> m_Animation;
};

TEST_F(UISpriteAnimationTest, FramesAreSortedAsTextNotAsNumbers)
{
    // In text order "a10" comes before "a2" because '1' sorts before '2' at the second character.
    m_Animation->set_namePrefix(String::Create("a"));
    EXPECT_EQ((std::vector<std::string>{"a1", "a10", "a2"}), Frames());
    m_Animation->set_namePrefix(String::Create(""));
    EXPECT_EQ((std::vector<std::string>{"a1", "a10", "a2", "b1"}), Frames());
}

TEST_F(UISpriteAnimationTest, OneFramePerUpdateInOrderThenAround)
{
    m_Animation->set_namePrefix(String::Create("a"));
    // Time runs fast enough for a new frame at each update, yet the names below move on one at a
    // time.
    MoxelEngine::Time::set_timeScale(kTenthOfASecond);
    FirstFrame();
    std::vector<std::string> shown;
    // Three frames and four updates: the index goes 1, 2, back to 0, then 1 again.
    for (int i = 0; i < 4; ++i)
    {
        Frame();
        shown.push_back(Shown());
    }
    // The index moves before a name is shown, so the first name comes last.
    EXPECT_EQ((std::vector<std::string>{"a10", "a2", "a1", "a10"}), shown);
    // Each frame is shown at its own size.
    EXPECT_EQ(Vector3(8, 8, 1), m_Sprite->cachedTransform()->localScale());
}

TEST_F(UISpriteAnimationTest, WithoutLoopingTheLastFrameStays)
{
    m_Animation->set_namePrefix(String::Create("a"));
    m_Animation->set_loop(false);
    MoxelEngine::Time::set_timeScale(kTenthOfASecond);
    FirstFrame();
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i)
    {
        Frame();
        shown.push_back(Shown());
    }
    // The third update runs past the end, which stops the animation and leaves "a2" on the sprite.
    EXPECT_EQ((std::vector<std::string>{"a10", "a2", "a2", "a2", "a2"}), shown);
    EXPECT_FALSE(m_Animation->isPlaying());
    // Starts playing again from the first index. The index moves before a name is shown, so the
    // next frame gives "a10" and not "a1".
    m_Animation->Reset();
    EXPECT_TRUE(m_Animation->isPlaying());
    Frame();
    EXPECT_EQ("a10", Shown());
}

TEST_F(UISpriteAnimationTest, NothingAdvancesWithoutTwoFramesARateOrTime)
{
    struct Case
    {
        const char* what;
        const char* prefix;
        int32_t framesPerSecond;
        float timeScale;
    };
    // Each row fails one condition and meets the others: "b" matches just one sprite, while "a"
    // matches three.
    const Case kCases[] = {
        {"a single matching sprite", "b", 30, kTenthOfASecond},
        {"no frames per second", "a", 0, kTenthOfASecond},
        {"the clock stopped", "a", 30, 0.0f},
    };
    for (const Case& c : kCases)
    {
        // Name, prefix, rate and clock are all set anew, so nothing carries over from the row
        // before.
        m_Sprite->set_spriteName(String::Create("b1"));
        m_Animation->set_namePrefix(String::Create(c.prefix));
        m_Animation->set_framesPerSecond(c.framesPerSecond);
        MoxelEngine::Time::set_timeScale(c.timeScale);
        for (int i = 0; i < 3; ++i)
            Frame();
        EXPECT_EQ("b1", Shown()) << c.what;
    }
}

TEST_F(UISpriteAnimationTest, TheSamePrefixDoesNotRebuild)
{
    m_Animation->set_namePrefix(String::Create("a"));
    // Added straight to the atlas' list, which the animation does not notice. Setting an equal
    // prefix keeps the old three names, so after such an edit RebuildSpriteList has to be called.
    m_Atlas->spriteList()->Add(MakeSprite({"a3", Rect(0, 0, 1, 1), Rect(0, 0, 1, 1)}));
    m_Animation->set_namePrefix(String::Create("a"));
    EXPECT_EQ(3, m_Animation->frames());
    m_Animation->RebuildSpriteList();
    EXPECT_EQ(4, m_Animation->frames());
}
}  // namespace
