// EventType's names and registration.
#include "Managed/Engine/EventType.h"

#include <string>

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
// Maps an event type to its capitalised name through a table indexed by the enum's value, with the
// number as the text for values outside it. The table must follow numeric order, not the enum's
// listing order: DragExited is 15 and so comes after ExecuteCommand.
constexpr const char* kTypeNames[] = {
    "MouseDown", "MouseUp",         "MouseMove",      "MouseDrag",   "KeyDown",     "KeyUp",
    "ScrollWheel", "Repaint",       "Layout",         "DragUpdated", "DragPerform", "Ignore",
    "Used",      "ValidateCommand", "ExecuteCommand", "DragExited",  "ContextClick",
};

}  // namespace

const char* EventTypeName(EventType type)
{
    const int32_t value = static_cast<int32_t>(type);
    if (value < 0 || value >= static_cast<int32_t>(std::size(kTypeNames)))
        return nullptr;
    return kTypeNames[value];
}

ostrac::Ref<ostrac::String> EventTypeText(EventType type)
{
    const char* name = EventTypeName(type);
    // The temporary string lasts until Create returns, so its pointer stays valid for the call.
    return ostrac::String::Create(name != nullptr ? name : std::to_string(static_cast<int32_t>(type)).c_str());
}

}  // namespace MoxelEngine

MOXEL_ENGINE_ENUM(MoxelEngine::EventType);
