// MoxelEngine.Canvas: the component at the top of a UI sub-tree: its render
// mode, camera, scale factor and sorting through internal calls, the
// default UI materials, and the static event the engine fires before the
// canvases render.
#pragma once

#include <cstdint>

#include "Managed/Engine/Behaviour.h"
#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Runtime/InternalCalls/CanvasCalls.h"

namespace MoxelEngine
{
class Camera;
class Material;

enum class RenderMode : int32_t
{
    ScreenSpaceOverlay = 0,
    ScreenSpaceCamera = 1,
    WorldSpace = 2,
};

class Canvas : public Behaviour
{
public:
    class WillRenderCanvases : public Events::TypedDelegate<WillRenderCanvases>
    {
    };

    RenderMode renderMode() const;
    MOXEL_CANVAS_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)
    // The root canvas's camera; null when it has none.
    ostrac::Ref<Camera> worldCamera() const;

    static ostrac::Ref<Material> GetDefaultCanvasMaterial();
    static ostrac::Ref<Material> GetDefaultCanvasTextMaterial();

    static void add_willRenderCanvases(WillRenderCanvases* value);
    static void remove_willRenderCanvases(WillRenderCanvases* value);
    // Runs the handlers now, as the engine does before the canvases render.
    static void ForceUpdateCanvases();

    static ostrac::Ref<WillRenderCanvases> willRenderCanvases;

private:
    // Called by the engine before the canvases render.
    static void SendWillRenderCanvases();
    OSTRAC_REGISTRATION_ACCESS;
};
}  // namespace MoxelEngine
