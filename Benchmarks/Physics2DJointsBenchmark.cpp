// Joints and effectors in the 2D manager beside the library alone, on the
// same worlds. A chain of 200 links joined by hinge joints hanging from the
// ground body, stepped 300 times through the manager's FixedUpdate, against
// the chain of revolute joints stepped by the library with the poses copied
// (goal 1.2). 500 marbles on a conveyor, the effector's forces and the step,
// against the raw step with the same impulses applied by a plain loop over
// the same bodies (goal 1.3). Floor rows: the raw steps alone.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "RatioReporter.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/SurfaceEffector2D.h"
#include "Tests/Support/Physics2DObjectModel.h"

namespace
{
// 200 links of 0.5 units each lay the chain out 100 units long, straight along +x, before gravity
// swings it down.
constexpr int kLinks = 200;
constexpr float kLinkLength = 0.5f;
constexpr float kLinkHalfHeight = 0.05f;
constexpr int kMarbles = 500;
// With 50 columns, 500 marbles fill ten rows.
constexpr int kMarbleColumns = 50;
constexpr float kMarbleRadius = 0.2f;
constexpr float kBeltHalfWidth = 15.0f;
constexpr float kBeltSpeed = 0.5f;
constexpr float kBeltForceScale = 0.1f;
// 300 steps of 0.02 s simulate 6 seconds for each benchmark iteration.
constexpr int kSteps = 300;
constexpr float kFixedDelta = 0.02f;

// The class ID comes from T itself, so the downcast matches what was asked for. The result is
// dereferenced at once, so T has to be a component that this object can take.
template <class T>
T& Add(Moxel::GameObject& gameObject)
{
    return *static_cast<T*>(AddComponent(gameObject, T::kClassID, nullptr));
}

// The link's centre: links lie along +x from the origin, each hinged at its
// left end to the previous one's right end.
b2Vec2 LinkCentre(int i) { return b2Vec2((static_cast<float>(i) + 0.5f) * kLinkLength, 0.0f); }

// Marbles sit 2.5 radii (0.5) apart, which leaves 0.1 between neighbours. Marble 0 starts at
// (-12.5, 0.2), marble 49 at (12, 0.2) and marble 50 opens the second row at (-12.5, 0.7). All lie
// within the belt's half width of 15, and the bottom row starts just touching the belt's top at y
// = 0. The row number relies on integer division.
b2Vec2 MarbleStart(int i)
{
    return b2Vec2((static_cast<float>(i % kMarbleColumns) - kMarbleColumns * 0.5f) * 2.5f * kMarbleRadius,
                  kMarbleRadius + static_cast<float>(i / kMarbleColumns) * 2.5f * kMarbleRadius);
}

// Owns the game objects of one engine scene through plain pointers. Scenes derive from it and
// create their objects through Make, which records each one, so that destroying the scene clears
// the shared manager for the next iteration.
struct EngineObjects
{
    ~EngineObjects()
    {
        // Newest first, so a link goes before the earlier link its hinge is connected to.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DestroyGameObjectHierarchy(**it);
    }
    Moxel::GameObject& Make(const b2Vec2& at)
    {
        Moxel::GameObject& gameObject = CreateGameObject("Object", "Transform", nullptr);
        gameObject.QueryTransform()->SetPosition(Vector3f(at.x, at.y, 0.0f));
        objects.push_back(&gameObject);
        return gameObject;
    }
    std::vector<Moxel::GameObject*> objects;
};

// Each hinge sits on the newer link and points back at the older one, so links have to be made in
// order. Link 1 has its centre at x = 0.75 and its left end at 0.5, which is also the right end of
// link 0, so the joints start with no gap to close.
struct EngineChain : EngineObjects
{
    EngineChain()
    {
        Rigidbody2D* previous = nullptr;
        for (int i = 0; i < kLinks; ++i)
        {
            Moxel::GameObject& link = Make(LinkCentre(i));
            Rigidbody2D& body = Add<Rigidbody2D>(link);
            Add<BoxCollider2D>(link).SetSize(Vector2f(kLinkLength, 2.0f * kLinkHalfHeight));
            HingeJoint2D& hinge = Add<HingeJoint2D>(link);
            hinge.SetAnchor(Vector2f(-0.5f * kLinkLength, 0.0f));
            // The first link has no previous body, so its other anchor is the origin, where its
            // left end already lies.
            hinge.SetConnectedAnchor(previous != nullptr ? Vector2f(0.5f * kLinkLength, 0.0f) : Vector2f(0.0f, 0.0f));
            hinge.SetConnectedRigidbody(previous);
            previous = &body;
        }
    }
};

// The library-only counterpart of an engine scene. The world owns the bodies and frees them when
// it is destroyed; the pointers kept here are only for walking them. The ground body stays out of
// the list, so its pose is not copied.
struct RawWorld
{
    // A default body definition gives a static body at the origin, so coordinates local to the
    // ground equal world coordinates.
    RawWorld() : world(b2Vec2(0.0f, -9.81f)) { ground = world.CreateBody(&groundDefinition); }
    b2Body* AddBody(const b2Vec2& at, const b2Shape& shape)
    {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.position = at;
        b2Body* body = world.CreateBody(&definition);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.friction = 0.4f;
        // CreateFixture clones the shape, so callers can pass one local shape for every body and
        // let it go out of scope.
        body->CreateFixture(&fixture);
        bodies.push_back(body);
        return body;
    }
    // The copy stands in for the manager's write-back of poses and is timed with the step. Pose i
    // belongs to body i.
    void StepAndCopyPoses()
    {
        world.Step(kFixedDelta, 8, 3);
        // This allocates on the first step only; later steps find the size already right.
        poses.resize(bodies.size());
        for (size_t i = 0; i < bodies.size(); ++i)
            poses[i] = bodies[i]->GetTransform();
    }
    b2BodyDef groundDefinition;
    b2World world;
    b2Body* ground = nullptr;
    std::vector<b2Body*> bodies;
    std::vector<b2Transform> poses;
};

// The same layout as EngineChain: body A is the new link, held by its left end, and body B is the
// previous link or the ground.
struct RawChain : RawWorld
{
    RawChain()
    {
        b2PolygonShape link;
        link.SetAsBox(0.5f * kLinkLength, kLinkHalfHeight);
        b2Body* previous = ground;
        for (int i = 0; i < kLinks; ++i)
        {
            b2Body* body = AddBody(LinkCentre(i), link);
            b2RevoluteJointDef hinge;
            hinge.bodyA = body;
            hinge.bodyB = previous;
            hinge.localAnchorA = b2Vec2(-0.5f * kLinkLength, 0.0f);
            // The ground's anchor is the origin; any other body is held at its right end, 0.25
            // from its centre.
            hinge.localAnchorB = previous != ground ? b2Vec2(0.5f * kLinkLength, 0.0f) : b2Vec2(0.0f, 0.0f);
            hinge.maxMotorTorque = 10000.0f;
            hinge.lowerAngle = 0.0f;
            // Box2D takes angles in radians, so 359 degrees becomes about 6.27.
            hinge.upperAngle = 359.0f * 0.017453292f;
            world.CreateJoint(&hinge);
            previous = body;
        }
    }
};

// The belt is a collider without a rigidbody, 30 wide and 1 high. Centred at y = -0.5, it has its
// top at y = 0, where the marbles start.
struct EngineBelt : EngineObjects
{
    EngineBelt()
    {
        Moxel::GameObject& belt = Make(b2Vec2(0.0f, -0.5f));
        BoxCollider2D& surface = Add<BoxCollider2D>(belt);
        surface.SetSize(Vector2f(2.0f * kBeltHalfWidth, 1.0f));
        surface.SetUsedByEffector(true);
        SurfaceEffector2D& effector = Add<SurfaceEffector2D>(belt);
        effector.SetSpeed(kBeltSpeed);
        effector.SetForceScale(kBeltForceScale);
        for (int i = 0; i < kMarbles; ++i)
        {
            Moxel::GameObject& marble = Make(MarbleStart(i));
            Add<Rigidbody2D>(marble);
            Add<CircleCollider2D>(marble).SetRadius(kMarbleRadius);
        }
    }
};

// The belt is the ground's only fixture, so the ground's contact list holds belt contacts and
// nothing else. ApplyBeltImpulses depends on that.
struct RawBelt : RawWorld
{
    RawBelt()
    {
        b2PolygonShape belt;
        belt.SetAsBox(kBeltHalfWidth, 0.5f, b2Vec2(0.0f, -0.5f), 0.0f);
        ground->CreateFixture(&belt, 0.0f);
        b2CircleShape marble;
        marble.m_radius = kMarbleRadius;
        for (int i = 0; i < kMarbles; ++i)
            AddBody(MarbleStart(i), marble);
    }
    // The conveyor's impulse on every marble touching the belt.
    void ApplyBeltImpulses()
    {
        for (b2ContactEdge* edge = ground->GetContactList(); edge != nullptr; edge = edge->next)
        {
            // Box2D keeps a contact as soon as the bounding boxes overlap, so marbles that are
            // near but not touching have to be passed over.
            if (!edge->contact->IsTouching())
                continue;
            b2Body& other = *edge->other;
            // Waking the marble also resets its sleep timer, so the belt goes on carrying it.
            other.SetAwake(true);
            // Each call closes a tenth of the gap to the belt speed. A marble at rest gains 0.05,
            // then 0.045 if nothing else acts on it; one moving at 1.0 loses 0.05. Setting the
            // velocity directly makes the change independent of mass.
            const float gap = kBeltSpeed - other.GetLinearVelocity().x;
            other.SetLinearVelocity(other.GetLinearVelocity() + b2Vec2(kBeltForceScale * gap, 0.0f));
        }
    }
};

// Scenes are built and destroyed off the clock. The manager is shared, so a scene has to be gone
// before the next is made, or the bodies would add up.
template <class Scene>
void StepThroughManager(benchmark::State& state)
{
    StartObjectModelWith2DPhysics();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step)
            GetPhysics2DManager()->FixedUpdate(kFixedDelta);
        state.PauseTiming();
        // Reset by hand while the clock is paused; left to the end of the loop body, the
        // destructor would be timed.
        scene.reset();
        state.ResumeTiming();
    }
}

template <class Scene, bool kApplyBelt>
void StepRaw(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step)
        {
            // A compile-time branch, because RawChain has no ApplyBeltImpulses and an ordinary if
            // would not compile for it. The impulses come before the step and use the contacts the
            // previous step left, so the first call finds none.
            if constexpr (kApplyBelt)
                scene->ApplyBeltImpulses();
            scene->StepAndCopyPoses();
        }
        // Keeps the compiler from dropping the pose copies, which nothing else reads.
        benchmark::DoNotOptimize(scene->poses.data());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

void BM_ManagerHingeChain(benchmark::State& state) { StepThroughManager<EngineChain>(state); }
BENCHMARK(BM_ManagerHingeChain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawRevoluteChain(benchmark::State& state) { StepRaw<RawChain, false>(state); }
BENCHMARK(BM_RawRevoluteChain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ManagerConveyor(benchmark::State& state) { StepThroughManager<EngineBelt>(state); }
BENCHMARK(BM_ManagerConveyor)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawConveyorLoop(benchmark::State& state) { StepRaw<RawBelt, true>(state); }
BENCHMARK(BM_RawConveyorLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawBeltStepFloor(benchmark::State& state) { StepRaw<RawBelt, false>(state); }
BENCHMARK(BM_RawBeltStepFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

int main(int argc, char** argv)
{
    // The strings have to match the benchmark function names above. The conveyor row is used
    // twice, against the impulse loop and against the bare step.
    return RatioReporter::RunAll(
        argc, argv,
        {{"FixedUpdate of a 200-link hinge chain over the library's chain and pose copy (goal 1.2)",
          "BM_ManagerHingeChain", "BM_RawRevoluteChain"},
         {"FixedUpdate of 500 marbles on a conveyor over the raw step with a plain impulse loop (goal 1.3)",
          "BM_ManagerConveyor", "BM_RawConveyorLoop"},
         {"FixedUpdate of the conveyor over the raw step alone (floor)", "BM_ManagerConveyor", "BM_RawBeltStepFloor"}});
}
