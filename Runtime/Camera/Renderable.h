// Renderable: what the render loops call for a camera renderable (an object
// the render manager holds at a render queue), when they reach its queue.
#pragma once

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
