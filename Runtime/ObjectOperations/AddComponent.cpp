// Validation of one add request against the component rules, then creation
// in dependency order through the object model's creation step.
#include "Runtime/ObjectOperations/AddComponent.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingClassMapping.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingComponentQueries.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/ObjectOperations/ScriptComponentRules.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/ComponentRequirements.h"
#include "Runtime/Objects/GameObject.h"

using Moxel::Component;
using Moxel::GameObject;

namespace
{
using TempComponentList = std::vector<ComponentToAdd, stl_allocator<ComponentToAdd, kMemTempAllocId>>;

// The classes the request has accepted so far, and those to create, each
// requirement before the class that needs it.
struct AddRequest
{
    GameObject& gameObject;
    // May be null when the caller wants no text; Fail tests it before writing.
    TempString* error;
    TempComponentList pending;
    TempComponentList creation;
};

const char* ClassName(int classID) { return Object::ClassIDToString(classID); }

// Replaces the text and returns false, so a check can report and leave in one statement; callers
// up the recursion pass the false on without touching the message.
bool Fail(AddRequest& request, const TempString& message)
{
    if (request.error != nullptr)
        *request.error = message;
    return false;
}

bool IsAbstractClass(int classID)
{
    // A class ID with no class info counts as concrete.
    const ClassInfo* info = Object::ClassIDToClassInfo(classID);
    return info != nullptr && info->isAbstract;
}

bool PendingDerivesFrom(const AddRequest& request, int baseClassID)
{
    for (const ComponentToAdd& pending : request.pending)
    {
        if (Object::ClassDerivesFrom(pending.classID, baseClassID))
            return true;
    }
    return false;
}

bool PendingIsOfScriptingClass(const AddRequest& request, ScriptingClassPtr klass)
{
    for (const ComponentToAdd& pending : request.pending)
    {
        // An entry without a script class is compared through the managed class of its class ID;
        // one that has none can't match.
        ScriptingClassPtr own = pending.klass != nullptr ? pending.klass : GetScriptingClassForClassID(pending.classID);
        if (own != nullptr && ScriptingClassIsSubclassOf(own, klass))
            return true;
    }
    return false;
}

bool GameObjectHasComponentOfScriptingClass(const GameObject& gameObject, ScriptingClassPtr klass)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (IsComponentOfScriptingClass(*gameObject.GetComponentPtrAtIndex(i), klass))
            return true;
    }
    return false;
}

// 'A' or 'B' ... over the concrete classes that would satisfy the requirement.
TempString ConcreteAlternatives(int requiredClassID)
{
    ClassIDList derived;
    Object::FindAllDerivedClasses(requiredClassID, derived, true);
    TempString names;
    for (int32_t classID : derived)
    {
        if (!names.empty())
            names += " or ";
        names += FormatTempString("'%s'", ClassName(classID));
    }
    return names;
}

// Declared ahead because it and CollectScriptRequirements call each other.
bool CollectComponentsToAdd(AddRequest& request, int classID, ScriptingClassPtr klass);

bool FailAbstractRequirement(AddRequest& request, int required)
{
    return Fail(request, FormatTempString("Adding component failed. Add required component of type %s to the game "
                                          "object '%s' first.",
                                          ConcreteAlternatives(required).c_str(), request.gameObject.GetName()));
}

// The script's state, the single-instance rule and the required types of
// the script class.
bool CollectScriptRequirements(AddRequest& request, ScriptingClassPtr klass)
{
    ScriptingManager* manager = GetScriptingManager();
    // Without a manager, or for a class no script is found for, the status check is skipped and
    // the remaining rules still apply.
    if (const MonoScript* script = manager != nullptr ? manager->FindScriptForClass(klass) : nullptr)
    {
        const TempString refusal = ScriptStatusRefusal(*script);
        if (!refusal.empty())
            return Fail(request, refusal);
    }
    const TempString refusal = SingleInstanceRefusal(request.gameObject, klass);
    if (!refusal.empty())
        return Fail(request, refusal);

    ScriptingClassList requiredClasses;
    GetRequiredComponentClasses(klass, requiredClasses);
    for (ScriptingClassPtr required : requiredClasses)
    {
        // A requirement already on its way or already on the game object adds nothing.
        if (PendingIsOfScriptingClass(request, required) ||
            GameObjectHasComponentOfScriptingClass(request.gameObject, required))
            continue;
        const ComponentToAdd toAdd = ResolveRequiredType(required);
        // A type that resolves to a negative class ID is passed over, not refused.
        if (toAdd.classID < 0)
            continue;
        // Tested before the recursion so the message lists alternatives; CollectComponentsToAdd
        // would refuse too, but with its general text.
        if (IsAbstractClass(toAdd.classID))
            return FailAbstractRequirement(request, toAdd.classID);
        if (!CollectComponentsToAdd(request, toAdd.classID, toAdd.klass))
            return false;
    }
    return true;
}

// Checks one class, then walks depth first through what it needs. A class enters pending before
// its requirements and creation after them: if A needs B and B needs C, pending becomes A, B, C
// and creation C, B, A. Nothing is created here, so a failed check at any depth leaves no
// component behind.
bool CollectComponentsToAdd(AddRequest& request, int classID, ScriptingClassPtr klass)
{
    GameObject& gameObject = request.gameObject;
    const char* name = ClassName(classID);
    if (gameObject.IsDestroying())
        return Fail(request, "Can't add component to object that is being destroyed.");
    if (!Object::ClassDerivesFrom(classID, Component::kClassID))
        return Fail(request, FormatTempString("Can't add component because '%s' is not derived from Component.", name));
    if (Component* existing = FindConflictingComponent(gameObject, classID))
        return Fail(request, FormatTempString("Can't add component '%s' to %s because it conflicts with the "
                                              "existing '%s' derived component!",
                                              name, gameObject.GetName(), existing->GetClassName()));
    // The check above sees components already attached; this one covers classes accepted earlier
    // in the same request, which aren't on the game object yet.
    for (int32_t conflicting : GetComponentConflicts(classID))
    {
        if (PendingDerivesFrom(request, conflicting))
            return Fail(request, FormatTempString("Can't add component '%s' to %s because it conflicts with the '%s' "
                                                  "derived component!",
                                                  name, gameObject.GetName(), ClassName(conflicting)));
    }
    if (gameObject.CountDerivedComponents(classID) > 0 && !DoesComponentAllowMultipleInclusion(classID))
        return Fail(request, FormatTempString("Can't add component '%s' to %s because such a component is already "
                                              "added to the game object!",
                                              name, gameObject.GetName()));
    // Both conditions count: the hide flag on a game object that isn't persistent refuses nothing.
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & 8) != 0)
        return Fail(request, FormatTempString("Can't add component '%s' to %s because the game object is a generated "
                                              "prefab and can only be modified through an AssetPostprocessor.",
                                              name, gameObject.GetName()));
    if (IsAbstractClass(classID))
        return Fail(request, FormatTempString("Cannot add component of type '%s' because it is abstract. Add component "
                                              "of type that is derived from '%s' instead.",
                                              name, name));
    // Recorded before the requirements are walked, so that one leading back to this class finds it
    // here; a cycle would otherwise recurse without end.
    request.pending.push_back({classID, klass});

    for (int32_t required : GetComponentRequirements(classID))
    {
        if (gameObject.QueryComponentDerivedFrom(required) != nullptr || PendingDerivesFrom(request, required))
            continue;
        if (IsAbstractClass(required))
            return FailAbstractRequirement(request, required);
        if (!CollectComponentsToAdd(request, required, nullptr))
            return false;
    }
    // Script rules need a script class: a MonoBehaviour requested without one passes with the
    // engine rules alone.
    if (classID == MonoBehaviour::kClassID && klass != nullptr && !CollectScriptRequirements(request, klass))
        return false;
    // The class asked for belongs to the outermost call and so ends up last, which AddComponent
    // relies on for its return value.
    request.creation.push_back({classID, klass});
    return true;
}

void SetUpScriptComponent(Component& component, const void* klass)
{
    GiveScriptComponentItsClass(component, static_cast<ScriptingClassPtr>(const_cast<void*>(klass)));
}
}  // namespace

// Collects and checks the whole request first, then creates the list in order. Errors from the
// creation step are appended to the caller's text, so a string that isn't empty beforehand keeps
// its content.
Component* AddComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptingClass, TempString* error)
{
    AddRequest request{gameObject, error, {}, {}};
    if (!CollectComponentsToAdd(request, classID, scriptingClass))
        return nullptr;

    // A component's wake-up may destroy the game object; nothing more is
    // attached to it then.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    // Overwritten by each entry; the last one is the component asked for, so a requirement isn't
    // returned in its place.
    Component* created = nullptr;
    for (const ComponentToAdd& entry : request.creation)
    {
        // Looked up by ID because the reference may no longer be valid; only its address is
        // compared, the object isn't read.
        if (Object::IDToPointer(gameObjectID) != &gameObject)
            return nullptr;
        TempString creationError;
        // Lives for one creation call; entries without a script class pass no set-up at all.
        const ComponentSetUp setUp{&SetUpScriptComponent, entry.klass};
        created = AddComponentToGameObject(gameObject, entry.classID, error != nullptr ? &creationError : nullptr,
                                           entry.klass != nullptr ? &setUp : nullptr);
        if (error != nullptr)
            *error += creationError;
    }
    return created;
}

// Resolves the name to an engine class first and to a script only when no engine class has it, so
// an engine class hides a script of the same name.
Component* AddComponentByName(GameObject& gameObject, const char* className, TempString* error)
{
    static const char kEnginePrefix[] = "MoxelEngine.";
    // strncmp must not be given null.
    if (className == nullptr)
        className = "";
    // The size of the array counts the terminating zero, hence the minus one: 12 characters are
    // skipped and "MoxelEngine.Transform" becomes "Transform".
    if (std::strncmp(className, kEnginePrefix, sizeof(kEnginePrefix) - 1) == 0)
        className += sizeof(kEnginePrefix) - 1;

    const int classID = Object::StringToClassID(className);
    if (classID >= 0 && Object::ClassDerivesFrom(classID, Component::kClassID))
        return AddComponent(gameObject, classID, error);
    ScriptingManager* manager = GetScriptingManager();
    if (MonoScript* script = classID < 0 && manager != nullptr ? manager->FindScriptByClassName(className) : nullptr)
    {
        // A script found without a class can't be added; its status supplies the reason.
        if (script->GetClass() != nullptr)
            return AddComponent(gameObject, MonoBehaviour::kClassID, script->GetClass(), error);
        if (error != nullptr)
            *error = ScriptStatusRefusal(*script);
        return nullptr;
    }
    if (error != nullptr)
        *error = classID < 0
                     ? FormatTempString("Can't add component because class '%s' doesn't exist!", className)
                     : FormatTempString("Can't add component because '%s' is not derived from Component.", className);
    return nullptr;
}

void AddComponentsV(GameObject& gameObject, const char* className, va_list moreNames)
{
    // The null test runs before the next va_arg, so nothing is read past the terminator; each
    // entry must be a const char pointer.
    for (const char* name = className; name != nullptr; name = va_arg(moreNames, const char*))
    {
        // Fresh for each name, so one failure's text doesn't reach the next; the remaining names
        // are still tried.
        TempString error;
        if (AddComponentByName(gameObject, name, &error) == nullptr)
            LogMessage(error.c_str(), 0, "", 0, kLogModeError, gameObject.GetInstanceID());
    }
}

void AddComponents(GameObject& gameObject, const char* className, ...)
{
    va_list moreNames;
    va_start(moreNames, className);
    AddComponentsV(gameObject, className, moreNames);
    va_end(moreNames);
}
