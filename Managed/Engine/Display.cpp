// The managed half of Display: the display list and the internal calls on
// each display's native handle.
#include "Managed/Engine/Display.h"

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/DisplayCalls.h"

namespace MoxelEngine
{
// Keeps the script-side list of displays and passes each display's queries and commands to the
// internal calls with that display's native handle. The list, the main display and the update
// delegate are static state: main and get_displays put a placeholder in the list on first use, and
// RecreateDisplayList swaps in a new list and main display together. It does not raise the
// delegate; FireDisplaysUpdated is a separate call, so it has to come second for listeners to find
// the new list.
ostrac::Array<ostrac::Ref<Display>> Display::displays;
ostrac::Ref<Display> Display::_mainDisplay;
ostrac::Ref<Display::DisplaysUpdatedDelegate> Display::onDisplaysUpdated;

namespace
{
struct Extent
{
    int32_t width = 0;
    int32_t height = 0;
};

// Adapts a call with two out-parameters to a returned pair, so that the rendering and system sizes
// share one path. The extent starts at zero, so a call that writes nothing reads as 0 by 0.
Extent ExtentByCall(const Calls::Display::ExtentQuery& call, void* nativeDisplay)
{
    Extent extent;
    call(nativeDisplay, &extent.width, &extent.height);
    return extent;
}

Extent RenderingExtent(void* nativeDisplay)
{
    return ExtentByCall(Calls::Display::GetRenderingExtImpl, nativeDisplay);
}

Extent SystemExtent(void* nativeDisplay)
{
    return ExtentByCall(Calls::Display::GetSystemExtImpl, nativeDisplay);
}

struct Buffers
{
    RenderBuffer color;
    RenderBuffer depth;
};

// One call fills both buffers, so colorBuffer and depthBuffer each fetch the pair and keep one
// half.
Buffers RenderingBuffers(void* nativeDisplay)
{
    Buffers buffers;
    Calls::Display::GetRenderingBuffersImpl(nativeDisplay, &buffers.color, &buffers.depth);
    return buffers;
}

// The list before the engine reports any display: one placeholder.
void EnsureDisplayList()
{
    // Tests whether an array exists at all, so a list that the engine has set is never replaced by
    // the placeholder.
    if (Display::displays)
        return;
    Display::displays = ostrac::Array<ostrac::Ref<Display>>::Create(1);
    Display::displays[0] = Display::Create();
    // The same object as element 0, so main() and the first entry of get_displays() are one
    // Display.
    Display::_mainDisplay = Display::displays[0];
}
}  // namespace

ostrac::Ref<Display> Display::Create(void* nativeDisplay)
{
    ostrac::Ref<Display> display = ostrac::New<Display>();
    if (display)
        display->nativeDisplay = nativeDisplay;
    return display;
}

ostrac::Ref<Display> Display::main()
{
    EnsureDisplayList();
    return _mainDisplay;
}

ostrac::Array<ostrac::Ref<Display>> Display::get_displays()
{
    EnsureDisplayList();
    return displays;
}

int32_t Display::renderingWidth() const { return RenderingExtent(nativeDisplay).width; }
int32_t Display::renderingHeight() const { return RenderingExtent(nativeDisplay).height; }
int32_t Display::systemWidth() const { return SystemExtent(nativeDisplay).width; }
int32_t Display::systemHeight() const { return SystemExtent(nativeDisplay).height; }
RenderBuffer Display::colorBuffer() const { return RenderingBuffers(nativeDisplay).color; }
RenderBuffer Display::depthBuffer() const { return RenderingBuffers(nativeDisplay).depth; }

void Display::Activate()
{
    constexpr int32_t kDefaultRefreshRate = 60;
    Activate(0, 0, kDefaultRefreshRate);
}

void Display::Activate(int32_t width, int32_t height, int32_t refreshRate)
{
    Calls::Display::ActivateDisplayImpl(nativeDisplay, width, height, refreshRate);
}

void Display::SetParams(int32_t width, int32_t height, int32_t x, int32_t y)
{
    Calls::Display::SetParamsImpl(nativeDisplay, width, height, x, y);
}

void Display::SetRenderingResolution(int32_t w, int32_t h)
{
    Calls::Display::SetRenderingResolutionImpl(nativeDisplay, w, h);
}

Vector3 Display::RelativeMouseAt(Vector3 inputMouseCoordinates)
{
    int32_t rx = 0;
    int32_t ry = 0;
    // The casts drop the fraction (10.9 becomes 10) and the input's z is not used. The call's
    // return value comes back as z, beside the relative x and y.
    const int32_t result = Calls::Display::RelativeMouseAtImpl(
        static_cast<int32_t>(inputMouseCoordinates.x), static_cast<int32_t>(inputMouseCoordinates.y), &rx, &ry);
    return Vector3(static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(result));
}

void Display::add_onDisplaysUpdated(DisplaysUpdatedDelegate* value)
{
    onDisplaysUpdated = DisplaysUpdatedDelegate::Combine(onDisplaysUpdated, ostrac::Ref<DisplaysUpdatedDelegate>(value));
}

void Display::remove_onDisplaysUpdated(DisplaysUpdatedDelegate* value)
{
    onDisplaysUpdated = DisplaysUpdatedDelegate::Remove(onDisplaysUpdated, ostrac::Ref<DisplaysUpdatedDelegate>(value));
}

void Display::RecreateDisplayList(ostrac::Array<void*> nativeDisplay)
{
    // Element 0 becomes the main display below, so an empty array is refused just like null.
    // EnsureDisplayList covers a refusal that comes before any list exists.
    if (!nativeDisplay || nativeDisplay.Length() == 0)
    {
        Debug::LogError("Display.RecreateDisplayList was given no displays; the previous displays are kept");
        EnsureDisplayList();
        return;
    }
    // The new array is filled before the statics change, so displays never refers to a half-filled
    // list. Each entry is a new Display, even for a handle already listed; a script that kept an
    // old Display holds an object outside the new list.
    ostrac::Array<ostrac::Ref<Display>> recreated =
        ostrac::Array<ostrac::Ref<Display>>::Create(nativeDisplay.Length());
    for (int32_t i = 0; i < nativeDisplay.Length(); ++i)
        recreated[i] = Create(nativeDisplay[i]);
    displays = recreated;
    _mainDisplay = displays[0];
}

void Display::FireDisplaysUpdated()
{
    // The delegate is null until a listener is added.
    if (onDisplaysUpdated)
        onDisplaysUpdated->Invoke();
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Display::DisplaysUpdatedDelegate, ostrac::MulticastDelegate,
                   "Display/DisplaysUpdatedDelegate")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
MOXEL_ENGINE_CLASS(MoxelEngine::Display, ostrac::Object)
{
    OSTRAC_FIELDS(nativeDisplay);
    OSTRAC_STATIC_FIELD(displays);
    OSTRAC_STATIC_FIELD(_mainDisplay).Private();
    OSTRAC_STATIC_FIELD(onDisplaysUpdated).Private();
    // These two are registered under literal names, which a rename of the C++ methods would not
    // change.
    klass.Method("RecreateDisplayList", &MoxelEngine::Display::RecreateDisplayList);
    klass.Method("FireDisplaysUpdated", &MoxelEngine::Display::FireDisplaysUpdated);
}
