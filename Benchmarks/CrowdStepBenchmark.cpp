// The crowd step beside DetourCrowd's update: 500 members walking from
// random starts to random targets over the 64-tile floor with pillars,
// baked by Recast and written by the tile writer (ours) and by
// dtCreateNavMeshData (Detour's), with the same member parameters and
// avoidance quality 4 (adaptive sampling of 7 divisions, 3 rings, depth 3)
// on both sides. A run is 60 steps of 1/30 s after 30 untimed ones, in
// which our members get their paths at once (Detour's walk meanwhile on
// the partial paths of its first searches, as it always does); the
// counters give the share of members walking on a full path when timing
// starts and the average speed over the timed steps. Ours runs on a job
// queue without workers (one thread, as dtCrowd does) and on the full
// queue. The floor row is dtCrowd's update of the same members without
// obstacle avoidance.
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "Platform/Host/ProcessorCount.h"
#include "RatioReporter.h"
#include "RecastFloors.h"
#include "Runtime/Navigation/Crowd/NavCrowd.h"
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"
#include "Runtime/Threading/JobScheduling.h"

namespace nav = MoxelNav;

namespace
{
constexpr int kMembers = 500;
constexpr int kWarmUpSteps = 30;
constexpr int kSteps = 60;
constexpr float kStep = 1.0f / 30.0f;
constexpr int kQuality = 4;
constexpr float kTimeHorizon = 2.0f;
constexpr int kPathSearchBudget = 100;
constexpr int kQueryNodes = 4096;
const float kExtent[3] = {2.0f, 4.0f, 2.0f};

void* BenchAlloc(size_t size) { return std::malloc(size > 0 ? size : 1); }
void BenchFree(void* pointer) { std::free(pointer); }
void* BenchRealloc(void* pointer, size_t size) { return std::realloc(pointer, size); }

CrowdMemberParams MemberParams(float radius)
{
    CrowdMemberParams params = {};
    params.radius = radius;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.stoppingDistance = 0.0f;
    params.walkableMask = 0xFFFFFFFFu;
    params.avoidanceRank = 49;
    params.behaviourFlags = CrowdMemberParams::kAvoidance | CrowdMemberParams::kAutoTraverseLinks |
                            CrowdMemberParams::kAutoBraking | CrowdMemberParams::kAutoRepath;
    params.avoidanceQuality = kQuality;
    return params;
}

struct Floor
{
    RecastBakeSettings settings;
    BakedFloor baked;
    nav::dtNavMesh* ourMesh = nullptr;
    ::dtNavMesh* detourMesh = nullptr;
    // Member starts and targets, on both meshes.
    std::vector<float> starts, targets;
    std::vector<dtPolyRef> detourTargetRefs;
    AvoidanceQuality quality[NavCrowd::kQualityLevels];
};

Floor& TheFloor()
{
    static Floor* floor = nullptr;
    if (floor != nullptr)
        return *floor;
    nav::SetNavAllocHooks({&BenchAlloc, &BenchFree, &BenchAlloc, &BenchFree, &BenchRealloc});
    floor = new Floor;
    BakeFloor(PillarFloorSoup(), floor->settings, kPillarFloorTilesPerSide, floor->baked);
    const RecastBakeSettings& s = floor->settings;
    floor->ourMesh = nav::dtNavMesh::create();
    floor->ourMesh->init({s.tileCells * s.cellSize, s.agentHeight, s.agentRadius, s.agentClimb, s.cellSize});
    for (std::vector<unsigned char>& blob : floor->baked.ours)
    {
        if (!blob.empty())
            floor->ourMesh->addTile(blob.data(), static_cast<int>(blob.size()), 0, 1, nullptr);
    }
    floor->detourMesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    params.tileWidth = params.tileHeight = s.tileCells * s.cellSize;
    params.maxTiles = 64;
    params.maxPolys = 1 << 14;
    floor->detourMesh->init(&params);
    for (const auto& [data, size] : floor->baked.detour)
    {
        if (data != nullptr)
            floor->detourMesh->addTile(data, size, 0, 0, nullptr);
    }

    // Points both meshes place on a polygon, snapped to ours.
    nav::dtNavMeshQuery* ourQuery = nav::dtNavMeshQuery::create(floor->ourMesh, 2048);
    ::dtNavMeshQuery* detourQuery = dtAllocNavMeshQuery();
    detourQuery->init(floor->detourMesh, 2048);
    const nav::dtQueryFilter ourFilter = nav::MakeUniformQueryFilter(0xFFFFFFFFu);
    ::dtQueryFilter detourFilter;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> along(0.5f, kPillarFloorSize - 0.5f);
    std::vector<dtPolyRef> detourStarts;
    while (floor->targets.size() < 3u * kMembers)
    {
        const float start[3] = {along(random), 0.0f, along(random)};
        const float target[3] = {along(random), 0.0f, along(random)};
        float ourStart[3], ourTarget[3], unused[3];
        nav::NavPolyRef a = 0, b = 0;
        dtPolyRef c = 0, d = 0;
        ourQuery->findNearestPoly(start, kExtent, ourFilter, &a, ourStart);
        ourQuery->findNearestPoly(target, kExtent, ourFilter, &b, ourTarget);
        detourQuery->findNearestPoly(ourStart, kExtent, &detourFilter, &c, unused);
        detourQuery->findNearestPoly(ourTarget, kExtent, &detourFilter, &d, unused);
        if (a == 0 || b == 0 || c == 0 || d == 0)
            continue;
        floor->starts.insert(floor->starts.end(), ourStart, ourStart + 3);
        floor->targets.insert(floor->targets.end(), ourTarget, ourTarget + 3);
        floor->detourTargetRefs.push_back(d);
    }
    nav::dtNavMeshQuery::destroy(ourQuery);
    dtFreeNavMeshQuery(detourQuery);

    // The navigation manager's quality sets.
    const uint8_t shapes[NavCrowd::kQualityLevels][3] = {{7, 3, 3}, {5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int level = 0; level < NavCrowd::kQualityLevels; ++level)
        floor->quality[level] =
            AvoidanceQuality{0.7f, 0.2f, 0.1f, 2.0f, shapes[level][0], shapes[level][1], shapes[level][2], 0};
    return *floor;
}

Vector3f PointOf(const std::vector<float>& points, int i)
{
    return Vector3f(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
}

float Distance(const float* a, const float* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Our crowd with the members at their starts and their targets requested.
void FillOurCrowd(NavCrowd& crowd, const Floor& floor, std::vector<CrowdMemberHandle>& handles)
{
    handles.clear();
    crowd.Resize(kMembers);
    crowd.Init(floor.ourMesh, nullptr, kQueryNodes, floor.settings.agentRadius * 10.0f);
    crowd.SetTimeHorizon(kTimeHorizon);
    crowd.SetPathSearchBudget(kPathSearchBudget);
    for (int level = 0; level < NavCrowd::kQualityLevels; ++level)
        crowd.SetAvoidanceQuality(level, floor.quality[level]);
    for (int i = 0; i < kMembers; ++i)
    {
        CrowdMemberHandle handle = -1;
        if (!crowd.AddMember(PointOf(floor.starts, i), MemberParams(floor.settings.agentRadius), handle) ||
            !crowd.RequestMoveTarget(handle, PointOf(floor.targets, i)))
        {
            std::fprintf(stderr, "member %d did not start\n", i);
            std::exit(1);
        }
        handles.push_back(handle);
    }
}

// Detour's crowd with the same members, avoiding or not.
dtCrowd* DetourCrowdOf(const Floor& floor, bool avoidance)
{
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(kMembers, floor.settings.agentRadius, floor.detourMesh);
    for (int level = 0; level < NavCrowd::kQualityLevels; ++level)
    {
        const AvoidanceQuality& quality = floor.quality[level];
        dtObstacleAvoidanceParams params{};
        params.velBias = quality.velocityBias;
        params.weightDesVel = quality.desiredVelocityWeight;
        params.weightCurVel = quality.currentVelocityWeight;
        params.weightSide = 0.0f;
        params.weightToi = quality.timeOfImpactWeight;
        params.horizTime = kTimeHorizon;
        params.gridSize = 33;
        params.adaptiveDivs = quality.divisions;
        params.adaptiveRings = quality.rings;
        params.adaptiveDepth = quality.depth;
        crowd->setObstacleAvoidanceParams(level, &params);
    }
    const CrowdMemberParams ours = MemberParams(floor.settings.agentRadius);
    dtCrowdAgentParams params{};
    params.radius = ours.radius;
    params.height = ours.height;
    params.maxAcceleration = ours.maxAcceleration;
    params.maxSpeed = ours.maxSpeed;
    // Our members look for neighbours within radius + speed x horizon.
    params.collisionQueryRange = ours.radius + ours.maxSpeed * kTimeHorizon;
    params.pathOptimizationRange = ours.radius * 30.0f;
    params.separationWeight = 0.7f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | (avoidance ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    params.obstacleAvoidanceType = kQuality;
    for (int i = 0; i < kMembers; ++i)
    {
        const int index = crowd->addAgent(&floor.starts[3 * i], &params);
        if (index < 0 || !crowd->requestMoveTarget(index, floor.detourTargetRefs[i], &floor.targets[3 * i]))
        {
            std::fprintf(stderr, "Detour agent %d did not start\n", i);
            std::exit(1);
        }
    }
    return crowd;
}

// The job queue of a row: none of its workers, or one fewer than there are
// processors.
struct RowJobQueue
{
    explicit RowJobQueue(bool workers)
    {
        SetProcessorCountOverride(workers ? 0 : 1);
        CreateJobQueue();
        SetProcessorCountOverride(0);
    }
    ~RowJobQueue() { DestroyJobQueue(); }
};

// A member of ours walks when its corridor leads somewhere; Detour's when
// its target is valid.
double Walking(const NavCrowd& crowd, const std::vector<CrowdMemberHandle>& handles)
{
    int walking = 0;
    for (CrowdMemberHandle handle : handles)
        walking += crowd.GetMember(handle).requestState == RequestNone ? 1 : 0;
    return static_cast<double>(walking) / kMembers;
}
double Walking(dtCrowd& crowd)
{
    int walking = 0;
    for (int i = 0; i < kMembers; ++i)
        walking += crowd.getAgent(i)->targetState == DT_CROWDAGENT_TARGET_VALID ? 1 : 0;
    return static_cast<double>(walking) / kMembers;
}

void RunOurs(benchmark::State& state, bool workers)
{
    const Floor& floor = TheFloor();
    RowJobQueue queue(workers);
    NavCrowd crowd;
    std::vector<CrowdMemberHandle> handles;
    FillOurCrowd(crowd, floor, handles);
    // Every member gets its path before the timed steps.
    crowd.SetPathSearchBudget(1 << 30);
    for (int step = 0; step < kWarmUpSteps; ++step)
        crowd.Update(kStep);
    crowd.SetPathSearchBudget(kPathSearchBudget);
    state.counters["walking"] = Walking(crowd, handles);
    std::vector<Vector3f> before;
    for (CrowdMemberHandle handle : handles)
        before.push_back(crowd.GetMember(handle).position);
    for (auto _ : state)
        crowd.Update(kStep);
    double walked = 0.0;
    for (int i = 0; i < kMembers; ++i)
        walked += Distance(&crowd.GetMember(handles[i]).position.x, &before[i].x);
    state.counters["jobs"] = crowd.GetLastJobCount();
    state.counters["speed"] = walked / (kMembers * kStep * static_cast<double>(state.iterations()));
    crowd.ReleaseNavMesh();
}

void BM_CrowdStepOneThread(benchmark::State& state) { RunOurs(state, false); }
void BM_CrowdStepJobs(benchmark::State& state) { RunOurs(state, true); }

void RunDetour(benchmark::State& state, bool avoidance)
{
    const Floor& floor = TheFloor();
    dtCrowd* crowd = DetourCrowdOf(floor, avoidance);
    for (int step = 0; step < kWarmUpSteps; ++step)
        crowd->update(kStep, nullptr);
    state.counters["walking"] = Walking(*crowd);
    std::vector<float> before;
    for (int i = 0; i < kMembers; ++i)
        before.insert(before.end(), crowd->getAgent(i)->npos, crowd->getAgent(i)->npos + 3);
    for (auto _ : state)
        crowd->update(kStep, nullptr);
    double walked = 0.0;
    for (int i = 0; i < kMembers; ++i)
        walked += Distance(crowd->getAgent(i)->npos, &before[3 * i]);
    state.counters["speed"] = walked / (kMembers * kStep * static_cast<double>(state.iterations()));
    dtFreeCrowd(crowd);
}

void BM_DetourCrowdUpdate(benchmark::State& state) { RunDetour(state, true); }
void BM_DetourCrowdWithoutAvoidanceFloor(benchmark::State& state) { RunDetour(state, false); }

BENCHMARK(BM_CrowdStepOneThread)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdStepJobs)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourCrowdUpdate)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourCrowdWithoutAvoidanceFloor)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {{"crowd step (one thread) / dtCrowd update", "BM_CrowdStepOneThread", "BM_DetourCrowdUpdate"},
         {"crowd step (jobs) / dtCrowd update", "BM_CrowdStepJobs", "BM_DetourCrowdUpdate"},
         {"crowd step (one thread) / dtCrowd without avoidance (floor)", "BM_CrowdStepOneThread",
          "BM_DetourCrowdWithoutAvoidanceFloor"}});
}
