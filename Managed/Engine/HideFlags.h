// MoxelEngine.HideFlags: how an object is shown and kept; the engine stores
// the value unchanged.
#pragma once

#include <cstdint>

namespace MoxelEngine
{
enum class HideFlags : int32_t
{
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontUnloadUnusedAsset = 32,
    DontSaveInBuild = 16,
    DontSave = 52,
    HideAndDontSave = 61,
};
}  // namespace MoxelEngine
