// The attribute helper answers the component rules that script classes
// declare: required components gathered over the class and its bases, the
// class that allows a single instance, and whether a class runs in the editor.
#include <gtest/gtest.h>

#include "Managed/Engine/AttributeHelperEngine.h"
#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/EngineObjects.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace doors
{
// Registers a small family of component classes with rule attributes and asks
// AttributeHelperEngine about them through their type objects. The bodies of the OSTRAC_CLASS
// registrations attach the attributes, so the expected answers follow from those bodies together
// with the C++ base chain, and changing either changes the rows below. TypeOf turns a runtime
// class into the type object that the helper takes, and RequiredClasses turns the helper's answer
// back into class pointers that can be compared. The three queries are each also asked with a null
// type.
class Hinge : public MoxelEngine::MonoBehaviour
{
};
class Rail : public MoxelEngine::MonoBehaviour
{
};
class Door : public MoxelEngine::MonoBehaviour
{
};
class SlidingDoor : public Door
{
};
class Keeper : public MoxelEngine::MonoBehaviour
{
};
class HeadKeeper : public Keeper
{
};
class ChiefKeeper : public HeadKeeper
{
};
class Lamp : public MoxelEngine::MonoBehaviour
{
};
class Lantern : public Lamp
{
};
}  // namespace doors

#define DOORS "Doors.dll"
OSTRAC_CLASS(doors::Hinge, MoxelEngine::MonoBehaviour, DOORS, "", "Hinge") {}
OSTRAC_CLASS(doors::Rail, MoxelEngine::MonoBehaviour, DOORS, "", "Rail") {}
OSTRAC_CLASS(doors::Door, MoxelEngine::MonoBehaviour, DOORS, "", "Door")
{
    // Two separate uses on a class directly below MonoBehaviour. The order matters: the test
    // expects Hinge, then Transform, with no null slots.
    klass.Attribute<MoxelEngine::RequireComponent, doors::Hinge>();
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::Transform>();
}
OSTRAC_CLASS(doors::SlidingDoor, doors::Door, DOORS, "", "SlidingDoor")
{
    // A single use naming two classes. Hinge is also required by Door, so the gathered list holds
    // it twice: Rail and Hinge from here, then Hinge and Transform from the base.
    klass.Attribute<MoxelEngine::RequireComponent, doors::Rail, doors::Hinge>();
}
OSTRAC_CLASS(doors::Keeper, MoxelEngine::MonoBehaviour, DOORS, "", "Keeper")
{
    klass.Attribute<MoxelEngine::DisallowMultipleComponent>();
}
// Carries no attribute itself, so its single-instance answer has to come from Keeper.
OSTRAC_CLASS(doors::HeadKeeper, doors::Keeper, DOORS, "", "HeadKeeper") {}
OSTRAC_CLASS(doors::Lamp, MoxelEngine::MonoBehaviour, DOORS, "", "Lamp")
{
    // One use with one class given. The two slots left over come back as nulls when Lamp itself is
    // asked, but not when Lantern gathers them.
    klass.Attribute<MoxelEngine::RequireComponent, doors::Hinge>();
    // Only Lamp is marked; Lantern has to count as an editor script through its base.
    klass.Attribute<MoxelEngine::ExecuteInEditMode>();
}
OSTRAC_CLASS(doors::Lantern, doors::Lamp, DOORS, "", "Lantern")
{
    klass.Attribute<MoxelEngine::RequireComponent, doors::Rail>();
}
OSTRAC_CLASS(doors::ChiefKeeper, doors::HeadKeeper, DOORS, "", "ChiefKeeper")
{
    // A second mark in a chain that Keeper already marks. It tells the base-most answer from the
    // nearest one: a search that stopped at the first mark would answer ChiefKeeper instead of
    // Keeper.
    klass.Attribute<MoxelEngine::DisallowMultipleComponent>();
}

namespace
{
using MoxelEngine::AttributeHelperEngine;
using ostrac::ClassOf;

ostrac::TypeObject* TypeOf(ostrac::Class* klass) { return static_cast<ostrac::TypeObject*>(klass->GetTypeObject()); }

template <class T>
ostrac::TypeObject* TypeOf()
{
    return TypeOf(ClassOf<T>());
}

// A null answer and an empty one both become an empty vector here, so the null answer has a test
// of its own that calls the helper directly.
std::vector<ostrac::Class*> RequiredClasses(ostrac::TypeObject* type)
{
    std::vector<ostrac::Class*> classes;
    auto types = AttributeHelperEngine::GetRequiredComponents(type);
    if (types)
    {
        // Null entries are kept as null pointers, because the rows also check the unused slots and
        // their positions.
        for (const ostrac::Ref<ostrac::TypeObject>& required : types)
            classes.push_back(required ? required->GetRepresentedClass() : nullptr);
    }
    return classes;
}

TEST(AttributeHelperEngine, RequiredComponentsListTheClassFirstThenItsBases)
{
    ostrac::Class* const hinge = ClassOf<doors::Hinge>();
    ostrac::Class* const rail = ClassOf<doors::Rail>();
    ostrac::Class* const transform = ClassOf<MoxelEngine::Transform>();
    const struct
    {
        ostrac::Class* asked;
        std::vector<ostrac::Class*> required;
    } cases[] = {
        // One use directly below MonoBehaviour: its three slots, nulls included.
        {ClassOf<doors::Lamp>(), {hinge, nullptr, nullptr}},
        // Two uses there: only the named classes.
        {ClassOf<doors::Door>(), {hinge, transform}},
        // Below another class: the class's own uses, then its bases', repeats kept.
        {ClassOf<doors::Lantern>(), {rail, hinge}},
        {ClassOf<doors::SlidingDoor>(), {rail, hinge, hinge, transform}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.asked->GetName());
        EXPECT_EQ(test.required, RequiredClasses(TypeOf(test.asked)));
    }
}

TEST(AttributeHelperEngine, NoRequirementsGiveNull)
{
    // Neither Hinge's registration nor its base adds a requirement, and the answer is null, not an
    // empty array.
    EXPECT_FALSE(AttributeHelperEngine::GetRequiredComponents(TypeOf<doors::Hinge>()));
    EXPECT_FALSE(AttributeHelperEngine::GetRequiredComponents(nullptr));
}

TEST(AttributeHelperEngine, TheSingleInstanceClassIsTheBaseMostMarkedOne)
{
    struct Case
    {
        ostrac::Class* asked;
        ostrac::Class* answer;
    };
    const Case kCases[] = {
        {ClassOf<doors::Keeper>(), ClassOf<doors::Keeper>()},
        {ClassOf<doors::HeadKeeper>(), ClassOf<doors::Keeper>()},
        {ClassOf<doors::ChiefKeeper>(), ClassOf<doors::Keeper>()},
        {ClassOf<doors::Door>(), nullptr},
    };
    for (const Case& test : kCases)
    {
        SCOPED_TRACE(test.asked->GetName());
        ostrac::Ref<ostrac::TypeObject> found =
            AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf(test.asked));
        // Door's chain has no mark, so the found type may be null and is tested before its class
        // is read.
        EXPECT_EQ(test.answer, found ? found->GetRepresentedClass() : nullptr);
    }
    EXPECT_FALSE(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(nullptr));
}
TEST(AttributeHelperEngine, AnEditorScriptIsOneWhoseChainRunsInEditMode)
{
    const struct
    {
        ostrac::Class* asked;
        bool editorScript;
    } cases[] = {
        {ClassOf<doors::Lamp>(), true},
        {ClassOf<doors::Lantern>(), true},
        {ClassOf<doors::Door>(), false},
        {ClassOf<MoxelEngine::MonoBehaviour>(), false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.asked->GetName());
        EXPECT_EQ(test.editorScript, AttributeHelperEngine::CheckIsEditorScript(TypeOf(test.asked)));
    }
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(nullptr));
}
}  // namespace
