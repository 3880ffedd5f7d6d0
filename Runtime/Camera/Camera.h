// Camera: the camera component with its projection settings, its place in
// the render manager's camera lists while it is enabled, and the conversions
// between world, viewport and screen coordinates that scripts use to turn a
// tap into a ray.
#pragma once

#include <cstdint>

#include "Runtime/Camera/CameraTargets.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Behaviour.h"

class Camera : public Behaviour
{
    DECLARE_OBJECT_CLASS(Camera, Behaviour, 20, false)
public:
    enum ClearMode : int32_t
    {
        kSkybox = 1,
        kSolidColor = 2,
        kDepthOnly = 3,
        kDontClear = 4,
    };

    Camera(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Enabled cameras of active game objects are in the render manager's
    // lists: off-screen with a target texture, on-screen without.
    void AddToManager() override;
    void RemoveFromManager() override;
    // Every LOD group manager forgets this camera's selection.
    void CleanupBeforeDestroy() override;

    float GetFov() const { return m_FieldOfView; }
    void SetFov(float degrees) { m_FieldOfView = degrees; }
    float GetNear() const { return m_NearClip; }
    float GetFar() const { return m_FarClip; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float halfHeight) { m_OrthographicSize = halfHeight; }
    bool GetOrthographic() const { return m_Orthographic != 0; }
    // Projection and the transform's position, as LOD selection reads them.
    CameraLODParameters GetLODParameters() const;
    void SetOrthographic(bool orthographic) { m_Orthographic = orthographic ? 1 : 0; }
    float GetDepth() const { return m_Depth; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    int32_t GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(ClearMode mode) { m_ClearFlags = mode; }

    // Width over height: the pixel rectangle's (implicit) unless one was set.
    float GetAspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { m_ImplicitAspect = true; }

    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    // The implicit aspect follows from the rectangle (GetAspect derives it).
    void SetNormalizedViewportRect(const Rectf& rect) { m_NormalizedViewPortRect = rect; }
    // The viewport in pixels of the target, the rectangle clamped to it; with
    // a zero origin it is relative to the viewport's own corner.
    Rectf GetCameraRect(bool zeroOrigin) const;
    // The viewport relative to the target in whole pixels.
    Rectf GetTargetPixelRect() const;

    // The view matrix (camera space looks down -z) and its inverse, from the
    // camera's transform.
    Matrix4x4f GetWorldToCameraMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;

    // Whether the camera renders in high dynamic range.
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    // The rectangle the camera renders into: its pixel rectangle.
    Rectf GetRenderRectangle() const { return GetCameraRect(false); }

    // An instance ID of a render texture; 0 renders to the back buffer.
    int32_t GetTargetTexture() const { return m_Targets.targetTexture; }
    // Moves the camera between the on-screen and off-screen lists.
    void SetTargetTexture(int32_t texture);

    // Screen points are in pixels, viewport points 0 to 1 over the viewport;
    // the z of either is the distance in front of the camera.
    Vector3f WorldToScreenPoint(const Vector3f& world) const;
    Vector3f WorldToViewportPoint(const Vector3f& world) const;
    Vector3f ViewportToWorldPoint(const Vector3f& viewport) const;
    Vector3f ScreenToWorldPoint(const Vector3f& screen) const;
    Vector3f ScreenToViewportPoint(const Vector3f& screen) const;
    Vector3f ViewportToScreenPoint(const Vector3f& viewport) const;
    // From the near plane under the point (its z ignored): towards the point
    // 1000 units further in perspective, along the view in orthographic.
    Ray ScreenPointToRay(const Vector3f& screen) const;

    // The camera whose targets these are; null for targets listed alone.
    static Camera* FromTargets(const CameraTargets& targets) { return targets.camera; }

private:
    // Half the view's width and height at one unit in front (perspective)
    // or in all (orthographic).
    void GetHalfExtents(float& halfWidth, float& halfHeight) const;

    CameraTargets m_Targets;
    int32_t m_ClearFlags = kSkybox;
    ColorRGBAf m_BackGroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    Rectf m_NormalizedViewPortRect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    float m_FieldOfView = 60.0f;
    uint8_t m_Orthographic = 0;
    float m_OrthographicSize = 5.0f;
    float m_Depth = 0.0f;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    uint32_t m_EventMask = 0xFFFFFFFFu;
    float m_Aspect = 1.0f;
    bool m_ImplicitAspect = true;
    bool m_HDR = false;
};
