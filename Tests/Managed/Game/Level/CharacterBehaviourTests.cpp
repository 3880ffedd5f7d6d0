// Walking a character along a navigation-mesh path, on a started engine
// through the scripting layer: an L-shaped walkway of unit squares, a
// walker carrying CharacterBehaviour and a caller script that waits for
// the walk the way the game's scripts do.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Level/CharacterBehaviour.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/NavTestTiles.h"
#include "Tests/Support/StartupTestSupport.h"

namespace walktest
{
// Starts a walk and notes when it has ended, as a customer's step waits.
class WalkCaller : public MoxelEngine::MonoBehaviour
{
public:
    ostrac::Enumerator Follow(ostrac::Ref<bookstore::CharacterBehaviour> walker,
                              ostrac::Ref<MoxelEngine::GameObject> target, MoxelEngine::Vector3 point,
                              bool thisIsObject)
    {
        // A walk that ended in its first step gives no handle to wait for.
        if (const auto walk =
                walker->StartCoroutine(walker->CharacterMoveTo(target, walker->gameObject(), point, thisIsObject)))
            co_yield walk;
        ended = true;
    }
    ostrac::Enumerator Stop(ostrac::Ref<bookstore::CharacterBehaviour> walker)
    {
        if (const auto stop = walker->StartCoroutine(walker->StopCharacterMoveTo()))
            co_yield stop;
        stopped = true;
    }

    bool ended = false;
    bool stopped = false;
};
}  // namespace walktest

OSTRAC_GAME_CLASS(walktest::WalkCaller, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(Follow);
    OSTRAC_METHOD(Stop);
}

namespace
{
using bookstore::CharacterBehaviour;
using MoxelEngine::Quaternion;
using MoxelEngine::Vector3;
using ostrac::Ref;

using CharacterWalk = StartupTest;

// A tenth of a second a frame at speed 2: 0.2 units a frame.
constexpr double kWalkFrameSeconds = 0.1;
constexpr float kSpeed = 2.0f;
constexpr float kStepPerFrame = 0.2f;
constexpr float kTolerance = 1e-4f;
constexpr int kFrameLimit = 100;
constexpr int kWarmUpFrames = 3;

const Vector3 kStart(0.5f, 0.0f, 0.5f);
const Vector3 kEnd(2.5f, 0.0f, 2.5f);
// The inner corner of the walkway's bend, the one corner between the ends.
const Vector3 kBend(2.0f, 0.0f, 1.0f);

struct Square
{
    int x;
    int z;
};
// Three squares along x, then two up z from the last one.
constexpr Square kWalkway[] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}};

void LoadWalkway()
{
    GridTileLayout layout;
    layout.tileSize = 8.0f;
    layout.cells = 8;
    layout.present = [](int i, int j) {
        for (const Square& square : kWalkway)
            if (square.x == i && square.z == j)
                return true;
        return false;
    };
    const std::vector<unsigned char> tile = GridTile(layout);
    NavMeshData* data = ProduceObject<NavMeshData>();
    data->SetNavMeshParams({8.0f, 2.5f, 1.5f, 0.5f, 0.1f});
    data->GetNavMeshTiles().emplace_back();
    data->GetNavMeshTiles().back().m_MeshData.assign(tile.begin(), tile.end());
    GetNavigationManager()->Clear();
    ASSERT_NE(0u, GetNavigationManager()->LoadData(*data));
}

template <class Script>
Script& AddScript(Moxel::GameObject& object)
{
    auto* behaviour =
        static_cast<MonoBehaviour*>(AddComponent(object, MonoBehaviour::kClassID, ostrac::ClassOf<Script>(), nullptr));
    MOXEL_ASSERT(behaviour != nullptr);
    return *static_cast<Script*>(behaviour->GetInstance());
}

// The walker at the start of the walkway, the target at its end turned a
// quarter round, and the caller.
struct Walk
{
    explicit Walk(bool withAgent = false)
    {
        for (ostrac::Class* klass : {ostrac::ClassOf<CharacterBehaviour>(), ostrac::ClassOf<walktest::WalkCaller>()})
            CreateMonoScriptForClass(klass);
        LoadWalkway();
        Moxel::GameObject& walkerObject = CreateGameObject("Walker", "Transform", nullptr);
        if (withAgent)
            agent = static_cast<NavMeshAgent*>(AddComponent(walkerObject, NavMeshAgent::kClassID, nullptr));
        walker = &AddScript<CharacterBehaviour>(walkerObject);
        walker->charSetting->Speed = kSpeed;
        walker->transform()->set_position(kStart);
        CreateGameObject("Target", "Transform", nullptr);
        target = MoxelEngine::GameObject::Find(ostrac::String::Create("Target"));
        target->transform()->set_position(kEnd);
        target->transform()->set_rotation(kTargetRotation);
        caller = &AddScript<walktest::WalkCaller>(CreateGameObject("Caller", "Transform", nullptr));
    }

    void Start(const Ref<MoxelEngine::GameObject>& to, Vector3 point, bool thisIsObject)
    {
        caller->StartCoroutine(caller->Follow(Ref<CharacterBehaviour>(walker), to, point, thisIsObject));
    }
    static void Frame()
    {
        AdvanceManualClock(kWalkFrameSeconds);
        PlayerLoop();
    }
    Vector3 Position() const { return walker->transform()->position(); }
    Quaternion Rotation() const { return walker->transform()->rotation(); }

    static constexpr Quaternion kTargetRotation{0.0f, 0.70710677f, 0.0f, 0.70710677f};
    CharacterBehaviour* walker = nullptr;
    NavMeshAgent* agent = nullptr;
    walktest::WalkCaller* caller = nullptr;
    Ref<MoxelEngine::GameObject> target;
};

float Distance(Vector3 a, Vector3 b) { return Vector3::Distance(a, b); }

bool SameRotation(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 1.0f - kTolerance; }

bool StartEngineForWalks(const std::string& folder)
{
    InstallBindings();
    if (!StartEngine(folder))
        return false;
    UseManualClock();
    // The clock's first frames after the start are short; walks start once
    // a frame takes its full tenth of a second.
    for (int frame = 0; frame < kWarmUpFrames; ++frame)
    {
        AdvanceManualClock(kWalkFrameSeconds);
        PlayerLoop();
    }
    return true;
}

// Runs `body` on a walk in a started engine of a child process; the
// walker carries a crowd agent when asked, as a customer does.
void InWalkScenario(void (*body)(Walk& walk), bool withAgent = false)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngineForWalks(folder));
        {
            Walk walk(withAgent);
            body(walk);
        }
        StopEngine();
    });
}

TEST_F(CharacterWalk, SpeedTwoAtATenthASecondAdvancesPointTwoAndStopsAtEveryCorner)
{
    InWalkScenario([](Walk& walk) {
        walk.Start(walk.target, Vector3::zero(), true);
        EXPECT_TRUE(walk.walker->charStatus->nowWalk);
        bool reachedBend = false;
        Vector3 previous = walk.Position();
        int frames = 0;
        for (; frames < kFrameLimit && walk.walker->charStatus->nowWalk; ++frames)
        {
            Walk::Frame();
            const Vector3 now = walk.Position();
            const Vector3 corner = reachedBend ? kEnd : kBend;
            const float remainingBefore = Distance(previous, corner);
            // A full step, or what was left to the corner: never past it.
            EXPECT_NEAR(std::fmin(kStepPerFrame, remainingBefore), Distance(previous, now), kTolerance)
                << "frame " << frames;
            EXPECT_LE(Distance(now, corner), remainingBefore) << "frame " << frames;
            if (now == kBend)
                reachedBend = true;
            previous = now;
        }
        EXPECT_TRUE(reachedBend) << "the walk went through the bend's corner itself";
        EXPECT_EQ(kEnd, walk.Position());
        EXPECT_FALSE(walk.walker->playerWalk);
        EXPECT_TRUE(SameRotation(Walk::kTargetRotation, walk.Rotation())) << "arriving at an object takes its rotation";
        EXPECT_FALSE(walk.caller->ended) << "the walk ends a frame after the arrival";
        Walk::Frame();
        EXPECT_TRUE(walk.caller->ended);
    });
}

TEST_F(CharacterWalk, ADestinationAtTheCharacterEndsAFrameLaterWithTheTargetsRotation)
{
    InWalkScenario([](Walk& walk) {
        walk.target->transform()->set_position(kStart);
        walk.Start(walk.target, Vector3::zero(), true);
        EXPECT_EQ(kStart, walk.Position());
        EXPECT_TRUE(SameRotation(Walk::kTargetRotation, walk.Rotation()));
        EXPECT_FALSE(walk.walker->charStatus->nowWalk);
        EXPECT_FALSE(walk.caller->ended);
        Walk::Frame();
        EXPECT_TRUE(walk.caller->ended);
        EXPECT_EQ(kStart, walk.Position());
    });
}

TEST_F(CharacterWalk, StoppingLeavesTheCharacterWhereItIsAndPlayerWalkSet)
{
    InWalkScenario([](Walk& walk) {
        walk.Start(walk.target, Vector3::zero(), true);
        for (int frame = 0; frame < 3; ++frame)
            Walk::Frame();
        const Vector3 stoppedAt = walk.Position();
        walk.caller->StartCoroutine(walk.caller->Stop(Ref<CharacterBehaviour>(walk.walker)));
        EXPECT_FALSE(walk.walker->charStatus->nowWalk);
        EXPECT_FALSE(walk.caller->stopped) << "the stop waits for a later frame";
        Walk::Frame();
        EXPECT_TRUE(walk.caller->stopped);
        EXPECT_TRUE(walk.caller->ended) << "the walk saw the cleared flag and ended";
        Walk::Frame();
        EXPECT_EQ(stoppedAt, walk.Position());
        EXPECT_TRUE(walk.walker->playerWalk);
    });
}

// Two scripts that stopped the character in the same frame each start a
// walk: the later takes the character, and the earlier ends at its next
// step instead of pulling the character towards its own corners.
TEST_F(CharacterWalk, ALaterWalkTakesTheCharacterOverAndTheEarlierEnds)
{
    InWalkScenario([](Walk& walk) {
        walk.Start(walk.target, Vector3::zero(), true);
        Walk::Frame();
        Walk::Frame();
        auto& second = AddScript<walktest::WalkCaller>(CreateGameObject("SecondCaller", "Transform", nullptr));
        second.StartCoroutine(second.Follow(Ref<CharacterBehaviour>(walk.walker), nullptr, kStart, false));
        Walk::Frame();
        EXPECT_TRUE(walk.caller->ended) << "the earlier walk ended";
        for (int frame = 0; frame < kFrameLimit && walk.walker->charStatus->nowWalk; ++frame)
            Walk::Frame();
        EXPECT_EQ(kStart, walk.Position()) << "the later walk arrived";
        Walk::Frame();
        EXPECT_TRUE(second.ended);
    });
}

// A target the mesh does not reach gives a path without corners: the walk
// must end at once, or the character would count as walking for ever.
TEST_F(CharacterWalk, APathWithoutCornersEndsAtOnceWithItsLogLine)
{
    InWalkScenario([](Walk& walk) {
        GetNavigationManager()->Clear();
        const Quaternion before = walk.Rotation();
        LogCapture log;
        walk.Start(walk.target, Vector3::zero(), true);
        EXPECT_FALSE(walk.walker->charStatus->nowWalk);
        EXPECT_FALSE(walk.walker->playerWalk);
        EXPECT_TRUE(walk.caller->ended) << "the caller goes on in the same frame";
        EXPECT_EQ(1u, log.Count("No path for Walker to Target"));
        EXPECT_EQ(kStart, walk.Position());
        EXPECT_TRUE(SameRotation(before, walk.Rotation())) << "no arrival rotation";
    });
}
// The walker's agent is given no destination and does not turn it: where
// the walk puts the transform is where it stays, frame after frame.
TEST_F(CharacterWalk, AnAgentWithoutADestinationLeavesTheWalkedTransformWhereTheWalkPutIt)
{
    InWalkScenario(
        [](Walk& walk) {
            ASSERT_NE(nullptr, walk.agent);
            EXPECT_FALSE(walk.agent->GetUpdateRotation()) << "Awake switched the agent's turning off";
            walk.Start(walk.target, Vector3::zero(), true);
            for (int frame = 0; frame < kFrameLimit && walk.walker->charStatus->nowWalk; ++frame)
                Walk::Frame();
            EXPECT_FALSE(walk.walker->charStatus->nowWalk);
            for (int frame = 0; frame < 5; ++frame)
            {
                Walk::Frame();
                EXPECT_EQ(kEnd, walk.Position()) << "frame " << frame << " after the arrival";
                EXPECT_TRUE(SameRotation(Walk::kTargetRotation, walk.Rotation()));
            }
        },
        true);
}
}  // namespace
