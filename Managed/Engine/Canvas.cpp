// The managed half of Canvas: its internal calls and the will-render event.
#include "Managed/Engine/Canvas.h"

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Managed/Engine/Material.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/CanvasCalls.h"

namespace MoxelEngine
{
// Holds the delegate that runs before canvases render, and wraps the engine's canvas calls.
// Subscribers are combined into or removed from this one static reference, which is null until the
// first is added. The engine's SendWillRenderCanvases and the script's ForceUpdateCanvases both
// end in the same invocation, so handlers cannot tell which one ran them.
ostrac::Ref<Canvas::WillRenderCanvases> Canvas::willRenderCanvases;

RenderMode Canvas::renderMode() const
{
    // The engine gives a plain number, and the enum's values have to stay equal to the engine's
    // for this cast to hold.
    return static_cast<RenderMode>(Calls::Canvas::get_renderMode(AsReceiver(this)));
}

ostrac::Ref<Camera> Canvas::worldCamera() const
{
    return ostrac::CastTo<Camera>(Calls::Canvas::get_worldCamera(AsReceiver(this)));
}

ostrac::Ref<Material> Canvas::GetDefaultCanvasMaterial()
{
    return ostrac::CastTo<Material>(Calls::Canvas::GetDefaultCanvasMaterial());
}

ostrac::Ref<Material> Canvas::GetDefaultCanvasTextMaterial()
{
    return ostrac::CastTo<Material>(Calls::Canvas::GetDefaultCanvasTextMaterial());
}

void Canvas::add_willRenderCanvases(WillRenderCanvases* value)
{
    // Combine returns the joined delegate without storing it, so the result must be assigned back
    // or the new handler is lost.
    willRenderCanvases = WillRenderCanvases::Combine(willRenderCanvases, ostrac::Ref<WillRenderCanvases>(value));
}

void Canvas::remove_willRenderCanvases(WillRenderCanvases* value)
{
    willRenderCanvases = WillRenderCanvases::Remove(willRenderCanvases, ostrac::Ref<WillRenderCanvases>(value));
}

void Canvas::SendWillRenderCanvases()
{
    // The local reference keeps this delegate alive while it runs, even if a handler adds or
    // removes a subscriber and so replaces the static field.
    const ostrac::Ref<WillRenderCanvases> handlers = willRenderCanvases;
    if (handlers)
        handlers->Invoke();
}

// Runs the handlers synchronously, before returning to the caller.
void Canvas::ForceUpdateCanvases() { SendWillRenderCanvases(); }
}  // namespace MoxelEngine

MOXEL_ENGINE_ENUM(MoxelEngine::RenderMode);

MOXEL_ENGINE_CLASS(MoxelEngine::Canvas::WillRenderCanvases, ostrac::MulticastDelegate, "Canvas/WillRenderCanvases")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}

MOXEL_ENGINE_CLASS(MoxelEngine::Canvas, MoxelEngine::Behaviour)
{
    // Registered as private although the C++ member is public; scripts subscribe through the add
    // and remove methods below.
    OSTRAC_STATIC_FIELD(willRenderCanvases).Private();
    OSTRAC_METHOD(add_willRenderCanvases);
    OSTRAC_METHOD(remove_willRenderCanvases);
    OSTRAC_METHOD(ForceUpdateCanvases);
    klass.Method("SendWillRenderCanvases", &MoxelEngine::Canvas::SendWillRenderCanvases);
}
