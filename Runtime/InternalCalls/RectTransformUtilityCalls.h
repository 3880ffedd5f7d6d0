// The internal calls of RectTransformUtility.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::RectTransformUtility
{
using ostrac::DeclaredCall;
using ostrac::Object;

// Declares the screen-point test and the two pixel adjustments for interface rectangles.
inline const DeclaredCall<bool(Object*, MoxelEngine::Vector2*, Object*)> INTERNAL_CALL_RectangleContainsScreenPoint{
    ""
    "MoxelEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(MoxelEngine.RectTransform,"
    "MoxelEngine.Vector2&,MoxelEngine.Camera)"};
// The transform and the canvas are both plain Object*, so only the name text shows which comes
// first. The result pointer is listed in the name as the last Vector2&.
inline const DeclaredCall<void(MoxelEngine::Vector2*, Object*, Object*, MoxelEngine::Vector2*)>
    INTERNAL_CALL_PixelAdjustPoint{
        "MoxelEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(MoxelEngine.Vector2&,"
        "MoxelEngine.Transform,MoxelEngine.Canvas,MoxelEngine.Vector2&)"};
// Here the Rect* result is not in the managed name, which lists only the two objects.
inline const DeclaredCall<void(Object*, Object*, MoxelEngine::Rect*)> PixelAdjustRect{
    "MoxelEngine.RectTransformUtility::PixelAdjustRect(MoxelEngine.RectTransform,MoxelEngine.Canvas)"};
}  // namespace MoxelEngine::Calls::RectTransformUtility
