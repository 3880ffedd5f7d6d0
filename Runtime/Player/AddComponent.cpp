// Validation of one add request against the component rules, then creation
// in dependency order through the object model's creation step.
#include "Runtime/Player/AddComponent.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/ComponentRequirements.h"
#include "Runtime/Support/TempStringFormat.h"

using Moxel::Component;
using Moxel::GameObject;

namespace
{
using TempClassIDList = std::vector<int32_t, stl_allocator<int32_t, kMemTempAllocId>>;

// The classes the request has accepted so far, and those to create, each
// requirement before the class that needs it.
struct AddRequest
{
    GameObject& gameObject;
    // May be null when the caller wants no message.
    TempString* error;
    // A class enters this list once its own checks pass, before its requirements are visited, so
    // that they can be checked against it.
    TempClassIDList pending;
    // A class enters this list only after all its requirements have been handled.
    TempClassIDList creation;
};

const char* ClassName(int classID) { return Object::ClassIDToString(classID); }

// Returns false so that a failed check can report and leave in one statement. It replaces any
// earlier text in the caller's string.
bool Fail(AddRequest& request, const TempString& message)
{
    if (request.error != nullptr)
        *request.error = message;
    return false;
}

bool IsAbstractClass(int classID)
{
    // A class without class information counts as concrete.
    const ClassInfo* info = Object::ClassIDToClassInfo(classID);
    return info != nullptr && info->isAbstract;
}

// A pending subclass counts as its base, both for satisfying a requirement and for causing a
// conflict.
bool PendingDerivesFrom(const AddRequest& request, int baseClassID)
{
    for (int32_t pending : request.pending)
    {
        if (Object::ClassDerivesFrom(pending, baseClassID))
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

// Walks the requirements depth first and creates nothing, so a refusal at any depth leaves the
// game object as it was. If A needs B and B needs C, pending becomes A, B, C and creation becomes
// C, B, A.
bool CollectComponentsToAdd(AddRequest& request, int classID)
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
    // The check above sees only attached components; this one catches a conflict between two
    // classes of the same request, such as a requirement that conflicts with the class needing it.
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
    // Both conditions must hold: the flag alone does not refuse an object that is not persistent.
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & 8) != 0)
        return Fail(request, FormatTempString("Can't add component '%s' to %s because the game object is a generated "
                                              "prefab and can only be modified through an AssetPostprocessor.",
                                              name, gameObject.GetName()));
    if (IsAbstractClass(classID))
        return Fail(request, FormatTempString("Cannot add component of type '%s' because it is abstract. Add component "
                                              "of type that is derived from '%s' instead.",
                                              name, name));
    // Must come before the loop below. If A needs B and B needs A, the visit to B finds A pending
    // and skips it; otherwise the recursion would not end.
    request.pending.push_back(classID);

    for (int32_t required : GetComponentRequirements(classID))
    {
        // An attached or pending subclass is enough, so a requirement for a base class does not
        // add a second component beside it.
        if (gameObject.QueryComponentDerivedFrom(required) != nullptr || PendingDerivesFrom(request, required))
            continue;
        // Tested before recursing because the recursive call would refuse the class too, but
        // without naming the concrete classes the user could add instead.
        if (IsAbstractClass(required))
            return Fail(request, FormatTempString("Adding component failed. Add required component of type %s to the "
                                                  "game object '%s' first.",
                                                  ConcreteAlternatives(required).c_str(), gameObject.GetName()));
        if (!CollectComponentsToAdd(request, required))
            return false;
    }
    request.creation.push_back(classID);
    return true;
}
}  // namespace

// Validates the whole request before creating anything. The requested class is last in the
// creation order, so the last component created is the one returned.
Component* AddComponent(GameObject& gameObject, int classID, TempString* error)
{
    AddRequest request{gameObject, error, {}, {}};
    if (!CollectComponentsToAdd(request, classID))
        return nullptr;

    // A component's wake-up may destroy the game object; nothing more is
    // attached to it then.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    Component* created = nullptr;
    for (int32_t creationClassID : request.creation)
    {
        // Looks the object up by the saved ID and compares addresses only, so a destroyed game
        // object is never read.
        if (Object::IDToPointer(gameObjectID) != &gameObject)
            return nullptr;
        TempString creationError;
        created = AddComponentToGameObject(gameObject, creationClassID, error != nullptr ? &creationError : nullptr);
        // Appends, so messages from several creations are all kept. Text already in the caller's
        // string also stays, and a successful call can leave text there.
        if (error != nullptr)
            *error += creationError;
    }
    return created;
}

// Accepts a class name with or without the engine prefix: "MoxelEngine.Animator" and "Animator"
// name the same class. A null name is treated as an empty one.
Component* AddComponentByName(GameObject& gameObject, const char* className, TempString* error)
{
    static const char kEnginePrefix[] = "MoxelEngine.";
    if (className == nullptr)
        className = "";
    // The size of the array counts its terminator, so one is subtracted to compare and skip only
    // the 12 visible characters.
    if (std::strncmp(className, kEnginePrefix, sizeof(kEnginePrefix) - 1) == 0)
        className += sizeof(kEnginePrefix) - 1;

    const int classID = Object::StringToClassID(className);
    // The sign is tested first because a negative ID means the name is unknown and must not reach
    // the class query.
    if (classID >= 0 && Object::ClassDerivesFrom(classID, Component::kClassID))
        return AddComponent(gameObject, classID, error);
    if (error != nullptr)
        *error = classID < 0
                     ? FormatTempString("Can't add component because class '%s' doesn't exist!", className)
                     : FormatTempString("Can't add component because '%s' is not derived from Component.", className);
    return nullptr;
}

// The names must end with a null pointer, which is the only thing that stops the loop. A name that
// fails is logged against the game object and the rest are still tried. The caller starts and ends
// the argument list and must not read from it afterwards.
void AddComponentsV(GameObject& gameObject, const char* className, va_list moreNames)
{
    for (const char* name = className; name != nullptr; name = va_arg(moreNames, const char*))
    {
        TempString error;
        if (AddComponentByName(gameObject, name, &error) == nullptr)
            LogMessage(error.c_str(), 0, "", 0, kLogModeError, gameObject.GetInstanceID());
    }
}

// End the call with nullptr, not a plain 0, which is passed as an int and may be narrower than the
// pointer read back.
void AddComponents(GameObject& gameObject, const char* className, ...)
{
    va_list moreNames;
    va_start(moreNames, className);
    AddComponentsV(gameObject, className, moreNames);
    va_end(moreNames);
}
