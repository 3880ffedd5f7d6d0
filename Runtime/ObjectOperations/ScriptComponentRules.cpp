// Script statuses, the attribute rules of script classes and the names of
// script components in refusals.
#include "Runtime/ObjectOperations/ScriptComponentRules.h"

#include <strings.h>

#include "Runtime/Memory/TempString.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClassMapping.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingComponentQueries.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Objects/GameObject.h"

using Moxel::Component;
using Moxel::GameObject;

namespace
{
// The statuses an add request tells apart; the script class's kind maps
// onto them.
enum AddStatus
{
    // Decides whether a script component may join a game object, which components its class
    // requires, and how components compare and are named in refusals. A script is first reduced to
    // one of these statuses, which ScriptStatusRefusal turns into a message; an empty string means
    // no objection. Requirements pass through ResolveRequiredType, whose answer
    // ScriptComponentDependsOn uses to see whether a removal would break a dependent. A script
    // component is told from an engine component by its exact class ID, and its script class may
    // be null, so the comparisons here guard against that.
    kUsable,
    kNotCompiled,
    kNamesDiffer,
    kAbstract,
    kInterface,
    kGeneric,
    kNoBehaviour,
};

AddStatus StatusForAdding(const MonoScript& script)
{
    const ScriptingClassPtr klass = script.GetClass();
    const char* name = script.GetName();
    // The name check comes before the class kind, so a script "Foo" holding an abstract class
    // "Bar" is reported as misnamed, not as abstract. A script with an empty name skips the check.
    if (*name != '\0' && script.GetScriptClassName() != name)
        return kNamesDiffer;
    switch (script.GetScriptType())
    {
        case kScriptTypeMonoBehaviour:
            return kUsable;
        case kScriptTypeNoCache:
        case kScriptTypeClassNotFound:
            return kNotCompiled;
        case kScriptTypeAbstract:
            // Interfaces and generic classes are abstract to the runtime; each
            // keeps its own message.
            if (klass != nullptr && ScriptingClassIsInterface(klass))
                return kInterface;
            // Without a class there is nothing more to ask, and the status stays abstract.
            return klass != nullptr && ScriptingClassIsGeneric(klass) ? kGeneric : kAbstract;
        case kScriptTypeGeneric:
            return kGeneric;
        default:
            return kNoBehaviour;
    }
}

const MonoBehaviour* AsScriptComponent(const Component& component)
{
    // The exact ID match is what makes the static_cast valid. Engine components give null, which
    // callers use as the test for "not a script".
    return component.GetCachedClassID() == MonoBehaviour::kClassID ? static_cast<const MonoBehaviour*>(&component)
                                                                   : nullptr;
}
}  // namespace

ScriptingClassPtr GetComponentScriptingClass(const Component& component)
{
    // A script component answers with its own class even when that is null; it does not fall back
    // to the class registered for MonoBehaviour.
    if (const MonoBehaviour* behaviour = AsScriptComponent(component))
        return behaviour->GetClass();
    return GetScriptingClassForClassID(component.GetCachedClassID());
}

bool IsComponentOfScriptingClass(const Component& component, ScriptingClassPtr klass)
{
    ScriptingClassPtr own = GetComponentScriptingClass(component);
    // Both null checks matter: a component with no class matches nothing, and a null class is
    // matched by nothing.
    return own != nullptr && klass != nullptr && ScriptingClassIsSubclassOf(own, klass);
}

TempString ScriptStatusRefusal(const MonoScript& script)
{
    // An unnamed script is called by its class name in the messages.
    const char* name = *script.GetName() != '\0' ? script.GetName() : script.GetScriptClassName().c_str();
    const AddStatus status = StatusForAdding(script);
    if (status == kNamesDiffer)
        return FormatTempString("Can't add script behaviour %s. The scripts file name does not match the name of the "
                                "class defined in the script!",
                                name);
    if (status == kUsable)
        return TempString();
    // Tested before the switch, so the folder reason replaces the message about the kind of class.
    if (script.IsEditorScript())
        return FormatTempString("Can't add script behaviour %s because it is an editor script. To attach a script it "
                                "needs to be outside the 'Editor' folder.",
                                name);
    switch (status)
    {
        case kInterface:
            return FormatTempString("Can't add script behaviour %s. The script can't be an interface!", name);
        case kAbstract:
            return FormatTempString("Can't add script behaviour %s. The script class can't be abstract!", name);
        case kNotCompiled:
            return FormatTempString("Script %s has not finished compilation yet. Please wait until compilation of the "
                                    "script has finished and try again.",
                                    name);
        case kGeneric:
            return FormatTempString("Can't add script behaviour %s. Generic MonoBehaviours are not supported!", name);
        default:
            return FormatTempString("Can't add script behaviour %s. The script needs to derive from MonoBehaviour!",
                                    name);
    }
}

TempString SingleInstanceRefusal(const GameObject& gameObject, ScriptingClassPtr klass)
{
    // This is the class in the hierarchy that carries the single-instance rule, which may be a
    // base of the class being added. Null means that any number may be added.
    ScriptingClassPtr single = GetParentTypeDisallowingMultipleInclusion(klass);
    if (single == nullptr)
        return TempString();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        const MonoBehaviour* existing = AsScriptComponent(*gameObject.GetComponentPtrAtIndex(i));
        ScriptingClassPtr existingClass = existing != nullptr ? existing->GetClass() : nullptr;
        // Compares with the class that carries the rule, not with the one being added, so siblings
        // exclude each other. If Base carries it and A and B derive from Base, an existing A
        // blocks B. Components without a script class cannot conflict.
        if (existingClass == nullptr || !ScriptingClassIsSubclassOf(existingClass, single))
            continue;
        // When the existing component is the rule's own class, naming it is enough. In the sibling
        // case the longer message also names Base, since the names A and B alone would not explain
        // the refusal.
        if (existingClass == single)
            return FormatTempString("Can't add '%s' to %s because a '%s' is already added to the game object!",
                                    ScriptingClassGetName(klass), gameObject.GetName(),
                                    ScriptingClassGetName(existingClass));
        return FormatTempString("Can't add '%s' to %s because a '%s' is already added to the game object!\nA "
                                "GameObject can only contain one '%s' component",
                                ScriptingClassGetName(klass), gameObject.GetName(),
                                ScriptingClassGetName(existingClass), ScriptingClassGetName(single));
    }
    return TempString();
}

ComponentToAdd ResolveRequiredType(ScriptingClassPtr required)
{
    // The namespace is compared without regard to case. A name that is no engine component class
    // does not end the search: it falls through to the script lookup below.
    if (strcasecmp(ScriptingClassGetNamespace(required), "MoxelEngine") == 0)
    {
        const int classID = Object::StringToClassID(ScriptingClassGetName(required));
        // The null class marks an engine component: a name that maps to component class 54 gives
        // {54, null}.
        if (classID >= 0 && Object::ClassDerivesFrom(classID, Component::kClassID))
            return {classID, nullptr};
    }
    ScriptingManager* manager = GetScriptingManager();
    // A class that no script holds is not accepted, and without a scripting manager no script can
    // be found, so both give the class ID -1.
    if (manager != nullptr && manager->FindScriptForClass(required) != nullptr)
        return {MonoBehaviour::kClassID, required};
    return {-1, nullptr};
}

void GiveScriptComponentItsClass(Component& component, ScriptingClassPtr klass)
{
    auto* behaviour = DynamicObjectCast<MonoBehaviour>(&component);
    // Does nothing for engine components, so callers may pass any component they have just
    // created.
    if (behaviour == nullptr || klass == nullptr)
        return;
    ScriptingManager* manager = GetScriptingManager();
    // The script is preferred and is referred to by instance ID. The bare class is the fallback
    // when there is no manager or no script holds the class.
    if (MonoScript* script = manager != nullptr ? manager->FindScriptForClass(klass) : nullptr)
        behaviour->SetScript(script->GetInstanceID());
    else
        behaviour->SetClass(klass);
}

bool ScriptComponentDependsOn(const Component& dependent, const Component& removed)
{
    const MonoBehaviour* behaviour = AsScriptComponent(dependent);
    if (behaviour == nullptr || behaviour->GetClass() == nullptr)
        return false;
    const MonoBehaviour* removedScript = AsScriptComponent(removed);
    ScriptingClassList requiredClasses;
    GetRequiredComponentClasses(behaviour->GetClass(), requiredClasses);
    for (ScriptingClassPtr required : requiredClasses)
    {
        const ComponentToAdd kind = ResolveRequiredType(required);
        // A null class selects the comparison by engine class ID, otherwise script classes are
        // compared. Both are exact, so a component derived from the required class does not count.
        // An unresolved requirement, {-1, null}, takes the first branch and matches no component.
        if (kind.klass == nullptr ? kind.classID == removed.GetCachedClassID()
                                  : removedScript != nullptr && removedScript->GetClass() == kind.klass)
            return true;
    }
    return false;
}

bool AreComponentsOfOneKind(const Component& a, const Component& b)
{
    if (a.GetCachedClassID() != b.GetCachedClassID())
        return false;
    const MonoBehaviour* scriptA = AsScriptComponent(a);
    const MonoBehaviour* scriptB = AsScriptComponent(b);
    // The class IDs are equal by now, so either both are script components or neither is; for
    // engine components the ID alone decides.
    if (scriptA == nullptr || scriptB == nullptr)
        return true;
    // Two script components that both lack a class are not of one kind, although their null
    // classes compare equal.
    return scriptA->GetClass() != nullptr && scriptA->GetClass() == scriptB->GetClass();
}

TempString ComponentNameForRefusal(const Component& component)
{
    const MonoBehaviour* behaviour = AsScriptComponent(component);
    // A script component without a class is named by its engine class instead, as it has no script
    // class to show.
    if (behaviour != nullptr && behaviour->GetClass() != nullptr)
        return FormatTempString("%s (Script)", behaviour->GetScriptClassName().c_str());
    return TempString(component.GetClassName());
}
