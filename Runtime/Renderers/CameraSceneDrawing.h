// The drawing of a camera's visible renderers, the render loop a culled
// camera hands its results to: the enabled renderers with their materials,
// the opaque queues first (grouped by material so runs share a pass), then
// the rest back to front, each run submitted through the batch renderer.
// No lights or shadows.
#pragma once

class Camera;
class CullResults;
struct ShaderPassContext;

void DrawVisibleRenderers(Camera& camera, CullResults& results, ShaderPassContext& context, int flags);
