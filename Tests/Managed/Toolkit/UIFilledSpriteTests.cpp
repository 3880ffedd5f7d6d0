// The filled sprite: its fill amount bounds, the straight cuts both ways,
// the radial fills' parts as the edge cases name them, and two properties
// every fill keeps: texture coordinates that follow the positions over a
// whole-texture sprite, and the simple quad's winding.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Managed/Toolkit/Widgets/UIFilledSprite.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "SpriteFixture.h"
#include "Tests/Managed/Toolkit/ToolkitTolerances.h"

using MoxelEngine::Rect;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UIFilledSprite;
using Fill = toolkit::UIFilledSprite::FillDirection;

namespace
{

// The bounds of a quad in the sprite's own space, where the full sprite spans x from 0 to 1 and y
// from -1 to 0. Initialisers list both x values before the y values, so {0, 1, -1, 0} is the whole
// sprite.
struct Box
{
    float xMin, xMax, yMin, yMax;
};

// Supplies a sprite that fills its texture, builds filled sprites from it, and measures the quads
// they write by bounding box and by signed area.
class UIFilledSpriteTest : public SpriteTest
{
protected:
    UIFilledSpriteTest() { m_Atlas->spriteList()->Add(MakeSprite({"whole", Rect(0, 0, 64, 64), Rect(0, 0, 64, 64)})); }

    // Adds a new sprite on each call and runs a frame after the setters, so the geometry the
    // caller reads already reflects the direction, amount and inversion.
    Ref<UIFilledSprite> Filled(Fill direction, float amount, bool invert)
    {
        const Ref<UIFilledSprite> sprite = AddSprite<UIFilledSprite>("whole", Vector3(10, 10, 1));
        sprite->set_fillDirection(direction);
        sprite->set_fillAmount(amount);
        sprite->set_invert(invert);
        Frame();
        return sprite;
    }

    static Box BoxOfQuad(const toolkit::UIGeometry& geometry, int32_t quad)
    {
        // The box starts inside out, with minimums far above and maximums far below any vertex, so
        // the first vertex replaces all four values.
        Box box{1e9f, -1e9f, 1e9f, -1e9f};
        for (int32_t i = quad * 4; i < quad * 4 + 4; ++i)
        {
            box.xMin = std::fmin(box.xMin, geometry.verts[i].x);
            box.xMax = std::fmax(box.xMax, geometry.verts[i].x);
            box.yMin = std::fmin(box.yMin, geometry.verts[i].y);
            box.yMax = std::fmax(box.yMax, geometry.verts[i].y);
        }
        return box;
    }

    // Twice the signed area: negative for the simple quad's corner order.
    static float Winding(const toolkit::UIGeometry& geometry, int32_t quad)
    {
        float area = 0.0f;
        for (int32_t i = 0; i < 4; ++i)
        {
            const Vector3& a = geometry.verts[quad * 4 + i];
            const Vector3& b = geometry.verts[quad * 4 + (i + 1) % 4];
            // One edge of the shoelace sum; the index modulo 4 closes the loop. The full quad
            // (1,0), (1,-1), (0,-1), (0,0) gives -1 - 1 + 0 + 0 = -2, which is twice its area of
            // 1.
            area += a.x * b.y - b.x * a.y;
        }
        return area;
    }

    static void ExpectBox(const Box& expected, const Box& actual, const std::string& what)
    {
        EXPECT_NEAR(expected.xMin, actual.xMin, kComputedTolerance) << what;
        EXPECT_NEAR(expected.xMax, actual.xMax, kComputedTolerance) << what;
        EXPECT_NEAR(expected.yMin, actual.yMin, kComputedTolerance) << what;
        EXPECT_NEAR(expected.yMax, actual.yMax, kComputedTolerance) << what;
    }
};

TEST_F(UIFilledSpriteTest, TheFillAmountIsClamped)
{
    const Ref<UIFilledSprite> sprite = AddSprite<UIFilledSprite>("whole", Vector3(10, 10, 1));
    sprite->set_fillAmount(1.5f);
    EXPECT_EQ(1.0f, sprite->fillAmount());
    sprite->set_fillAmount(-1.0f);
    EXPECT_EQ(0.0f, sprite->fillAmount());
}

TEST_F(UIFilledSpriteTest, AStoredAmountThatIsNoNumberFillsNothing)
{
    const Ref<UIFilledSprite> sprite = Filled(Fill::Radial360, 1.0f, false);
    // The setter would not let a NaN through, so the value is written straight into the field at
    // its offset. The assertion below must come first, since the offset is read through this
    // pointer.
    const ostrac::Field* field = ostrac::ClassOf<UIFilledSprite>()->FindField("mFillAmount");
    ASSERT_NE(nullptr, field);
    *reinterpret_cast<float*>(reinterpret_cast<char*>(sprite.Get()) + field->GetOffset()) =
        std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(0.0f, sprite->fillAmount());
    // A horizontal fill keeps its quad even at an amount of 0, so there are four vertices whose
    // positions and coordinates can be checked for being finite. A radial fill at 0 would write
    // none.
    sprite->set_fillDirection(Fill::Horizontal);
    Frame();
    const toolkit::UIGeometry& geometry = sprite->geometry();
    ASSERT_EQ(4, geometry.verts.size);
    for (int32_t i = 0; i < geometry.verts.size; ++i)
        EXPECT_TRUE(std::isfinite(geometry.verts[i].x) && std::isfinite(geometry.uvs[i].x)) << i;
    // The setter needs its own check: each ordered comparison with NaN is false, so a clamp made
    // only of "less than 0" and "greater than 1" would store it.
    sprite->set_fillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(0.0f, sprite->fillAmount());
}

TEST_F(UIFilledSpriteTest, EachFillWritesItsParts)
{
    struct Case
    {
        const char* what;
        Fill direction;
        float amount;
        bool invert;
        int32_t quads;
        // The bounding box of the first quad; of the second, when there is one, it lies within secondWithin.
        Box first;
        // Only limits and not an exact box, because the cut through a partly filled part need not
        // reach every edge of its quadrant or half.
        Box secondWithin;
    };
    // Stands for a box that is not checked: the first is compared only when a case has quads, the
    // second only when it has more than one.
    const Box kNone{0, 0, 0, 0};
    // Radial 180 and 360 fills scale the amount by 2 and 4 before it is shared out. At 0.0004 and
    // 0.0002 both come to 0.0008, which counts as nothing just like the 0.0009 of radial 90. At
    // 0.3 a radial 360 fill has 1.2 quadrants, one whole and 0.2 of the next; at 0.6 a radial 180
    // fill has 1.2 halves.
    const Case kCases[] = {
        {"horizontal quarter", Fill::Horizontal, 0.25f, false, 1, {0, 0.25f, -1, 0}, kNone},
        {"horizontal quarter inverted", Fill::Horizontal, 0.25f, true, 1, {0.75f, 1, -1, 0}, kNone},
        {"vertical quarter", Fill::Vertical, 0.25f, false, 1, {0, 1, -1, -0.75f}, kNone},
        {"vertical quarter inverted", Fill::Vertical, 0.25f, true, 1, {0, 1, -0.25f, 0}, kNone},
        {"horizontal at nothing keeps a zero-width quad", Fill::Horizontal, 0.0f, false, 1, {0, 0, -1, 0}, kNone},
        // The half and quarter fills see twice and four times the amount.
        {"radial 90 at nothing", Fill::Radial90, 0.0009f, false, 0, kNone, kNone},
        {"radial 180 at nothing", Fill::Radial180, 0.0004f, true, 0, kNone, kNone},
        {"radial 360 at nothing", Fill::Radial360, 0.0002f, false, 0, kNone, kNone},
        {"radial 90 nearly full is the whole quad", Fill::Radial90, 0.9995f, false, 1, {0, 1, -1, 0}, kNone},
        {"radial 360 full", Fill::Radial360, 1.0f, false, 4, {0, 0.5f, -0.5f, 0}, {0, 0.5f, -1, -0.5f}},
        {"radial 360 at 0.3: the top-left quadrant and part of the bottom-left",
         Fill::Radial360,
         0.3f,
         false,
         2,
         {0, 0.5f, -0.5f, 0},
         {0, 0.5f, -1, -0.5f}},
        {"radial 180 at 0.6: the lower half and part of the upper",
         Fill::Radial180,
         0.6f,
         false,
         2,
         {0, 1, -1, -0.5f},
         {0, 1, -0.5f, 0}},
    };
    for (const Case& c : kCases)
    {
        const Ref<UIFilledSprite> sprite = Filled(c.direction, c.amount, c.invert);
        const toolkit::UIGeometry& geometry = sprite->geometry();
        // This has to stop the test on failure, since the loops below index the vertices by the
        // expected number of quads.
        ASSERT_EQ(c.quads * 4, geometry.verts.size) << c.what;
        for (int32_t i = 0; i < geometry.verts.size; ++i)
        {
            // The whole texture over the unit square: u = x, v = 1 + y.
            EXPECT_NEAR(geometry.verts[i].x, geometry.uvs[i].x, kComputedTolerance) << c.what << ", vertex " << i;
            EXPECT_NEAR(1.0f + geometry.verts[i].y, geometry.uvs[i].y, kComputedTolerance)
                << c.what << ", vertex " << i;
        }
        // A part that was mirrored the wrong way round would have a positive area. Zero is allowed
        // because the zero-width quad of an empty horizontal fill has no area at all.
        for (int32_t quad = 0; quad < c.quads; ++quad)
            EXPECT_LE(Winding(geometry, quad), kComputedTolerance) << c.what << ", quad " << quad;
        if (c.quads > 0)
            ExpectBox(c.first, BoxOfQuad(geometry, 0), c.what);
        if (c.quads > 1)
        {
            const Box second = BoxOfQuad(geometry, 1);
            EXPECT_GE(second.xMin, c.secondWithin.xMin - kComputedTolerance) << c.what;
            EXPECT_LE(second.xMax, c.secondWithin.xMax + kComputedTolerance) << c.what;
            EXPECT_GE(second.yMin, c.secondWithin.yMin - kComputedTolerance) << c.what;
            EXPECT_LE(second.yMax, c.secondWithin.yMax + kComputedTolerance) << c.what;
        }
        // Each case adds a sprite of its own, so the finished one is switched off before the next
        // case runs its frame.
        sprite->gameObject()->SetActive(false);
    }
}

TEST_F(UIFilledSpriteTest, APartialRadialPartCoversLessThanItsQuadrant)
{
    const Ref<UIFilledSprite> sprite = Filled(Fill::Radial360, 0.3f, false);
    ASSERT_EQ(8, sprite->geometry().verts.size);
    // The sign is turned so that larger means more covered. A quadrant is 0.5 by 0.5, an area of
    // 0.25, and Winding returns twice that, hence the 0.5 expected below.
    const float whole = -Winding(sprite->geometry(), 0);
    const float part = -Winding(sprite->geometry(), 1);
    EXPECT_NEAR(0.5f, whole, kComputedTolerance);
    EXPECT_GT(part, 0.0f);
    EXPECT_LT(part, whole);
}

TEST_F(UIFilledSpriteTest, InvertedRadialFillsGrowTheOtherWay)
{
    // Clockwise from twelve: the top-right quadrant comes first.
    const Ref<UIFilledSprite> sprite = Filled(Fill::Radial360, 0.25f, true);
    // An amount of 0.25 is exactly one quadrant. Only the first quad matters here, so the check
    // asks for at least four vertices and does not rule out more.
    ASSERT_LE(4, sprite->geometry().verts.size);
    ExpectBox({0.5f, 1, -0.5f, 0}, BoxOfQuad(sprite->geometry(), 0), "the first quadrant inverted");
}
}  // namespace
