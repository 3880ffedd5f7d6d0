// The Light bindings: the colour goes through the light's setter so its
// final colour follows.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/Bindings/BindingConventions.h"
#include "Runtime/InternalCalls/LightCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Camera/Light.h"

namespace
{
using MoxelEngine::Color;

void Light_GetColor(ScriptingObjectPtr self, Color* value)
{
    WriteScriptingValue(value, ScriptingObjectToNative<Light>(self).GetColor());
}

void Light_SetColor(ScriptingObjectPtr self, Color* value)
{
    Light& light = ScriptingObjectToNative<Light>(self);
    light.SetColor(ReadScriptingValue<ColorRGBAf>(value));
}
}  // namespace

void RegisterLightBindings()
{
    RegisterBinding(Calls::Light::INTERNAL_get_color, &Light_GetColor);
    RegisterBinding(Calls::Light::INTERNAL_set_color, &Light_SetColor);
}
