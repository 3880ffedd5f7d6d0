// Graphic: the base of everything the UI library draws. A change marks the
// graphic's vertices or material dirty and queues it with the canvas update
// registry; at the PreRender stage it rebuilds what is dirty, geometry
// before material, and hands the result to its CanvasRenderer, after the
// vertex and material modifiers beside it had their say. A change of its
// size, parent or state also marks its layout tree. While it is enabled
// under a canvas it is in that canvas's set of the graphic registry.
#pragma once

#include <cstdint>

#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/CanvasRenderer.h"
#include "Managed/Engine/Color.h"
#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Engine/UIVertex.h"
#include "Managed/EngineUI/CanvasUpdateRegistry.h"
#include "Managed/EngineUI/ColorTween.h"
#include "Managed/EngineUI/EventSystems/UIBehaviour.h"
#include "Managed/EngineUI/TweenRunner.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine
{
class Camera;
}  // namespace MoxelEngine

namespace MoxelEngine::UI
{
// Logged once per graphic, with the game object's name.
inline constexpr const char kGraphicWithoutRenderer[] =
    "The graphic on \"{0}\" has no CanvasRenderer; it is not drawn and not hit.";

class Graphic : public EventSystems::UIBehaviour, public ICanvasElement
{
public:
    using VertexList = ostrac::List<UIVertex>;

    Color color() const { return m_Color; }
    // A different colour marks the vertices dirty.
    void set_color(Color value);
    bool raycastTarget() const { return m_RaycastTarget; }
    void set_raycastTarget(bool value) { m_RaycastTarget = value; }

    // The stored material, or the default one when none is stored.
    virtual ostrac::Ref<Material> material();
    // A different material marks the material dirty.
    virtual void set_material(Material* value);
    virtual ostrac::Ref<Material> defaultMaterial() const;
    // What the renderer draws with: material, as the material modifiers
    // beside the graphic change it in component order.
    virtual ostrac::Ref<Material> materialForRendering();
    // The texture handed with the material: white unless a graphic says otherwise.
    virtual ostrac::Ref<Texture> mainTexture() const;

    // The renderer's depth in its canvas; -1 without a renderer.
    int32_t depth();
    // Found when first asked.
    ostrac::Ref<RectTransform> rectTransform() const;
    // The nearest enabled canvas above (or on) the graphic, found when first asked.
    ostrac::Ref<Canvas> canvas();
    // The game object's renderer, found when first asked; null without one.
    ostrac::Ref<CanvasRenderer> canvasRenderer();

    // Layout, vertices and material, in that order. Each marking does
    // nothing while the graphic is not active, and raises its callbacks
    // after marking.
    virtual void SetAllDirty();
    virtual void SetLayoutDirty();
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    void RegisterDirtyLayoutCallback(Events::MoxelAction<>* action);
    void UnregisterDirtyLayoutCallback(Events::MoxelAction<>* action);
    void RegisterDirtyVerticesCallback(Events::MoxelAction<>* action);
    void UnregisterDirtyVerticesCallback(Events::MoxelAction<>* action);
    void RegisterDirtyMaterialCallback(Events::MoxelAction<>* action);
    void UnregisterDirtyMaterialCallback(Events::MoxelAction<>* action);

    // Nothing for a plain graphic; an image or raw image sizes itself to its picture.
    virtual void SetNativeSize() {}
    // Whether every raycast filter on the graphic's object and above it lets
    // the point through. A canvas group under one that ignores its parent
    // groups is not asked; other filters are asked at every level.
    virtual bool Raycast(Vector2 sp, Camera* eventCamera);

    // Only the PreRender stage has work, and only for an active graphic:
    // a graphic disabled while the graphic stages run keeps its flags for
    // its next enable instead of drawing again.
    void Rebuild(CanvasUpdate update) override;
    ostrac::Ref<Transform> transform() const override { return Component::transform(); }
    bool IsDestroyed() const override { return UIBehaviour::IsDestroyed(); }

    // The rectangle the graphic fills, snapped to pixels under a pixel-perfect canvas.
    Rect GetPixelAdjustedRect();
    Vector2 PixelAdjustPoint(Vector2 point);

    // Fades the renderer's own colour (never the graphic's colour or its
    // vertices) towards the target, replacing a fade already running;
    // nothing when the renderer already shows that colour.
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha);
    // Fades alpha only; the target colour is black with that alpha.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    static Color CreateColorFromAlpha(float alpha) { return Color(0.0f, 0.0f, 0.0f, alpha); }

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnBeforeTransformParentChanged() override;
    void OnTransformParentChanged() override;
    void OnCanvasHierarchyChanged() override;
    void OnDidApplyAnimationProperties() override;

protected:
    // The material set on the element itself; null when none is.
    Material* ownMaterial() const { return m_Material.Get(); }
    virtual void UpdateGeometry();
    virtual void UpdateMaterial();
    // The default fill: one quad over the rectangle in the graphic's colour.
    virtual void OnFillVBO(VertexList& vbo);
    // The components beside the graphic that implement I are told, in order.
    template <class I, class Call>
    void ForEachSibling(Call&& call) const;

private:
    OSTRAC_REGISTRATION_ACCESS;

    // The renderer, or null after logging its absence once.
    CanvasRenderer* RendererOrReport();
    void CacheCanvas();
    static VertexList& SharedVertexList();
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);
    void SendGraphicEnabledDisabled();
    void MarkLayoutOfRect();
    static void AddDirtyCallback(ostrac::Ref<Events::MoxelAction<>>& callbacks, Events::MoxelAction<>* action);
    static void RemoveDirtyCallback(ostrac::Ref<Events::MoxelAction<>>& callbacks, Events::MoxelAction<>* action);
    // Made on first use, running its fades on this graphic.
    TweenRunner<ColorTween>& ColorTweenRunner();

    ostrac::Ref<Material> m_Material;
    Color m_Color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    bool m_RaycastTarget = true;

    mutable ostrac::Ref<RectTransform> m_RectTransform;
    ostrac::Ref<CanvasRenderer> m_CanvasRender;
    ostrac::Ref<Canvas> m_Canvas;
    bool m_CanvasSearched = false;
    bool m_VertsDirty = false;
    bool m_MaterialDirty = false;
    bool m_MissingRendererReported = false;
    ostrac::Ref<TweenRunner<ColorTween>> m_ColorTweenRunner;
    ostrac::Ref<Events::MoxelAction<>> m_OnDirtyLayoutCallback;
    ostrac::Ref<Events::MoxelAction<>> m_OnDirtyVertsCallback;
    ostrac::Ref<Events::MoxelAction<>> m_OnDirtyMaterialCallback;

    static constexpr int32_t kVertexListCapacity = 300;
    static inline ostrac::Ref<VertexList> s_VboList;
};
}  // namespace MoxelEngine::UI
