// The event system's handler call: a function bound to a handler type,
// called with the handler and the event data, combined calls in order.
#include <gtest/gtest.h>

#include <string>

#include "ContainerTestItems.h"
#include "Managed/EngineUI/EventSystems/ExecuteEvents.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace
{
using containeritems::Item;
using MoxelEngine::EventSystems::BaseEventData;
using PointerDown = MoxelEngine::EventSystems::ExecuteEvents::EventFunction<Item*>;

// Both handlers append here and nothing empties it, so the exact comparison in the test holds only
// if the text starts empty.
std::string g_Handled;
// Set by Press alone and not owning: the test's own Ref keeps the data alive until the pointers
// are compared.
MoxelEngine::EventSystems::BaseEventData* g_Data = nullptr;
void Press(Item* handler, BaseEventData* eventData)
{
    g_Handled += "Press(" + handler->name + ") ";
    g_Data = eventData;
}
void Release(Item* handler, BaseEventData*) { g_Handled += "Release(" + handler->name + ") "; }

TEST(ExecuteEvents, AnEventFunctionCallsItsFunctionsWithTheHandlerAndTheDataInOrder)
{
    ostrac::Ref<Item> button = containeritems::MakeItem("button");
    ostrac::Ref<BaseEventData> data = ostrac::New<BaseEventData>();
    // Press is combined first, so one Invoke must log it before Release; each entry ends in a
    // space, hence the trailing one expected below.
    ostrac::Ref<PointerDown> function =
        PointerDown::Combine(PointerDown::Create(&Press), PointerDown::Create(&Release));
    function->Invoke(button.Get(), data.Get());
    EXPECT_EQ("Press(button) Release(button) ", g_Handled);
    EXPECT_EQ(data.Get(), g_Data);
    EXPECT_STREQ("MoxelEngine.EventSystems", function->GetClass()->GetNamespace());
    // The slash marks a type nested in ExecuteEvents, and `1 its single type parameter.
    EXPECT_STREQ("ExecuteEvents/EventFunction`1", function->GetClass()->GetName());
}
} // namespace
