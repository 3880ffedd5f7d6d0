// The tooltip window on a label of the test font, the mouse read from the
// real input manager: the fade's pace at 60 frames a second, the window
// pushed in from the screen's right edge, the fade-out with and without
// scaling transitions, a placement that a zero scale cannot make, and
// ShowText with no tooltip in the scene.
#include <gtest/gtest.h>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Input/UITooltip.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Tests/Support/LogCapture.h"
#include "TextFixture.h"

namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UITooltip;

constexpr double kSixtiethSecond = 1.0 / 60.0;
// The window, sized by the tooltip's own scale as it has no background.
const Vector3 kWindowSize(200.0f, 50.0f, 1.0f);
constexpr float kTolerance = 1e-3f;

void ExpectNear(const Vector3& expected, const Vector3& actual)
{
    EXPECT_NEAR(expected.x, actual.x, kTolerance);
    EXPECT_NEAR(expected.y, actual.y, kTolerance);
    EXPECT_NEAR(expected.z, actual.z, kTolerance);
}

class UITooltipTest : public TextTest
{
protected:
    UITooltipTest()
    {
        SetManagerPtrInContext(kInputManagerSlot, &m_Input);
        m_Window = Create("Tooltip");
        m_Window->transform()->set_localScale(kWindowSize);
        m_Label = Child(m_Window, "Text")->AddComponent<toolkit::UILabel>();
        m_Label->set_font(m_Font);
        m_Tooltip = m_Window->AddComponent<UITooltip>();
        m_Tooltip->text = m_Label;
        // Start reads the rest place and size and hides the window; the
        // clock takes a nominal step in the frame after its first, so the
        // tests' frames follow the real clock from the third on.
        Frame();
        Frame();
    }

    ~UITooltipTest() override { SetManagerPtrInContext(kInputManagerSlot, nullptr); }

    // Frames of a sixtieth of a second until the fade stands still; how many it took.
    int FadeFrames()
    {
        int frames = 0;
        float alpha = -1.0f;
        while (frames < kFadeLimit && m_Label->color().a != alpha)
        {
            alpha = m_Label->color().a;
            Frame(kSixtiethSecond);
            ++frames;
        }
        return frames - 1;
    }

    static constexpr int kFadeLimit = 200;

    InputManager m_Input{kMemManagerId, kCreateAndRegister};
    Ref<GameObject> m_Window;
    Ref<toolkit::UILabel> m_Label;
    Ref<UITooltip> m_Tooltip;
};

TEST_F(UITooltipTest, AtSpeedTenTheFadeInEndsOnTheThirtyEighthFrameAtSixtyFramesASecond)
{
    EXPECT_EQ(0.0f, m_Label->color().a);
    UITooltip::ShowText(ostrac::String::Create("Hello"));
    EXPECT_EQ("Hello", Text(m_Label->text()));
    Frame(kSixtiethSecond);
    // mCurrent 1/6 after one frame; the widgets show its square.
    EXPECT_NEAR(1.0 / 36.0, m_Label->color().a, kTolerance);
    // The 37 frames after that one bring it to its goal.
    EXPECT_EQ(37, FadeFrames());
    EXPECT_EQ(1.0f, m_Label->color().a);
}

TEST_F(UITooltipTest, WithoutACameraTheWindowIsPushedInFromTheRightEdge)
{
    SetScreenSize(1024, 768);
    m_Input.SetMousePosition(Vector2f(1023.0f, 400.0f));
    UITooltip::ShowText(ostrac::String::Create("Hello"));
    FadeFrames();
    // Centred on the screen: the left edge 200 pixels from the right one,
    // the top at the mouse.
    ExpectNear(Vector3(1024.0f - 200.0f - 512.0f, 400.0f - 384.0f, 0.0f), m_Window->transform()->localPosition());
}

TEST_F(UITooltipTest, TheFadeOutGrowsAndSlidesOnlyWithScalingTransitions)
{
    SetScreenSize(1024, 768);
    m_Input.SetMousePosition(Vector2f(100.0f, 400.0f));
    const Vector3 rest(100.0f - 512.0f, 400.0f - 384.0f, 0.0f);
    const struct
    {
        bool scaling;
        Vector3 scale;
        Vector3 position;
    } cases[] = {
        // A quarter of the size up and to the left, at 1.5 times the size.
        {true, Vector3(1.5f, 1.5f, 1.5f), rest - Vector3(50.0f, -12.5f, 0.25f)},
        // Only the fade: the scale and place the window had.
        {false, kWindowSize, Vector3::zero()},
    };
    for (const auto& c : cases)
    {
        m_Window->transform()->set_localScale(kWindowSize);
        m_Window->transform()->set_localPosition(Vector3::zero());
        m_Tooltip->scalingTransitions = c.scaling;
        UITooltip::ShowText(ostrac::String::Create("Hello"));
        FadeFrames();
        UITooltip::ShowText(ostrac::String::Create(""));
        FadeFrames();
        EXPECT_EQ(0.0f, m_Label->color().a) << c.scaling;
        ExpectNear(c.scale, m_Window->transform()->localScale());
        ExpectNear(c.position, m_Window->transform()->localPosition());
    }
}

TEST_F(UITooltipTest, AZeroScaleLeavesTheWindowWhereItWas)
{
    Ref<MoxelEngine::Camera> camera = Create("Tooltip Camera")->AddComponent<MoxelEngine::Camera>();
    camera->set_orthographic(true);
    Ref<GameObject> parent = Create("Parent");
    m_Window->transform()->set_parent(parent->transform().Get());
    m_Window->transform()->set_localPosition(Vector3(7.0f, 9.0f, 0.0f));
    m_Tooltip->uiCamera = camera;
    const struct
    {
        const char* what;
        float parentScale;
        float cameraSize;
    } cases[] = {
        {"a parent of scale 0", 0.0f, 1.0f},
        {"a camera of size 0", 1.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        parent->transform()->set_localScale(Vector3(c.parentScale, c.parentScale, c.parentScale));
        camera->set_orthographicSize(c.cameraSize);
        LogCapture log;
        m_Tooltip->SetText(ostrac::String::Create("Hello"));
        EXPECT_TRUE(log.Contains(UITooltip::kNoPlaceWarning)) << c.what;
        ExpectNear(Vector3(7.0f, 9.0f, 0.0f), m_Window->transform()->localPosition());
    }
}

TEST_F(UITooltipTest, ShowTextWithoutATooltipDoesNothing)
{
    MoxelEngine::Object::DestroyImmediate(m_Tooltip.Get());
    UITooltip::ShowText(ostrac::String::Create("Nobody"));
    EXPECT_NE("Nobody", Text(m_Label->text()));
}
}  // namespace
