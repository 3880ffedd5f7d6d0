// The internal calls of SkinnedMeshRenderer.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// Types the calls that read and replace a renderer's bones. Both pass the bones as a plain
// ArrayBase, and only the setter's name string tells that the elements are Transforms.
class ArrayBase;
}  // namespace ostrac

namespace MoxelEngine::Calls::SkinnedMeshRenderer
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

inline const DeclaredCall<Ref<ArrayBase>(Object*)> get_bones{"MoxelEngine.SkinnedMeshRenderer::get_bones()"};
inline const DeclaredCall<void(Object*, ArrayBase*)> set_bones{
    "MoxelEngine.SkinnedMeshRenderer::set_bones(MoxelEngine.Transform[])"};
}  // namespace MoxelEngine::Calls::SkinnedMeshRenderer
