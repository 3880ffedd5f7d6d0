// The binding rules every binding group shares: arrays
// read in place only with their expected element class, released native
// structures, array results of exactly the objects given, objects made for
// script constructors, and the cut of long exception messages.
#include <gtest/gtest.h>

#include <string>

#include "BindingTestFixture.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/Transform.h"

using ostrac::Ref;

namespace
{
// Adds nothing to the binding fixture; the name only groups the convention tests. Each test starts
// with its own fixture, so no test sees another's objects.
class BindingConventions : public BindingTest
{
};

TEST_F(BindingConventions, AnArrayIsReadInPlaceOnlyWithItsExpectedElementClass)
{
    // The last element is written through the array's own indexer, so the span can be compared
    // with the array both by address and by value.
    ostrac::Array<float> floats = ostrac::Array<float>::Create(3);
    floats[2] = 7.5f;
    // Declared outside the lambda so that it survives the call. A span owns nothing, so floats has
    // to stay alive for as long as read is used.
    std::span<float> read;
    EXPECT_EQ(kNothingRaised,
              RaisedBy([&] { read = ScriptingArrayInPlace<float>(floats.GetObject(), ostrac::ClassOf<float>()); }));
    ASSERT_EQ(3u, read.size());
    // Equal addresses show that the span views the array's own storage; a copy would pass the
    // value check that follows but not this one.
    EXPECT_EQ(&floats[0], read.data());
    EXPECT_EQ(7.5f, read[2]);

    // An int array passed where floats are expected, and a byte array where
    // four-byte elements are: both refused before anything is read.
    ostrac::Array<int32_t> ints = ostrac::Array<int32_t>::Create(3);
    // Twelve bytes take as much room as three int32_t, so the refusal has to come from the element
    // class and not from a size that does not fit.
    ostrac::Array<uint8_t> bytes = ostrac::Array<uint8_t>::Create(12);
    const RaisedException mismatch =
        RaisedBy([&] { ScriptingArrayInPlace<float>(ints.GetObject(), ostrac::ClassOf<float>()); });
    EXPECT_EQ("System.ArgumentException", mismatch.className);
    // The message names the class that was passed first and the expected one second, both by their
    // script names.
    EXPECT_EQ("An array of Int32 was passed where an array of Single is expected.", mismatch.message);
    EXPECT_EQ(
        "System.ArgumentException",
        RaisedBy([&] { ScriptingArrayInPlace<int32_t>(bytes.GetObject(), ostrac::ClassOf<int32_t>()); }).className);
    // A null array is not an error here: it reads as an empty span and nothing is raised.
    EXPECT_TRUE(ScriptingArrayInPlace<float>(nullptr, ostrac::ClassOf<float>()).empty());
}

TEST_F(BindingConventions, AReleasedNativeStructureRaisesGetRefUnlessTheNeutralFormIsAsked)
{
    // A script object whose m_Ptr was never set stands in for one whose native structure is gone.
    Ref<MoxelEngine::Coroutine> released = ostrac::New<MoxelEngine::Coroutine>();
    const RaisedException getRef{"System.NullReferenceException", "GetRef"};
    EXPECT_EQ(getRef, RaisedBy([&] { ScriptingOwnerToStructure<int>(released.Get()); }));
    // A null owner raises the same exception as an owner without a structure, so callers cannot
    // tell the two apart by what is raised.
    EXPECT_EQ(getRef, RaisedBy([] { ScriptingOwnerToStructure<int>(nullptr); }));
    EXPECT_EQ(nullptr, ScriptingOwnerToOptionalStructure(released.Get()));

    // The structure's type does not matter to the rule, so the address of a plain int is enough to
    // show that m_Ptr is what comes back.
    int structure = 5;
    released->m_Ptr = &structure;
    EXPECT_EQ(&structure, &ScriptingOwnerToStructure<int>(released.Get()));
    // m_Ptr holds the address of a local variable, so it is cleared before the script object is
    // let go.
    released->m_Ptr = nullptr;
}

TEST_F(BindingConventions, AnArrayResultHoldsExactlyTheObjectsInTheirOrder)
{
    Moxel::GameObject& first = MakeGameObject("First");
    Moxel::GameObject& second = MakeGameObject("Second");
    // Listed in the reverse of their creation, so a result put in creation order would fail the
    // index checks below.
    Object* const objects[] = {&second, &first};
    ScriptingArrayRef array = CreateScriptingArrayOfObjects(objects, Moxel::GameObject::kClassID);
    ASSERT_NE(nullptr, array.Get());
    ASSERT_EQ(2, array->GetLength());
    EXPECT_EQ(second.GetInstanceID(), ScriptingObjectToInstanceID(array->GetReference(0)));
    EXPECT_EQ(first.GetInstanceID(), ScriptingObjectToInstanceID(array->GetReference(1)));
    // No objects still give an array, of length 0, and not null; the result is dereferenced
    // without a check.
    EXPECT_EQ(0, CreateScriptingArrayOfObjects(std::span<Object* const>(), Moxel::GameObject::kClassID)->GetLength());

    // For a class ID with no script class there is no element type to make an array of: the result
    // is null and at least one report is left.
    constexpr int kClassWithoutScriptClass = 999;
    EXPECT_EQ(nullptr, CreateScriptingArrayOfObjects(objects, kClassWithoutScriptClass).Get());
    EXPECT_FALSE(Reports().empty());
}

TEST_F(BindingConventions, AnObjectMadeForAScriptConstructorIsBoundToIt)
{
    // The script object comes first, as when a script runs a constructor, and the native one is
    // then made to fit it.
    Ref<MoxelEngine::GameObject> managed = ostrac::New<MoxelEngine::GameObject>();
    // Set by the callback only if the native object already has a non-zero instance ID at that
    // point, so setup code can rely on the ID.
    bool setUp = false;
    Moxel::GameObject& native = CreateNativeForScripting<Moxel::GameObject>(
        managed.Get(), [&](Moxel::GameObject& made) { setUp = made.GetInstanceID() != 0; });

    EXPECT_TRUE(setUp);
    // The link is checked both ways: the script object points at the native one and shares its ID,
    // the native one's wrapper is this same script object and not a second one, and the ID leads
    // back to the native.
    EXPECT_EQ(&native, managed->GetCachedPtr());
    EXPECT_EQ(native.GetInstanceID(), managed->GetInstanceID());
    EXPECT_EQ(managed.Get(), GetScriptingWrapper(&native).Get());
    EXPECT_EQ(&native, Object::IDToPointer(native.GetInstanceID()));
    // This object was not made through the fixture's Create, so its ID is not in the fixture's
    // list and the test destroys it itself.
    DestroySingleObject(&native);
}

TEST_F(BindingConventions, ExceptionMessagesAreCutToTheirBuffer)
{
    // Twice the buffer size, so the argument alone overflows it whatever the text around it.
    const std::string longName(kScriptingExceptionMessageSize * 2, 'x');
    const RaisedException raised = RaisedBy([&] { RaiseEngineException("Tag: %s is not defined.", longName.c_str()); });
    // One character of the buffer goes to the terminating null, which leaves the size minus one
    // for text.
    EXPECT_EQ(static_cast<size_t>(kScriptingExceptionMessageSize - 1), raised.message.size());
    EXPECT_EQ("Tag: xxx", raised.message.substr(0, 8));
}

TEST_F(BindingConventions, ScriptObjectsOfAnotherNativeClassReadAsNone)
{
    Moxel::GameObject& holder = MakeGameObject("Holder");
    ScriptingObjectRef wrapper = GetScriptingWrapper(&holder);
    EXPECT_EQ(&holder, ScriptingObjectToOptionalNative<Moxel::GameObject>(wrapper.Get()));
    // The wrapper is alive but its native is a GameObject: the optional form answers null, while
    // the strict form below raises a null reference with an empty message.
    EXPECT_EQ(nullptr, ScriptingObjectToOptionalNative<::Transform>(wrapper.Get()));
    EXPECT_EQ(kNullReference, RaisedBy([&] { ScriptingObjectToNative<::Transform>(wrapper.Get()); }));
    // Reading the ID involves no class check, so it works for whatever the wrapper stands for, and
    // null reads as 0.
    EXPECT_EQ(holder.GetInstanceID(), ScriptingObjectToInstanceID(wrapper.Get()));
    EXPECT_EQ(0, ScriptingObjectToInstanceID(nullptr));
}

// A native of exactly the asked class and one of a class derived from it
// both read as that class; a derived class asked of its base's native does not.
TEST_F(BindingConventions, ScriptObjectsOfTheClassOrADerivedOneReadAsIt)
{
    ::Transform* plain = MakeGameObject("Plain").QueryTransform();
    // Naming RectTransform gives this game object a transform of the derived class, where the
    // plain one has the base class.
    Moxel::GameObject& panel = CreateGameObject("Panel", "RectTransform", nullptr);
    ::Transform* rect = panel.QueryTransform();
    ScriptingObjectRef plainWrapper = GetScriptingWrapper(plain);
    ScriptingObjectRef rectWrapper = GetScriptingWrapper(rect);
    EXPECT_EQ(plain, ScriptingObjectToOptionalNative<::Transform>(plainWrapper.Get()));
    EXPECT_EQ(rect, ScriptingObjectToOptionalNative<::Transform>(rectWrapper.Get()));
    EXPECT_EQ(rect, ScriptingObjectToOptionalNative<UI::RectTransform>(rectWrapper.Get()));
    EXPECT_EQ(nullptr, ScriptingObjectToOptionalNative<UI::RectTransform>(plainWrapper.Get()));
    // Made with CreateGameObject directly, so the test removes it itself.
    DestroyObjectWithChecks(&panel, false);
}
}  // namespace
