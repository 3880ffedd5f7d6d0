// Script fields through the six transfer kinds, on fixture classes of the
// game assembly with the engine assembly's stand-ins.
#include "Runtime/Mono/Serialization/TransferScriptFields.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingThreadAttachment.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommandCache.h"
#include "Runtime/Mono/Serialization/ScriptFieldSelection.h"
#include "Runtime/Mono/Serialization/ScriptManagedAccess.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "ScriptFieldFixtures.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"
#include "Tests/Support/AppendedBytes.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using namespace fieldfixtures;
using ostrac::ClassOf;

template <class Script>
Ref<Script> NewScript()
{
    return ostrac::New<Script>();
}

template <class Script>
std::vector<uint8_t> WriteFields(Script& script)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(writer);
    TransferScriptFields(transfer, &script, ClassOf<Script>(), nullptr);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Reads the bytes into the script; the position reached.
template <bool kSwap, class Script>
size_t ReadFields(Script& script, const std::vector<uint8_t>& stored, bool* outOfBounds = nullptr)
{
    DynamicArray<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    MemoryCacheReader reader(bytes);
    StreamedBinaryRead<kSwap> transfer(0, kMemBaseObjectId);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    TransferScriptFields(transfer, &script, ClassOf<Script>(), nullptr);
    if (outOfBounds != nullptr)
        *outOfBounds = transfer.GetCachedReader().IsOutOfBounds();
    return transfer.GetCachedReader().End();
}

void Pad(std::vector<uint8_t>& bytes)
{
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

class ScriptFieldTransfer : public testing::Test
{
protected:
    LogCapture log{LogCaptureHooks::kConsole};
    LoadedMonoManager manager{{"MoxelEngine.dll", "Game.dll"}};
};

TEST_F(ScriptFieldTransfer, WriteThenReadRestoresEveryKindOfField)
{
    Ref<AllFields> source = NewScript<AllFields>();
    source->flag = true;
    source->tiny = -7;
    source->byte = 200;
    source->shortValue = -1234;
    source->ushortValue = 60000;
    source->letter = u'\u00e9';
    source->number = -123456;
    source->unsignedNumber = 4000000000u;
    source->bigNumber = -5000000000LL;
    source->unsignedBig = 18000000000000000000ULL;
    source->ratio = 1.5f;
    source->precise = 2.25;
    source->text = String::Create("héllo");
    source->position.x = 3.0f;
    source->uv.y = 4.0f;
    source->tangent.w = 5.0f;
    source->area.height = 6.0f;
    source->rotation.w = 1.0f;
    source->box.extents.z = 7.0f;
    source->color.g = 0.25f;
    source->offset = static_cast<fieldstandins::RectOffset*>(
        CreateConstructedScriptObject(ClassOf<fieldstandins::RectOffset>()).Get());
    source->offset->Value().bottom = 12;
    source->gradient = static_cast<fieldstandins::Gradient*>(
        CreateConstructedScriptObject(ClassOf<fieldstandins::Gradient>()).Get());
    source->tint.r = 255;
    source->tint.a = 128;
    source->matrix.m_Data[4] = 9.0f;
    source->mask.m_Bits = 0x20;
    source->small = FieldSmallEnum::kB;
    source->refusedShort = FieldShortEnum::kA;
    source->numbers = Array<int32_t>::Create(3);
    source->numbers[2] = 42;
    source->values = ostrac::List<float>::Create();
    source->values->Add(0.5f);
    source->names = Array<Ref<String>>::Create(2);
    source->names[1] = String::Create("second");
    source->inner = FieldInner{8, 2.5f};
    source->holder = ostrac::New<FieldHolder>();
    source->holder->value = 77;
    source->inners = Array<FieldInner>::Create(1);
    source->inners[0] = FieldInner{1, 1.0f};
    source->holders = Array<Ref<FieldHolder>>::Create(2);
    source->holders[0] = ostrac::New<FieldHolder>();
    source->holders[0]->value = 11;
    source->shown = 99;
    source->hidden = 98;
    source->readOnlyValue = 97;
    source->notSerialized = 96;

    const std::vector<uint8_t> stored = WriteFields(*source);
    EXPECT_EQ(1, source->beforeCalls);
    EXPECT_EQ(0, source->afterCalls);
    // A null style and curve are written from new objects, which stay in the fields.
    EXPECT_TRUE(source->style);
    EXPECT_TRUE(source->curve);

    Ref<AllFields> copy = NewScript<AllFields>();
    EXPECT_EQ(stored.size(), ReadFields<false>(*copy, stored));
    EXPECT_EQ(1, copy->afterCalls);
    EXPECT_EQ(0, copy->beforeCalls);
    EXPECT_TRUE(copy->flag);
    EXPECT_EQ(-7, copy->tiny);
    EXPECT_EQ(200, copy->byte);
    EXPECT_EQ(-1234, copy->shortValue);
    EXPECT_EQ(60000, copy->ushortValue);
    EXPECT_EQ(u'\u00e9', copy->letter);
    EXPECT_EQ(-123456, copy->number);
    EXPECT_EQ(4000000000u, copy->unsignedNumber);
    EXPECT_EQ(-5000000000LL, copy->bigNumber);
    EXPECT_EQ(18000000000000000000ULL, copy->unsignedBig);
    EXPECT_EQ(1.5f, copy->ratio);
    EXPECT_EQ(2.25, copy->precise);
    EXPECT_STREQ("héllo", ostrac::StringToUtf8(copy->text.Get()).c_str());
    EXPECT_EQ(3.0f, copy->position.x);
    EXPECT_EQ(4.0f, copy->uv.y);
    EXPECT_EQ(5.0f, copy->tangent.w);
    EXPECT_EQ(6.0f, copy->area.height);
    EXPECT_EQ(1.0f, copy->rotation.w);
    EXPECT_EQ(7.0f, copy->box.extents.z);
    EXPECT_EQ(0.25f, copy->color.g);
    ASSERT_TRUE(copy->offset);
    EXPECT_EQ(12, copy->offset->Value().bottom);
    EXPECT_TRUE(copy->gradient);
    EXPECT_EQ(255, copy->tint.r);
    EXPECT_EQ(128, copy->tint.a);
    EXPECT_EQ(9.0f, copy->matrix.m_Data[4]);
    EXPECT_EQ(0x20u, copy->mask.m_Bits);
    EXPECT_EQ(FieldSmallEnum::kB, copy->small);
    ASSERT_TRUE(copy->numbers);
    EXPECT_EQ(3, copy->numbers.Length());
    EXPECT_EQ(42, copy->numbers[2]);
    ASSERT_TRUE(copy->values);
    EXPECT_EQ(1, copy->values->Count());
    EXPECT_EQ(0.5f, (*copy->values)[0]);
    ASSERT_TRUE(copy->names);
    EXPECT_STREQ("", ostrac::StringToUtf8(copy->names[0].Get()).c_str());
    EXPECT_STREQ("second", ostrac::StringToUtf8(copy->names[1].Get()).c_str());
    EXPECT_EQ(8, copy->inner.a);
    EXPECT_EQ(2.5f, copy->inner.b);
    ASSERT_TRUE(copy->holder);
    EXPECT_EQ(77, copy->holder->value);
    EXPECT_FALSE(copy->holder->self) << "a field of its own declaring class is not serialized";
    ASSERT_TRUE(copy->inners);
    EXPECT_EQ(1, copy->inners[0].a);
    ASSERT_TRUE(copy->holders);
    ASSERT_EQ(2, copy->holders.Length());
    EXPECT_EQ(11, copy->holders[0]->value);
    EXPECT_EQ(5, copy->holders[1]->value) << "a null element is written from a new constructed object";
    EXPECT_TRUE(copy->style);
    EXPECT_TRUE(copy->curve);
    EXPECT_EQ(99, copy->shown);
    EXPECT_EQ(0, copy->hidden);
    EXPECT_EQ(0, copy->readOnlyValue);
    EXPECT_EQ(0, copy->notSerialized);
}

TEST_F(ScriptFieldTransfer, UnsupportedEnumsAreLeftOutWithTheirErrorOnEveryBuild)
{
    Ref<AllFields> script = NewScript<AllFields>();
    WriteFields(*script);
    EXPECT_EQ(1u, log.Count("Unsupported enum type 'FieldShortEnum' used for field 'refusedShort' in class 'AllFields'"));
    EXPECT_EQ(1u, log.Count("Unsupported enum type 'FieldLongEnum' used for field 'refusedLong' in class 'AllFields'"));
    WriteFields(*script);
    EXPECT_EQ(2u, log.Count("Unsupported enum type 'FieldShortEnum'"));
}

TEST_F(ScriptFieldTransfer, CompositionCycleStopsAtDepthEightAndReportsOncePerBuild)
{
    Ref<AllFields> script = NewScript<AllFields>();
    WriteFields(*script);
    EXPECT_EQ(1u, log.Count("Serialization depth limit exceeded at '"));
    // The write made the chain of nested objects down to the limit.
    int depth = 0;
    ostrac::Object* link = script->cycle.Get();
    while (link != nullptr)
    {
        ++depth;
        link = depth % 2 == 1 ? static_cast<ostrac::Object*>(static_cast<FieldCycleA*>(link)->b.Get())
                              : static_cast<ostrac::Object*>(static_cast<FieldCycleB*>(link)->a.Get());
    }
    EXPECT_EQ(8, depth);
    WriteFields(*script);
    EXPECT_EQ(2u, log.Count("Serialization depth limit exceeded at '"));
}

TEST_F(ScriptFieldTransfer, AnExceptionInACallbackIsLoggedAndTheTransferGoesOn)
{
    Ref<AllFields> source = NewScript<AllFields>();
    source->number = 17;
    const std::vector<uint8_t> stored = WriteFields(*source);
    Ref<AllFields> copy = NewScript<AllFields>();
    copy->throwInCallback = true;
    EXPECT_EQ(stored.size(), ReadFields<false>(*copy, stored));
    EXPECT_EQ(17, copy->number);
    EXPECT_EQ(1, copy->afterCalls);
    EXPECT_TRUE(log.Contains("callback failed"));
}

TEST_F(ScriptFieldTransfer, ByteSwappedReadSwapsSizesAlignsSmallValuesAndKeepsColourBytes)
{
    std::vector<uint8_t> bytes;
    bytes.push_back(1);
    Pad(bytes);
    Append<int16_t>(bytes, 0x1234, true);
    Pad(bytes);
    Append<int32_t>(bytes, 2, true);
    bytes.push_back('a');
    bytes.push_back('b');
    Pad(bytes);
    for (uint8_t channel : {0xFF, 0x00, 0x00, 0x80})
        bytes.push_back(channel);
    Append<int32_t>(bytes, 256, true);
    // Row by row: e01 is the second stored float.
    for (int i = 0; i < 16; ++i)
        Append<float>(bytes, i == 1 ? 7.0f : 0.0f, true);

    Ref<SwappedFields> script = NewScript<SwappedFields>();
    EXPECT_EQ(bytes.size(), ReadFields<true>(*script, bytes));
    EXPECT_TRUE(script->flag);
    EXPECT_EQ(0x1234, script->shortValue);
    EXPECT_STREQ("ab", ostrac::StringToUtf8(script->text.Get()).c_str());
    EXPECT_EQ(0xFF, script->tint.r);
    EXPECT_EQ(0x80, script->tint.a);
    EXPECT_EQ(256, script->number);
    EXPECT_EQ(7.0f, script->matrix.m_Data[4]) << "e01 lands at element 4";
}

struct RefusedCountCase
{
    const char* name;
    int32_t count;
};

// Reads a stream of one count and one more word into a script whose first
// field is an array of two elements; true when the array was left as it was.
template <class Script>
bool KeepsArrayAfterRefusedCount(int32_t count, bool swapped)
{
    std::vector<uint8_t> bytes;
    Append<int32_t>(bytes, count, swapped);
    Append<int32_t>(bytes, 1, swapped);
    Ref<Script> script = NewScript<Script>();
    script->numbers = decltype(script->numbers)::Create(2);
    ostrac::ArrayBase* before = script->numbers.GetObject();
    bool outOfBounds = false;
    if (swapped)
        ReadFields<true>(*script, bytes, &outOfBounds);
    else
        ReadFields<false>(*script, bytes, &outOfBounds);
    EXPECT_TRUE(outOfBounds);
    EXPECT_FALSE(script->values) << "the read stops at the refused count";
    return before == script->numbers.GetObject() && script->numbers.Length() == 2;
}

TEST_F(ScriptFieldTransfer, ImpossibleStoredCountsLeaveTheArrayAsItWas)
{
    const RefusedCountCase cases[] = {{"negative", -5}, {"beyond the data", 1000}, {"largest", 0x7FFFFFFF}};
    for (const RefusedCountCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        for (bool swapped : {false, true})
        {
            EXPECT_TRUE(KeepsArrayAfterRefusedCount<FieldArrays>(testCase.count, swapped)) << swapped;
            EXPECT_TRUE(KeepsArrayAfterRefusedCount<NestedArrays>(testCase.count, swapped)) << swapped;
        }
    }
    EXPECT_TRUE(log.Contains("is corrupted"));
}

ostrac::Object* ListItems(ostrac::List<float>* list)
{
    return LoadScriptReference(GetListItemsField(ClassOf<ostrac::List<float>>())->GetAddress(list));
}

TEST_F(ScriptFieldTransfer, AListKeepsItsLongerBackingArrayOnlyForTheSameCount)
{
    Ref<FieldArrays> script = NewScript<FieldArrays>();
    script->values = ostrac::List<float>::Create();
    script->values->Add(1.0f);
    script->values->Add(2.0f);
    ostrac::List<float>* list = script->values.Get();
    ostrac::Object* backing = ListItems(list);
    const auto stream = [](std::vector<float> values) {
        std::vector<uint8_t> bytes;
        Append<int32_t>(bytes, 0);
        Append<int32_t>(bytes, static_cast<int32_t>(values.size()));
        for (float value : values)
            Append<float>(bytes, value);
        return bytes;
    };

    ReadFields<false>(*script, stream({5.0f, 6.0f}));
    EXPECT_EQ(list, script->values.Get());
    EXPECT_EQ(backing, ListItems(list));
    EXPECT_EQ(2, list->Count());
    EXPECT_EQ(6.0f, (*list)[1]);

    ReadFields<false>(*script, stream({7.0f, 8.0f, 9.0f}));
    EXPECT_EQ(list, script->values.Get()) << "the list keeps its identity";
    EXPECT_NE(backing, ListItems(list));
    EXPECT_EQ(3, static_cast<ostrac::ArrayBase*>(ListItems(list))->GetLength());
    EXPECT_EQ(3, list->Count());
    EXPECT_EQ(9.0f, (*list)[2]);
}

TEST_F(ScriptFieldTransfer, AStyleArrayReadCallsAfterDeserializeOncePerElementInIndexOrder)
{
    Ref<FieldStyles> source = NewScript<FieldStyles>();
    source->styles = Array<Ref<fieldstandins::GUIStyle>>::Create(3);
    const std::vector<uint8_t> stored = WriteFields(*source);
    fieldstandins::AfterDeserializeCalls().clear();
    Ref<FieldStyles> copy = NewScript<FieldStyles>();
    EXPECT_EQ(stored.size(), ReadFields<false>(*copy, stored));
    ASSERT_TRUE(copy->styles);
    ASSERT_EQ(3, copy->styles.Length());
    const std::vector<fieldstandins::GUIStyle*> expected = {copy->styles[0].Get(), copy->styles[1].Get(),
                                                            copy->styles[2].Get()};
    EXPECT_EQ(expected, fieldstandins::AfterDeserializeCalls());
}

TEST_F(ScriptFieldTransfer, AStyleIsStoredInItsFixedMemberOrderWithItsThreeAlignments)
{
    Ref<OneStyle> script = NewScript<OneStyle>();
    script->style =
        static_cast<fieldstandins::GUIStyle*>(CreateConstructedScriptObject(ClassOf<fieldstandins::GUIStyle>()).Get());
    ::GUIStyle& style = script->style->Value();
    style.name = "ab";
    style.states[0].background.instanceID = 9;
    style.richText = true;
    style.stretchHeight = true;
    const std::vector<uint8_t> bytes = WriteFields(*script);

    const std::vector<uint8_t> start = {2, 0, 0, 0, 'a', 'b', 0, 0, 9, 0, 0, 0};
    ASSERT_EQ(352u, bytes.size()) << "name 8, states 8 x 28, offsets 64, font 12, ints 12, bools 4, ints 8, "
                                      "offset 8, sizes 8, bools 4";
    EXPECT_EQ(start, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12));
    // The rich-text byte and its padding, then the last two flags and theirs.
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 0, 0}), std::vector<uint8_t>(bytes.begin() + 320, bytes.begin() + 324));
    EXPECT_EQ((std::vector<uint8_t>{1, 1, 0, 0}), std::vector<uint8_t>(bytes.end() - 4, bytes.end()));

    fieldstandins::AfterDeserializeCalls().clear();
    Ref<OneStyle> copy = NewScript<OneStyle>();
    EXPECT_EQ(bytes.size(), ReadFields<false>(*copy, bytes));
    ASSERT_TRUE(copy->style);
    EXPECT_EQ("ab", std::string(copy->style->Value().name.c_str()));
    EXPECT_EQ(9, copy->style->Value().states[0].background.instanceID);
    EXPECT_EQ(std::vector<fieldstandins::GUIStyle*>{copy->style.Get()}, fieldstandins::AfterDeserializeCalls());
}

TEST_F(ScriptFieldTransfer, TwoThreadsBuildingOneClassCacheShareThePublishedOne)
{
    for (int round = 0; round < 20; ++round)
    {
        MonoScriptCache cache;
        cache.klass = ClassOf<AllFields>();
        std::atomic<int> ready{0};
        const ScriptFieldCommandArray* seen[2] = {};
        auto build = [&](int index) {
            AttachCurrentThreadToScripting();
            ready.fetch_add(1);
            while (ready.load() < 2)
                std::this_thread::yield();
            bool depthErrorReported = false;
            seen[index] = GetScriptFieldCommandList(&cache, kTransferKeyRead, depthErrorReported);
            DetachCurrentThreadFromScripting();
        };
        std::thread first(build, 0);
        std::thread second(build, 1);
        first.join();
        second.join();
        ASSERT_NE(nullptr, seen[0]);
        EXPECT_EQ(seen[0], seen[1]);
        ScriptFieldCommandCache* installed = cache.fieldCommands.load();
        EXPECT_EQ(FindCommandList(*installed, kTransferKeyRead), seen[0]);
        EXPECT_EQ(nullptr, FindCommandList(*installed, kTransferKeySwappedRead));
        DestroyScriptFieldCommandCache(installed);
    }
}
TEST_F(ScriptFieldTransfer, EveryTruncationOfAStreamReadsSafely)
{
    Ref<AllFields> source = NewScript<AllFields>();
    source->text = String::Create("truncated");
    source->numbers = Array<int32_t>::Create(4);
    source->names = Array<Ref<String>>::Create(2);
    source->holders = Array<Ref<FieldHolder>>::Create(3);
    source->styles = Array<Ref<fieldstandins::GUIStyle>>::Create(2);
    const std::vector<uint8_t> stored = WriteFields(*source);
    for (size_t length = 0; length < stored.size(); length += 3)
    {
        const std::vector<uint8_t> prefix(stored.begin(), stored.begin() + static_cast<ptrdiff_t>(length));
        bool outOfBounds = false;
        Ref<AllFields> plain = NewScript<AllFields>();
        ReadFields<false>(*plain, prefix, &outOfBounds);
        EXPECT_TRUE(outOfBounds) << length;
        Ref<AllFields> swapped = NewScript<AllFields>();
        ReadFields<true>(*swapped, prefix, &outOfBounds);
        EXPECT_TRUE(outOfBounds) << length;
    }
}

ScriptingClassPtr FieldClass(ScriptingClassPtr holder, const char* name)
{
    return ScriptingClassFromType(ScriptingFieldGetType(ScriptingClassGetFieldFromName(holder, name)));
}

TEST_F(ScriptFieldTransfer, ArrayAndListFieldsNameTheirElementClass)
{
    EXPECT_EQ(ClassOf<int32_t>(), GetArrayOrListElementClass(FieldClass(ClassOf<AllFields>(), "numbers")));
    EXPECT_EQ(ClassOf<float>(), GetArrayOrListElementClass(FieldClass(ClassOf<AllFields>(), "values")));
    EXPECT_EQ(ClassOf<FieldHolder>(), GetArrayOrListElementClass(FieldClass(ClassOf<AllFields>(), "holders")));
    EXPECT_EQ(nullptr, GetArrayOrListElementClass(FieldClass(ClassOf<AllFields>(), "holder")));
    EXPECT_EQ(nullptr, GetArrayOrListElementClass(nullptr));
}
} // namespace
