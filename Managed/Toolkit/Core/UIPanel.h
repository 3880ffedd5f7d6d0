// UIPanel: turns the widgets below it into meshes. It watches every
// transform between its widgets and itself, notices each frame what moved,
// what became visible or hidden and what changed, and rebuilds only the
// draw calls of the materials concerned, one per material in depth order. It
// may clip its widgets to a rectangle, culling those wholly outside it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Managed/Engine/Bounds.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Managed/Toolkit/Core/UIDrawCall.h"
#include "Managed/Toolkit/Core/UINode.h"

namespace toolkit
{
class UIWidget;

class UIPanel : public MonoBehaviour
{
public:
    // How draw-call objects are flagged for an editor.
    enum class DebugInfo : int32_t
    {
        None = 0,
        Gizmos = 1,
        Geometry = 2,
    };

    bool showInPanelTool = true;
    // Write a normal and a tangent per vertex.
    bool generateNormals = false;
    bool depthPass = false;
    // Skip the per-frame scan of transforms unless widgets were added or culling changed.
    bool widgetsAreStatic = false;

    const Ref<Transform>& cachedTransform();
    bool changedLastFrame() const { return mChangedLastFrame; }
    DebugInfo debugInfo() const { return mDebugInfo; }
    void set_debugInfo(DebugInfo value);
    const BetterList<Ref<UIWidget>>& widgets() const { return mWidgets; }
    // Without the destroyed ones.
    const BetterList<Ref<UIDrawCall>>& drawCalls();

    UIDrawCall::Clipping clipping() const { return mClipping; }
    void set_clipping(UIDrawCall::Clipping value);
    // Centre x, y, width, height in the panel's space; 0 stands for the screen's size.
    Vector4 clipRange() const { return mClipRange; }
    void set_clipRange(const Vector4& value);
    Vector2 clipSoftness() const { return mClipSoftness; }
    void set_clipSoftness(const Vector2& value);

    void AddWidget(const Ref<UIWidget>& w);
    void RemoveWidget(const Ref<UIWidget>& w);
    void MarkMaterialAsChanged(const Ref<Material>& mat, bool sort);
    bool WatchesTransform(const Ref<Transform>& t);
    // Updates every active widget below, then the panel at once.
    void Refresh();
    // The nearest panel above, one made on the root when asked and missing.
    static Ref<UIPanel> Find(const Ref<Transform>& trans, bool createIfMissing = true);
    // The layer to every descendant that has no panel of its own.
    static void SetChildLayer(const Ref<Transform>& t, int32_t layer);

    // Pushes the clip settings and the panel's placement to the draw calls.
    void UpdateDrawcalls();
    bool IsVisible(const Vector3& worldPos);
    bool IsVisible(UIWidget& w);
    // The offset that brings the rectangle inside the clip area.
    Vector3 CalculateConstrainOffset(const Vector2& min, const Vector2& max);
    bool ConstrainTargetToBounds(const Ref<Transform>& target, Bounds& targetBounds, bool immediate);
    bool ConstrainTargetToBounds(const Ref<Transform>& target, bool immediate);

    void Start();
    void OnEnable();
    void OnDisable();
    void LateUpdate();

    // A widget whose alpha is below this is invisible.
    static constexpr float kVisibleAlpha = 0.001f;
    // How long culling waits after the clip range last changed.
    static constexpr float kCullSuspension = 0.15f;
    static constexpr char kNoRootError[] = "Unable to find an appropriate UIRoot for ";
    static constexpr char kNoRootHint[] =
        "\nPlease make sure that there is at least one game object above this widget!";
    static constexpr char kNoTransformError[] = "No transform found for ";
    static constexpr char kDrawCallNamePrefix[] = "_UIDrawCall [";

    // The clip corners of the last refresh, in the panel's space.
    Vector2 clipMin() const { return mMin; }
    Vector2 clipMax() const { return mMax; }

private:
    OSTRAC_REGISTRATION_ACCESS;

    UINode* GetNode(const Ref<Transform>& t);
    UINode* AddTransform(const Ref<Transform>& t);
    void RemoveTransform(const Ref<Transform>& t, const Ref<UIWidget>& leaving);
    bool IsNodeNeeded(const UINode& node, const Ref<UIWidget>& leaving) const;
    void RemoveNodeAt(size_t index);
    Ref<UIDrawCall> GetDrawCall(const Ref<Material>& mat, bool createIfMissing);
    int32_t GetChangeFlag(UINode& start);
    void UpdateTransforms();
    void UpdateWidgets();
    void Fill(const Ref<Material>& mat);
    void FileChanged(const Ref<Material>& mat);
    void UpdateTransformMatrix(bool always);
    bool IsVisible(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
    void ApplyLayer(int32_t layer);
    Ref<Camera> FindCamera(int32_t layer) const;

    DebugInfo mDebugInfo = DebugInfo::Gizmos;
    UIDrawCall::Clipping mClipping = UIDrawCall::Clipping::None;
    Vector4 mClipRange{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2 mClipSoftness{40.0f, 40.0f};

    // The watched transforms in insertion order, and by instance ID.
    std::vector<std::unique_ptr<UINode>> mChildren;
    std::unordered_map<int32_t, UINode*> mChildIndex;
    BetterList<Ref<UIWidget>> mWidgets;
    BetterList<Ref<Material>> mChanged;
    BetterList<Ref<UIDrawCall>> mDrawCalls;
    BetterList<Vector3> mVerts;
    BetterList<Vector3> mNorms;
    BetterList<Vector4> mTans;
    BetterList<Vector2> mUvs;
    BetterList<Color32> mCols;
    Ref<Transform> mTrans;
    Ref<Camera> mCam;
    int32_t mLayer = -1;
    bool mDepthChanged = false;
    bool mRebuildAll = false;
    bool mChangedLastFrame = false;
    bool mWidgetsAdded = false;
    float mMatrixTime = 0.0f;
    Matrix4x4 mWorldToLocal = Matrix4x4::identity();
    Vector2 mMin = Vector2::zero();
    Vector2 mMax = Vector2::zero();
    std::vector<int32_t> mRemoved;
    bool mCheckVisibility = false;
    float mCullTime = 0.0f;
    bool mCulled = false;

    // Scratch of the change-flag walk, shared by every panel.
    static std::vector<UINode*> mHierarchy;
};
}  // namespace toolkit
