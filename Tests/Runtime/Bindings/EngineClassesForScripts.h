// Engine component classes that the binding tests' environment does not
// register at start-up: registered by the tests that use them (once per
// process; later calls change nothing), the class derivations computed
// again and the script classes bound to them, so AddComponent from script
// code finds them.
#pragma once

#include <initializer_list>

#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Objects/ClassRegistration.h"

// Each registration as the class list has it (RegisterClassInfoOf<T>,
// RegisterClassOverPlaceholderBase, RegisterPlaceholderClass).
inline void RegisterEngineClassesForScripts(std::initializer_list<void (*)()> registrations)
{
    for (void (*registration)() : registrations)
        registration();
    // Registrations run again leave the classes they made before as they are.
    Object::RunClassRegistration();
    if (ScriptingManager* manager = GetScriptingManager())
        manager->RebuildClassIDToScriptingClass();
}
