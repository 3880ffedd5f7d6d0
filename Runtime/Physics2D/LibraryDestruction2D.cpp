// The destruction listener's two cases: a joint component forgets its
// joint, a collider the one fixture.
#include "Runtime/Physics2D/LibraryDestruction2D.h"

#include <box2d/box2d.h>

#include "Runtime/Core/Assert.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/ContactFilter2D.h"
#include "Runtime/Physics2D/Joint2D.h"

void LibraryDestruction2D::SayGoodbye(b2Joint* joint)
{
    MOXEL_ASSERT(joint != nullptr);
    if (Joint2D* owner = GetJointOwner2D(*joint))
        owner->ForgetJoint();
}

void LibraryDestruction2D::SayGoodbye(b2Fixture* fixture)
{
    MOXEL_ASSERT(fixture != nullptr);
    if (Collider2D* collider = GetFixtureCollider(*fixture))
        collider->ForgetFixture(*fixture);
}
