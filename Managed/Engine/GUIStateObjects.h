// MoxelEngine.GUIStateObjects: the per-control state objects of the GUI (a
// text field's editor, a slider's state), one per control ID, kept for the
// rest of the run.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine
{
class GUIStateObjects : public ostrac::Object
{
public:
    // The control's object when it is exactly of type t; otherwise a new t
    // (parameterless constructor) replaces whatever was there.
    static ostrac::Ref<ostrac::Object> GetStateObject(ostrac::Object* t, int32_t controlID);

private:
    static std::unordered_map<int32_t, ostrac::Ref<ostrac::Object>>& StateCache();
};
}  // namespace MoxelEngine
