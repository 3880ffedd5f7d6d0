// A renderer of a class this build does not draw, for the placeholders of
// the class lists.
#pragma once
#include "Runtime/Modules/PlaceholderClass.h"
#include "Runtime/Renderers/Renderer.h"

// Carries its class's type code.
template <uint8_t RendererType>
class PlaceholderRenderer : public Renderer
{
public:
    PlaceholderRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Renderer(RendererType, label, mode) {}
};

template <uint8_t RendererType>
struct RegisteredAncestor<PlaceholderRenderer<RendererType>>
{
    using Type = Renderer;
};
