// Script arrays and lists: creation, element access as scripts and the
// engine use it, reference counting of elements, and the list's shape.
#include <gtest/gtest.h>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "TestScriptClasses.h"
#include "ThrownClass.h"

namespace
{
using ostrac::Array;
using ostrac::ArrayBase;
using ostrac::ClassOf;
using ostrac::Ref;

// The throwing cases matter as much as the values: index 4 of 4 and index -1 must raise before
// anything is written, and a view without an array raises a null reference instead of an index
// error.
TEST(ScriptArray, TypedArraysStartZeroedAndCheckTheirBounds)
{
    Array<float> values = Array<float>::Create(4);
    ASSERT_TRUE(values);
    EXPECT_EQ(4, values.Length());
    EXPECT_EQ(ClassOf<float>(), values.GetObject()->GetElementClass());
    for (float value : values)
        EXPECT_EQ(0.0f, value);
    values[3] = 2.5f;
    // Reads through the untyped object what was written through the typed view, which shows that
    // both use the same storage.
    EXPECT_EQ(2.5f, *static_cast<float*>(values.GetObject()->GetElementAddress(3)));

    EXPECT_EQ(ClassOf<ostrac::IndexOutOfRangeException>(), ThrownClass([&] { values[4] = 1.0f; }));
    EXPECT_EQ(ClassOf<ostrac::IndexOutOfRangeException>(), ThrownClass([&] { values[-1] = 1.0f; }));
    // A default-constructed view refers to no array, which differs from an array of length 0.
    Array<float> none;
    EXPECT_EQ(ClassOf<ostrac::NullReferenceException>(), ThrownClass([&] { return none.Length(); }));
}

TEST(ScriptArray, InvalidLengthsAndClassesGiveNoArray)
{
    // Failed creation writes to the log. Capturing keeps it out of the test output and lets the
    // message be checked.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ArrayBase::Create(ClassOf<int32_t>(), -1));
    EXPECT_FALSE(ArrayBase::Create(nullptr, 1));
    // INT32_MAX doubles would take 2147483647 * 8 bytes, close to 16 GiB and beyond a 32-bit byte
    // count.
    EXPECT_FALSE(ArrayBase::Create(ClassOf<double>(), INT32_MAX));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Cannot create a script array"));
    // Zero is a valid length: the result is a real array, unlike the empty reference for -1.
    Ref<ArrayBase> empty = ArrayBase::Create(ClassOf<int32_t>(), 0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(0, empty->GetLength());
}

TEST(ScriptArray, ReferenceElementsAreCountedAndTypeChecked)
{
    Ref<testscripts::Texture> texture = ostrac::New<testscripts::Texture>();
    Ref<ostrac::String> text = ostrac::String::Create("not a texture");
    Ref<ArrayBase> textures = ArrayBase::Create(ClassOf<testscripts::EngineObject>(), 2);

    // A Texture goes into an array of EngineObject, as a subclass fits its base. The count becomes
    // 2: the local reference and the element.
    EXPECT_TRUE(textures->SetReference(1, texture.Get()));
    EXPECT_EQ(2, ostrac::GetObjectReferenceCount(texture.Get()));
    EXPECT_EQ(texture.Get(), textures->GetReference(1));
    EXPECT_EQ(nullptr, textures->GetReference(0));

    testing::internal::CaptureStdout();
    // Untyped access reports failure by its result instead of throwing. The wrong class, index 2
    // of 2 and index -1 are refused, and slot 0 stays null.
    EXPECT_FALSE(textures->SetReference(0, text.Get()));
    EXPECT_FALSE(textures->SetReference(2, texture.Get()));
    EXPECT_EQ(nullptr, textures->GetReference(-1));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(nullptr, textures->GetReference(0));

    // This was the last reference to the array, so its elements are released with it and the local
    // one remains.
    textures = nullptr;
    EXPECT_EQ(1, ostrac::GetObjectReferenceCount(texture.Get()));
}

// A base-class view is refused even though the elements would read correctly, because through it
// some other EngineObject could be written into an array of Texture.
TEST(ScriptArray, TypedViewsNeedTheExactElementClass)
{
    Ref<ArrayBase> textures = ArrayBase::Create(ClassOf<testscripts::Texture>(), 1);
    EXPECT_TRUE(Array<Ref<testscripts::Texture>>::FromObject(textures.Get()));
    EXPECT_FALSE(Array<Ref<testscripts::EngineObject>>::FromObject(textures.Get()));
    EXPECT_FALSE(Array<int32_t>::FromObject(textures.Get()));
    EXPECT_FALSE(Array<int32_t>::FromObject(nullptr));

    Array<Ref<testscripts::Texture>> typed = Array<Ref<testscripts::Texture>>::FromObject(textures.Get());
    typed[0] = ostrac::New<testscripts::Texture>();
    EXPECT_EQ(typed[0].Get(), textures->GetReference(0));
}

// Engine code may find the items by position, so "_items" has to stay at index 1 of the declared
// fields. The raw field values are then checked against the list's own behaviour.
TEST(ScriptList, ItemsArrayIsTheSecondFieldAndSizeCountsItems)
{
    ostrac::Class* listClass = ClassOf<ostrac::List<int32_t>>();
    auto fields = listClass->GetFields();
    ASSERT_GE(fields.size(), 3u);
    ostrac::Field* items = fields[1];
    EXPECT_STREQ("_items", items->GetName());
    EXPECT_EQ(ClassOf<int32_t>()->GetArrayClass(), items->GetType()->klass);
    ostrac::Field* size = listClass->FindField("_size");
    ostrac::Field* version = listClass->FindField("_version");
    ASSERT_NE(nullptr, size);
    ASSERT_NE(nullptr, version);

    Ref<ostrac::List<int32_t>> list = ostrac::List<int32_t>::Create();
    // Five additions and one removal make version 6, as it counts changes, while size ends at 4.
    for (int32_t i = 0; i < 5; ++i)
        list->Add(i * 10);
    list->RemoveAt(0);

    int32_t count = 0;
    int32_t changes = 0;
    ostrac::Object* array = nullptr;
    size->GetValue(list.Get(), &count);
    version->GetValue(list.Get(), &changes);
    items->GetValue(list.Get(), &array);
    EXPECT_EQ(4, count);
    EXPECT_EQ(6, changes);
    Array<int32_t> itemArray = Array<int32_t>::FromObject(array);
    ASSERT_TRUE(itemArray);
    EXPECT_GE(itemArray.Length(), 4);
    // Removing the first of 0, 10, 20, 30, 40 moves the rest down one slot. The freed slot 4 is
    // reset to 0 and keeps no stale 40.
    EXPECT_EQ(10, itemArray[0]);
    EXPECT_EQ(40, itemArray[3]);
    EXPECT_EQ(0, itemArray[4]);

    // Slot 4 exists in the item array but lies past the count, so the list must check against its
    // size, not its capacity. Its exception also differs from the array's.
    EXPECT_EQ(ClassOf<ostrac::ArgumentOutOfRangeException>(), ThrownClass([&] { return (*list)[4]; }));
    list->Clear();
    EXPECT_EQ(0, list->Count());
}

TEST(ScriptList, ReferenceItemsAreReleasedWhenRemoved)
{
    Ref<testscripts::Texture> texture = ostrac::New<testscripts::Texture>();
    Ref<ostrac::List<Ref<testscripts::Texture>>> list = ostrac::List<Ref<testscripts::Texture>>::Create();
    for (int32_t i = 0; i < 6; ++i)
        list->Add(texture);
    // Six items and the local reference. If the item array grows on the way, moving the items must
    // not change the count.
    EXPECT_EQ(7, ostrac::GetObjectReferenceCount(texture.Get()));
    list->RemoveAt(2);
    EXPECT_EQ(6, ostrac::GetObjectReferenceCount(texture.Get()));
    list = nullptr;
    EXPECT_EQ(1, ostrac::GetObjectReferenceCount(texture.Get()));
}

// A list item holds one reference whether the list is of counted or borrowed
// pointers, and whether script code or engine code wrote it.
template <class Item> class ScriptListOfReferences : public testing::Test
{
};
using ReferenceItemKinds = testing::Types<Ref<testscripts::Texture>, testscripts::Texture*>;
// Runs the same test for a counted and for a bare pointer type. With the bare one the compiler
// does no counting, so the list has to.
TYPED_TEST_SUITE(ScriptListOfReferences, ReferenceItemKinds);

TYPED_TEST(ScriptListOfReferences, EachItemHoldsOneReference)
{
    using ListType = ostrac::List<TypeParam>;
    Ref<testscripts::Texture> texture = ostrac::New<testscripts::Texture>();
    auto references = [&] {
        return ostrac::GetObjectReferenceCount(texture.Get());
    };
    // The capacity provides an item array with free slots before the first Add, so the
    // engine-style write below has somewhere to go.
    Ref<ListType> list = ListType::Create(4);

    // Engine code fills a list through its fields, as GetComponents does.
    ostrac::Object* items = nullptr;
    ClassOf<ListType>()->FindField("_items")->GetValue(list.Get(), &items);
    ASSERT_NE(nullptr, items);
    ASSERT_TRUE(static_cast<ArrayBase*>(items)->SetReference(0, texture.Get()));
    // Writing the item doesn't change the size. Without this step the list would still count as
    // empty and the next Add would use slot 0 again.
    const int32_t engineCount = 1;
    ClassOf<ListType>()->FindField("_size")->SetValue(list.Get(), &engineCount);
    EXPECT_EQ(2, references());

    list->Add(texture.Get());
    list->Add(texture.Get());
    // One local reference, one item set through the array and two added ones. Assigning the same
    // texture over item 1 then releases one and takes one, so the count stays at 4.
    EXPECT_EQ(4, references());
    (*list)[1] = texture.Get();
    EXPECT_EQ(4, references());
    list->RemoveAt(0);
    EXPECT_EQ(3, references());
    list->Clear();
    EXPECT_EQ(1, references());
    // Filling the list again after Clear checks that dropping a reused list still releases its
    // items.
    list->Add(texture.Get());
    list = nullptr;
    EXPECT_EQ(1, references());
}
} // namespace
