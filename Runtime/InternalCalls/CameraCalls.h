// The internal calls of Camera. The clear flags cross as int32_t; value
// types by address, results of conversions through the last argument.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/PropertyCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
class ArrayBase;
}  // namespace ostrac

// The rect is the normalised viewport; setting it re-derives an implicit
// aspect. The pixel rectangle is measured from the viewport's own corner.
#define MOXEL_CAMERA_PROPERTIES(Property)                                                                              \
    Property(Camera, fieldOfView, float, ByValue) Property(Camera, nearClipPlane, float, ByValueReadOnly)              \
        Property(Camera, farClipPlane, float, ByValueReadOnly) Property(Camera, orthographicSize, float, ByValue)      \
            Property(Camera, orthographic, bool, ByValue) Property(Camera, depth, float, ByValueReadOnly)              \
                Property(Camera, aspect, float, ByValueReadOnly)                                                       \
                    Property(Camera, cullingMask, int32_t, ByValueReadOnly)                                            \
                        Property(Camera, eventMask, int32_t, ByValueReadOnly)                                          \
                            Property(Camera, rect, MoxelEngine::Rect, ByAddress)                                       \
                                Property(Camera, pixelRect, MoxelEngine::Rect, ByAddressReadOnly)                      \
                                    Property(Camera, pixelWidth, int32_t, ByValueReadOnly)                             \
                                        Property(Camera, pixelHeight, int32_t, ByValueReadOnly)

namespace MoxelEngine::Calls::Camera
{
MOXEL_CAMERA_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)

using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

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

// A render into a cube map or a cube render texture (null or another kind
// of texture refused, logged), the faces by mask; true once rendered.
using CubemapRenderCall = DeclaredCall<bool(Object*, Object*, int32_t)>;
inline const CubemapRenderCall Internal_RenderToCubemapTexture{
    "MoxelEngine.Camera::Internal_RenderToCubemapTexture(MoxelEngine.Cubemap,System.Int32)"};
inline const CubemapRenderCall Internal_RenderToCubemapRT{
    "MoxelEngine.Camera::Internal_RenderToCubemapRT(MoxelEngine.RenderTexture,System.Int32)"};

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
