// What an object among the render manager's camera renderables draws when a
// render loop reaches its queue: projectors and the halo manager draw
// themselves into the camera being rendered.
#pragma once

class CullResults;
struct ShaderPassContext;

class Renderable
{
public:
    virtual void Render(const CullResults& results, ShaderPassContext& context) = 0;

protected:
    ~Renderable() = default;
};
