// Compiling a script class's serializable fields into the command list of
// one transfer kind. The walk and the selection are the same for every
// kind; the kind only supplies its routines.
#pragma once

#include "Runtime/Mono/Serialization/ScriptFieldSelection.h"

struct ScriptFieldKindRoutines
{
    static constexpr int kValueKindCount = static_cast<int>(ScriptValueKind::kCount);
    // Indexed by ScriptValueKind; kNone has none.
    ScriptFieldRoutine values[kValueKindCount];
    ScriptFieldRoutine arrayElements[kValueKindCount];
    ScriptFieldRoutine executeArray;
    ScriptFieldRoutine nestedObject;
    ScriptFieldRoutine nestedObjectArray;
    ScriptFieldRoutine callback;
    // The kinds that look fields up by name: runs a renamed field's routine
    // under the name its data is stored by.
    ScriptFieldRoutine formerName;
};

// Appends the commands of the context's class (its serializable ancestors'
// fields first); the outermost class also gets its callback commands.
void BuildScriptFieldCommands(const ScriptFieldKindRoutines& routines, const ScriptFieldBuildContext& context,
                              ScriptFieldCommandList& list, bool isBaseClass);
