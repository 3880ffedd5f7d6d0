// MoxelEngine.Display: the physical displays and their rendering buffers.
// The engine replaces the list when displays come and go; until then the
// list holds one placeholder main display with no native display, which
// reads as no display (zero sizes, null buffers).
#pragma once

#include <cstdint>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/RenderBuffer.h"
#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/Array.h"

namespace MoxelEngine
{
class Display : public ostrac::Object
{
public:
    class DisplaysUpdatedDelegate : public Events::TypedDelegate<DisplaysUpdatedDelegate>
    {
    };

    static ostrac::Ref<Display> Create(void* nativeDisplay = nullptr);

    static ostrac::Ref<Display> main();
    static ostrac::Array<ostrac::Ref<Display>> get_displays();

    int32_t renderingWidth() const;
    int32_t renderingHeight() const;
    int32_t systemWidth() const;
    int32_t systemHeight() const;
    RenderBuffer colorBuffer() const;
    RenderBuffer depthBuffer() const;

    // Nothing happens on this platform; the calls are kept for scripts.
    void Activate();
    void Activate(int32_t width, int32_t height, int32_t refreshRate);
    void SetParams(int32_t width, int32_t height, int32_t x, int32_t y);
    // The main screen's resolution, or another display's rendering size.
    void SetRenderingResolution(int32_t w, int32_t h);
    // Always (0, 0, 0) here.
    static Vector3 RelativeMouseAt(Vector3 inputMouseCoordinates);

    static void add_onDisplaysUpdated(DisplaysUpdatedDelegate* value);
    static void remove_onDisplaysUpdated(DisplaysUpdatedDelegate* value);

    // The engine calls these when the set of displays changes. An empty or
    // null list keeps the displays there were and logs an error, so that
    // displays and main never go stale or empty.
    static void RecreateDisplayList(ostrac::Array<void*> nativeDisplay);
    static void FireDisplaysUpdated();

    void* nativeDisplay = nullptr;

    static ostrac::Array<ostrac::Ref<Display>> displays;
    static ostrac::Ref<Display> _mainDisplay;
    static ostrac::Ref<DisplaysUpdatedDelegate> onDisplaysUpdated;
};
}  // namespace MoxelEngine
