// The shader assets' loader of built-in shaders over the built-in table.
#include "Runtime/Player/Loading/ShaderLookup.h"

#include "Runtime/Player/Loading/BuiltinResources.h"
#include "Runtime/Shaders/Shader.h"

void InstallShaderLookups()
{
    Shader::SetBuiltinShaderLoader([](const char* resourceName) {
        return DynamicObjectCast<Shader>(GetBuiltinResources().GetResource(Shader::kClassID, resourceName));
    });
}
