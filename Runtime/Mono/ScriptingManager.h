// ScriptingManager: the base of the script manager (no class ID of its own):
// the registry of script assets, the common class table, and the two-way
// map between engine class IDs and the managed classes that stand for them.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/PPtr.h"

// Ordered by instance ID.
using ScriptReferenceSet =
    std::set<PPtr<MonoScript>, std::less<PPtr<MonoScript>>, stl_allocator<PPtr<MonoScript>, kMemScriptManagerId>>;

// The MoveNext and get_Current that run for an enumerator of the class.
struct EnumeratorMethods
{
    ScriptingClassPtr klass = nullptr;
    ScriptingMethodPtr moveNext = nullptr;
    ScriptingMethodPtr getCurrent = nullptr;
};

class ScriptingManager : public GlobalGameManager
{
public:
    ScriptingManager(MemLabelIdentifier label, ObjectCreationMode mode);

    // Binds each class ID to the class of the engine assembly named like its
    // engine class (deriving from the engine's Object), or else to that of
    // its nearest base class that has one; only the classes of their own
    // name enter the reverse map, the first registered ID winning.
    virtual void RebuildClassIDToScriptingClass();
    // Null for an ID outside the table or bound to no class.
    ScriptingClassPtr GetScriptingClassForClassID(int classID) const;
    // -1 for a class no engine class is named after.
    int GetClassIDForScriptingClass(ScriptingClassPtr klass) const;
    // The largest registered class ID + 1.
    size_t GetClassIDTableSize() const { return m_ClassIDToScriptingClass.size(); }
    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }
    // The enumerator interface's MoveNext and get_Current as they resolve for
    // the enumerator's class (null for null, or where the class lacks one).
    // The class met last keeps its answer, so coroutines of one class are
    // resolved once. Main thread only, as coroutines are.
    EnumeratorMethods ResolveEnumeratorMethods(ScriptingObjectPtr enumerator);

    // The script registry: an ID already present stays once.
    void RegisterScript(const MonoScript& script);
    // The first script in instance-ID order whose class name is the whole
    // name, or whose class is the class (null gives null); IDs of scripts
    // that no longer exist are erased on the way.
    MonoScript* FindScriptByClassName(const char* className);
    MonoScript* FindScriptForClass(ScriptingClassPtr klass);

protected:
    ScriptReferenceSet m_Scripts;
    CommonScriptingClasses m_CommonClasses = {};

private:
    template <class Matches>
    MonoScript* FindScript(Matches matches);

    // The last answer and the interface methods it was resolved from, which
    // a new lookup of the common classes may change.
    EnumeratorMethods m_LastEnumeratorMethods;
    ScriptingMethodPtr m_LastEnumeratorMoveNext = nullptr;
    ScriptingMethodPtr m_LastEnumeratorGetCurrent = nullptr;

    using ClassAndID = std::pair<ScriptingClassPtr, int>;
    std::vector<ScriptingClassPtr, stl_allocator<ScriptingClassPtr, kMemScriptManagerId>> m_ClassIDToScriptingClass;
    std::vector<ClassAndID, stl_allocator<ClassAndID, kMemScriptManagerId>> m_ScriptingClassToClassID;
};

// The manager of manager context slot 5; null before it is loaded.
ScriptingManager* GetScriptingManager();
