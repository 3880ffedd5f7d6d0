// The internal calls of Canvas, CanvasGroup and CanvasRenderer. The render
// mode crosses as int32_t, the colour by address, the vertices as a
// List<UIVertex> object or as an array with a count.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
class ArrayBase;
}  // namespace ostrac

namespace MoxelEngine::Calls::Canvas
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

inline const DeclaredCall<int32_t(Object*)> get_renderMode{"MoxelEngine.Canvas::get_renderMode()"};
inline const DeclaredCall<bool(Object*)> get_isRootCanvas{"MoxelEngine.Canvas::get_isRootCanvas()"};
inline const DeclaredCall<Ref<Object>(Object*)> get_worldCamera{"MoxelEngine.Canvas::get_worldCamera()"};
inline const DeclaredCall<float(Object*)> get_scaleFactor{"MoxelEngine.Canvas::get_scaleFactor()"};
inline const DeclaredCall<void(Object*, float)> set_scaleFactor{"MoxelEngine.Canvas::set_scaleFactor(System.Single)"};
inline const DeclaredCall<float(Object*)> get_referencePixelsPerUnit{
    "MoxelEngine.Canvas::get_referencePixelsPerUnit()"};
inline const DeclaredCall<void(Object*, float)> set_referencePixelsPerUnit{
    "MoxelEngine.Canvas::set_referencePixelsPerUnit(System.Single)"};
inline const DeclaredCall<bool(Object*)> get_pixelPerfect{"MoxelEngine.Canvas::get_pixelPerfect()"};
inline const DeclaredCall<int32_t(Object*)> get_renderOrder{"MoxelEngine.Canvas::get_renderOrder()"};
inline const DeclaredCall<int32_t(Object*)> get_sortingOrder{"MoxelEngine.Canvas::get_sortingOrder()"};
inline const DeclaredCall<int32_t(Object*)> get_cachedSortingLayerValue{
    "MoxelEngine.Canvas::get_cachedSortingLayerValue()"};
inline const DeclaredCall<Ref<Object>()> GetDefaultCanvasMaterial{"MoxelEngine.Canvas::GetDefaultCanvasMaterial()"};
inline const DeclaredCall<Ref<Object>()> GetDefaultCanvasTextMaterial{
    "MoxelEngine.Canvas::GetDefaultCanvasTextMaterial()"};
}  // namespace MoxelEngine::Calls::Canvas

namespace MoxelEngine::Calls::CanvasGroup
{
using ostrac::DeclaredCall;
using ostrac::Object;

inline const DeclaredCall<bool(Object*)> get_interactable{"MoxelEngine.CanvasGroup::get_interactable()"};
inline const DeclaredCall<bool(Object*)> get_blocksRaycasts{"MoxelEngine.CanvasGroup::get_blocksRaycasts()"};
inline const DeclaredCall<bool(Object*)> get_ignoreParentGroups{"MoxelEngine.CanvasGroup::get_ignoreParentGroups()"};
}  // namespace MoxelEngine::Calls::CanvasGroup

namespace MoxelEngine::Calls::CanvasRenderer
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;

inline const DeclaredCall<void(Object*, Color*)> INTERNAL_CALL_SetColor{
    "MoxelEngine.CanvasRenderer::INTERNAL_CALL_SetColor(MoxelEngine.CanvasRenderer,MoxelEngine.Color&)"};
inline const DeclaredCall<void(Object*, Color*)> GetColor{"MoxelEngine.CanvasRenderer::GetColor()"};
inline const DeclaredCall<void(Object*, bool)> set_isMask{"MoxelEngine.CanvasRenderer::set_isMask(System.Boolean)"};
inline const DeclaredCall<void(Object*, Object*, Object*)> SetMaterial{
    "MoxelEngine.CanvasRenderer::SetMaterial(MoxelEngine.Material,MoxelEngine.Texture)"};
inline const DeclaredCall<void(Object*, Object*)> SetVerticesInternal{
    "MoxelEngine.CanvasRenderer::SetVerticesInternal(System.Object)"};
inline const DeclaredCall<void(Object*, ArrayBase*, int32_t)> SetVerticesInternalArray{
    "MoxelEngine.CanvasRenderer::SetVerticesInternalArray(MoxelEngine.UIVertex[],System.Int32)"};
inline const DeclaredCall<void(Object*)> Clear{"MoxelEngine.CanvasRenderer::Clear()"};
inline const DeclaredCall<int32_t(Object*)> get_absoluteDepth{"MoxelEngine.CanvasRenderer::get_absoluteDepth()"};
}  // namespace MoxelEngine::Calls::CanvasRenderer
