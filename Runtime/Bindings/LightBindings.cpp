// The Light bindings: the colour goes through the light's setter so its
// final colour follows.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/InternalCalls/LightCalls.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Mono/PropertyBindings.h"

void RegisterLightBindings() { BindProperty<&Light::GetColor, &Light::SetColor>(Calls::Light::color); }
