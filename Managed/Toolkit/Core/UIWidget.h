// UIWidget: the base of everything the toolkit draws. A widget keeps its
// material and main texture, tint, pivot, depth and geometry, registers with
// the nearest panel above it and only marks what changed; the panel refills
// or re-transforms its geometry at its next update. Subclasses fill quads in
// OnFill, report their own changes from OnUpdate, and size themselves
// through the transform's scale.
#pragma once

#include <cstdint>

#include "Managed/Engine/Color.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Managed/Toolkit/Core/UIGeometry.h"

namespace toolkit
{
class UIPanel;

class UIWidget : public MonoBehaviour
{
public:
    // Which point of the widget sits on its transform's origin.
    enum class Pivot : int32_t
    {
        TopLeft = 0,
        Top = 1,
        TopRight = 2,
        Left = 3,
        Center = 4,
        Right = 5,
        BottomLeft = 6,
        Bottom = 7,
        BottomRight = 8,
    };

    Color color() const { return mColor; }
    void set_color(const Color& value);
    float alpha() const { return mColor.a; }
    void set_alpha(float value);
    Pivot pivot() const { return mPivot; }
    void set_pivot(Pivot value);
    int32_t depth() const { return mDepth; }
    void set_depth(int32_t value);
    const Ref<Transform>& cachedTransform();
    // Joins a panel first when it has none.
    Ref<UIPanel> panel();
    void set_panel(const Ref<UIPanel>& value);
    int32_t visibleFlag() const { return mVisibleFlag; }
    void set_visibleFlag(int32_t value) { mVisibleFlag = value; }

    virtual const Ref<Material>& material() { return mMat; }
    virtual void set_material(const Ref<Material>& value);
    virtual Ref<Texture> mainTexture();
    virtual void set_mainTexture(const Ref<Texture>& value);
    virtual void MarkAsChanged();
    // Rounds scale and position to whole pixels, odd sizes centred on half pixels.
    virtual void MakePixelPerfect();
    // The shift of the unit geometry that puts the pivot on the origin.
    virtual Vector2 pivotOffset();
    virtual Vector2 relativeSize() { return Vector2::one(); }
    // Whether the material stays while the widget is disabled.
    virtual bool keepMaterial() { return false; }

    // Ascending depth.
    static int32_t CompareFunc(const Ref<UIWidget>& left, const Ref<UIWidget>& right);
    // Moves the widget to its panel's layer, with a warning.
    void CheckLayer();
    // Leaves a panel that no longer watches the widget's new parents.
    void CheckParent();
    // True when the geometry was refilled; a moved parent re-transforms it.
    bool UpdateGeometry(const Matrix4x4& worldToPanel, bool parentMoved, bool generateNormals);
    void WriteToBuffers(BetterList<Vector3>& v, BetterList<Vector2>& u, BetterList<Color32>& c, BetterList<Vector3>* n,
                        BetterList<Vector4>* t) const;
    const UIGeometry& geometry() const { return mGeom; }

    virtual void Awake();
    void OnEnable();
    void Start();
    void Update();
    void OnDisable();
    virtual void OnDestroy();

    static constexpr char kLayerWarning[] =
        "You can't place widgets on a layer different than the UIPanel that manages them.\n"
        "If you want to move widgets to a different layer, parent them to a new panel instead.";

protected:
    virtual void OnStart() {}
    // True when the subclass's own state needs a refill.
    virtual bool OnUpdate() { return false; }
    // Appends whole quads in the widget's space, top-left corner at the origin.
    virtual void OnFill(BetterList<Vector3>&, BetterList<Vector2>&, BetterList<Color32>&) {}

    // The material as the base holds it, for subclasses that make their own.
    const Ref<Material>& baseMaterial() const { return mMat; }
    void SetBaseMaterial(const Ref<Material>& value) { UIWidget::set_material(value); }
    void SetBaseMainTexture(const Ref<Texture>& value) { UIWidget::set_mainTexture(value); }
    Ref<Texture> BaseMainTexture() { return UIWidget::mainTexture(); }
    void BaseMakePixelPerfect() { UIWidget::MakePixelPerfect(); }

    bool mChanged = true;
    bool mPlayMode = true;

private:
    OSTRAC_REGISTRATION_ACCESS;

    // Joins the nearest panel, made on the root when there is none.
    void CreatePanel();
    // Leaves the panel it is registered with, if any.
    void LeavePanel();
    bool HasPanel() const;

    Ref<Material> mMat;
    Ref<Texture> mTex;
    Color mColor = Color::white();
    Pivot mPivot = Pivot::Center;
    int32_t mDepth = 0;

    Ref<Transform> mTrans;
    // Weak: the panel holds its widgets.
    WeakRef<UIPanel> mPanel;
    int32_t mVisibleFlag = -1;
    UIGeometry mGeom;
};
}  // namespace toolkit
