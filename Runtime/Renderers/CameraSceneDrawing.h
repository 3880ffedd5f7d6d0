// The render loop a culled camera hands its results to: the camera's
// render loop context sorts the visible renderers into its two queues and
// draws them through the loops of the camera's rendering path, lit by the
// lights the cull found.
#pragma once

class Camera;
class CullResults;
struct ShaderPassContext;

void DrawVisibleRenderers(Camera& camera, CullResults& results, ShaderPassContext& context, int flags);
// The camera depth texture's objects with their shadow-caster passes, or
// the depth-normals texture's with the depth-normals shader by "RenderType".
void DrawCameraDepthPass(Camera& camera, CullResults& results, bool withNormals);
