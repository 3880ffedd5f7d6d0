// The component rules of script classes: required components added first,
// single-instance classes, scripts in an unusable state refused with their
// message, script dependents in the removal refusal, and the search by script.
#include <gtest/gtest.h>

#include "Managed/Engine/ComponentAttributes.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectQueries.h"
#include "Runtime/Objects/ScriptingWrapper.h"
#include "Runtime/Objects/Transform.h"
#include "ScriptComponentFixtures.h"

using Moxel::Component;
using Moxel::GameObject;
using ostrac::ClassOf;

namespace
{
// Adds script components to game objects, by class or by name, and compares the resulting
// component list and the exact error text. A test first registers script assets through the
// fixture, then makes a game object, whose list starts with its Transform. AddScript fixes the
// class ID to MonoBehaviour and passes the script class beside it, so that class alone decides
// which script is added. A refused add returns null, fills the error string and leaves the
// component count as it was. The later tests use the same components to check removal and the
// search by script.
Component* AddScript(GameObject& gameObject, ostrac::Class* klass, TempString* error = nullptr)
{
    return AddComponent(gameObject, MonoBehaviour::kClassID, klass, error);
}

TEST_F(ScriptComponentTest, ARequiredScriptIsAddedFirstAndAnEngineRequirementAlreadyThereIsKept)
{
    // Both classes need a script asset: without one for Hinge the requirement would be skipped and
    // the list below would lack it.
    ScriptFor(ClassOf<shop::Hinge>());
    ScriptFor(ClassOf<shop::Door>());
    GameObject& gameObject = MakeGameObject("Entrance");

    TempString error;
    auto* door = static_cast<MonoBehaviour*>(AddScript(gameObject, ClassOf<shop::Door>(), &error));
    ASSERT_NE(nullptr, door) << error;
    // Only Door was asked for. Hinge stands before it because the requirement is added first, and
    // Transform appears once because the object already had it.
    EXPECT_EQ((std::vector<std::string>{"Transform", "Hinge", "Door"}), ComponentNames(gameObject));
    EXPECT_EQ(ClassOf<shop::Door>(), door->GetClass());
    ASSERT_NE(nullptr, door->GetInstance());
    EXPECT_EQ(ClassOf<shop::Door>(), door->GetInstance()->GetClass());
    // The link holds in both directions: the component gives its instance, and the instance's
    // engine wrapper gives back the same component.
    EXPECT_EQ(door, ScriptingObjectGetCachedPtr(ToEngineWrapper(door->GetInstance())));

    // A second door finds its hinge already there.
    ASSERT_NE(nullptr, AddScript(gameObject, ClassOf<shop::Door>(), &error)) << error;
    // Two doors share one hinge: a requirement is met by any component already present and is not
    // added once per dependent.
    EXPECT_EQ((std::vector<std::string>{"Transform", "Hinge", "Door", "Door"}), ComponentNames(gameObject));
}

TEST_F(ScriptComponentTest, ARequiredScriptWithoutAScriptAssetIsSkipped)
{
    // Hinge is left without a script on purpose. The unmet requirement does not fail the add, so
    // Door arrives alone after the Transform.
    ScriptFor(ClassOf<shop::Door>());
    GameObject& gameObject = MakeGameObject("Entrance");
    TempString error;
    ASSERT_NE(nullptr, AddScript(gameObject, ClassOf<shop::Door>(), &error)) << error;
    EXPECT_EQ((std::vector<std::string>{"Transform", "Door"}), ComponentNames(gameObject));
}

TEST_F(ScriptComponentTest, ASingleInstanceClassIsRefusedAgainInBothForms)
{
    ScriptFor(ClassOf<shop::Keeper>());
    ScriptFor(ClassOf<shop::HeadKeeper>());
    ScriptFor(ClassOf<shop::NightKeeper>());
    GameObject& first = MakeGameObject("Counter");
    GameObject& second = MakeGameObject("Till");
    // These two adds succeed and set up the refusals: Counter holds a Keeper, the base class, and
    // Till holds a HeadKeeper, a derived one.
    ASSERT_NE(nullptr, AddScript(first, ClassOf<shop::Keeper>()));
    ASSERT_NE(nullptr, AddScript(second, ClassOf<shop::HeadKeeper>()));

    struct Case
    {
        GameObject* gameObject;
        ostrac::Class* added;
        const char* message;
    };
    // The message has two forms. On Counter the component present is a Keeper itself, so one line
    // is enough. On Till a HeadKeeper blocks its sibling NightKeeper, so a second line names the
    // shared base class Keeper, whose limit covers both.
    const Case kCases[] = {
        {&first, ClassOf<shop::Keeper>(),
         "Can't add 'Keeper' to Counter because a 'Keeper' is already added to the game object!"},
        {&first, ClassOf<shop::NightKeeper>(),
         "Can't add 'NightKeeper' to Counter because a 'Keeper' is already added to the game object!"},
        {&second, ClassOf<shop::NightKeeper>(),
         "Can't add 'NightKeeper' to Till because a 'HeadKeeper' is already added to the game object!\n"
         "A GameObject can only contain one 'Keeper' component"},
    };
    for (const Case& test : kCases)
    {
        SCOPED_TRACE(test.message);
        // The count is 2 here, the Transform and one keeper, and must still be 2 after the
        // refusal.
        const int before = test.gameObject->GetComponentCount();
        TempString error;
        EXPECT_EQ(nullptr, AddScript(*test.gameObject, test.added, &error));
        EXPECT_EQ(test.message, std::string(error.c_str()));
        EXPECT_EQ(before, test.gameObject->GetComponentCount());
    }
}

TEST_F(ScriptComponentTest, ScriptsInAnUnusableStateAreRefusedWithTheirMessage)
{
    MonoScript& renamed = ScriptFor(ClassOf<shop::Hinge>());
    // The script is renamed after it was registered for Hinge, so its name and its class name no
    // longer agree.
    renamed.SetName("HingeScript");
    ScriptFor(ClassOf<shop::AbstractShelf>());
    ScriptFor(ClassOf<shop::IStockable>());
    // A script names the generic class itself, as a script file declares it.
    ASSERT_NE(nullptr, ClassOf<shop::Crate<int32_t>>());
    // The generic definition is looked up by its runtime name, where the suffix after the backtick
    // gives the number of type parameters. The C++ template has no type for it, only for instances
    // such as Crate of int32_t.
    ScriptingClassPtr crate = m_Manager->GetScriptingClass("Game.dll", "", "Crate`1");
    ASSERT_NE(nullptr, crate);
    ScriptNamed("Crate`1");
    ScriptFor(ClassOf<shop::Notebook>());
    ScriptNamed("Uncompiled");
    ScriptNamed("EditorOnly", true);
    GameObject& gameObject = MakeGameObject("Shelf");

    // A row gives either a class or a name: a null class selects the add by name.
    struct Case
    {
        ostrac::Class* klass;
        const char* name;
        const char* message;
    };
    const Case kCases[] = {
        {ClassOf<shop::Hinge>(), nullptr,
         "Can't add script behaviour HingeScript. The scripts file name does not match the name of the class "
         "defined in the script!"},
        {ClassOf<shop::AbstractShelf>(), nullptr,
         "Can't add script behaviour AbstractShelf. The script class can't be abstract!"},
        {ClassOf<shop::IStockable>(), nullptr, "Can't add script behaviour IStockable. The script can't be an interface!"},
        {crate, nullptr,
         "Can't add script behaviour Crate`1. Generic MonoBehaviours are not supported!"},
        {ClassOf<shop::Notebook>(), nullptr,
         "Can't add script behaviour Notebook. The script needs to derive from MonoBehaviour!"},
        {nullptr, "Uncompiled",
         "Script Uncompiled has not finished compilation yet. Please wait until compilation of the script has "
         "finished and try again."},
        {nullptr, "EditorOnly",
         "Can't add script behaviour EditorOnly because it is an editor script. To attach a script it needs to be "
         "outside the 'Editor' folder."},
    };
    for (const Case& test : kCases)
    {
        SCOPED_TRACE(test.message);
        TempString error;
        // The last two rows hold no class to pass, so their scripts are reached through the name
        // of the asset.
        const Component* added = test.klass != nullptr ? AddScript(gameObject, test.klass, &error)
                                                       : AddComponentByName(gameObject, test.name, &error);
        EXPECT_EQ(nullptr, added);
        EXPECT_EQ(test.message, std::string(error.c_str()));
        // All rows share this game object, so only the Transform may be left after each one, or
        // the next row would start from a different state.
        EXPECT_EQ(1, gameObject.GetComponentCount());
    }
}

TEST_F(ScriptComponentTest, AScriptIsAddedByItsClassName)
{
    ScriptFor(ClassOf<shop::Counter>());
    GameObject& gameObject = MakeGameObject("Till");
    TempString error;
    auto* counter = static_cast<MonoBehaviour*>(AddComponentByName(gameObject, "Counter", &error));
    ASSERT_NE(nullptr, counter) << error;
    EXPECT_EQ("Counter", counter->GetScriptFullClassName());
    // A name that matches no script gives null and a message quoting the name as it was passed.
    EXPECT_EQ(nullptr, AddComponentByName(gameObject, "Countr", &error));
    EXPECT_EQ("Can't add component because class 'Countr' doesn't exist!", std::string(error.c_str()));
}

TEST_F(ScriptComponentTest, RemovingAComponentAScriptDependsOnNamesTheScript)
{
    ScriptFor(ClassOf<shop::Hinge>());
    ScriptFor(ClassOf<shop::Door>());
    GameObject& gameObject = MakeGameObject("Entrance");
    ASSERT_NE(nullptr, AddScript(gameObject, ClassOf<shop::Door>()));
    // The hinge came in as Door's requirement and was never returned to the test, so it is fetched
    // through its script.
    auto* hinge = static_cast<Component*>(FindComponentByClassOrScript(
        gameObject, MonoBehaviour::kClassID, m_Manager->FindScriptForClass(ClassOf<shop::Hinge>())));
    ASSERT_NE(nullptr, hinge);

    TempString error;
    // This only answers the question and fills in the reason. Nothing is removed or logged by it,
    // as the single log message counted below shows.
    EXPECT_FALSE(CanRemoveComponent(*hinge, error));
    EXPECT_EQ("Can't remove Hinge (Script) because Door (Script) depends on it", std::string(error.c_str()));

    // The destroy applies the same rule: it logs the refusal and leaves all three components in
    // place.
    DestroyObjectWithChecks(hinge, false);
    EXPECT_EQ((std::vector<std::string>{"Transform", "Hinge", "Door"}), ComponentNames(gameObject));
    ASSERT_EQ(1u, m_Log.Messages().size());
    EXPECT_EQ("Can't remove Hinge (Script) because Door (Script) depends on it", m_Log.Messages()[0]);

    // A second hinge of the same script class may go.
    ASSERT_NE(nullptr, AddScript(gameObject, ClassOf<shop::Hinge>()));
    // With two hinges Door's requirement stays met by the other one, so the first is free to go.
    EXPECT_TRUE(CanRemoveComponent(*hinge, error));
}

TEST_F(ScriptComponentTest, FindComponentByClassOrScriptFindsTheScriptsComponent)
{
    MonoScript& keeperScript = ScriptFor(ClassOf<shop::Keeper>());
    MonoScript& counterScript = ScriptFor(ClassOf<shop::Counter>());
    ScriptFor(ClassOf<shop::HeadKeeper>());
    GameObject& gameObject = MakeGameObject("Till");
    // The counter is added before the keeper, and the Behaviour search at the end relies on that
    // order.
    Component* counter = AddScript(gameObject, ClassOf<shop::Counter>());
    Component* headKeeper = AddScript(gameObject, ClassOf<shop::HeadKeeper>());
    ASSERT_NE(nullptr, counter);
    ASSERT_NE(nullptr, headKeeper);

    EXPECT_EQ(counter, FindComponentByClassOrScript(gameObject, MonoBehaviour::kClassID, &counterScript));
    EXPECT_EQ(headKeeper, FindComponentByClassOrScript(gameObject, MonoBehaviour::kClassID, &keeperScript))
        << "a component of a derived class";
    // A null script matches no script component, although two are present under this class ID.
    EXPECT_EQ(nullptr, FindComponentByClassOrScript(gameObject, MonoBehaviour::kClassID, nullptr));
    EXPECT_EQ(gameObject.QueryTransform(), FindComponentByClassOrScript(gameObject, Transform::kClassID, nullptr));
    // For a class ID other than MonoBehaviour the null script does not matter. Both script
    // components are behaviours, and the first in component order is returned.
    EXPECT_EQ(counter, FindComponentByClassOrScript(gameObject, Behaviour::kClassID, nullptr));
}
}  // namespace
