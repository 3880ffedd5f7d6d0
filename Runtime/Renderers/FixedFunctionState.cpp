// Fixed-function state from literals or shader properties.
#include "Runtime/Renderers/FixedFunctionState.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Shaders/Shadrix/PassState.h"

// While the device records, it is given the property's name ID and both property sheets in place
// of a resolved number. The return keeps the immediate call from running as well.
void ApplyBlendStateWithAlphaRef(const DeviceBlendState* state, const FloatOrProperty& alphaRef,
                                 const Shadrix::PropertySheet* local, const ShaderPassContext& global)
{
    GfxDevice& device = GetGfxDevice();
    if (device.IsRecording())
    {
        device.RecordSetBlendState(state, alphaRef.nameID, local, &global.properties);
        return;
    }
    device.SetBlendState(state, Shadrix::ResolveFloatValue(alphaRef, local, global));
}

void ApplyFixedFunctionMaterial(const ColorOrProperty& ambient, const ColorOrProperty& diffuse,
                                const ColorOrProperty& specular, const ColorOrProperty& emission,
                                const FloatOrProperty& shininess, const Shadrix::PropertySheet* local,
                                const ShaderPassContext& global)
{
    GfxDevice& device = GetGfxDevice();
    if (device.IsRecording())
    {
        // The order ambient, diffuse, specular, emission must be the same here and in the colour
        // array of the immediate path, since both are told apart by position alone.
        const int colorProperties[4] = {ambient.vectorNameID, diffuse.vectorNameID, specular.vectorNameID,
                                        emission.vectorNameID};
        device.RecordSetMaterial(colorProperties, shininess.nameID, local, &global.properties);
        return;
    }
    const Vector4f colors[4] = {
        Shadrix::ResolveVectorValue(ambient, local, global), Shadrix::ResolveVectorValue(diffuse, local, global),
        Shadrix::ResolveVectorValue(specular, local, global), Shadrix::ResolveVectorValue(emission, local, global)};
    // Passes the address of x as the start of each colour, which relies on Vector4f keeping its
    // components next to each other. The array is local, so these pointers hold only during the
    // call.
    device.SetMaterial(&colors[0].x, &colors[1].x, &colors[2].x, &colors[3].x,
                       Shadrix::ResolveFloatValue(shininess, local, global));
}

// Same split as the material above: name ID and sheets when recording, a resolved colour
// otherwise.
void ApplyFixedFunctionColor(const ColorOrProperty& color, const Shadrix::PropertySheet* local,
                             const ShaderPassContext& global)
{
    GfxDevice& device = GetGfxDevice();
    if (device.IsRecording())
    {
        device.RecordSetColor(color.vectorNameID, local, &global.properties);
        return;
    }
    const Vector4f value = Shadrix::ResolveVectorValue(color, local, global);
    device.SetColor(&value.x);
}

void ApplyFog(int mode, const FogReferences& fog, const Shadrix::PropertySheet* local, const ShaderPassContext& global)
{
    GfxDevice& device = GetGfxDevice();
    if (device.IsRecording())
    {
        // Hands over the address of the caller's fog references with the sheets; none of the fog
        // values is resolved on this path.
        device.RecordEnableFog(static_cast<GfxFogMode>(mode), &fog, local, &global.properties);
        return;
    }
    // On the immediate path colour, start, end and density are all resolved now, with the local
    // sheet and the global context, and go to the device in one block. The mode is taken as given
    // and not looked up as a property.
    FogParams params;
    params.mode = mode;
    const Vector4f color = Shadrix::ResolveVectorValue(fog.color, local, global);
    params.color[0] = color.x;
    params.color[1] = color.y;
    params.color[2] = color.z;
    params.color[3] = color.w;
    params.start = Shadrix::ResolveFloatValue(fog.start, local, global);
    params.end = Shadrix::ResolveFloatValue(fog.end, local, global);
    params.density = Shadrix::ResolveFloatValue(fog.density, local, global);
    device.EnableFog(params);
}
