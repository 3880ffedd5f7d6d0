// The keyboard drawn over a frame on llvmpipe: over a green game frame the
// panel fills the keyboard area, the bar carries the field's text (or its
// placeholder, or bullets for secure entry, with the input method's text in
// its own colour) and nothing is drawn while the keyboard is down.
#include "Classes/Shell/Keyboard/KeyboardOverlayGLES.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Classes/Shell/Keyboard/KeyboardTypes.h"
#include "Runtime/IMGUI/DevicePainter/GUIDevicePainter.h"
#include "Tests/Runtime/Textures/BuiltinTexturesTestSupport.h"
#include "Tests/Classes/Shell/Display/DisplayTestSupport.h"
#include "Tests/Classes/Shell/Keyboard/KeyboardTestSupport.h"

namespace
{
// One pixel per point on the 320 x 480 point game view.
constexpr uint32_t kScreenWidth = 320;
// Also the number of rows read back, which Frame needs to turn rows counted from the bottom into
// rows counted from the top.
constexpr uint32_t kScreenHeight = 480;
const Pixel kGreen{0, 255, 0, 255};
const Pixel kPanel{209, 214, 222, 255};
const Pixel kBar{245, 245, 247, 255};
const Pixel kWhite{255, 255, 255, 255};
// The field on the bar above the keyboard, and a strip of it clear of its border.
constexpr Rectf kField{8.0f, 225.0f, 150.0f, 30.0f};
// Two points in from the field on each side: 8 + 2 = 10, 225 + 2 = 227, 150 - 4 = 146 and 30 - 4 =
// 26. Ink counted here can't come from the border.
constexpr Rectf kFieldInside{10.0f, 227.0f, 146.0f, 26.0f};

// The system framebuffer read back once, looked up with y from the top.
class Frame
{
public:
    // Reads the pixels at construction, so a Frame is a snapshot that later drawing doesn't
    // change. The buffer holds four bytes for each pixel.
    explicit Frame(const MoxelDisplaySurfaceGLES& record) : m_Pixels(kScreenWidth * kScreenHeight * 4)
    {
        EXPECT_TRUE(ReadSystemFramebufferGLES(record, m_Pixels.data(), m_Pixels.size()));
    }
    // OpenGL hands rows back from the bottom up, so row 0 from the top is row 479 in the buffer.
    // The coordinates must lie on the screen, 0 to 319 across and 0 to 479 down.
    Pixel At(int x, int yFromTop) const
    {
        const uint8_t* pixel = m_Pixels.data() + ((kScreenHeight - 1 - yFromTop) * kScreenWidth + x) * 4;
        return Pixel{pixel[0], pixel[1], pixel[2], pixel[3]};
    }
    // How many pixels of the rectangle pass the test.
    template <class Test>
    int Count(const Rectf& rect, Test test) const
    {
        // The right and bottom edges are left out, so a rectangle of 146 x 26 at whole coordinates
        // tests 3796 pixels.
        int count = 0;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
                count += test(At(x, y)) ? 1 : 0;
        return count;
    }
    // The rectangle's pixels, row after row.
    std::vector<Pixel> Block(const Rectf& rect) const
    {
        // The fixed order lets two blocks of the same rectangle be compared pixel for pixel with
        // ==.
        std::vector<Pixel> block;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
                block.push_back(At(x, y));
        return block;
    }
    // Compares exactly, with no tolerance, so even a faint trace of the keyboard over the cleared
    // frame makes it false.
    bool AllAre(const Pixel& expected) const
    {
        for (uint32_t y = 0; y < kScreenHeight; ++y)
            for (uint32_t x = 0; x < kScreenWidth; ++x)
                if (At(static_cast<int>(x), static_cast<int>(y)) != expected)
                    return false;
        return true;
    }

private:
    std::vector<uint8_t> m_Pixels;
};

// All three channels must be dark, which leaves out the white field, the grey placeholder's
// lighter pixels and the composition's blue.
bool IsTextBlack(const Pixel& pixel) { return pixel[0] < 60 && pixel[1] < 60 && pixel[2] < 60; }
// The limit of 200 keeps out the bar, panel and white, whose red is 209 or more. Black passes too,
// so a test for the placeholder must also check that no black text is there.
bool IsGreyInk(const Pixel& pixel) { return pixel[0] < 200 && pixel[0] == pixel[1]; }
// Low red and high blue with limited green: neither black text nor grey ink, whose channels lie
// close together, can pass.
bool IsCompositionBlue(const Pixel& pixel) { return pixel[0] < 60 && pixel[2] > 180 && pixel[1] < 140; }

// Owns one 320 x 480 display surface per test and draws the keyboard over it. Open() puts the
// keyboard in a state, DrawOverGreen() draws and reads back a frame, and the tests judge its
// pixels.
class KeyboardOverlayGLES : public DisplayGLESTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first on the way up and last on the way down, so the surface is
        // made and destroyed while the device is there.
        DisplayGLESTest::SetUp();
        m_Record = MakeRecord(kScreenWidth, kScreenHeight, 0, 0, 0);
        Create(m_Record);
    }
    void TearDown() override
    {
        // The painter's textures and program, and the built-in textures, belong to this device.
        ReleaseGUIDevicePainter();
        DestroyBuiltinTextures();
        Destroy(m_Record);
        DisplayGLESTest::TearDown();
    }

    // A green game frame, then the keyboard over it as the present draws it.
    Frame DrawOverGreen(bool expectDrawn = true)
    {
        // Binds the surface's own framebuffer first, so that the clear lands on the image that is
        // read back.
        Dispatch().BindFramebuffer(kGLDrawFramebuffer, m_Record.systemFramebuffer);
        Dispatch().gl.glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        Dispatch().gl.glClear(GL_COLOR_BUFFER_BIT);
        // The return value tells whether the keyboard was drawn. Tests with the keyboard down pass
        // false and so check both this answer and the pixels.
        EXPECT_EQ(expectDrawn, DrawKeyboardOverSurfaceGLES(m_Record));
        return Frame(m_Record);
    }

    // Leaves the keyboard on screen, ready to draw. The placeholder is the same each time and
    // shows only when the text is empty; the keyboard type keeps its default.
    static KeyboardDelegate& Open(const char* text, bool secure = false, bool multiline = false)
    {
        KeyboardParams params;
        params.text = text;
        params.placeholder = "Your name";
        params.secure = secure;
        params.multiline = multiline;
        KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
        keyboard.setKeyboardParams(params);
        keyboard.show();
        keyboard.keyboardDidShow(&kKeyboardOnScreen);
        return keyboard;
    }

    KeyboardRecording m_Recording;
    MoxelDisplaySurfaceGLES m_Record;
};
}  // namespace

TEST_F(KeyboardOverlayGLES, ThePanelAndBarFillTheKeyboardAreaAndNothingElse)
{
    const KeyboardDelegate& keyboard = Open("Ada");
    const Frame frame = DrawOverGreen();
    const Rectf area = keyboard.queryArea();
    // The area runs from 216 to 480, so its first row is 216 and its last is 479. Row 215 must
    // still be untouched green.
    const int top = static_cast<int>(area.y);
    const int bottom = static_cast<int>(area.y + area.height) - 1;
    ExpectPixelNear(kBar, frame.At(0, top), 1, "the area's top left is the bar");
    ExpectPixelNear(kGreen, frame.At(0, top - 1), 0, "the game just above the area");
    ExpectPixelNear(kPanel, frame.At(0, static_cast<int>(kKeyboardOnScreen.y)), 1, "the panel starts at the keyboard");
    ExpectPixelNear(kPanel, frame.At(0, bottom), 1, "the panel's bottom left");
    ExpectPixelNear(kPanel, frame.At(static_cast<int>(kScreenWidth) - 1, bottom), 1, "the panel's bottom right");
    // Three pixels in from the field's right edge, at x = 155, far enough from the short text to
    // show bare background.
    ExpectPixelNear(kWhite, frame.At(static_cast<int>(kField.x + kField.width) - 3, 240), 1, "the field's inside");
    ExpectPixelNear(kGreen, frame.At(160, 100), 0, "the game above");
    // The bar's own blue exceeds its red by only 2, so a difference above 100 can come only from
    // the buttons' lettering.
    EXPECT_GT(frame.Count(Rectf{166.0f, 216.0f, 154.0f, 48.0f}, [](const Pixel& p) { return p[2] > p[0] + 100; }), 0)
        << "blue Done and Cancel on the bar";
    // The panel's red is 209, so anything below 150 is ink on it.
    EXPECT_GT(frame.Count(kKeyboardOnScreen, [](const Pixel& p) { return p[0] < 150; }), 0) << "the panel's label";
}

TEST_F(KeyboardOverlayGLES, TheFieldShowsItsTextOrElseItsPlaceholder)
{
    KeyboardDelegate& keyboard = Open("Ada Lovelace");
    Frame frame = DrawOverGreen();
    EXPECT_GT(frame.Count(kFieldInside, IsTextBlack), 0) << "the text, in black";

    keyboard.setText("");
    frame = DrawOverGreen();
    // This has to hold for the next check to mean anything, since black text would count as grey
    // ink too.
    EXPECT_EQ(0, frame.Count(kFieldInside, IsTextBlack)) << "no black text when empty";
    EXPECT_GT(frame.Count(kFieldInside, IsGreyInk), 0) << "the grey placeholder";

    keyboard.insertText("B");
    frame = DrawOverGreen();
    EXPECT_GT(frame.Count(kFieldInside, IsTextBlack), 0) << "typing replaces the placeholder";
}

// Draws three fields and compares their pixels: the secure text, the same number of bullets as
// ordinary text, and the password in the open. The first two must match exactly and the third must
// differ.
TEST_F(KeyboardOverlayGLES, SecureTextIsDrawnAsOneBulletPerCharacter)
{
    KeyboardDelegate& keyboard = Open("pässword", true);
    const std::vector<Pixel> secure = DrawOverGreen().Block(kField);
    keyboard.hide();
    // Eight characters (one of them two bytes long): eight bullets.
    std::string bullets;
    // The password takes nine bytes for eight characters, so a count by bytes would draw one
    // bullet too many and the blocks would differ.
    for (int i = 0; i < 8; ++i)
        bullets += kSecureTextBullet;
    Open(bullets.c_str());
    const std::vector<Pixel> shownBullets = DrawOverGreen().Block(kField);
    keyboard.hide();
    Open("pässword");
    const std::vector<Pixel> plain = DrawOverGreen().Block(kField);
    EXPECT_TRUE(secure == shownBullets) << "drawn exactly as the bullets are";
    EXPECT_FALSE(secure == plain) << "and not as the text";
}

TEST_F(KeyboardOverlayGLES, TheInputMethodsPendingTextFollowsTheTextInItsOwnColour)
{
    KeyboardDelegate& keyboard = Open("Ada");
    // A composition is text the input method hasn't committed yet; it is drawn after the field's
    // text without being part of it.
    keyboard.handleHostText(HostTextEvent{HostTextEventKind::kComposition, "kana"});
    const Frame frame = DrawOverGreen();
    const int blue = frame.Count(kFieldInside, IsCompositionBlue);
    EXPECT_GT(blue, 0);
    EXPECT_GT(frame.Count(kFieldInside, IsTextBlack), 0) << "the text itself stays black";
    // All of it right of where the text ends.
    const Rectf leftOfText{kFieldInside.x, kFieldInside.y, 14.0f, kFieldInside.height};
    EXPECT_EQ(0, frame.Count(leftOfText, IsCompositionBlue));
    // Sending the same letters as committed text ends the composition, so the blue goes.
    keyboard.handleHostText(HostTextEvent{HostTextEventKind::kText, "kana"});
    EXPECT_EQ(0, DrawOverGreen().Count(kFieldInside, IsCompositionBlue)) << "committed text is plain text";
}

TEST_F(KeyboardOverlayGLES, ALongTextShowsItsEndInsideTheField)
{
    // At 203 characters the text is far wider than the 150-point field, so it has to be cut to
    // fit. The temporary string lives until Open() returns, which keeps its c_str() valid during
    // the call.
    KeyboardDelegate& keyboard = Open(std::string(200, 'W').append("end").c_str());
    const Frame frame = DrawOverGreen();
    // The samples at x = 160 and x = 6 lie on the bar just outside the field, which spans 8 to
    // 158. Text that spilled over either edge would darken them.
    ExpectPixelNear(kBar, frame.At(static_cast<int>(kField.x + kField.width) + 2, 240), 1,
                    "nothing drawn past the field's right edge");
    ExpectPixelNear(kBar, frame.At(static_cast<int>(kField.x) - 2, 240), 1, "nor past its left edge");
    EXPECT_GT(frame.Count(kFieldInside, IsTextBlack), 0);
    keyboard.hide();
}

TEST_F(KeyboardOverlayGLES, TheMultiLineTextViewShowsAboveThePanel)
{
    Open("first line\nsecond", false, true);
    const Frame frame = DrawOverGreen();
    // The part of the text view left above the panel, from 216 to 264. The view itself reaches
    // further down, and the panel is drawn over it.
    const Rectf visibleView{0.0f, 216.0f, 320.0f, 48.0f};
    EXPECT_GT(frame.Count(visibleView, IsTextBlack), 0) << "its text";
    ExpectPixelNear(kWhite, frame.At(300, 260), 1, "its background");
    ExpectPixelNear(kPanel, frame.At(2, 300), 1, "the panel covers the rest of it");
    ExpectPixelNear(kGreen, frame.At(2, 215), 0, "the game above");
}

TEST_F(KeyboardOverlayGLES, NothingIsDrawnWhileTheKeyboardIsDown)
{
    // Drawn before any keyboard has been opened in this test, so the draw must cope with that and
    // report that it drew nothing.
    EXPECT_TRUE(DrawOverGreen(false).AllAre(kGreen)) << "no keyboard yet";
    KeyboardDelegate& keyboard = Open("Ada");
    keyboard.hide();
    EXPECT_TRUE(DrawOverGreen(false).AllAre(kGreen)) << "hidden";
    // Opens the same shared keyboard again, so the reference taken above still refers to it.
    Open("Ada");
    keyboard.keyboardWillHide();
    EXPECT_TRUE(DrawOverGreen(false).AllAre(kGreen)) << "the system keyboard went";
}
