// MoxelEngine.GameObject through its bindings: search by name, path and
// tag, the tag and layer rules, activation, component queries, AddComponent
// with the component rules, and SendMessage over registered methods only.
#include <gtest/gtest.h>

#include <set>

#include "BindingTestFixture.h"
#include "BindingTestScripts.h"
#include "Managed/Engine/Transform.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"

using namespace ostrac::literals;
using MoxelEngine::GameObject;
using ostrac::Ref;

namespace
{
// Fixture for tests that need both views of one object: the native Moxel::GameObject, used to
// build the scene, and the script wrapper, on which the bindings are called. A test can change one
// side and check the other, since both stand for the same object and report the same instance id.
class GameObjectBindings : public BindingTest
{
protected:
    // Gives the script-side view of an object that MakeGameObject built natively.
    // GetScriptingWrapper returns a general reference, so it is cast before GameObject bindings
    // can be called on it.
    static Ref<GameObject> ScriptObjectOf(Moxel::GameObject& gameObject)
    {
        return ostrac::CastTo<GameObject>(GetScriptingWrapper(&gameObject));
    }
    // The child comes first and the parent second. The link is made between the two transforms,
    // because the hierarchy belongs to them and not to the game objects.
    static void Parent(Moxel::GameObject& child, Moxel::GameObject& parent)
    {
        SetParent(*child.QueryTransform(), parent.QueryTransform(), true);
    }
};

TEST_F(GameObjectBindings, FindFollowsNamesAndPathsOfActiveGameObjects)
{
    Moxel::GameObject& root = MakeGameObject("Shop");
    Moxel::GameObject& shelf = MakeGameObject("Shelf");
    Moxel::GameObject& book = MakeGameObject("Book");
    Moxel::GameObject& hidden = MakeGameObject("Hidden");
    Parent(shelf, root);
    Parent(book, shelf);
    // Hidden matches its case below by name, so its inactive state is what makes the search return
    // nothing.
    hidden.SetActive(false);

    // A plain name matches at any depth, so "Shelf" is found under Shop. A leading slash ties the
    // path to a root: "/Shop" is found, but "/Shelf" is not, because Shelf has a parent. Each step
    // of a path has to match, so "Shop/Nothing" gives null and not the Shop that matched first.
    const std::pair<const char*, Moxel::GameObject*> cases[] = {
        {"Shop", &root},          {"/Shop", &root},  {"Shop/Shelf/Book", &book}, {"Shelf", &shelf},
        {"/Shelf", nullptr},      {"Hidden", nullptr}, {"", nullptr},           {"Shop/Nothing", nullptr},
    };
    for (const auto& [path, expected] : cases)
    {
        Ref<GameObject> found = GameObject::Find(ostrac::String::Create(path));
        // The expected object is native and the found one is a script object, so they are compared
        // by instance id, with 0 standing for "nothing" on both sides.
        EXPECT_EQ(expected != nullptr ? expected->GetInstanceID() : 0, found ? found->GetInstanceID() : 0) << path;
    }
    // A null name is answered with null, unlike the tag searches, which raise on a null tag.
    EXPECT_EQ(nullptr, GameObject::Find(nullptr).Get());
}

TEST_F(GameObjectBindings, TagsAreCheckedByName)
{
    Ref<GameObject> enemy = Create("Enemy");
    // The setter and both searches refuse a null tag with the same exception type and message, so
    // one table covers them. Each call is wrapped in a lambda so that RaisedBy can run it and
    // catch what it raises.
    const std::pair<const char*, std::function<void()>> refusals[] = {
        {"Tag: tag name is null.", [&] { enemy->set_tag(nullptr); }},
        {"Tag: tag name is null.", [&] { GameObject::FindGameObjectWithTag(nullptr); }},
        {"Tag: tag name is null.", [&] { GameObject::FindGameObjectsWithTag(nullptr); }},
    };
    for (const auto& [message, call] : refusals)
        EXPECT_EQ((RaisedException{"System.NullReferenceException", message}), RaisedBy(call));

    const RaisedException undefined = RaisedBy([&] { enemy->set_tag("Boss"_str); });
    EXPECT_EQ("Tag: Boss is not defined.", undefined.message);
    EXPECT_EQ("Tag: Nope is not defined.", RaisedBy([] { GameObject::FindWithTag("Nope"_str); }).message);

    enemy->set_tag(ostrac::String::Create(kEnemyTagName));
    EXPECT_EQ(kEnemyTagName, ostrac::StringToUtf8(enemy->tag().Get()));
    // The native setter takes a tag number and so goes past the name check in set_tag. The number
    // 12345 has no name behind it, which makes the getter raise instead of returning a string.
    NativeOf<Moxel::GameObject>(enemy.Get())->SetTag(12345);
    EXPECT_EQ("GameObject has undefined tag!", RaisedBy([&] { enemy->tag(); }).message);
}

TEST_F(GameObjectBindings, FindGameObjectsWithTagGivesExactlyTheTaggedActiveObjectsInListOrder)
{
    Ref<GameObject> first = Create("First");
    Ref<GameObject> untagged = Create("Untagged");
    Ref<GameObject> second = Create("Second");
    Ref<GameObject> inactive = Create("Inactive");
    // The tag is given to the inactive object as well, so when it is missing from the result, its
    // state is the reason and not its tag.
    for (const Ref<GameObject>& tagged : {first, second, inactive})
        tagged->set_tag(ostrac::String::Create(kEnemyTagName));
    inactive->SetActive(false);

    // The literal has to name the same tag as kEnemyTagName, which the objects were given above.
    MoxelEngine::ComponentArray<GameObject> found = GameObject::FindGameObjectsWithTag("Enemy"_str);
    ASSERT_EQ(2, found.Length());
    // The ids go into a set, so this check accepts the two objects in either order. The next one
    // requires FindWithTag to return the first element of the array.
    std::set<int32_t> ids = {found[0]->GetInstanceID(), found[1]->GetInstanceID()};
    EXPECT_EQ((std::set<int32_t>{first->GetInstanceID(), second->GetInstanceID()}), ids);
    EXPECT_EQ(found[0].Get(), GameObject::FindWithTag("Enemy"_str).Get());
    // "Untagged" is a defined name, so the search does not raise, but an active object that was
    // given no tag is still not reported.
    EXPECT_EQ(0, GameObject::FindGameObjectsWithTag("Untagged"_str).Length());
}

TEST_F(GameObjectBindings, LayersOutsideTheRangeAreRefusedWithALoggedMessage)
{
    Ref<GameObject> thing = Create("Thing");
    // A valid layer other than the default is set first, so a refused call that reset the layer
    // would show up as a changed value.
    thing->set_layer(9);
    // The valid layers are 0 to 31, so these are the nearest values outside either end. A refusal
    // raises nothing: it leaves 9 in place and adds one report per call.
    for (int32_t layer : {32, -1})
        thing->set_layer(layer);
    EXPECT_EQ(9, thing->layer());
    EXPECT_EQ(2u, Reports().size());
}

TEST_F(GameObjectBindings, ActiveSelfAndActiveInHierarchyDiffer)
{
    Moxel::GameObject& parent = MakeGameObject("Parent");
    Moxel::GameObject& child = MakeGameObject("Child");
    Parent(child, parent);
    Ref<GameObject> parentObject = ScriptObjectOf(parent);
    Ref<GameObject> childObject = ScriptObjectOf(child);

    parentObject->SetActive(false);
    EXPECT_FALSE(parentObject->activeSelf());
    // Switching the parent off leaves the child's own flag on. The child's activeInHierarchy turns
    // false because it also depends on the parent, and active() gives that combined answer, not
    // the child's own flag.
    EXPECT_TRUE(childObject->activeSelf());
    EXPECT_FALSE(childObject->activeInHierarchy());
    EXPECT_FALSE(childObject->active());

    parentObject->SetActiveRecursively(true);
    EXPECT_TRUE(childObject->activeInHierarchy());
    // The active property is read from the hierarchy but written to the object's own flag, which
    // is why the native IsSelfActive is checked here.
    childObject->set_active(false);
    EXPECT_FALSE(child.IsSelfActive());
}

TEST_F(GameObjectBindings, ComponentQueriesByTypeAndGeneric)
{
    Moxel::GameObject& holder = MakeGameObject("Holder");
    MonoBehaviour& first = AddScript<bindingscripts::Receiver>(holder);
    // Two components of one class let the test tell which one a single query picks: the first
    // added. GetComponents returns both in the order they were added.
    MonoBehaviour& second = AddScript<bindingscripts::Receiver>(holder);
    Ref<GameObject> script = ScriptObjectOf(holder);

    // The generic form and the Type form must return the very same script instance, so pointers
    // are compared.
    EXPECT_EQ(first.GetInstance(), script->GetComponent<bindingscripts::Receiver>().Get());
    EXPECT_EQ(first.GetInstance(), script->GetComponent(ostrac::TypeOf<bindingscripts::Receiver>()).Get());
    EXPECT_EQ(nullptr, script->GetComponent<bindingscripts::Runner>().Get());
    MoxelEngine::ComponentArray<bindingscripts::Receiver> all = script->GetComponents<bindingscripts::Receiver>();
    ASSERT_EQ(2, all.Length());
    EXPECT_EQ(first.GetInstance(), all[0].Get());
    EXPECT_EQ(second.GetInstance(), all[1].Get());
    EXPECT_EQ(script->transform().Get(), script->GetComponent<MoxelEngine::Transform>().Get());

    auto list = MoxelEngine::ComponentList<bindingscripts::Receiver>::Create();
    // This overload fills a list the caller made instead of returning a new array.
    script->GetComponents<bindingscripts::Receiver>(list);
    EXPECT_EQ(2, list->Count());
    const RaisedException nullType{"System.ArgumentException", "Type cannot be null."};
    // A null type raises, while a type the object does not hold, such as Runner above, quietly
    // gives null.
    EXPECT_EQ(nullType, RaisedBy([&] { script->GetComponent(nullptr); }));
}

TEST_F(GameObjectBindings, GetComponentInChildrenFindsNothingOnAnInactiveObject)
{
    Moxel::GameObject& parent = MakeGameObject("Parent");
    Moxel::GameObject& child = MakeGameObject("Child");
    Parent(child, parent);
    MonoBehaviour& onChild = AddScript<bindingscripts::Receiver>(child);
    Ref<GameObject> parentObject = ScriptObjectOf(parent);

    EXPECT_EQ(onChild.GetInstance(), parentObject->GetComponentInChildren<bindingscripts::Receiver>().Get());
    // The search from the parent passes over a child that is switched off, although the component
    // is still on it.
    child.SetActive(false);
    EXPECT_EQ(nullptr, parentObject->GetComponentInChildren<bindingscripts::Receiver>().Get());
    // Now the child's own flag is on and the parent's is off. The child is still inactive in the
    // hierarchy, so a search starting at either object finds nothing. Passing true to
    // GetComponentsInChildren takes inactive objects in, which brings the component back.
    child.SetActive(true);
    parent.SetActive(false);
    EXPECT_EQ(nullptr, parentObject->GetComponentInChildren<bindingscripts::Receiver>().Get());
    EXPECT_EQ(nullptr, ScriptObjectOf(child)->GetComponentInChildren<bindingscripts::Receiver>().Get());
    EXPECT_EQ(1, ScriptObjectOf(child)->GetComponentsInChildren<bindingscripts::Receiver>(true).Length());
}

TEST_F(GameObjectBindings, AddComponentMakesScriptComponentsAndLogsRefusals)
{
    Ref<GameObject> holder = Create("Holder");
    Ref<bindingscripts::Receiver> added = holder->AddComponent<bindingscripts::Receiver>();
    ASSERT_NE(nullptr, added.Get());
    EXPECT_EQ(added.Get(), holder->GetComponent<bindingscripts::Receiver>().Get());
    EXPECT_EQ(holder.Get(), added->gameObject().Get());
    // This has to come before the refusals below, since each of them adds a report.
    EXPECT_TRUE(Reports().empty());

    // Unlike GetComponent, AddComponent does not raise on a null type. It returns null and logs a
    // message tied to the holder's instance id.
    EXPECT_EQ(nullptr, holder->AddComponent(nullptr).Get());
    EXPECT_TRUE(Reported("AddComponent asking for invalid type", holder->GetInstanceID()));
    // String is a real class but not a component, so it gets a message of its own, with the class
    // name unqualified.
    EXPECT_EQ(nullptr, holder->AddComponent(ostrac::TypeOf<ostrac::String>()).Get());
    EXPECT_TRUE(Reported("AddComponent asking for \"String\" which is not a Moxel engine type.",
                         holder->GetInstanceID()));
}

// RequireComponent declared on a base class adds the required component
// first; DisallowMultipleComponent on a base refuses a second one of any
// class derived from it.
TEST_F(GameObjectBindings, AddComponentHonoursTheComponentRulesThroughTheClassChain)
{
    // A required script component is added through its script, as in a game.
    ScriptFor(ostrac::ClassOf<bindingscripts::Hinge>());
    Ref<GameObject> doorway = Create("Doorway");
    // Door is the one component asked for, so the Hinge found next must have been added by Door's
    // requirement.
    Ref<bindingscripts::Door> door = doorway->AddComponent<bindingscripts::Door>();
    ASSERT_NE(nullptr, door.Get());
    Ref<bindingscripts::Hinge> hinge = doorway->GetComponent<bindingscripts::Hinge>();
    ASSERT_NE(nullptr, hinge.Get());

    // The doorway already holds the Hinge that came with Door, so a SpringHinge counts as a second
    // one. The call returns null, the number of hinges stays at 1 and the refusal is logged.
    EXPECT_EQ(nullptr, doorway->AddComponent<bindingscripts::SpringHinge>().Get());
    EXPECT_EQ(1, doorway->GetComponents<bindingscripts::Hinge>().Length());
    EXPECT_FALSE(Reports().empty());
}

TEST_F(GameObjectBindings, SendMessageReachesOnlyRegisteredMethods)
{
    Moxel::GameObject& holder = MakeGameObject("Holder");
    AddScript<bindingscripts::Receiver>(holder);
    Ref<GameObject> script = ScriptObjectOf(holder);

    // Both options are tried because an unanswered message has to stay silent either way: no
    // method runs and, even with RequireReceiver, nothing is reported. "Unlisted" goes through the
    // overload that also takes a value.
    for (MoxelEngine::SendMessageOptions options :
         {MoxelEngine::SendMessageOptions::RequireReceiver, MoxelEngine::SendMessageOptions::DontRequireReceiver})
    {
        script->SendMessage("Missing"_str, options);
        script->SendMessage("Unlisted"_str, nullptr, options);
    }
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(Reports().empty());

    // Sent last, so the journal holds exactly this one entry and shows that the receiver was
    // reachable all along.
    script->SendMessage("OnPing"_str);
    EXPECT_EQ(std::vector<std::string>{"ping"}, Journal());
}
}  // namespace
