// Adding a component for a managed type.
#include "Runtime/ObjectOperations/AddComponentFromScripting.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingClassMapping.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/GameObject.h"

using Moxel::Component;
using Moxel::GameObject;

namespace
{
// MonoBehaviour itself doesn't count, only classes derived from it; without a scripting manager
// the answer is false for every class.
bool IsScriptComponentClass(ScriptingClassPtr klass)
{
    const ScriptingManager* manager = GetScriptingManager();
    ScriptingClassPtr monoBehaviour = manager != nullptr ? manager->GetCommonClasses().monoBehaviour : nullptr;
    return monoBehaviour != nullptr && klass != monoBehaviour && ScriptingClassIsSubclassOf(klass, monoBehaviour);
}

// The engine class the managed class stands for itself, not through a base; -1 for none.
int EngineClassIDOf(ScriptingClassPtr klass)
{
    // The ID found may belong to a base class, so it is mapped back and must yield the same
    // managed class: a derived class that gets its base's ID maps back to the base and gives -1.
    const int classID = ScriptingClassToClassID(klass);
    return classID >= 0 && GetScriptingClassForClassID(classID) == klass ? classID : -1;
}
}  // namespace

Component* AddComponentFromScripting(GameObject& gameObject, ScriptingObjectPtr componentType)
{
    ScriptingClassPtr klass = ScriptingTypeObjectToClass(componentType);
    if (klass == nullptr)
    {
        LogWarning("AddComponent asking for invalid type", 0, gameObject.GetInstanceID());
        return nullptr;
    }
    // Kept for a script class, together with klass; an engine class replaces the one and clears
    // the other.
    int classID = MonoBehaviour::kClassID;
    if (!IsScriptComponentClass(klass))
    {
        classID = EngineClassIDOf(klass);
        if (classID < 0)
        {
            LogWarning(FormatString("AddComponent asking for \"%s\" which is not a Moxel engine type.",
                                    ScriptingClassGetName(klass))
                           .c_str(),
                       0, gameObject.GetInstanceID());
            return nullptr;
        }
        // With a null class AddComponent skips the script rules and the script set-up.
        klass = nullptr;
    }
    TempString error;
    Component* added = AddComponent(gameObject, classID, klass, &error);
    // A null result can come without text, for example when a required component's wake-up
    // destroys the game object; nothing is logged then.
    if (added == nullptr && !error.empty())
        LogMessage(error.c_str(), 0, "", 0, kLogModeError, gameObject.GetInstanceID());
    return added;
}
