// The managed half of Canvas: internal calls by full name and the
// will-render event.
#include "Managed/Engine/Canvas.h"

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Managed/Engine/Material.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<Canvas::WillRenderCanvases> Canvas::willRenderCanvases;

RenderMode Canvas::renderMode() const
{
    return static_cast<RenderMode>(CallEngine<"MoxelEngine.Canvas::get_renderMode()", int32_t>(AsReceiver(this)));
}

bool Canvas::isRootCanvas() const
{
    return CallEngine<"MoxelEngine.Canvas::get_isRootCanvas()", bool>(AsReceiver(this));
}

ostrac::Ref<Camera> Canvas::worldCamera() const
{
    return ostrac::CastTo<Camera>(
        CallEngine<"MoxelEngine.Canvas::get_worldCamera()", ostrac::Ref<ostrac::Object>>(AsReceiver(this)));
}

float Canvas::scaleFactor() const
{
    return CallEngine<"MoxelEngine.Canvas::get_scaleFactor()", float>(AsReceiver(this));
}

void Canvas::set_scaleFactor(float value)
{
    CallEngine<"MoxelEngine.Canvas::set_scaleFactor(System.Single)", void>(AsReceiver(this), value);
}

float Canvas::referencePixelsPerUnit() const
{
    return CallEngine<"MoxelEngine.Canvas::get_referencePixelsPerUnit()", float>(AsReceiver(this));
}

void Canvas::set_referencePixelsPerUnit(float value)
{
    CallEngine<"MoxelEngine.Canvas::set_referencePixelsPerUnit(System.Single)", void>(AsReceiver(this), value);
}

bool Canvas::pixelPerfect() const
{
    return CallEngine<"MoxelEngine.Canvas::get_pixelPerfect()", bool>(AsReceiver(this));
}

int32_t Canvas::renderOrder() const
{
    return CallEngine<"MoxelEngine.Canvas::get_renderOrder()", int32_t>(AsReceiver(this));
}

int32_t Canvas::sortingOrder() const
{
    return CallEngine<"MoxelEngine.Canvas::get_sortingOrder()", int32_t>(AsReceiver(this));
}

int32_t Canvas::cachedSortingLayerValue() const
{
    return CallEngine<"MoxelEngine.Canvas::get_cachedSortingLayerValue()", int32_t>(AsReceiver(this));
}

ostrac::Ref<Material> Canvas::GetDefaultCanvasMaterial()
{
    return ostrac::CastTo<Material>(
        CallEngine<"MoxelEngine.Canvas::GetDefaultCanvasMaterial()", ostrac::Ref<ostrac::Object>>());
}

ostrac::Ref<Material> Canvas::GetDefaultCanvasTextMaterial()
{
    return ostrac::CastTo<Material>(
        CallEngine<"MoxelEngine.Canvas::GetDefaultCanvasTextMaterial()", ostrac::Ref<ostrac::Object>>());
}

void Canvas::add_willRenderCanvases(WillRenderCanvases* value)
{
    willRenderCanvases = WillRenderCanvases::Combine(willRenderCanvases, ostrac::Ref<WillRenderCanvases>(value));
}

void Canvas::remove_willRenderCanvases(WillRenderCanvases* value)
{
    willRenderCanvases = WillRenderCanvases::Remove(willRenderCanvases, ostrac::Ref<WillRenderCanvases>(value));
}

void Canvas::SendWillRenderCanvases()
{
    const ostrac::Ref<WillRenderCanvases> handlers = willRenderCanvases;
    if (handlers)
        handlers->Invoke();
}

void Canvas::ForceUpdateCanvases() { SendWillRenderCanvases(); }
}  // namespace MoxelEngine

OSTRAC_ENUM(MoxelEngine::RenderMode, ::MoxelEngine::kEngineAssemblyFileName, ::MoxelEngine::kEngineNamespace,
            "RenderMode");

MOXEL_ENGINE_CLASS(MoxelEngine::Canvas::WillRenderCanvases, ostrac::MulticastDelegate, "Canvas/WillRenderCanvases")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}

MOXEL_ENGINE_CLASS(MoxelEngine::Canvas, MoxelEngine::Behaviour, "Canvas")
{
    OSTRAC_STATIC_FIELD(willRenderCanvases).Private();
    OSTRAC_METHOD(add_willRenderCanvases);
    OSTRAC_METHOD(remove_willRenderCanvases);
    OSTRAC_METHOD(ForceUpdateCanvases);
    klass.Method("SendWillRenderCanvases", &MoxelEngine::Canvas::SendWillRenderCanvases);
}
