// MoxelEngine.GUILayoutOption: one size or stretch request a script passes to
// a layout control (GUILayout.Width(200), GUILayout.ExpandWidth(true)). The
// value is boxed: a float for the size kinds, an integer for the others.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine
{
class GUILayoutOption : public ostrac::Object
{
public:
    enum class Type : int32_t
    {
        fixedWidth = 0,
        fixedHeight = 1,
        minWidth = 2,
        maxWidth = 3,
        minHeight = 4,
        maxHeight = 5,
        stretchWidth = 6,
        stretchHeight = 7,
        alignStart = 8,
        alignMiddle = 9,
        alignEnd = 10,
        alignJustify = 11,
        equalSize = 12,
        spacing = 13,
    };

    static ostrac::Ref<GUILayoutOption> Create(Type type, ostrac::Ref<ostrac::Object> value);

    // The value of a float kind; a missing value raises
    // System.NullReferenceException, another boxed type System.InvalidCastException.
    float FloatValue() const;
    // The value of an integer kind, with the same failures.
    int32_t IntValue() const;

    Type type = Type::fixedWidth;
    ostrac::Ref<ostrac::Object> value;
};

// The options of one layout call, as scripts pass them; may be null.
using GUILayoutOptions = ostrac::Array<ostrac::Ref<GUILayoutOption>>;

// The options written at a call site, in order (an empty list when none).
GUILayoutOptions LayoutOptions(std::initializer_list<ostrac::Ref<GUILayoutOption>> options = {});
}  // namespace MoxelEngine
