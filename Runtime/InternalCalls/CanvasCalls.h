// The internal calls of Canvas, CanvasGroup and CanvasRenderer. The render
// mode crosses as int32_t, the colour by address, the vertices as a
// List<UIVertex> object or as an array with a count.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/PropertyCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
// Pairs C++ and script signatures for canvases, their groups and their renderers. Plain properties
// of Canvas and CanvasGroup sit in list macros that are expanded inside the matching namespaces,
// and the other calls are written out. CanvasRenderer has no list: colour, material and vertices
// each go through calls of their own.
class ArrayBase;
}  // namespace ostrac

// Each row gives the class, the property, its C++ type and how the value crosses. Only scaleFactor
// and referencePixelsPerUnit are plain ByValue; the other five rows are ByValueReadOnly.
#define MOXEL_CANVAS_PROPERTIES(Property)                                                                              \
    Property(Canvas, isRootCanvas, bool, ByValueReadOnly) Property(Canvas, scaleFactor, float, ByValue)                \
        Property(Canvas, referencePixelsPerUnit, float, ByValue) Property(Canvas, pixelPerfect, bool, ByValueReadOnly) \
            Property(Canvas, renderOrder, int32_t, ByValueReadOnly)                                                    \
                Property(Canvas, sortingOrder, int32_t, ByValueReadOnly)                                               \
                    Property(Canvas, cachedSortingLayerValue, int32_t, ByValueReadOnly)

// Each line but the last must end in its backslash, with nothing after it, or the list is cut
// short.
#define MOXEL_CANVAS_GROUP_PROPERTIES(Property)                                                                        \
    Property(CanvasGroup, interactable, bool, ByValueReadOnly)                                                         \
        Property(CanvasGroup, blocksRaycasts, bool, ByValueReadOnly)                                                   \
            Property(CanvasGroup, ignoreParentGroups, bool, ByValueReadOnly)

namespace MoxelEngine::Calls::Canvas
{
MOXEL_CANVAS_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)

using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

inline const DeclaredCall<int32_t(Object*)> get_renderMode{"MoxelEngine.Canvas::get_renderMode()"};
inline const DeclaredCall<Ref<Object>(Object*)> get_worldCamera{"MoxelEngine.Canvas::get_worldCamera()"};
// Neither default material call takes an Object*, so no canvas is needed to ask for one.
inline const DeclaredCall<Ref<Object>()> GetDefaultCanvasMaterial{"MoxelEngine.Canvas::GetDefaultCanvasMaterial()"};
inline const DeclaredCall<Ref<Object>()> GetDefaultCanvasTextMaterial{
    "MoxelEngine.Canvas::GetDefaultCanvasTextMaterial()"};
}  // namespace MoxelEngine::Calls::Canvas

namespace MoxelEngine::Calls::CanvasGroup
{
MOXEL_CANVAS_GROUP_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)

using ostrac::DeclaredCall;
using ostrac::Object;

}  // namespace MoxelEngine::Calls::CanvasGroup

namespace MoxelEngine::Calls::CanvasRenderer
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;

// Setter and getter have the same C++ type, so only the constant chosen decides the direction.
// Here the Color* is the input that the string names as MoxelEngine.Color&.
inline const DeclaredCall<void(Object*, Color*)> INTERNAL_CALL_SetColor{
    "MoxelEngine.CanvasRenderer::INTERNAL_CALL_SetColor(MoxelEngine.CanvasRenderer,MoxelEngine.Color&)"};
// The empty brackets in the string hide the Color*: it is where the returned colour is written.
inline const DeclaredCall<void(Object*, Color*)> GetColor{"MoxelEngine.CanvasRenderer::GetColor()"};
inline const DeclaredCall<void(Object*, bool)> set_isMask{"MoxelEngine.CanvasRenderer::set_isMask(System.Boolean)"};
// The order is renderer, material, texture. All three are Object*, so a wrong order still
// compiles.
inline const DeclaredCall<void(Object*, Object*, Object*)> SetMaterial{
    "MoxelEngine.CanvasRenderer::SetMaterial(MoxelEngine.Material,MoxelEngine.Texture)"};
// The list crosses as a System.Object, so nothing in either signature checks that its elements are
// UIVertex.
inline const DeclaredCall<void(Object*, Object*)> SetVerticesInternal{
    "MoxelEngine.CanvasRenderer::SetVerticesInternal(System.Object)"};
// The count travels apart from the array, which lets a partly filled array be passed: with 40 of
// 100 slots in use, the count is 40.
inline const DeclaredCall<void(Object*, ArrayBase*, int32_t)> SetVerticesInternalArray{
    "MoxelEngine.CanvasRenderer::SetVerticesInternalArray(MoxelEngine.UIVertex[],System.Int32)"};
inline const DeclaredCall<void(Object*)> Clear{"MoxelEngine.CanvasRenderer::Clear()"};
inline const DeclaredCall<int32_t(Object*)> get_absoluteDepth{"MoxelEngine.CanvasRenderer::get_absoluteDepth()"};
}  // namespace MoxelEngine::Calls::CanvasRenderer
