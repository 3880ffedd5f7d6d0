// Joint2D: the joint's life with its behaviour and its bodies, and the
// binding of a kind's definition to the two bodies.
#include "Runtime/Physics2D/Joint2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Joint2DTransfer.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Awake modes after which the joint is made again: a plain load, and a
// component added at run time.
constexpr int kAwakeAddedAtRunTime = 4;

// InitializeClass registers the old field name once for each name here, so a further joint kind
// needs its own entry before its older stored data can find m_EnableCollision.
const char* const kJointKinds[] = {"SpringJoint2D", "DistanceJoint2D", "HingeJoint2D", "SliderJoint2D", "WheelJoint2D"};

// Accepts null, so callers can pass GetGameObjectPtr straight in; a component without a game
// object counts as inactive.
bool IsActiveGameObject(const Moxel::GameObject* gameObject) { return gameObject != nullptr && gameObject->IsActive(); }

// Asks for the body to be made before reading it, so a joint that wakes earlier than its rigid
// body still finds something to bind to. Null passes through as null.
b2Body* BodyOf(Rigidbody2D* rigidbody)
{
    if (rigidbody == nullptr)
        return nullptr;
    rigidbody->CreateBody();
    return rigidbody->GetBody();
}

std::string NameOf(const Moxel::GameObject* gameObject)
{
    return gameObject != nullptr ? gameObject->GetName() : std::string();
}
}  // namespace

// The destructor only checks: CleanupBeforeDestroy or an earlier teardown must already have
// cleared the pointer, or the library joint's user data would still name this component.
Joint2D::~Joint2D() { MOXEL_ASSERT_MSG(m_Joint == nullptr, "a 2D joint component is destroyed with its joint"); }

void Joint2D::InitializeClass()
{
    // Renames are looked up under the stored object's own type.
    for (const char* kind : kJointKinds)
        RegisterFieldRename(kind, "m_CollideConnected", "m_EnableCollision");
}

IMPLEMENT_OBJECT_TRANSFERS(Joint2D)

void Joint2D::Reset()
{
    Super::Reset();
    m_EnableCollision = false;
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
}

// Mode 0 has no bit to test, so it is compared on its own. Modes 4 and 6 also make the joint
// again, while 2 does not, since 2 & 4 is 0.
void Joint2D::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (awakeMode == 0 || (awakeMode & kAwakeAddedAtRunTime) != 0)
        RecreateJoint(false);
}

// Recreating instead of creating keeps the count at one joint when AwakeFromLoad has already made
// it.
void Joint2D::AddToManager() { RecreateJoint(false); }

// Passes false, unlike Deactivate, so a kind that saves state keeps it while the component is
// merely disabled.
void Joint2D::RemoveFromManager() { DestroyJoint(false); }

void Joint2D::Deactivate(int operation)
{
    // A joint made again after its own game object was switched off or
    // destroyed measures its bodies anew; only moves keep saved state.
    DestroyJoint(true);
    Super::Deactivate(operation);
}

void Joint2D::CleanupBeforeDestroy()
{
    // The library joint goes before the base class cleans up, while the component is still whole.
    DestroyJoint(true);
    Super::CleanupBeforeDestroy();
}

// The base has no saved state, so it ignores the flag; it matters to the kinds that override this.
void Joint2D::DestroyJoint(bool)
{
    if (m_Joint == nullptr)
        return;
    MOXEL_ASSERT_MAIN_THREAD();
    b2World* world = GetBox2DWorld();
    // Without a world its joints are gone too, so the pointer is only dropped and not handed to
    // the library.
    if (world == nullptr)
    {
        m_Joint = nullptr;
        return;
    }
    // The library forbids destroying joints during a step. The pointer is kept, so the component
    // still owns the joint and RecreateJoint will not make a second one beside it.
    if (world->IsLocked())
    {
        LogError("Joint2D: a joint cannot be destroyed while the 2D world steps", 0, GetInstanceID());
        return;
    }
    world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

void Joint2D::RecreateJoint(bool forgetState)
{
    DestroyJoint(forgetState);
    // The null test covers a destroy that was refused during a step: overwriting m_Joint then
    // would leave the old joint in the world with no owner pointing to it.
    if (m_Joint == nullptr && GetEnabled() && IsActiveGameObject(GetGameObjectPtr()))
        CreateJoint();
}

void Joint2D::RecreateIfLive()
{
    // Without a live joint the stored setting is enough, since the next creation reads it.
    if (m_Joint != nullptr)
        RecreateJoint(false);
}

Rigidbody2D* Joint2D::GetConnectedRigidbody() const
{
    return DynamicObjectCast<Rigidbody2D>(InstanceIDToObject(m_ConnectedRigidBody.GetInstanceID()));
}

void Joint2D::SetConnectedRigidbody(Rigidbody2D* body)
{
    // Stores the instance ID and not the pointer, so GetConnectedRigidbody looks the body up
    // afresh and gives null once it is gone. A null body stores 0, which means the ground body.
    m_ConnectedRigidBody = PPtr<Rigidbody2D>(body != nullptr ? body->GetInstanceID() : 0);
    // Also a joint that could not be made without its connected body.
    RecreateJoint(false);
}

bool Joint2D::PassesCreationGate() const
{
    if (!IsActiveGameObject(GetGameObjectPtr()))
        return false;
    if (m_ConnectedRigidBody.GetInstanceID() == 0)
        return true;
    // A connected body that is set but gone fails the gate. GetOtherBody alone would fall back to
    // the ground and pin the object to the world.
    const Rigidbody2D* connected = GetConnectedRigidbody();
    return connected != nullptr && IsActiveGameObject(connected->GetGameObjectPtr());
}

b2Body* Joint2D::GetOwnBody() const
{
    // The static cast holds because the query asks for exactly this class; a missing component
    // stays null through BodyOf.
    return BodyOf(static_cast<Rigidbody2D*>(GetGameObject().QueryComponentExactClassID(Rigidbody2D::kClassID)));
}

b2Body* Joint2D::GetOtherBody() const
{
    b2Body* connected = BodyOf(GetConnectedRigidbody());
    return connected != nullptr ? connected : GetGroundBody2D();
}

// The last stage of every kind's CreateJoint. Each early return leaves m_Joint null, so a later
// RecreateJoint can try again.
void Joint2D::FinishCreateJoint(b2JointDef& definition, std::initializer_list<float> settings,
                                std::initializer_list<float> moreSettings)
{
    b2World* world = GetBox2DWorld();
    if (world == nullptr || !IsActiveGameObject(GetGameObjectPtr()))
        return;
    if (world->IsLocked())
    {
        LogError("Joint2D: a joint cannot be created while the 2D world steps", 0, GetInstanceID());
        return;
    }
    b2Body* own = GetOwnBody();
    b2Body* other = GetOtherBody();
    if (own == nullptr || other == nullptr)
        return;
    const std::string name = NameOf(GetGameObjectPtr());
    if (own == other)
    {
        LogWarning(("Cannot create 2D joint on '" + name + "' as it connects to itself.\n").c_str(), 0,
                   GetInstanceID());
        return;
    }
    // An empty list counts as finite, which lets kinds leave out moreSettings. One NaN or infinity
    // given to the solver would spread into the positions of both bodies.
    const auto finite = [](std::initializer_list<float> values) {
        return std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); });
    };
    if (!finite(settings) || !finite(moreSettings))
    {
        LogError(("Cannot create 2D joint on '" + name + "': a setting is not a finite number.").c_str(), 0,
                 GetInstanceID());
        return;
    }
    definition.bodyA = own;
    definition.bodyB = other;
    definition.collideConnected = m_EnableCollision;
    // Set before CreateJoint, which copies the definition into the joint. GetJointOwner2D reads
    // this value back as a Joint2D pointer, so it must be stored as one.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Joint = world->CreateJoint(&definition);
    // A sleeping body is not solved, so without waking both the new joint would have no effect
    // until something else disturbed them.
    own->SetAwake(true);
    other->SetAwake(true);
}

Joint2D* GetJointOwner2D(const b2Joint& joint)
{
    // The cast is there because the library's getter is not const; nothing is changed. A user data
    // value of zero comes back as null.
    return reinterpret_cast<Joint2D*>(const_cast<b2Joint&>(joint).GetUserData().pointer);
}
