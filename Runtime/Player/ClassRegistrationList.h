// The class registration list: every engine class with its class ID, base
// and callbacks, entered into the class registry once at engine start. The
// shipped modules bring their own lists (Runtime/Modules/ModuleDescriptor.h);
// the player lists its own classes, and hooks some module classes into its
// frame.
#pragma once
#include "Runtime/Modules/ModuleDescriptor.h"

// The object model's classes, then the main list and every module's.
void RegisterAllClasses();

// Puts each shipped module's interface implementations in place; the
// program calls it once, before the object model starts.
void InstallShippedModules();

ClassList GetMainClassList();
// Every module's list, the shipped modules' in MOXEL_PLAYER_MODULES order
// first, then the player's own.
const ClassList* GetModuleClassLists(int& count);
// The modules MOXEL_PLAYER_MODULES names, in its order.
const ModuleDescriptor* const* GetShippedModules(int& count);
// The module lists the player keeps.
const ModuleDescriptor* const* GetPlayerModuleLists(int& count);
// The player's set-up and clean-up of the module classes it hooks into its
// frame.
const ClassHook* GetPlayerClassHooks(int& count);
