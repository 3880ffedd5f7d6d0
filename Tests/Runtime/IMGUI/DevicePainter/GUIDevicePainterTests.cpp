// The GUI painter on a headless OpenGL ES device, read back pixel by pixel:
// nine-sliced backgrounds of framed and flat textures (borders exactly their
// width, clamped in small rectangles, the middle left open), text inside the
// rectangle its style measured and in its colour, quads clipped by the
// target's edges, the device and painter put back after a pass that
// covered the whole target (and left alone by a pass that drew nothing),
// and the clip region's projection of a repaint on the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIPainter.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/IMGUI/DevicePainter/GUIDeviceTarget.h"

namespace
{
// The target is wider than it is high, so a check that mixed up x and y would read the wrong
// pixels and fail.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kAwakeFromCode = 4;
// The clear colour: opaque blue.
constexpr uint32_t kBackground = 0x0000FFFFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Red 255, green 128, blue 0. The text tests ask for the same colour in floats, (1, 0.5, 0).
constexpr uint32_t kOrange = 0xFF8000FFu;

// A texture whose texels within `border` of its edges are `edge` and the
// rest `middle` (RGBA, 0xRRGGBBAA).
Texture2D* MakeFramedTexture(int size, const RectOffset& border, uint32_t edge, uint32_t middle)
{
    Texture2D* texture = CreateTexture2DFromCode(kAwakeFromCode, kMemTextureId);
    if (texture == nullptr || !texture->InitTexture(size, size, kTexFormatRGBA32, 0, 1, 0))
        return nullptr;
    uint8_t* pixels = texture->GetImageData(0);
    for (int row = 0; row < size; ++row)  // bottom row first
    {
        // Image rows run upwards while the border's top and bottom are meant as seen on screen, so
        // the row is turned over first: with size 12, row 0 has fromTop 11 and belongs to the
        // bottom border.
        const int fromTop = size - 1 - row;
        for (int column = 0; column < size; ++column)
        {
            // With size 12, a left border of 1 and a right border of 4, columns 0 and 8 to 11 take
            // the edge colour and 1 to 7 may be middle. Callers that want a flat texture pass the
            // same colour twice, and the border then makes no difference.
            const bool inBorder = column < border.left || column >= size - border.right || fromTop < border.top ||
                                  fromTop >= size - border.bottom;
            const uint32_t color = inBorder ? edge : middle;
            uint8_t* texel = pixels + (static_cast<size_t>(row) * size + column) * 4;
            // Shifts of 24, 16, 8 and 0 write red, green, blue and alpha in that byte order
            // whatever the machine's endianness; kOrange becomes FF 80 00 FF.
            for (int channel = 0; channel < 4; ++channel)
                texel[channel] = static_cast<uint8_t>(color >> (24 - 8 * channel));
        }
    }
    // Only the pixels in memory are written. No upload is asked for here, so the painter has to
    // bring them to the device itself when it draws.
    return texture;
}

// Sets up a repaint with a real device behind it. SetUp opens the target and starts an OnGUI call;
// a test makes textures with Framed, draws a style with Paint and checks the returned pixels.
// TearDown destroys the textures and restores the global GUI state while m_Target still holds the
// device, since members are destroyed only after TearDown has run.
class GUIDevicePainterTest : public testing::Test
{
protected:
    // Called from SetUp and not from a constructor, so a derived fixture's override takes effect.
    virtual GLESLevel Level() const { return kGLESLevel30; }
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test's body, so the tests can use
        // the device without checking for it.
        ASSERT_TRUE(m_Target.Open(kWidth, kHeight, Level()));
        BeginOnGUI(m_Object);
        SetGUIEvent(m_Event);
        m_Event.type = kGUIEventRepaint;
        // Even the rectangle drawn furthest out, at (-20, -20), does not reach this point.
        m_Event.mousePosition = Vector2f(-100.0f, -100.0f);  // no hover
    }
    void TearDown() override
    {
        // The textures go while the device that drew them is still current.
        for (Texture2D* texture : m_Textures)
            DestroySingleObject(texture);
        ForgetGUIEvent(m_Event);
        EndOnGUI();
        // Comes last, so that it also overwrites whatever the calls above left in the GUI state.
        m_Saved.Restore();
    }

    // The fixture keeps the texture and destroys it in TearDown, so a test must not destroy it. A
    // null result is not recorded, and the tests assert against it.
    Texture2D* Framed(int size, const RectOffset& border, uint32_t edge, uint32_t middle)
    {
        Texture2D* texture = MakeFramedTexture(size, border, edge, middle);
        if (texture != nullptr)
            m_Textures.push_back(texture);
        return texture;
    }

    // Clears the target, draws the style once through the painter, reads back.
    std::vector<uint8_t> Paint(const ::GUIStyle& style, const Rectf& position, const char* text = "")
    {
        // With the default alpha of 1 this is exactly kBackground, which Covered and the pixel
        // checks compare against bit for bit.
        m_Target.Clear(0.0f, 0.0f, 1.0f);
        GUIContent content;
        content.text = text;
        {
            // The inner block closes the pass before the target is read, so the pixels include
            // whatever the painter does when its scope ends.
            const GUIDevicePaintScope painting;
            style.Draw(position, content, 0, false);
        }
        return m_Target.Read();
    }

    // Declared first and therefore destroyed last: the device outlives the other members.
    GUIDeviceTarget m_Target;
    // Taken while the fixture is constructed, before SetUp changes the GUI state, so it holds what
    // was there before the test.
    SavedGUIState m_Saved = SavedGUIState::Save();
    ObjectGUIState m_Object;
    GUIEventData m_Event;
    std::vector<Texture2D*> m_Textures;
};

// The box of pixels that differ from the background; empty (right < left)
// when none do.
struct PixelBox
{
    // The edges are inclusive. The start values lie beyond the opposite ends, so the first
    // differing pixel sets all four: a lone pixel at (5, 7) gives 5, 7, 5, 7. Untouched, the box
    // is 64, 48, -1, -1, and a loop from left to right over it does not run at all.
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
};

// Compares whole pixels, alpha included, so a pixel whose colour matches the background but whose
// alpha changed counts as covered too.
PixelBox Covered(const std::vector<uint8_t>& pixels)
{
    PixelBox box;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (PixelAt(pixels, kWidth, x, y) != kBackground)
            {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Text in orange over the blue background: the pixel with the least blue
// is the one a glyph covers most, and shows the text colour itself when
// fully covered.
constexpr int kCoverageTolerance = 8;

::testing::AssertionResult ShowsTheTextColour(const std::vector<uint8_t>& pixels, const PixelBox& box)
{
    // Starting from the background makes an empty box fail: no pixel is looked at, blue stays 255
    // and the check below rejects it.
    uint32_t most = kBackground;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
        {
            const uint32_t pixel = PixelAt(pixels, kWidth, x, y);
            // Bits 8 to 15 hold blue. Orange at coverage a over the blue clear gives roughly red
            // 255a, green 128a and blue 255(1 - a), so the smallest blue marks the greatest
            // coverage.
            if (((pixel >> 8) & 0xFF) < ((most >> 8) & 0xFF))
                most = pixel;
        }
    const int red = static_cast<int>(most >> 24);
    const int green = static_cast<int>((most >> 16) & 0xFF);
    const int blue = static_cast<int>((most >> 8) & 0xFF);
    // Accepts red from 247, green from 120 to 136 and blue up to 8, which leaves room for rounding
    // and for a glyph whose densest pixel is not quite fully covered. Alpha is not looked at.
    if (255 - red <= kCoverageTolerance && std::abs(128 - green) <= kCoverageTolerance && blue <= kCoverageTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the most covered text pixel is " << std::hex << most;
}

// Draws a white frame with a transparent middle and checks the whole target, so a border that is
// stretched, blurred or shifted by one pixel shows up, as does any paint outside the rectangle.
TEST_F(GUIDevicePainterTest, NineSlicesKeepTheBorderAtItsWidthAndStretchTheMiddle)
{
    struct Case
    {
        const char* name;
        Rectf position;
        // Used both for the texture's frame and for the style's slicing.
        RectOffset border;
        // The border drawn on screen, after clamping to half the rectangle.
        RectOffset shown;
    };
    // Offsets are listed left, right, top, bottom. A rectangle 4 wide has no room for 3 + 3, so
    // each side gets 2, while its height of 30 keeps both borders at 3. At 2 wide each side gets
    // 1, and at 4 high borders of 5 become 2 each. The clamped sizes are even, so half of them is
    // a whole pixel.
    const Case cases[] = {
        {"even border", {8, 6, 40, 30}, {3, 3, 3, 3}, {3, 3, 3, 3}},
        {"uneven border", {10, 4, 44, 36}, {1, 4, 2, 5}, {1, 4, 2, 5}},
        {"narrower than both borders", {20, 10, 4, 30}, {3, 3, 3, 3}, {2, 2, 3, 3}},
        {"narrower than one border", {20, 10, 2, 30}, {3, 3, 3, 3}, {1, 1, 3, 3}},
        {"lower than one border", {6, 20, 30, 4}, {2, 2, 5, 5}, {2, 2, 2, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The largest pair of borders takes 5 + 5 texels, so at least two transparent texels
        // remain between them in each case.
        constexpr int kTexels = 12;
        // The transparent middle must leave the clear colour exactly as it was, which the
        // comparison below relies on.
        Texture2D* texture = Framed(kTexels, c.border, kWhite, 0x00000000u);
        ASSERT_NE(nullptr, texture);
        ::GUIStyle style;
        style.states[0].background.instanceID = texture->GetInstanceID();
        // Must match the frame drawn into the texture, or the slices would cut through it and the
        // expected pixels would not hold.
        style.border = c.border;
        const std::vector<uint8_t> pixels = Paint(style, c.position);
        const int left = static_cast<int>(c.position.x);
        const int top = static_cast<int>(c.position.y);
        // Right and bottom are exclusive: the first case starts at 8 and is 40 wide, so it covers
        // columns 8 to 47, of which 8 to 10 and 45 to 47 are border.
        const int right = left + static_cast<int>(c.position.width);
        const int bottom = top + static_cast<int>(c.position.height);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const bool inside = x >= left && x < right && y >= top && y < bottom;
                const bool inBorder = inside && (x < left + c.shown.left || x >= right - c.shown.right ||
                                                 y < top + c.shown.top || y >= bottom - c.shown.bottom);
                const uint32_t pixel = PixelAt(pixels, kWidth, x, y);
                if (pixel != (inBorder ? kWhite : kBackground))
                {
                    // Reports the first five wrong pixels and only counts the others, so one
                    // misplaced slice does not flood the log.
                    if (++wrong <= 5)
                        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << pixel;
                }
            }
        EXPECT_EQ(0, wrong);
    }
}

TEST_F(GUIDevicePainterTest, AFlatBackgroundFillsExactlyItsRectangleInItsColour)
{
    Texture2D* texture = Framed(4, RectOffset{}, kOrange, kOrange);
    ASSERT_NE(nullptr, texture);
    ::GUIStyle style;
    style.states[0].background.instanceID = texture->GetInstanceID();
    // The border sends the flat texture through slicing as well. All slices have the same colour,
    // so the result should look like one plain rectangle.
    style.border = RectOffset{1, 1, 1, 1};
    const std::vector<uint8_t> pixels = Paint(style, Rectf{5, 7, 20, 11});
    const PixelBox box = Covered(pixels);
    EXPECT_EQ(5, box.left);
    EXPECT_EQ(7, box.top);
    // The last column is 5 + 20 - 1 = 24 and the last row 7 + 11 - 1 = 17, since the box is
    // inclusive.
    EXPECT_EQ(24, box.right);
    EXPECT_EQ(17, box.bottom);
    EXPECT_EQ(kOrange, PixelAt(pixels, kWidth, 5, 7));
    EXPECT_EQ(kOrange, PixelAt(pixels, kWidth, 24, 17));
    EXPECT_EQ(kOrange, PixelAt(pixels, kWidth, 14, 12));
}

// The texture keeps its object, size and format while its texels change, so a painter that took
// any of these as proof that its copy is current would draw orange again.
TEST_F(GUIDevicePainterTest, PixelsChangedBetweenPassesAreDrawnInTheNext)
{
    Texture2D* texture = Framed(4, RectOffset{}, kOrange, kOrange);
    ASSERT_NE(nullptr, texture);
    ::GUIStyle style;
    style.states[0].background.instanceID = texture->GetInstanceID();
    // The first pass makes the painter take up the orange texels; without it there would be no
    // earlier copy to go stale.
    EXPECT_EQ(kOrange, PixelAt(Paint(style, Rectf{4, 4, 8, 8}), kWidth, 6, 6));
    // Same size, so the pixels stay where they were in memory.
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    // 4 x 4 texels of 4 bytes, all 0xFF, are opaque white.
    std::memset(texture->GetImageData(0), 0xFF, 4 * 4 * 4);
    EXPECT_EQ(kWhite, PixelAt(Paint(style, Rectf{4, 4, 8, 8}), kWidth, 6, 6));
}

TEST_F(GUIDevicePainterTest, QuadsAreClippedByTheTargetsEdges)
{
    Texture2D* texture = Framed(4, RectOffset{}, kOrange, kOrange);
    ASSERT_NE(nullptr, texture);
    ::GUIStyle style;
    style.states[0].background.instanceID = texture->GetInstanceID();
    struct Case
    {
        Rectf position;
        PixelBox expected;
    };
    // The first quad spans x -10 to 20 and y 40 to 70, which leaves columns 0 to 19 and rows 40 to
    // 47. The second keeps columns 50 to 63 and rows 0 to 4. The last two miss the target, so
    // their expected box is the empty default.
    const Case cases[] = {
        {{-10, 40, 30, 30}, {0, 40, 19, kHeight - 1}},
        {{50, -5, 40, 10}, {50, 0, kWidth - 1, 4}},
        {{kWidth + 2, 0, 10, 10}, {}},
        {{-20, -20, 10, 10}, {}},
    };
    for (const Case& c : cases)
    {
        const PixelBox box = Covered(Paint(style, c.position));
        EXPECT_EQ(c.expected.left, box.left) << c.position.x << "," << c.position.y;
        EXPECT_EQ(c.expected.top, box.top) << c.position.x << "," << c.position.y;
        EXPECT_EQ(c.expected.right, box.right) << c.position.x << "," << c.position.y;
        EXPECT_EQ(c.expected.bottom, box.bottom) << c.position.x << "," << c.position.y;
    }
}

TEST_F(GUIDevicePainterTest, TextIsDrawnInsideTheRectangleItsStyleMeasured)
{
    ::GUIStyle style;
    style.padding = RectOffset{4, 4, 3, 3};
    // Each state gets the colour, so the check does not depend on which state the style draws.
    for (GUIStyleState& state : style.states)
        state.textColor = ColorRGBAf{1.0f, 0.5f, 0.0f, 1.0f};
    GUIContent content;
    content.text = "Hello";
    // Measured before any pass has begun; the drawing below must agree with these numbers.
    const Vector2f size = style.CalcSize(content);
    ASSERT_LT(size.x, static_cast<float>(kWidth));
    const Rectf measured{6, 5, size.x, size.y};
    const std::vector<uint8_t> pixels = Paint(style, measured, "Hello");
    const PixelBox box = Covered(pixels);
    // Must come before the bounds: an empty box has left 64 and right -1 and would pass the four
    // checks that follow.
    ASSERT_LE(box.left, box.right) << "some text was drawn";
    EXPECT_GE(box.left, 6 + style.padding.left);
    EXPECT_GE(box.top, 5 + style.padding.top);
    // The cast drops a fraction and the 1 makes up for it. With a width of 40.6 the padded text
    // ends at 42.6 and may touch column 42; the limit is 46 - 4 + 1 = 43, so column 42 is the last
    // one allowed.
    EXPECT_LT(box.right, static_cast<int>(6 + size.x) - style.padding.right + 1);
    EXPECT_LT(box.bottom, static_cast<int>(5 + size.y) - style.padding.bottom + 1);
    // The ink spans most of the measured text: the glyphs were not shrunk.
    EXPECT_GT(box.right - box.left + 1, static_cast<int>(size.x) - style.padding.left - style.padding.right - 4);

    EXPECT_TRUE(ShowsTheTextColour(pixels, box));
}

TEST_F(GUIDevicePainterTest, CentredTextSitsInTheMiddleOfAWiderRectangle)
{
    ::GUIStyle style;
    style.alignment = 4;  // middle centre
    for (GUIStyleState& state : style.states)
        state.textColor = ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f};
    const Rectf position{2, 2, 60, 44};
    const PixelBox box = Covered(Paint(style, position, "Ink"));
    ASSERT_LE(box.left, box.right);
    // The 1 turns the inclusive right edge into the end of that pixel: a box from 20 to 43 covers
    // 20 to 44 and has its centre at 32, the rectangle's own centre.
    const float centreX = 0.5f * static_cast<float>(box.left + box.right + 1);
    const float centreY = 0.5f * static_cast<float>(box.top + box.bottom + 1);
    EXPECT_NEAR(position.x + position.width * 0.5f, centreX, 2.0f);
    // The tolerance is wider than across, because "Ink" has no descenders and its ink need not lie
    // in the middle of its line.
    EXPECT_NEAR(position.y + position.height * 0.5f, centreY, 3.0f);
}

TEST_F(GUIDevicePainterTest, GlyphsFirstUsedInALaterPassAreDrawnToo)
{
    ::GUIStyle style;
    for (GUIStyleState& state : style.states)
        state.textColor = ColorRGBAf{1.0f, 0.5f, 0.0f, 1.0f};
    const Rectf position{2, 2, 60, 44};
    // Each text brings glyphs the atlas did not hold when the last pass
    // uploaded it.
    for (const char* text : {"Ledger", "WXYZ 789", "\xC3\x86\xC3\x98\xC3\x85"})
    {
        // Each text is painted in a pass of its own. An atlas uploaded only once would leave the
        // new glyphs blank or in the wrong place on the later rounds.
        const std::vector<uint8_t> pixels = Paint(style, position, text);
        const PixelBox box = Covered(pixels);
        ASSERT_LE(box.left, box.right) << text;
        EXPECT_TRUE(ShowsTheTextColour(pixels, box)) << text;
    }
}

// The shell's device asks for OpenGL ES 2.0: the painter's ES 2 program
// draws the same pixels.
class GUIDevicePainterES2Test : public GUIDevicePainterTest
{
protected:
    // SetUp hands this to the target's Open, so the inherited fixture runs unchanged on a device
    // of the lower level.
    GLESLevel Level() const override { return kGLESLevel20; }
};

TEST_F(GUIDevicePainterES2Test, AFramedBackgroundAndTextDrawAsOnES3)
{
    Texture2D* texture = Framed(8, RectOffset{2, 2, 2, 2}, kWhite, 0x00000000u);
    ASSERT_NE(nullptr, texture);
    ::GUIStyle style;
    style.states[0].background.instanceID = texture->GetInstanceID();
    style.border = RectOffset{2, 2, 2, 2};
    for (GUIStyleState& state : style.states)
        state.textColor = ColorRGBAf{1.0f, 0.5f, 0.0f, 1.0f};
    style.alignment = 4;  // middle centre
    // The rectangle covers columns 4 to 59 and rows 4 to 43, which is why (59, 43) is its last
    // border pixel and (3, 3) lies just outside.
    const std::vector<uint8_t> pixels = Paint(style, Rectf{4, 4, 56, 40}, "Ink");
    EXPECT_EQ(kWhite, PixelAt(pixels, kWidth, 4, 4));
    EXPECT_EQ(kWhite, PixelAt(pixels, kWidth, 59, 43));
    EXPECT_EQ(kBackground, PixelAt(pixels, kWidth, 3, 3));
    EXPECT_EQ(kBackground, PixelAt(pixels, kWidth, 8, 8)) << "the open middle";
    // This box lies 4 pixels inside the rectangle, past the 2-pixel border, so only the open
    // middle and the text are searched.
    EXPECT_TRUE(ShowsTheTextColour(pixels, PixelBox{8, 8, 55, 39}));
}

// Takes the place of the installed painter before a pass. Its count shows whether quads reached it
// instead of the device's painter, and its address shows whether the pass put it back.
class NoPainter : public IGUIPainter
{
public:
    void DrawQuad(const GUIQuad&) override { ++quads; }
    bool GetTextureSize(int32_t, int32_t&, int32_t&) override { return false; }
    int quads = 0;
};

// Gives the device a projection, viewport and scissor that no GUI pass would choose, so that both
// a pass that fails to replace them and one that fails to restore them are noticed.
TEST_F(GUIDevicePainterTest, APassCoversTheWholeTargetAndPutsTheDeviceAndThePainterBack)
{
    Texture2D* texture = Framed(4, RectOffset{}, kOrange, kOrange);
    ASSERT_NE(nullptr, texture);
    ::GUIStyle style;
    style.states[0].background.instanceID = texture->GetInstanceID();
    NoPainter recording;
    SetGUIPainter(&recording);
    GfxDevice& device = m_Target.Device();
    Matrix4x4f projection;
    projection.SetOrtho(-3.0f, 5.0f, -2.0f, 7.0f, -1.0f, 1.0f);
    device.SetProjectionMatrix(projection);
    device.SetViewport({1, 2, 30, 20});
    device.SetScissorRect({0, 0, 4, 4});
    m_Target.Clear(0.0f, 0.0f, 1.0f);
    {
        const GUIDevicePaintScope painting;
        EXPECT_EQ(GetGUIDevicePainter(), GetGUIPainter()) << "the device's painter draws during the pass";
        // Columns 40 to 49 lie right of the old viewport, which ends at column 30, and outside the
        // 4 x 4 scissor. The quad can only appear if the pass replaced both.
        style.Draw(Rectf{40, 30, 10, 10}, GUIContent(), 0, false);
    }
    EXPECT_EQ(0, recording.quads);
    EXPECT_EQ(&recording, GetGUIPainter());
    // The recording painter is a local, so it is taken out of the global slot before it goes out
    // of scope.
    SetGUIPainter(nullptr);
    // A byte comparison: the earlier matrix has to come back exactly, not merely nearly equal.
    EXPECT_EQ(0, std::memcmp(projection.m_Data, device.GetProjectionMatrix().m_Data, sizeof(projection.m_Data)));
    EXPECT_EQ(30, device.GetViewport().width);
    EXPECT_EQ(2, device.GetViewport().y);
    EXPECT_TRUE(device.IsScissorEnabled());
    EXPECT_EQ(4, device.GetScissorRect().width);
    device.DisableScissor();
    const std::vector<uint8_t> pixels = m_Target.Read();
    EXPECT_EQ(kOrange, PixelAt(pixels, kWidth, 45, 35)) << "neither the old viewport nor the scissor clipped the GUI";
}

TEST_F(GUIDevicePainterTest, APassThatDrawsNothingLeavesTheDeviceAlone)
{
    GfxDevice& device = m_Target.Device();
    device.SetViewport({1, 2, 30, 20});
    device.SetScissorRect({0, 0, 4, 4});
    {
        const GUIDevicePaintScope painting;
        ::GUIStyle style;  // no background, no text: no quads
        style.Draw(Rectf{4, 4, 20, 20}, GUIContent(), 0, false);
        // Checked inside the scope, since opening a pass must not touch the device yet; a check
        // after the scope alone could not tell that from setting up and restoring.
        EXPECT_EQ(30, device.GetViewport().width) << "nothing drawn, nothing set up";
        EXPECT_TRUE(device.IsScissorEnabled());
    }
    EXPECT_EQ(30, device.GetViewport().width);
    EXPECT_TRUE(device.IsScissorEnabled());
    device.DisableScissor();
}

TEST_F(GUIDevicePainterTest, ATextureWithoutPixelsDrawsNoBackground)
{
    Texture2D* texture = CreateTexture2DFromCode(kAwakeFromCode, kMemTextureId);
    ASSERT_NE(nullptr, texture);
    // Made without Framed, so it has to be recorded here for TearDown to destroy it.
    m_Textures.push_back(texture);
    texture->SetDimensions(8, 8);  // a size, but no pixels
    ::GUIStyle style;
    style.states[0].background.instanceID = texture->GetInstanceID();
    const PixelBox nothing = Covered(Paint(style, Rectf{4, 4, 20, 20}));
    // Right below left is the untouched box, meaning that not a single pixel changed.
    EXPECT_LT(nothing.right, nothing.left);
    // An ID that finds no object must also end in no background, and the pass must still complete.
    style.states[0].background.instanceID = 987654;  // no such object
    const PixelBox stillNothing = Covered(Paint(style, Rectf{4, 4, 20, 20}));
    EXPECT_LT(stillNothing.right, stillNothing.left);
}
TEST_F(GUIDevicePainterTest, ARepaintsClipRegionPutsGUIPixelsOnTheBottomLeftOriginTarget)
{
    // Remembered so that the end of the test releases the screen manager only if this test created
    // it.
    const bool hadScreen = GetScreenManagerPtr() != nullptr;
    if (!hadScreen)
        CreateScreenManager();
    // The clip stack's viewport is expected to follow the screen size, so it is made equal to the
    // target's.
    GetScreenManager().SetScreenSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    Texture2D* texture = Framed(4, RectOffset{}, kOrange, kOrange);
    ASSERT_NE(nullptr, texture);
    ::GUIStyle style;
    style.states[0].background.instanceID = texture->GetInstanceID();
    GfxDevice& device = m_Target.Device();
    device.SetViewport({1, 2, 30, 20});
    // A copy, not a reference, so the comparison after the pass is against the old values.
    const Matrix4x4f before = device.GetProjectionMatrix();
    m_Target.Clear(0.0f, 0.0f, 1.0f);
    {
        const GUIDevicePaintScope painting;
        // Begin applies the base region during a repaint, which sets the viewport and projection
        // through the clip device of the open pass.
        GUIClip::Begin(m_Event);
        EXPECT_EQ(kWidth, device.GetViewport().width) << "the whole target";
        EXPECT_EQ(kHeight, device.GetViewport().height);
        // The middle of GUI pixel (10, 10), top row first, lands in row
        // height - 11 counted from the bottom.
        const Vector3f clip = device.GetProjectionMatrix().MultiplyPoint3(Vector3f(10.5f, 10.5f, 0.0f));
        // 10.5 of 64 becomes -0.671875 in clip space; adding 1 and scaling by half the width
        // returns 10.5, which is column 10.
        EXPECT_EQ(10, static_cast<int>(std::floor((clip.x + 1.0f) * 0.5f * kWidth)));
        // Clip space runs upwards, so 10.5 rows from the top are 37.5 from the bottom, which is
        // row 37 or 48 - 11.
        EXPECT_EQ(kHeight - 11, static_cast<int>(std::floor((clip.y + 1.0f) * 0.5f * kHeight)));

        // A window's region: its contents use its own coordinates and are
        // cut at its edge.
        GUIClip::Push(m_Event, Rectf{5, 5, 30, 30}, Vector2f(0, 0), Vector2f(0, 0), false);
        // Local columns and rows 10 to 11 land on 15 to 16 of the target.
        style.Draw(Rectf{10, 10, 2, 2}, GUIContent(), 0, false);
        // Local columns 28 to 31 would land on 33 to 36, but the region ends after column 34, so
        // only 33 and 34 remain.
        style.Draw(Rectf{28, 0, 4, 4}, GUIContent(), 0, false);
        GUIClip::Pop(m_Event);
        GUIClip::End(m_Event);

        // A screen without pixels sets nothing up.
        GetScreenManager().SetScreenSize(0.0f, 0.0f);
        // Set again because the first Begin changed it; otherwise the next check could not show
        // that an empty screen leaves the viewport alone.
        device.SetViewport({1, 2, 30, 20});
        GUIClip::Begin(m_Event);
        EXPECT_EQ(30, device.GetViewport().width);
        GUIClip::End(m_Event);
    }
    EXPECT_EQ(30, device.GetViewport().width) << "the pass put the viewport back";
    EXPECT_EQ(0, std::memcmp(before.m_Data, device.GetProjectionMatrix().m_Data, sizeof(before.m_Data)));
    EXPECT_EQ(nullptr, GetGUIClipDevice()) << "the clip device belongs to the pass";
    const std::vector<uint8_t> pixels = m_Target.Read();
    EXPECT_EQ(kOrange, PixelAt(pixels, kWidth, 15, 15)) << "local (10, 10) of the region at (5, 5)";
    // Would be orange if the region's origin had not been added to the quad's position.
    EXPECT_EQ(kBackground, PixelAt(pixels, kWidth, 10, 10));
    EXPECT_EQ(kOrange, PixelAt(pixels, kWidth, 34, 6)) << "the part inside the region";
    EXPECT_EQ(kBackground, PixelAt(pixels, kWidth, 35, 6)) << "cut at the region's right edge";
    GUIClip::Clear();
    if (!hadScreen)
        ReleaseScreenManager();
}
}  // namespace
