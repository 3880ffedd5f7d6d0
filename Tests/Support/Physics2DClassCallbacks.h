// The 2D physics classes' callbacks as the 2D physics module's class list
// has them (the settings' make the 2D world and unmake it), for the programs
// that start the object model without the whole class list.
#pragma once

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Physics2D/AreaEffector2D.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/ConstantForce2D.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PlatformEffector2D.h"
#include "Runtime/Physics2D/PointEffector2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/SliderJoint2D.h"
#include "Runtime/Physics2D/SpringJoint2D.h"
#include "Runtime/Physics2D/SurfaceEffector2D.h"
#include "Runtime/Physics2D/WheelJoint2D.h"

// Hands each 2D class's callbacks to the class registry; a class listed without arguments supplies
// none of its own. It has to run before StartObjectModel(), which runs the initialize callbacks,
// as StartObjectModelWith2DPhysics() does.
inline void RegisterPhysics2DClassCallbacks()
{
    // The settings class is the one entry here with a clean-up, so what its initialize callback
    // sets up is undone when StopObjectModel() runs the class clean-ups. The null leaves the
    // callback between the two empty.
    RegisterClassCallbacksOf<Physics2DSettings>(&InitializePhysics2DSettingsClass, nullptr,
                                                &CleanupPhysics2DSettingsClass);
    RegisterClassCallbacksOf<Rigidbody2D>(&Rigidbody2D::InitializeClass);
    RegisterClassCallbacksOf<PhysicsMaterial2D>();
    // The shared collider base is entered as a class in its own right and brings the initializer;
    // the shapes after it pass none. Joint2D and the joints below follow the same pattern.
    RegisterClassCallbacksOf<Collider2D>(&Collider2D::InitializeClass);
    RegisterClassCallbacksOf<CircleCollider2D>();
    RegisterClassCallbacksOf<PolygonCollider2D>();
    RegisterClassCallbacksOf<BoxCollider2D>();
    RegisterClassCallbacksOf<EdgeCollider2D>();
    RegisterClassCallbacksOf<Joint2D>(&Joint2D::InitializeClass);
    RegisterClassCallbacksOf<AnchoredJoint2D>();
    RegisterClassCallbacksOf<SpringJoint2D>();
    RegisterClassCallbacksOf<DistanceJoint2D>();
    RegisterClassCallbacksOf<HingeJoint2D>();
    RegisterClassCallbacksOf<SliderJoint2D>();
    RegisterClassCallbacksOf<WheelJoint2D>();
    RegisterClassCallbacksOf<PhysicsUpdateBehaviour2D>();
    RegisterClassCallbacksOf<ConstantForce2D>();
    // Unlike the collider and joint bases, this one passes no initializer; the area and platform
    // effectors bring their own instead.
    RegisterClassCallbacksOf<Effector2D>();
    RegisterClassCallbacksOf<AreaEffector2D>(&AreaEffector2D::InitializeClass);
    RegisterClassCallbacksOf<PointEffector2D>();
    RegisterClassCallbacksOf<PlatformEffector2D>(&PlatformEffector2D::InitializeClass);
    RegisterClassCallbacksOf<SurfaceEffector2D>();
}
