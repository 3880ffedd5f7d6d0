// The internal calls of Transform and RectTransform.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

// Value types are named with their namespace: inside a namespace of calls,
// a bare class name can mean the calls of that class.
namespace ostrac
{
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::Transform
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<void(Object*, MoxelEngine::Vector3*)> INTERNAL_get_position{
    "MoxelEngine.Transform::INTERNAL_get_position(MoxelEngine.Vector3&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Vector3*)> INTERNAL_set_position{
    "MoxelEngine.Transform::INTERNAL_set_position(MoxelEngine.Vector3&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Vector3*)> INTERNAL_get_localPosition{
    "MoxelEngine.Transform::INTERNAL_get_localPosition(MoxelEngine.Vector3&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Vector3*)> INTERNAL_set_localPosition{
    "MoxelEngine.Transform::INTERNAL_set_localPosition(MoxelEngine.Vector3&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Vector3*)> INTERNAL_get_localEulerAngles{
    "MoxelEngine.Transform::INTERNAL_get_localEulerAngles(MoxelEngine.Vector3&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Vector3*)> INTERNAL_set_localEulerAngles{
    "MoxelEngine.Transform::INTERNAL_set_localEulerAngles(MoxelEngine.Vector3&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Quaternion*)> INTERNAL_get_rotation{
    "MoxelEngine.Transform::INTERNAL_get_rotation(MoxelEngine.Quaternion&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Quaternion*)> INTERNAL_set_rotation{
    "MoxelEngine.Transform::INTERNAL_set_rotation(MoxelEngine.Quaternion&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Quaternion*)> INTERNAL_get_localRotation{
    "MoxelEngine.Transform::INTERNAL_get_localRotation(MoxelEngine.Quaternion&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Quaternion*)> INTERNAL_set_localRotation{
    "MoxelEngine.Transform::INTERNAL_set_localRotation(MoxelEngine.Quaternion&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Vector3*)> INTERNAL_get_localScale{
    "MoxelEngine.Transform::INTERNAL_get_localScale(MoxelEngine.Vector3&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Vector3*)> INTERNAL_set_localScale{
    "MoxelEngine.Transform::INTERNAL_set_localScale(MoxelEngine.Vector3&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Vector3*)> INTERNAL_get_lossyScale{
    "MoxelEngine.Transform::INTERNAL_get_lossyScale(MoxelEngine.Vector3&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Matrix4x4*)> INTERNAL_get_worldToLocalMatrix{
    "MoxelEngine.Transform::INTERNAL_get_worldToLocalMatrix(MoxelEngine.Matrix4x4&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Matrix4x4*)> INTERNAL_get_localToWorldMatrix{
    "MoxelEngine.Transform::INTERNAL_get_localToWorldMatrix(MoxelEngine.Matrix4x4&)"};

// A vector converted by the transform, the result through the last argument.
using VectorConversion = DeclaredCall<void(Object*, MoxelEngine::Vector3*, MoxelEngine::Vector3*)>;

inline const VectorConversion INTERNAL_CALL_TransformDirection{
    "MoxelEngine.Transform::INTERNAL_CALL_TransformDirection(MoxelEngine.Transform,MoxelEngine.Vector3&)"};
inline const VectorConversion INTERNAL_CALL_InverseTransformDirection{
    "MoxelEngine.Transform::INTERNAL_CALL_InverseTransformDirection(MoxelEngine.Transform,MoxelEngine.Vector3&)"};
inline const VectorConversion INTERNAL_CALL_TransformPoint{
    "MoxelEngine.Transform::INTERNAL_CALL_TransformPoint(MoxelEngine.Transform,MoxelEngine.Vector3&)"};
inline const VectorConversion INTERNAL_CALL_InverseTransformPoint{
    "MoxelEngine.Transform::INTERNAL_CALL_InverseTransformPoint(MoxelEngine.Transform,MoxelEngine.Vector3&)"};

inline const DeclaredCall<Ref<Object>(Object*)> get_parentInternal{"MoxelEngine.Transform::get_parentInternal()"};
inline const DeclaredCall<void(Object*, Object*)> set_parentInternal{
    "MoxelEngine.Transform::set_parentInternal(MoxelEngine.Transform)"};
inline const DeclaredCall<void(Object*, Object*, bool)> SetParent{
    "MoxelEngine.Transform::SetParent(MoxelEngine.Transform,System.Boolean)"};
inline const DeclaredCall<int32_t(Object*)> get_childCount{"MoxelEngine.Transform::get_childCount()"};
inline const DeclaredCall<int32_t(Object*)> GetChildCount{"MoxelEngine.Transform::GetChildCount()"};
inline const DeclaredCall<Ref<Object>(Object*, int32_t)> GetChild{"MoxelEngine.Transform::GetChild(System.Int32)"};
inline const DeclaredCall<void(Object*)> SetAsFirstSibling{"MoxelEngine.Transform::SetAsFirstSibling()"};
inline const DeclaredCall<Ref<Object>(Object*, String*)> Find{"MoxelEngine.Transform::Find(System.String)"};
}  // namespace MoxelEngine::Calls::Transform

namespace MoxelEngine::Calls::RectTransform
{
using ostrac::DeclaredCall;
using ostrac::Object;

// An anchor, position, size or pivot of the rectangle, through the last argument.
using Vector2Value = DeclaredCall<void(Object*, MoxelEngine::Vector2*)>;

inline const DeclaredCall<void(Object*, MoxelEngine::Rect*)> INTERNAL_get_rect{
    "MoxelEngine.RectTransform::INTERNAL_get_rect(MoxelEngine.Rect&)"};
inline const Vector2Value INTERNAL_get_anchorMin{
    "MoxelEngine.RectTransform::INTERNAL_get_anchorMin(MoxelEngine.Vector2&)"};
inline const Vector2Value INTERNAL_get_anchorMax{
    "MoxelEngine.RectTransform::INTERNAL_get_anchorMax(MoxelEngine.Vector2&)"};
inline const Vector2Value INTERNAL_get_anchoredPosition{
    "MoxelEngine.RectTransform::INTERNAL_get_anchoredPosition(MoxelEngine.Vector2&)"};
inline const Vector2Value INTERNAL_get_sizeDelta{
    "MoxelEngine.RectTransform::INTERNAL_get_sizeDelta(MoxelEngine.Vector2&)"};
inline const Vector2Value INTERNAL_get_pivot{"MoxelEngine.RectTransform::INTERNAL_get_pivot(MoxelEngine.Vector2&)"};
inline const Vector2Value INTERNAL_set_anchorMin{
    "MoxelEngine.RectTransform::INTERNAL_set_anchorMin(MoxelEngine.Vector2&)"};
inline const Vector2Value INTERNAL_set_anchorMax{
    "MoxelEngine.RectTransform::INTERNAL_set_anchorMax(MoxelEngine.Vector2&)"};
inline const Vector2Value INTERNAL_set_anchoredPosition{
    "MoxelEngine.RectTransform::INTERNAL_set_anchoredPosition(MoxelEngine.Vector2&)"};
inline const Vector2Value INTERNAL_set_sizeDelta{
    "MoxelEngine.RectTransform::INTERNAL_set_sizeDelta(MoxelEngine.Vector2&)"};
inline const Vector2Value INTERNAL_set_pivot{"MoxelEngine.RectTransform::INTERNAL_set_pivot(MoxelEngine.Vector2&)"};
}  // namespace MoxelEngine::Calls::RectTransform
