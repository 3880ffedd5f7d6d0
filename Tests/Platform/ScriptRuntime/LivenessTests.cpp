// The liveness walk finds the engine objects that script code reaches
// through fields, arrays, lists, value types, boxes, coroutines and statics.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/Liveness.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "TestScriptClasses.h"

namespace reach
{
using ostrac::Ref;

// A value type with a reference inside. The tests place it directly in an object, in an array and
// in a box, and its texture has to be found in each place.
struct Slot
{
    Ref<testscripts::Texture> texture;
    int32_t count = 0;
};

class Holder : public testscripts::MonoBehaviour
{
public:
    // The co_yield makes this a coroutine, so the object it returns keeps the Holder it was called
    // on. That link is the only path to the owner in the coroutine test.
    ostrac::Enumerator Wait() { co_yield nullptr; }

    Ref<testscripts::Texture> texture;
    ostrac::Array<Ref<testscripts::EngineObject>> objects;
    Ref<ostrac::List<Ref<testscripts::Texture>>> list;
    Slot slot;
    ostrac::Array<Slot> slots;
    // Typed as plain Object, so it can hold a boxed Slot in one test and a string in another.
    Ref<ostrac::Object> boxed;
    Ref<Holder> next;
    Ref<ostrac::Object> enumerator;
    static Ref<testscripts::Texture> s_Shared;
};
Ref<testscripts::Texture> Holder::s_Shared;
} // namespace reach

OSTRAC_GAME_STRUCT(reach::Slot) { OSTRAC_FIELDS(texture, count); }
OSTRAC_GAME_CLASS(reach::Holder, testscripts::MonoBehaviour)
{
    OSTRAC_FIELDS(texture, objects, list, slot, slots, boxed, next, enumerator);
    OSTRAC_STATIC_FIELD(s_Shared);
    OSTRAC_METHOD(Wait);
}

namespace
{
using ostrac::ClassOf;
using ostrac::Ref;
using testscripts::Texture;

struct Report
{
    std::vector<int32_t> instanceIDs;
    std::vector<int32_t> batchSizes;
};

// Receives one batch of results at a time. The downcast relies on Walk filtering by EngineObject;
// an unfiltered walk must use another callback.
void Collect(ostrac::Object** objects, int32_t count, void* userData)
{
    Report* report = static_cast<Report*>(userData);
    report->batchSizes.push_back(count);
    for (int32_t i = 0; i < count; ++i)
        report->instanceIDs.push_back(static_cast<testscripts::EngineObject*>(objects[i])->m_InstanceID);
}

// Distinct IDs let the tests name exactly which objects were reached.
Ref<Texture> MakeTexture(int32_t instanceID)
{
    Ref<Texture> texture = ostrac::New<Texture>();
    texture->m_InstanceID = instanceID;
    return texture;
}

class Liveness : public testing::Test
{
protected:
    // Runs one walk from begin to end. Results are read only after LivenessEnd, since a last
    // partial batch may still be pending before it, and are sorted because the order of visiting
    // is not promised. The report is not cleared, so a second call in one test would add to the
    // first.
    std::vector<int32_t> Walk(ostrac::Object* root, bool statics, int32_t maxBatch = 100)
    {
        ostrac::LivenessState* state =
            ostrac::LivenessBegin(ClassOf<testscripts::EngineObject>(), maxBatch, &Collect, &report);
        if (root != nullptr)
            ostrac::LivenessFromRoot(root, state);
        if (statics)
            ostrac::LivenessFromStatics(state);
        ostrac::LivenessEnd(state);
        std::vector<int32_t> ids = report.instanceIDs;
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The holder is itself an engine object, so a walk that starts from it reports it too.
    Ref<reach::Holder> holder = ostrac::New<reach::Holder>();
    Report report;
};

TEST_F(Liveness, FindsEngineObjectsThroughEveryKindOfField)
{
    holder->m_InstanceID = 1;
    holder->texture = MakeTexture(2);
    // Element 0 stays null, so the walk also has to step over an empty entry.
    holder->objects = ostrac::Array<Ref<testscripts::EngineObject>>::Create(2);
    holder->objects[1] = MakeTexture(3);
    holder->list = ostrac::List<Ref<Texture>>::Create();
    holder->list->Add(MakeTexture(4));
    holder->slot.texture = MakeTexture(5);
    holder->slots = ostrac::Array<reach::Slot>::Create(1);
    holder->slots[0].texture = MakeTexture(6);
    // The local keeps texture 7 as well, but the walk does not start there; it can find 7 only
    // through the box.
    reach::Slot boxedSlot{MakeTexture(7), 1};
    holder->boxed = ostrac::BoxValue(ClassOf<reach::Slot>(), &boxedSlot);
    holder->next = ostrac::New<reach::Holder>();
    holder->next->m_InstanceID = 8;
    // Closes a cycle. ID 1 must still appear once in the result, and the walk must end.
    holder->next->next = holder;

    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}), Walk(holder.Get(), false));
    // Reference counts alone would never free the two holders, so the cycle is opened by hand.
    holder->next->next = nullptr;
}

TEST_F(Liveness, FindsWhatStaticsAndRunningCoroutinesHold)
{
    reach::Holder::s_Shared = MakeTexture(20);
    Ref<reach::Holder> owner = ostrac::New<reach::Holder>();
    owner->m_InstanceID = 21;
    owner->texture = MakeTexture(22);
    holder->enumerator = owner->Wait().GetObject();
    // From here on the suspended coroutine alone keeps the owner alive.
    owner = nullptr;

    // Statics of other classes may add IDs, so the test looks up single values instead of
    // comparing the whole list. The binary search needs the sorted order Walk returns. ID 22 is
    // two steps away: the coroutine leads to its owner, and the owner to its texture.
    std::vector<int32_t> ids = Walk(holder.Get(), true);
    EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), 20));
    EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), 21));
    EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), 22));
    // The static would otherwise hold the texture past the end of the test.
    reach::Holder::s_Shared = nullptr;
}

TEST_F(Liveness, ReportsOnlyTheFilteredClassInBatches)
{
    holder->m_InstanceID = 1;
    holder->objects = ostrac::Array<Ref<testscripts::EngineObject>>::Create(4);
    for (int32_t i = 0; i < 4; ++i)
        holder->objects[i] = MakeTexture(10 + i);
    // Reached like the textures, but it is not an EngineObject, so the filter has to drop it
    // before Collect casts it.
    holder->boxed = ostrac::String::Create("not an engine object");

    EXPECT_EQ((std::vector<int32_t>{1, 10, 11, 12, 13}), Walk(holder.Get(), false, 2));
    // Five matches with at most two in a batch give 2, 2 and a final 1.
    EXPECT_EQ((std::vector<int32_t>{2, 2, 1}), report.batchSizes);
}

TEST_F(Liveness, ReachesEachObjectOnceAndEveryObjectWithoutAFilter)
{
    Ref<Texture> shared = MakeTexture(30);
    holder->texture = shared;
    holder->slot.texture = shared;
    // The holder points to itself, and the texture is reachable by two fields, so a walk without
    // marks would report more than two or not end.
    holder->next = holder;
    int32_t reported = 0;
    // A null class means no filter. The lambda captures nothing, so it can be passed as a plain
    // function pointer, and the total travels through the user data.
    ostrac::LivenessState* state = ostrac::LivenessBegin(
        nullptr, 10, [](ostrac::Object**, int32_t count, void* total) { *static_cast<int32_t*>(total) += count; },
        &reported);
    ostrac::LivenessFromRoot(holder.Get(), state);
    // Starting again from the same root adds nothing, because the marks last for the whole state
    // and not just for one root.
    ostrac::LivenessFromRoot(holder.Get(), state);
    ostrac::LivenessEnd(state);
    EXPECT_EQ(2, reported);
    holder->next = nullptr;
}
} // namespace
