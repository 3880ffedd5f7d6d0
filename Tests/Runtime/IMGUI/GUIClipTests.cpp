// The clip stack: regions cut by their parents with their scroll offsets,
// the mouse in local coordinates under the GUI matrix, the refused matrix,
// the balance messages, and the projection and clip texture matrix of a
// repaint (computed without a device), and the clip texture.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/IMGUI/DevicePainter/GUIClipDevice.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Runtime/Textures/TextureTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr float kTolerance = 1e-4f;

// Works on the global GUI state without a device. The constructor's Begin leaves one base region
// on the stack, tests push and pop on top of it and inspect the result through State and Top, and
// the destructor clears the stack so that nothing reaches the next test.
class GUIClipTest : public ::testing::Test
{
protected:
    GUIClipTest()
    {
        // Set before Begin, which acts on the event's type: a repaint would also set up an
        // installed clip device, a mouse move does not.
        m_Event.type = kGUIEventMouseMove;
        GUIClip::Begin(m_Event);
    }
    ~GUIClipTest() override { GUIClip::Clear(); }

    static GUIClipState& State() { return GetGUIState().clipState; }
    // Needs a stack that is not empty, so it must not be used after Clear.
    static const GUIClipEntry& Top() { return State().stack.back(); }

    static Matrix4x4f Scale(float x, float y, float z)
    {
        Matrix4x4f matrix;
        matrix.SetScale(Vector3f(x, y, z));
        return matrix;
    }

    // Where local point v lands in a W x H target, in pixels from the top left.
    static Vector2f Pixel(const Matrix4x4f& projection, const Vector2f& v, int width, int height)
    {
        const Vector3f ndc = projection.MultiplyPoint3(Vector3f(v.x, v.y, 0.0f));
        // Maps -1..1 to 0..width, and turns y over because clip space runs upwards: clip point
        // (-1, 1) is pixel (0, 0), and x = 0 in a target 1136 wide is pixel 568.
        return Vector2f((ndc.x + 1.0f) * 0.5f * static_cast<float>(width),
                        (1.0f - ndc.y) * 0.5f * static_cast<float>(height));
    }

    GUIEventData m_Event;
};

void ExpectRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_NEAR(expected.x, actual.x, kTolerance);
    EXPECT_NEAR(expected.y, actual.y, kTolerance);
    EXPECT_NEAR(expected.width, actual.width, kTolerance);
    EXPECT_NEAR(expected.height, actual.height, kTolerance);
}

TEST_F(GUIClipTest, APushedRegionIsCutByItsParentAndKeepsItsContentsInPlace)
{
    GUIClip::Push(m_Event, Rectf{0, 0, 200, 200}, Vector2f(0, 0), Vector2f(0, 0), false);
    ExpectRect(Rectf{0, 0, 200, 200}, Top().physicalRect);
    // The region starts 20 left of its parent, so 80 of its 100 columns remain. The scroll offset
    // of -20 keeps the contents where they were, and the visible part therefore starts at local x
    // = 20. screenRect keeps the uncut rectangle.
    GUIClip::Push(m_Event, Rectf{-20, 10, 100, 50}, Vector2f(0, 0), Vector2f(0, 0), false);
    ExpectRect(Rectf{0, 10, 80, 50}, Top().physicalRect);
    EXPECT_EQ(Vector2f(-20, 0), Top().scrollOffset);
    EXPECT_EQ(Vector2f(-20, 0), Top().accumulatedScrollOffset);
    ExpectRect(Rectf{20, 0, 80, 50}, State().visibleRect);
    EXPECT_EQ((Rectf{-20, 10, 100, 50}), Top().screenRect);

    // Entirely outside to the right and below: nothing of it is left.
    GUIClip::Pop(m_Event);
    GUIClip::Push(m_Event, Rectf{300, 250, 40, 40}, Vector2f(0, 0), Vector2f(0, 0), false);
    // The region starts beyond the parent's end at 200. Its size stops at 0 and does not turn
    // negative.
    EXPECT_EQ(0.0f, Top().physicalRect.width);
    EXPECT_EQ(0.0f, Top().physicalRect.height);
    GUIClip::Pop(m_Event);
    // Entirely above and to the left.
    GUIClip::Push(m_Event, Rectf{-90, -70, 40, 40}, Vector2f(0, 0), Vector2f(0, 0), false);
    // The region ends at (-50, -30), before the parent begins, and collapses onto the parent's
    // corner.
    ExpectRect(Rectf{0, 0, 0, 0}, Top().physicalRect);
}

TEST_F(GUIClipTest, RenderOffsetsAddUpOrStartAgainAtTheRegion)
{
    GUIClip::Push(m_Event, Rectf{30, 40, 100, 100}, Vector2f(0, 0), Vector2f(1, 2), false);
    EXPECT_EQ(Vector2f(1, 2), Top().renderOffset);
    // The last argument starts the render offset again, so the (1, 2) from the outer region is not
    // in the sum. The clipped start is 30 + 5 = 35 across and 40 + 5 = 45 down.
    GUIClip::Push(m_Event, Rectf{5, 5, 10, 10}, Vector2f(3, 0), Vector2f(1, 1), true);
    // The new scroll offset plus the clipped start plus the pushed offset.
    EXPECT_EQ(Vector2f(3 + 35 + 1, 0 + 45 + 1), Top().renderOffset);
    EXPECT_EQ(Vector2f(3, 0), Top().accumulatedScrollOffset);
}

TEST_F(GUIClipTest, TheMouseReadsInLocalCoordinatesUnderTheGUIMatrix)
{
    m_Event.mousePosition = Vector2f(20, 20);
    m_Event.delta = Vector2f(4, 2);
    // Begun again because the mouse was changed after the constructor's Begin; this call takes the
    // new position as the screen mouse.
    GUIClip::Begin(m_Event);
    GUIClip::SetMatrix(m_Event, Scale(2, 2, 1));
    // The matrix doubles what is drawn, so the screen's (20, 20) is local (10, 10), and the delta
    // is halved likewise.
    EXPECT_EQ(Vector2f(10, 10), m_Event.mousePosition);
    EXPECT_EQ(Vector2f(2, 1), m_Event.delta);
    EXPECT_TRUE(State().mouseInClip);

    // Inside a window at (5, 5): the window's own corner is its (0, 0).
    GUIClip::Push(m_Event, Rectf{5, 5, 50, 50}, Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(Vector2f(5, 5), m_Event.mousePosition);
    // Unclip takes a screen point through the same steps: 20 / 2 - 5 = 5.
    EXPECT_EQ(Vector2f(5, 5), GUIClip::Unclip(Vector2f(20, 20)));
    GUIClip::Push(m_Event, Rectf{20, 20, 5, 5}, Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_FALSE(State().mouseInClip) << "the mouse is left of the inner region";

    // End gives the event its screen mouse back.
    GUIClip::Pop(m_Event);
    GUIClip::Pop(m_Event);
    GUIClip::End(m_Event);
    EXPECT_EQ(Vector2f(20, 20), m_Event.mousePosition);
    EXPECT_EQ(Vector2f(4, 2), m_Event.delta);
}

// A wheel's delta is an amount to scroll and not a distance on the screen, so only the position
// goes through the matrix.
TEST_F(GUIClipTest, AScrollWheelKeepsItsDelta)
{
    m_Event.type = kGUIEventScrollWheel;
    m_Event.mousePosition = Vector2f(20, 20);
    m_Event.delta = Vector2f(0, 3);
    GUIClip::Begin(m_Event);
    GUIClip::SetMatrix(m_Event, Scale(2, 2, 1));
    EXPECT_EQ(Vector2f(10, 10), m_Event.mousePosition);
    EXPECT_EQ(Vector2f(0, 3), m_Event.delta);
}

TEST_F(GUIClipTest, ASingularMatrixIsRefusedAndThePreviousOneStays)
{
    GUIClip::SetMatrix(m_Event, Scale(2, 2, 1));
    // Capturing starts after the valid matrix was set, so the count belongs to the refused one
    // alone.
    LogCapture log;
    GUIClip::SetMatrix(m_Event, Scale(1, 1, 0));
    // The message has to match letter for letter, its spelling included.
    EXPECT_EQ(1u, log.Count("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did "
                            "you scale by 0 on Z-axis?"));
    // Both the matrix and its inverse must stay from the accepted call; a half-applied change
    // would leave a pair that no longer belongs together.
    EXPECT_EQ(2.0f, State().matrix.Get(0, 0));
    EXPECT_EQ(0.5f, State().inverseMatrix.Get(0, 0));
}

TEST_F(GUIClipTest, UnbalancedPushesAndPopsAreReported)
{
    constexpr const char* kInvalidPop = "Invalid GUIClip stack popping";
    constexpr const char* kMorePushes =
        "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)";
    constexpr const char* kMorePops =
        "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)";
    LogCapture log;
    GUIClip::Pop(m_Event);
    EXPECT_EQ(1u, log.Count(kInvalidPop)) << "the last region stays";
    ASSERT_EQ(1u, State().stack.size());

    GUIClip::Push(m_Event, Rectf{0, 0, 10, 10}, Vector2f(0, 0), Vector2f(0, 0), false);
    // Finds two regions on the stack, reports it and pops one.
    GUIClip::End(m_Event);
    EXPECT_EQ(1u, log.Count(kMorePushes));
    EXPECT_EQ(1u, State().stack.size()) << "one region popped; Begin empties the rest";
    // The first of these two calls ends the remaining region normally and empties the stack; the
    // second finds nothing to pop and reports it.
    GUIClip::End(m_Event);
    GUIClip::End(m_Event);
    EXPECT_EQ(1u, log.Count(kMorePops));

    // A used event ends a deeper stack without a word.
    GUIClip::Begin(m_Event);
    GUIClip::Push(m_Event, Rectf{0, 0, 10, 10}, Vector2f(0, 0), Vector2f(0, 0), false);
    m_Event.Use();
    GUIClip::End(m_Event);
    // Still the one message from before: the used event added none.
    EXPECT_EQ(1u, log.Count(kMorePushes));

    // Only Begin may start a stack. After Clear, a Push is refused and leaves the stack empty.
    GUIClip::Clear();
    GUIClip::Push(m_Event, Rectf{0, 0, 10, 10}, Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(1u, log.Count("GUIClip pushing empty stack not allowed."));
    EXPECT_TRUE(State().stack.empty());
}

TEST_F(GUIClipTest, TheProjectionPutsLocalPointsOnTheirPixels)
{
    constexpr int kWidth = 1136;
    constexpr int kHeight = 640;
    Matrix4x4f projection;
    ASSERT_TRUE(GUIClip::CalculateProjection(State(), Top(), kWidth, kHeight, projection));
    const Vector2f plain = Pixel(projection, Vector2f(10, 10), kWidth, kHeight);
    EXPECT_NEAR(10.0f, plain.x, kTolerance);
    EXPECT_NEAR(10.0f, plain.y, kTolerance);

    GUIClip::SetMatrix(m_Event, Scale(2, 2, 1));
    ASSERT_TRUE(GUIClip::CalculateProjection(State(), Top(), kWidth, kHeight, projection));
    const Vector2f scaled = Pixel(projection, Vector2f(10, 10), kWidth, kHeight);
    EXPECT_NEAR(20.0f, scaled.x, kTolerance);
    EXPECT_NEAR(20.0f, scaled.y, kTolerance);

    // In a window at (100, 50) under the same matrix.
    GUIClip::Push(m_Event, Rectf{100, 50, 200, 100}, Vector2f(0, 0), Vector2f(0, 0), false);
    ASSERT_TRUE(GUIClip::CalculateProjection(State(), Top(), kWidth, kHeight, projection));
    const Vector2f inWindow = Pixel(projection, Vector2f(10, 10), kWidth, kHeight);
    // The window's origin is scaled along with its contents: (100 + 10) * 2 = 220 and (50 + 10) *
    // 2 = 120.
    EXPECT_NEAR(220.0f, inWindow.x, kTolerance);
    EXPECT_NEAR(120.0f, inWindow.y, kTolerance);

    // A minimised window: no projection at all.
    projection.SetIdentity();
    EXPECT_FALSE(GUIClip::CalculateProjection(State(), Top(), 0, 0, projection));
    EXPECT_TRUE(projection.IsIdentity(0.0f));
}

TEST_F(GUIClipTest, TheClipTextureMatrixCoversTheOpaquePixelsAndStaysFiniteWhenEmpty)
{
    Matrix4x4f matrix;
    ASSERT_TRUE(GUIClip::CalculateClipTextureMatrix(Rectf{20, 0, 80, 50}, matrix));
    const Vector3f start = matrix.MultiplyPoint3(Vector3f(20, 0, 7));
    const Vector3f end = matrix.MultiplyPoint3(Vector3f(100, 50, 7));
    // The clip texture is 16 texels wide with a border of one, so its opaque part runs from 1/16 =
    // 0.0625 to 15/16 = 0.9375. The rectangle's corners (20, 0) and (100, 50) have to land exactly
    // on those limits.
    EXPECT_NEAR(0.0625f, start.x, kTolerance);
    EXPECT_NEAR(0.0625f, start.y, kTolerance);
    EXPECT_NEAR(0.9375f, end.x, kTolerance);
    EXPECT_NEAR(0.9375f, end.y, kTolerance);
    // The points went in with z = 7, so the result does not depend on their depth.
    EXPECT_EQ(1.0f, start.z);

    // Scaling by one over a width or height of 0 would give infinities. The function returns false
    // for these, yet still fills in a matrix that sends even far points into the transparent
    // border, so that nothing is shown.
    for (const Rectf& empty : {Rectf{5, 5, 0, 10}, Rectf{5, 5, 10, 0}, Rectf{5, 5, -3, 10}})
    {
        ASSERT_FALSE(GUIClip::CalculateClipTextureMatrix(empty, matrix));
        const Vector3f anywhere = matrix.MultiplyPoint3(Vector3f(1e6f, -3, 0));
        EXPECT_TRUE(std::isfinite(anywhere.x) && std::isfinite(anywhere.y));
        EXPECT_LT(anywhere.x, 0.0625f) << "in the transparent border";
        EXPECT_LT(anywhere.y, 0.0625f);
    }
}

// Records what the clip stack asks of the device side.
class RecordingClipDevice final : public IGUIClipDevice
{
public:
    bool SetUpRepaint(const GUIClipState& state, const GUIClipEntry& entry) override
    {
        // Compares addresses: the entry passed has to be the stack's own top element, not a copy
        // of it.
        EXPECT_EQ(&state.stack.back(), &entry) << "the top region is the one set up";
        // Stored by value, because the stack goes on changing after the call.
        regions.push_back(entry.physicalRect);
        return true;
    }
    std::vector<Rectf> regions;
};

TEST_F(GUIClipTest, OnlyARepaintSetsUpTheInstalledDeviceForEachRegionApplied)
{
    RecordingClipDevice device;
    SetGUIClipDevice(&device);
    GUIClip::Push(m_Event, Rectf{5, 5, 50, 50}, Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_TRUE(device.regions.empty()) << "a mouse move leaves the device alone";

    m_Event.type = kGUIEventRepaint;
    // Starts the stack afresh, dropping the region pushed during the mouse move.
    GUIClip::Begin(m_Event);
    GUIClip::Push(m_Event, Rectf{5, 5, 50, 50}, Vector2f(0, 0), Vector2f(0, 0), false);
    GUIClip::Pop(m_Event);
    GUIClip::End(m_Event);
    // The device is a local, so it is uninstalled before the test ends; the part below also needs
    // the slot empty.
    SetGUIClipDevice(nullptr);
    ASSERT_EQ(3u, device.regions.size()) << "begin, push and pop apply; end does not";
    // The base region is far larger than any screen, from -10000 to 30000 on both axes, so it cuts
    // nothing. It is applied again when the pushed region is popped.
    ExpectRect(Rectf{-10000, -10000, 40000, 40000}, device.regions[0]);
    ExpectRect(Rectf{5, 5, 50, 50}, device.regions[1]);
    ExpectRect(Rectf{-10000, -10000, 40000, 40000}, device.regions[2]);

    // Without a device a repaint still keeps the stack.
    GUIClip::Begin(m_Event);
    GUIClip::Push(m_Event, Rectf{5, 5, 50, 50}, Vector2f(0, 0), Vector2f(0, 0), false);
    // The base region and the pushed one.
    EXPECT_EQ(2u, State().stack.size());
    EXPECT_EQ(3u, device.regions.size());
}

// On the recording device of the texture tests, which the device slot owns
// while the test runs; this program otherwise runs without one.
class GUIClipTextureTest : public ::testing::Test
{
protected:
    GUIClipTextureTest()
    {
        // Registers the class only if nothing has done so yet, as this constructor runs again for
        // each test of the fixture.
        if (Object::ClassIDToClassInfo(Texture2D::kClassID) == nullptr)
        {
            RegisterClassCallbacksOf<Texture2D>();
            Object::RunClassRegistration();
        }
        // Uploaded textures are found by their texture IDs.
        Texture::InitializeClass();
        SetGfxDevice(LabelNewObject<TextureTestDevice>(kMemGfxDeviceId));
    }
    ~GUIClipTextureTest() override
    {
        // The device goes first, before the texture class's tables are taken down, in the reverse
        // order of the constructor.
        SetGfxDevice(nullptr);
        Texture::CleanupClass();
    }
};

TEST_F(GUIClipTextureTest, IsOpaqueInsideAOnePixelBorderPointFilteredAndClamped)
{
    ASSERT_TRUE(IsGfxDevice());
    Texture2D* texture = CreateGUIClipTexture();
    ASSERT_NE(nullptr, texture);
    EXPECT_STREQ("MoxelGUIClip", texture->GetName());
    EXPECT_EQ(kTexFormatAlpha8, texture->GetTextureFormat());
    EXPECT_EQ(16, texture->GetDataWidth());
    EXPECT_EQ(16, texture->GetDataHeight());
    EXPECT_EQ(0, texture->GetFilterMode());
    EXPECT_EQ(1, texture->GetWrapMode());
    EXPECT_EQ(61u, texture->GetHideFlags());
    const uint8_t* pixels = texture->GetImageData(0);
    ASSERT_NE(nullptr, pixels);
    int opaque = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // Rows and columns 0 and 15 are the transparent border. With clamping, any lookup
            // outside the texture repeats that border and so stays transparent.
            const bool inside = x >= 1 && x <= 14 && y >= 1 && y <= 14;
            EXPECT_EQ(inside ? 255 : 0, pixels[y * 16 + x]) << x << ", " << y;
            opaque += pixels[y * 16 + x] == 255 ? 1 : 0;
        }
    EXPECT_EQ(14 * 14, opaque);
    // The texture belongs to the caller and is destroyed here, while the fixture's device is still
    // installed.
    DestroySingleObject(texture);
}
}  // namespace
