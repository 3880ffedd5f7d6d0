// The managed half of Camera: its internal calls, and the camera events.
#include "Managed/Engine/Camera.h"

#include "Managed/Engine/Cubemap.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/RenderTexture.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/CameraCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;

// Forwards a camera's methods to the engine's internal calls and passes the engine's camera events
// on to script delegates. The point conversions share ConvertByCall and the two ray tests share
// RaycastByCall, so the public methods mostly choose which call to make. In the other direction
// the engine calls the FireOn methods, which run whatever delegate sits in the matching static
// field. The internal calls take a non-const receiver, so const methods go through Receiver to
// drop the const.
ostrac::Object* Receiver(const Camera* camera) { return const_cast<Camera*>(camera); }

// A point conversion, the result through a zeroed local.
template <class Result>
Result ConvertByCall(const ostrac::DeclaredCall<void(ostrac::Object*, Vector3*, Result*)>& call, const Camera* camera,
                     Vector3 position)
{
    // The call returns nothing itself and writes through the pointer, so the result has to exist
    // beforehand. The position is a by-value parameter, so its address exposes this copy and not
    // the caller's variable.
    Result result{};
    call(Receiver(camera), &position, &result);
    return result;
}

// Shared by the 3D and 2D tests, which differ in the call they pass in. The ray is a local copy
// whose address is handed over, and the object that comes back is cast to GameObject.
Ref<GameObject> RaycastByCall(const Calls::Camera::RaycastCall& call, Camera* camera, Ray ray, float distance,
                              int32_t layerMask)
{
    return ostrac::CastTo<GameObject>(call(camera, &ray, distance, layerMask));
}

void Fire(const Ref<Camera::CameraCallback>& callback, Camera* cam)
{
    // An event without subscribers has a null delegate and is skipped.
    if (callback)
        callback->Invoke(cam);
}
}  // namespace

Ref<Object> Camera::targetTexture() const
{
    return ostrac::CastTo<Object>(Calls::Camera::get_targetTexture(Receiver(this)));
}

// The overloads pick the engine call by the target's type, so a bare nullptr is ambiguous and does
// not compile. A mask of 0x05 names faces 0 and 2; the default 0x3F sets all six bits.
bool Camera::RenderToCubemap(Cubemap* cubemap, int32_t faceMask)
{
    return Calls::Camera::Internal_RenderToCubemapTexture(Receiver(this), cubemap, faceMask);
}

bool Camera::RenderToCubemap(RenderTexture* cubemap, int32_t faceMask)
{
    return Calls::Camera::Internal_RenderToCubemapRT(Receiver(this), cubemap, faceMask);
}

CameraClearFlags Camera::clearFlags() const
{
    // Color and SolidColor share the number 2, so a result of 2 compares equal to both.
    return static_cast<CameraClearFlags>(Calls::Camera::get_clearFlags(Receiver(this)));
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const
{
    return ConvertByCall(Calls::Camera::INTERNAL_CALL_WorldToScreenPoint, this, position);
}
Vector3 Camera::WorldToViewportPoint(Vector3 position) const
{
    return ConvertByCall(Calls::Camera::INTERNAL_CALL_WorldToViewportPoint, this, position);
}
Vector3 Camera::ViewportToWorldPoint(Vector3 position) const
{
    return ConvertByCall(Calls::Camera::INTERNAL_CALL_ViewportToWorldPoint, this, position);
}
Vector3 Camera::ScreenToWorldPoint(Vector3 position) const
{
    return ConvertByCall(Calls::Camera::INTERNAL_CALL_ScreenToWorldPoint, this, position);
}
Vector3 Camera::ScreenToViewportPoint(Vector3 position) const
{
    return ConvertByCall(Calls::Camera::INTERNAL_CALL_ScreenToViewportPoint, this, position);
}
Ray Camera::ScreenPointToRay(Vector3 position) const
{
    return ConvertByCall(Calls::Camera::INTERNAL_CALL_ScreenPointToRay, this, position);
}

Ref<Camera> Camera::main()
{
    return ostrac::CastTo<Camera>(Calls::Camera::get_main());
}

int32_t Camera::allCamerasCount()
{
    return Calls::Camera::get_allCamerasCount();
}

int32_t Camera::GetAllCameras(const ostrac::Array<Ref<Camera>>& cameras)
{
    // The array object itself is passed, so the engine fills the caller's array in place.
    return Calls::Camera::GetAllCameras(cameras.GetObject());
}

void Camera::FireOnPreCull(Camera* cam) { Fire(onPreCull, cam); }
void Camera::FireOnPreRender(Camera* cam) { Fire(onPreRender, cam); }
void Camera::FireOnPostRender(Camera* cam) { Fire(onPostRender, cam); }

Ref<GameObject> Camera::RaycastTry(Ray ray, float distance, int32_t layerMask)
{
    return RaycastByCall(Calls::Camera::INTERNAL_CALL_RaycastTry, this, ray, distance, layerMask);
}

Ref<GameObject> Camera::RaycastTry2D(Ray ray, float distance, int32_t layerMask)
{
    return RaycastByCall(Calls::Camera::INTERNAL_CALL_RaycastTry2D, this, ray, distance, layerMask);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_ENUM(MoxelEngine::CameraClearFlags);

MOXEL_ENGINE_CLASS(MoxelEngine::Camera, MoxelEngine::Behaviour)
{
    // The delegates and the methods that fire them are registered under names, and a renamed C++
    // member changes the field name the runtime sees. The FireOn names are spelled out as strings
    // and have to be kept in step by hand.
    OSTRAC_STATIC_FIELD(onPreCull);
    OSTRAC_STATIC_FIELD(onPreRender);
    OSTRAC_STATIC_FIELD(onPostRender);
    klass.Method("FireOnPreCull", &MoxelEngine::Camera::FireOnPreCull);
    klass.Method("FireOnPreRender", &MoxelEngine::Camera::FireOnPreRender);
    klass.Method("FireOnPostRender", &MoxelEngine::Camera::FireOnPostRender);
}

// The slash in the registered name marks a class nested in Camera. The delegate's fields are
// described by the shared base, as Canvas does for its own delegate.
MOXEL_ENGINE_CLASS(MoxelEngine::Camera::CameraCallback, ostrac::MulticastDelegate, "Camera/CameraCallback")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
