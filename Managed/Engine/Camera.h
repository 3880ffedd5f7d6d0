// MoxelEngine.Camera: a camera's projection settings, viewport and target,
// the conversions between world, viewport and screen points, the ray
// through a screen point, the main camera and the list of cameras, the
// three camera events the engine fires, the ray tests of mouse events, and
// renders into the faces of a cube.
#pragma once

#include <cstdint>

#include "Managed/Engine/Behaviour.h"
#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Ray.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Runtime/InternalCalls/CameraCalls.h"

namespace MoxelEngine
{
class Cubemap;
class RenderTexture;

// The camera's clear modes, by the engine's numbers.
enum class CameraClearFlags : int32_t
{
    Skybox = 1,
    Color = 2,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4,
};

class Camera : public Behaviour
{
public:
    class CameraCallback : public Events::TypedDelegate<CameraCallback, Camera*>
    {
    };

    MOXEL_CAMERA_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)
    float fov() const { return fieldOfView(); }
    void set_fov(float value) { set_fieldOfView(value); }
    // Null when the camera draws to the screen.
    ostrac::Ref<Object> targetTexture() const;
    CameraClearFlags clearFlags() const;

    // Screen points in pixels, viewport points 0 to 1; z is the distance in
    // front of the camera.
    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    // From the near plane under the point; its z is ignored.
    Ray ScreenPointToRay(Vector3 position) const;

    // Renders the faces the mask names (bit i face i) from the camera's
    // position, into the cube map (read back, then applied) or the cube
    // render texture; false, with the reason logged, when it cannot.
    static constexpr int32_t kAllCubeFaces = 0x3F;
    bool RenderToCubemap(Cubemap* cubemap, int32_t faceMask = kAllCubeFaces);
    bool RenderToCubemap(RenderTexture* cubemap, int32_t faceMask = kAllCubeFaces);

    // The enabled camera of the first active game object tagged
    // "MainCamera"; null without one.
    static ostrac::Ref<Camera> main();
    static int32_t allCamerasCount();
    // Fills the array (on-screen cameras first, then null) and returns the
    // count; a null array raises "(null)", a short one ArgumentException.
    static int32_t GetAllCameras(const ostrac::Array<ostrac::Ref<Camera>>& cameras);

    // Called by the engine with the camera concerned.
    static void FireOnPreCull(Camera* cam);
    static void FireOnPreRender(Camera* cam);
    static void FireOnPostRender(Camera* cam);

    // The game object hit along the ray, or null. The engine tests against
    // the culling mask AND the event mask without layer 2; layerMask is
    // not used.
    ostrac::Ref<GameObject> RaycastTry(Ray ray, float distance, int32_t layerMask);
    ostrac::Ref<GameObject> RaycastTry2D(Ray ray, float distance, int32_t layerMask);

    static inline ostrac::Ref<CameraCallback> onPreCull;
    static inline ostrac::Ref<CameraCallback> onPreRender;
    static inline ostrac::Ref<CameraCallback> onPostRender;
};
}  // namespace MoxelEngine
