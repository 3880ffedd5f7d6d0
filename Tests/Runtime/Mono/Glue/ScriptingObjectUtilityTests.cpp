// The engine side of the scripting API's object operations: managed objects
// of native ones, SendMessage and BroadcastMessage, Destroy, scriptable
// objects, class IDs of managed classes, FindObjectsOfType and handle holders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineScriptStandIns.h"
#include "LoadedMonoManager.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptableObjectCreation.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClassMapping.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingComponentQueries.h"
#include "Runtime/Mono/ScriptingHandleHolder.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/Mono/ScriptingObjectQueries.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/DestroyObjectFromScripting.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingWrapper.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Tests/Support/GameObjectScene.h"
#include "Tests/Support/LogCapture.h"

namespace utilityscripts
{
// Tests the native calls behind the scripting API by running them against a few game classes
// registered below. The fixture swaps the script message invoker for a recorder that writes to two
// globals, so a test can read which components were called and in what order. AddScript makes a
// bare native script component and AddInventory also binds a managed instance to it. Tests compare
// managed objects by address, since a native object has to keep one and the same managed object.
// Later tests read result arrays through helpers that turn them into vectors, and a null array
// into an empty one.
class Transform : public standins::MonoBehaviour
{
};
class Preset : public standins::ScriptableObject
{
};
class Unrelated : public ostrac::Object
{
};
class Inventory : public standins::MonoBehaviour
{
};
// A script interface, and a script class derived from another that implements it.
struct IStackable
{
};
class Crate : public Inventory
{
};
class StateRecord : public ostrac::Object
{
public:
    // Holds the address of the native holder once GetOrCreateCachedScriptingObject has made the
    // object. The managed object can outlive that holder, so a value here does not prove that the
    // holder still exists.
    void* m_Ptr = nullptr;
};
}  // namespace utilityscripts

OSTRAC_GAME_CLASS(utilityscripts::Transform, standins::MonoBehaviour) {}
OSTRAC_GAME_CLASS(utilityscripts::Preset, standins::ScriptableObject) {}
OSTRAC_GAME_CLASS(utilityscripts::Unrelated, ostrac::Object) {}
OSTRAC_GAME_CLASS(utilityscripts::Inventory, standins::MonoBehaviour) {}
OSTRAC_GAME_INTERFACE(utilityscripts::IStackable) {}
// The C++ class derives from Inventory alone. Its relation to the interface exists just through
// this Implements call, and the query for IStackable finds no crate without it.
OSTRAC_GAME_CLASS(utilityscripts::Crate, utilityscripts::Inventory) { klass.Implements<utilityscripts::IStackable>(); }
OSTRAC_GAME_CLASS(utilityscripts::StateRecord, ostrac::Object) { OSTRAC_FIELDS(m_Ptr).Private(); }

namespace
{
// Instance IDs in the order of the calls. It is a global because the invoker is a plain function
// that gets no pointer to the fixture.
std::vector<int32_t> g_Called;
// Instance ID of the behaviour whose call destroys its own game object. Zero turns this off, as no
// object has that ID.
int32_t g_DestroyOnCall = 0;

// Every script component has the method; one may destroy its game object.
bool RecordingInvoker(MonoBehaviour& behaviour, const char*, ScriptingObjectPtr)
{
    // The ID is stored, and compared on the next line, before the destroy, which can take the
    // behaviour with it.
    g_Called.push_back(behaviour.GetInstanceID());
    if (behaviour.GetInstanceID() == g_DestroyOnCall)
        DestroyObjectWithChecks(behaviour.GetGameObjectPtr(), false);
    // Reports the message as handled, which is what makes a send or broadcast that reached a
    // script return true.
    return true;
}

class ScriptingObjectUtilityTest : public GameObjectScene
{
protected:
    void SetUp() override
    {
        // Both globals outlive a test, so what an earlier one recorded has to go before the next
        // begins.
        g_Called.clear();
        g_DestroyOnCall = 0;
        SetScriptMessageInvoker(&RecordingInvoker);
    }

    void TearDown() override
    {
        // Taken out before the base class tears the scene down, so nothing done there can still
        // call the recorder.
        SetScriptMessageInvoker(nullptr);
        GameObjectScene::TearDown();
    }

    // Makes the component with no managed instance, which is why GetScriptingWrapper gives null
    // for it. The cast relies on the class ID passed in, as the creation call returns a more
    // general component type.
    MonoBehaviour& AddScript(Moxel::GameObject& gameObject)
    {
        return *static_cast<MonoBehaviour*>(AddComponentToGameObject(gameObject, MonoBehaviour::kClassID, nullptr));
    }

    // A script component with its script instance, as script components bind them.
    ScriptingObjectPtr AddInventory(Moxel::GameObject& gameObject,
                                    ostrac::Class* klass = ostrac::ClassOf<utilityscripts::Inventory>())
    {
        // The reference keeps the new object alive until it is bound to the component. The pointer
        // handed back holds no reference of its own, so it serves for comparisons while the
        // component keeps its instance.
        ScriptingObjectRef instance = klass->Instantiate();
        return BindScriptingWrapper(instance.Get(), AddScript(gameObject)).Get();
    }

    // Declared before the manager, so it is constructed first and destroyed last: the capture is
    // in place while the two assemblies load and while the manager goes away.
    LogCapture m_Console{LogCaptureHooks::kConsole};
    LoadedMonoManager m_Manager{{"MoxelEngine.dll", "Game.dll"}};
};

TEST_F(ScriptingObjectUtilityTest, ANativeObjectGetsOneManagedObject)
{
    Moxel::GameObject& gameObject = Make("Wrapped");
    Transform* transform = gameObject.QueryTransform();
    // The first request makes the managed object. The same request again, and the one by instance
    // ID, must give that object and not a second one.
    ScriptingObjectRef first = GetScriptingWrapper(transform);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), GetScriptingWrapper(transform).Get());
    EXPECT_EQ(first.Get(), InstanceIDToScriptingWrapper(transform->GetInstanceID()).Get());
    // The way back: the managed object stores the address of its native one.
    EXPECT_EQ(transform, ScriptingObjectGetCachedPtr(ToEngineWrapper(first.Get())));

    // A second object made meanwhile is dropped for the bound one.
    ScriptingObjectRef late = ostrac::ClassOf<standins::Transform>()->Instantiate();
    EXPECT_EQ(first.Get(), BindScriptingWrapper(late.Get(), *transform).Get());

    // An engine component gets a managed object on request, but a script component has none until
    // an instance of its script class is bound to it.
    EXPECT_FALSE(GetScriptingWrapper(&AddScript(gameObject)));
    EXPECT_FALSE(GetScriptingWrapper(nullptr));
    EXPECT_FALSE(InstanceIDToScriptingWrapper(0));
}

TEST_F(ScriptingObjectUtilityTest, MessagesReachActiveScriptsOnly)
{
    Moxel::GameObject& root = Make("Root");
    Moxel::GameObject& inactive = Make("Inactive", &root);
    Moxel::GameObject& later = Make("Later", &root);
    Moxel::GameObject& deep = Make("Deep", &inactive);
    const int32_t rootScript = AddScript(root).GetInstanceID();
    AddScript(inactive);
    AddScript(deep);
    const int32_t laterScript = AddScript(later).GetInstanceID();
    // Deep keeps its own active flag and is inactive through its parent alone, so its script tests
    // that a broadcast respects the state of the whole chain.
    inactive.SetActive(false);

    // False means that no script was called. Both calls start on the inactive object itself, so
    // the broadcast must not go down to Deep either.
    EXPECT_FALSE(SendScriptingMessage(inactive, "Ping", nullptr));
    EXPECT_FALSE(BroadcastScriptingMessage(inactive, "Ping", nullptr));
    EXPECT_TRUE(g_Called.empty());

    // The walk calls Root, passes over Inactive together with Deep, and still goes on to the
    // sibling after them. The vector comparison also fixes the order, parent before child.
    EXPECT_TRUE(BroadcastScriptingMessage(root, std::string("Ping"), nullptr));
    EXPECT_EQ((std::vector<int32_t>{rootScript, laterScript}), g_Called);
}

TEST_F(ScriptingObjectUtilityTest, ASendEndsWhenTheMethodDestroysItsGameObject)
{
    Moxel::GameObject& gameObject = Make("SelfDestroying");
    // The first of two scripts destroys the object they share. The send must then stop without
    // touching the second one, so one call is recorded and not two, and it still returns true for
    // the call that was made.
    g_DestroyOnCall = AddScript(gameObject).GetInstanceID();
    AddScript(gameObject);
    EXPECT_TRUE(SendScriptingMessage(gameObject, "Explode", nullptr));
    EXPECT_EQ(1u, g_Called.size());
}

TEST_F(ScriptingObjectUtilityTest, DestroyWithoutDelayStopsTheBehavioursOfTwoLevels)
{
    // The delay given to the destroy call and whether the scripts of the parent and of the child
    // are still enabled right after it. The grandchild has no field because it stays enabled in
    // both cases.
    struct Case
    {
        float delay;
        bool parentEnabled;
        bool childEnabled;
    };
    // With delay 0 the scripts on the object and on its direct child are disabled at once. With
    // 2.5 nothing changes yet, as the object has to go on running until the delay is over.
    for (const Case& c : {Case{0.0f, false, false}, Case{2.5f, true, true}})
    {
        SCOPED_TRACE(c.delay);
        Moxel::GameObject& parent = Make("Parent");
        Moxel::GameObject& child = Make("Child", &parent);
        Moxel::GameObject& grandchild = Make("Grandchild", &child);
        MonoBehaviour& parentScript = AddScript(parent);
        MonoBehaviour& childScript = AddScript(child);
        MonoBehaviour& grandchildScript = AddScript(grandchild);
        // The script references are read after this call, so even with delay 0 it may disable
        // behaviours but must leave the objects themselves in place for now.
        DestroyObjectFromScripting(parent.GetInstanceID(), c.delay);
        EXPECT_EQ(c.parentEnabled, parentScript.GetEnabled());
        EXPECT_EQ(c.childEnabled, childScript.GetEnabled());
        EXPECT_TRUE(grandchildScript.GetEnabled());
    }
    // ID 0 names no object, and the call has to return without failing.
    DestroyObjectFromScripting(0, 0.0f);
}

TEST_F(ScriptingObjectUtilityTest, ScriptableObjectsByUnknownNameOrByNew)
{
    // A name that no script has gives null and an error that repeats the name.
    EXPECT_FALSE(CreateScriptableObject("NoSuchPreset"));
    EXPECT_TRUE(m_Console.Contains("Instance of NoSuchPreset couldn't be created because there is no script with that "
                                   "name."));

    // Instantiating the class directly stands for a script that writes new Preset: a managed
    // object with nothing native behind it yet.
    ScriptingObjectRef preset = ostrac::ClassOf<utilityscripts::Preset>()->Instantiate();
    // Makes the missing native object for the given managed one and returns that same managed
    // object, so references the script already holds stay good. The misuse is logged, but the
    // object works.
    ScriptingObjectRef bound = CreateScriptableObjectForManagedObject(preset.Get());
    EXPECT_EQ(preset.Get(), bound.Get());
    EXPECT_TRUE(m_Console.Contains(
        "Preset must be instantiated using the ScriptableObject.CreateInstance method instead of new Preset."));
    // The native side of a scriptable object is a MonoBehaviour, here one that was made without a
    // game object being given. The managed object has to carry both its address and its instance
    // ID.
    Object* native = ScriptingObjectGetCachedPtr(ToEngineWrapper(preset.Get()));
    ASSERT_NE(nullptr, dynamic_cast<MonoBehaviour*>(native));
    EXPECT_EQ(native->GetInstanceID(), ScriptingObjectGetInstanceID(ToEngineWrapper(preset.Get())));
    // Made once: a second call finds it bound.
    m_Console.Clear();
    // The log was cleared just before, so the message from the first call cannot be mistaken for a
    // new one.
    EXPECT_EQ(preset.Get(), CreateScriptableObjectForManagedObject(preset.Get()).Get());
    EXPECT_FALSE(m_Console.Contains("must be instantiated"));
    // The class had no script asset: one was made for it at run time.
    auto* script = dynamic_cast<MonoScript*>(
        InstanceIDToObject(static_cast<MonoBehaviour*>(native)->GetScriptInstanceID()));
    ASSERT_NE(nullptr, script);
    EXPECT_EQ(ostrac::ClassOf<utilityscripts::Preset>(), script->GetClass());
    // The manager must find the made script through its class, or the next object of this class
    // would get a second script.
    EXPECT_EQ(m_Manager->FindScriptForClass(script->GetClass()), script);
    // The object goes before the script it refers to. Afterwards the manager must have forgotten
    // the script, so the lookup by class name gives null and not a destroyed object.
    DestroySingleObject(native);
    DestroySingleObject(script);
    EXPECT_EQ(nullptr, m_Manager->FindScriptByClassName("Preset"));
}

TEST_F(ScriptingObjectUtilityTest, ManagedClassesMapToEngineClassIDs)
{
    struct Case
    {
        ostrac::Class* klass;
        int expected;
    };
    // The second row is a script class with the same short name as the engine's Transform. It must
    // map to MonoBehaviour, so the mapping has to go by the class and its bases and not by the
    // name. A class outside the engine's hierarchy and a null class both give -1.
    const Case cases[] = {
        {ostrac::ClassOf<standins::Transform>(), Transform::kClassID},
        {ostrac::ClassOf<utilityscripts::Transform>(), MonoBehaviour::kClassID},
        {ostrac::ClassOf<standins::ScriptableObject>(), MonoBehaviour::kClassID},
        {ostrac::ClassOf<utilityscripts::Preset>(), MonoBehaviour::kClassID},
        {ostrac::ClassOf<utilityscripts::Unrelated>(), -1},
        {nullptr, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ScriptingClassToClassID(c.klass)) << (c.klass ? ScriptingClassGetName(c.klass) : "null");
}

// Keeps the order of the array, so comparing two results also compares their order. A null array
// gives an empty list.
std::vector<int32_t> InstanceIDsOf(const ScriptingObjectRef& array)
{
    std::vector<int32_t> ids;
    if (!array)
        return ids;
    auto* items = static_cast<ScriptingArrayPtr>(array.Get());
    for (int i = 0; i < ScriptingArrayGetLength(items); ++i)
        ids.push_back(ScriptingObjectGetInstanceID(ToEngineWrapper(GetScriptingArrayElementPtr(items, i))));
    return ids;
}

TEST_F(ScriptingObjectUtilityTest, FindObjectsOfTypeKeepsTheSceneAndAllKeepsEverything)
{
    Moxel::GameObject& active = Make("Active");
    Moxel::GameObject& inactive = Make("Inactive");
    Moxel::GameObject& prefab = Make("Prefab");
    inactive.SetActive(false);
    // Makes the object count as an asset, as a prefab is, and not as part of the scene. The scene
    // query has to leave it out although it is active.
    prefab.QueryTransform()->SetIsPersistent(true);
    ScriptingObjectPtr type = ScriptingClassGetTypeObject(ostrac::ClassOf<standins::Transform>());

    InstanceIDList all;
    // The expected list comes from the object table and not from the three objects made here,
    // because other transforms may exist while the test runs.
    Object::FindAllDerivedObjectIDs(Transform::kClassID, &all, true);
    const std::vector<int32_t> everything(all.begin(), all.end());
    EXPECT_EQ(everything, InstanceIDsOf(FindObjectsOfTypeForScripting(type, kFindAllObjects)));
    std::vector<int32_t> scene;
    for (int32_t id : everything)
    {
        // Drops the two transforms a scene query must not return and keeps the order of the rest.
        // With the three made here, Active remains.
        if (id != inactive.QueryTransform()->GetInstanceID() && id != prefab.QueryTransform()->GetInstanceID())
            scene.push_back(id);
    }
    // Guards the comparison that follows: without it, two empty lists would pass as equal.
    EXPECT_NE(scene.end(), std::find(scene.begin(), scene.end(), active.QueryTransform()->GetInstanceID()));
    EXPECT_EQ(scene, InstanceIDsOf(FindObjectsOfTypeForScripting(type, kFindSceneObjects)));
    // Set back so that the object is an ordinary scene object again when the fixture tears the
    // scene down.
    prefab.QueryTransform()->SetIsPersistent(false);

    // An unusable type gives a null array and an error, not an empty array. A null type and a type
    // from outside the engine's hierarchy have different messages, and the second names the type.
    EXPECT_FALSE(FindObjectsOfTypeForScripting(nullptr, kFindAllObjects));
    EXPECT_TRUE(m_Console.Contains("FindAllObjectsOfType: Invalid Type"));
    ScriptingObjectPtr unrelated = ScriptingClassGetTypeObject(ostrac::ClassOf<utilityscripts::Unrelated>());
    EXPECT_FALSE(FindObjectsOfTypeForScripting(unrelated, kFindSceneObjects));
    EXPECT_TRUE(m_Console.Contains(
        "FindAllObjectsOfType: The type has to be derived from MoxelEngine.Object. Type is Unrelated."));
}

TEST_F(ScriptingObjectUtilityTest, HandleHoldersAreCheckedBeforeTheirAddressIsUsed)
{
    // Two kinds that need only differ: the holder is made with the first, and asking for it as the
    // second must fail.
    constexpr int kStateKind = 1;
    constexpr int kEventKind = 2;
    ostrac::Class* klass = ostrac::ClassOf<utilityscripts::StateRecord>();
    // Declared outside the block so that the managed object outlives the holder, which is the
    // state the check after the block needs.
    ScriptingObjectRef managed;
    {
        ScriptingHandleHolder holder(kStateKind);
        // The first call creates an object of the class and stores the address of the holder in
        // its m_Ptr. The next call finds that object cached and returns it again.
        managed = GetOrCreateCachedScriptingObject(&holder, klass);
        ASSERT_TRUE(managed);
        EXPECT_EQ(managed.Get(), GetOrCreateCachedScriptingObject(&holder, klass).Get());
        EXPECT_EQ(&holder, static_cast<utilityscripts::StateRecord*>(managed.Get())->m_Ptr);
        EXPECT_EQ(&holder, GetScriptingHandleHolder(managed.Get(), kStateKind));
        // The object is the right one and its holder is alive, but the kind does not match, so the
        // address is withheld.
        EXPECT_EQ(nullptr, GetScriptingHandleHolder(managed.Get(), kEventKind));
    }
    // The holder has left its scope while the managed object lives on. The lookup must notice this
    // and give null, not the address of a dead object.
    EXPECT_EQ(nullptr, GetScriptingHandleHolder(managed.Get(), kStateKind));
    EXPECT_FALSE(GetOrCreateCachedScriptingObject(nullptr, klass));
}
}  // namespace

namespace
{
ScriptingObjectPtr TypeOf(ostrac::Class* klass) { return ScriptingClassGetTypeObject(klass); }

// Tests the pointer before asking for a length, so a query that returned null gives an empty
// vector. The pointers hold no references.
std::vector<ScriptingObjectPtr> Elements(const ScriptingObjectRef& array)
{
    std::vector<ScriptingObjectPtr> elements;
    auto* items = static_cast<ScriptingArrayPtr>(array.Get());
    for (int i = 0; items != nullptr && i < ScriptingArrayGetLength(items); ++i)
        elements.push_back(GetScriptingArrayElementPtr(items, i));
    return elements;
}

TEST_F(ScriptingObjectUtilityTest, GetComponentByScriptTypeFindsItOnAnInactiveObject)
{
    Moxel::GameObject& gameObject = Make("Hidden");
    ScriptingObjectPtr inventory = AddInventory(gameObject);
    gameObject.SetActive(false);
    EXPECT_EQ(inventory, ScriptingGetComponentOfType(gameObject, TypeOf(ostrac::ClassOf<utilityscripts::Inventory>())).Get());
    // Each game object starts with its transform, so a query for the base class of components
    // answers with that and not with the script added later.
    EXPECT_EQ(GetScriptingWrapper(gameObject.QueryTransform()).Get(),
              ScriptingGetComponentOfType(gameObject, TypeOf(ostrac::ClassOf<standins::Component>())).Get());
    // Preset is a scriptable object class, not a component, so no component can match it.
    EXPECT_FALSE(ScriptingGetComponentOfType(gameObject, TypeOf(ostrac::ClassOf<utilityscripts::Preset>())));
}

// A script class matches the components of its subclasses and an interface
// those of the classes implementing it, in component order; a class of
// another branch or an interface nothing implements matches none.
TEST_F(ScriptingObjectUtilityTest, GetComponentByScriptTypeFindsSubclassesAndImplementers)
{
    Moxel::GameObject& gameObject = Make("Shelf");
    // The derived class is added first on purpose: a query for Inventory that compared classes for
    // equality would pass over it and return the plain Inventory that follows.
    ScriptingObjectPtr crate = AddInventory(gameObject, ostrac::ClassOf<utilityscripts::Crate>());
    AddInventory(gameObject);
    auto first = [&](ostrac::Class* klass) {
        return ScriptingGetComponentOfType(gameObject, TypeOf(klass)).Get();
    };
    EXPECT_EQ(crate, first(ostrac::ClassOf<utilityscripts::Inventory>()));
    EXPECT_EQ(crate, first(ostrac::ClassOf<utilityscripts::Crate>()));
    EXPECT_EQ(crate, first(ostrac::ClassOf<utilityscripts::IStackable>()));
    EXPECT_EQ(crate, first(ostrac::ClassOf<standins::MonoBehaviour>()));
    EXPECT_EQ(nullptr, first(ostrac::ClassOf<utilityscripts::Transform>()));
    EXPECT_EQ(nullptr, first(ostrac::ClassOf<ostrac::IEnumerator>()));
}

TEST_F(ScriptingObjectUtilityTest, ChildrenQueriesSkipAnInactiveSubtreeButNotItsLaterSiblings)
{
    Moxel::GameObject& root = Make("Root");
    Moxel::GameObject& inactive = Make("Inactive", &root);
    Moxel::GameObject& deep = Make("Deep", &inactive);
    Moxel::GameObject& later = Make("Later", &root);
    ScriptingObjectPtr inRoot = AddInventory(root);
    ScriptingObjectPtr inInactive = AddInventory(inactive);
    ScriptingObjectPtr inDeep = AddInventory(deep);
    ScriptingObjectPtr inLater = AddInventory(later);
    inactive.SetActive(false);

    GetComponentsArgs args;
    args.gameObject = &root;
    args.searchType = TypeOf(ostrac::ClassOf<utilityscripts::Inventory>());
    args.recursive = true;
    args.useSearchTypeAsArrayReturnType = true;
    // Inactive and Deep are left out, but the walk has to resume at Later and not end at the first
    // inactive object.
    EXPECT_EQ((std::vector<ScriptingObjectPtr>{inRoot, inLater}), Elements(GetComponentsImplementation(args)));
    args.includeInactive = true;
    // With inactive objects let in, the order is depth first: an object, then the subtree of each
    // child in turn, so Deep comes before Later.
    EXPECT_EQ((std::vector<ScriptingObjectPtr>{inRoot, inInactive, inDeep, inLater}),
              Elements(GetComponentsImplementation(args)));

    // Parents, from the deepest object up.
    args.gameObject = &deep;
    // The other arguments keep their values, so this search is still recursive and still includes
    // inactive objects, which both Deep and its parent are.
    args.direction = kSearchParents;
    EXPECT_EQ((std::vector<ScriptingObjectPtr>{inDeep, inInactive, inRoot}), Elements(GetComponentsImplementation(args)));
    args.firstOnly = true;
    // With firstOnly the result is the component itself and no longer an array, so it is compared
    // directly.
    EXPECT_EQ(inDeep, GetComponentsImplementation(args).Get());
}

// The query for one component (and the one-object query scripts make
// most) answers the first of what the query for all of them lists, in
// every direction and with inactive objects in or out:
// script classes and an engine class found through a derived one, the start
// object holding no match and a match only below an inactive object.
TEST_F(ScriptingObjectUtilityTest, TheFirstMatchIsTheFirstOfAllMatchesInEverySearch)
{
    Moxel::GameObject& root = Make("Root");
    Moxel::GameObject& inactive = Make("Inactive", &root);
    Moxel::GameObject& deep = Make("Deep", &inactive);
    Moxel::GameObject& later = Make("Later", &root);
    Moxel::GameObject& leaf = Make("Leaf", &later);
    AddInventory(inactive);
    AddInventory(deep);
    // Two matches on one object, so that the first of them has to be picked by component order.
    AddInventory(leaf);
    AddInventory(leaf);
    inactive.SetActive(false);

    // Inventory is missing on Root, Component matches every object through its transform, and
    // Preset matches nothing, which covers the null answer.
    for (ostrac::Class* searched : {ostrac::ClassOf<utilityscripts::Inventory>(),
                                    ostrac::ClassOf<standins::Component>(), ostrac::ClassOf<utilityscripts::Preset>()})
    {
        for (Moxel::GameObject* start : {&root, &deep, &leaf})
        {
            for (int direction : {kSearchChildren, kSearchParents})
            {
                for (const bool recursive : {false, true})
                {
                    for (const bool includeInactive : {false, true})
                    {
                        SCOPED_TRACE(std::string(searched->GetName()) + " from " + start->GetName() +
                                     (direction == kSearchChildren ? " down" : " up") +
                                     (recursive ? " recursive" : "") + (includeInactive ? " with inactive" : ""));
                        // Built anew in each of the 72 combinations, so no setting carries over.
                        // Only firstOnly changes between the two queries that are compared.
                        GetComponentsArgs args;
                        args.gameObject = start;
                        args.searchType = TypeOf(searched);
                        args.direction = direction;
                        args.recursive = recursive;
                        args.includeInactive = includeInactive;
                        args.useSearchTypeAsArrayReturnType = true;
                        const std::vector<ScriptingObjectPtr> all = Elements(GetComponentsImplementation(args));
                        args.firstOnly = true;
                        // Where the full query lists nothing, the query for one must give null.
                        EXPECT_EQ(all.empty() ? nullptr : all.front(), GetComponentsImplementation(args).Get());
                        // The one-object query has a path of its own.
                        if (!recursive && includeInactive)
                        {
                            // This function looks at a single object whether it is active or not,
                            // so it can be compared just with searches that do not recurse and
                            // include inactive objects. The direction makes no difference then.
                            EXPECT_EQ(all.empty() ? nullptr : all.front(),
                                      ScriptingGetComponentOfType(*start, TypeOf(searched)).Get());
                        }
                    }
                }
            }
        }
    }
}

TEST_F(ScriptingObjectUtilityTest, AResultListIsFilledInPlace)
{
    Moxel::GameObject& root = Make("Root");
    Moxel::GameObject& child = Make("Child", &root);
    ScriptingObjectPtr first = AddInventory(root);
    ScriptingObjectPtr second = AddInventory(child);
    auto list = ostrac::List<ostrac::Ref<ostrac::Object>>::Create();
    ScriptingObjectRef filler = ostrac::ClassOf<utilityscripts::Unrelated>()->Instantiate();
    // Three old entries against two matches: the query must overwrite two and cut the list by one.
    // The filler now has four references, three from the list and one from the variable above.
    for (int i = 0; i < 3; ++i)
        list->Add(filler);

    GetComponentsArgs args;
    args.gameObject = &root;
    args.searchType = TypeOf(ostrac::ClassOf<utilityscripts::Inventory>());
    args.recursive = true;
    args.resultList = list.Get();
    // The matches go into the list the caller passed, so no array is returned.
    EXPECT_FALSE(GetComponentsImplementation(args));
    ASSERT_EQ(2, list->Count());
    EXPECT_EQ(first, (*list)[0].Get());
    EXPECT_EQ(second, (*list)[1].Get());
    // The old entries past the matches were let go.
    EXPECT_EQ(1, ostrac::GetObjectReferenceCount(filler.Get()));
}
}  // namespace
