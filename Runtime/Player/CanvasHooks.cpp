// The canvas step of the frame: the managed Canvas.SendWillRenderCanvases.
#include "Runtime/Player/CanvasHooks.h"

#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"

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
}  // namespace

void InstallCanvasHooks() { GetPlayerLoopCallbacks().CanvasSendWillRender = &SendWillRenderCanvasesToScripts; }

void RemoveCanvasHooks() { GetPlayerLoopCallbacks().CanvasSendWillRender = nullptr; }
