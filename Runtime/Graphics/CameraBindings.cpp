// The Camera bindings over the native camera and the render manager's
// camera lists, which the graphics module registers: the camera area stands
// below the scripting glue, and the main camera is found by tag.
#include "Runtime/Graphics/CameraBindings.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/InternalCalls/CameraCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/PropertyBindings.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClassMapping.h"
#include "Runtime/ObjectOperations/GameObjectQueries.h"

namespace
{
using MoxelEngine::Rect;
using MoxelEngine::Vector3;

// clang-format off
constexpr char kCameraArrayTooSmall[] =
    "Passed in array to fill with cameras is to small to hold the number of cameras. Use Camera.allCamerasCount to get the needed size.";
// clang-format on

Camera& CameraSelf(ScriptingObjectPtr self) { return ScriptingObjectToNative<Camera>(self); }

// --- Settings -----------------------------------------------------------------------

int32_t Camera_GetCullingMask(ScriptingObjectPtr self)
{
    // The cast keeps the bit pattern, so a mask with all 32 bits set reaches the script as -1.
    return static_cast<int32_t>(CameraSelf(self).GetCullingMask());
}
int32_t Camera_GetEventMask(ScriptingObjectPtr self) { return static_cast<int32_t>(CameraSelf(self).GetEventMask()); }

// Measured from the viewport's own corner.
void Camera_GetPixelRect(ScriptingObjectPtr self, Rect* value)
{
    // Only the size is taken from the camera's rectangle; the position is replaced by zero. A
    // viewport of 640 by 360 at (100, 50) is reported as (0, 0, 640, 360).
    const Rectf pixels = CameraSelf(self).GetCameraRect(true);
    WriteScriptingValue(value, Rectf{0.0f, 0.0f, pixels.width, pixels.height});
}
int32_t Camera_GetPixelWidth(ScriptingObjectPtr self)
{
    // Taken from the target's pixel rectangle, not from the one Camera_GetPixelRect uses, and the
    // fraction is cut off: 639.5 becomes 639.
    return static_cast<int32_t>(CameraSelf(self).GetTargetPixelRect().width);
}
int32_t Camera_GetPixelHeight(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(CameraSelf(self).GetTargetPixelRect().height);
}

int32_t Camera_GetClearFlags(ScriptingObjectPtr self) { return CameraSelf(self).GetClearFlags(); }

ScriptingObjectRef Camera_GetTargetTexture(ScriptingObjectPtr self)
{
    // The camera hands out an ID, which is resolved to an object on each call, so no pointer to
    // the texture is held here.
    return NativeToScriptingObject(Object::IDToPointer(CameraSelf(self).GetTargetTexture()));
}

// The texture by instance ID: the camera's checks refuse null and any
// texture that is not a cube.
bool Camera_RenderToCubemap(ScriptingObjectPtr self, ScriptingObjectPtr cubemap, int32_t faceMask)
{
    return CameraSelf(self).RenderToCubemap(ScriptingObjectToInstanceID(cubemap), faceMask);
}

void RegisterCameraSettingBindings()
{
    // Properties whose native type needs no special handling bind straight to the Camera members.
    // Those given one member function have only their getter bound here.
    BindProperty<&Camera::GetFov, &Camera::SetFov>(Calls::Camera::fieldOfView);
    BindProperty<&Camera::GetNear>(Calls::Camera::nearClipPlane);
    BindProperty<&Camera::GetFar>(Calls::Camera::farClipPlane);
    BindProperty<&Camera::GetOrthographicSize, &Camera::SetOrthographicSize>(Calls::Camera::orthographicSize);
    BindProperty<&Camera::GetOrthographic, &Camera::SetOrthographic>(Calls::Camera::orthographic);
    BindProperty<&Camera::GetDepth>(Calls::Camera::depth);
    BindProperty<&Camera::GetAspect>(Calls::Camera::aspect);
    BindProperty<&Camera::GetNormalizedViewportRect, &Camera::SetNormalizedViewportRect>(Calls::Camera::rect);
    // These go through the wrappers above because the value is cast, rebuilt or looked up before
    // the script receives it.
    RegisterBinding(Calls::Camera::cullingMask.get, &Camera_GetCullingMask);
    RegisterBinding(Calls::Camera::eventMask.get, &Camera_GetEventMask);
    RegisterBinding(Calls::Camera::pixelRect.get, &Camera_GetPixelRect);
    RegisterBinding(Calls::Camera::pixelWidth.get, &Camera_GetPixelWidth);
    RegisterBinding(Calls::Camera::pixelHeight.get, &Camera_GetPixelHeight);
    RegisterBinding(Calls::Camera::get_targetTexture, &Camera_GetTargetTexture);
    RegisterBinding(Calls::Camera::get_clearFlags, &Camera_GetClearFlags);
    // One function serves both calls, since it passes on just the instance ID and the face mask
    // and leaves telling the texture kinds apart to the camera.
    RegisterBinding(Calls::Camera::Internal_RenderToCubemapTexture, &Camera_RenderToCubemap);
    RegisterBinding(Calls::Camera::Internal_RenderToCubemapRT, &Camera_RenderToCubemap);
}

// --- Conversions (the result through the address of the caller's zeroed local) ----

template <Vector3f (Camera::*Convert)(const Vector3f&) const>
void Camera_ConvertPoint(ScriptingObjectPtr self, Vector3* point, Vector3* result)
{
    // The conversion is a template argument, so each of the five point conversions becomes a
    // function of its own whose address can be registered. A new one needs only a const Camera
    // method that takes and returns a Vector3f.
    const Camera& camera = CameraSelf(self);
    WriteScriptingValue(result, (camera.*Convert)(ReadScriptingValue<Vector3f>(point)));
}

// Kept apart from the template because the result is a ray, not a point.
void Camera_ScreenPointToRay(ScriptingObjectPtr self, Vector3* position, MoxelEngine::Ray* result)
{
    const Camera& camera = CameraSelf(self);
    WriteScriptingValue(result, camera.ScreenPointToRay(ReadScriptingValue<Vector3f>(position)));
}

void RegisterCameraConversionBindings()
{
    RegisterBinding(Calls::Camera::INTERNAL_CALL_WorldToScreenPoint, &Camera_ConvertPoint<&Camera::WorldToScreenPoint>);
    RegisterBinding(Calls::Camera::INTERNAL_CALL_WorldToViewportPoint,
                    &Camera_ConvertPoint<&Camera::WorldToViewportPoint>);
    RegisterBinding(Calls::Camera::INTERNAL_CALL_ViewportToWorldPoint,
                    &Camera_ConvertPoint<&Camera::ViewportToWorldPoint>);
    RegisterBinding(Calls::Camera::INTERNAL_CALL_ScreenToWorldPoint, &Camera_ConvertPoint<&Camera::ScreenToWorldPoint>);
    RegisterBinding(Calls::Camera::INTERNAL_CALL_ScreenToViewportPoint,
                    &Camera_ConvertPoint<&Camera::ScreenToViewportPoint>);
    RegisterBinding(Calls::Camera::INTERNAL_CALL_ScreenPointToRay, &Camera_ScreenPointToRay);
}

// --- The main camera and the camera lists ----------------------------------------------

ScriptingObjectRef Camera_GetMain() { return NativeToScriptingObject(FindMainCamera()); }

// Builds the full list just to count it, from the same CollectCameras call that fills the array in
// Camera_GetAllCameras, so both go by the same cameras.
int32_t Camera_GetAllCamerasCount()
{
    std::vector<Camera*> cameras;
    GetRenderManager().CollectCameras(cameras);
    return static_cast<int32_t>(cameras.size());
}

// On-screen cameras first, each list in its own order; slots after them null.
int32_t Camera_GetAllCameras(ScriptingArrayPtr cameras)
{
    // The null check must come before GetLength is called on the array.
    RequireScriptingArgument(cameras);
    const int32_t count = Camera_GetAllCamerasCount();
    // Raised before any element is written, so an array that is too small keeps its contents.
    // Three cameras need at least three slots; a longer array is accepted.
    if (cameras->GetLength() < count)
        RaiseArgumentException("%s", kCameraArrayTooSmall);
    // Elements are written as references to cameras, so the array must hold them.
    CheckScriptingArrayElementClass(cameras, GetScriptingClassForClassID(Camera::kClassID),
                                    static_cast<int32_t>(sizeof(void*)));

    int32_t index = 0;
    std::vector<Camera*> listed;
    GetRenderManager().CollectCameras(listed);
    for (Camera* camera : listed)
    {
        ScriptingObjectRef wrapper = NativeToScriptingObject(camera);
        // The index moves on with each camera stored, so after the loop it is both the first
        // unused slot and the number returned.
        SetScriptingArrayElementPtr(cameras, index++, wrapper.Get());
    }
    // Clears the tail so that an array reused between calls keeps no cameras from an earlier,
    // longer list. With three cameras and five slots, slots 3 and 4 become null and the result is
    // 3.
    for (int32_t rest = index; rest < cameras->GetLength(); ++rest)
        SetScriptingArrayElementPtr(cameras, rest, nullptr);
    return index;
}

void RegisterCameraListBindings()
{
    RegisterBinding(Calls::Camera::get_main, &Camera_GetMain);
    RegisterBinding(Calls::Camera::get_allCamerasCount, &Camera_GetAllCamerasCount);
    RegisterBinding(Calls::Camera::GetAllCameras, &Camera_GetAllCameras);
}
}  // namespace

// The one function here visible to other source files, as the rest sits in the unnamed namespace.
// A new binding must be added to one of these three groups to be registered.
void RegisterCameraBindings()
{
    RegisterCameraSettingBindings();
    RegisterCameraConversionBindings();
    RegisterCameraListBindings();
}
