// The class-ID table of the scripting manager.
#include "Runtime/Mono/ScriptingManager.h"

#include <algorithm>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"

namespace
{
constexpr const char* kEngineNamespaces[] = {"MoxelEngine", "MoxelEngine.Audio"};

ScriptingClassPtr FindEngineClassNamed(ScriptingClassPtr engineObject, const char* name)
{
    for (const char* nameSpace : kEngineNamespaces)
    {
        ScriptingClassPtr klass = ScriptingClassFromName(ScriptingClassGetImage(engineObject), nameSpace, name);
        if (klass != nullptr && ScriptingClassIsSubclassOf(klass, engineObject))
            return klass;
    }
    return nullptr;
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
    m_ClassIDToScriptingClass.assign(static_cast<size_t>(largest) + 1, nullptr);
    if (m_CommonClasses.engineObject == nullptr)
        return;
    for (int classID : classIDs)
        m_ClassIDToScriptingClass[static_cast<size_t>(classID)] =
            FindEngineClassNamed(m_CommonClasses.engineObject, Object::ClassIDToString(classID));
}

ScriptingClassPtr ScriptingManager::GetScriptingClassForClassID(int classID) const
{
    if (classID < 0 || static_cast<size_t>(classID) >= m_ClassIDToScriptingClass.size())
        return nullptr;
    return m_ClassIDToScriptingClass[static_cast<size_t>(classID)];
}

// The script manager is the only scripting manager there is.
ScriptingManager* GetScriptingManager() { return GetMonoManager(); }
