/*
 * Keeps a widget's state and turns it into geometry in its panel's space. Most setters only store
 * a value and raise mChanged; UpdateGeometry later consumes that flag, refills through OnFill and
 * shifts and transforms the result. Changes of material or texture instead leave the panel and
 * join again, so that it registers the widget anew. CreatePanel is the way in and needs an
 * enabled, active widget with a material; Start and Update both call it, so a widget that fails at
 * first is retried each frame.
 */
#include "Managed/Toolkit/Core/UIWidget.h"

#include <cmath>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
namespace
{
// Only a positive odd size takes the half pixel: a mirrored widget keeps to
// whole pixels.
bool TakesHalfPixel(int32_t size) { return size % 2 == 1; }
}  // namespace

void UIWidget::set_color(const Color& value)
{
    if (mColor.r == value.r && mColor.g == value.g && mColor.b == value.b && mColor.a == value.a)
        return;
    mColor = value;
    mChanged = true;
}

void UIWidget::set_alpha(float value) { set_color(Color(mColor.r, mColor.g, mColor.b, value)); }

void UIWidget::set_pivot(Pivot value)
{
    if (mPivot == value)
        return;
    mPivot = value;
    mChanged = true;
}

void UIWidget::set_depth(int32_t value)
{
    if (mDepth == value)
        return;
    // The geometry is still valid, only its order is not, so mChanged stays untouched and the
    // panel is asked to sort the material again.
    mDepth = value;
    if (const Ref<UIPanel> owner = mPanel.Lock(); Alive(owner))
        owner->MarkMaterialAsChanged(material(), true);
}

const Ref<Transform>& UIWidget::cachedTransform()
{
    if (!Alive(mTrans))
        mTrans = transform();
    return mTrans;
}

void UIWidget::set_panel(const Ref<UIPanel>& value) { mPanel = value; }

bool UIWidget::HasPanel() const { return Alive(mPanel.Lock()); }

Ref<UIPanel> UIWidget::panel()
{
    // The result can still be null: CreatePanel does nothing for a widget that is disabled,
    // inactive or without a material.
    if (!HasPanel())
        CreatePanel();
    return mPanel.Lock();
}

void UIWidget::LeavePanel()
{
    if (const Ref<UIPanel> owner = mPanel.Lock(); Alive(owner))
        owner->RemoveWidget(Ref<UIWidget>(this));
    // Cleared even when the panel is already dead, so a second call does nothing.
    mPanel = WeakRef<UIPanel>();
}

void UIWidget::set_material(const Ref<Material>& value)
{
    if (SameObject(mMat, value))
        return;
    // Leaving comes before the assignment, so RemoveWidget runs while mMat still holds the old
    // material.
    if (Alive(mMat))
        LeavePanel();
    mPanel = WeakRef<UIPanel>();
    mMat = value;
    // The remembered texture belonged to the old material; mainTexture() reads it afresh from the
    // new one.
    mTex = nullptr;
    if (Alive(mMat))
        CreatePanel();
}

Ref<Texture> UIWidget::mainTexture()
{
    // This getter can change state: a live texture on the material wins and is remembered, but a
    // material without one is given the remembered texture, and the widget registers again around
    // that change.
    const Ref<Material> mat = material();
    if (Alive(mat))
    {
        if (const Ref<Texture> texture = mat->mainTexture(); Alive(texture))
            mTex = texture;
        else if (Alive(mTex))
        {
            LeavePanel();
            mMat->set_mainTexture(mTex.Get());
            if (enabled())
                CreatePanel();
        }
    }
    return mTex;
}

void UIWidget::set_mainTexture(const Ref<Texture>& value)
{
    if (Alive(mMat) && SameObject(mMat->mainTexture(), value))
        return;
    LeavePanel();
    // Without a material the texture is only remembered here, and a later set_material clears it.
    mTex = value;
    if (Alive(mMat))
    {
        mMat->set_mainTexture(value.Get());
        if (enabled())
            CreatePanel();
    }
}

void UIWidget::MarkAsChanged()
{
    mChanged = true;
    // In play mode raising the flag is enough. Outside it, the widget is also handed to its panel
    // again. mPlayMode is true until Awake runs, so earlier calls only raise the flag.
    if (!mPlayMode && HasPanel() && enabled() && WispTools::GetActive(gameObject()) && Alive(mMat))
    {
        mPanel.Lock()->AddWidget(Ref<UIWidget>(this));
        CheckLayer();
    }
}

void UIWidget::CreatePanel()
{
    // The HasPanel test prevents a second registration. material() is virtual, so a subclass may
    // supply its own here.
    if (HasPanel() || !enabled() || !WispTools::GetActive(gameObject()) || !Alive(material()))
        return;
    const Ref<UIPanel> found = UIPanel::Find(cachedTransform());
    mPanel = found;
    if (!Alive(found))
        return;
    // The layer is corrected before the panel receives the widget.
    CheckLayer();
    found->AddWidget(Ref<UIWidget>(this));
    // Existing vertices may be in another panel's space, so a refill is forced.
    mChanged = true;
}

void UIWidget::CheckLayer()
{
    const Ref<UIPanel> owner = mPanel.Lock();
    if (!Alive(owner))
        return;
    const int32_t layer = owner->gameObject()->layer();
    // The panel's layer wins; equal layers return before the warning, so it is logged only when
    // something is corrected.
    if (layer == gameObject()->layer())
        return;
    Debug::LogWarning(String::Create(kLayerWarning).Get(), this);
    gameObject()->set_layer(layer);
}

void UIWidget::CheckParent()
{
    const Ref<UIPanel> owner = mPanel.Lock();
    if (!Alive(owner))
        return;
    const Ref<Transform> panelTransform = owner->cachedTransform();
    // Climbs from the parent towards the panel. Reaching the panel means nothing changed; meeting
    // an unwatched transform first means the widget was moved elsewhere.
    for (Ref<Transform> t = cachedTransform()->parent(); Alive(t); t = t->parent())
    {
        if (SameObject(t, panelTransform))
            return;
        if (!owner->WatchesTransform(t))
        {
            if (!keepMaterial() || Application::isPlaying())
                set_material(nullptr);
            mPanel = WeakRef<UIPanel>();
            // Searches from the new parents, and joins only if material() still yields a material
            // after the reset above.
            CreatePanel();
            return;
        }
    }
}

int32_t UIWidget::CompareFunc(const Ref<UIWidget>& left, const Ref<UIWidget>& right)
{
    // Compares instead of subtracting, which could overflow for depths such as 2000000000 and
    // -2000000000. Equal depths give 0, so their order is left to the sort.
    if (left->mDepth > right->mDepth)
        return 1;
    if (left->mDepth < right->mDepth)
        return -1;
    return 0;
}

bool UIWidget::UpdateGeometry(const Matrix4x4& worldToPanel, bool parentMoved, bool)
{
    if (!Alive(material()))
        return false;
    // OnUpdate comes first so that it runs on every call; behind mChanged it would be skipped
    // whenever the flag is set.
    if (OnUpdate() || mChanged)
    {
        // Cleared before OnFill, so a change raised during the fill survives until the next
        // update.
        mChanged = false;
        mGeom.Clear();
        OnFill(mGeom.verts, mGeom.uvs, mGeom.cols);
        // An empty fill still counts as a change, since the old quads have to disappear.
        if (!mGeom.hasVertices())
            return true;
        const Vector2 offset = pivotOffset();
        const Vector2 size = relativeSize();
        // A centred widget of size 1 by 1 shifts by (-0.5, 0.5), so a quad from (0, 0) to (1, -1)
        // ends up around the origin.
        mGeom.ApplyOffset(Vector3(offset.x * size.x, offset.y * size.y, 0.0f));
        // Read right to left: widget to world, then world to panel.
        mGeom.ApplyTransform(worldToPanel * cachedTransform()->localToWorldMatrix(), true);
        return true;
    }
    if (mGeom.hasVertices() && parentMoved)
        mGeom.ApplyTransform(worldToPanel * cachedTransform()->localToWorldMatrix(), true);
    return false;
}

void UIWidget::WriteToBuffers(BetterList<Vector3>& v, BetterList<Vector2>& u, BetterList<Color32>& c,
                              BetterList<Vector3>* n, BetterList<Vector4>* t) const
{
    mGeom.WriteToBuffers(v, u, c, n, t);
}

void UIWidget::MakePixelPerfect()
{
    const Ref<Transform> t = cachedTransform();
    Vector3 scale = t->localScale();
    const int32_t width = Mathf::RoundToInt(scale.x);
    const int32_t height = Mathf::RoundToInt(scale.y);
    scale = Vector3(static_cast<float>(width), static_cast<float>(height), 1.0f);
    Vector3 position = t->localPosition();
    position.z = static_cast<float>(Mathf::RoundToInt(position.z));
    // These pivots are centred horizontally, so an odd width needs a half-pixel centre for
    // whole-pixel edges. Width 101 at x 10.7 moves to 10.5, with edges at -40 and 61.
    if (TakesHalfPixel(width) && (mPivot == Pivot::Top || mPivot == Pivot::Center || mPivot == Pivot::Bottom))
        position.x = std::floor(position.x) + 0.5f;
    else
        position.x = static_cast<float>(Mathf::RoundToInt(position.x));
    // Same rule for vertically centred pivots, but a whole y goes down: 10 becomes 9.5, whereas a
    // whole x of 10 becomes 10.5.
    if (TakesHalfPixel(height) && (mPivot == Pivot::Left || mPivot == Pivot::Center || mPivot == Pivot::Right))
        position.y = std::ceil(position.y) - 0.5f;
    else
        position.y = static_cast<float>(Mathf::RoundToInt(position.y));
    t->set_localPosition(position);
    t->set_localScale(scale);
}

Vector2 UIWidget::pivotOffset()
{
    static constexpr Vector2 kOffsets[] = {
        {0.0f, 0.0f},  {-0.5f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 0.5f},  {-0.5f, 0.5f},
        {-1.0f, 0.5f}, {0.0f, 1.0f},  {-0.5f, 1.0f}, {-1.0f, 1.0f},
    };
    static_assert(std::size(kOffsets) == static_cast<size_t>(Pivot::BottomRight) + 1);
    // A stored pivot outside the enumeration reads as the centre.
    const size_t index = static_cast<size_t>(mPivot);
    // Entries follow the order of Pivot. A negative stored value turns into a huge index and so
    // also falls back to the centre.
    return kOffsets[index < std::size(kOffsets) ? index : static_cast<size_t>(Pivot::Center)];
}

void UIWidget::Awake() { mPlayMode = Application::isPlaying(); }

void UIWidget::OnEnable()
{
    mChanged = true;
    // Without keepMaterial the widget starts over with neither material nor texture. Joining a
    // panel is left to Start or Update.
    if (!keepMaterial())
    {
        mMat = nullptr;
        mTex = nullptr;
    }
    mPanel = WeakRef<UIPanel>();
}

void UIWidget::Start()
{
    OnStart();
    CreatePanel();
}

void UIWidget::Update()
{
    CheckLayer();
    if (!HasPanel())
        CreatePanel();
    const Ref<Transform> t = cachedTransform();
    const Vector3 scale = t->localScale();
    // Writes only on a difference, so an unchanged transform isn't touched every frame.
    if (scale.z != 1.0f)
        t->set_localScale(Vector3(scale.x, scale.y, 1.0f));
}

void UIWidget::OnDisable()
{
    // set_material(nullptr) also leaves the panel while the base material is alive; a kept
    // material needs the explicit call.
    if (!keepMaterial())
        set_material(nullptr);
    else
        LeavePanel();
    mPanel = WeakRef<UIPanel>();
}

// After OnDisable the panel reference is already empty and this does nothing.
void UIWidget::OnDestroy() { LeavePanel(); }
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIWidget::Pivot, "UIWidget/Pivot");
OSTRAC_GAME_CLASS(toolkit::UIWidget, MoxelEngine::MonoBehaviour)
{
    // Only these fields are serialized; the panel reference, visibility flag and geometry are
    // rebuilt at run time.
    OSTRAC_FIELDS(mMat, mTex, mColor, mPivot, mDepth).Private().Attribute<MoxelEngine::SerializeField>();
}
