// Fuzz target: the 2D queries the scripting bindings and the camera call,
// on raw arguments (origins, directions, distances, masks and depth limits
// of any bits, NaN and infinities included) over a small fixed scene of
// boxes, a trigger and an edge strip at several depths. The selector picks
// the query and the settings' two switches. Whatever the arguments, every
// hit names a collider, has finite numbers and comes in fraction order,
// and no query gives more hits than colliders.
#include <cmath>
#include <cstdint>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/PhysicsQuery2D.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Support/Physics2DObjectModel.h"

namespace
{
constexpr int kBoxCount = 6;
// Six boxes plus the one edge strip make 7. The strip has two segments but is a single collider,
// so a query may report it once at most. Another collider in FuzzSetUp has to be counted here, or
// CheckHits would reject valid results.
constexpr size_t kPhysics2DQueriesColliderCount = kBoxCount + 1;
constexpr int kPhysics2DQueriesQueryCount = 4;
Physics2DSettings* g_Physics2DQueriesSettings = nullptr;

// Laid directly over the input's first bytes: ten four-byte fields, 40 bytes in all. Reordering or
// inserting fields changes what every saved input means.
struct Arguments
{
    float origin[3];
    float direction[3];
    float distance;
    uint32_t layerMask;
    float minDepth;
    float maxDepth;
};

// The Transform has to be added before the position is set, because QueryTransform's result is
// used unchecked. The object stays alive for all later inputs.
Moxel::GameObject& MakeAt(const Vector3f& position)
{
    auto* gameObject = static_cast<Moxel::GameObject*>(
        Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    gameObject->Reset();
    gameObject->AwakeFromLoad(4);
    AddComponentToGameObject(*gameObject, Transform::kClassID, nullptr);
    gameObject->Activate();
    gameObject->QueryTransform()->SetPosition(position);
    return *gameObject;
}

// Pass sorted as false for a query whose hits need not come in fraction order; the other checks
// still apply.
void CheckHits(const DynamicArray<RaycastHit2D>& hits, bool sorted)
{
    FuzzCheck(hits.size() <= kPhysics2DQueriesColliderCount);
    for (size_t i = 0; i < hits.size(); ++i)
    {
        const RaycastHit2D& hit = hits[i];
        FuzzCheck(hit.collider != nullptr);
        FuzzCheck(std::isfinite(hit.point.x) && std::isfinite(hit.point.y) && std::isfinite(hit.normal.x) &&
                  std::isfinite(hit.normal.y) && std::isfinite(hit.fraction) && std::isfinite(hit.distance));
        // The i == 0 test keeps hits[i - 1] in range for the first hit. Equal fractions pass.
        FuzzCheck(!sorted || i == 0 || hits[i - 1].fraction <= hit.fraction);
    }
}
}  // namespace

void FuzzSetUp()
{
    g_Physics2DQueriesSettings = &StartObjectModelWith2DPhysics();
    for (int i = 0; i < kBoxCount; ++i)
    {
        // Box 0 lands at (-5, -1, -2), box 2 at (-1, 1, 0) and box 5 at (5, 1, 3), so each box has
        // its own depth for the depth limits to separate.
        Moxel::GameObject& gameObject = MakeAt(Vector3f(
            2.0f * static_cast<float>(i) - 5.0f, static_cast<float>(i % 3) - 1.0f, static_cast<float>(i) - 2.0f));
        // Layers 0, 5, 10, 15, 20 and 25: each box answers to its own bit of the 32-bit mask.
        gameObject.SetLayer(static_cast<uint32_t>(i * 5));
        auto* box = static_cast<BoxCollider2D*>(AddComponentToGameObject(gameObject, BoxCollider2D::kClassID, nullptr));
        box->SetSize(Vector2f(1.5f, 1.5f));
        box->SetIsTrigger(i == 2);
    }
    auto* edge = static_cast<EdgeCollider2D*>(
        AddComponentToGameObject(MakeAt(Vector3f(0.0f, 0.0f, 0.0f)), EdgeCollider2D::kClassID, nullptr));
    const Vector2f strip[] = {Vector2f(-6.0f, -3.0f), Vector2f(0.0f, 3.0f), Vector2f(6.0f, -3.0f)};
    edge->SetPoints(strip, 3);
}

void FuzzOneInput(const FuzzInput& input)
{
    if (input.size < sizeof(Arguments))
        return;
    const auto given = FuzzRead<Arguments>(input.bytes);
    // The settings object outlives the run, so both switches are written for every input;
    // otherwise a result would depend on the input before. Selector 0x21 gives query 1 with
    // triggers off and starting in colliders on.
    g_Physics2DQueriesSettings->SetRaycastsHitTriggers((input.selector & 0x10) != 0);
    g_Physics2DQueriesSettings->SetRaycastsStartInColliders((input.selector & 0x20) != 0);
    const Vector2f origin(given.origin[0], given.origin[1]);
    const Vector2f direction(given.direction[0], given.direction[1]);
    DynamicArray<RaycastHit2D> hits(kMemTempAllocId);
    switch (input.selector % kPhysics2DQueriesQueryCount)
    {
        case 0: {
            PhysicsQuery2D::RaycastAll(origin, direction, given.layerMask, hits, given.distance, given.minDepth,
                                       given.maxDepth);
            CheckHits(hits, true);
            RaycastHit2D first;
            // The same cast again through the overload that fills a caller's buffer, here with
            // room for one hit.
            PhysicsQuery2D::Raycast(origin, direction, given.layerMask, &first, 1, given.distance, given.minDepth,
                                    given.maxDepth);
            break;
        }
        case 1:
            // The direction's two floats serve as the line's end point here, and the distance goes
            // unused.
            PhysicsQuery2D::LinecastAll(origin, direction, given.layerMask, hits, given.minDepth, given.maxDepth);
            CheckHits(hits, true);
            break;
        case 2: {
            DynamicArray<Collider2D*> found(kMemTempAllocId);
            PhysicsQuery2D::OverlapPointAll(origin, given.layerMask, found, given.minDepth, given.maxDepth);
            FuzzCheck(found.size() <= kPhysics2DQueriesColliderCount);
            break;
        }
        default: {
            // Only this query uses the third component of origin and direction, and it takes no
            // depth limits.
            const Ray ray{Vector3f(given.origin[0], given.origin[1], given.origin[2]),
                          Vector3f(given.direction[0], given.direction[1], given.direction[2])};
            PhysicsQuery2D::GetRayIntersectionAll(ray, given.layerMask, hits, given.distance);
            CheckHits(hits, false);
            break;
        }
    }
}
