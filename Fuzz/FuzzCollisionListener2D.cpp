// Fuzz target: the 2D collision listener driven by a script of events over
// eight colliders, two bytes per event: begin and end of a fixture pair
// (ends only of pairs that touch, as the library keeps to), a shape
// rebuild that keeps contacts (the collider's pairs suspended, their
// contacts ended and begun again within the step), a deactivation that
// removes the collider's pairs, and a report with either stop rule. After
// each event every touching pair has its entry with its contact count, and
// the table stays below half full.
#include <array>
#include <cstdint>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Support/Physics2DObjectModel.h"

namespace
{
constexpr int kCollisionListener2DColliderCount = 8;
std::array<BoxCollider2D*, kCollisionListener2DColliderCount> g_Colliders{};
// How many contacts of each pair touch, as the library would have them.
using TouchCounts = std::array<std::array<int, kCollisionListener2DColliderCount>, kCollisionListener2DColliderCount>;

enum Event
{
    kBegin,
    kEnd,
    kRebuild,
    kDeactivate,
    kReport,
    kReportStopping,
    kEventCount
};

CollisionListener2D& Listener() { return GetPhysics2DWorldPtr()->GetListener(); }

const b2Fixture& FixtureOf(int index) { return *g_Colliders[static_cast<size_t>(index)]->GetFixture(0); }

void CheckInvariant(const TouchCounts& touching)
{
    CollisionListener2D& listener = Listener();
    FuzzCheck(listener.GetEntryCount() * 2 < listener.GetBucketCount());
    for (int a = 0; a < kCollisionListener2DColliderCount; ++a)
    {
        for (int b = a + 1; b < kCollisionListener2DColliderCount; ++b)
        {
            const int count = touching[static_cast<size_t>(a)][static_cast<size_t>(b)];
            if (count == 0)
                continue;
            const Collision2D* record =
                listener.FindRecord(*g_Colliders[static_cast<size_t>(a)], *g_Colliders[static_cast<size_t>(b)]);
            FuzzCheck(record != nullptr && record->contactCount == count);
        }
    }
}
}  // namespace

void FuzzSetUp()
{
    StartObjectModelWith2DPhysics();
    for (int i = 0; i < kCollisionListener2DColliderCount; ++i)
    {
        auto* gameObject = static_cast<Moxel::GameObject*>(
            Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        gameObject->Reset();
        gameObject->AwakeFromLoad(4);
        AddComponentToGameObject(*gameObject, Transform::kClassID, nullptr);
        gameObject->Activate();
        gameObject->QueryTransform()->SetPosition(Vector3f(3.0f * static_cast<float>(i), 0.0f, 0.0f));
        g_Colliders[static_cast<size_t>(i)] =
            static_cast<BoxCollider2D*>(AddComponentToGameObject(*gameObject, BoxCollider2D::kClassID, nullptr));
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    TouchCounts touching{};
    auto count = [&](int a, int b) -> int& {
        return touching[static_cast<size_t>(a < b ? a : b)][static_cast<size_t>(a < b ? b : a)];
    };
    for (size_t at = 0; at + 1 < input.size; at += 2)
    {
        const int event = input.bytes[at] % kEventCount;
        const int a = input.bytes[at + 1] % kCollisionListener2DColliderCount;
        const int b = (input.bytes[at + 1] / kCollisionListener2DColliderCount) % kCollisionListener2DColliderCount;
        switch (event)
        {
            case kBegin:
                if (a == b)
                    break;
                Listener().BeginPair(FixtureOf(a), FixtureOf(b), true);
                ++count(a, b);
                break;
            case kEnd:
                if (a == b || count(a, b) == 0)
                    break;
                Listener().EndPair(FixtureOf(a), FixtureOf(b));
                --count(a, b);
                break;
            case kRebuild:
                Listener().SetColliderState(*g_Colliders[static_cast<size_t>(a)], Collision2D::kStateSuspended);
                for (int other = 0; other < kCollisionListener2DColliderCount; ++other)
                {
                    if (other == a || count(a, other) == 0)
                        continue;
                    for (; count(a, other) > 0; --count(a, other))
                        Listener().EndPair(FixtureOf(a), FixtureOf(other));
                    Listener().BeginPair(FixtureOf(other), FixtureOf(a), true);
                    count(a, other) = 1;
                }
                break;
            case kDeactivate:
                Listener().RemoveCollider(*g_Colliders[static_cast<size_t>(a)]);
                for (int other = 0; other < kCollisionListener2DColliderCount; ++other)
                {
                    if (other != a)
                        count(a, other) = 0;
                }
                break;
            default:
                Listener().ReportCollisions(event == kReportStopping);
                break;
        }
        CheckInvariant(touching);
    }
    Listener().Clear();
    FuzzCheck(Listener().GetEntryCount() == 0);
}
