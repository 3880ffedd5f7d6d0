// The class registration list: every engine class with its class ID, base
// and callbacks, entered into the class registry once at engine start. Each
// module brings its own list and internal calls in its descriptor
// (Runtime/Modules/ModuleDescriptor.h): the player's own, then the modules
// MOXEL_PLAYER_MODULES names; the player hooks some module classes into its
// frame.
#pragma once
#include "Runtime/Modules/ModuleDescriptor.h"

MOXEL_DECLARE_MODULE(moxel_player);

// The object model's classes, then every module's.
void RegisterAllClasses();

// Puts each shipped module's interface implementations in place; the
// program calls it once, before the object model starts.
void InstallShippedModules();

// Registers every module's internal calls; the program's binding
// registration calls it at the script runtime's start.
void RegisterModuleBindingsOfProgram();

// The player's own module, then the shipped ones in MOXEL_PLAYER_MODULES
// order.
const ModuleDescriptor* const* GetProgramModules(int& count);
// Every module's list, in the order of GetProgramModules.
const ClassList* GetModuleClassLists(int& count);
// The modules MOXEL_PLAYER_MODULES names, in its order.
const ModuleDescriptor* const* GetShippedModules(int& count);
// The player's set-up and clean-up of the module classes it hooks into its
// frame.
const ClassHook* GetPlayerClassHooks(int& count);
