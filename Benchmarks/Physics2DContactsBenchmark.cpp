// The 2D contacts, queries and decomposition beside raw Box2D in one
// process. The marble toy scaled up: 2,000 pegs on the ground body and 500
// marbles too large to pass between them, settled on them until they rest,
// all in contact.
//  - A step with ReportCollisions (no script receivers) against the same
//    world built with the library alone, stepped with a listener that only
//    counts begin and end calls (goal 1.3); floor row: the engine's step
//    with its pair-table updates and no report.
//  - RaycastAll of 1,000 rays across the peg field against b2World::RayCast
//    with a callback that appends every fixture hit (goal 1.3); floor row:
//    that callback with the same layer, depth and once-per-collider tests.
//  - Decompose of a 64-point outline with a hole against the tessellation
//    of the same contours alone (goal 1.5).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "RatioReporter.h"
#include "Runtime/Geometry/ContourTessellation.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/ContactFilter2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/PhysicsQuery2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Support/Physics2DObjectModel.h"

namespace
{
constexpr int kPegColumns = 50;
constexpr int kPegRows = 40;
// These sizes keep the marbles on top. Neighbours in a row leave a gap of 0.5 - 0.16 = 0.34, and
// pegs in adjoining rows about 0.559 - 0.16 = 0.399, just under the marble's width of 0.4. A
// slightly smaller marble or peg would let marbles through.
constexpr float kPegSpacing = 0.5f;
constexpr float kPegRadius = 0.08f;
constexpr int kMarbles = 500;
constexpr int kMarbleColumns = 25;
constexpr float kMarbleRadius = 0.2f;
constexpr int kSettleSteps = 200;
constexpr int kSteps = 10;
constexpr float kFixedDelta = 0.02f;
constexpr int kRays = 1000;
constexpr int kOutlinePoints = 64;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The values equal Box2D's default sleep time and its linear and angular sleep tolerances, the
// last being two degrees in radians. The raw world uses those defaults, so both sides work with
// the same limits.
constexpr SleepTuning2D kSleep{0.5f, 0.01f, 2.0f * 0.017453292f};

// Every second row is shifted by half a spacing. Peg 0 lies at (-12.5, 0) and peg 50, the first of
// row 1, at (-12.25, 0.5). Both toys take their positions from here, so they start out alike.
Vector2f PegAt(int i)
{
    const int row = i / kPegColumns;
    const float shift = (row % 2) * 0.5f * kPegSpacing;
    return Vector2f((static_cast<float>(i % kPegColumns) - kPegColumns * 0.5f) * kPegSpacing + shift,
                    static_cast<float>(row) * kPegSpacing);
}

Vector2f MarbleAt(int i)
{
    return Vector2f((static_cast<float>(i % kMarbleColumns) - kMarbleColumns * 0.5f) * 0.9f + 0.1f,
                    static_cast<float>(kPegRows) * kPegSpacing + 0.5f + static_cast<float>(i / kMarbleColumns) * 0.45f);
}

// The toy in the engine, settled so the marbles touch pegs.
struct EngineToy
{
    // Pegs get a collider but no Rigidbody2D, while marbles get the body first and then the
    // collider. The settling steps run last, when all objects are in place.
    EngineToy()
    {
        for (int i = 0; i < kPegColumns * kPegRows; ++i)
        {
            Moxel::GameObject& peg = CreateGameObject("Peg", "Transform", nullptr);
            const Vector2f at = PegAt(i);
            peg.QueryTransform()->SetPosition(Vector3f(at.x, at.y, 0.0f));
            static_cast<CircleCollider2D*>(AddComponent(peg, CircleCollider2D::kClassID, nullptr))
                ->SetRadius(kPegRadius);
            objects.push_back(&peg);
        }
        for (int i = 0; i < kMarbles; ++i)
        {
            Moxel::GameObject& marble = CreateGameObject("Marble", "Transform", nullptr);
            const Vector2f at = MarbleAt(i);
            marble.QueryTransform()->SetPosition(Vector3f(at.x, at.y, 0.0f));
            AddComponent(marble, Rigidbody2D::kClassID, nullptr);
            static_cast<CircleCollider2D*>(AddComponent(marble, CircleCollider2D::kClassID, nullptr))
                ->SetRadius(kMarbleRadius);
            objects.push_back(&marble);
        }
        // Two hundred steps of 0.02 make four simulated seconds, and RawToy settles for the same
        // time. This happens in the constructor, before the timed loops.
        for (int step = 0; step < kSettleSteps; ++step)
            GetPhysics2DManager()->FixedUpdate(kFixedDelta);
    }
    // The engine's physics world is reached through a global getter and outlives the toy. Objects
    // left behind would add to the contacts and ray hits of the next benchmark.
    ~EngineToy()
    {
        for (Moxel::GameObject* object : objects)
            DestroyGameObjectHierarchy(*object);
    }
    std::vector<Moxel::GameObject*> objects;
};

class CountingListener final : public b2ContactListener
{
public:
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
    int begins = 0;
    int ends = 0;
};

// The same toy built with the library alone.
struct RawToy
{
    // All pegs are fixtures of a single static body, the default type of a b2BodyDef, so the world
    // holds 501 bodies rather than 2,500.
    RawToy() : world(b2Vec2(0.0f, -9.81f))
    {
        // Set before any step, so the contacts that begin during settling are counted as well.
        world.SetContactListener(&listener);
        b2BodyDef groundDefinition;
        b2Body* ground = world.CreateBody(&groundDefinition);
        b2CircleShape peg;
        peg.m_radius = kPegRadius;
        for (int i = 0; i < kPegColumns * kPegRows; ++i)
        {
            const Vector2f at = PegAt(i);
            // The ground body sits at the origin, so the circle's own centre places each peg.
            // CreateFixture clones the shape, which is why one local shape can serve all pegs.
            peg.m_p.Set(at.x, at.y);
            ground->CreateFixture(&peg, 0.0f);
        }
        b2CircleShape marble;
        marble.m_radius = kMarbleRadius;
        for (int i = 0; i < kMarbles; ++i)
        {
            b2BodyDef definition;
            definition.type = b2_dynamicBody;
            const Vector2f at = MarbleAt(i);
            definition.position.Set(at.x, at.y);
            b2FixtureDef fixture;
            fixture.shape = &marble;
            fixture.density = 1.0f;
            fixture.friction = 0.4f;
            world.CreateBody(&definition)->CreateFixture(&fixture);
        }
        for (int step = 0; step < kSettleSteps; ++step)
            world.Step(kFixedDelta, 8, 3);
    }
    // The world keeps a plain pointer to the listener. Members are destroyed in reverse order, so
    // declaring the listener first lets it outlive the world.
    CountingListener listener;
    b2World world;
};

void BM_StepAndReportCollisions(benchmark::State& state)
{
    StartObjectModelWith2DPhysics();
    // The toy is built and settled anew on each call of the function, and the library may call it
    // several times while choosing an iteration count. Within one call, the world carries on from
    // iteration to iteration.
    EngineToy toy;
    Physics2DWorld& world = *GetPhysics2DWorldPtr();
    for (auto _ : state)
    {
        for (int step = 0; step < kSteps; ++step)
        {
            world.Step(kFixedDelta, 8, 3, kSleep);
            // Called after each single step, not once per batch of ten, so its cost is paid as
            // often as the step's.
            world.GetListener().ReportCollisions(false);
        }
    }
    state.counters["pairs"] = static_cast<double>(world.GetListener().GetEntryCount());
}
BENCHMARK(BM_StepAndReportCollisions)->Unit(benchmark::kMillisecond);

void BM_StepWithPairTableFloor(benchmark::State& state)
{
    StartObjectModelWith2DPhysics();
    EngineToy toy;
    Physics2DWorld& world = *GetPhysics2DWorldPtr();
    for (auto _ : state)
    {
        // The same steps without the report: the difference from the benchmark above is what
        // ReportCollisions costs.
        for (int step = 0; step < kSteps; ++step)
            world.Step(kFixedDelta, 8, 3, kSleep);
    }
}
BENCHMARK(BM_StepWithPairTableFloor)->Unit(benchmark::kMillisecond);

void BM_RawStepWithCountingListener(benchmark::State& state)
{
    RawToy toy;
    for (auto _ : state)
    {
        // Uses the same step count, time step and 8 velocity and 3 position iterations as the
        // engine rows. A change on one side must be made on the other, or the ratio loses its
        // meaning.
        for (int step = 0; step < kSteps; ++step)
            toy.world.Step(kFixedDelta, 8, 3);
    }
    // Box2D keeps a contact for each pair whose enlarged bounding boxes overlap, touching or not,
    // so this can exceed the number of touching pairs.
    state.counters["contacts"] = static_cast<double>(toy.world.GetContactCount());
}
BENCHMARK(BM_RawStepWithCountingListener)->Unit(benchmark::kMillisecond);

// Rays from the left edge of the field to the right, one above the other.
void RayEnds(int i, b2Vec2& start, b2Vec2& end)
{
    // Heights climb from 0 to 19.98 in steps of 0.02, so ray 500 runs at 10. The ends at -15 and
    // 15 lie outside the pegs, which span -12.5 to 12.25.
    const float height = static_cast<float>(kPegRows) * kPegSpacing * static_cast<float>(i) / kRays;
    start.Set(-kPegColumns * kPegSpacing * 0.6f, height);
    end.Set(kPegColumns * kPegSpacing * 0.6f, height);
}

void BM_RaycastAll(benchmark::State& state)
{
    StartObjectModelWith2DPhysics();
    EngineToy toy;
    DynamicArray<RaycastHit2D> hits(kMemTempAllocId);
    size_t total = 0;
    for (auto _ : state)
    {
        // Reset on each iteration, so the counter shows the hits of one pass over the rays,
        // however many iterations ran.
        total = 0;
        for (int i = 0; i < kRays; ++i)
        {
            b2Vec2 start, end;
            RayEnds(i, start, end);
            // A unit direction and a length of 30 describe the same segment that the raw rays get
            // as two end points. The full mask and the infinite depth limits leave nothing out by
            // layer or depth.
            total += static_cast<size_t>(PhysicsQuery2D::RaycastAll(Vector2f(start.x, start.y), Vector2f(1.0f, 0.0f),
                                                                    0xFFFFFFFFu, hits, end.x - start.x, -kInfinity,
                                                                    kInfinity));
        }
    }
    state.counters["hits"] = static_cast<double>(total);
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMillisecond);

class AppendingCallback final : public b2RayCastCallback
{
public:
    explicit AppendingCallback(bool engineTests) : m_EngineTests(engineTests) {}

    // The return value steers Box2D: -1 ignores the fixture and 1 goes on with the ray at full
    // length. The ray is never shortened, so every fixture on it is reported, in no set order of
    // distance.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        if (m_EngineTests)
        {
            // The layer, depth and once-per-collider tests the engine's query makes.
            const Collider2D* collider = GetFixtureCollider(*fixture);
            // The tests are here for their cost, since the mask covers every layer and the limits
            // every finite depth. Written as a negated range, the depth test also turns down a
            // NaN.
            if (collider == nullptr || (1u << (collider->GetGameObject().GetLayer() & 31u)) == 0 ||
                !(collider->GetDepth() >= -FLT_MAX && collider->GetDepth() <= FLT_MAX))
                return -1.0f;
            // A linear search through this ray's hits gives one hit per collider, even when a
            // collider has several fixtures. Its cost grows with the number of hits on the ray.
            auto known = std::find_if(hits.begin(), hits.end(),
                                      [&](const RaycastHit2D& hit) { return hit.collider == collider; });
            if (known != hits.end())
                return 1.0f;
        }
        hits.push_back(RaycastHit2D{Vector2f(point.x, point.y), Vector2f(point.x, point.y),
                                    Vector2f(normal.x, normal.y), 0.0f, fraction, GetFixtureCollider(*fixture)});
        return 1.0f;
    }

    std::vector<RaycastHit2D> hits;

private:
    bool m_EngineTests;
};

void RawRays(benchmark::State& state, bool engineTests)
{
    StartObjectModelWith2DPhysics();
    EngineToy toy;
    // Casts into the engine's own Box2D world, filled by the same toy, so these rows and
    // RaycastAll search the same fixtures.
    b2World& world = *GetBox2DWorld();
    size_t total = 0;
    for (auto _ : state)
    {
        total = 0;
        for (int i = 0; i < kRays; ++i)
        {
            b2Vec2 start, end;
            RayEnds(i, start, end);
            // A new callback for each ray keeps the once-per-collider test from seeing earlier
            // rays' hits. The vector therefore starts empty, and its allocations are part of the
            // time.
            AppendingCallback callback(engineTests);
            world.RayCast(&callback, start, end);
            total += callback.hits.size();
        }
    }
    state.counters["hits"] = static_cast<double>(total);
}

void BM_RawRayCastAppending(benchmark::State& state) { RawRays(state, false); }
BENCHMARK(BM_RawRayCastAppending)->Unit(benchmark::kMillisecond);

void BM_RawRayCastWithEngineTestsFloor(benchmark::State& state) { RawRays(state, true); }
BENCHMARK(BM_RawRayCastWithEngineTestsFloor)->Unit(benchmark::kMillisecond);

// A ring: a 32-point circle of radius 2 around a 32-point circle of radius 1.
std::vector<Vector2f> Circle(float radius, bool clockwise)
{
    std::vector<Vector2f> points;
    for (int i = 0; i < kOutlinePoints / 2; ++i)
    {
        // The sign of the angle sets the direction: point 8 of 32 is at a quarter turn, (0,
        // radius), or (0, -radius) when clockwise. The last point stops one step short of the full
        // turn, so the first is not repeated.
        const float angle = (clockwise ? -1.0f : 1.0f) * 2.0f * b2_pi * static_cast<float>(i) / (kOutlinePoints / 2);
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

void BM_Decompose(benchmark::State& state)
{
    StartObjectModelWith2DPhysics();
    Moxel::GameObject& holder = CreateGameObject("Ring", "Transform", nullptr);
    auto& polygon = *static_cast<PolygonCollider2D*>(AddComponent(holder, PolygonCollider2D::kClassID, nullptr));
    // The two circles run in opposite directions, the inner one being the hole.
    // BM_TessellationAlone must build the same pair for the ratio to hold.
    const std::vector<Vector2f> outer = Circle(2.0f, false);
    const std::vector<Vector2f> inner = Circle(1.0f, true);
    Polygon2D ring;
    ring.SetPathCount(2);
    ring.SetPath(0, outer.data(), static_cast<int>(outer.size()));
    ring.SetPath(1, inner.data(), static_cast<int>(inner.size()));
    polygon.SetPolygon(ring);
    // Declared outside the loop, so later iterations can reuse the storage.
    std::vector<b2PolygonShape> pieces;
    const Matrix4x4f identity = Matrix4x4f().SetIdentity();
    for (auto _ : state)
    {
        polygon.Decompose(identity, pieces);
        benchmark::DoNotOptimize(pieces.data());
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
    // The holder has no owner that would clean up, so it is destroyed by hand; polygon must not be
    // used after this.
    DestroyGameObjectHierarchy(holder);
}
BENCHMARK(BM_Decompose)->Unit(benchmark::kMicrosecond);

void BM_TessellationAlone(benchmark::State& state)
{
    const std::vector<Vector2f> outer = Circle(2.0f, false);
    const std::vector<Vector2f> inner = Circle(1.0f, true);
    // The spans only refer to the vectors above, which must stay alive and unchanged through the
    // loop.
    const std::span<const Vector2f> contours[] = {outer, inner};
    ContourTriangles triangles;
    for (auto _ : state)
    {
        // Under the odd rule the ring itself has winding 1 and is filled. Inside the inner circle
        // the two directions cancel to 0, which leaves the hole.
        TessellateContours(contours, ContourWinding::kOdd, triangles, "benchmark");
        benchmark::DoNotOptimize(triangles.indices.data());
    }
}
BENCHMARK(BM_TessellationAlone)->Unit(benchmark::kMicrosecond);
}  // namespace

// Starts no engine itself: the benchmarks that need the object model start it on entry, so the raw
// step and the tessellation can run without it.
int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {{"Step and ReportCollisions of 500 marbles over the raw step with a counting listener (goal 1.3)",
          "BM_StepAndReportCollisions", "BM_RawStepWithCountingListener"},
         {"Step with the pair table and no report over the raw step (floor)", "BM_StepWithPairTableFloor",
          "BM_RawStepWithCountingListener"},
         {"RaycastAll of 1,000 rays over RayCast appending every fixture hit (goal 1.3)", "BM_RaycastAll",
          "BM_RawRayCastAppending"},
         {"RayCast with the engine's tests over RayCast appending (floor)", "BM_RawRayCastWithEngineTestsFloor",
          "BM_RawRayCastAppending"},
         {"Decompose of a 64-point ring over its tessellation alone (goal 1.5)", "BM_Decompose",
          "BM_TessellationAlone"}});
}
