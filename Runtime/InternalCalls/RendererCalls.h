// The internal calls of Renderer.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/PropertyCalls.h"

namespace ostrac
{
// Declares the renderer's sorting values through a property table and its materials through calls
// of their own, because objects and arrays do not cross as table properties do.
class ArrayBase;
}  // namespace ostrac

#define MOXEL_RENDERER_PROPERTIES(Property)                                                                            \
    Property(Renderer, sortingLayerID, int32_t, ByValueReadOnly)                                                       \
        Property(Renderer, sortingOrder, int32_t, ByValueReadOnly)

namespace MoxelEngine::Calls::Renderer
{
// Each table line becomes one constant here: sortingOrder holds a get call named
// "MoxelEngine.Renderer::get_sortingOrder()" and, being ByValueReadOnly, no set.
MOXEL_RENDERER_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)

using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

inline const DeclaredCall<Ref<Object>(Object*)> get_material{"MoxelEngine.Renderer::get_material()"};
inline const DeclaredCall<Ref<Object>(Object*)> get_sharedMaterial{"MoxelEngine.Renderer::get_sharedMaterial()"};
inline const DeclaredCall<Ref<ArrayBase>(Object*)> get_sharedMaterials{"MoxelEngine.Renderer::get_sharedMaterials()"};
// Takes the whole array as an untyped ArrayBase, so only the text says that its elements are
// materials.
inline const DeclaredCall<void(Object*, ArrayBase*)> set_sharedMaterials{
    "MoxelEngine.Renderer::set_sharedMaterials(MoxelEngine.Material[])"};
}  // namespace MoxelEngine::Calls::Renderer
