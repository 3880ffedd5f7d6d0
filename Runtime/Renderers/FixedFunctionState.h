// Fixed-function device state whose values may come from shader
// properties: blend state with its alpha reference, the lighting material,
// the constant colour and fog. While the device records a display list the
// references go unresolved to its recording forms; otherwise they are
// resolved against the local sheet and the global properties of the pass
// context and set on the device.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

struct ShaderPassContext;
namespace Shadrix
{
class PropertySheet;
}  // namespace Shadrix

// The fog values a recording device receives as one record.
struct FogReferences
{
    FloatOrProperty start;
    FloatOrProperty end;
    FloatOrProperty density;
    ColorOrProperty color;
};

void ApplyBlendStateWithAlphaRef(const DeviceBlendState* state, const FloatOrProperty& alphaRef,
                                 const Shadrix::PropertySheet* local, const ShaderPassContext& global);
void ApplyFixedFunctionMaterial(const ColorOrProperty& ambient, const ColorOrProperty& diffuse,
                                const ColorOrProperty& specular, const ColorOrProperty& emission,
                                const FloatOrProperty& shininess, const Shadrix::PropertySheet* local,
                                const ShaderPassContext& global);
void ApplyFixedFunctionColor(const ColorOrProperty& color, const Shadrix::PropertySheet* local,
                             const ShaderPassContext& global);
void ApplyFog(int mode, const FogReferences& fog, const Shadrix::PropertySheet* local, const ShaderPassContext& global);
