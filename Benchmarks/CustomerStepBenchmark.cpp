// One frame of 30 customers walking into the first level's shop on the
// built data: each customer's Update starts its step run, which passes its
// guards (walking in, already on its way) and ends without waiting, and its
// walk takes one step, to the shop's door and back along the street. The step run is the script
// runtime's coroutine start and first MoveNext, exactly as a frame runs it;
// the walk is a walk coroutine of the customer's own, stepped by MoveNext,
// so no frame runs and no waiting coroutine piles up. Beside it a
// hand-written per-customer state machine in plain C++ makes the same guard
// tests and the same Transform writes; the floor row is the 30 Transform
// writes and quaternion blends alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Benchmarks/BuiltLevel.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Quaternion.h"
#include "Managed/Engine/Time.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/Level/CharacterBehaviour.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Tests/Managed/Game/Level/Level1Fixture.h"

namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::Quaternion;
using MoxelEngine::Transform;
using MoxelEngine::Vector3;
using ostrac::Ref;

constexpr int kCustomers = 30;
// As the walk turns: 10 times the rotate speed per second.
constexpr float kTurnRate = 10.0f;

struct Customer
{
    Ref<bookstore::NPCControl> control;
    Ref<Transform> transform;
    // The walk's two ends: the shop's door and the street's far end.
    Ref<GameObject> ends[2];
    int towards = 0;
    ostrac::Enumerator walk;
};

struct Crowd
{
    bool started = false;
    std::vector<Customer> customers;
    Vector3 door;
};

ostrac::Iterator& Steps(const ostrac::Enumerator& walk) { return *static_cast<ostrac::Iterator*>(walk.GetObject()); }

// Walks to the other end; a walk takes about a hundred steps, so a path is
// asked for about once in a hundred frames, as the visit's states ask.
void StartWalk(Customer& customer)
{
    customer.towards = 1 - customer.towards;
    customer.walk = customer.control->characterMoving->CharacterMoveTo(customer.ends[customer.towards],
                                                                       customer.control->gameObject(), Vector3(), true);
}

// Thirty boys let in along the street, started by a few frames, so that
// each is walking in and its step runs find nothing to do but walk.
Crowd& TheCrowd()
{
    static Crowd crowd = [] {
        Crowd made;
        if (!builtlevel::StartLevel1("customer-step-benchmark"))
            return made;
        const Ref<bookstore::GameManager> day = level1::Find("GameManager")->GetComponent<bookstore::GameManager>();
        const Ref<GameObject> door = level1::Find("ShopDoor");
        const Ref<GameObject> street = level1::Find("ShopEnd");
        if (!day || !day->npcBoy || !door || !street)
            return made;
        made.door = door->transform()->position();
        for (int i = 0; i < kCustomers; ++i)
        {
            const Vector3 at(-9.0f + 0.1f * (i % 10), 0.0f, -3.5f + 0.3f * (i / 10));
            const Ref<GameObject> boy = Ref<GameObject>(static_cast<GameObject*>(
                MoxelEngine::Object::Instantiate(Ref<MoxelEngine::Object>(day->npcBoy), at, Quaternion::identity())
                    .Get()));
            made.customers.push_back(
                {boy->GetComponent<bookstore::NPCControl>(), boy->transform(), {street, door}, 0, {}});
        }
        level1::Frames(3);
        for (Customer& customer : made.customers)
        {
            if (!customer.control || !customer.control->characterMoving)
                return made;
            StartWalk(customer);
        }
        made.started = true;
        return made;
    }();
    return crowd;
}

// The crowd; null, with the run skipped, when the level did not start.
Crowd* StartedCrowd(benchmark::State& state)
{
    Crowd& crowd = TheCrowd();
    if (crowd.started)
        return &crowd;
    state.SkipWithError("the level did not start");
    return nullptr;
}

void BM_CustomersStepFrame(benchmark::State& state)
{
    Crowd* const started = StartedCrowd(state);
    if (started == nullptr)
        return;
    Crowd& crowd = *started;
    for (auto _ : state)
    {
        for (Customer& customer : crowd.customers)
        {
            customer.control->Update();
            // A walk that has arrived starts again from where it stands, as
            // the next state's walk would.
            if (!Steps(customer.walk).MoveNext())
                StartWalk(customer);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCustomers);
}

// The visit's guards and the walk's step for one customer, written out.
struct PlainCustomer
{
    enum class State
    {
        WalkIn,
        AskInfo,
        BookShelf,
        WalkOut
    };
    State state = State::WalkIn;
    char behaviour[16] = "WalkIn";
    bool walking = true;
    bool clearing = false;
    float clearingTime = 0.0f;
    float serviceLimit = 4.0f;
    Vector3 corner;
    Quaternion heading;
    Ref<Transform> transform;
};

void PlainStep(PlainCustomer& customer, float frameTime, float speed)
{
    if (!customer.walking && (customer.state == PlainCustomer::State::AskInfo))
        return;
    if (customer.state == PlainCustomer::State::WalkIn && std::strcmp(customer.behaviour, "WalkIn") != 0)
        std::strcpy(customer.behaviour, "WalkIn");
    if (customer.clearing && (customer.clearingTime += frameTime) >= customer.serviceLimit)
        customer.clearing = false;
    const Vector3 at = customer.transform->position();
    customer.transform->set_position(Vector3::MoveTowards(at, customer.corner, frameTime * speed));
    customer.transform->set_rotation(
        Quaternion::Slerp(customer.transform->rotation(), customer.heading, frameTime * kTurnRate));
    if (customer.transform->position() == customer.corner)
        customer.transform->set_position(at);
}

std::vector<PlainCustomer> PlainCrowd(const Crowd& crowd)
{
    std::vector<PlainCustomer> plain;
    for (const Customer& customer : crowd.customers)
    {
        PlainCustomer made;
        made.transform = customer.transform;
        made.corner = crowd.door;
        made.heading = Quaternion::LookRotation(crowd.door - customer.transform->position());
        plain.push_back(made);
    }
    return plain;
}

void BM_PlainStateMachines(benchmark::State& state)
{
    Crowd* const started = StartedCrowd(state);
    if (started == nullptr)
        return;
    Crowd& crowd = *started;
    std::vector<PlainCustomer> plain = PlainCrowd(crowd);
    const float frameTime = MoxelEngine::Time::deltaTime();
    const float speed = crowd.customers[0].control->characterMoving->charSetting->Speed;
    for (auto _ : state)
        for (PlainCustomer& customer : plain)
            PlainStep(customer, frameTime, speed);
    state.SetItemsProcessed(state.iterations() * kCustomers);
}

void BM_TransformWritesAndBlendsAlone(benchmark::State& state)
{
    Crowd* const started = StartedCrowd(state);
    if (started == nullptr)
        return;
    Crowd& crowd = *started;
    std::vector<PlainCustomer> plain = PlainCrowd(crowd);
    const float frameTime = MoxelEngine::Time::deltaTime();
    for (auto _ : state)
        for (PlainCustomer& customer : plain)
        {
            customer.transform->set_position(customer.corner);
            customer.transform->set_rotation(
                Quaternion::Slerp(customer.transform->rotation(), customer.heading, frameTime * kTurnRate));
        }
    state.SetItemsProcessed(state.iterations() * kCustomers);
}
}  // namespace

BENCHMARK(BM_CustomersStepFrame);
BENCHMARK(BM_PlainStateMachines);
BENCHMARK(BM_TransformWritesAndBlendsAlone);
BENCHMARK_MAIN();
