// Collider2D: the choice of body, the collider-to-body matrix, the fixtures'
// life and the rebuilds that transform, layer and enable changes ask for.
#include "Runtime/Physics2D/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2DTransfer.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PlanarRotation.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Rigidbody2DMass.h"

namespace
{
// Awake modes after which the shapes are built again: created from code (4)
// and engine start-up (16, which keeps the contacts).
constexpr int kAwakeFromCode = 4;
constexpr int kAwakeAtEngineStart = 16;
// Largest difference allowed in each matrix element before a transform change counts as a real
// one.
constexpr float kMatrixTolerance = 1e-5f;
// Compared with a squared length, so the body's scale may change by about 0.00001 without a
// rebuild.
constexpr float kScaleToleranceSqr = 9.9999994e-11f;
// The weld and hull tolerances of the library's polygon construction.
constexpr float kWeldDistanceSqr = 0.0025f;
// This and the weld distance are squared to avoid roots: points closer than 0.05 are welded, and
// edges up to about 1.2e-7 long are refused.
constexpr float kShortestEdgeSqr = 1.4210855e-14f;
constexpr float kSmallestArea = 1.1920929e-7f;

void OnColliderTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Collider2D*>(receiver)->TransformChanged(data.GetInt());
}

void OnLayersChanged(Object* receiver, int, MessageData&) { static_cast<Collider2D*>(receiver)->LayerChanged(); }

Matrix4x4f RotationMatrixAboutZ(float angle)
{
    Matrix4x4f matrix;
    matrix.SetTR(Vector3f(0.0f, 0.0f, 0.0f), RotationAboutZ(angle));
    return matrix;
}

// A rigid body a collider may put its fixtures on: active, not excluded,
// with a body (made now when the body's awake has not run yet).
Rigidbody2D* UsableRigidbody(const Moxel::GameObject& gameObject, const Rigidbody2D* excluded)
{
    auto* rigidbody = static_cast<Rigidbody2D*>(gameObject.QueryComponentExactClassID(Rigidbody2D::kClassID));
    if (rigidbody == nullptr || rigidbody == excluded || !gameObject.IsActive())
        return nullptr;
    // Colliders may wake before the rigid body beside or above them. Without this call their
    // fixtures would go to a farther ancestor or the ground body.
    rigidbody->CreateBody();
    return rigidbody->GetBody() != nullptr ? rigidbody : nullptr;
}

bool MatricesClose(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
    {
        // Written as a negated comparison so that a NaN difference counts as a mismatch; a plain
        // greater-than test would let it pass as close.
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) <= kMatrixTolerance))
            return false;
    }
    return true;
}

// Positive when b lies counterclockwise of a; the hull walk and the area sum both depend on this
// sign.
float Cross(const Vector2f& a, const Vector2f& b) { return a.x * b.y - a.y * b.x; }
float LengthSqr(const Vector2f& v) { return v.x * v.x + v.y * v.y; }
}  // namespace

// The fixtures must be gone by now, since each holds a raw pointer back to this collider.
// CleanupBeforeDestroy does that work.
Collider2D::~Collider2D()
{
    MOXEL_ASSERT_MSG(m_Fixtures.empty(), "a 2D collider is destroyed with its fixtures in the world");
}

void Collider2D::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &OnColliderTransformChanged,
                                              kMessageIntParameter);
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnLayersChanged, &OnLayersChanged, kMessageNoParameter);
}

void Collider2D::Reset()
{
    Super::Reset();
    m_Material = PPtr<PhysicsMaterial2D>();
    m_IsTrigger = false;
    m_UsedByEffector = false;
    m_Offset = Vector2f(0.0f, 0.0f);
}

void Collider2D::CheckConsistency()
{
    Super::CheckConsistency();
    // A NaN offset would give every shape class a NaN point in the broadphase.
    if (!Physics2DLimits::IsFinite(m_Offset.x, m_Offset.y))
        m_Offset = Vector2f(0.0f, 0.0f);
}

// Shapes are rebuilt for mode 0 or when bit 4 or 16 is set, and only bit 16 keeps the contacts.
// Mode 4 therefore drops them, and mode 8 leaves the shapes alone. A collider not yet added to the
// manager gets its shapes later, from AddToManager.
void Collider2D::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (!IsActiveInHierarchy())
        return;
    if (awakeMode == 0 || (awakeMode & (kAwakeFromCode | kAwakeAtEngineStart)) != 0)
        RecreateShapes((awakeMode & kAwakeAtEngineStart) != 0, nullptr);
}

bool Collider2D::IsActiveInHierarchy() const
{
    const Moxel::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

void Collider2D::AddToManager()
{
    // A rebuild may have made the fixtures already; building again would double them.
    if (m_Fixtures.empty())
        CreateShapes(nullptr);
}

void Collider2D::RemoveFromManager() { DestroyShapes(false); }

// The listener is told to forget the collider last, because DestroyShapes still sets the
// collider's state there.
void Collider2D::Deactivate(int operation)
{
    Super::Deactivate(operation);
    DestroyShapes(false);
    if (Physics2DWorld* world = GetPhysics2DWorldPtr())
        world->GetListener().RemoveCollider(*this);
}

void Collider2D::CleanupBeforeDestroy()
{
    DestroyShapes(false);
    if (Physics2DWorld* world = GetPhysics2DWorldPtr())
        world->GetListener().RemoveCollider(*this);
    Super::CleanupBeforeDestroy();
}

void Collider2D::SetOffset(const Vector2f& offset)
{
    if (!Physics2DLimits::IsFinite(offset.x, offset.y))
    {
        LogError("Collider2D: the offset must be finite", 0, GetInstanceID());
        return;
    }
    m_Offset = offset;
    RecreateShapes(true, nullptr);
}

// The flag reaches the fixtures through the definition in AddFixtures, so a change needs new
// fixtures.
void Collider2D::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    RecreateShapes(true, nullptr);
}

// This flag is not part of the fixture definition, so filtering again is enough and the fixtures
// stay.
void Collider2D::SetUsedByEffector(bool used)
{
    m_UsedByEffector = used;
    Refilter();
}

void Collider2D::Refilter()
{
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
}

// Friction and restitution are copied into the fixtures as they are made, so another material
// means a rebuild.
void Collider2D::SetMaterial(PPtr<PhysicsMaterial2D> material)
{
    m_Material = material;
    RecreateShapes(true, nullptr);
}

void Collider2D::RecreateShapes(bool keepContacts, const Rigidbody2D* excluded)
{
    if (!IsActiveInHierarchy())
    {
        DestroyShapes(false);
        return;
    }
    // A disabled collider gets no new fixtures below, so its contacts must not stay suspended
    // waiting for them.
    DestroyShapes(keepContacts && GetEnabled());
    if (GetEnabled() && IsAddedToManager())
        CreateShapes(excluded);
}

// Must not run inside a world step. In a locked world it logs an error and leaves the fixtures in
// the list, though the matrix is already back to identity.
void Collider2D::DestroyShapes(bool keepContacts)
{
    m_BodyMatrix.SetIdentity();
    if (m_Fixtures.empty())
        return;
    MOXEL_ASSERT_MAIN_THREAD();
    Physics2DWorld* world = GetPhysics2DWorldPtr();
    // The fixtures lived in the world's memory, so without a world there are only dangling
    // pointers to drop.
    if (world == nullptr)
    {
        m_Fixtures.clear();
        return;
    }
    if (world->GetWorld().IsLocked())
    {
        LogError("Collider2D: shapes cannot change while the 2D world steps", 0, GetInstanceID());
        return;
    }
    // Before the fixtures' contacts end: a rebuild keeps the pairs suspended
    // (no Exit, no second Enter), anything else drops them silently.
    world->GetListener().SetColliderState(*this, keepContacts ? Collision2D::kStateSuspended : Collision2D::kStateNone);
    for (b2Fixture* fixture : m_Fixtures)
    {
        // The world drops its own references while the fixture is still valid; the next call frees
        // it.
        world->ForgetFixture(*fixture);
        DestroyFixture2D(*fixture->GetBody(), *fixture);
    }
    m_Fixtures.clear();
}

// Makes no library call, unlike DestroyShapes, because the world disposes of the fixtures itself.
void Collider2D::ForgetFixtures()
{
    m_Fixtures.clear();
    m_BodyMatrix.SetIdentity();
}

// Only the address is compared, so the fixture may already be on its way out. The matrix returns
// to identity when the last one leaves.
void Collider2D::ForgetFixture(const b2Fixture& fixture)
{
    m_Fixtures.erase(std::remove(m_Fixtures.begin(), m_Fixtures.end(), &fixture), m_Fixtures.end());
    if (m_Fixtures.empty())
        m_BodyMatrix.SetIdentity();
}

// Tries the collider's own rigid body, then the nearest usable one above, then the ground body.
// The matrix takes collider points to that body's frame with scale baked in, since a body has only
// position and angle.
Collider2D::BodyMatrix Collider2D::ComputeBodyMatrix(const Rigidbody2D* excluded) const
{
    BodyMatrix placement{GetGroundBody2D(), Matrix4x4f().SetIdentity()};
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    if (transform == nullptr)
        return placement;
    const Matrix4x4f localToWorld = transform->GetLocalToWorldMatrix();
    if (Rigidbody2D* own = UsableRigidbody(GetGameObject(), excluded))
    {
        // Centred on the body's origin, keeping the transform's scale and tilt.
        Matrix4x4f withoutTranslation = localToWorld;
        // Elements 12 to 14 hold the translation. With it gone and the turn about z undone, a
        // collider at (5, 3), turned by 90 degrees and scaled by 2, takes the point (1, 0) to (2,
        // 0).
        withoutTranslation.m_Data[12] = withoutTranslation.m_Data[13] = withoutTranslation.m_Data[14] = 0.0f;
        placement.body = own->GetBody();
        placement.matrix = RotationMatrixAboutZ(-TurnAboutZ(transform->GetRotation()));
        placement.matrix *= withoutTranslation;
        return placement;
    }
    for (Transform* ancestor = transform->GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        Rigidbody2D* rigidbody = UsableRigidbody(ancestor->GetGameObject(), excluded);
        if (rigidbody == nullptr)
            continue;
        Vector3f position;
        Quaternionf rotation;
        ancestor->GetPositionAndRotation(position, rotation);
        placement.body = rigidbody->GetBody();
        // Only the ancestor's position and turn are undone; its scale stays in the vertices. With
        // an unturned ancestor at (10, 0), a collider at (12, 1) has its origin at (2, 1) in the
        // body's frame.
        placement.matrix.SetTRInverse(position, RotationAboutZ(TurnAboutZ(rotation)));
        placement.matrix *= localToWorld;
        return placement;
    }
    // On the ground body the vertices are world coordinates, so moving such a collider means a
    // rebuild.
    placement.matrix = localToWorld;
    return placement;
}

float Collider2D::GetShapeRadius()
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings != nullptr ? settings->GetMinPenetrationForPenalty() : kDefaultShapeRadius;
}

void Collider2D::AddFixtures(const BodyMatrix& placement, const b2Shape* const* shapes, int shapeCount)
{
    Physics2DWorld* world = GetPhysics2DWorldPtr();
    if (!IsActiveInHierarchy() || !GetEnabled() || placement.body == nullptr || world == nullptr)
        return;
    float friction = kDefaultFriction;
    float restitution = kDefaultRestitution;
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // The collider's own material comes first, then the settings' default. An own ID that no
    // longer finds a material ends at the built-in constants, not at the settings' default.
    const int32_t materialID = m_Material.GetInstanceID() != 0 || settings == nullptr
                                   ? m_Material.GetInstanceID()
                                   : settings->GetDefaultMaterialInstanceID();
    if (const auto* material = DynamicObjectCast<PhysicsMaterial2D>(InstanceIDToObject(materialID)))
    {
        friction = material->GetFriction();
        restitution = material->GetBounciness();
    }
    b2FixtureDef definition;
    definition.friction = friction;
    definition.restitution = restitution;
    definition.restitutionThreshold = world->GetRestitutionThreshold();
    definition.density = 1.0f;
    definition.isSensor = m_IsTrigger;
    // Stored as a Collider2D pointer, so readers must cast it back to exactly that type.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    for (int i = 0; i < shapeCount; ++i)
    {
        definition.shape = shapes[i];
        // A failed creation is skipped, so the fixture list can be shorter than the shape list and
        // their indices need not match.
        if (b2Fixture* fixture = CreateFixture2D(*placement.body, definition))
            m_Fixtures.push_back(fixture);
    }
    // The matrix and the body's scale record what the fixtures were built with. TransformChanged
    // computes both the same way and compares, so the two places must change together.
    m_BodyMatrix = placement.matrix;
    const auto* rigidbody = reinterpret_cast<const Rigidbody2D*>(placement.body->GetUserData().pointer);
    const Transform* bodyTransform = rigidbody != nullptr ? rigidbody->GetGameObject().QueryTransform() : nullptr;
    m_BodyScale = bodyTransform != nullptr ? bodyTransform->GetLocalScale() : Vector3f(1.0f, 1.0f, 1.0f);
}

// A static body gives null, whatever its user data holds.
Rigidbody2D* Collider2D::GetRigidbody() const
{
    const b2Body* body = GetBody();
    if (body == nullptr || body->GetType() == b2_staticBody)
        return nullptr;
    return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

// AddFixtures puts the fixtures on one body, so the first one answers for them all.
b2Body* Collider2D::GetBody() const { return m_Fixtures.empty() ? nullptr : m_Fixtures.front()->GetBody(); }

// Welds near points, walks the convex hull of the rest and checks its edges and area. Order and
// winding of the input do not matter, and points inside the hull are passed over, so the input
// itself need not be convex. Callers use it to turn down bad points before handing them to the
// library.
bool Collider2D::IsValidConvexPolygon(const Vector2f* points, int count)
{
    if (count < 3 || count > b2_maxPolygonVertices)
        return false;
    Vector2f accepted[b2_maxPolygonVertices];
    int acceptedCount = 0;
    for (int i = 0; i < count; ++i)
    {
        if (!Physics2DLimits::IsFinite(points[i].x, points[i].y))
            return false;
        bool unique = true;
        // Only accepted points are compared, so the first of a close group survives. An unscaled 1
        // by 0.04 box shrinks to two points and is refused.
        for (int j = 0; j < acceptedCount && unique; ++j)
            unique = LengthSqr(points[i] - accepted[j]) >= kWeldDistanceSqr;
        if (unique)
            accepted[acceptedCount++] = points[i];
    }
    if (acceptedCount < 3)
        return false;
    // The rightmost point, the lowest on a tie, is certain to be a hull corner, so the walk can
    // start and end there.
    int start = 0;
    for (int i = 1; i < acceptedCount; ++i)
    {
        if (accepted[i].x > accepted[start].x ||
            (accepted[i].x == accepted[start].x && accepted[i].y < accepted[start].y))
            start = i;
    }
    int hull[b2_maxPolygonVertices];
    int hullCount = 0;
    int current = start;
    for (;;)
    {
        // Rounding could keep the walk from returning to its start; this bound protects the array
        // and ends the loop.
        if (hullCount == b2_maxPolygonVertices)
            return false;
        hull[hullCount++] = current;
        int candidate = current == 0 ? 1 : 0;
        for (int j = 0; j < acceptedCount; ++j)
        {
            if (j == candidate || j == current)
                continue;
            const Vector2f r = accepted[candidate] - accepted[current];
            const Vector2f v = accepted[j] - accepted[current];
            const float cross = Cross(r, v);
            // A point to the right of the current edge replaces the candidate, which makes the
            // hull counterclockwise. Among points on one line the farthest wins, so middle points
            // are dropped. For (0,0), (1,0), (1,1), (0,1) the walk visits indices 1, 2, 3, 0.
            if (cross < 0.0f || (cross == 0.0f && LengthSqr(v) > LengthSqr(r)))
                candidate = j;
        }
        current = candidate;
        if (current == start)
            break;
    }
    if (hullCount < 3)
        return false;
    float twiceArea = 0.0f;
    for (int i = 0; i < hullCount; ++i)
    {
        const Vector2f& a = accepted[hull[i]];
        const Vector2f& b = accepted[hull[(i + 1) % hullCount]];
        if (LengthSqr(b - a) <= kShortestEdgeSqr)
            return false;
        // Each edge adds twice the signed area of its triangle with the origin; the unit square
        // sums to 2, giving area 1.
        twiceArea += Cross(a, b);
    }
    const float area = 0.5f * twiceArea;
    return std::isfinite(area) && area > kSmallestArea;
}

// Takes a world point, as the library's test applies the body's transform. Chain and edge shapes
// enclose nothing, so they never contain a point.
bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    if (!IsActiveInHierarchy())
        return false;
    for (const b2Fixture* fixture : m_Fixtures)
    {
        if (fixture->TestPoint(b2Vec2(point.x, point.y)))
            return true;
    }
    return false;
}

float Collider2D::GetDepth() const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition().z : 0.0f;
}

bool Collider2D::TakesPartInQueries() const { return !m_Fixtures.empty() && IsAddedToManager(); }

// Rebuilds only when the fixtures no longer fit their body. Moving or turning a collider about z
// with its own rigid body leaves the relative matrix as it was, so the usual motion of a body
// costs no rebuild.
void Collider2D::TransformChanged(int mask)
{
    const Physics2DManager* manager = GetPhysics2DManager();
    if (!IsAddedToManager() || (manager != nullptr && !manager->GetColliderTransformMessages()))
        return;
    if ((mask & kParentChanged) != 0)
    {
        const Moxel::GameObject* gameObject = GetGameObjectPtr();
        const Rigidbody2D* attached = gameObject != nullptr ? FindAttachedRigidbody2D(*gameObject, nullptr) : nullptr;
        // A new parent can mean another body even where the matrix happens to match, so the body
        // is compared first.
        if (attached != GetRigidbody())
        {
            RecreateShapes(true, nullptr);
            return;
        }
    }
    const BodyMatrix placement = ComputeBodyMatrix(nullptr);
    const auto* rigidbody = placement.body != nullptr
                                ? reinterpret_cast<const Rigidbody2D*>(placement.body->GetUserData().pointer)
                                : nullptr;
    const Transform* bodyTransform = rigidbody != nullptr ? rigidbody->GetGameObject().QueryTransform() : nullptr;
    const Vector3f scale = bodyTransform != nullptr ? bodyTransform->GetLocalScale() : Vector3f(1.0f, 1.0f, 1.0f);
    const Vector3f scaleChange = scale - m_BodyScale;
    const float scaleChangeSqr =
        scaleChange.x * scaleChange.x + scaleChange.y * scaleChange.y + scaleChange.z * scaleChange.z;
    // Without fixtures there is nothing to compare: the shape may build now.
    if (!m_Fixtures.empty() && scaleChangeSqr <= kScaleToleranceSqr && MatricesClose(placement.matrix, m_BodyMatrix))
        return;
    // A mask with only the parent bit ends here without a rebuild, as the body was found unchanged
    // above.
    if ((mask & (kPositionChanged | kRotationChanged | kScaleChanged)) != 0)
        RecreateShapes(true, nullptr);
}

// The layer affects which pairs may collide, not the geometry, so the fixtures stay and only the
// filter runs again.
void Collider2D::LayerChanged()
{
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
}

IMPLEMENT_OBJECT_TRANSFERS(Collider2D)
