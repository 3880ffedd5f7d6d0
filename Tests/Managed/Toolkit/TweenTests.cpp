// The concrete tweens and their Begin: the jump without a duration, the
// first move only at the next step, the short way round, colours on a
// widget and a light, the transform tween's first recorded place, the
// scale tween without a table, the volume tween without a source, alpha
// and field of view.
#include <gtest/gtest.h>

#include "Managed/Engine/Light.h"
#include "Managed/Engine/Time.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/TweenAlpha.h"
#include "Managed/Toolkit/Controls/TweenColor.h"
#include "Managed/Toolkit/Controls/TweenFOV.h"
#include "Managed/Toolkit/Controls/TweenPosition.h"
#include "Managed/Toolkit/Controls/TweenRotation.h"
#include "Managed/Toolkit/Controls/TweenScale.h"
#include "Managed/Toolkit/Controls/TweenTransform.h"
#include "Managed/Toolkit/Controls/TweenVolume.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Tests/Managed/Toolkit/ToolkitTolerances.h"
#include "ToolkitFixture.h"

using MoxelEngine::Color;
using MoxelEngine::GameObject;
using MoxelEngine::Quaternion;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UITweener;

namespace
{

class TweenTest : public ToolkitTest
{
protected:
    // Frames until the real time since the call has passed the seconds.
    void RunFor(double seconds)
    {
        // Half a second is 15 frames. The clock's thirtieths and the float sum may round to just
        // short of the goal, and the small allowance keeps that from costing a sixteenth frame.
        const float until = MoxelEngine::Time::realtimeSinceStartup() + static_cast<float>(seconds) - 1e-4f;
        while (MoxelEngine::Time::realtimeSinceStartup() < until)
            Frame();
    }
};

TEST_F(TweenTest, BeginWithoutADurationJumpsAndAnnouncesNothing)
{
    const Ref<GameObject> go = Create("Board");
    // A running tween with a receiver comes first, so that the calls below have something to take
    // over and clear.
    const Ref<toolkit::TweenPosition> earlier = toolkit::TweenPosition::Begin(go.Get(), 1.0f, Vector3(5, 0, 0));
    earlier->eventReceiver = Create("Receiver");
    earlier->callWhenFinished = ostrac::String::Create("Finished");
    for (float duration : {0.0f, -1.0f})
    {
        const Ref<toolkit::TweenPosition> tween = toolkit::TweenPosition::Begin(go.Get(), duration, Vector3(100, 0, 0));
        // Begin reuses the component already on the object instead of adding a second one.
        EXPECT_EQ(earlier->GetInstanceID(), tween->GetInstanceID());
        EXPECT_NEAR(100.0f, go->transform()->localPosition().x, kTweenedTolerance);
        EXPECT_FALSE(tween->enabled());
        // The receiver is dropped along with the jump, so no finish message goes out.
        EXPECT_FALSE(tween->eventReceiver);
        // Back to the start, so that the second duration has to make the jump by itself.
        go->transform()->set_localPosition(Vector3::zero());
    }
}

TEST_F(TweenTest, APositionTweenMovesFromTheNextStepWithTheMethodSetAfterBegin)
{
    const Ref<GameObject> go = Create("Board");
    const Ref<toolkit::TweenPosition> tween = toolkit::TweenPosition::Begin(go.Get(), 1.0f, Vector3(100, 0, 0));
    // Begin has recorded both ends but moved nothing yet, which is why the method can still be
    // chosen below.
    EXPECT_EQ(0.0f, go->transform()->localPosition().x);
    tween->method = UITweener::Method::EaseIn;
    RunFor(0.5);
    // 100 × (1 - sin(π/4)).
    EXPECT_NEAR(29.29f, go->transform()->localPosition().x, 0.05f);
    // Goes on to 1.1 s in all, past the end of the one-second tween; the last step lands exactly
    // on the target and switches the tween off.
    RunFor(0.6);
    EXPECT_EQ(Vector3(100, 0, 0), go->transform()->localPosition());
    EXPECT_FALSE(tween->enabled());
}

TEST_F(TweenTest, ARotationTakesTheShortWayRound)
{
    const Ref<GameObject> go = Create("Dial");
    toolkit::TweenRotation::Begin(go.Get(), 1.0f, Quaternion::Euler(0, 0, 350));
    RunFor(0.5);
    // Halfway along the 10-degree turn backwards, not 175 degrees forwards.
    EXPECT_NEAR(355.0f, go->transform()->localEulerAngles().z, 0.05f);
}

TEST_F(TweenTest, AColourTweenChangesTheWidgetAndTheLightAndSwitchesTheLightOffWhenDark)
{
    const Ref<GameObject> root = Create("Root");
    const Ref<toolkit::UIPanel> panel = Child(root, "Panel")->AddComponent<toolkit::UIPanel>();
    const Ref<TestQuad> quad = AddQuad(panel->gameObject(), "Lamp", NewMaterial("Atlas"));
    const Ref<MoxelEngine::Light> light = quad->gameObject()->AddComponent<MoxelEngine::Light>();
    ASSERT_TRUE(light);
    const Ref<toolkit::TweenColor> tween = quad->gameObject()->AddComponent<toolkit::TweenColor>();
    // The colours are set by hand below and no frame runs, so the tween's own timing stays out of
    // the test.
    tween->set_enabled(false);
    struct Case
    {
        Color color;
        bool lightOn;
    };
    // The light depends on the sum of red, green and blue, with alpha left out. 0.005 + 0.005 =
    // 0.01 still counts as dark, while three times 0.004 = 0.012 is lit, although none of its
    // channels is as bright.
    const Case kCases[] = {
        {Color(0.5f, 0.25f, 0.0f, 1.0f), true},
        {Color(0.005f, 0.005f, 0.0f, 1.0f), false},
        {Color(0.004f, 0.004f, 0.004f, 1.0f), true},
        {Color(0.0f, 0.0f, 0.0f, 1.0f), false},
    };
    for (const Case& c : kCases)
    {
        tween->set_color(c.color);
        EXPECT_EQ(c.color, quad->color());
        EXPECT_EQ(c.color, light->color());
        EXPECT_EQ(c.lightOn, light->enabled()) << c.color.r + c.color.g + c.color.b;
    }
    // The getter reads back from the widget, so it agrees with the last colour set.
    EXPECT_EQ(quad->color(), tween->color());
}

TEST_F(TweenTest, AColourTweenOnABareObjectReadsBlack)
{
    const Ref<toolkit::TweenColor> tween = Create("Bare")->AddComponent<toolkit::TweenColor>();
    EXPECT_EQ(Color(0, 0, 0, 1), tween->color());
    // With neither widget nor light to take it, the colour is not kept anywhere, and the next read
    // is still opaque black.
    tween->set_color(Color::white());
    EXPECT_EQ(Color(0, 0, 0, 1), tween->color());
}

TEST_F(TweenTest, AnAlphaTweenFadesTheWidgetKeepingItsColour)
{
    const Ref<GameObject> root = Create("Root");
    const Ref<toolkit::UIPanel> panel = Child(root, "Panel")->AddComponent<toolkit::UIPanel>();
    const Ref<TestQuad> quad = AddQuad(panel->gameObject(), "Card", NewMaterial("Atlas"));
    // Three different channels, so a fade that wrote a whole new colour would show in green.
    quad->set_color(Color(1.0f, 0.5f, 0.25f, 1.0f));
    const Ref<toolkit::TweenAlpha> tween = toolkit::TweenAlpha::Begin(quad->gameObject().Get(), 1.0f, 0.0f);
    // Begin takes the widget's present alpha as the start, so halfway to 0 is 0.5.
    EXPECT_EQ(1.0f, tween->from);
    RunFor(0.5);
    EXPECT_NEAR(0.5f, quad->alpha(), kTweenedTolerance);
    EXPECT_EQ(0.5f, quad->color().g);
}

TEST_F(TweenTest, ATransformTweenRestartsFromItsFirstRecordedPlace)
{
    const Ref<GameObject> go = Create("Mover");
    const Ref<GameObject> goal = Create("Goal");
    go->transform()->set_position(Vector3(10, 0, 0));
    goal->transform()->set_position(Vector3(20, 0, 0));
    toolkit::TweenTransform::Begin(go.Get(), 1.0f, goal->transform());
    RunFor(1.1);
    EXPECT_NEAR(20.0f, go->transform()->position().x, kTweenedTolerance);
    // Moved well away from both ends, to tell a restart at the recorded 10 from one at the present
    // place.
    go->transform()->set_position(Vector3(50, 0, 0));
    const Ref<toolkit::TweenTransform> again = toolkit::TweenTransform::Begin(go.Get(), 1.0f, goal->transform());
    // The first step goes back near 10, where the object stood on the very first run.
    Frame();
    // At an even pace the first of thirty steps reaches about 10.3; a start from 50 would still be
    // near 49.
    EXPECT_LT(go->transform()->position().x, 11.0f);
    EXPECT_TRUE(again->enabled());
}

TEST_F(TweenTest, AScaleTweenWithoutATableClearsTheFlagAndScalesOn)
{
    const Ref<GameObject> go = Create("Pulse");
    const Ref<toolkit::TweenScale> tween = toolkit::TweenScale::Begin(go.Get(), 1.0f, Vector3(2, 2, 1));
    // The object has no table above it, so there is nothing to lay out again; the tween drops the
    // flag and goes on scaling.
    tween->updateTable = true;
    RunFor(0.5);
    EXPECT_FALSE(tween->updateTable);
    // Halfway from the object's own scale of 1 to 2.
    EXPECT_NEAR(1.5f, go->transform()->localScale().x, kTweenedTolerance);
}

TEST_F(TweenTest, AVolumeTweenWithoutASourceLogsAndDisablesItself)
{
    const Ref<toolkit::TweenVolume> tween = Create("Silent")->AddComponent<toolkit::TweenVolume>();
    // No frame is run: adding the component and reading its volume are enough for the error and
    // the switch-off checked below.
    EXPECT_EQ(0.0f, tween->volume());
    EXPECT_FALSE(tween->enabled());
    EXPECT_TRUE(Reported(toolkit::TweenVolume::kNoSourceError, tween->GetInstanceID()));
}

TEST_F(TweenTest, AFieldOfViewTweenMovesTheCamera)
{
    const Ref<MoxelEngine::Camera> camera = Create("Eye")->AddComponent<MoxelEngine::Camera>();
    camera->set_fieldOfView(60.0f);
    // The start is the camera's present 60 degrees, so halfway to 30 is 45.
    toolkit::TweenFOV::Begin(camera->gameObject().Get(), 1.0f, 30.0f);
    RunFor(0.5);
    EXPECT_NEAR(45.0f, camera->fieldOfView(), 0.05f);
}
}  // namespace
