// The internal calls of Transform and RectTransform.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/PropertyCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

// Value types are named with their namespace: inside a namespace of calls,
// a bare class name can mean the calls of that class.
namespace ostrac
{
// Types the calls for placing objects in the scene and walking their hierarchy. Plain properties
// are rows of two macro tables, one for each class, that a declaring macro expands inside that
// class's own namespace. Calls that are not simple properties, such as vector conversions and
// parent or child access, are written out by hand. Structs travel by pointer, and the transform
// acted on is the first argument of each handwritten call.
class String;
}  // namespace ostrac

// World space, then the parent's space. The lossy scale is the scale as far
// as a vector can hold it; rotations are stored normalised.
#define MOXEL_TRANSFORM_PROPERTIES(Property)                                                                           \
    Property(Transform, position, MoxelEngine::Vector3, ByAddress)                                                     \
        Property(Transform, rotation, MoxelEngine::Quaternion, ByAddress)                                              \
            Property(Transform, lossyScale, MoxelEngine::Vector3, ByAddressReadOnly)                                   \
                Property(Transform, worldToLocalMatrix, MoxelEngine::Matrix4x4, ByAddressReadOnly)                     \
                    Property(Transform, localToWorldMatrix, MoxelEngine::Matrix4x4, ByAddressReadOnly)                 \
                        Property(Transform, localPosition, MoxelEngine::Vector3, ByAddress)                            \
                            Property(Transform, localRotation, MoxelEngine::Quaternion, ByAddress)                     \
                                Property(Transform, localEulerAngles, MoxelEngine::Vector3, ByAddress)                 \
                                    Property(Transform, localScale, MoxelEngine::Vector3, ByAddress)

namespace MoxelEngine::Calls::Transform
{
// Applies the declaring macro to every row of the table. The expansion stands ahead of the using
// lines below, so it cannot rely on their short names.
MOXEL_TRANSFORM_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)

using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

// A vector converted by the transform, the result through the last argument.
using VectorConversion = DeclaredCall<void(Object*, MoxelEngine::Vector3*, MoxelEngine::Vector3*)>;

// The two vector pointers are the input and then the result. The name lists just the input, since
// the result is the script method's return value.
inline const VectorConversion INTERNAL_CALL_TransformDirection{
    "MoxelEngine.Transform::INTERNAL_CALL_TransformDirection(MoxelEngine.Transform,MoxelEngine.Vector3&)"};
inline const VectorConversion INTERNAL_CALL_InverseTransformDirection{
    "MoxelEngine.Transform::INTERNAL_CALL_InverseTransformDirection(MoxelEngine.Transform,MoxelEngine.Vector3&)"};
// Shares its signature with the direction calls, so the compiler cannot tell a point conversion
// from a direction conversion; the name string alone separates them.
inline const VectorConversion INTERNAL_CALL_TransformPoint{
    "MoxelEngine.Transform::INTERNAL_CALL_TransformPoint(MoxelEngine.Transform,MoxelEngine.Vector3&)"};
inline const VectorConversion INTERNAL_CALL_InverseTransformPoint{
    "MoxelEngine.Transform::INTERNAL_CALL_InverseTransformPoint(MoxelEngine.Transform,MoxelEngine.Vector3&)"};

inline const DeclaredCall<Ref<Object>(Object*)> get_parentInternal{"MoxelEngine.Transform::get_parentInternal()"};
// Child first, then the new parent. Both are Object*, so reversed arguments compile and would ask
// for the opposite relation.
inline const DeclaredCall<void(Object*, Object*)> set_parentInternal{
    "MoxelEngine.Transform::set_parentInternal(MoxelEngine.Transform)"};
// Differs from set_parentInternal by the extra flag, which is part of the name's parameter list
// and so of the call's identity.
inline const DeclaredCall<void(Object*, Object*, bool)> SetParent{
    "MoxelEngine.Transform::SetParent(MoxelEngine.Transform,System.Boolean)"};
// Two script methods give the child count under different names with the same signature, and each
// needs its own declaration.
inline const DeclaredCall<int32_t(Object*)> get_childCount{"MoxelEngine.Transform::get_childCount()"};
inline const DeclaredCall<int32_t(Object*)> GetChildCount{"MoxelEngine.Transform::GetChildCount()"};
inline const DeclaredCall<Ref<Object>(Object*, int32_t)> GetChild{"MoxelEngine.Transform::GetChild(System.Int32)"};
inline const DeclaredCall<void(Object*)> SetAsFirstSibling{"MoxelEngine.Transform::SetAsFirstSibling()"};
inline const DeclaredCall<Ref<Object>(Object*, String*)> Find{"MoxelEngine.Transform::Find(System.String)"};
}  // namespace MoxelEngine::Calls::Transform

// The rectangle is in the transform's own space, computed from the parent's.
#define MOXEL_RECT_TRANSFORM_PROPERTIES(Property)                                                                      \
    Property(RectTransform, rect, MoxelEngine::Rect, ByAddressReadOnly)                                                \
        Property(RectTransform, anchorMin, MoxelEngine::Vector2, ByAddress)                                            \
            Property(RectTransform, anchorMax, MoxelEngine::Vector2, ByAddress)                                        \
                Property(RectTransform, anchoredPosition, MoxelEngine::Vector2, ByAddress)                             \
                    Property(RectTransform, sizeDelta, MoxelEngine::Vector2, ByAddress)                                \
                        Property(RectTransform, pivot, MoxelEngine::Vector2, ByAddress)

namespace MoxelEngine::Calls::RectTransform
{
// RectTransform has its own namespace, so its rows do not mix with those of Transform. The rect
// row is read-only, while the other five can be written.
MOXEL_RECT_TRANSFORM_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)
}  // namespace MoxelEngine::Calls::RectTransform
