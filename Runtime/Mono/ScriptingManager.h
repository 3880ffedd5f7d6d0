// ScriptingManager: the base of the script manager (no class ID of its own):
// the set of script assets, the common class table, and the table from
// engine class IDs to the managed classes that stand for them.
#pragma once

#include <set>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/PPtr.h"

// Ordered by instance ID.
using ScriptReferenceSet =
    std::set<PPtr<MonoScript>, std::less<PPtr<MonoScript>>, stl_allocator<PPtr<MonoScript>, kMemScriptManagerId>>;

class ScriptingManager : public GlobalGameManager
{
public:
    ScriptingManager(MemLabelIdentifier label, ObjectCreationMode mode);

    // Binds each class ID to the class of the engine assembly named like its
    // engine class, when that class derives from the engine's Object.
    virtual void RebuildClassIDToScriptingClass();
    // Null when no managed class is bound to the class ID itself.
    ScriptingClassPtr GetScriptingClassForClassID(int classID) const;
    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }

protected:
    ScriptReferenceSet m_Scripts;
    CommonScriptingClasses m_CommonClasses = {};

private:
    std::vector<ScriptingClassPtr, stl_allocator<ScriptingClassPtr, kMemScriptManagerId>> m_ClassIDToScriptingClass;
};

// The manager of manager context slot 5; null before it is loaded.
ScriptingManager* GetScriptingManager();
