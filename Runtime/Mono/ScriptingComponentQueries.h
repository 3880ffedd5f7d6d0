// The GetComponent family of the scripting API: components of a managed type
// on a game object, its children or its parents.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingTypes.h"

namespace Moxel
{
class GameObject;
}

enum GetComponentsDirection : int32_t
{
    kSearchChildren = 0,
    kSearchParents = 1,
};

struct GetComponentsArgs
{
    Moxel::GameObject* gameObject = nullptr;
    // The reflection type searched; null raises an ArgumentException.
    ScriptingObjectPtr searchType = nullptr;
    // A managed List<T> to fill instead of returning an array.
    ScriptingObjectPtr resultList = nullptr;
    bool recursive = false;
    bool firstOnly = false;
    bool includeInactive = false;
    int32_t direction = kSearchChildren;
    // The array's element class: the searched class, else Component.
    bool useSearchTypeAsArrayReturnType = false;
};

// The first component of the type on the game object itself, inactive
// objects included; null when none.
ScriptingObjectRef ScriptingGetComponentOfType(Moxel::GameObject& gameObject, ScriptingObjectPtr searchType);
// The first match (firstOnly), a new array of the matches, or, with a
// result list, the list filled and null.
ScriptingObjectRef GetComponentsImplementation(const GetComponentsArgs& args);
// The component types the class requires (AttributeHelperEngine's answer
// for its type), or null; an exception is logged.
ScriptingObjectRef GetRequiredComponents(ScriptingClassPtr klass);
// The classes of GetRequiredComponents' array; empty for none.
void GetRequiredComponentClasses(ScriptingClassPtr klass, ScriptingClassList& classes);
// The class, itself or a base, that allows one component of its kind on a
// game object (AttributeHelperEngine's answer); null for none.
ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass);
