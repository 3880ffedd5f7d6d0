// AttributeHelperEngine: the engine's questions about a script class's
// component attributes, answered from the class and its bases up to (not
// including) MonoBehaviour, each class's own attribute uses only.
#pragma once

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/TypeObject.h"

namespace MoxelEngine
{
class AttributeHelperEngine : public ostrac::Object
{
public:
    // The base-most class of the chain that declares DisallowMultipleComponent; null when none does.
    static ostrac::Ref<ostrac::TypeObject> GetParentTypeDisallowingMultipleInclusion(ostrac::TypeObject* type);
    // The classes the RequireComponent uses of the chain name, the class's
    // own first; null when there are none. A class directly below
    // MonoBehaviour with a single use gives that use's three slots, nulls
    // included; otherwise only the named classes are listed.
    static ostrac::Array<ostrac::Ref<ostrac::TypeObject>> GetRequiredComponents(ostrac::TypeObject* klass);
    // Whether a class of the chain declares ExecuteInEditMode.
    static bool CheckIsEditorScript(ostrac::TypeObject* klass);
};
}  // namespace MoxelEngine
