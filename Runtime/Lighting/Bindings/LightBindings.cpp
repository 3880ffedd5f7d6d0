// The lighting binding module: the Light bindings, registered by the
// module's descriptor. The colour goes through the light's setter so its
// final colour follows.
#include "Runtime/InternalCalls/LightCalls.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Modules/ModuleDescriptor.h"
#include "Runtime/Mono/PropertyBindings.h"

namespace
{
void RegisterLightBindings() { BindProperty<&Light::GetColor, &Light::SetColor>(Calls::Light::color); }
}  // namespace

MOXEL_BINDING_MODULE(moxel_lighting_bindings, &RegisterLightBindings);
