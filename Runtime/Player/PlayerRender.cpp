// Rendering and presenting the frame.
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/DevicePainter/GUIDevicePainter.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Player/PlayerLoopFrameStats.h"
#include "Runtime/Player/PlayerLoopState.h"
#include "Runtime/Shaders/Shadrix/GrabPass.h"
#include "Runtime/Core/LogMessage.h"

namespace
{
// Accumulates across frames until PlayerPresentFrame replaces it with a zeroed record.
constinit PlayerLoopFrameStats g_FrameStats = {};
}  // namespace

PlayerLoopFrameStats& GetPlayerLoopFrameStats() { return g_FrameStats; }

PlayerLoopState& GetPlayerLoopState()
{
    static constinit PlayerLoopState s_State;
    return s_State;
}

bool RepairDeviceIfInvalid()
{
    GfxDevice& device = GetGfxDevice();
    if (device.IsValidState())
        return true;
    // One repair per frame: a repair that claims success while the device
    // stays invalid must not keep the frame spinning.
    return device.HandleInvalidState() && device.IsValidState();
}

// Offscreen cameras go first, so the textures they fill are ready for the cameras that follow;
// overlay canvases and the GUI then draw on top. With a lost device the call returns before
// drawing and leaves the state flags as they were.
void PlayerRender(bool presentNow)
{
    if (!RepairDeviceIfInvalid())
    {
        LogMessage("Skipped rendering frame because GfxDevice is in invalid state (device lost)", 0, "", 0,
                   kLogModeLog);
        return;
    }
    RenderManager& renderManager = GetRenderManager();
    renderManager.RenderOffscreenCameras();
    renderManager.RenderCameras();
    // Every camera of the frame has drawn the scene's intermediate renderers.
    GetSceneIntermediateRenderers().Resize(0);
    GfxDevice& device = GetGfxDevice();
    // The cameras may or may not have left a device frame open, and the overlay and GUI need one.
    // Beginning only when outside a frame avoids nesting.
    if (!device.IsInsideFrame())
        device.BeginFrame();
    CallPlayerLoopHook(GetPlayerLoopCallbacks().CanvasRenderOverlay);
    PlayerRenderGUI();
    device.FinishPendingVertexWrites();
    GetPlayerLoopState().frameRenderedNotPresented = true;
    if (presentNow)
    {
        // The frame must be closed before it is presented. This path presents directly, not
        // through PlayerPresentFrame, so the frame statistics are not cleared.
        device.EndFrame();
        device.PresentFrame();
        GetPlayerLoopState().frameRenderedNotPresented = false;
    }
}

void PlayerRenderGUI()
{
    GUIManager* gui = GetGUIManagerPtr();
    if (gui == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // The GUI is painted filled even if the scene uses wireframe. The previous mode is saved here
    // and put back after the paint scope has closed.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    {
        const GUIDevicePaintScope painting;
        gui->Repaint();
    }
    device.SetWireframe(wireframe);
}

void PlayerEndOfFrame()
{
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->Update(kRunAtEndOfFrame);
    GrabPass::EndOfFrame();
}

void PlayerPresentFrame()
{
    GetGfxDevice().PresentFrame();
    GetPlayerLoopState().frameRenderedNotPresented = false;
    g_FrameStats = PlayerLoopFrameStats();
}

// A ready state of 1 always presents, 0 presents only while framePresentedOnce is still false, and
// any other value presents nothing.
void PlayerPresentIfNeeded(int32_t readyState)
{
    PlayerLoopState& state = GetPlayerLoopState();
    if (readyState == 1 || (readyState == 0 && !state.framePresentedOnce))
        PlayerPresentFrame();
    state.framePresentedOnce = true;
}
