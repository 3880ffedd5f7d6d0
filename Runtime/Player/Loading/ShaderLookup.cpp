// The shader assets' loader of built-in shaders over the built-in table,
// the sprite renderer's loader of its default material and the fonts'
// loader of the built-in font.
#include "Runtime/Player/Loading/ShaderLookup.h"

#include "Runtime/Player/Loading/BuiltinResources.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Module/Font.h"

void InstallShaderLookups()
{
    Shader::SetBuiltinShaderLoader([](const char* resourceName) {
        return DynamicObjectCast<Shader>(GetBuiltinResources().GetResource(Shader::kClassID, resourceName));
    });
    SpriteRenderer::SetBuiltinMaterialLoader([](const char* resourceName) {
        return DynamicObjectCast<Material>(GetBuiltinResources().GetResource(Material::kClassID, resourceName));
    });
    Font::SetBuiltinFontLoader(
        [] { return DynamicObjectCast<Font>(GetBuiltinResources().GetResource(Font::kClassID, "Arial.ttf")); });
}
