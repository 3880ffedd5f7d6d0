// The position spring: arrival at once from the target, the snap within a
// thousandth of the starting distance, local or world space, scaled or
// real time, the arrival's notifications, and a target that is not finite.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Managed/Engine/Time.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/SpringPosition.h"
#include "ToolkitFixture.h"

using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::SpringPosition;

// Hears a spring arrive, by delegate and by message.
class ArrivalListener : public MoxelEngine::MonoBehaviour
{
public:
    // Records that the delegate path fired, as SpringDone does for the message path; both append
    // to heard, so the vector also shows in which order the two came.
    void Arrived(SpringPosition*) { heard.push_back("delegate"); }
    void SpringDone(SpringPosition*) { heard.push_back("message"); }
    std::vector<std::string> heard;
};

// SpringDone is sought by the name held in callWhenFinished, so the script class has to list it
// here as a method.
OSTRAC_GAME_CLASS(ArrivalListener, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(Arrived);
    OSTRAC_METHOD(SpringDone);
}

namespace
{
class SpringPositionTest : public ToolkitTest
{
protected:
    // The base fixture prepares the toolkit's own classes; the listener belongs to this test, so
    // its script is made here, before a test adds the component.
    SpringPositionTest() { ScriptFor(ostrac::ClassOf<ArrivalListener>()); }
    // One test stops scaled time, and a scale of zero would freeze the springs of later tests.
    // This runs before the base destructor, while the test's time manager is still in place.
    ~SpringPositionTest() override { MoxelEngine::Time::set_timeScale(1.0f); }
};

TEST_F(SpringPositionTest, ASpringStartedAtItsTargetArrivesOnItsNextStep)
{
    const Ref<GameObject> go = Create("Still");
    go->transform()->set_localPosition(Vector3(3, 4, 0));
    const Ref<SpringPosition> spring = SpringPosition::Begin(go.Get(), Vector3(3, 4, 0), 10.0f);
    // Begin leaves the spring running even with no way to go; arrival is noticed in the next step,
    // not in Begin.
    EXPECT_TRUE(spring->enabled());
    Frame();
    EXPECT_FALSE(spring->enabled());
    EXPECT_EQ(Vector3(3, 4, 0), go->transform()->localPosition());
}

TEST_F(SpringPositionTest, ASpringSnapsOntoItsTargetWithinAThousandthOfTheWay)
{
    const Ref<GameObject> go = Create("Board");
    const Ref<ArrivalListener> listener = Create("Listener")->AddComponent<ArrivalListener>();
    const Ref<SpringPosition> spring = SpringPosition::Begin(go.Get(), Vector3(100, 0, 0), 10.0f);
    spring->onFinished = SpringPosition::OnFinished::Create(listener.Get(), &ArrivalListener::Arrived);
    spring->eventReceiver = listener->gameObject();
    spring->callWhenFinished = ostrac::String::Create("SpringDone");
    int frames = 0;
    // The limit of 60 frames ends the loop when a spring fails to arrive, and the check after it
    // then reports that.
    for (; frames < 60 && spring->enabled(); ++frames)
    {
        Frame();
        const float left = 100.0f - go->transform()->localPosition().x;
        // Short of the target it is still more than 0.1 away; then exactly there.
        if (spring->enabled())
        {
            EXPECT_GT(left, 0.1f) << frames;
            EXPECT_TRUE(listener->heard.empty());
        }
        else
        {
            // Exact equality holds because the last step sets the target itself; easing alone
            // would leave a remainder.
            EXPECT_EQ(0.0f, left);
        }
    }
    EXPECT_FALSE(spring->enabled());
    // 100 × 0.99 ^ milliseconds drops below 0.1 after about 0.69 s.
    EXPECT_NEAR(21, frames, 1);
    // Each notification comes once, the delegate ahead of the message.
    EXPECT_EQ((std::vector<std::string>{"delegate", "message"}), listener->heard);
}

TEST_F(SpringPositionTest, ASpringRunsOnScaledTimeUnlessToldOtherwise)
{
    // The time manager's first frame keeps its starting step.
    Frame();
    MoxelEngine::Time::set_timeScale(0.0f);
    const Ref<GameObject> scaled = Create("Scaled");
    const Ref<GameObject> real = Create("Real");
    SpringPosition::Begin(scaled.Get(), Vector3(100, 0, 0), 10.0f);
    SpringPosition::Begin(real.Get(), Vector3(100, 0, 0), 10.0f)->ignoreTimeScale = true;
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    // Exactly zero, since a step of no scaled time moves nothing, while the other spring has had
    // five thirtieths of a second of real time.
    EXPECT_EQ(0.0f, scaled->transform()->localPosition().x);
    EXPECT_GT(real->transform()->localPosition().x, 0.0f);
}

TEST_F(SpringPositionTest, AWorldSpaceSpringMovesTheWorldPosition)
{
    const Ref<GameObject> parent = Create("Parent");
    parent->transform()->set_position(Vector3(50, 0, 0));
    const Ref<GameObject> go = Child(parent, "Child");
    const Ref<SpringPosition> spring = SpringPosition::Begin(go.Get(), Vector3(60, 0, 0), 10.0f);
    // No frame has run since Begin, so the flag is in force from the first step.
    spring->worldSpace = true;
    for (int frame = 0; frame < 60 && spring->enabled(); ++frame)
        Frame();
    EXPECT_EQ(Vector3(60, 0, 0), go->transform()->position());
    // World 60 less the parent's 50 leaves 10; a spring working in local space would end at local
    // 60 and world 110.
    EXPECT_EQ(Vector3(10, 0, 0), go->transform()->localPosition());
}

TEST_F(SpringPositionTest, ATargetThatIsNotFiniteIsRefused)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        Vector3 target;
        float strength;
    };
    // Bad values in different places: the first axis, the second axis, and a strength that is not
    // a number beside a good target.
    const Case kCases[] = {{Vector3(kNaN, 0, 0), 10.0f}, {Vector3(0, kInfinity, 0), 10.0f}, {Vector3(1, 0, 0), kNaN}};
    for (const Case& c : kCases)
    {
        const Ref<GameObject> go = Create("Board");
        // A place away from the origin, so that a stray write of zero would show as well.
        go->transform()->set_localPosition(Vector3(5, 0, 0));
        const Ref<SpringPosition> spring = SpringPosition::Begin(go.Get(), c.target, c.strength);
        EXPECT_FALSE(spring->enabled());
        Frame();
        EXPECT_EQ(Vector3(5, 0, 0), go->transform()->localPosition());
        // The objects share the name "Board", so the instance ID tells which of them the report is
        // about.
        EXPECT_TRUE(Reported(std::string(SpringPosition::kBadTargetError) + "\"Board\"", go->GetInstanceID()));
    }
}
}  // namespace
