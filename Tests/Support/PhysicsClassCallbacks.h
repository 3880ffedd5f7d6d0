// The 3D physics classes' callbacks as the physics module's class list has
// them (the physics manager's start the kit and stop it), for the programs
// that start the object model without the whole class list.
#pragma once

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/WheelCollider.h"

// Does for the 3D classes what RegisterPhysics2DClassCallbacks() does for the 2D ones, and
// likewise has to come before StartObjectModel(). A class that gains an initializer needs it
// passed here as well, or programs using this list start without it.
inline void RegisterPhysicsClassCallbacks()
{
    RegisterClassCallbacksOf<Rigidbody>(&Rigidbody::InitializeClass);
    // The only entry with a clean-up: its initialize and clean-up callbacks form a pair, so a
    // program that starts the object model should also call StopObjectModel() for the second half
    // to run.
    RegisterClassCallbacksOf<PhysicsManager>(&InitializePhysicsManagerClass, nullptr, &CleanupPhysicsManagerClass);
    RegisterClassCallbacksOf<Collider>(&Collider::InitializeClass);
    RegisterClassCallbacksOf<BoxCollider>();
    RegisterClassCallbacksOf<PhysicMaterial>();
    RegisterClassCallbacksOf<SphereCollider>();
    RegisterClassCallbacksOf<CapsuleCollider>();
    RegisterClassCallbacksOf<ConstantForce>();
    // This shape has an initializer of its own besides the one passed for Collider, while the box,
    // sphere and capsule shapes pass none.
    RegisterClassCallbacksOf<MeshCollider>(&MeshCollider::InitializeClass);
    RegisterClassCallbacksOf<Joint>();
    RegisterClassCallbacksOf<HingeJoint>();
    RegisterClassCallbacksOf<FixedJoint>();
    RegisterClassCallbacksOf<CharacterController>(&CharacterController::InitializeClass);
    RegisterClassCallbacksOf<CharacterJoint>();
    RegisterClassCallbacksOf<SpringJoint>();
    RegisterClassCallbacksOf<ConfigurableJoint>();
    RegisterClassCallbacksOf<WheelCollider>(&WheelCollider::InitializeClass);
    RegisterClassCallbacksOf<Cloth>();
}
