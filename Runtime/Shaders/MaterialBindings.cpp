// Shader and Material bindings, and the property ID of a script's name.
#include "Runtime/Shaders/MaterialBindings.h"

#include <string>

#include "Runtime/InternalCalls/MaterialCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/InternalCalls/ShaderCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/Texture.h"

// Carries script calls to native materials and shaders: a binding turns the script objects it gets
// into native ones, calls the matching method and turns a result back into a script value. Scripts
// reach the bindings once RegisterMaterialBindings has paired them with their call names. Most
// property calls take an integer ID, which a script gets through Shader_PropertyToID. The texture
// offset and scale calls take text instead and make the ID themselves, with the same function, so
// both routes agree on the ID of a name.
int32_t ScriptingStringToPropertyID(ScriptingStringPtr name)
{
    if (name == nullptr)
        return -1;
    const std::string utf8 = ScriptingStringToUTF8(name);
    FastPropertyName property;
    property.Init(utf8.c_str());
    return property.index;
}

namespace
{
Material& SelfMaterial(ScriptingObjectPtr self) { return ScriptingObjectToNative<Material>(self); }

ScriptingObjectRef Shader_Find(ScriptingStringPtr name)
{
    return NativeToScriptingObject(FindShaderThroughScriptMapper(ICallString{name}.ToUTF8()));
}

int32_t Shader_PropertyToID(ScriptingStringPtr name) { return ScriptingStringToPropertyID(name); }

void Material_Internal_CreateWithShader(ScriptingObjectPtr self, ScriptingObjectPtr shader)
{
    // The shader may be missing: SetUpFromShader accepts null and then leaves the material with an
    // empty name and a shader reference of 0.
    Shader* source = ScriptingObjectToOptionalNative<Shader>(shader);
    // The lambda holds source by reference, so it has to run before this function returns and must
    // not be kept for later.
    CreateNativeForScripting<Material>(self, [&](Material& material) { material.SetUpFromShader(source); });
}

void Material_Internal_CreateWithMaterial(ScriptingObjectPtr self, ScriptingObjectPtr source)
{
    // Resolved before the new material is made, and as a reference: unlike the shader above, a
    // copy has no form without its source.
    const Material& original = ScriptingObjectToNative<Material>(source);
    CreateNativeForScripting<Material>(self, [&](Material& material) { material.SetUpAsCopyOf(original); });
}

ScriptingObjectRef Material_get_shader(ScriptingObjectPtr self)
{
    Shader* shader = SelfMaterial(self).GetShader();
    // The fallback changes only what the script is given; the material's own shader reference is
    // not set to the error shader.
    return NativeToScriptingObject(shader != nullptr ? shader : Shader::GetErrorShader());
}

void Material_set_shader(ScriptingObjectPtr self, ScriptingObjectPtr shader)
{
    SelfMaterial(self).SetShader(ScriptingObjectToOptionalNative<Shader>(shader));
}

void Material_INTERNAL_CALL_SetColor(ScriptingObjectPtr self, int32_t nameID, MoxelEngine::Color* color)
{
    Material& material = SelfMaterial(self);
    material.SetColor(nameID, ReadScriptingValue<ColorRGBAf>(color));
}

void Material_GetColor(ScriptingObjectPtr self, int32_t nameID, MoxelEngine::Color* result)
{
    // The result is written in either case: for a name without a vector in the sheet, GetColor
    // returns a default-built colour.
    WriteScriptingValue(result, SelfMaterial(self).GetColor(nameID));
}

void Material_SetTexture(ScriptingObjectPtr self, int32_t nameID, ScriptingObjectPtr texture)
{
    Material& material = SelfMaterial(self);
    // A null texture is a valid argument and empties the slot: SetTexture then saves instance ID
    // 0.
    material.SetTexture(nameID, ScriptingObjectToOptionalNative<Texture>(texture));
}

ScriptingObjectRef Material_GetTexture(ScriptingObjectPtr self, int32_t nameID)
{
    return NativeToScriptingObject(SelfMaterial(self).GetTexture(nameID));
}

void Material_SetFloat(ScriptingObjectPtr self, int32_t nameID, float value)
{
    SelfMaterial(self).SetFloat(nameID, value);
}

// Answered from the live sheet, so a saved value whose name the sheet does not know does not
// count.
bool Material_HasProperty(ScriptingObjectPtr self, int32_t nameID) { return SelfMaterial(self).HasProperty(nameID); }

// The texture offset and scale take the property's name as text.
void Material_INTERNAL_CALL_SetTextureOffset(ScriptingObjectPtr self, ScriptingStringPtr propertyName,
                                             MoxelEngine::Vector2* offset)
{
    Material& material = SelfMaterial(self);
    // A null name becomes -1 and is passed on like any other ID; the check at the start of the
    // setter decides what happens to it.
    material.SetTextureOffset(ScriptingStringToPropertyID(propertyName), ReadScriptingValue<Vector2f>(offset));
}

void Material_INTERNAL_CALL_SetTextureScale(ScriptingObjectPtr self, ScriptingStringPtr propertyName,
                                            MoxelEngine::Vector2* scale)
{
    Material& material = SelfMaterial(self);
    material.SetTextureScale(ScriptingStringToPropertyID(propertyName), ReadScriptingValue<Vector2f>(scale));
}
}  // namespace

// The bindings above have internal linkage, so these lines are their only way out: a new binding
// needs an entry here as well as its function.
void RegisterMaterialBindings()
{
    RegisterBinding(Calls::Shader::Find, &Shader_Find);
    RegisterBinding(Calls::Shader::PropertyToID, &Shader_PropertyToID);
    RegisterBinding(Calls::Material::Internal_CreateWithShader, &Material_Internal_CreateWithShader);
    RegisterBinding(Calls::Material::Internal_CreateWithMaterial, &Material_Internal_CreateWithMaterial);
    RegisterBinding(Calls::Material::get_shader, &Material_get_shader);
    RegisterBinding(Calls::Material::set_shader, &Material_set_shader);
    RegisterBinding(Calls::Material::INTERNAL_CALL_SetColor, &Material_INTERNAL_CALL_SetColor);
    RegisterBinding(Calls::Material::GetColor, &Material_GetColor);
    RegisterBinding(Calls::Material::SetTexture, &Material_SetTexture);
    RegisterBinding(Calls::Material::GetTexture, &Material_GetTexture);
    RegisterBinding(Calls::Material::SetFloat, &Material_SetFloat);
    RegisterBinding(Calls::Material::HasProperty, &Material_HasProperty);
    RegisterBinding(Calls::Material::INTERNAL_CALL_SetTextureOffset, &Material_INTERNAL_CALL_SetTextureOffset);
    RegisterBinding(Calls::Material::INTERNAL_CALL_SetTextureScale, &Material_INTERNAL_CALL_SetTextureScale);
}
