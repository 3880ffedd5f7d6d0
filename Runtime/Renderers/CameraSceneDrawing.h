// The render loop a culled camera hands its results to: the camera's
// render loop context sorts the visible renderers into its two queues, and
// the forward and vertex-lit loops draw each entry's usable passes through
// the batch renderer, the first queue grouped by material so runs share a
// pass, the second back to front. No lights or shadows.
#pragma once

class Camera;
class CullResults;
struct ShaderPassContext;

void DrawVisibleRenderers(Camera& camera, CullResults& results, ShaderPassContext& context, int flags);
// The camera depth texture's objects with their shadow-caster passes, or
// the depth-normals texture's with the depth-normals shader by "RenderType".
void DrawCameraDepthPass(Camera& camera, CullResults& results, bool withNormals);
