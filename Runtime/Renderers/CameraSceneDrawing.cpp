/*
 * Draws a culled camera's objects, either as the depth or depth-normals pre-pass or as the full
 * scene. The pre-pass collects its items afresh on each call; the scene draw goes through a render
 * loop kept on the camera.
 */
#include "Runtime/Renderers/CameraSceneDrawing.h"

#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Renderers/RenderDepthPass.h"
#include "Runtime/Renderers/RenderLoop.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Shadrix/BuiltinTimeValues.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"

namespace
{
// Time values taken from the player's clock.
constexpr float kTimeFromClock = -1.0f;
}  // namespace

void DrawCameraDepthPass(Camera& camera, CullResults& results, bool withNormals)
{
    std::vector<DepthPassItem> items;
    const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
    if (!withNormals)
    {
        CollectDepthPassItems(results, view, results.replacementShader, items);
        RenderDepthPass(items, view, 0, GetDefaultPassContext());
        return;
    }
    Shader* shader = GetCameraDepthNormalsShader();
    // A missing depth-normals shader means nothing is collected or drawn.
    if (shader == nullptr)
        return;
    static const int s_RenderType = ShaderTagRegistry::GetID("RenderType");
    CollectReplacementItems(results, view, *shader, s_RenderType, items);
    RenderWithReplacementShader(items, view, GetDefaultPassContext());
}

void DrawVisibleRenderers(Camera& camera, CullResults& results, ShaderPassContext& context, int flags)
{
    // The callbacks and the time update run before the loop, so its draws see what they set.
    GetGlobalCallbacks().beforeCameraRender.Invoke(camera);
    UpdateBuiltinTimeValues(kTimeFromClock);
    // Made on the first draw and handed over with its two clean-up functions; later draws reuse
    // it.
    if (camera.GetRenderLoop() == nullptr)
        camera.SetRenderLoop(RenderLoop::Create(camera), &RenderLoop::Destroy, &RenderLoop::ReleaseSlotTextures);
    camera.GetRenderLoop()->DoRenderLoop(camera.GetRenderingPath(), results, context, flags);
}
