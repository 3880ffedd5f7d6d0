// The internal calls of DataUtility.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::DataUtility
{
using ostrac::DeclaredCall;
using ostrac::Object;

inline const DeclaredCall<void(Object*, MoxelEngine::Vector2*)> Internal_GetMinSize{
    "MoxelEngine.Sprites.DataUtility::Internal_GetMinSize(MoxelEngine.Sprite,MoxelEngine.Vector2&)"};
// The sprite's UV rectangles and padding, through the last argument.
using SpriteValue = DeclaredCall<void(Object*, MoxelEngine::Vector4*)>;

inline const SpriteValue GetInnerUV{"MoxelEngine.Sprites.DataUtility::GetInnerUV(MoxelEngine.Sprite)"};
inline const SpriteValue GetOuterUV{"MoxelEngine.Sprites.DataUtility::GetOuterUV(MoxelEngine.Sprite)"};
inline const SpriteValue GetPadding{"MoxelEngine.Sprites.DataUtility::GetPadding(MoxelEngine.Sprite)"};
}  // namespace MoxelEngine::Calls::DataUtility
