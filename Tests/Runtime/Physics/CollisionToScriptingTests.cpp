// A physics collision report becomes the script-side Collision as seen from
// the receiving side.
#include <gtest/gtest.h>

#include <vector>

#include "Managed/Engine/Collision.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CollisionToScripting.h"
#include "Tests/Runtime/Player/ScriptComponents/ScriptComponentFixtures.h"

namespace
{
// Converts hand-built collision reports into the script-side Collision and compares the result
// with the report, field by field. The fixture creates two rigid bodies and two colliders as plain
// transforms, and MakeReport links them into a report with two contacts, its swap flag choosing
// the receiving side. The parameterised suite runs one test body for both sides, with the expected
// signs and bodies held in SideCase. The remaining tests change the contact list or its count
// before converting.
class CollisionToScriptingTest : public ScriptComponentTest
{
protected:
    Object& MakeBody(const char* name) { return *MakeGameObject(name).QueryTransform(); }

    CollisionReport MakeReport(bool swap)
    {
        CollisionReport report;
        report.swap = swap;
        report.rigidbodyA = &m_RigidbodyA;
        report.rigidbodyB = &m_RigidbodyB;
        report.colliderA = &m_ColliderA;
        report.colliderB = &m_ColliderB;
        report.relativeVelocity = Vector3f(1.0f, -2.0f, 3.0f);
        report.contacts.push_back({&m_ColliderA, &m_ColliderB, Vector3f(0.5f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f)});
        // Side A has no collider here, so its instance ID has to arrive as 0.
        report.contacts.push_back({nullptr, &m_ColliderB, Vector3f(0.0f, 0.5f, 0.0f), Vector3f(0.0f, 0.0f, -1.0f)});
        // The count is stored apart from the list, which lets later tests make the two disagree.
        report.contactCount = 2;
        return report;
    }

    static MoxelEngine::Collision& AsCollision(const ScriptingObjectRef& object)
    {
        // The class is compared first because the static_cast below checks nothing at run time.
        EXPECT_EQ(ostrac::ClassOf<MoxelEngine::Collision>(), object->GetClass());
        return *static_cast<MoxelEngine::Collision*>(object.Get());
    }

    // Exact comparison is enough, as the expected values differ from the report's by a sign at
    // most, and a -0 compares equal to 0.
    static void ExpectVector(const Vector3f& expected, const MoxelEngine::Vector3& actual)
    {
        EXPECT_EQ(expected.x, actual.x);
        EXPECT_EQ(expected.y, actual.y);
        EXPECT_EQ(expected.z, actual.z);
    }

    // These initialisers run while the fixture is constructed, so the objects are made after the
    // base class is built but before SetUp.
    Object& m_RigidbodyA = MakeBody("RigidbodyA");
    Object& m_RigidbodyB = MakeBody("RigidbodyB");
    Object& m_ColliderA = MakeBody("ColliderA");
    Object& m_ColliderB = MakeBody("ColliderB");
};

// One side of the report: what the receiver sees.
struct SideCase
{
    const char* name;
    bool swap;
    bool seesA;  // the rigid body and collider reported are side A's
    // With -1 the reported velocity (1, -2, 3) is expected as (-1, 2, -3).
    float velocitySign;
    // Opposite to the velocity's sign in both cases: seen from B, the first contact's normal (0,
    // 1, 0) is expected as (0, -1, 0).
    float normalSign;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const SideCase& side, std::ostream* out) { *out << side.name; }

class CollisionSide : public CollisionToScriptingTest, public testing::WithParamInterface<SideCase>
{
};

TEST_P(CollisionSide, ReportsTheOtherSideWithContactsFromTheReceiversView)
{
    const SideCase& side = GetParam();
    const CollisionReport report = MakeReport(side.swap);
    const ScriptingObjectRef object = ConvertCollisionToScripting(report);
    ASSERT_TRUE(object);
    MoxelEngine::Collision& collision = AsCollision(object);

    ExpectVector(report.relativeVelocity * side.velocitySign, collision.m_RelativeVelocity);
    EXPECT_EQ(GetScriptingWrapper(side.seesA ? &m_RigidbodyA : &m_RigidbodyB).Get(), collision.m_Rigidbody.Get());
    EXPECT_EQ(GetScriptingWrapper(side.seesA ? &m_ColliderA : &m_ColliderB).Get(), collision.m_Collider.Get());
    // The comparisons above would also hold if both sides were null.
    ASSERT_NE(nullptr, collision.m_Rigidbody.Get());

    ASSERT_EQ(2, collision.m_Contacts.Length());
    for (int32_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const CollisionContactReport& expected = report.contacts[static_cast<size_t>(i)];
        const MoxelEngine::ContactPoint& contact = collision.m_Contacts[i];
        const int32_t idA = expected.colliderA != nullptr ? expected.colliderA->GetInstanceID() : 0;
        const int32_t idB = expected.colliderB->GetInstanceID();
        ExpectVector(expected.point, contact.m_Point);
        ExpectVector(expected.normal * side.normalSign, contact.m_Normal);
        // "This" is the receiver's own collider, so the IDs trade places with swap: seen from B,
        // the second contact has B's ID here and 0 as the other.
        EXPECT_EQ(side.swap ? idB : idA, contact.m_ThisColliderInstanceID);
        EXPECT_EQ(side.swap ? idA : idB, contact.m_OtherColliderInstanceID);
    }
    EXPECT_TRUE(m_Log.Messages().empty());
}

// Without swap the receiver is A and is told about B; with swap it is the reverse. The lambda puts
// the case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Report, CollisionSide,
                         testing::Values(SideCase{"SeenFromA", false, false, -1.0f, 1.0f},
                                         SideCase{"SeenFromB", true, true, 1.0f, -1.0f}),
                         [](const testing::TestParamInfo<SideCase>& info) { return info.param.name; });

TEST_F(CollisionToScriptingTest, AReportWithoutContactsGivesAnEmptyArray)
{
    CollisionReport report = MakeReport(false);
    report.contacts.clear();
    report.contactCount = 0;
    const ScriptingObjectRef object = ConvertCollisionToScripting(report);
    ASSERT_TRUE(object);
    // The array has to exist with length 0; a null array would be a different result.
    ASSERT_TRUE(static_cast<bool>(AsCollision(object).m_Contacts));
    EXPECT_EQ(0, AsCollision(object).m_Contacts.Length());
}

TEST_F(CollisionToScriptingTest, TheContactArrayHoldsNoMoreThanTheReportLists)
{
    struct CountCase
    {
        int32_t count;
        int32_t expectedLength;
    };
    // The report lists two contacts, and the length is the count held between 0 and 2: 5 gives 2,
    // 1 gives 1 and -3 gives 0.
    for (const CountCase& countCase : {CountCase{5, 2}, CountCase{1, 1}, CountCase{-3, 0}})
    {
        SCOPED_TRACE(countCase.count);
        CollisionReport report = MakeReport(false);
        report.contactCount = countCase.count;
        const ScriptingObjectRef object = ConvertCollisionToScripting(report);
        ASSERT_TRUE(object);
        EXPECT_EQ(countCase.expectedLength, AsCollision(object).m_Contacts.Length());
    }
    // The log gathers over all passes; this entry comes from the first, whose count exceeds the
    // list.
    EXPECT_TRUE(m_Log.Contains("Collision report counts 5 contacts but lists 2"));
}
}  // namespace
