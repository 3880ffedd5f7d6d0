// MoxelEngine.Object as script code sees it through its bindings: identity
// and null equality of destroyed objects, cloning, destruction now and
// later, search by type, names and descriptions.
#include <gtest/gtest.h>

#include "BindingTestFixture.h"
#include "BindingTestScripts.h"
#include "Managed/Engine/ValueTypes.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

using namespace ostrac::literals;
using MoxelEngine::GameObject;
using ScriptObject = MoxelEngine::Object;
using ostrac::Ref;

namespace
{
// Holds no state of its own; what the tests share comes from BindingTest.
class ObjectBindings : public BindingTest
{
};

// The object model's destroy path clears both fields of the wrapper.
TEST_F(ObjectBindings, ADestroyedObjectEqualsNullWhileItsReferenceIsKept)
{
    Ref<GameObject> cube = Create("Cube");
    // Find hands back the wrapper that Create already gave, not a second one for the same native
    // object. The later comparisons rely on this, since clearing that one wrapper is seen through
    // both references.
    Ref<ScriptObject> sameWrapper = GameObject::Find("Cube"_str);
    ASSERT_EQ(cube.Get(), sameWrapper.Get());

    // Takes effect before the call returns, so the checks below need no frame in between.
    ScriptObject::DestroyImmediate(cube);

    // The Ref still points at a wrapper; only the link to the native object is gone. An instance
    // ID of 0 and a null cached pointer are what make that wrapper compare equal to null.
    ASSERT_NE(nullptr, cube.Get());
    EXPECT_EQ(0, cube->GetInstanceID());
    EXPECT_EQ(nullptr, cube->GetCachedPtr());
    EXPECT_TRUE(ScriptObject::CompareBaseObjects(cube.Get(), nullptr));
    EXPECT_TRUE(ScriptObject::CompareBaseObjects(cube.Get(), sameWrapper.Get()));
    EXPECT_FALSE(ScriptObject::Exists(cube.Get()));
    // A string is no engine object, so it counts as null in the comparison, and a destroyed object
    // counts as null too: null against null is true. The live object in the next test gives false
    // for the same kind of argument.
    EXPECT_TRUE(cube->Equals("not an engine object"_str.Get()));
    EXPECT_EQ(nullptr, GameObject::Find("Cube"_str).Get());
}

// Null on both sides is equal, and null against a live object is not. An argument that is not an
// engine object is handled as null, so a live receiver never equals it.
TEST_F(ObjectBindings, EqualityComparesInstanceIDsAndTreatsOtherObjectsAsNull)
{
    Ref<GameObject> first = Create("First");
    Ref<GameObject> second = Create("Second");
    EXPECT_FALSE(ScriptObject::CompareBaseObjects(first.Get(), second.Get()));
    EXPECT_FALSE(ScriptObject::CompareBaseObjects(first.Get(), nullptr));
    EXPECT_TRUE(ScriptObject::CompareBaseObjects(nullptr, nullptr));
    EXPECT_FALSE(first->Equals("text"_str.Get()));
    EXPECT_TRUE(first->Equals(first.Get()));
    EXPECT_TRUE(ScriptObject::Exists(first.Get()));
    // Unlike CompareBaseObjects, which accepts null on either side, this call needs an object and
    // raises when given none.
    EXPECT_EQ(kNullReference, RaisedBy([] { ScriptObject::IsNativeObjectAlive(nullptr); }));
}

// Every binding that needs its receiver raises the null reference without a
// message once the native object is gone.
TEST_F(ObjectBindings, BindingsOfADestroyedReceiverRaiseTheNullReferenceWithoutAMessage)
{
    Ref<GameObject> gone = Create("Gone");
    // The transform has to be fetched while the object lives, because transform() on the destroyed
    // object raises, as its own entry in the table shows. Destroying the game object takes its
    // transform along, which lets the last two entries test a Component receiver.
    Ref<MoxelEngine::Transform> goneTransform = gone->transform();
    ScriptObject::DestroyImmediate(gone);

    // Each entry pairs a label for the failure message with a call on a dead receiver. A new
    // binding that needs its native object can be covered by adding one entry here.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"name", [&] { gone->name(); }},
        {"set_name", [&] { gone->set_name("x"_str); }},
        {"set_hideFlags", [&] { gone->set_hideFlags(MoxelEngine::HideFlags::DontSave); }},
        {"Instantiate", [&] { ScriptObject::Instantiate(gone); }},
        {"transform", [&] { gone->transform(); }},
        {"tag", [&] { gone->tag(); }},
        {"layer", [&] { gone->layer(); }},
        {"SetActive", [&] { gone->SetActive(true); }},
        {"activeSelf", [&] { gone->activeSelf(); }},
        {"GetComponent", [&] { gone->GetComponent(ostrac::TypeOf<MoxelEngine::Transform>()); }},
        {"GetComponent<T>", [&] { gone->GetComponent<MoxelEngine::Transform>(); }},
        {"GetComponents<T>", [&] { gone->GetComponents<MoxelEngine::Transform>(); }},
        {"AddComponent", [&] { gone->AddComponent(ostrac::TypeOf<bindingscripts::Receiver>()); }},
        {"SendMessage", [&] { gone->SendMessage("OnPing"_str); }},
        {"Component.gameObject", [&] { goneTransform->gameObject(); }},
        {"Component.GetComponent<T>", [&] { goneTransform->GetComponent<MoxelEngine::Transform>(); }},
    };
    // RaisedBy catches what each call raises and EXPECT does not stop the test, so one wrong
    // binding does not hide the results of those after it.
    for (const auto& [name, call] : calls)
        EXPECT_EQ(kNullReference, RaisedBy(call)) << name;
}

// The counterpart of the test above: a destroyed object passed as an argument to these static
// calls is ignored, whereas a destroyed receiver raises.
TEST_F(ObjectBindings, DestroyedOptionalArgumentsAreIgnored)
{
    Ref<GameObject> gone = Create("Gone");
    ScriptObject::DestroyImmediate(gone);

    EXPECT_EQ(kNothingRaised, RaisedBy([&] { ScriptObject::DestroyImmediate(gone); }));
    EXPECT_EQ(kNothingRaised, RaisedBy([&] { ScriptObject::Destroy(gone); }));
    EXPECT_EQ(kNothingRaised, RaisedBy([&] { ScriptObject::DontDestroyOnLoad(gone); }));
    EXPECT_EQ(kNothingRaised, RaisedBy([] { ScriptObject::Destroy(nullptr); }));
    // ToString is an exception among the calls on a dead receiver: it answers "null" instead of
    // raising.
    EXPECT_EQ("null", ostrac::StringToUtf8(gone->ToString().Get()));
    // Destroy defers its work, so a frame is run before the reports are checked; a complaint
    // logged only when the deferred work is done would otherwise go unnoticed.
    RunFrame();
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ObjectBindings, InstantiateOfNullRaisesAndClonesNothing)
{
    // The count is taken before and after, so the test does not depend on how many game objects
    // the scene already holds.
    Ref<ostrac::ArrayBase> before = ScriptObject::FindObjectsOfType(ostrac::TypeOf<GameObject>());
    const std::string message = "The thing you want to instantiate is null.";
    const RaisedException expected{"System.ArgumentException", message};
    EXPECT_EQ(expected, RaisedBy([] { ScriptObject::Instantiate(nullptr); }));
    // The overload that places the clone checks its source as well; the rotation {0, 0, 0, 1} is
    // the identity quaternion.
    EXPECT_EQ(expected, RaisedBy([] { ScriptObject::Instantiate(nullptr, {1, 2, 3}, {0, 0, 0, 1}); }));
    EXPECT_EQ(expected, RaisedBy([] { ScriptObject::Instantiate<GameObject>(nullptr); }));
    Ref<ostrac::ArrayBase> after = ScriptObject::FindObjectsOfType(ostrac::TypeOf<GameObject>());
    EXPECT_EQ(before->GetLength(), after->GetLength());
}

TEST_F(ObjectBindings, AClonesNameIsItsSourcesWithCloneAppended)
{
    Ref<GameObject> crate = Create("Crate");
    Ref<GameObject> copy = ScriptObject::Instantiate<GameObject>(crate);
    // This overload returns the base object type, so the result is cast before its game object
    // members can be used.
    Ref<GameObject> placed = ostrac::CastTo<GameObject>(ScriptObject::Instantiate(crate, {1, 2, 3}, {0, 0, 0, 1}));
    // The suffix is added to whatever name the source has at that moment, so cloning
    // "Crate(Clone)" gives "Crate(Clone)(Clone)".
    Ref<GameObject> copyOfCopy = ScriptObject::Instantiate<GameObject>(copy);

    EXPECT_EQ("Crate(Clone)", ostrac::StringToUtf8(copy->name().Get()));
    EXPECT_EQ("Crate(Clone)", ostrac::StringToUtf8(placed->name().Get()));
    EXPECT_EQ("Crate(Clone)(Clone)", ostrac::StringToUtf8(copyOfCopy->name().Get()));
    EXPECT_NE(crate->GetInstanceID(), copy->GetInstanceID());
    // Read from the native transform, which shows that the position passed by the script reached
    // the engine and not just the wrapper.
    const Vector3f position = NativeOf<Moxel::GameObject>(placed.Get())->QueryTransform()->GetPosition();
    EXPECT_EQ(Vector3f(1, 2, 3), position);
    for (const Ref<GameObject>& clone : {copy, placed, copyOfCopy})
        ScriptObject::DestroyImmediate(clone);
}

TEST_F(ObjectBindings, DestroyWithADelayLeavesBehavioursEnabledUntilItComes)
{
    Moxel::GameObject& later = MakeGameObject("Later");
    MonoBehaviour& laterScript = AddScript<bindingscripts::Receiver>(later);
    Moxel::GameObject& now = MakeGameObject("Now");
    MonoBehaviour& nowScript = AddScript<bindingscripts::Receiver>(now);
    // The IDs are saved first because the native references must not be used once their objects
    // are destroyed; afterwards the ID lookup is the way to ask whether the native object is gone.
    const int32_t laterID = later.GetInstanceID();
    const int32_t nowID = now.GetInstanceID();
    Ref<GameObject> laterObject = ostrac::CastTo<GameObject>(GetScriptingWrapper(&later));
    Ref<GameObject> nowObject = ostrac::CastTo<GameObject>(GetScriptingWrapper(&now));

    ScriptObject::Destroy(laterObject, 0.05f);
    // Without a delay the behaviour is disabled at once, but the object itself still exists until
    // the frame has run.
    ScriptObject::Destroy(nowObject);

    EXPECT_TRUE(laterScript.GetEnabled());
    EXPECT_FALSE(nowScript.GetEnabled());
    EXPECT_TRUE(ScriptObject::Exists(nowObject.Get()));
    RunFrame();
    EXPECT_FALSE(ScriptObject::Exists(nowObject.Get()));
    EXPECT_EQ(nullptr, Object::IDToPointer(nowID));
    EXPECT_TRUE(ScriptObject::Exists(laterObject.Get()));
    // The 0.05 second delay has to outlast the first frame and end within these three further
    // ones. A change to the time that RunFrame advances can therefore break either check.
    for (int frame = 0; frame < 3; ++frame)
        RunFrame();
    EXPECT_FALSE(ScriptObject::Exists(laterObject.Get()));
    EXPECT_EQ(nullptr, Object::IDToPointer(laterID));
}

TEST_F(ObjectBindings, FindObjectOfTypeOfANonEngineTypeRaisesAfterTheEngineLogs)
{
    // The raised exception has no message of its own; the reason is found in the engine's report,
    // which names the type without its namespace.
    EXPECT_EQ(kNullReference, RaisedBy([] { ScriptObject::FindObjectOfType(ostrac::TypeOf<ostrac::String>()); }));
    EXPECT_TRUE(Reported("FindAllObjectsOfType: The type has to be derived from MoxelEngine.Object. Type is "
                         "String.",
                         0));
}

TEST_F(ObjectBindings, FindObjectsOfTypeGivesLiveSceneObjectsInInstanceIDOrder)
{
    // Finding nothing gives a null reference and raises nothing.
    EXPECT_EQ(nullptr, ScriptObject::FindObjectOfType<bindingscripts::Receiver>().Get());
    MonoBehaviour& first = AddScript<bindingscripts::Receiver>(MakeGameObject("A"));
    MonoBehaviour& second = AddScript<bindingscripts::Receiver>(MakeGameObject("B"));
    Moxel::GameObject& hidden = MakeGameObject("Hidden");
    AddScript<bindingscripts::Receiver>(hidden);
    // Three receivers exist, but the one on the inactive object is not found, so the expected
    // length is 2.
    hidden.SetActive(false);

    Ref<ostrac::ArrayBase> found = ScriptObject::FindObjectsOfType(ostrac::TypeOf<bindingscripts::Receiver>());
    ASSERT_NE(nullptr, found.Get());
    ASSERT_EQ(2, found->GetLength());
    // The test does not assume that the object made first has the lower ID, so it works out which
    // one must come first in the result.
    const bool ascending = first.GetInstanceID() < second.GetInstanceID();
    MonoBehaviour& lower = ascending ? first : second;
    EXPECT_EQ(lower.GetInstance(), found->GetReference(0));
    // The single-object search agrees with element 0 of the array: it gives the object with the
    // lowest instance ID.
    EXPECT_EQ(lower.GetInstance(), ScriptObject::FindObjectOfType<bindingscripts::Receiver>().Get());
}

TEST_F(ObjectBindings, NamesAndDescriptions)
{
    // A null name at creation gives the default name, while setting null on an existing object,
    // further down, leaves the name empty.
    Ref<GameObject> unnamed = Create(nullptr);
    EXPECT_EQ("New Game Object", ostrac::StringToUtf8(unnamed->name().Get()));
    EXPECT_EQ("New Game Object (MoxelEngine.GameObject)", ostrac::StringToUtf8(unnamed->ToString().Get()));

    unnamed->set_name(nullptr);
    EXPECT_EQ("", std::string(NativeOf<Moxel::GameObject>(unnamed.Get())->GetName()));

    // An unpaired surrogate reaches the engine as its three-byte form.
    const char16_t lone[] = {u'a', char16_t(0xD800), u'b'};
    unnamed->set_name(ostrac::String::CreateUtf16(lone, 3));
    // 0xD800 is 1101 100000 000000 in bits, which the three-byte pattern turns into ED A0 80. The
    // literal is split before "b" because b is a hex digit and would otherwise be read as part of
    // the \x80 escape.
    EXPECT_EQ("a\xED\xA0\x80"
              "b",
              std::string(NativeOf<Moxel::GameObject>(unnamed.Get())->GetName()));
    // The five bytes (one, three and one) turn back into three UTF-16 units, so the surrogate
    // survives the round trip.
    EXPECT_EQ(3, unnamed->name()->GetLength());
}

TEST_F(ObjectBindings, HideFlagsReachTheNativeObject)
{
    Ref<GameObject> hidden = Create("Hidden");
    hidden->set_hideFlags(MoxelEngine::HideFlags::HideAndDontSave);
    // The flag is compared by number, so the script enum and the native flags must keep the same
    // bit values.
    EXPECT_EQ(static_cast<uint32_t>(MoxelEngine::HideFlags::HideAndDontSave),
              NativeOf<Moxel::GameObject>(hidden.Get())->GetHideFlags());
}
}  // namespace
