// The attribute helper answers the component rules that script classes
// declare: required components gathered over the class and its bases, and
// the class that allows a single instance.
#include <gtest/gtest.h>

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/EngineObjects.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace doors
{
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
}  // namespace doors

#define DOORS "Doors.dll"
OSTRAC_CLASS(doors::Hinge, MoxelEngine::MonoBehaviour, DOORS, "", "Hinge") {}
OSTRAC_CLASS(doors::Rail, MoxelEngine::MonoBehaviour, DOORS, "", "Rail") {}
OSTRAC_CLASS(doors::Door, MoxelEngine::MonoBehaviour, DOORS, "", "Door")
{
    klass.Attribute<MoxelEngine::RequireComponent, doors::Hinge>();
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::Transform>();
}
OSTRAC_CLASS(doors::SlidingDoor, doors::Door, DOORS, "", "SlidingDoor")
{
    klass.Attribute<MoxelEngine::RequireComponent, doors::Rail, doors::Hinge>();
}
OSTRAC_CLASS(doors::Keeper, MoxelEngine::MonoBehaviour, DOORS, "", "Keeper")
{
    klass.Attribute<MoxelEngine::DisallowMultipleComponent>();
}
OSTRAC_CLASS(doors::HeadKeeper, doors::Keeper, DOORS, "", "HeadKeeper") {}
OSTRAC_CLASS(doors::ChiefKeeper, doors::HeadKeeper, DOORS, "", "ChiefKeeper")
{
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

std::vector<ostrac::Class*> RequiredClasses(ostrac::TypeObject* type)
{
    std::vector<ostrac::Class*> classes;
    auto types = AttributeHelperEngine::GetRequiredComponents(type);
    if (types)
    {
        for (const ostrac::Ref<ostrac::TypeObject>& required : types)
            classes.push_back(required->GetRepresentedClass());
    }
    return classes;
}

TEST(AttributeHelperEngine, RequiredComponentsGatherTheBasesFirstEachOnce)
{
    EXPECT_EQ((std::vector<ostrac::Class*>{ClassOf<doors::Hinge>(), ClassOf<MoxelEngine::Transform>()}),
              RequiredClasses(TypeOf<doors::Door>()));
    EXPECT_EQ((std::vector<ostrac::Class*>{ClassOf<doors::Hinge>(), ClassOf<MoxelEngine::Transform>(),
                                           ClassOf<doors::Rail>()}),
              RequiredClasses(TypeOf<doors::SlidingDoor>()));
}

TEST(AttributeHelperEngine, NoRequirementsGiveNull)
{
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
        EXPECT_EQ(test.answer, found ? found->GetRepresentedClass() : nullptr);
    }
    EXPECT_FALSE(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(nullptr));
}
}  // namespace
