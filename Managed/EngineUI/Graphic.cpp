// The graphic's marking, rebuild, default fill, canvas tracking and
// registration.
#include "Managed/EngineUI/Graphic.h"

#include "Managed/Engine/CanvasGroup.h"
#include "Managed/Engine/Debug.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/RectTransformUtility.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/ComponentListPool.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/GraphicModifiers.h"
#include "Managed/EngineUI/GraphicRegistry.h"
#include "Managed/EngineUI/LayoutRebuilder.h"
#include "Managed/EngineUI/SetPropertyUtility.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Keeps a graphic's vertices and material in step with its state by marking now and rebuilding
// later. Setters and engine messages set a flag and queue the graphic with CanvasUpdateRegistry;
// Rebuild then redoes what is flagged. Marking does nothing on an inactive graphic, so OnEnable
// marks everything. The cached canvas is also the one the graphic is registered under for
// raycasts, so code that searches for a canvas again must first deal with the old registration.
// Colour fades take another path and write straight to the canvas renderer.
void Graphic::set_color(Color value)
{
    if (SetPropertyUtility::SetColor(m_Color, value))
        SetVerticesDirty();
}

ostrac::Ref<Material> Graphic::material()
{
    // EqualsNull also catches a material whose native object is gone, which a plain pointer test
    // would miss.
    return MoxelEngine::Object::EqualsNull(m_Material.Get()) ? defaultMaterial() : m_Material;
}

void Graphic::set_material(Material* value)
{
    // The stored reference is compared, not the fallback from material(), so setting null where
    // none is stored marks nothing.
    if (m_Material.Get() == value)
        return;
    m_Material = ostrac::Ref<Material>(value);
    SetMaterialDirty();
}

ostrac::Ref<Material> Graphic::defaultMaterial() const { return Canvas::GetDefaultCanvasMaterial(); }

ostrac::Ref<Material> Graphic::materialForRendering()
{
    // Each modifier receives the result of the one before it, so the order of the components on
    // the object matters.
    ostrac::Ref<Material> current = material();
    ForEachSibling<IMaterialModifier>(
        [&](IMaterialModifier* modifier) { current = modifier->GetModifiedMaterial(current.Get()); });
    return current;
}

ostrac::Ref<Texture> Graphic::mainTexture() const { return Texture2D::whiteTexture(); }

int32_t Graphic::depth()
{
    ostrac::Ref<CanvasRenderer> renderer = canvasRenderer();
    // Without a renderer the depth is -1.
    return renderer ? renderer->absoluteDepth() : -1;
}

ostrac::Ref<RectTransform> Graphic::rectTransform() const
{
    // The raycasters ask every graphic for it on every cast.
    if (!m_RectTransform)
        m_RectTransform = GetComponent<RectTransform>();
    return m_RectTransform;
}

ostrac::Ref<Canvas> Graphic::canvas()
{
    // The flag is tested rather than the pointer, so a graphic outside every canvas does not
    // search its parents again on every call.
    if (!m_CanvasSearched)
        CacheCanvas();
    return m_Canvas;
}

ostrac::Ref<CanvasRenderer> Graphic::canvasRenderer()
{
    if (!m_CanvasRender)
        m_CanvasRender = GetComponent<CanvasRenderer>();
    return m_CanvasRender;
}

void Graphic::SetAllDirty()
{
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty()
{
    if (!IsActive())
        return;
    MarkLayoutOfRect();
    if (m_OnDirtyLayoutCallback)
        m_OnDirtyLayoutCallback->Invoke();
}

void Graphic::SetVerticesDirty()
{
    if (!IsActive())
        return;
    // Vertices and material have separate flags though both queue the same graphic, so a colour
    // change does not send the material again.
    m_VertsDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    if (m_OnDirtyVertsCallback)
        m_OnDirtyVertsCallback->Invoke();
}

void Graphic::SetMaterialDirty()
{
    if (!IsActive())
        return;
    m_MaterialDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    if (m_OnDirtyMaterialCallback)
        m_OnDirtyMaterialCallback->Invoke();
}

void Graphic::AddDirtyCallback(ostrac::Ref<Events::MoxelAction<>>& callbacks, Events::MoxelAction<>* action)
{
    // Combine returns the joined delegate instead of changing the old one, so the result must be
    // stored back through the reference.
    callbacks = Events::MoxelAction<>::Combine(callbacks, ostrac::Ref(action));
}

void Graphic::RemoveDirtyCallback(ostrac::Ref<Events::MoxelAction<>>& callbacks, Events::MoxelAction<>* action)
{
    callbacks = Events::MoxelAction<>::Remove(callbacks, ostrac::Ref(action));
}

void Graphic::MarkLayoutOfRect() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform().Get()); }

void Graphic::RegisterDirtyLayoutCallback(Events::MoxelAction<>* action)
{
    AddDirtyCallback(m_OnDirtyLayoutCallback, action);
}
void Graphic::UnregisterDirtyLayoutCallback(Events::MoxelAction<>* action)
{
    RemoveDirtyCallback(m_OnDirtyLayoutCallback, action);
}
void Graphic::RegisterDirtyVerticesCallback(Events::MoxelAction<>* action)
{
    AddDirtyCallback(m_OnDirtyVertsCallback, action);
}
void Graphic::UnregisterDirtyVerticesCallback(Events::MoxelAction<>* action)
{
    RemoveDirtyCallback(m_OnDirtyVertsCallback, action);
}
void Graphic::RegisterDirtyMaterialCallback(Events::MoxelAction<>* action)
{
    AddDirtyCallback(m_OnDirtyMaterialCallback, action);
}
void Graphic::UnregisterDirtyMaterialCallback(Events::MoxelAction<>* action)
{
    RemoveDirtyCallback(m_OnDirtyMaterialCallback, action);
}

template <class I, class Call>
void Graphic::ForEachSibling(Call&& call) const
{
    PooledObject<ComponentListPool::List> components(ComponentListPool::Pool());
    GetComponents<Component>(ostrac::Ref<ComponentListPool::List>(components.Get()));
    for (int32_t i = 0; i < components->Count(); ++i)
        if (auto* sibling = dynamic_cast<I*>((*components)[i].Get()))
            call(sibling);
}

void Graphic::Rebuild(CanvasUpdate update)
{
    // Work is done only in the PreRender step. A graphic that is inactive by then keeps its flags.
    if (update != CanvasUpdate::PreRender || !IsActive())
        return;
    if (m_VertsDirty)
    {
        UpdateGeometry();
        // The flag is cleared even when no renderer was found, so the fill is not tried again
        // until the next marking.
        m_VertsDirty = false;
    }
    if (m_MaterialDirty)
    {
        UpdateMaterial();
        m_MaterialDirty = false;
    }
}

// Returns the renderer, or null after logging the error. The log is written once per graphic,
// since both UpdateGeometry and UpdateMaterial come through here and would otherwise repeat it at
// each rebuild. The cached reference keeps the returned pointer valid.
CanvasRenderer* Graphic::RendererOrReport()
{
    if (ostrac::Ref<CanvasRenderer> renderer = canvasRenderer())
        return renderer.Get();
    if (!m_MissingRendererReported)
    {
        m_MissingRendererReported = true;
        ostrac::Ref<GameObject> owner = gameObject();
        Debug::LogError(MoxelString::Format(kGraphicWithoutRenderer, owner ? owner->name() : nullptr).Get(), this);
    }
    return nullptr;
}

void Graphic::UpdateGeometry()
{
    CanvasRenderer* renderer = RendererOrReport();
    if (renderer == nullptr)
        return;
    VertexList& vbo = SharedVertexList();
    vbo.Clear();
    // A rectangle of negative size has no quad, but the modifiers still run.
    ostrac::Ref<RectTransform> rect = rectTransform();
    // A width or height of exactly zero still gets its quad.
    if (rect && rect->rect().width() >= 0.0f && rect->rect().height() >= 0.0f)
        OnFillVBO(vbo);
    // Modifiers edit the list in place, so they must run after the fill and before the renderer is
    // given the vertices.
    ForEachSibling<IVertexModifier>([&](IVertexModifier* modifier) { modifier->ModifyVertices(&vbo); });
    renderer->SetVertices(&vbo);
    // The list is shared by every graphic: none keeps another's vertices.
    vbo.Clear();
}

void Graphic::UpdateMaterial()
{
    if (CanvasRenderer* renderer = RendererOrReport())
        renderer->SetMaterial(materialForRendering().Get(), mainTexture().Get());
}

void Graphic::OnFillVBO(VertexList& vbo)
{
    const Rect r = GetPixelAdjustedRect();
    // The corners run clockwise from the lower left, and uvs must keep the same order. A rectangle
    // at 0, 0 of 100 by 50 gives (0, 0), (0, 50), (100, 50), (100, 0).
    const Vector2 corners[] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    const Vector2 uvs[] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    const Color32 tint(m_Color);
    for (int i = 0; i < 4; ++i)
    {
        // Starting from simpleVert gives the members not set below their default values.
        UIVertex vertex = UIVertex::simpleVert;
        vertex.position = Vector3(corners[i].x, corners[i].y, 0.0f);
        vertex.uv0 = uvs[i];
        vertex.color = tint;
        vbo.Add(vertex);
    }
}

Rect Graphic::GetPixelAdjustedRect()
{
    ostrac::Ref<RectTransform> rect = rectTransform();
    // Without a rect transform the result is an empty rectangle at the origin.
    if (!rect)
        return Rect();
    ostrac::Ref<Canvas> drawnOn = canvas();
    if (drawnOn && drawnOn->pixelPerfect())
        return RectTransformUtility::PixelAdjustRect(rect.Get(), drawnOn.Get());
    return rect->rect();
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point)
{
    ostrac::Ref<Canvas> drawnOn = canvas();
    if (drawnOn && drawnOn->pixelPerfect())
        return RectTransformUtility::PixelAdjustPoint(point, transform().Get(), drawnOn.Get());
    return point;
}

// Climbs from this object to the root and lets every filter on the way refuse the point; the first
// refusal ends the search. With no filter at all the point is accepted.
bool Graphic::Raycast(Vector2 sp, Camera* eventCamera)
{
    PooledObject<ComponentListPool::List> components(ComponentListPool::Pool());
    bool ignoreParentGroups = false;
    for (ostrac::Ref<Transform> t = transform(); !MoxelEngine::Object::EqualsNull(t.Get()); t = t->parent())
    {
        // One list serves all levels, so it is emptied before the next object's components are
        // read.
        components->Clear();
        t->GetComponents<Component>(ostrac::Ref<ComponentListPool::List>(components.Get()));
        for (int32_t i = 0; i < components->Count(); ++i)
        {
            Component* component = (*components)[i].Get();
            // Canvas groups filter by their own rule; the other filters by their interface.
            if (CanvasGroup* group = ostrac::As<CanvasGroup>(component).Get())
            {
                if (ignoreParentGroups)
                    continue;
                // The group that sets this is still asked itself. Once set it stays set, because
                // later groups are skipped before reaching this line: if the graphic's own group
                // ignores its parents, a group on the parent is not asked. Filters that are not
                // canvas groups are still asked.
                ignoreParentGroups = group->ignoreParentGroups();
                if (!group->IsRaycastLocationValid(sp, eventCamera))
                    return false;
            }
            else if (auto* filter = dynamic_cast<ICanvasRaycastFilter*>(component))
            {
                if (!filter->IsRaycastLocationValid(sp, eventCamera))
                    return false;
            }
        }
    }
    return true;
}

void Graphic::CacheCanvas()
{
    // Set before the search, so that finding no canvas also counts as an answer.
    m_CanvasSearched = true;
    m_Canvas = nullptr;
    // A graphic outside every canvas has none, so the raycasters never
    // report it for the canvas it left.
    PooledObject<CanvasListPool::List> canvases(CanvasListPool::Pool());
    gameObject()->GetComponentsInParent<Canvas>(false, ostrac::Ref<CanvasListPool::List>(canvases.Get()));
    for (int32_t i = 0; i < canvases->Count(); ++i)
    {
        Canvas* found = (*canvases)[i].Get();
        // A disabled canvas is passed over and the search goes on to the next one in the list.
        if (found != nullptr && found->isActiveAndEnabled())
        {
            m_Canvas = ostrac::Ref<Canvas>(found);
            return;
        }
    }
}

void Graphic::SendGraphicEnabledDisabled()
{
    ForEachSibling<IGraphicEnabledDisabled>(
        [](IGraphicEnabledDisabled* sibling) { sibling->OnSiblingGraphicEnabledDisabled(); });
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha)
{
    CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha, true);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    // With RGB switched off, only the alpha of the colour made here takes part in the fade.
    CrossFadeColor(CreateColorFromAlpha(alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB)
{
    ostrac::Ref<CanvasRenderer> renderer = canvasRenderer();
    if (!renderer || (!useRGB && !useAlpha))
        return;
    // The whole colour is compared, so fading alpha to the alpha a
    // renderer already has still fades unless the renderer is black.
    const Color current = renderer->GetColor();
    if (SetPropertyUtility::SameColor(current, targetColor))
        return;
    ColorTween tween;
    tween.duration = duration;
    tween.startColor = current;
    tween.targetColor = targetColor;
    tween.ignoreTimeScale = ignoreTimeScale;
    // The case of neither RGB nor alpha has already returned, so the last choice really means
    // alpha alone.
    tween.tweenMode = useRGB && useAlpha ? ColorTweenMode::All : (useRGB ? ColorTweenMode::RGB : ColorTweenMode::Alpha);
    // The tween changes the renderer's colour and not m_Color, so color() keeps its value and no
    // vertices are filled again.
    tween.AddOnChangedCallback(Events::MoxelAction<Color>::Create(renderer.Get(), &CanvasRenderer::SetColor));
    ColorTweenRunner().StartTween(tween);
}

TweenRunner<ColorTween>& Graphic::ColorTweenRunner()
{
    if (!m_ColorTweenRunner)
    {
        m_ColorTweenRunner = ostrac::New<TweenRunner<ColorTween>>();
        // Init ties the runner to this graphic and must come before its first tween.
        m_ColorTweenRunner->Init(this);
    }
    return *m_ColorTweenRunner;
}

Graphic::VertexList& Graphic::SharedVertexList()
{
    // The capacity applies only to this first creation; later fills reuse the same list.
    if (!s_VboList)
        s_VboList = VertexList::Create(kVertexListCapacity);
    return *s_VboList;
}

void Graphic::OnEnable()
{
    // The canvas must be known before registering, since m_Canvas decides where the graphic is
    // listed.
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(m_Canvas.Get(), this);
    SetAllDirty();
    SendGraphicEnabledDisabled();
}

void Graphic::OnDisable()
{
    // m_Canvas is not searched again here, because the entry to remove stands under the canvas
    // cached at registration.
    GraphicRegistry::UnregisterGraphicForCanvas(m_Canvas.Get(), this);
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    // Clearing the renderer keeps the last picture from staying on screen.
    if (ostrac::Ref<CanvasRenderer> renderer = canvasRenderer())
        renderer->Clear();
    // SetLayoutDirty would return early on a graphic that is no longer active, so the layout is
    // marked directly to let it close the gap.
    MarkLayoutOfRect();
    SendGraphicEnabledDisabled();
}

void Graphic::OnRectTransformDimensionsChange()
{
    if (!gameObject() || !gameObject()->activeInHierarchy())
        return;
    // A resize made by the layout itself must not queue the layout again.
    const bool rebuildingLayout = CanvasUpdateRegistry::IsRebuildingLayout();
    // The corners come from the rectangle, so vertices are marked even when the layout made the
    // change.
    SetVerticesDirty();
    if (!rebuildingLayout)
        SetLayoutDirty();
}

void Graphic::OnBeforeTransformParentChanged()
{
    // The old parent is still in place here, so both the registration and the layout mark reach
    // the side being left.
    GraphicRegistry::UnregisterGraphicForCanvas(m_Canvas.Get(), this);
    MarkLayoutOfRect();
}

void Graphic::OnTransformParentChanged()
{
    // An inactive graphic is not registered here; OnEnable searches for the canvas and registers
    // it later.
    if (!IsActive())
        return;
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(m_Canvas.Get(), this);
    SetAllDirty();
}

void Graphic::OnCanvasHierarchyChanged()
{
    // CacheCanvas overwrites m_Canvas, so the old canvas is kept to remove the entry under it.
    ostrac::Ref<Canvas> previous = m_Canvas;
    CacheCanvas();
    if (previous.Get() == m_Canvas.Get())
        return;
    GraphicRegistry::UnregisterGraphicForCanvas(previous.Get(), this);
    // Leaving the old canvas needs no test, but only an active graphic may be listed under the new
    // one.
    if (IsActive())
        GraphicRegistry::RegisterGraphicForCanvas(m_Canvas.Get(), this);
}

// Animation can write fields without going through the setters, so nothing tells which changed and
// everything is marked.
void Graphic::OnDidApplyAnimationProperties() { SetAllDirty(); }
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::Graphic, MoxelEngine::EventSystems::UIBehaviour)
{
    klass.Implements<MoxelEngine::UI::ICanvasElement>();
    OSTRAC_FIELDS(m_Material, m_Color, m_RaycastTarget).Private().Attribute<MoxelEngine::SerializeField>();
    // Caches, flags and callbacks belong to the running object and are found or set anew, so they
    // stay out of the stored data.
    OSTRAC_FIELDS(m_RectTransform, m_CanvasRender, m_Canvas, m_CanvasSearched, m_VertsDirty, m_MaterialDirty,
                  m_MissingRendererReported, m_ColorTweenRunner, m_OnDirtyLayoutCallback, m_OnDirtyVertsCallback,
                  m_OnDirtyMaterialCallback)
        .Private()
        .NotSerialized();
    OSTRAC_STATIC_FIELD(s_VboList).Private();
}
