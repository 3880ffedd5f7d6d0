// A script class written on the forms new classes use: its fields named
// once in its registration block (one of them private), and two script
// properties written as one table line each, whose calls the binding
// answers with the engine's own getters and setters. Beside it, the full
// names the table forms give each kind of property.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "BindingTestFixture.h"
#include "BindingTestScripts.h"
#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/String.h"
#include "Runtime/InternalCalls/PropertyCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/PropertyBindings.h"

// A table that applies whatever macro it is given to both rows, so the call declarations and the
// class accessors come from the same text and cannot drift apart. A row holds the class, the
// property name, the value type and how the value is passed. A new row also needs its own
// BindProperty line in RegisterScriptClassFormBindings.
#define LANTERN_PROPERTIES(Property)                                                                                   \
    Property(Lantern, lit, bool, ByValue) Property(Lantern, useGUILayout, bool, ByValue)

namespace MoxelEngine::Calls::Lantern
{
// Yields the objects lit and useGUILayout, whose get and set halves are used by the binding and
// the tests below.
LANTERN_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)
}  // namespace MoxelEngine::Calls::Lantern

namespace formscripts
{
class Lantern : public MoxelEngine::MonoBehaviour
{
public:
    // The same rows again, now as members: lit(), set_lit(), useGUILayout() and
    // set_useGUILayout().
    LANTERN_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)
    int32_t wicks() const { return m_Wicks; }

    float flicker = 0.5f;
    ostrac::Ref<ostrac::String> label;

private:
    // Lets the registration block, which stands outside the class, name the private m_Wicks.
    OSTRAC_REGISTRATION_ACCESS;
    // Starts at 1 so that the 3 a test writes through the field cannot be mistaken for the initial
    // value.
    int32_t m_Wicks = 1;
};
}  // namespace formscripts

OSTRAC_GAME_CLASS(formscripts::Lantern, MoxelEngine::MonoBehaviour)
{
    // The order of these lines is the order in which GetFields lists the fields: flicker, label,
    // then m_Wicks.
    OSTRAC_FIELDS(flicker, label);
    // The access applies to the whole statement, so the private field has one of its own.
    OSTRAC_FIELDS(m_Wicks).Private();
}

void RegisterScriptClassFormBindings()
{
    // The script name and the native name need not match: lit is answered by the behaviour's
    // enabled flag, so set_lit(false) disables the component.
    BindProperty<&::Behaviour::GetEnabled, &::Behaviour::SetEnabled>(Calls::Lantern::lit);
    BindProperty<&::MonoBehaviour::GetUseGUILayout, &::MonoBehaviour::SetUseGUILayout>(Calls::Lantern::useGUILayout);
}

namespace
{
using formscripts::Lantern;
using ostrac::ClassOf;
using ostrac::Ref;

// Measures from the ostrac::Object part of the instance, since that is the base the field offsets
// are compared against. The cast to Object comes before the cast to bytes so that any base
// adjustment is applied.
int32_t OffsetInObject(const Lantern& lantern, const void* member)
{
    return static_cast<int32_t>(static_cast<const char*>(member) -
                                reinterpret_cast<const char*>(static_cast<const ostrac::Object*>(&lantern)));
}

class ScriptClassForm : public BindingTest
{
protected:
    Ref<Lantern> MakeLantern()
    {
        // The class gets its script before AddComponent asks for a component of that class.
        ScriptFor(ClassOf<Lantern>());
        return Create("Lantern")->AddComponent<Lantern>();
    }
};

TEST_F(ScriptClassForm, FieldsRegisterInOrderWithTheirMembersNamesTypesAndAccess)
{
    struct Expected
    {
        const char* name;
        ostrac::Class* type;
        uint32_t access;
    };
    const Expected expected[] = {
        {"flicker", ClassOf<float>(), ostrac::kFieldPublic},
        {"label", ClassOf<ostrac::String>(), ostrac::kFieldPublic},
        {"m_Wicks", ClassOf<int32_t>(), ostrac::kFieldPrivate},
    };
    const auto fields = ClassOf<Lantern>()->GetFields();
    // Fatal on a mismatch, because the loop below uses the index of fields to read expected.
    ASSERT_EQ(std::size(expected), fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(expected[i].name, fields[i]->GetName());
        EXPECT_EQ(expected[i].type, fields[i]->GetType()->klass);
        // The mask drops flags that have nothing to do with access, so they cannot fail the
        // comparison.
        EXPECT_EQ(expected[i].access, fields[i]->GetFlags() & ostrac::kFieldAccessMask);
    }
}

TEST_F(ScriptClassForm, FieldOffsetsReachTheMembers)
{
    Ref<Lantern> lantern = MakeLantern();
    ASSERT_NE(nullptr, lantern.Get());
    ostrac::Class* klass = ClassOf<Lantern>();
    EXPECT_EQ(OffsetInObject(*lantern, &lantern->flicker), klass->FindField("flicker")->GetOffset());
    EXPECT_EQ(OffsetInObject(*lantern, &lantern->label), klass->FindField("label")->GetOffset());

    // The private member, written through its field and read by the class.
    const int32_t wicks = 3;
    // SetValue takes the address of the value. The test cannot name m_Wicks to compare its offset,
    // so it writes 3 through the field and reads the member back with wicks().
    klass->FindField("m_Wicks")->SetValue(lantern.Get(), &wicks);
    EXPECT_EQ(wicks, lantern->wicks());
}

TEST_F(ScriptClassForm, PropertyCallsResolveAndRoundTripThroughTheBinding)
{
    // The full name carries the parameter types: none for the getter, System.Boolean for the
    // setter of a bool.
    EXPECT_STREQ("MoxelEngine.Lantern::get_lit()", Calls::Lantern::lit.get.FullName());
    EXPECT_STREQ("MoxelEngine.Lantern::set_lit(System.Boolean)", Calls::Lantern::lit.set.FullName());
    EXPECT_TRUE(Calls::Lantern::lit.get.FindsBinding());
    EXPECT_TRUE(Calls::Lantern::lit.set.FindsBinding());
    EXPECT_TRUE(Calls::Lantern::useGUILayout.get.FindsBinding());
    EXPECT_TRUE(Calls::Lantern::useGUILayout.set.FindsBinding());

    Ref<Lantern> lantern = MakeLantern();
    ASSERT_NE(nullptr, lantern.Get());
    ::MonoBehaviour& native = *NativeOf<::MonoBehaviour>(lantern.Get());
    // The script setter is checked with the native getter, and then the native setter with the
    // script getter. A script pair that agreed with itself but reached the wrong native flag would
    // fail here.
    lantern->set_lit(false);
    EXPECT_FALSE(native.GetEnabled());
    native.SetEnabled(true);
    EXPECT_TRUE(lantern->lit());

    lantern->set_useGUILayout(false);
    EXPECT_FALSE(native.GetUseGUILayout());
    native.SetUseGUILayout(true);
    EXPECT_TRUE(lantern->useGUILayout());

    // The reference still holds the managed object afterwards, but its native half is gone, so a
    // getter and a setter must both raise the null reference exception.
    MoxelEngine::Object::DestroyImmediate(lantern);
    EXPECT_EQ(kNullReference, RaisedBy([&] { lantern->lit(); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { lantern->set_useGUILayout(true); }));
}

TEST(ScriptPropertyNames, EachKindOfTableLineNamesItsCallsAsTheRuntimeResolvesThem)
{
    struct Case
    {
        const ostrac::DeclaredCallBase& call;
        const char* fullName;
    };
    // Vector3 and Rect values travel by reference under an INTERNAL_ name, and the getter too
    // takes the value as a parameter. Float, bool and int properties use the plain get_ and set_
    // names, with the value returned or passed directly.
    const Case cases[] = {
        {Calls::BoxCollider::center.get, "MoxelEngine.BoxCollider::INTERNAL_get_center(MoxelEngine.Vector3&)"},
        {Calls::BoxCollider::center.set, "MoxelEngine.BoxCollider::INTERNAL_set_center(MoxelEngine.Vector3&)"},
        {Calls::Camera::pixelRect.get, "MoxelEngine.Camera::INTERNAL_get_pixelRect(MoxelEngine.Rect&)"},
        {Calls::Camera::fieldOfView.get, "MoxelEngine.Camera::get_fieldOfView()"},
        {Calls::Camera::fieldOfView.set, "MoxelEngine.Camera::set_fieldOfView(System.Single)"},
        {Calls::Camera::orthographic.set, "MoxelEngine.Camera::set_orthographic(System.Boolean)"},
        {Calls::Camera::pixelWidth.get, "MoxelEngine.Camera::get_pixelWidth()"},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.fullName, c.call.FullName());
        // A well-formed name is not enough; the engine must also have a function bound under it.
        EXPECT_TRUE(c.call.FindsBinding()) << c.fullName;
    }
}
}  // namespace
