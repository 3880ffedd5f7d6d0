// A placeholder registered under a class's ID passes that class's ID test
// but is no instance of it: typed production and component queries refuse it.
#include <gtest/gtest.h>

#include "ObjectTestClasses.h"
#include "Runtime/Modules/PlaceholderClass.h"
#include "TestScene.h"

namespace
{
// A built class whose ID the registry serves with a placeholder.
class Lamp : public Behaviour
{
public:
    static constexpr int kClassID = kPlaceholderTestClassID;
    using Behaviour::Behaviour;
};
using LampPlaceholder = PlaceholderClass<Lamp::kClassID, PlaceholderBehaviour, false>;

class PlaceholderCasts : public TestScene
{
protected:
    void SetUp() override
    {
        TestScene::SetUp();
        if (Object::ClassIDToClassInfo(Lamp::kClassID) != nullptr)
            return;
        Object::RegisterClassInfo(Lamp::kClassID, Behaviour::kClassID, "Lamp", sizeof(LampPlaceholder),
                                  &ProduceObjectOfClass<LampPlaceholder>, false, false);
        Object::RunClassRegistration();
    }
};

TEST_F(PlaceholderCasts, ProduceObjectRefusesAPlaceholderAndLeavesNothingBehind)
{
    const int before = Object::FindAllDerivedObjects(Lamp::kClassID, nullptr, false);
    EXPECT_EQ(nullptr, ProduceObject<Lamp>());
    EXPECT_EQ(before, Object::FindAllDerivedObjects(Lamp::kClassID, nullptr, false));
}

TEST_F(PlaceholderCasts, QueryComponentSkipsAPlaceholderUnderTheClassID)
{
    Moxel::GameObject& gameObject = Make("Lamppost");
    Moxel::Component* placeholder = AddComponentToGameObject(gameObject, Lamp::kClassID, nullptr);
    ASSERT_NE(nullptr, placeholder);
    EXPECT_EQ(placeholder, gameObject.QueryComponentDerivedFrom(Lamp::kClassID));
    EXPECT_EQ(nullptr, gameObject.QueryComponent<Lamp>());
    EXPECT_EQ(placeholder, gameObject.QueryComponent<Behaviour>());
}
}  // namespace
