// IEnlighten: what the engine asks of the realtime global-illumination
// module, which installs itself with SetIEnlighten. The player runs without
// it.
#pragma once

class Renderer;
struct ColorRGBAf;

class IEnlighten
{
public:
    // Updates the emission of the GI system that holds the renderer (found
    // by its instance ID); false when no system holds it.
    virtual bool SetRendererEmission(Renderer& renderer, const ColorRGBAf& color) = 0;

protected:
    ~IEnlighten() = default;
};
