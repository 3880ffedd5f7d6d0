// The script half of the component rules: the state a script must be in to
// be added, the single-instance and required-component rules that script
// classes declare with attributes, what a component is as a scripting
// class, and how a script component is named in refusals.
#pragma once

#include "Runtime/Memory/TempString.h"
#include "Runtime/Mono/ScriptingTypes.h"

namespace Moxel
{
class Component;
class GameObject;
}  // namespace Moxel
class MonoScript;

// A component to add for a requirement: an engine class (null class) or a
// script component of the class; class ID -1 when nothing is added.
struct ComponentToAdd
{
    int classID;
    ScriptingClassPtr klass;
};

// A script component's script class, else the scripting class registered
// for the component's engine class; null for none.
ScriptingClassPtr GetComponentScriptingClass(const Moxel::Component& component);
// The component's scripting class is the class or derives from it.
bool IsComponentOfScriptingClass(const Moxel::Component& component, ScriptingClassPtr klass);

// The refusal for a script that cannot be added (its class missing, not
// compiled, abstract, an interface, generic, no behaviour, an editor
// script, or a script named otherwise than its class); empty when usable.
TempString ScriptStatusRefusal(const MonoScript& script);
// The refusal when the class allows one component of its kind and the game
// object already holds one; empty otherwise.
TempString SingleInstanceRefusal(const Moxel::GameObject& gameObject, ScriptingClassPtr klass);
// A required type of the engine's namespace named like an engine component
// class is that class; another is a script component when a script holds
// its class; else nothing is added.
ComponentToAdd ResolveRequiredType(ScriptingClassPtr required);
// The script component's set-up at creation: through the script that
// holds the class, else through the class.
void GiveScriptComponentItsClass(Moxel::Component& component, ScriptingClassPtr klass);

// The dependent is a script component whose class requires the removed
// component's exact engine class, or the removed script component's class.
bool ScriptComponentDependsOn(const Moxel::Component& dependent, const Moxel::Component& removed);
// Two script components of one non-null script class, or two components of
// one exact engine class other than MonoBehaviour.
bool AreComponentsOfOneKind(const Moxel::Component& a, const Moxel::Component& b);

// "<class> (Script)" for a script component with a script class, else its
// engine class name.
TempString ComponentNameForRefusal(const Moxel::Component& component);
