// The Light bindings: the colour goes through the light's setter so its
// final colour follows.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/Bindings/PropertyBindings.h"
#include "Runtime/InternalCalls/LightCalls.h"
#include "Runtime/Lighting/Light.h"

void RegisterLightBindings() { BindProperty<&Light::GetColor, &Light::SetColor>(Calls::Light::color); }
