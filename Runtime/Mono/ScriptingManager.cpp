// The class tables and the script registry of the scripting manager.
#include "Runtime/Mono/ScriptingManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
// Searched in this order, so a name present in both namespaces binds to the class in the first.
constexpr const char* kEngineNamespaces[] = {"MoxelEngine", "MoxelEngine.Audio"};

ScriptingClassPtr FindEngineClassNamed(ScriptingClassPtr engineObject, const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const char* nameSpace : kEngineNamespaces)
    {
        ScriptingClassPtr klass = ScriptingClassFromName(ScriptingClassGetImage(engineObject), nameSpace, name);
        // A class that merely shares the name but does not derive from the engine's Object is
        // passed over, and the search goes on in the next namespace.
        if (klass != nullptr && ScriptingClassIsSubclassOf(klass, engineObject))
            return klass;
    }
    return nullptr;
}

bool ClassLess(const std::pair<ScriptingClassPtr, int>& a, const std::pair<ScriptingClassPtr, int>& b)
{
    // std::less gives a total order even for unrelated pointers, which the plain operator does not
    // promise. Only the class is compared, so the ID in a search key has no effect.
    return std::less<ScriptingClassPtr>()(a.first, b.first);
}
}  // namespace

ScriptingManager::ScriptingManager(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
}

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    ClassIDList classIDs;
    Object::FindAllDerivedClasses(0, classIDs, false);
    int largest = classIDs.empty() ? 0 : *std::max_element(classIDs.begin(), classIDs.end());
    // Indexed directly by class ID: a largest ID of 20 needs 21 slots. Both maps are reset before
    // the check below, so without the engine's Object class lookups give null and -1 instead of
    // old answers.
    m_ClassIDToScriptingClass.assign(static_cast<size_t>(largest) + 1, nullptr);
    m_ScriptingClassToClassID.clear();
    if (m_CommonClasses.engineObject == nullptr)
        return;
    for (int classID : classIDs)
    {
        ScriptingClassPtr direct = FindEngineClassNamed(m_CommonClasses.engineObject, Object::ClassIDToString(classID));
        if (direct != nullptr)
            m_ScriptingClassToClassID.emplace_back(direct, classID);
        // Every step goes to a registered base; the bound keeps a broken registry from looping.
        ScriptingClassPtr bound = direct;
        // Runs only when the class has no managed class of its own name. If ID 8 has base 5 and
        // that has base 2, step 0 tries 5 and step 1 tries 2; if only 2 has a class, slot 8 gets
        // it.
        for (int base = classID, step = 0; bound == nullptr && base != 0 && step < kClassCount; ++step)
        {
            base = Object::GetBaseClassID(base);
            bound = FindEngineClassNamed(m_CommonClasses.engineObject, Object::ClassIDToString(base));
        }
        m_ClassIDToScriptingClass[static_cast<size_t>(classID)] = bound;
    }
    // The stable sort keeps registration order among entries of one class, so unique retains the
    // first registered. (A,12), (B,7), (A,15) becomes (A,12), (A,15), (B,7), and A maps to 12. The
    // lookup's binary search relies on this order too.
    std::stable_sort(m_ScriptingClassToClassID.begin(), m_ScriptingClassToClassID.end(), ClassLess);
    auto sameClass = [](const ClassAndID& a, const ClassAndID& b) { return a.first == b.first; };
    m_ScriptingClassToClassID.erase(
        std::unique(m_ScriptingClassToClassID.begin(), m_ScriptingClassToClassID.end(), sameClass),
        m_ScriptingClassToClassID.end());
}

ScriptingClassPtr ScriptingManager::GetScriptingClassForClassID(int classID) const
{
    // The sign is tested first, because a negative ID cast to size_t would turn into a huge index.
    // Before the first rebuild the table is empty and each ID gives null.
    if (classID < 0 || static_cast<size_t>(classID) >= m_ClassIDToScriptingClass.size())
        return nullptr;
    return m_ClassIDToScriptingClass[static_cast<size_t>(classID)];
}

int ScriptingManager::GetClassIDForScriptingClass(ScriptingClassPtr klass) const
{
    // Engine classes are all found in the engine's image: a script class of
    // any other image (every query for a game's own class) needs no search.
    if (klass == nullptr || ScriptingClassGetImage(klass) != m_CommonClasses.engineImage)
        return -1;
    auto it = std::lower_bound(m_ScriptingClassToClassID.begin(), m_ScriptingClassToClassID.end(),
                               ClassAndID(klass, 0), ClassLess);
    // lower_bound stops at the first entry not less than the class, which may belong to another
    // class, so equality is checked before the ID is used.
    return it != m_ScriptingClassToClassID.end() && it->first == klass ? it->second : -1;
}

EnumeratorMethods ScriptingManager::ResolveEnumeratorMethods(ScriptingObjectPtr enumerator)
{
    if (enumerator == nullptr)
        return EnumeratorMethods();
    ScriptingClassPtr klass = ScriptingObjectGetClass(enumerator);
    ScriptingMethodPtr moveNext = m_CommonClasses.iEnumeratorMoveNext;
    ScriptingMethodPtr getCurrent = m_CommonClasses.iEnumeratorGetCurrent;
    // The interface methods are part of the cache key: when the common classes are looked up
    // again, an answer resolved from the former methods must not be reused, even for the same
    // class.
    if (klass != m_LastEnumeratorMethods.klass || moveNext != m_LastEnumeratorMoveNext ||
        getCurrent != m_LastEnumeratorGetCurrent)
    {
        // A method that resolves to null is kept like any other answer, so a class lacking one is
        // not resolved again on each call.
        m_LastEnumeratorMethods = {klass, ScriptingObjectGetVirtualMethod(enumerator, moveNext),
                                   ScriptingObjectGetVirtualMethod(enumerator, getCurrent)};
        m_LastEnumeratorMoveNext = moveNext;
        m_LastEnumeratorGetCurrent = getCurrent;
    }
    return m_LastEnumeratorMethods;
}

void ScriptingManager::RegisterScript(const MonoScript& script) { m_Scripts.insert(PPtr<MonoScript>(script.GetInstanceID())); }

template <class Matches>
MonoScript* ScriptingManager::FindScript(Matches matches)
{
    for (auto it = m_Scripts.begin(); it != m_Scripts.end();)
    {
        // The set holds instance IDs, not objects, so each one is resolved anew; the result is
        // null when the ID no longer leads to a MonoScript.
        MonoScript* script = DynamicObjectCast<MonoScript>(InstanceIDToObject(it->GetInstanceID()));
        if (script == nullptr)
        {
            // erase returns the next position, so the loop continues without the increment, which
            // applies to kept entries only. A match ends the walk, leaving stale IDs behind it for
            // a later search.
            it = m_Scripts.erase(it);
            continue;
        }
        if (matches(*script))
            return script;
        ++it;
    }
    return nullptr;
}

MonoScript* ScriptingManager::FindScriptByClassName(const char* className)
{
    if (className == nullptr)
        return nullptr;
    return FindScript([className](const MonoScript& script) { return script.GetScriptClassName() == className; });
}

MonoScript* ScriptingManager::FindScriptForClass(ScriptingClassPtr klass)
{
    // Without this test, null would match any script whose own class is null.
    if (klass == nullptr)
        return nullptr;
    return FindScript([klass](const MonoScript& script) { return script.GetClass() == klass; });
}

// The script manager is the only scripting manager there is.
ScriptingManager* GetScriptingManager() { return GetMonoManager(); }
