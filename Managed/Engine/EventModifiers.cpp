// EventModifiers' text and registration.
#include "Managed/Engine/EventModifiers.h"

#include <string>

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
// Turns a set of modifier flags into text and registers the enum. EventModifiersText walks a table
// of single-bit flags, joins the names of those that are set in table order, and gathers their
// bits to check that the names account for the whole value.
struct Flag
{
    EventModifiers flag;
    const char* name;
};
constexpr Flag kModifierNames[] = {
    {EventModifiers::Shift, "Shift"},     {EventModifiers::Control, "Control"},
    {EventModifiers::Alt, "Alt"},         {EventModifiers::Command, "Command"},
    {EventModifiers::Numeric, "Numeric"}, {EventModifiers::CapsLock, "CapsLock"},
    {EventModifiers::FunctionKey, "FunctionKey"},
};
}  // namespace

ostrac::Ref<ostrac::String> EventModifiersText(EventModifiers modifiers)
{
    const int32_t bits = static_cast<int32_t>(modifiers);
    std::string text;
    // Collects the bits that found a name. 5 gives "Shift, Alt"; 129 names Shift but leaves 128
    // over, so it prints as "129".
    int32_t named = 0;
    for (const Flag& flag : kModifierNames)
    {
        const int32_t bit = static_cast<int32_t>(flag.flag);
        if ((bits & bit) == 0)
            continue;
        named |= bit;
        if (!text.empty())
            text += ", ";
        text += flag.name;
    }
    // Bits without a name make the whole value print as its number.
    if (bits != named)
        text = std::to_string(bits);
    return ostrac::String::Create(text.empty() ? "None" : text.c_str());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_ENUM(MoxelEngine::EventModifiers);
