// CanvasManager: the UI module's one object. It keeps the root canvases
// (canvases without a parent canvas, and nested ones that override sorting)
// and each canvas's renderers with pending changes, and runs the frame's
// canvas passes: rect transforms early in the frame, camera-space placement
// before rendering, submission of camera-space and world-space canvases as
// draws the cameras sort with the scene, and overlay canvases drawn after
// every camera.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class Camera;
class Material;

namespace UI
{
class Canvas;
class CanvasRenderer;

// The name of the global shader value the UI shaders compare depth with.
inline constexpr char kGUIZTestModeName[] = "moxel_GUIZTestMode";
// Depth comparisons: always while overlays draw, less-equal in the world.
inline constexpr float kGUIZTestAlways = 8.0f;
inline constexpr float kGUIZTestLessEqual = 4.0f;

class CanvasManager
{
public:
    // The engine's colour space (0 gamma, 1 linear), asked at each rebuild.
    using ColorSpaceQuery = int32_t (*)();

    // Joins the callbacks of cameras rendered outside the frame's loop.
    CanvasManager();
    ~CanvasManager();
    CanvasManager(const CanvasManager&) = delete;
    CanvasManager& operator=(const CanvasManager&) = delete;

    // An overlay canvas goes before the first canvas with a greater sorting
    // order; others go to the end.
    void AddRootCanvas(Canvas& canvas);
    // Also drops the canvas's pending renderers.
    void RemoveRootCanvas(Canvas& canvas);
    bool IsRootCanvas(const Canvas& canvas) const;
    // Overlay canvases by ascending sorting order, camera-space ones by
    // descending plane distance.
    void SortRootCanvases();
    const std::vector<Canvas*>& GetRootCanvases() const { return m_RootCanvases; }
    // The list's length when the canvas is not in it.
    int GetRootIndex(const Canvas& canvas) const;

    void MarkRendererDirty(Canvas* canvas, CanvasRenderer& renderer);
    void UnmarkRendererDirty(Canvas* canvas, CanvasRenderer& renderer);
    // Syncs the canvas's pending renderers in address order and forgets them.
    void SyncDirtyRenderers(Canvas& canvas);
    bool HasDirtyRenderers(const Canvas& canvas) const;

    void SetColorSpaceQuery(ColorSpaceQuery query) { m_ColorSpaceQuery = query; }
    bool IsLinearColorSpace() const;

    // The frame's passes.
    void UpdateCanvasRectTransforms();
    void PlaceCameraSpaceCanvases();
    void SubmitWorldSpaceCanvases();
    void SubmitCameraSpaceCanvases();
    void RenderOverlayCanvases();
    // A camera rendering outside the frame's camera loop.
    void SubmitCanvasesForCamera(Camera& camera);

private:
    std::vector<Canvas*> m_RootCanvases;
    std::map<const Canvas*, std::set<CanvasRenderer*>> m_DirtyRenderers;
    ColorSpaceQuery m_ColorSpaceQuery = nullptr;
};

// Null outside the Canvas class's life (before its set-up, after clean-up).
CanvasManager* GetCanvasManagerPtr();
void CreateCanvasManager();
void DestroyCanvasManager();

// Made for "UI/Default" and "UI/Default Font" on first request and kept for
// the run (made again only if something destroyed it).
Material* GetDefaultCanvasMaterial();
Material* GetDefaultCanvasTextMaterial();

// Draws an overlay canvas (and its children) with the current viewport.
void DrawCanvas(Canvas& canvas);
// Queues the canvas's batches as draws of the camera, or of every camera
// when none; the counter orders the draws of one pass.
void SubmitCanvas(Canvas& canvas, Camera* camera, int16_t& counter);
// The render queue's sorting key of a layer value and sorting order: the
// layer in the high half, the order offset by 32768 in the low half.
int32_t MakeCanvasSortingKey(int32_t sortingLayerValue, int32_t sortingOrder);
}  // namespace UI
