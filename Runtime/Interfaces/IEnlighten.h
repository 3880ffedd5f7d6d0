// IEnlighten: what the engine asks of the realtime global-illumination
// module, which installs itself with SetIEnlighten. The player runs without
// it.
#pragma once

#include <cstdint>

class Renderer;
struct ColorRGBAf;

class IEnlighten
{
public:
    // Updates the emission of the GI system that holds the renderer (found
    // by its instance ID); false when no system holds it.
    virtual bool SetRendererEmissionColor(Renderer* renderer, const ColorRGBAf& color) = 0;
    // The renderer's materials changed: its system's albedo and emission are
    // rendered again; false when no system holds it.
    virtual bool RendererMaterialsChanged(int32_t rendererInstanceID) = 0;

protected:
    ~IEnlighten() = default;
};
