// How the Game Center layer reaches the scripts' GameCenterPlatform: static
// methods found by name and called at once on the current thread (attached
// to the script runtime when it is not the main thread), or queued for the
// player loop, which calls one queued method per frame on the main thread.
// A script exception is logged, never passed on.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingArguments.h"
#include "Runtime/Mono/ScriptingTypes.h"

extern const char* const kGameCenterAssemblyName;
extern const char* const kGameCenterNamespace;
extern const char* const kGameCenterPlatformClassName;

// Calls the static method with the arguments; logs and does nothing when
// the platform class or the method is missing.
void CallGameCenterPlatform(const char* method, const ScriptingArguments& arguments = ScriptingArguments());
void CallGameCenterPlatform(const char* method, int32_t argument);
// Calls the instance method found by name in the object's own class.
void CallGameCenterObject(ScriptingObjectPtr object, const char* method, const ScriptingArguments& arguments);

// The method name must be a constant string; kGameCenterNoArgument (-1000)
// for a method without argument.
void QueueGameCenterPlatform(const char* method, int32_t argument);
void QueueGameCenterPlatform(const char* method);

// Makes the player loop's queue drain call the platform's methods.
void InstallGameCenterCallbackInvoker();
