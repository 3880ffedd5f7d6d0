// The fixed step of a chain of 100 capsule bodies on hinge joints, held at
// one end and falling from the horizontal: the physics manager's
// PhysicsFixedUpdate with the hinge components over the kit's revolute
// joints, against the same chain of Bullet hinge constraints stepped
// directly (goal 1.25), with a floor row of Bullet's step plus every
// constraint's applied impulse read. Each run takes the same 250 steps of
// 0.02 s from the release.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "PhysicsBenchmarkStartup.h"
#include "RatioReporter.h"
#include "Runtime/Numerics/EulerAngles.h"
#include "Runtime/Numerics/MathConstants.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr int kLinks = 100;
// The whole length of a link with its round ends, and also the distance between neighbouring
// centres, so the links meet end to end.
constexpr float kLinkLength = 0.6f;
constexpr float kRadius = 0.1f;
constexpr float kHeight = 10.0f;
constexpr float kFixedDelta = 0.02f;
// 250 steps of 0.02 s make 5 simulated seconds.
constexpr int kSteps = 250;
constexpr float kGravity = -9.81f;
constexpr int kSolverIterations = PhysicsManager::kDefaultSolverIterationCount;

// Each link lies along X, its capsule's Y axis turned onto -X.
Vector3f LinkCentre(int i) { return Vector3f((static_cast<float>(i) + 0.5f) * kLinkLength, kHeight, 0.0f); }
// A quarter turn about Z takes the local point (0, 0.3, 0) to 0.3 before the centre along X. For
// link 0, centred at x = 0.3, that is x = 0, the held end; for a later link it is the joint with
// the one before.
const Quaternionf kLying = EulerToQuaternion(Vector3f(0.0f, 0.0f, kHalfPI));

// The startup runs inside the static's initialiser, so it happens once, on the first call, however
// often the benchmark function is entered. The classes are registered before the object model
// starts, and the manager is created last.
PhysicsManager& Manager()
{
    static PhysicsManager* manager = [] {
        StartRuntime();
        RegisterObjectModelClasses();
        RegisterPhysicsClassCallbacks();
        CreateJobQueue();
        StartObjectModel();
        return &CreatePhysicsManagerForBenchmark();
    }();
    return *manager;
}

// The peer's world with its chain. The world and the constraints hold plain pointers and
// references to the other members, which makes the order of declaration and of teardown matter.
struct BulletChain
{
    // Bullet's capsule height is the cylinder between the caps only, so both radii come off: 0.6 -
    // 2 * 0.1 = 0.4.
    BulletChain()
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
          capsule(kRadius, kLinkLength - 2.0f * kRadius)
    {
        world.setGravity(btVector3(0.0f, kGravity, 0.0f));
        world.getSolverInfo().m_numIterations = kSolverIterations;
        btVector3 inertia;
        // The bodies share one shape and have mass 1, so the inertia is computed once for the
        // chain.
        capsule.calculateLocalInertia(1.0f, inertia);
        const btQuaternion lying(btVector3(0.0f, 0.0f, 1.0f), kHalfPI);
        const btVector3 top(0.0f, kLinkLength * 0.5f, 0.0f);
        const btVector3 axis(0.0f, 0.0f, 1.0f);
        for (int i = 0; i < kLinks; ++i)
        {
            const Vector3f c = LinkCentre(i);
            auto body = std::make_unique<btRigidBody>(1.0f, nullptr, &capsule, inertia);
            body->setWorldTransform(btTransform(lying, btVector3(c.x, c.y, c.z)));
            world.addRigidBody(body.get());
            // The first link is hinged to a fixed point of the world. Each later one joins its top
            // to the far end of its predecessor: link 1 at x = 0.9 and link 0 at 0.3 both put the
            // pivot at 0.6. links.back() is still the predecessor here because the new body is
            // appended further down.
            std::unique_ptr<btHingeConstraint> hinge =
                i == 0 ? std::make_unique<btHingeConstraint>(*body, top, axis)
                       : std::make_unique<btHingeConstraint>(*body, *links.back(), top, -top, axis, axis);
            // Bullet expects feedback to be enabled on a constraint whose applied impulse is read,
            // as the floor row does.
            hinge->enableFeedback(true);
            // The true turns off collisions between the two linked bodies, whose caps touch at the
            // joint.
            world.addConstraint(hinge.get(), true);
            links.push_back(std::move(body));
            hinges.push_back(std::move(hinge));
        }
    }
    ~BulletChain()
    {
        // The constraints leave the world before the bodies they refer to, and both leave before
        // the vectors free them.
        for (auto& hinge : hinges)
            world.removeConstraint(hinge.get());
        for (auto& body : links)
            world.removeRigidBody(body.get());
    }

    // Members are destroyed in reverse order: hinges before links, then the shape, then the world
    // before the solver, broadphase, dispatcher and configuration it was given.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btCapsuleShape capsule;
    std::vector<std::unique_ptr<btRigidBody>> links;
    std::vector<std::unique_ptr<btHingeConstraint>> hinges;
};

void BM_HingeChainFixedStep(benchmark::State& state)
{
    PhysicsManager& manager = Manager();
    for (auto _ : state)
    {
        // Building and destroying the chain stay outside the timing. Each iteration needs a new
        // chain, since the last one has already fallen.
        state.PauseTiming();
        std::vector<Moxel::GameObject*> links;
        for (int i = 0; i < kLinks; ++i)
        {
            Moxel::GameObject& link = CreateGameObject("Link", "Transform", "CapsuleCollider", "Rigidbody", nullptr);
            link.QueryTransform()->SetPositionAndRotation(LinkCentre(i), kLying);
            auto* capsule = link.QueryComponent<CapsuleCollider>();
            capsule->SetRadius(kRadius);
            // This height includes the caps, unlike the 0.4 given to Bullet's capsule.
            capsule->SetHeight(kLinkLength);
            auto& hinge = *static_cast<HingeJoint*>(AddComponent(link, HingeJoint::kClassID, nullptr));
            hinge.SetAnchor(Vector3f(0.0f, kLinkLength * 0.5f, 0.0f));
            hinge.SetAxis(Vector3f(0.0f, 0.0f, 1.0f));
            // The first link gets no connected body, which matches the one-body hinge of the
            // Bullet chain.
            if (!links.empty())
                hinge.SetConnectedBody(PPtr<Rigidbody>(links.back()->QueryComponent<Rigidbody>()->GetInstanceID()));
            links.push_back(&link);
        }
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step)
            manager.PhysicsFixedUpdate(kFixedDelta);
        state.PauseTiming();
        // Destroyed from the free end back, so a link goes before the one its hinge is connected
        // to.
        for (auto it = links.rbegin(); it != links.rend(); ++it)
            DestroyGameObjectHierarchy(**it);
        state.ResumeTiming();
    }
    state.counters["steps"] = kSteps;
}
// One iteration is a whole 250-step run, so the count is fixed at four, 1,000 steps in total, as
// in both Bullet rows.
BENCHMARK(BM_HingeChainFixedStep)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_BulletHingeChain(benchmark::State& state)
{
    // The empty callback reads nothing, leaving the plain stepping as the peer.
    StepFreshBulletWorlds<BulletChain>(state, kSteps, kFixedDelta, [](BulletChain&) {});
}
BENCHMARK(BM_BulletHingeChain)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_BulletHingeChainReadImpulsesFloor(benchmark::State& state)
{
    std::vector<float> impulses(kLinks);
    StepFreshBulletWorlds<BulletChain>(state, kSteps, kFixedDelta, [&impulses](BulletChain& chain) {
        for (size_t i = 0; i < chain.hinges.size(); ++i)
            impulses[i] = chain.hinges[i]->getAppliedImpulse();
        // Keeps the compiler from dropping the impulse reads, whose results are not used
        // otherwise.
        benchmark::DoNotOptimize(impulses.data());
    });
}
BENCHMARK(BM_BulletHingeChainReadImpulsesFloor)->Unit(benchmark::kMillisecond)->Iterations(4);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv,
                                 {{"PhysicsFixedUpdate of 100 hinged capsules over Bullet's hinge chain (goal 1.25)",
                                   "BM_HingeChainFixedStep", "BM_BulletHingeChain"},
                                  {"PhysicsFixedUpdate of the chain over its floor (step, impulse reads)",
                                   "BM_HingeChainFixedStep", "BM_BulletHingeChainReadImpulsesFloor"}});
}
