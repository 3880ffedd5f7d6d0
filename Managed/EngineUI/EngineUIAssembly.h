// The engine UI library's assembly "MoxelEngine.UI.dll" and its namespaces.
#pragma once

namespace MoxelEngine::UI
{
inline constexpr const char kUIAssemblyFileName[] = "MoxelEngine.UI.dll";
inline constexpr const char kUINamespace[] = "MoxelEngine.UI";
inline constexpr const char kCollectionsNamespace[] = "MoxelEngine.UI.Collections";
inline constexpr const char kEventSystemsNamespace[] = "MoxelEngine.EventSystems";
} // namespace MoxelEngine::UI
