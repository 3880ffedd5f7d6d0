// The 2D physics module's classes, internal calls and registry entries.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Physics2D/AreaEffector2D.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/ConstantForce2D.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Physics2DBindings.h"
#include "Runtime/Physics2D/Physics2DModule.h"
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

namespace
{
// The table of classes this module brings in, with their optional class hooks. Joint2D's hook
// registers the renamed field for all five joint kinds, which is why their own entries carry none.
// Only the settings class has a cleanup hook, in the last slot. Collider2D, Joint2D and Effector2D
// stand ahead of the concrete kinds, an order worth keeping when a class is added. A new class
// needs both its header above and an entry here.
const ClassListEntry kPhysics2DClasses[] = {
    MOXEL_BUILT_CLASS(Physics2DSettings, &InitializePhysics2DSettingsClass, nullptr, &CleanupPhysics2DSettingsClass),
    MOXEL_BUILT_CLASS(Rigidbody2D, &Rigidbody2D::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(PhysicsMaterial2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Collider2D, &Collider2D::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(CircleCollider2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(PolygonCollider2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(BoxCollider2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(EdgeCollider2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Joint2D, &Joint2D::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AnchoredJoint2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SpringJoint2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(DistanceJoint2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(HingeJoint2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SliderJoint2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(WheelJoint2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(PhysicsUpdateBehaviour2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ConstantForce2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Effector2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AreaEffector2D, &AreaEffector2D::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(PointEffector2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(PlatformEffector2D, &PlatformEffector2D::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SurfaceEffector2D, nullptr, nullptr, nullptr),
};
}  // namespace

// Ties the class table, the install function and the binding registration to the module's name. It
// stands in this file because the table has internal linkage and cannot be named from another one.
// The two functions are passed by address and not called on this line, so nothing here may count
// on the bindings being registered already.
MOXEL_MODULE(moxel_physics2d, kPhysics2DClasses, &InstallPhysics2DModule, &RegisterPhysics2DBindings);
