// Managed class to engine class ID by name, guarded by the script test.
#include "Runtime/Mono/ScriptingClassMapping.h"

#include <cstring>

#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Objects/Object.h"

namespace
{
constexpr int kMonoBehaviourClassID = 114;

bool IsManagedScriptClass(ScriptingClassPtr klass, const CommonScriptingClasses& common)
{
    // Either common class may be null, and it then counts as no match instead of being handed to
    // the subclass test.
    return (common.monoBehaviour != nullptr && ScriptingClassIsSubclassOf(klass, common.monoBehaviour)) ||
           (common.scriptableObject != nullptr && ScriptingClassIsSubclassOf(klass, common.scriptableObject));
}

const char* EngineClassName(ScriptingClassPtr klass)
{
    // A scriptable object is a script component without a game object.
    if (std::strcmp(ScriptingClassGetName(klass), "ScriptableObject") == 0 &&
        std::strcmp(ScriptingClassGetNamespace(klass), "MoxelEngine") == 0)
        return "MonoBehaviour";
    return ScriptingClassGetName(klass);
}
}  // namespace

// Walks from the class up through its bases and takes the first one whose name is an engine class
// and whose script side agrees. A script named "Transform" finds an ID that is not a script
// component's, so the walk goes on to its base and ends at 114 when it reaches MonoBehaviour.
int ScriptingClassToClassID(ScriptingClassPtr klass)
{
    const ScriptingManager* manager = GetScriptingManager();
    if (manager == nullptr || klass == nullptr)
        return -1;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    // Names decide the rest, so a class outside the engine's object hierarchy has to be refused
    // before a chance match in its bases.
    if (common.engineObject == nullptr || !ScriptingClassIsSubclassOf(klass, common.engineObject))
        return -1;
    for (ScriptingClassPtr current = klass; current != nullptr; current = ScriptingClassGetParent(current))
    {
        int classID = Object::StringToClassID(EngineClassName(current));
        if (classID < 0)
            continue;
        bool engineScript = Object::ClassDerivesFrom(classID, kMonoBehaviourClassID);
        // Both sides must agree: a script class only takes an ID deriving from 114, and another
        // class only an ID that does not.
        if (engineScript == IsManagedScriptClass(current, common))
            return classID;
    }
    return -1;
}

ScriptingClassPtr GetScriptingClassForClassID(int classID)
{
    const ScriptingManager* manager = GetScriptingManager();
    // Not an exact inverse: a script class maps to 114, while 114 leads back to the one class
    // registered for it.
    return manager != nullptr ? manager->GetScriptingClassForClassID(classID) : nullptr;
}
