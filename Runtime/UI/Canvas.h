// UI::Canvas: the behaviour at the top of a UI sub-tree, holding how its
// elements reach the screen (render mode, camera, scale factor, pixel
// snapping, sorting) and its place in the tree of canvases: the nearest
// active canvas above it is its parent, canvases without one (and nested
// ones that override sorting) are the canvas manager's roots. It owns the
// element list its renderers fill and the batch meshes built from it, and
// a screen-space root drives its rect transform to cover the screen or
// the camera's view.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasElementList.h"

class Camera;
class Transform;

namespace UI
{
class RectTransform;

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
    static constexpr float kNoPlaceholder = -1.0f;

    Canvas(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Canvas() override;

    // Message handlers and the canvas manager.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeFromLoad(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void CheckConsistency() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The root canvas's mode, where a camera mode without a camera that
    // resolves counts as overlay.
    int GetRenderMode() const;
    int GetStoredRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    // The nearest active canvas above this one's game object; null for a root.
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    Canvas* GetRootCanvas();
    bool IsRootCanvas() const { return m_ParentCanvas == nullptr; }
    // The root canvas's camera, null when it does not resolve.
    Camera* GetCamera();
    void SetCamera(Camera* camera);
    float GetPlaneDistance() const { return m_PlaneDistance; }
    // A non-finite distance leaves the canvas as it was.
    void SetPlaneDistance(float distance);

    // Both act on the root canvas.
    float GetScaleFactor();
    void SetScaleFactor(float value);
    float GetReferencePixelsPerUnit();
    void SetReferencePixelsPerUnit(float value);

    // Up the parent canvases until one overrides pixel snapping (or the root).
    bool GetPixelPerfect() const;
    void SetPixelPerfect(bool value) { m_PixelPerfect = value; }
    void SetOverridePixelPerfect(bool value) { m_OverridePixelPerfect = value; }
    bool GetOverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool value) { m_OverrideSorting = value; }
    int GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = static_cast<int16_t>(order); }
    int32_t GetSortingLayerID() const { return m_SortingLayerID; }
    int GetCachedSortingLayerValue() const { return m_CachedSortingLayerValue; }
    // The place in the root list; the list's length when not in it.
    int GetRenderOrder() const;
    // The product of the canvas groups between this canvas and its parent
    // canvas, times the parent's alpha (the groups above a root canvas).
    float GetAlpha() const;

    // The nearest active canvas on the transform's game object or above.
    static Canvas* FindActiveCanvasAbove(Transform* transform);

    // The tree of canvases.
    void Reparent();
    const std::vector<Canvas*>& GetChildCanvases() const { return m_ChildCanvases; }
    float GetPlaceholderIndex() const { return m_PlaceholderIndex; }

    CanvasElementList& GetElementList() { return m_ElementList; }
    const CanvasBatchMeshMap& GetBatchMeshes() const { return m_BatchMeshes; }
    // Rebuilds the element list when its hierarchy is dirty, syncs the
    // pending renderers and rebuilds the batches when they are dirty, all in
    // one step so no record outlives its renderer's vertices; true when any
    // batch mesh holds a batch.
    bool UpdateBatches();
    // Of the batch meshes and the child canvases, in root-canvas space.
    MinMaxAABB GetBounds();
    // This canvas's bounds and every parent's.
    void MarkBoundsDirtyUp();

    // A screen-space root canvas covers the screen (overlay) or the camera's
    // view; children follow.
    void UpdateRectTransform(bool placeCamera);
    // A camera-space root sits the plane distance in front of its camera
    // with the camera's rotation; returns the transform change bits.
    int PlaceInFrontOfCamera();

private:
    void JoinPlace();
    void LeavePlace();
    void RebuildElementList();
    void AssignAbsoluteDepths();
    void UpdateElementListMatrix();
    void SortChildCanvases();
    void HandleTransformChanged(int mask);
    void DestroyBatchMeshes();
    void AppendPlaceholder(Canvas& child, float index);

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

    Canvas* m_ParentCanvas = nullptr;
    std::vector<Canvas*> m_ChildCanvases;
    float m_PlaceholderIndex = kNoPlaceholder;
    CanvasElementList m_ElementList;
    CanvasBatchMeshMap m_BatchMeshes;
    MinMaxAABB m_Bounds;
    bool m_BoundsDirty = true;
};
}  // namespace UI
