// The canvas passes of the frame: the Canvas class's set-up makes the canvas
// manager and puts its passes and the managed Canvas.SendWillRenderCanvases
// into the player loop's canvas slots; its clean-up takes them out again.
#include "Runtime/Player/CanvasHooks.h"

#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Player/ActiveColorSpace.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"

namespace
{
// Nothing without the script runtime or without the method; an exception
// the handlers throw is logged by the invocation.
void SendWillRenderCanvasesToScripts()
{
    if (GetScriptingManager() == nullptr)
        return;
    ScriptingInvocation invocation("MoxelEngine.dll", "MoxelEngine", "Canvas", "SendWillRenderCanvases");
    if (invocation.method == nullptr)
        return;
    invocation.Invoke();
}

template <void (UI::CanvasManager::*Pass)()>
void RunCanvasPass()
{
    if (UI::CanvasManager* manager = UI::GetCanvasManagerPtr())
        (manager->*Pass)();
}

void SetCanvasSlots(PlayerLoopCallbacks::Function layout, PlayerLoopCallbacks::Function cameraSpace,
                    PlayerLoopCallbacks::Function willRender, PlayerLoopCallbacks::Function worldSubmit,
                    PlayerLoopCallbacks::Function cameraSubmit, PlayerLoopCallbacks::Function overlay)
{
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.CanvasUpdateLayout = layout;
    callbacks.CanvasUpdateCameraSpace = cameraSpace;
    callbacks.CanvasUpdateForRendering = cameraSpace;
    callbacks.CanvasSendWillRender = willRender;
    callbacks.CanvasPrepareWorldSpace = worldSubmit;
    callbacks.CanvasPrepareCameraSpace = cameraSubmit;
    callbacks.CanvasRenderOverlay = overlay;
}
}  // namespace

void InstallCanvasHooks()
{
    UI::Canvas::InitializeClass();
    UI::GetCanvasManagerPtr()->SetColorSpaceQuery(&GetActiveColorSpace);
    SetCanvasSlots(&RunCanvasPass<&UI::CanvasManager::UpdateCanvasRectTransforms>,
                   &RunCanvasPass<&UI::CanvasManager::PlaceCameraSpaceCanvases>, &SendWillRenderCanvasesToScripts,
                   &RunCanvasPass<&UI::CanvasManager::SubmitWorldSpaceCanvases>,
                   &RunCanvasPass<&UI::CanvasManager::SubmitCameraSpaceCanvases>,
                   &RunCanvasPass<&UI::CanvasManager::RenderOverlayCanvases>);
}

void RemoveCanvasHooks()
{
    SetCanvasSlots(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    UI::Canvas::CleanupClass();
}
