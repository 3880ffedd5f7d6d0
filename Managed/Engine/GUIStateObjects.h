// MoxelEngine.GUIStateObjects: the per-control state objects of the GUI (a
// text field's editor, a slider's state), one per control ID, kept in a
// static the runtime releases when it shuts down.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Dictionary.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine
{
class GUIStateObjects : public ostrac::Object
{
public:
    // The control's object when it is exactly of type t; otherwise a new t
    // (parameterless constructor) replaces whatever was there.
    static ostrac::Ref<ostrac::Object> GetStateObject(ostrac::Object* t, int32_t controlID);

    // Made on first use.
    static ostrac::Ref<ostrac::Dictionary<int32_t, ostrac::Ref<ostrac::Object>>> s_StateCache;
};
}  // namespace MoxelEngine
