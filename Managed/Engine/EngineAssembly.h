// The engine assembly's file name and namespaces, and the class forms of
// its main namespace (Registration.h tells how to write a class).
#pragma once

#include "Platform/ScriptRuntime/ScriptScope.h"

namespace MoxelEngine
{
// Names the assembly file and its namespaces once, as compile-time scopes, and wraps the runtime's
// registration macros for types of the main namespace. Each scope pairs the same file name with
// one namespace. The four macros fill in kEngineScope; a type of another namespace uses the
// OSTRAC_ forms with its own scope, as BaseInvokableCall does with kEventsScope.
inline constexpr const char kEngineAssemblyFileName[] = "MoxelEngine.dll";
inline constexpr const char kEngineNamespace[] = "MoxelEngine";
inline constexpr ostrac::ScriptScope kEngineScope{kEngineAssemblyFileName, kEngineNamespace};
// The assembly's other namespaces.
inline constexpr ostrac::ScriptScope kRenderingScope{kEngineAssemblyFileName, "MoxelEngine.Rendering"};
inline constexpr ostrac::ScriptScope kSerializationScope{kEngineAssemblyFileName, "MoxelEngine.Serialization"};
inline constexpr ostrac::ScriptScope kInternalScope{kEngineAssemblyFileName, "MoxelEngine.Internal"};
// No dot here: this namespace stands beside MoxelEngine, while kInternalScope names one inside it.
// The two are easy to confuse.
inline constexpr ostrac::ScriptScope kEngineInternalScope{kEngineAssemblyFileName, "MoxelEngineInternal"};
inline constexpr ostrac::ScriptScope kIOSScope{kEngineAssemblyFileName, "MoxelEngine.iOS"};
inline constexpr ostrac::ScriptScope kEventsScope{kEngineAssemblyFileName, "MoxelEngine.Events"};
inline constexpr ostrac::ScriptScope kNetworkingScope{kEngineAssemblyFileName, "MoxelEngine.Networking"};
inline constexpr ostrac::ScriptScope kMatchScope{kEngineAssemblyFileName, "MoxelEngine.Networking.Match"};
inline constexpr ostrac::ScriptScope kNetworkTypesScope{kEngineAssemblyFileName, "MoxelEngine.Networking.Types"};
inline constexpr ostrac::ScriptScope kSocialPlatformsScope{kEngineAssemblyFileName, "MoxelEngine.SocialPlatforms"};
inline constexpr ostrac::ScriptScope kSocialImplScope{kEngineAssemblyFileName, "MoxelEngine.SocialPlatforms.Impl"};
inline constexpr ostrac::ScriptScope kGameCenterScope{kEngineAssemblyFileName,
                                                      "MoxelEngine.SocialPlatforms.GameCenter"};
}  // namespace MoxelEngine

// Classes of the MoxelEngine namespace.
#define MOXEL_ENGINE_CLASS(Type, Parent, ...)                                                                          \
    OSTRAC_CLASS_IN(::MoxelEngine::kEngineScope, Type, Parent __VA_OPT__(, ) __VA_ARGS__)
// __VA_OPT__ adds the comma only when further arguments follow, so a type given alone leaves no
// trailing comma. The leading :: lets the macros find the scope from any namespace.
#define MOXEL_ENGINE_STRUCT(Type, ...) OSTRAC_STRUCT_IN(::MoxelEngine::kEngineScope, Type __VA_OPT__(, ) __VA_ARGS__)
#define MOXEL_ENGINE_INTERFACE(Type, ...)                                                                              \
    OSTRAC_INTERFACE_IN(::MoxelEngine::kEngineScope, Type __VA_OPT__(, ) __VA_ARGS__)
// Used with a closing semicolon and no body, unlike the class and struct forms, whose braces hold
// the registration of members.
#define MOXEL_ENGINE_ENUM(Type, ...) OSTRAC_ENUM_IN(::MoxelEngine::kEngineScope, Type __VA_OPT__(, ) __VA_ARGS__)
