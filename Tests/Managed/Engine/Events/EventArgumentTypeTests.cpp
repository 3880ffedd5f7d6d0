// Events over the value types the UI library uses and an event class
// derived from a generic one, as the UI library's controls declare theirs.
#include <gtest/gtest.h>

#include <string>

#include "EventTestScripts.h"
#include "Managed/Engine/ValueTypes.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace eventscripts
{
// Sends value types through generic events and checks that each component arrives, then does the
// same for a stored call on an event class derived from a generic one. Runtime listeners here are
// plain functions that leave their argument in globals, while the stored call reaches a registered
// Listener method that writes to the shared log.
class ValueChangedEvent : public MoxelEngine::Events::MoxelEvent<float>
{
};
} // namespace eventscripts

OSTRAC_CLASS(eventscripts::ValueChangedEvent, MoxelEngine::Events::MoxelEvent<float>, "EventTests.dll", "EventTests",
             "ValueChangedEvent")
{
    klass.Serializable();
}

namespace
{
using MoxelEngine::Events::MoxelAction;
using MoxelEngine::Events::MoxelEvent;
using ostrac::Ref;

// Written by the functions below and read back by the test, as a plain function has no target
// object to keep the value in.
MoxelEngine::Color g_Color;
MoxelEngine::Vector2 g_Position;
void TakeColor(MoxelEngine::Color color) { g_Color = color; }
void TakePosition(MoxelEngine::Vector2 position) { g_Position = position; }

TEST(EventArgumentTypes, ValueTypeArgumentsArriveWhole)
{
    Ref<MoxelEvent<MoxelEngine::Color>> colors = ostrac::New<MoxelEvent<MoxelEngine::Color>>();
    colors->AddListener(MoxelAction<MoxelEngine::Color>::Create(&TakeColor));
    colors->Invoke(MoxelEngine::Color{0.25f, 0.5f, 0.75f, 1.0f});
    EXPECT_EQ(0.25f, g_Color.r);
    EXPECT_EQ(0.5f, g_Color.g);
    EXPECT_EQ(0.75f, g_Color.b);
    EXPECT_EQ(1.0f, g_Color.a);

    Ref<MoxelEvent<MoxelEngine::Vector2>> positions = ostrac::New<MoxelEvent<MoxelEngine::Vector2>>();
    positions->AddListener(MoxelAction<MoxelEngine::Vector2>::Create(&TakePosition));
    positions->Invoke(MoxelEngine::Vector2{3.0f, -4.0f});
    EXPECT_EQ(3.0f, g_Position.x);
    EXPECT_EQ(-4.0f, g_Position.y);
}

TEST(EventArgumentTypes, ADerivedEventClassNamesItselfAndBindsStoredCallsToItsArgument)
{
    // These tests have no fixture to empty the shared log, so it is cleared before use.
    eventscripts::Log().clear();
    Ref<eventscripts::ValueChangedEvent> event = ostrac::New<eventscripts::ValueChangedEvent>();
    // The name is that of the derived class, not of its generic base, followed by the assembly
    // without its file extension.
    EXPECT_EQ("EventTests.ValueChangedEvent, EventTests",
              std::string(ostrac::StringToUtf8(event->GetTypeName()).c_str()));
    Ref<eventscripts::Listener> listener = eventscripts::Listener::CreateAlive();
    // EventDefined hands the event's own argument on, so the 0.5 passed to Invoke is what Scale
    // logs, with the six decimals of std::to_string.
    eventscripts::Store(*event, listener.Get(), "Scale", MoxelEngine::Events::PersistentListenerMode::EventDefined);
    event->Invoke(0.5f);
    EXPECT_EQ("Scale(0.500000) ", eventscripts::Log());
}
} // namespace
