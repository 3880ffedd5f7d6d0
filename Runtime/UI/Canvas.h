// UI::Canvas: the behaviour at the top of a UI sub-tree, holding how its
// elements reach the screen (render mode, camera, scale factor, pixel
// snapping, sorting) and placed among the canvases: the nearest active canvas
// above it is its parent, and active canvases without one form the ordered
// root list.
#pragma once

#include <cstdint>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class Camera;
class Transform;

namespace UI
{
class Canvas : public Behaviour
{
    DECLARE_OBJECT_CLASS(Canvas, Behaviour, 223, false)
public:
    enum RenderMode
    {
        kScreenSpaceOverlay = 0,
        kScreenSpaceCamera = 1,
        kWorldSpace = 2,
    };
    // Scale factors and pixels per unit below this are raised to it.
    static constexpr float kMinimumScale = 1e-4f;

    Canvas(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void AddToManager() override;
    void RemoveFromManager() override;
    void CheckConsistency() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The root canvas's mode, where a camera mode without a camera that
    // resolves counts as overlay.
    int GetRenderMode() const;
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    // The nearest active canvas above this one's game object; null for a root.
    Canvas* GetParentCanvas() const;
    Canvas* GetRootCanvas();
    bool IsRootCanvas() const { return GetParentCanvas() == nullptr; }
    // The root canvas's camera, null when it does not resolve.
    Camera* GetCamera();
    void SetCamera(Camera* camera);

    // Both act on the root canvas.
    float GetScaleFactor();
    void SetScaleFactor(float value);
    float GetReferencePixelsPerUnit();
    void SetReferencePixelsPerUnit(float value);

    // Up the parent canvases until one overrides pixel snapping (or the root).
    bool GetPixelPerfect() const;
    void SetPixelPerfect(bool value) { m_PixelPerfect = value; }
    void SetOverridePixelPerfect(bool value) { m_OverridePixelPerfect = value; }
    int GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = static_cast<int16_t>(order); }
    int GetCachedSortingLayerValue() const { return m_CachedSortingLayerValue; }
    // The place in the root list; the list's length when not in it.
    int GetRenderOrder() const;
    // The product of the canvas groups between this canvas and its parent
    // canvas, times the parent's alpha (the groups above a root canvas).
    float GetAlpha() const;

    // The nearest active canvas on the transform's game object or above.
    static Canvas* FindActiveCanvasAbove(Transform* transform);

private:
    int32_t m_RenderMode = kWorldSpace;
    PPtr<Camera> m_Camera;
    float m_PlaneDistance = 100.0f;
    bool m_PixelPerfect = false;
    bool m_ReceivesEvents = true;
    bool m_OverrideSorting = false;
    bool m_OverridePixelPerfect = false;
    int32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;

    float m_ScaleFactor = 1.0f;
    float m_ReferencePixelsPerUnit = 100.0f;
    int16_t m_CachedSortingLayerValue = 0;
};
}  // namespace UI
