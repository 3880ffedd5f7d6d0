// The managed half of Event: equality, hashing and text are managed; the
// rest are internal calls.
#include "Managed/Engine/Event.h"

#include <string>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/NativeStructureRelease.h"
#include "Managed/Engine/MoxelString.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/EventCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ostrac::String;

// Wraps one native event record: the getters, Use and PopEvent go straight to internal calls,
// while hash, equality and text are worked out here from those getters. Create gives an event its
// record and Finalize releases it. The static master event is made once and reused as the current
// event. Whether an event counts as key or mouse is read from type(), not rawType(), so hash,
// equality and text all follow what the GUI state lets through.
constexpr int32_t kCapsLock = static_cast<int32_t>(EventModifiers::CapsLock);
// Mouse positions closer than this (squared) are one position.
constexpr float kSamePositionSquared = 9.99999944e-11f;

// The internal calls take a non-const object, while the getters that use them are const.
ostrac::Object* Self(const Event* event) { return const_cast<Event*>(event); }

struct NamedKey
{
    KeyCode code;
    const char* name;
};
constexpr NamedKey kNamedKeys[] = {
    {KeyCode::None, "None"},         {KeyCode::Backspace, "Backspace"}, {KeyCode::Tab, "Tab"},
    {KeyCode::Return, "Return"},     {KeyCode::Escape, "Escape"},       {KeyCode::Space, "Space"},
    {KeyCode::UpArrow, "UpArrow"},   {KeyCode::DownArrow, "DownArrow"}, {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
};
constexpr int32_t kFirstLetter = 'a';
constexpr int32_t kLastLetter = 'z';
constexpr int32_t kFirstDigit = '0';
constexpr int32_t kLastDigit = '9';
// These seven codes, 323 to 329, print as Mouse0 to Mouse6.
constexpr int32_t kFirstMouseButton = 323;
constexpr int32_t kLastMouseButton = 329;
}  // namespace

Ref<Event> Event::s_Current;
Ref<Event> Event::s_MasterEvent;

Ref<String> KeyCodeText(KeyCode keyCode)
{
    const int32_t value = static_cast<int32_t>(keyCode);
    for (const NamedKey& key : kNamedKeys)
    {
        if (key.code == keyCode)
            return String::Create(key.name);
    }
    // Codes outside the table get a name from their range: 99 ('c') is 2 past 'a' and gives "C",
    // '7' gives "Alpha7", 325 gives "Mouse2". Anything else prints as its number.
    std::string name;
    if (value >= kFirstLetter && value <= kLastLetter)
        name = std::string(1, static_cast<char>('A' + (value - kFirstLetter)));
    else if (value >= kFirstDigit && value <= kLastDigit)
        name = "Alpha" + std::to_string(value - kFirstDigit);
    else if (value >= kFirstMouseButton && value <= kLastMouseButton)
        name = "Mouse" + std::to_string(value - kFirstMouseButton);
    else
        name = std::to_string(value);
    return String::Create(name.c_str());
}

Ref<Event> Event::Create()
{
    Ref<Event> event = ostrac::New<Event>();
    // New alone leaves m_Ptr null; Init sets up the native record that the getters read.
    Calls::Event::Init(event.Get());
    return event;
}

void Event::Finalize()
{
    ReleaseNativeStructure(*this, Calls::Event::Cleanup);
}

void Event::Internal_MakeMasterEventCurrent()
{
    if (!s_MasterEvent)
        s_MasterEvent = Create();
    s_Current = s_MasterEvent;
    // Native code gets the record of the same object that s_Current now holds, so the two sides
    // agree on the current event. Change them together.
    Calls::Event::Internal_SetNativeEvent(s_MasterEvent->m_Ptr);
}

EventType Event::rawType() const
{
    return static_cast<EventType>(Calls::Event::get_rawType(Self(this)));
}

EventType Event::type() const
{
    return static_cast<EventType>(Calls::Event::get_type(Self(this)));
}

EventModifiers Event::modifiers() const
{
    return static_cast<EventModifiers>(Calls::Event::get_modifiers(Self(this)));
}

char16_t Event::character() const
{
    return Calls::Event::get_character(Self(this));
}

Ref<String> Event::commandName() const
{
    return Calls::Event::get_commandName(Self(this));
}

KeyCode Event::keyCode() const
{
    return static_cast<KeyCode>(Calls::Event::get_keyCode(Self(this)));
}

Vector2 Event::mousePosition() const
{
    Vector2 position(0.0f, 0.0f);
    Calls::Event::Internal_GetMousePosition(Self(this), &position);
    return position;
}

bool Event::isKey() const
{
    const EventType eventType = type();
    return eventType == EventType::KeyDown || eventType == EventType::KeyUp;
}

// Relies on the enum's order: MouseDown, MouseUp, MouseMove and MouseDrag are 0 to 3, just below
// KeyDown at 4. ScrollWheel (6) and ContextClick (16) therefore do not count as mouse events.
bool Event::isMouse() const { return static_cast<int32_t>(type()) < static_cast<int32_t>(EventType::KeyDown); }

void Event::Use()
{
    Calls::Event::Use(this);
}

bool Event::PopEvent(Event* outEvent)
{
    return Calls::Event::PopEvent(outEvent);
}

int32_t Event::GetHashCode() const
{
    // An event that is neither key nor mouse keeps 1, and no type is both.
    int32_t value = 1;
    if (isKey())
        value = static_cast<uint16_t>(keyCode());
    if (isMouse())
        value = mousePosition().GetHashCode();
    // The product is taken unsigned so that a large position hash wraps instead of overflowing a
    // signed value. Key code 97 with Control gives 97 * 37 = 3589, and 3589 | 2 = 3591.
    return static_cast<int32_t>(static_cast<uint32_t>(value) * 37u) |
           (static_cast<int32_t>(modifiers()) & ~kCapsLock);
}

bool Event::Equals(ostrac::Object* obj) const
{
    if (obj == nullptr)
        return false;
    if (obj == this)
        return true;
    // The classes must match exactly; an instance of a derived class is not equal.
    if (obj->GetClass() != GetClass())
        return false;
    const Event* other = static_cast<const Event*>(obj);
    if (type() != other->type())
        return false;
    // The XOR keeps the bits that differ. Shift with CapsLock (33) against Shift (1) leaves 32,
    // which the mask clears, so the two match.
    if (((static_cast<int32_t>(modifiers()) ^ static_cast<int32_t>(other->modifiers())) & ~kCapsLock) != 0)
        return false;
    // The types are already known to be equal, so testing this event's kind settles it for both.
    if (isKey())
        return keyCode() == other->keyCode();
    if (isMouse())
    {
        const Vector2 here = mousePosition();
        const Vector2 there = other->mousePosition();
        const float dx = here.x - there.x;
        const float dy = here.y - there.y;
        return dx * dx + dy * dy < kSamePositionSquared;
    }
    // Two separate Repaint events, for example, are unequal; for such types only the identity test
    // above gives true.
    return false;
}

Ref<String> Event::ToString() const
{
    const EventType eventType = type();
    if (isKey())
    {
        const char16_t typed = character();
        // A zero character prints as a backslash and a 0; any other prints as its number, so 'a'
        // gives "Character:97".
        if (typed == 0)
            return MoxelString::Format("Event:{0}   Character:\\0   Modifiers:{1}   KeyCode:{2}",
                                       EventTypeText(eventType), EventModifiersText(modifiers()),
                                       KeyCodeText(keyCode()));
        // Plain text: the pieces are joined as they are, never read as a format.
        const std::string text = std::string("Event:") + EventTypeText(eventType)->ToUtf8().c_str() +
                                 "   Character:" + std::to_string(static_cast<int32_t>(typed)) +
                                 "   Modifiers:" + EventModifiersText(modifiers())->ToUtf8().c_str() +
                                 "   KeyCode:" + KeyCodeText(keyCode())->ToUtf8().c_str();
        return String::Create(text.c_str());
    }
    if (isMouse())
        return MoxelString::Format("Event: {0}   Position: {1} Modifiers: {2}", EventTypeText(eventType),
                                   mousePosition().ToString(), EventModifiersText(modifiers()));
    // Only these two types print a command name; the rest, such as Layout, print the bare type.
    if (eventType == EventType::ExecuteCommand || eventType == EventType::ValidateCommand)
        return MoxelString::Format("Event: {0}  \"{1}\"", EventTypeText(eventType), commandName());
    return EventTypeText(eventType);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Event, ostrac::Object)
{
    OSTRAC_FIELDS(m_Ptr).Private();
    OSTRAC_STATIC_FIELD(s_Current).Private();
    OSTRAC_STATIC_FIELD(s_MasterEvent).Private();
    OSTRAC_METHOD(Internal_MakeMasterEventCurrent);
    // Ties the release of the native record to the runtime's finalisation of the object.
    klass.Finalizer(&MoxelEngine::Event::Finalize);
}
