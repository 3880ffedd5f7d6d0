// The internal calls of Renderer.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
class ArrayBase;
}  // namespace ostrac

namespace MoxelEngine::Calls::Renderer
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

inline const DeclaredCall<Ref<Object>(Object*)> get_material{"MoxelEngine.Renderer::get_material()"};
inline const DeclaredCall<Ref<Object>(Object*)> get_sharedMaterial{"MoxelEngine.Renderer::get_sharedMaterial()"};
inline const DeclaredCall<Ref<ArrayBase>(Object*)> get_sharedMaterials{"MoxelEngine.Renderer::get_sharedMaterials()"};
inline const DeclaredCall<void(Object*, ArrayBase*)> set_sharedMaterials{
    "MoxelEngine.Renderer::set_sharedMaterials(MoxelEngine.Material[])"};
inline const DeclaredCall<int32_t(Object*)> get_sortingLayerID{"MoxelEngine.Renderer::get_sortingLayerID()"};
inline const DeclaredCall<int32_t(Object*)> get_sortingOrder{"MoxelEngine.Renderer::get_sortingOrder()"};
}  // namespace MoxelEngine::Calls::Renderer
