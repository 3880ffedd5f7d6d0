// The internal calls of Sprite.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::Sprite
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

// Types the read-only queries on a sprite, which is the first argument throughout. A number or an
// object reference is returned directly, while a struct is written through a pointer.
inline const DeclaredCall<float(Object*)> get_pixelsPerUnit{"MoxelEngine.Sprite::get_pixelsPerUnit()"};
inline const DeclaredCall<Ref<Object>(Object*)> get_texture{"MoxelEngine.Sprite::get_texture()"};
// The name lists no parameter, because the trailing pointer stands for the script method's return
// value.
inline const DeclaredCall<void(Object*, MoxelEngine::Rect*)> get_rect{"MoxelEngine.Sprite::get_rect()"};
inline const DeclaredCall<void(Object*, MoxelEngine::Rect*)> get_textureRect{"MoxelEngine.Sprite::get_textureRect()"};
inline const DeclaredCall<void(Object*, MoxelEngine::Vector4*)> get_border{"MoxelEngine.Sprite::get_border()"};
}  // namespace MoxelEngine::Calls::Sprite
