// The internal calls of MeshFilter.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine::Calls::MeshFilter
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

// Declares the two calls that read and replace a mesh filter's mesh: the getter hands the object
// back in a Ref, the setter takes plain pointers.
inline const DeclaredCall<Ref<Object>(Object*)> get_mesh{"MoxelEngine.MeshFilter::get_mesh()"};
inline const DeclaredCall<void(Object*, Object*)> set_mesh{"MoxelEngine.MeshFilter::set_mesh(MoxelEngine.Mesh)"};
}  // namespace MoxelEngine::Calls::MeshFilter
