// The hit arrays of the 3D and 2D ray queries: a new script array of the
// hit record class with each engine hit written into it by the caller's
// WriteHit (found by argument-dependent lookup beside its record type).
#pragma once

#include <span>

#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingManager.h"

// The class of the hit record, from the script manager's table; null
// (so no array, logged) without a manager.
template <class ScriptHit, class Hit>
ScriptingArrayRef CreateScriptingArrayOfHits(ScriptingClassPtr CommonScriptingClasses::*recordClass,
                                             std::span<const Hit> hits)
{
    static_assert(sizeof(ScriptHit) == sizeof(Hit), "script hits are the engine's hits");
    ScriptingManager* manager = GetScriptingManager();
    ScriptingArrayRef array = CreateScriptingArray(
        manager != nullptr ? manager->GetCommonClasses().*recordClass : nullptr, static_cast<int>(hits.size()));
    if (!array)
        return array;
    auto* elements = static_cast<ScriptHit*>(array->GetElements());
    for (size_t i = 0; i < hits.size(); ++i)
        WriteHit(hits[i], elements[i]);
    return array;
}
