// The agents' write-back after a crowd step: 1,000 agents walking on a
// 64-cell square get their positions and headings written into their
// transforms in the manager's jobs, then the change notifications, against
// writing the same positions and headings into a flat array. The floor row
// writes the same positions into the transforms' storage without the
// heading math and without notifications. After the table each row is
// printed as a ratio of the flat array's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "RatioReporter.h"
#include "Runtime/Navigation/Crowd/NavCrowd.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Threading/JobScheduling.h"
#include "Tests/Support/NavTestTiles.h"

namespace
{
constexpr int kAgents = 1000;
// This one number is both the tile's side and its cell count, so a cell is one unit wide and the
// walkers' coordinates can be drawn straight from it.
constexpr int kCells = 64;
constexpr float kStep = 1.0f / 30.0f;

// Sets up the whole world in its constructor, in dependency order: job queue, classes, object
// model, navigation manager, navmesh, then the agents, which need the crowd that exists once the
// navmesh is loaded.
struct Environment
{
    Environment()
    {
        CreateJobQueue();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<NavMeshData>();
        RegisterClassCallbacksOf<NavMeshAgent>(&NavMeshAgent::InitializeClass);
        StartObjectModel();
        // The program's own registration of classes no module list names.
        if (Object::ClassIDToClassInfo(NavMeshData::kClassID) == nullptr)
        {
            RegisterClassInfoOf<NavMeshData>();
            Object::RunClassRegistration();
        }
        NavigationManager::Create();
        GridTileLayout layout;
        layout.tileSize = static_cast<float>(kCells);
        layout.cells = kCells;
        asset = ProduceObject<NavMeshData>();
        asset->SetNavMeshParams(TestNavParams(static_cast<float>(kCells)));
        NavMeshTileData tile;
        const std::vector<unsigned char> blob = GridTile(layout);
        tile.m_MeshData.assign(blob.begin(), blob.end());
        asset->GetNavMeshTiles().push_back(std::move(tile));
        // A zero from LoadData or a null crowd ends the program here, because the code below
        // dereferences the crowd and timing a world without agents would mean nothing.
        if (GetNavigationManager()->LoadData(*asset) == 0 || GetNavigationManager()->GetCrowd() == nullptr)
        {
            std::fprintf(stderr, "the grid navmesh did not load\n");
            std::exit(1);
        }
        NavCrowd& crowd = *GetNavigationManager()->GetCrowd();
        uint32_t seed = 7u;
        // A linear congruential generator with a fixed seed, so each run of the program draws the
        // same sequence. The unsigned arithmetic wraps by definition. The shift keeps the upper 24
        // bits, which a float holds exactly; divided by 2^24 they give a fraction below 1, so
        // results run from 0.5 to 63.5, half a cell in from either end.
        const auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            return 0.5f + static_cast<float>(kCells - 1) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < kAgents; ++i)
        {
            Moxel::GameObject& walker = CreateGameObject("Walker", "Transform", nullptr);
            walker.QueryTransform()->SetPosition(Vector3f(next(), 0.0f, next()));
            auto* agent = static_cast<NavMeshAgent*>(AddComponent(walker, NavMeshAgent::kClassID, nullptr));
            // A handle of -1 means the agent did not join the crowd. The handle is used for the
            // move request below and for the member lookups in the timed rows, so set-up stops
            // here.
            if (agent == nullptr || agent->GetCrowdHandle() == -1)
            {
                std::fprintf(stderr, "agent %d has no crowd member\n", i);
                std::exit(1);
            }
            // The target gives the agent something to walk towards; without one the steps below
            // would leave it no velocity to turn by.
            crowd.RequestMoveTarget(agent->GetCrowdHandle(), Vector3f(next(), 0.0f, next()));
            agents.push_back(agent);
        }
        // Walking, so every agent has a velocity and turns.
        for (int step = 0; step < 10; ++step)
            GetNavigationManager()->UpdateCrowd(kStep);
    }

    NavMeshData* asset = nullptr;
    // Kept in creation order; the flat row uses an agent's index here as its index into the
    // position, rotation and heading arrays.
    std::vector<NavMeshAgent*> agents;
};

// Built on the first call and shared by the three rows. Each row calls it before its timed loop,
// so the set-up cost stays out of the measurements whichever row runs first.
Environment& Env()
{
    static Environment environment;
    return environment;
}

// Looks the member up by handle on each call, so the floor row pays for that lookup as well as for
// the store.
const Vector3f& MemberPosition(const NavMeshAgent& agent)
{
    return GetNavigationManager()->GetCrowd()->GetMember(agent.GetCrowdHandle()).position;
}

void BM_AgentWriteBack(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
        GetNavigationManager()->WriteBackAgents(kStep);
    // One item is one agent, here and in the other two rows, so the items rate reads as agents per
    // second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(env.agents.size()));
}
BENCHMARK(BM_AgentWriteBack)->Unit(benchmark::kMicrosecond);

void BM_FlatArrayWriteBack(benchmark::State& state)
{
    Environment& env = Env();
    // Env() has to run before this line, since it creates the manager and the crowd dereferenced
    // here.
    const NavCrowd& crowd = *GetNavigationManager()->GetCrowd();
    std::vector<Vector3f> positions(env.agents.size());
    std::vector<Quaternionf> rotations(env.agents.size());
    // Headings carry over from one iteration to the next, so agents turn gradually towards their
    // velocity rather than starting again from zero.
    std::vector<float> headings(env.agents.size(), 0.0f);
    for (auto _ : state)
    {
        for (size_t i = 0; i < env.agents.size(); ++i)
        {
            const CrowdMember& member = crowd.GetMember(env.agents[i]->GetCrowdHandle());
            positions[i] = member.position;
            const Vector3f& v = member.velocity;
            // The threshold applies to the squared speed, so below about 0.032 units per second
            // the heading is kept; the direction of a near-zero velocity would be noise.
            if (v.x * v.x + v.z * v.z > 0.001f)
            {
                // The remainder folds the difference into -pi to pi, which picks the shorter way
                // round: from heading -3.0 to 3.0 the raw difference of 6.0 becomes about -0.283.
                const float d = std::remainder(std::atan2(v.x, v.z) - headings[i], 6.2831853f);
                // The turn rate grows with the remaining angle and the speed, capped at 2.0943951
                // radians (120 degrees) per second. For d = -0.5 at speed 3 it is 0.5 * 4 = 2.0,
                // under the cap, and one step turns 2.0 / 30 = 0.067 radians.
                const float step =
                    std::fmin(std::fabs(d) * (std::sqrt(v.x * v.x + v.z * v.z) + 1.0f), 2.0943951f) * kStep;
                // Taking the smaller of angle and step prevents overshooting the target heading,
                // and copysign gives the turn back the direction that fabs removed.
                headings[i] += std::copysign(std::fmin(std::fabs(d), step), d);
            }
            // A rotation about the y axis alone: half the angle goes into sine and cosine, which
            // also makes the quaternion unit length without normalising.
            rotations[i] = Quaternionf(0.0f, std::sin(headings[i] * 0.5f), 0.0f, std::cos(headings[i] * 0.5f));
        }
        // Makes the arrays count as used, so the compiler cannot drop the writes that nothing else
        // reads.
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(rotations.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(env.agents.size()));
}
BENCHMARK(BM_FlatArrayWriteBack)->Unit(benchmark::kMicrosecond);

void BM_TransformPositionFloor(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        for (NavMeshAgent* agent : env.agents)
            agent->GetGameObject().QueryTransform()->SetPositionWithoutNotification(MemberPosition(*agent));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(env.agents.size()));
}
BENCHMARK(BM_TransformPositionFloor)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // Each entry holds a label, the row to divide and the row to divide by. The names have to
    // match the benchmark functions above.
    return RatioReporter::RunAll(argc, argv,
                                 {{"write-back / flat array", "BM_AgentWriteBack", "BM_FlatArrayWriteBack"},
                                  {"floor / flat array", "BM_TransformPositionFloor", "BM_FlatArrayWriteBack"}});
}
