// The engine assembly's file name and namespaces, and the class forms of
// its main namespace (Registration.h tells how to write a class).
#pragma once

#include "Platform/ScriptRuntime/ScriptScope.h"

namespace MoxelEngine
{
inline constexpr const char kEngineAssemblyFileName[] = "MoxelEngine.dll";
inline constexpr const char kEngineNamespace[] = "MoxelEngine";
inline constexpr ostrac::ScriptScope kEngineScope{kEngineAssemblyFileName, kEngineNamespace};
// Other namespaces.
inline constexpr ostrac::ScriptScope kRenderingScope{kEngineAssemblyFileName, "MoxelEngine.Rendering"};
inline constexpr ostrac::ScriptScope kSerializationScope{kEngineAssemblyFileName, "MoxelEngine.Serialization"};
inline constexpr ostrac::ScriptScope kInternalScope{kEngineAssemblyFileName, "MoxelEngine.Internal"};
inline constexpr ostrac::ScriptScope kEngineInternalScope{kEngineAssemblyFileName, "MoxelEngineInternal"};
}  // namespace MoxelEngine

// The namespaces of classes declared in headers of their own.
namespace MoxelEngine::iOS
{
inline constexpr const char kIOSNamespace[] = "MoxelEngine.iOS";
inline constexpr ostrac::ScriptScope kIOSScope{kEngineAssemblyFileName, kIOSNamespace};
}  // namespace MoxelEngine::iOS
namespace MoxelEngine::Events
{
inline constexpr const char kEventsNamespace[] = "MoxelEngine.Events";
inline constexpr ostrac::ScriptScope kEventsScope{kEngineAssemblyFileName, kEventsNamespace};
}  // namespace MoxelEngine::Events
namespace MoxelEngine::Networking
{
inline constexpr const char kNetworkingNamespace[] = "MoxelEngine.Networking";
inline constexpr ostrac::ScriptScope kNetworkingScope{kEngineAssemblyFileName, kNetworkingNamespace};
}  // namespace MoxelEngine::Networking
namespace MoxelEngine::Networking::Match
{
inline constexpr const char kMatchNamespace[] = "MoxelEngine.Networking.Match";
inline constexpr ostrac::ScriptScope kMatchScope{kEngineAssemblyFileName, kMatchNamespace};
}  // namespace MoxelEngine::Networking::Match
namespace MoxelEngine::Networking::Types
{
inline constexpr const char kTypesNamespace[] = "MoxelEngine.Networking.Types";
inline constexpr ostrac::ScriptScope kTypesScope{kEngineAssemblyFileName, kTypesNamespace};
}  // namespace MoxelEngine::Networking::Types
namespace MoxelEngine::SocialPlatforms
{
inline constexpr const char kSocialPlatformsNamespace[] = "MoxelEngine.SocialPlatforms";
inline constexpr ostrac::ScriptScope kSocialPlatformsScope{kEngineAssemblyFileName, kSocialPlatformsNamespace};
}  // namespace MoxelEngine::SocialPlatforms
namespace MoxelEngine::SocialPlatforms::GameCenter
{
inline constexpr const char kGameCenterNamespace[] = "MoxelEngine.SocialPlatforms.GameCenter";
inline constexpr ostrac::ScriptScope kGameCenterScope{kEngineAssemblyFileName, kGameCenterNamespace};
}  // namespace MoxelEngine::SocialPlatforms::GameCenter
namespace MoxelEngine::SocialPlatforms::Impl
{
inline constexpr const char kImplNamespace[] = "MoxelEngine.SocialPlatforms.Impl";
inline constexpr ostrac::ScriptScope kImplScope{kEngineAssemblyFileName, kImplNamespace};
}  // namespace MoxelEngine::SocialPlatforms::Impl

// Classes of the MoxelEngine namespace.
#define MOXEL_ENGINE_CLASS(Type, Parent, ...)                                                                          \
    OSTRAC_CLASS_IN(::MoxelEngine::kEngineScope, Type, Parent __VA_OPT__(, ) __VA_ARGS__)
#define MOXEL_ENGINE_STRUCT(Type, ...) OSTRAC_STRUCT_IN(::MoxelEngine::kEngineScope, Type __VA_OPT__(, ) __VA_ARGS__)
#define MOXEL_ENGINE_INTERFACE(Type, ...)                                                                              \
    OSTRAC_INTERFACE_IN(::MoxelEngine::kEngineScope, Type __VA_OPT__(, ) __VA_ARGS__)
#define MOXEL_ENGINE_ENUM(Type, ...) OSTRAC_ENUM_IN(::MoxelEngine::kEngineScope, Type __VA_OPT__(, ) __VA_ARGS__)
