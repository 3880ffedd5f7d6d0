// Renderable: what the render loops call for a camera renderable (an object
// the render manager holds at a render queue), when they reach its queue.
#pragma once

#include <climits>

class CullResults;
class Object;
struct ShaderPassContext;

class Renderable
{
public:
    virtual void Render(CullResults& results, ShaderPassContext& context) = 0;

protected:
    ~Renderable() = default;
};

// The renderable side of a camera renderable; null for an object that has none.
Renderable* AsCameraRenderable(Object* object);
// Draws the render manager's camera renderables whose queue lies in
// [firstQueue, endQueue), in queue order.
void DrawCameraRenderables(CullResults& results, ShaderPassContext& context, int firstQueue = INT_MIN,
                           int endQueue = INT_MAX);
