// The 3D physics module's classes and internal calls.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsBindings.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/WheelCollider.h"

namespace
{
// One row for each class the module offers, with the class's optional hooks given as function
// addresses. A null means the class has no hook at that place, which is the case for plain
// colliders and joints. PhysicsManager is the one row that fills the last hook, and its hooks are
// free functions, while the other rows name static members of their class. A new class needs its
// header included above as well as a row here.
const ClassListEntry kPhysicsClasses[] = {
    MOXEL_BUILT_CLASS(Rigidbody, &Rigidbody::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(PhysicsManager, &InitializePhysicsManagerClass, nullptr, &CleanupPhysicsManagerClass),
    MOXEL_BUILT_CLASS(Collider, &Collider::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Joint, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(HingeJoint, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(MeshCollider, &MeshCollider::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(BoxCollider, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ConstantForce, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(PhysicMaterial, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SphereCollider, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(CapsuleCollider, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(FixedJoint, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(CharacterController, &CharacterController::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(CharacterJoint, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SpringJoint, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(WheelCollider, &WheelCollider::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ConfigurableJoint, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Cloth, nullptr, nullptr, nullptr),
};
}  // namespace

// Ties the class table, the module's install function and the registration of its script calls
// together under one module name. The two functions are passed by address, not called on this
// line, so neither may count on having run just because this file is linked.
MOXEL_MODULE(moxel_physics, kPhysicsClasses, &InstallPhysicsModule, &RegisterPhysicsBindings);
