// The scroll bar: its layout of track and thumb on the test atlas' sprite
// with 4-pixel borders, the clamping setters and their one notice, alpha
// switching the sprites' objects, a full-size thumb, the direction switch
// refitting the colliders, and a press on the track through the real event
// camera centring the thumb under the finger.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Engine/BoxCollider.h"
#include "Managed/Toolkit/Controls/UIScrollBar.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/UISlicedSprite.h"
#include "Platform/Host/HostTouch.h"
#include "SpriteFixture.h"
#include "Tests/Managed/Toolkit/InputFixture.h"
#include "Tests/Managed/Toolkit/ToolkitTolerances.h"

namespace
{
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UIScrollBar;
using BarDirection = UIScrollBar::Direction;

class UIScrollBarTest : public SpriteTest
{
protected:
    UIScrollBarTest()
    {
        m_Bar = Child(m_Panel->gameObject(), "Bar")->AddComponent<UIScrollBar>();
        m_Track = AddSliced("Track", Vector3(200.0f, 16.0f, 1.0f));
        m_Thumb = AddSliced("Thumb", Vector3(50.0f, 16.0f, 1.0f));
        m_Bar->set_background(m_Track);
        m_Bar->set_foreground(m_Thumb);
        m_Bar->onChange = UIScrollBar::OnScrollBarChange::Create(+[](UIScrollBar*) { ++s_Changes; });
        s_Changes = 0;
    }

    Ref<toolkit::UISlicedSprite> AddSliced(const char* name, const Vector3& scale)
    {
        const Ref<toolkit::UISlicedSprite> sprite =
            Child(m_Bar->gameObject(), name)->AddComponent<toolkit::UISlicedSprite>();
        sprite->cachedTransform()->set_localScale(scale);
        sprite->set_atlas(m_Atlas);
        sprite->set_spriteName(ostrac::String::Create("frame"));
        return sprite;
    }

    Ref<UIScrollBar> m_Bar;
    Ref<toolkit::UISlicedSprite> m_Track;
    Ref<toolkit::UISlicedSprite> m_Thumb;
    static inline int s_Changes = 0;
};

TEST_F(UIScrollBarTest, TheThumbShowsTheShareAndThePositionInsideTheTracksBorders)
{
    struct Case
    {
        BarDirection direction;
        bool inverted;
        float size, value;
        Vector2 thumbScale;
        Vector2 thumbPosition;
    };
    const Case cases[] = {
        // Room 192 inside the borders: a quarter is 48, plus the thumb's own borders 56.
        {BarDirection::Horizontal, false, 0.25f, 1.0f, {56.0f, 16.0f}, {144.0f, 0.0f}},
        {BarDirection::Horizontal, true, 0.25f, 1.0f, {56.0f, 16.0f}, {0.0f, 0.0f}},
        {BarDirection::Horizontal, false, 0.25f, 0.0f, {56.0f, 16.0f}, {0.0f, 0.0f}},
        {BarDirection::Horizontal, false, 1.0f, 0.5f, {200.0f, 16.0f}, {0.0f, 0.0f}},
        // Half way along a track of 200 by 16 standing up: room 192 high, thumb 48 + 8.
        {BarDirection::Vertical, false, 0.25f, 0.5f, {16.0f, 56.0f}, {0.0f, -72.0f}},
        {BarDirection::Vertical, true, 0.25f, 0.0f, {16.0f, 56.0f}, {0.0f, -144.0f}},
    };
    for (const Case& c : cases)
    {
        const std::string what = std::string(c.direction == BarDirection::Vertical ? "vertical" : "horizontal") +
                                 (c.inverted ? " inverted" : "") + " size " + std::to_string(c.size) + " value " +
                                 std::to_string(c.value);
        m_Bar->set_direction(c.direction);
        m_Bar->set_inverted(c.inverted);
        m_Bar->set_barSize(c.size);
        m_Bar->set_scrollValue(c.value);
        m_Bar->ForceUpdate();
        const Vector3 scale = m_Thumb->cachedTransform()->localScale();
        const Vector3 position = m_Thumb->cachedTransform()->localPosition();
        EXPECT_NEAR(c.thumbScale.x, scale.x, kComputedTolerance) << what;
        EXPECT_NEAR(c.thumbScale.y, scale.y, kComputedTolerance) << what;
        EXPECT_NEAR(c.thumbPosition.x, position.x, kComputedTolerance) << what;
        EXPECT_NEAR(c.thumbPosition.y, position.y, kComputedTolerance) << what;
        const auto pivot =
            c.direction == BarDirection::Vertical ? toolkit::UIWidget::Pivot::Top : toolkit::UIWidget::Pivot::Left;
        EXPECT_EQ(pivot, m_Track->pivot()) << what;
        EXPECT_EQ(pivot, m_Thumb->pivot()) << what;
    }
}

TEST_F(UIScrollBarTest, ValuesAreClampedAndEachChangeIsAnnouncedOnce)
{
    m_Bar->set_scrollValue(1.7f);
    EXPECT_EQ(1.0f, m_Bar->scrollValue());
    EXPECT_EQ(1, s_Changes);
    m_Bar->set_scrollValue(1.0f);
    EXPECT_EQ(1, s_Changes);
    m_Bar->set_barSize(-3.0f);
    EXPECT_EQ(0.0f, m_Bar->barSize());
    EXPECT_EQ(2, s_Changes);
}

TEST_F(UIScrollBarTest, AFullSizeThumbHasNoRoomToMoveAndAlwaysGoesToTheStart)
{
    m_Bar->set_barSize(1.0f);
    m_Bar->set_scrollValue(0.6f);
    m_Bar->ForceUpdate();
    m_Bar->CenterOnPos(Vector2(150.0f, 0.0f));
    EXPECT_EQ(0.0f, m_Bar->scrollValue());
    m_Bar->set_inverted(true);
    m_Bar->ForceUpdate();
    m_Bar->CenterOnPos(Vector2(10.0f, 0.0f));
    EXPECT_EQ(1.0f, m_Bar->scrollValue());
}

TEST_F(UIScrollBarTest, AlphaZeroHidesBothSpritesAndIsReadFromTheThumb)
{
    m_Bar->set_alpha(0.0f);
    EXPECT_FALSE(m_Track->gameObject()->activeSelf());
    EXPECT_FALSE(m_Thumb->gameObject()->activeSelf());
    EXPECT_EQ(0.0f, m_Bar->alpha());
    m_Bar->set_alpha(0.5f);
    EXPECT_TRUE(m_Track->gameObject()->activeSelf());
    EXPECT_TRUE(m_Thumb->gameObject()->activeSelf());
    EXPECT_EQ(0.5f, m_Bar->alpha());
}

TEST_F(UIScrollBarTest, TurningAWideTrackUprightSwapsItsSizeAndRefitsTheColliders)
{
    toolkit::WispTools::AddWidgetCollider(m_Track->gameObject().Get());
    toolkit::WispTools::AddWidgetCollider(m_Thumb->gameObject().Get());
    m_Bar->ForceUpdate();
    m_Bar->set_direction(BarDirection::Vertical);
    EXPECT_EQ(Vector3(16.0f, 200.0f, 1.0f), m_Track->cachedTransform()->localScale());
    // The boxes follow the sprites' new top pivot: centred half a unit below their origin.
    for (const Ref<toolkit::UISlicedSprite>& sprite : {m_Track, m_Thumb})
    {
        const Ref<MoxelEngine::BoxCollider> box = sprite->gameObject()->GetComponent<MoxelEngine::BoxCollider>();
        ASSERT_TRUE(box);
        EXPECT_NEAR(0.0f, box->center().x, kComputedTolerance);
        EXPECT_NEAR(-0.5f, box->center().y, kComputedTolerance);
    }
    // Switching back to the direction it has changes nothing.
    m_Bar->set_direction(BarDirection::Vertical);
    EXPECT_EQ(Vector3(16.0f, 200.0f, 1.0f), m_Track->cachedTransform()->localScale());
}

class UIScrollBarPressTest : public InputTest
{
};

// The test camera maps one world unit to one screen pixel, the screen's
// centre at the origin.
TEST_F(UIScrollBarPressTest, APressBelowAnUprightThumbCentresItUnderTheFinger)
{
    AddEventCamera("UI", 10.0f);
    const Ref<MoxelEngine::GameObject> holder = Child(nullptr, "Bar");
    holder->transform()->set_position(Vector3(0.0f, 100.0f, 0.0f));
    const Ref<UIScrollBar> bar = holder->AddComponent<UIScrollBar>();
    const auto sprite = [this, &holder](const char* name, const Vector3& scale) {
        const Ref<toolkit::UISprite> s = Child(holder, name)->AddComponent<toolkit::UISprite>();
        s->cachedTransform()->set_localScale(scale);
        return s;
    };
    const Ref<toolkit::UISprite> track = sprite("Track", Vector3(20.0f, 200.0f, 1.0f));
    const Ref<toolkit::UISprite> thumb = sprite("Thumb", Vector3(20.0f, 50.0f, 1.0f));
    bar->set_background(track);
    bar->set_foreground(thumb);
    bar->set_direction(BarDirection::Vertical);
    bar->set_barSize(0.25f);
    bar->ForceUpdate();
    toolkit::WispTools::AddWidgetCollider(track->gameObject().Get());
    toolkit::WispTools::SetLayer(holder.Get(), kUILayer);
    TouchFrame();
    // 60 pixels below the screen's centre, 160 below the top of the track.
    Tap(568.0f, 260.0f);
    // Room 150 under a thumb 50 high: its centre at 160 below the top is 0.9 of the way.
    EXPECT_NEAR(0.9f, bar->scrollValue(), kComputedTolerance);
    bar->ForceUpdate();
    EXPECT_NEAR(-135.0f, thumb->cachedTransform()->localPosition().y, kComputedTolerance);
}
}  // namespace
