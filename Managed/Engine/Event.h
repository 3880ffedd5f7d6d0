// MoxelEngine.Event: one immediate-mode GUI event. It owns a native event
// record (m_Ptr) from construction to finalisation; the engine makes its
// master event current before GUI code runs, and Event.current reads it.
#pragma once

#include <cstdint>

#include "Managed/Engine/EventModifiers.h"
#include "Managed/Engine/EventType.h"
#include "Managed/Engine/KeyCode.h"
#include "Managed/Engine/Vector2.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
class Event : public ostrac::Object
{
public:
    // A new event with a native record of type Ignore.
    static ostrac::Ref<Event> Create();
    // Run by the runtime's finaliser: frees the native record.
    void Finalize();

    static ostrac::Ref<Event> current() { return s_Current; }
    // Called by the engine: the master event (made on first use) becomes
    // current here and natively.
    static void Internal_MakeMasterEventCurrent();

    EventType rawType() const;
    // As the GUI state lets it through (a disabled GUI sees mostly Ignore).
    EventType type() const;
    EventModifiers modifiers() const;
    char16_t character() const;
    // Empty, never null, without a command.
    ostrac::Ref<ostrac::String> commandName() const;
    KeyCode keyCode() const;
    Vector2 mousePosition() const;
    bool isKey() const;
    bool isMouse() const;

    // The type becomes Used.
    void Use();
    // Fills the event with the oldest queued input event; false, leaving it
    // alone, when none waits.
    static bool PopEvent(Event* outEvent);

    // Equal events hash equal: CapsLock is left out of both.
    int32_t GetHashCode() const;
    bool Equals(ostrac::Object* obj) const;
    ostrac::Ref<ostrac::String> ToString() const;

    void* m_Ptr = nullptr;
    static ostrac::Ref<Event> s_Current;
    static ostrac::Ref<Event> s_MasterEvent;
};

// The name a key code prints as ("A", "Alpha1", "Space"), or its number.
ostrac::Ref<ostrac::String> KeyCodeText(KeyCode keyCode);
}  // namespace MoxelEngine
