// The non-generic collections: keys equal by text or by boxed value, the
// refusals of Add and of an index out of range, and enumeration through
// the methods the engine finds by name.
#include <gtest/gtest.h>

#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Collections.h"
#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/String.h"
#include "ThrownClass.h"

namespace
{
using ostrac::ClassOf;
using ostrac::Ref;

// T alone picks the class of the box, so Boxed<int32_t>(7) and Boxed<int64_t>(7) hold the same
// number under different classes.
template <class T>
Ref<ostrac::Object> Boxed(T value)
{
    return ostrac::BoxValue(ClassOf<T>(), &value);
}

Ref<ostrac::Object> Text(const char* text) { return ostrac::String::Create(text); }

// What a method found by name on the object returns, unboxed; what it
// throws goes on to the caller.
template <class T>
T CallByName(ostrac::Object* target, const char* name)
{
    ostrac::Method* method = target->GetClass()->FindMethod(name, 0, ostrac::kMethodSearchInstanceOnly);
    EXPECT_NE(nullptr, method) << name;
    Ref<ostrac::Exception> exception;
    // Invoke hands back what the method threw through the last argument; rethrowing it below lets
    // a caller wrap CallByName in ThrownClass.
    Ref<ostrac::Object> result = ostrac::Invoke(method, target, nullptr, 0, &exception);
    if (exception)
        ostrac::Throw(exception);
    // With T as Ref<Object> the result goes back as it came, so a boxed value stays boxed. For any
    // other T the box is read as exactly a T, so T must match the method's return type, such as
    // int32_t for get_Count.
    if constexpr (std::is_same_v<T, Ref<ostrac::Object>>)
        return result;
    else
        return *static_cast<T*>(ostrac::UnboxValue(result.Get()));
}

TEST(ScriptHashtable, KeysAreEqualByTextOrBoxedValueAndOtherwiseByIdentity)
{
    Ref<ostrac::Hashtable> table = ostrac::Hashtable::Create();
    table->Add(Text("key"), Text("text"));
    table->Add(Boxed<int32_t>(7), Text("seven"));
    // Not a duplicate of the int32_t 7 above: boxed keys match only when class and value both
    // agree, so this Add succeeds.
    table->Add(Boxed<int64_t>(7), Text("long seven"));
    // The lookup key comes from a separate Text call, so the match rests on the characters.
    EXPECT_EQ("text", ostrac::StringToUtf8(static_cast<ostrac::String*>(table->get_Item(Text("key").Get()).Get())));
    EXPECT_EQ("seven", ostrac::StringToUtf8(static_cast<ostrac::String*>(table->get_Item(Boxed<int32_t>(7).Get()).Get())));
    // A missing key reads as null and throws nothing.
    EXPECT_EQ(nullptr, table->get_Item(Text("other").Get()).Get());

    EXPECT_EQ(ClassOf<ostrac::ArgumentException>(), ThrownClass([&] { table->Add(Text("key"), nullptr); }));
    EXPECT_EQ(ClassOf<ostrac::ArgumentNullException>(), ThrownClass([&] { table->Add(nullptr, Text("x")); }));
    // The two refused Adds left the three entries as they were.
    EXPECT_EQ(3, table->get_Count());
}

TEST(ScriptHashtable, EnumeratesItsEntriesInTheOrderTheyWereAdded)
{
    Ref<ostrac::Hashtable> table = ostrac::Hashtable::Create();
    // "b" goes in before "a" so that insertion order, 2 then 1, differs from key order, 1 then 2.
    table->Add(Text("b"), Boxed<int32_t>(2));
    table->Add(Text("a"), Boxed<int32_t>(1));
    Ref<ostrac::Object> enumerator = CallByName<Ref<ostrac::Object>>(table.Get(), "GetEnumerator");
    EXPECT_TRUE(enumerator->GetClass()->IsSubclassOf(ClassOf<ostrac::IDictionaryEnumerator>()));
    // Must run before the first MoveNext, while the enumerator stands on no entry.
    EXPECT_EQ(ClassOf<ostrac::InvalidOperationException>(),
              ThrownClass([&] { CallByName<Ref<ostrac::Object>>(enumerator.Get(), "get_Key"); }));
    std::vector<int32_t> values;
    while (CallByName<bool>(enumerator.Get(), "MoveNext"))
        values.push_back(CallByName<int32_t>(enumerator.Get(), "get_Value"));
    EXPECT_EQ((std::vector<int32_t>{2, 1}), values);
}

TEST(ScriptArrayList, AddsCountsIndexesAndEnumerates)
{
    Ref<ostrac::ArrayList> list = ostrac::ArrayList::Create();
    EXPECT_EQ(0, list->Add(Boxed<int32_t>(4)));
    // Null is an ordinary item: it takes index 1 and counts towards the 2 below.
    EXPECT_EQ(1, list->Add(nullptr));
    EXPECT_EQ(2, CallByName<int32_t>(list.Get(), "get_Count"));
    EXPECT_EQ(nullptr, list->get_Item(1).Get());
    // With two items the valid indexes are 0 and 1, so 2 and -1 are the nearest misses on either
    // side.
    EXPECT_EQ(ClassOf<ostrac::ArgumentOutOfRangeException>(), ThrownClass([&] { list->get_Item(2); }));
    EXPECT_EQ(ClassOf<ostrac::ArgumentOutOfRangeException>(), ThrownClass([&] { list->get_Item(-1); }));

    Ref<ostrac::Object> enumerator = CallByName<Ref<ostrac::Object>>(list.Get(), "GetEnumerator");
    EXPECT_TRUE(CallByName<bool>(enumerator.Get(), "MoveNext"));
    // get_Current is asked for as an object, so CallByName leaves the box and the test unboxes it
    // here.
    EXPECT_EQ(4, *static_cast<int32_t*>(
                     ostrac::UnboxValue(CallByName<Ref<ostrac::Object>>(enumerator.Get(), "get_Current").Get())));
    // This step lands on the null item, which does not end the enumeration; the third MoveNext
    // does.
    EXPECT_TRUE(CallByName<bool>(enumerator.Get(), "MoveNext"));
    EXPECT_FALSE(CallByName<bool>(enumerator.Get(), "MoveNext"));
    EXPECT_TRUE(list->GetClass()->IsSubclassOf(ClassOf<ostrac::IList>()));
}

// A stored empty list reads back over an items array of length 0.
TEST(ScriptList, AListOverAnEmptyItemsArrayGrowsOnItsFirstAdd)
{
    const Ref<ostrac::List<int32_t>> list = ostrac::List<int32_t>::Create();
    const ostrac::Array<int32_t> empty = ostrac::Array<int32_t>::Create(0);
    const ostrac::Object* items = empty.GetObject();
    const ostrac::Field* field = list->GetClass()->FindField("_items");
    ASSERT_NE(nullptr, field);
    // SetValue gets the address of the variable holding the array reference. From here the list
    // has capacity 0, where growth by doubling alone would stay at 0.
    field->SetValue(list.Get(), &items);
    list->Add(7);
    // Stops the test if the Add stored nothing, since the next line reads element 0.
    ASSERT_EQ(1, list->Count());
    EXPECT_EQ(7, (*list)[0]);
}
}  // namespace
