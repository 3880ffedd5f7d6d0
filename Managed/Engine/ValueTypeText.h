// The ToString of a boxed engine value type, for the composite formatting:
// value types have no script-visible instance methods, so their texts are
// found through this table of what each class's ToString prints.
#pragma once

#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
// False, leaving `text` alone, when the object is no boxed engine value type
// with a text of its own.
bool BoxedValueToString(ostrac::Object* boxed, ostrac::Ref<ostrac::String>& text);
}  // namespace MoxelEngine
