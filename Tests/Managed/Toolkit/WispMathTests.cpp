// The toolkit's maths: wrapping, hexadecimal and packed colours, pixel and
// texture rectangles, the springs stepped in milliseconds, rectangle
// constraining, half-pixel offsets on this player and widget bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "ToolkitFixture.h"

using MoxelEngine::Color;
using MoxelEngine::Rect;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using toolkit::WispMath;

namespace
{

// Repeating adds or takes away whole ranges: -11 in 5 becomes 4 after adding 15, and 7 becomes 2.
// Clamping stops at 0 and max - 1. An empty range gives 0 when repeated but -1 when clamped, so a
// caller must not index with the clamped result before checking it.
TEST(WispMath, IndicesWrapOrClampIntoTheirRange)
{
    struct Case
    {
        int32_t val, max, repeated, clamped;
    };
    const Case kCases[] = {
        {-1, 5, 4, 0}, {7, 5, 2, 4}, {3, 0, 0, -1}, {9, 5, 4, 4}, {-3, 5, 2, 0}, {2, 5, 2, 2}, {-11, 5, 4, 0},
    };
    for (const Case& c : kCases)
    {
        EXPECT_EQ(c.repeated, WispMath::RepeatIndex(c.val, c.max)) << c.val << " in " << c.max;
        EXPECT_EQ(c.clamped, WispMath::ClampIndex(c.val, c.max)) << c.val << " in " << c.max;
    }
}

// Whole turns are removed until the angle lies within -180 to 180, with both ends left as they
// are: 540 becomes 180, while -180 is not turned into 180.
TEST(WispMath, AnglesWrapIntoPlusMinusHalfATurn)
{
    const float kCases[][2] = {
        {540.0f, 180.0f}, {-190.0f, 170.0f}, {180.0f, 180.0f}, {-180.0f, -180.0f}, {725.0f, 5.0f}};
    for (const auto& c : kCases)
        EXPECT_EQ(c[1], WispMath::WrapAngle(c[0])) << c[0];
    // From 10 to 350 the short way is 20 degrees down, so a step of 10 ends at 0. In the next call
    // the target is only 5 away, and the step stops there instead of passing it.
    EXPECT_EQ(0.0f, WispMath::RotateTowards(10.0f, 350.0f, 10.0f));
    EXPECT_EQ(15.0f, WispMath::RotateTowards(10.0f, 15.0f, 10.0f));
    EXPECT_FLOAT_EQ(0.25f, WispMath::Wrap01(-0.75f));
}

TEST(WispMath, HexadecimalDigitsAndColours)
{
    // A character that is no hexadecimal digit reads as 15, and a number above 15 is written as F;
    // neither is reported as an error.
    EXPECT_EQ(15, WispMath::HexToDecimal(u'g'));
    EXPECT_EQ(10, WispMath::HexToDecimal(u'a'));
    EXPECT_EQ(11, WispMath::HexToDecimal(u'B'));
    EXPECT_EQ(7, WispMath::HexToDecimal(u'7'));
    EXPECT_EQ(u'C', WispMath::DecimalToHexChar(12));
    EXPECT_EQ(u'F', WispMath::DecimalToHexChar(16));
    EXPECT_EQ(u'4', WispMath::DecimalToHexChar(4));
    // Only the low 24 bits are written, so the leading 7F disappears and the text keeps six
    // digits.
    EXPECT_EQ("00FF10", ostrac::Utf8(WispMath::DecimalToHex(0x7F00FF10)));

    // Colours are packed with red in the highest byte and alpha in the lowest. White sets all 32
    // bits, which is -1 as a signed number.
    EXPECT_EQ(-1, WispMath::ColorToInt(Color::white()));
    const Color white = WispMath::IntToColor(-1);
    EXPECT_FLOAT_EQ(1.0f, white.r);
    EXPECT_FLOAT_EQ(1.0f, white.a);
    // Half intensity is 127.5 of 255 and is rounded to 128, hence the byte 80.
    EXPECT_EQ(static_cast<int32_t>(0xFF0080FFu), WispMath::ColorToInt(Color(1.0f, 0.0f, 0.5f, 1.0f)));
    const Color red = WispMath::HexToColor(0xFF0000FFu);
    EXPECT_FLOAT_EQ(1.0f, red.r);
    EXPECT_EQ(0.0f, red.g);
}

// Bits are written from the highest down, with a space before a group of eight. Ten bits give two
// digits, a space and eight digits; exactly eight bits therefore start with a space, and three
// bits have none.
TEST(WispMath, BinaryTextSpacesBeforeBytesItWrites)
{
    EXPECT_EQ("00 00000101", ostrac::Utf8(WispMath::IntToBinary(5, 10)));
    EXPECT_EQ(" 00000101", ostrac::Utf8(WispMath::IntToBinary(5, 8)));
    EXPECT_EQ("101", ostrac::Utf8(WispMath::IntToBinary(5, 3)));
}

// Texture coordinates count y from the bottom, so the rows swap: the pixel rows 20 to 60 of 200
// become 1 - 60/200 = 0.7 and 1 - 20/200 = 0.9.
TEST(WispMath, PixelRectanglesAndTextureCoordinates)
{
    const Rect pixels(10.0f, 20.0f, 30.0f, 40.0f);
    const Rect coords = WispMath::ConvertToTexCoords(pixels, 100, 200);
    EXPECT_FLOAT_EQ(0.1f, coords.xMin());
    EXPECT_FLOAT_EQ(0.4f, coords.xMax());
    EXPECT_FLOAT_EQ(0.7f, coords.yMin());
    EXPECT_FLOAT_EQ(0.9f, coords.yMax());
    // No size: the rectangle as it is.
    EXPECT_EQ(pixels, WispMath::ConvertToTexCoords(pixels, 0, 200));

    // The last argument asks for rounding, which removes the float error of the division and
    // allows an exact comparison.
    const Rect back = WispMath::ConvertToPixels(coords, 100, 200, true);
    EXPECT_EQ(pixels, back);
    // The edges are rounded, not the size: x runs from 0.4 to 2.6 and becomes 0 to 3, so the width
    // grows from 2.2 to 3. The y edges 1.5 and 4.5 become 2 and 5; rounding halves to even would
    // give a height of 2.
    const Rect snapped = WispMath::MakePixelPerfect(Rect(0.4f, 1.5f, 2.2f, 3.0f));
    EXPECT_EQ(Rect(0.0f, 2.0f, 3.0f, 3.0f), snapped);
    // With a texture size the edges snap to whole texels: 0.101 and 0.601 are 10.1 and 60.1
    // texels, which become 0.1 and 0.6.
    const Rect texel = WispMath::MakePixelPerfect(Rect(0.101f, 0.0f, 0.5f, 1.0f), 100, 100);
    EXPECT_FLOAT_EQ(0.1f, texel.xMin());
    EXPECT_FLOAT_EQ(0.6f, texel.xMax());
}

TEST(WispMath, HalfPixelOffsetsChangeNothingOnThisPlayer)
{
    const Vector3 position(10.0f, 20.0f, 3.0f);
    EXPECT_FALSE(WispMath::UsesHalfPixelOffset());
    EXPECT_EQ(position, WispMath::ApplyHalfPixelOffset(position));
    EXPECT_EQ(position, WispMath::ApplyHalfPixelOffset(position, Vector3(4.0f, 6.0f, 1.0f)));
}

TEST(WispMath, SpringsStepInMilliseconds)
{
    EXPECT_EQ(0.0f, WispMath::SpringLerp(8.0f, 0.0f));
    // Time beyond one second is cut off, so a long frame moves a spring no further than a full
    // second does.
    EXPECT_EQ(WispMath::SpringLerp(8.0f, 1.0f), WispMath::SpringLerp(8.0f, 2.0f));
    // A strength of 8 closes 0.008 of the remaining distance each millisecond. After 100 steps
    // about 0.55 of it is covered, so the next call goes from 5 to about 7.76.
    EXPECT_NEAR(1.0f - std::pow(1.0f - 0.008f, 100.0f), WispMath::SpringLerp(8.0f, 0.1f), 1e-5f);
    EXPECT_NEAR(5.0f + 5.0f * (1.0f - std::pow(1.0f - 0.008f, 100.0f)), WispMath::SpringLerp(5.0f, 10.0f, 8.0f, 0.1f),
                1e-4f);

    Vector3 velocity(1.0f, 0.0f, 0.0f);
    const Vector3 offset = WispMath::SpringDampen(velocity, 9.0f, 1.0f);
    float expectedOffset = 0.0f;
    float expectedVelocity = 1.0f;
    // Each step adds the movement before the velocity decays. The other order would end near 6.61
    // instead of 6.67, far outside the tolerance. Looping also repeats the build-up of float
    // rounding, which the closed form below only meets with a wider margin.
    for (int i = 0; i < 1000; ++i)
    {
        expectedOffset += expectedVelocity * 0.06f;
        expectedVelocity *= 0.991f;
    }
    EXPECT_NEAR(expectedVelocity, velocity.x, 1e-6f);
    EXPECT_NEAR(std::pow(0.991f, 1000.0f), velocity.x, 1e-5f);
    EXPECT_NEAR(expectedOffset, offset.x, 1e-4f);
    Vector2 flat(2.0f, 0.0f);
    // The velocity is changed through the reference; with no time passed it must stay as it was.
    EXPECT_EQ(Vector2::zero(), WispMath::SpringDampen(flat, 9.0f, 0.0f));
    EXPECT_EQ(2.0f, flat.x);
}

// The result is the offset to add to the content. For content from -15 to 15 in an area from 0 to
// 20, the area first widens by the missing 10 on both sides to -10 .. 30, and the content then
// moves by 5 to reach -10.
TEST(WispMath, ConstrainRectMovesContentIntoTheArea)
{
    struct Case
    {
        Vector2 minRect, maxRect, minArea, maxArea, expected;
    };
    const Case kCases[] = {
        {{0, 0}, {10, 10}, {2, 2}, {20, 20}, {2, 2}},
        // Wider than the area: the area widens to -10 .. 30 first.
        {{0, 0}, {30, 10}, {0, 0}, {20, 20}, {0, 0}},
        {{-15, 0}, {15, 10}, {0, 0}, {20, 20}, {5, 0}},
        {{15, 15}, {25, 25}, {0, 0}, {20, 20}, {-5, -5}},
    };
    for (const Case& c : kCases)
    {
        const Vector2 offset = WispMath::ConstrainRect(c.minRect, c.maxRect, c.minArea, c.maxArea);
        EXPECT_EQ(c.expected.x, offset.x) << c.minRect.x << "," << c.minRect.y;
        EXPECT_EQ(c.expected.y, offset.y) << c.minRect.x << "," << c.minRect.y;
    }
}

// The bounds tests need live engine objects, unlike the plain tests above. They have a suite name
// of their own because GoogleTest does not allow TEST and TEST_F in one suite.
class WispMathBounds : public ToolkitTest
{
};

TEST_F(WispMathBounds, ATreeWithoutActiveWidgetsHasEmptyBounds)
{
    const ostrac::Ref<MoxelEngine::GameObject> root = Create("Root");
    // Off the origin, so the two results can be told apart: the relative bounds are empty at zero,
    // the absolute ones at the root's position.
    root->transform()->set_position(Vector3(3.0f, 4.0f, 5.0f));
    const ostrac::Ref<TestQuad> hidden = AddQuad(root, "Hidden", NewMaterial("Atlas"));
    hidden->gameObject()->SetActive(false);

    const MoxelEngine::Bounds relative = WispMath::CalculateRelativeWidgetBounds(root->transform().Get());
    EXPECT_EQ(Vector3::zero(), relative.center());
    EXPECT_EQ(Vector3::zero(), relative.size());
    const MoxelEngine::Bounds absolute = WispMath::CalculateAbsoluteWidgetBounds(root->transform().Get());
    EXPECT_EQ(Vector3(3.0f, 4.0f, 5.0f), absolute.center());
    EXPECT_EQ(Vector3::zero(), absolute.size());
}

TEST_F(WispMathBounds, WidgetBoundsCoverTheirAreaWhateverThePivot)
{
    const ostrac::Ref<MoxelEngine::GameObject> root = Create("Root");
    const ostrac::Ref<TestQuad> quad = AddQuad(root, "Quad", NewMaterial("Atlas"));
    quad->transform()->set_localScale(Vector3(100.0f, 50.0f, 1.0f));
    quad->transform()->set_localPosition(Vector3(10.0f, 0.0f, 0.0f));
    quad->set_pivot(toolkit::UIWidget::Pivot::TopLeft);

    MoxelEngine::Bounds bounds = WispMath::CalculateRelativeWidgetBounds(root->transform().Get());
    // With the pivot at the top left, the position is that corner: x covers 10 to 110 and y covers
    // -50 to 0. The depth is 0 although the z scale is 1.
    EXPECT_EQ(Vector3(60.0f, -25.0f, 0.0f), bounds.center());
    EXPECT_EQ(Vector3(100.0f, 50.0f, 0.0f), bounds.size());

    quad->set_pivot(toolkit::UIWidget::Pivot::Center);
    // The second argument names the subtree to measure, while the result stays in the root's
    // space: the centre is the quad's own position, 10.
    bounds = WispMath::CalculateRelativeWidgetBounds(root->transform().Get(), quad->transform().Get());
    EXPECT_EQ(Vector3(10.0f, 0.0f, 0.0f), bounds.center());
}
}  // namespace
