// Strings, arrays, boxes, GC handles and the liveness walk through the glue.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Tests/Support/LogCapture.h"
#include "EngineScriptStandIns.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Objects/ScriptingWrapper.h"

namespace holders
{
// A script that holds engine objects in a field and in an array field.
class Holder : public ostrac::Object
{
public:
    ostrac::Ref<standins::EngineObject> target;
    ostrac::Array<ostrac::Ref<standins::EngineObject>> more;
};
}  // namespace holders

// Both fields are listed for the runtime. The liveness test puts one engine object behind each of
// them.
OSTRAC_GAME_CLASS(holders::Holder, ostrac::Object) { OSTRAC_FIELDS(target, more); }

namespace
{
TEST(ScriptingStrings, RoundTripUtf8AndUtf16WithLoneSurrogatesKept)
{
    struct Case
    {
        std::u16string units;
        std::string utf8;
    };
    // Units and bytes differ in number: the emoji is two UTF-16 units and four bytes. A lone
    // surrogate is written as three bytes like any other unit of its size, so 0xD800 becomes ED A0
    // 80 and is not replaced. The literal is split before the "a" because a hex escape would take
    // that letter in as another digit.
    const Case cases[] = {
        {u"", ""},
        {u"Moxel", "Moxel"},
        {u"\u00e9t\u00e9", "\xc3\xa9t\xc3\xa9"},
        {u"\U0001F600", "\xf0\x9f\x98\x80"},
        {std::u16string(1, char16_t(0xD800)) + u"a", "\xed\xa0\x80" "a"},
        {u"b" + std::u16string(1, char16_t(0xDC00)), "b\xed\xb0\x80"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.utf8);
        ostrac::Ref<ostrac::String> fromUnits =
            ostrac::String::CreateUtf16(c.units.data(), static_cast<int32_t>(c.units.size()));
        EXPECT_EQ(c.utf8, ScriptingStringToUTF8(fromUnits.Get()));
        ostrac::Ref<ostrac::String> fromUtf8 = CreateScriptingStringWithLength(c.utf8.data(), c.utf8.size());
        ASSERT_TRUE(fromUtf8);
        // Built from the pointer and the length, so the comparison covers the whole string and
        // does not depend on a terminator.
        EXPECT_EQ(c.units, std::u16string(fromUtf8->GetChars(), static_cast<size_t>(fromUtf8->GetLength())));
    }
}

TEST(ScriptingStrings, NullIsDistinctFromEmpty)
{
    EXPECT_FALSE(CreateScriptingString(nullptr));
    ostrac::Ref<ostrac::String> empty = CreateScriptingString("");
    ASSERT_TRUE(empty);
    // Converted to std::string, null and empty look the same. Code that must tell them apart has
    // to ask IsNull first, as the argument wrapper below allows.
    EXPECT_EQ("", ScriptingStringToUTF8(nullptr));
    EXPECT_TRUE(ICallString{nullptr}.IsNull());
    ICallString argument{empty.Get()};
    EXPECT_FALSE(argument.IsNull());
    EXPECT_EQ("", argument.ToStdString());
    // A zero in the middle counts as a character when the length is given. Both sides pass 3, as
    // without it the text would end after "a".
    EXPECT_EQ(std::string("a\0b", 3), ScriptingStringToUTF8(CreateScriptingStringWithLength("a\0b", 3).Get()));
}

TEST(ScriptingArrays, ElementsSitThirtyTwoBytesInAndReferenceAccessIsChecked)
{
    LogCapture console{LogCaptureHooks::kConsole};
    ScriptingClassPtr elementClass = ostrac::ClassOf<standins::EngineObject>();
    ostrac::Ref<ostrac::ArrayBase> array = CreateScriptingArray(elementClass, 3);
    ASSERT_TRUE(array);
    EXPECT_EQ(3, ScriptingArrayGetLength(array.Get()));
    // Element 2 of 8-byte references lies 32 + 16 = 48 bytes after the start of the array object.
    EXPECT_EQ(reinterpret_cast<char*>(array.Get()) + 32 + 8 * 2, ScriptingArrayElementAddress(array.Get(), 2, 8));
    EXPECT_EQ(array->GetClass(), ScriptingArrayClassFromElementClass(elementClass, 1));
    // Just arrays of rank 1 have a class here, so asking for rank 2 gives null.
    EXPECT_EQ(nullptr, ScriptingArrayClassFromElementClass(elementClass, 2));
    EXPECT_EQ(8, ScriptingArrayClassGetElementSize(array->GetClass()));
    EXPECT_EQ(array.Get(), ScriptingObjectToArray(array.Get()));

    ScriptingObjectRef element = ScriptingInstantiateObject(elementClass);
    SetScriptingArrayElementPtr(array.Get(), 1, element.Get());
    EXPECT_EQ(element.Get(), GetScriptingArrayElementPtr(array.Get(), 1));
    // Index 3 is one past the end of three elements. The write has to be dropped, and a read at -1
    // gives null, without touching memory outside the array.
    SetScriptingArrayElementPtr(array.Get(), 3, element.Get());
    EXPECT_EQ(nullptr, GetScriptingArrayElementPtr(array.Get(), -1));
    ostrac::Ref<ostrac::String> text = CreateScriptingString("not an engine object");
    // A string is not an engine object, so the store is refused and slot 0 keeps the null it was
    // created with.
    SetScriptingArrayElementPtr(array.Get(), 0, text.Get());
    EXPECT_EQ(nullptr, GetScriptingArrayElementPtr(array.Get(), 0));
    EXPECT_EQ(nullptr, ScriptingObjectToArray(text.Get()));
}

TEST(ScriptingBoxes, ValuesAreBoxedSixteenBytesInAndReferencesPassThrough)
{
    int32_t value = 42;
    ScriptingObjectRef boxed = ScriptingBoxValue(ostrac::ClassOf<int32_t>(), &value);
    ASSERT_TRUE(boxed);
    EXPECT_EQ(reinterpret_cast<char*>(boxed.Get()) + 16, ScriptingUnboxValue(boxed.Get()));
    EXPECT_EQ(42, *static_cast<int32_t*>(ScriptingUnboxValue(boxed.Get())));
    ostrac::Ref<ostrac::String> text = CreateScriptingString("x");
    ostrac::Object* reference = text.Get();
    // For a reference type the argument is the address of the reference, not of the object. The
    // result is the very same object, with no box around it.
    EXPECT_EQ(text.Get(), ScriptingBoxValue(ostrac::ClassOf<ostrac::String>(), &reference).Get());
}

TEST(ScriptingGCHandles, AHandleKeepsItsTargetUntilFreed)
{
    ScriptingObjectRef object = ScriptingInstantiateObject(ostrac::ClassOf<standins::EngineObject>());
    // Kept for comparing addresses after the reference is dropped, and holds nothing alive itself.
    ostrac::Object* raw = object.Get();
    uint32_t handle = ScriptingGCHandleNew(ToEngineWrapper(raw));
    ASSERT_NE(0u, handle);
    // From here the handle alone keeps the object alive, so getting the target back proves that it
    // does.
    object = nullptr;
    EXPECT_EQ(raw, ScriptingGCHandleGetTarget(handle).Get());
    ScriptingGCHandleFree(handle);
    EXPECT_FALSE(ScriptingGCHandleGetTarget(handle));
    // Handle 0 stands for no handle: it has no target, and it is what a request for a null object
    // returns.
    EXPECT_FALSE(ScriptingGCHandleGetTarget(0));
    EXPECT_EQ(0u, ScriptingGCHandleNew(nullptr));
}

// Callback of the walk. It appends to the vector passed as user data, so it gives the same result
// whether objects arrive in one batch or in several.
void Collect(ostrac::Object** objects, int32_t count, void* userData)
{
    auto* reached = static_cast<std::vector<ostrac::Object*>*>(userData);
    reached->insert(reached->end(), objects, objects + count);
}

TEST(ScriptingLiveness, TheWalkFindsEngineObjectsHeldByScriptFields)
{
    ScriptingClassPtr engineObject = ostrac::ClassOf<standins::EngineObject>();
    ostrac::Ref<holders::Holder> holder = ostrac::New<holders::Holder>();
    holder->target = ostrac::New<standins::Transform>();
    holder->more = ostrac::Array<ostrac::Ref<standins::EngineObject>>::Create(2);
    // Element 0 stays null, so the walk also has to pass over an empty slot.
    holder->more[1] = ostrac::New<standins::Component>();
    // An engine object that the holder does not refer to. The walk must not report it merely
    // because it is alive.
    ScriptingObjectRef unreached = ScriptingInstantiateObject(engineObject);

    std::vector<ostrac::Object*> reached;
    // The class is the filter: objects derived from it are reported, while the holder and its
    // array are walked through but left out. The vector has to stay in place until the walk has
    // ended.
    ScriptingLivenessState* state = ScriptingLivenessBegin(engineObject, 1, &Collect, &reached);
    ScriptingLivenessFromRoot(holder.Get(), state);
    ScriptingLivenessFromStatics(state);
    ScriptingLivenessEnd(state);
    // One object from the field and one from the array. A third would mean that the unreferenced
    // object, the holder or the array had been reported too.
    ASSERT_EQ(2u, reached.size());
    EXPECT_NE(reached.end(), std::find(reached.begin(), reached.end(), holder->target.Get()));
    EXPECT_NE(reached.end(), std::find(reached.begin(), reached.end(), holder->more[1].Get()));
}
}  // namespace
