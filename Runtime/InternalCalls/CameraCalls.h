// The internal calls of Camera. The clear flags cross as int32_t; value
// types by address, results of conversions through the last argument.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
class ArrayBase;
}  // namespace ostrac

namespace MoxelEngine::Calls::Camera
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

inline const DeclaredCall<float(Object*)> get_fieldOfView{"MoxelEngine.Camera::get_fieldOfView()"};
inline const DeclaredCall<void(Object*, float)> set_fieldOfView{"MoxelEngine.Camera::set_fieldOfView(System.Single)"};
inline const DeclaredCall<float(Object*)> get_nearClipPlane{"MoxelEngine.Camera::get_nearClipPlane()"};
inline const DeclaredCall<float(Object*)> get_farClipPlane{"MoxelEngine.Camera::get_farClipPlane()"};
inline const DeclaredCall<float(Object*)> get_orthographicSize{"MoxelEngine.Camera::get_orthographicSize()"};
inline const DeclaredCall<void(Object*, float)> set_orthographicSize{
    "MoxelEngine.Camera::set_orthographicSize(System.Single)"};
inline const DeclaredCall<bool(Object*)> get_orthographic{"MoxelEngine.Camera::get_orthographic()"};
inline const DeclaredCall<void(Object*, bool)> set_orthographic{"MoxelEngine.Camera::set_orthographic(System.Boolean)"};
inline const DeclaredCall<float(Object*)> get_depth{"MoxelEngine.Camera::get_depth()"};
inline const DeclaredCall<float(Object*)> get_aspect{"MoxelEngine.Camera::get_aspect()"};
inline const DeclaredCall<int32_t(Object*)> get_cullingMask{"MoxelEngine.Camera::get_cullingMask()"};
inline const DeclaredCall<int32_t(Object*)> get_eventMask{"MoxelEngine.Camera::get_eventMask()"};
inline const DeclaredCall<void(Object*, Rect*)> INTERNAL_get_rect{
    "MoxelEngine.Camera::INTERNAL_get_rect(MoxelEngine.Rect&)"};
inline const DeclaredCall<void(Object*, Rect*)> INTERNAL_set_rect{
    "MoxelEngine.Camera::INTERNAL_set_rect(MoxelEngine.Rect&)"};
inline const DeclaredCall<void(Object*, Rect*)> INTERNAL_get_pixelRect{
    "MoxelEngine.Camera::INTERNAL_get_pixelRect(MoxelEngine.Rect&)"};
inline const DeclaredCall<int32_t(Object*)> get_pixelWidth{"MoxelEngine.Camera::get_pixelWidth()"};
inline const DeclaredCall<int32_t(Object*)> get_pixelHeight{"MoxelEngine.Camera::get_pixelHeight()"};
inline const DeclaredCall<Ref<Object>(Object*)> get_targetTexture{"MoxelEngine.Camera::get_targetTexture()"};
inline const DeclaredCall<int32_t(Object*)> get_clearFlags{"MoxelEngine.Camera::get_clearFlags()"};

// A point converted by the camera.
using PointConversion = DeclaredCall<void(Object*, Vector3*, Vector3*)>;
inline const PointConversion INTERNAL_CALL_WorldToScreenPoint{
    "MoxelEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(MoxelEngine.Camera,MoxelEngine.Vector3&)"};
inline const PointConversion INTERNAL_CALL_WorldToViewportPoint{
    "MoxelEngine.Camera::INTERNAL_CALL_WorldToViewportPoint(MoxelEngine.Camera,MoxelEngine.Vector3&)"};
inline const PointConversion INTERNAL_CALL_ViewportToWorldPoint{
    "MoxelEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint(MoxelEngine.Camera,MoxelEngine.Vector3&)"};
inline const PointConversion INTERNAL_CALL_ScreenToWorldPoint{
    "MoxelEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(MoxelEngine.Camera,MoxelEngine.Vector3&)"};
inline const PointConversion INTERNAL_CALL_ScreenToViewportPoint{
    "MoxelEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(MoxelEngine.Camera,MoxelEngine.Vector3&)"};
inline const DeclaredCall<void(Object*, Vector3*, Ray*)> INTERNAL_CALL_ScreenPointToRay{
    "MoxelEngine.Camera::INTERNAL_CALL_ScreenPointToRay(MoxelEngine.Camera,MoxelEngine.Vector3&)"};

inline const DeclaredCall<Ref<Object>()> get_main{"MoxelEngine.Camera::get_main()"};
inline const DeclaredCall<int32_t()> get_allCamerasCount{"MoxelEngine.Camera::get_allCamerasCount()"};
inline const DeclaredCall<int32_t(ArrayBase*)> GetAllCameras{"MoxelEngine.Camera::GetAllCameras(MoxelEngine.Camera[])"};

// The game object that the camera's event layers show along a ray, or null.
using RaycastCall = DeclaredCall<Ref<Object>(Object*, Ray*, float, int32_t)>;
inline const RaycastCall INTERNAL_CALL_RaycastTry{
    "MoxelEngine.Camera::INTERNAL_CALL_RaycastTry(MoxelEngine.Camera,MoxelEngine.Ray&,System.Single,System.Int32)"};
inline const RaycastCall INTERNAL_CALL_RaycastTry2D{
    "MoxelEngine.Camera::INTERNAL_CALL_RaycastTry2D(MoxelEngine.Camera,MoxelEngine.Ray&,System.Single,System.Int32)"};
}  // namespace MoxelEngine::Calls::Camera
