// The shader assets' loader of built-in shaders over the built-in table,
// and the sprite renderer's loader of its default material.
#include "Runtime/Player/Loading/ShaderLookup.h"

#include "Runtime/Player/Loading/BuiltinResources.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Shaders/Shader.h"

void InstallShaderLookups()
{
    Shader::SetBuiltinShaderLoader([](const char* resourceName) {
        return DynamicObjectCast<Shader>(GetBuiltinResources().GetResource(Shader::kClassID, resourceName));
    });
    SpriteRenderer::SetBuiltinMaterialLoader([](const char* resourceName) {
        return DynamicObjectCast<Material>(GetBuiltinResources().GetResource(Material::kClassID, resourceName));
    });
}
