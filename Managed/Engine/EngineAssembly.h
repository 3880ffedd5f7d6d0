// The engine assembly's file name and namespace, shared by its classes.
#pragma once

namespace MoxelEngine
{
inline constexpr const char kEngineAssemblyFileName[] = "MoxelEngine.dll";
inline constexpr const char kEngineNamespace[] = "MoxelEngine";
}  // namespace MoxelEngine

#define MOXEL_ENGINE_CLASS(Type, Parent, name)                                                                          \
    OSTRAC_CLASS(Type, Parent, ::MoxelEngine::kEngineAssemblyFileName, ::MoxelEngine::kEngineNamespace, name)
#define MOXEL_ENGINE_STRUCT(Type, name)                                                                                 \
    OSTRAC_STRUCT(Type, ::MoxelEngine::kEngineAssemblyFileName, ::MoxelEngine::kEngineNamespace, name)
#define MOXEL_ENGINE_INTERFACE(Type, name)                                                                              \
    OSTRAC_INTERFACE(Type, ::MoxelEngine::kEngineAssemblyFileName, ::MoxelEngine::kEngineNamespace, name)
