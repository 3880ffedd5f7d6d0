// The engine UI library's assembly "MoxelEngine.UI.dll", its namespaces and
// the class forms of its main namespace (Registration.h tells how to write
// a class).
#pragma once

#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/ScriptScope.h"

namespace MoxelEngine::UI
{
inline constexpr const char kUIAssemblyFileName[] = "MoxelEngine.UI.dll";
inline constexpr const char kUINamespace[] = "MoxelEngine.UI";
inline constexpr const char kCollectionsNamespace[] = "MoxelEngine.UI.Collections";
inline constexpr const char kEventSystemsNamespace[] = "MoxelEngine.EventSystems";
inline constexpr ostrac::ScriptScope kUIScope{kUIAssemblyFileName, kUINamespace};
inline constexpr ostrac::ScriptScope kCollectionsScope{kUIAssemblyFileName, kCollectionsNamespace};
inline constexpr ostrac::ScriptScope kEventSystemsScope{kUIAssemblyFileName, kEventSystemsNamespace};
} // namespace MoxelEngine::UI

// Classes of the MoxelEngine.UI namespace.
#define MOXEL_UI_CLASS(Type, Parent, ...)                                                                              \
    OSTRAC_CLASS_IN(::MoxelEngine::UI::kUIScope, Type, Parent __VA_OPT__(, ) __VA_ARGS__)
#define MOXEL_UI_STRUCT(Type, ...) OSTRAC_STRUCT_IN(::MoxelEngine::UI::kUIScope, Type __VA_OPT__(, ) __VA_ARGS__)
#define MOXEL_UI_INTERFACE(Type, ...) OSTRAC_INTERFACE_IN(::MoxelEngine::UI::kUIScope, Type __VA_OPT__(, ) __VA_ARGS__)
#define MOXEL_UI_ENUM(Type, ...) OSTRAC_ENUM_IN(::MoxelEngine::UI::kUIScope, Type __VA_OPT__(, ) __VA_ARGS__)
