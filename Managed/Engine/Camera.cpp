// The managed half of Camera: internal calls by full name, and the camera
// events.
#include "Managed/Engine/Camera.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::InternalCall;
using ostrac::Ref;

ostrac::Object* Receiver(const Camera* camera) { return const_cast<Camera*>(camera); }

template <CallName Name, class Value>
Value GetByCall(const Camera* camera)
{
    static InternalCall<Value(ostrac::Object*)> call(Name.text);
    return call(Receiver(camera));
}

template <CallName Name, class Value>
void SetByCall(Camera* camera, Value value)
{
    static InternalCall<void(ostrac::Object*, Value)> call(Name.text);
    call(camera, value);
}

// A point conversion, the result through a zeroed local.
template <CallName Name, class Result>
Result ConvertByCall(const Camera* camera, Vector3 position)
{
    static InternalCall<void(ostrac::Object*, Vector3*, Result*)> call(Name.text);
    Result result{};
    call(Receiver(camera), &position, &result);
    return result;
}

template <CallName Name>
Ref<GameObject> RaycastByCall(Camera* camera, Ray ray, float distance, int32_t layerMask)
{
    static InternalCall<Ref<ostrac::Object>(ostrac::Object*, Ray*, float, int32_t)> call(Name.text);
    return ostrac::CastTo<GameObject>(call(camera, &ray, distance, layerMask));
}

void Fire(const Ref<Camera::CameraCallback>& callback, Camera* cam)
{
    if (callback)
        callback->Invoke(cam);
}
}  // namespace

float Camera::fieldOfView() const { return GetByCall<"MoxelEngine.Camera::get_fieldOfView()", float>(this); }
void Camera::set_fieldOfView(float value)
{
    SetByCall<"MoxelEngine.Camera::set_fieldOfView(System.Single)">(this, value);
}
float Camera::nearClipPlane() const { return GetByCall<"MoxelEngine.Camera::get_nearClipPlane()", float>(this); }
float Camera::farClipPlane() const { return GetByCall<"MoxelEngine.Camera::get_farClipPlane()", float>(this); }
float Camera::orthographicSize() const { return GetByCall<"MoxelEngine.Camera::get_orthographicSize()", float>(this); }
void Camera::set_orthographicSize(float value)
{
    SetByCall<"MoxelEngine.Camera::set_orthographicSize(System.Single)">(this, value);
}
bool Camera::orthographic() const { return GetByCall<"MoxelEngine.Camera::get_orthographic()", bool>(this); }
void Camera::set_orthographic(bool value)
{
    SetByCall<"MoxelEngine.Camera::set_orthographic(System.Boolean)">(this, value);
}
float Camera::depth() const { return GetByCall<"MoxelEngine.Camera::get_depth()", float>(this); }
float Camera::aspect() const { return GetByCall<"MoxelEngine.Camera::get_aspect()", float>(this); }
int32_t Camera::cullingMask() const { return GetByCall<"MoxelEngine.Camera::get_cullingMask()", int32_t>(this); }
int32_t Camera::eventMask() const { return GetByCall<"MoxelEngine.Camera::get_eventMask()", int32_t>(this); }

Rect Camera::rect() const
{
    return GetValueByCall<"MoxelEngine.Camera::INTERNAL_get_rect(MoxelEngine.Rect&)", Rect>(this);
}
void Camera::set_rect(Rect value)
{
    SetValueByCall<"MoxelEngine.Camera::INTERNAL_set_rect(MoxelEngine.Rect&)">(this, value);
}
Rect Camera::pixelRect() const
{
    return GetValueByCall<"MoxelEngine.Camera::INTERNAL_get_pixelRect(MoxelEngine.Rect&)", Rect>(this);
}

Ref<Object> Camera::targetTexture() const
{
    return ostrac::CastTo<Object>(GetByCall<"MoxelEngine.Camera::get_targetTexture()", Ref<ostrac::Object>>(this));
}

int32_t Camera::pixelWidth() const { return GetByCall<"MoxelEngine.Camera::get_pixelWidth()", int32_t>(this); }
int32_t Camera::pixelHeight() const { return GetByCall<"MoxelEngine.Camera::get_pixelHeight()", int32_t>(this); }
CameraClearFlags Camera::clearFlags() const
{
    return static_cast<CameraClearFlags>(GetByCall<"MoxelEngine.Camera::get_clearFlags()", int32_t>(this));
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const
{
    return ConvertByCall<
        "MoxelEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(MoxelEngine.Camera,MoxelEngine.Vector3&)", Vector3>(
        this, position);
}
Vector3 Camera::WorldToViewportPoint(Vector3 position) const
{
    return ConvertByCall<
        "MoxelEngine.Camera::INTERNAL_CALL_WorldToViewportPoint(MoxelEngine.Camera,MoxelEngine.Vector3&)", Vector3>(
        this, position);
}
Vector3 Camera::ViewportToWorldPoint(Vector3 position) const
{
    return ConvertByCall<
        "MoxelEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint(MoxelEngine.Camera,MoxelEngine.Vector3&)", Vector3>(
        this, position);
}
Vector3 Camera::ScreenToWorldPoint(Vector3 position) const
{
    return ConvertByCall<
        "MoxelEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(MoxelEngine.Camera,MoxelEngine.Vector3&)", Vector3>(
        this, position);
}
Vector3 Camera::ScreenToViewportPoint(Vector3 position) const
{
    return ConvertByCall<
        "MoxelEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(MoxelEngine.Camera,MoxelEngine.Vector3&)", Vector3>(
        this, position);
}
Ray Camera::ScreenPointToRay(Vector3 position) const
{
    return ConvertByCall<"MoxelEngine.Camera::INTERNAL_CALL_ScreenPointToRay(MoxelEngine.Camera,MoxelEngine.Vector3&)",
                         Ray>(this, position);
}

Ref<Camera> Camera::main()
{
    static InternalCall<Ref<ostrac::Object>()> call("MoxelEngine.Camera::get_main()");
    return ostrac::CastTo<Camera>(call());
}

int32_t Camera::allCamerasCount()
{
    static InternalCall<int32_t()> call("MoxelEngine.Camera::get_allCamerasCount()");
    return call();
}

int32_t Camera::GetAllCameras(const ostrac::Array<Ref<Camera>>& cameras)
{
    static InternalCall<int32_t(ostrac::ArrayBase*)> call("MoxelEngine.Camera::GetAllCameras(MoxelEngine.Camera[])");
    return call(cameras.GetObject());
}

void Camera::FireOnPreCull(Camera* cam) { Fire(onPreCull, cam); }
void Camera::FireOnPreRender(Camera* cam) { Fire(onPreRender, cam); }
void Camera::FireOnPostRender(Camera* cam) { Fire(onPostRender, cam); }

Ref<GameObject> Camera::RaycastTry(Ray ray, float distance, int32_t layerMask)
{
    return RaycastByCall<
        "MoxelEngine.Camera::INTERNAL_CALL_RaycastTry(MoxelEngine.Camera,MoxelEngine.Ray&,System.Single,System.Int32)">(
        this, ray, distance, layerMask);
}

Ref<GameObject> Camera::RaycastTry2D(Ray ray, float distance, int32_t layerMask)
{
    return RaycastByCall<
        "MoxelEngine.Camera::INTERNAL_CALL_RaycastTry2D(MoxelEngine.Camera,MoxelEngine.Ray&,System.Single,System.Int32)">(
        this, ray, distance, layerMask);
}
}  // namespace MoxelEngine

OSTRAC_ENUM(MoxelEngine::CameraClearFlags, ::MoxelEngine::kEngineAssemblyFileName, ::MoxelEngine::kEngineNamespace,
            "CameraClearFlags");

MOXEL_ENGINE_CLASS(MoxelEngine::Camera, MoxelEngine::Behaviour, "Camera")
{
    OSTRAC_STATIC_FIELD(onPreCull);
    OSTRAC_STATIC_FIELD(onPreRender);
    OSTRAC_STATIC_FIELD(onPostRender);
    klass.Method("FireOnPreCull", &MoxelEngine::Camera::FireOnPreCull);
    klass.Method("FireOnPreRender", &MoxelEngine::Camera::FireOnPreRender);
    klass.Method("FireOnPostRender", &MoxelEngine::Camera::FireOnPostRender);
}

OSTRAC_CLASS(MoxelEngine::Camera::CameraCallback, ostrac::MulticastDelegate, ::MoxelEngine::kEngineAssemblyFileName,
             ::MoxelEngine::kEngineNamespace, "Camera/CameraCallback")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
