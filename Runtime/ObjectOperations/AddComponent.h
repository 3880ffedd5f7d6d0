// The checked way of putting components on a game object: every component
// the request implies (requirements first) is validated before any is made.
#pragma once

#include <cstdarg>

#include "Runtime/Memory/TempString.h"
#include "Runtime/Mono/ScriptingTypes.h"

namespace Moxel
{
class Component;
class GameObject;
}  // namespace Moxel

// The component asked for, or null. When validation fails nothing is
// created and the error text, when given, holds the first failed check. A
// script component (MonoBehaviour) names its script class; the script
// rules then apply too.
Moxel::Component* AddComponent(Moxel::GameObject& gameObject, int classID, ScriptingClassPtr scriptingClass,
                               TempString* error);
inline Moxel::Component* AddComponent(Moxel::GameObject& gameObject, int classID, TempString* error)
{
    return AddComponent(gameObject, classID, nullptr, error);
}
// An engine class name, "MoxelEngine." in front allowed, or the class name
// of a loaded script.
Moxel::Component* AddComponentByName(Moxel::GameObject& gameObject, const char* className, TempString* error);
// Adds each named class in turn, logging each failure; the list ends with a
// null entry (a null first name adds nothing).
void AddComponents(Moxel::GameObject& gameObject, const char* className, ...) __attribute__((sentinel));
void AddComponentsV(Moxel::GameObject& gameObject, const char* className, va_list moreNames);
