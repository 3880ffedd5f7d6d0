// The managed half of Material.
#include "Managed/Engine/Material.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::InternalCall;
using ostrac::Ref;
using ObjectRef = Ref<ostrac::Object>;

constexpr char kColorProperty[] = "_Color";
constexpr char kMainTextureProperty[] = "_MainTex";

ostrac::Object* Receiver(const Material* material) { return const_cast<Material*>(material); }

int32_t PropertyID(const char* name) { return Shader::PropertyToID(ostrac::String::Create(name).Get()); }

// The offset and scale setters take the material and the name as text.
void SetTextureVector(InternalCall<void(ostrac::Object*, ostrac::String*, Vector2*)>& call, Material* material,
                      ostrac::String* propertyName, Vector2 value)
{
    call(material, propertyName, &value);
}

InternalCall<void(ostrac::Object*, ostrac::String*, Vector2*)>& TextureOffsetCall()
{
    static InternalCall<void(ostrac::Object*, ostrac::String*, Vector2*)> call(
        "MoxelEngine.Material::INTERNAL_CALL_SetTextureOffset(MoxelEngine.Material,System.String,MoxelEngine.Vector2&)");
    return call;
}

InternalCall<void(ostrac::Object*, ostrac::String*, Vector2*)>& TextureScaleCall()
{
    static InternalCall<void(ostrac::Object*, ostrac::String*, Vector2*)> call(
        "MoxelEngine.Material::INTERNAL_CALL_SetTextureScale(MoxelEngine.Material,System.String,MoxelEngine.Vector2&)");
    return call;
}
}  // namespace

Ref<Material> Material::Create(Shader* shader)
{
    Ref<Material> created = ostrac::New<Material>();
    static InternalCall<void(ostrac::Object*, ostrac::Object*)> call(
        "MoxelEngine.Material::Internal_CreateWithShader(MoxelEngine.Material,MoxelEngine.Shader)");
    call(created.Get(), shader);
    return created;
}

Ref<Material> Material::Create(Material* source)
{
    Ref<Material> created = ostrac::New<Material>();
    static InternalCall<void(ostrac::Object*, ostrac::Object*)> call(
        "MoxelEngine.Material::Internal_CreateWithMaterial(MoxelEngine.Material,MoxelEngine.Material)");
    call(created.Get(), source);
    return created;
}

Ref<Shader> Material::shader() const
{
    static InternalCall<ObjectRef(ostrac::Object*)> call("MoxelEngine.Material::get_shader()");
    return ostrac::CastTo<Shader>(call(Receiver(this)));
}

void Material::set_shader(Shader* value)
{
    static InternalCall<void(ostrac::Object*, ostrac::Object*)> call(
        "MoxelEngine.Material::set_shader(MoxelEngine.Shader)");
    call(this, value);
}

Color Material::color() const { return GetColor(PropertyID(kColorProperty)); }

void Material::set_color(Color value) { SetColor(PropertyID(kColorProperty), value); }

Ref<Texture> Material::mainTexture() const { return GetTexture(PropertyID(kMainTextureProperty)); }

void Material::set_mainTexture(Texture* value) { SetTexture(PropertyID(kMainTextureProperty), value); }

void Material::set_mainTextureOffset(Vector2 value)
{
    SetTextureVector(TextureOffsetCall(), this, ostrac::String::Create(kMainTextureProperty).Get(), value);
}

void Material::set_mainTextureScale(Vector2 value)
{
    SetTextureVector(TextureScaleCall(), this, ostrac::String::Create(kMainTextureProperty).Get(), value);
}

void Material::SetColor(int32_t nameID, Color color)
{
    static InternalCall<void(ostrac::Object*, int32_t, Color*)> call(
        "MoxelEngine.Material::INTERNAL_CALL_SetColor(MoxelEngine.Material,System.Int32,MoxelEngine.Color&)");
    call(this, nameID, &color);
}

void Material::SetColor(ostrac::String* propertyName, Color color) { SetColor(Shader::PropertyToID(propertyName), color); }

Color Material::GetColor(int32_t nameID) const
{
    static InternalCall<void(ostrac::Object*, int32_t, Color*)> call("MoxelEngine.Material::GetColor(System.Int32)");
    Color result{};
    call(Receiver(this), nameID, &result);
    return result;
}

Color Material::GetColor(ostrac::String* propertyName) const { return GetColor(Shader::PropertyToID(propertyName)); }

void Material::SetVector(ostrac::String* propertyName, Vector4 vector)
{
    SetColor(propertyName, Color(vector.x, vector.y, vector.z, vector.w));
}

void Material::SetTexture(int32_t nameID, Texture* texture)
{
    static InternalCall<void(ostrac::Object*, int32_t, ostrac::Object*)> call(
        "MoxelEngine.Material::SetTexture(System.Int32,MoxelEngine.Texture)");
    call(this, nameID, texture);
}

void Material::SetTexture(ostrac::String* propertyName, Texture* texture)
{
    SetTexture(Shader::PropertyToID(propertyName), texture);
}

Ref<Texture> Material::GetTexture(int32_t nameID) const
{
    static InternalCall<ObjectRef(ostrac::Object*, int32_t)> call("MoxelEngine.Material::GetTexture(System.Int32)");
    return ostrac::CastTo<Texture>(call(Receiver(this), nameID));
}

Ref<Texture> Material::GetTexture(ostrac::String* propertyName) const
{
    return GetTexture(Shader::PropertyToID(propertyName));
}

void Material::SetFloat(int32_t nameID, float value)
{
    static InternalCall<void(ostrac::Object*, int32_t, float)> call(
        "MoxelEngine.Material::SetFloat(System.Int32,System.Single)");
    call(this, nameID, value);
}

void Material::SetFloat(ostrac::String* propertyName, float value) { SetFloat(Shader::PropertyToID(propertyName), value); }

void Material::SetInt(ostrac::String* propertyName, int32_t value) { SetFloat(propertyName, static_cast<float>(value)); }

bool Material::HasProperty(int32_t nameID) const
{
    static InternalCall<bool(ostrac::Object*, int32_t)> call("MoxelEngine.Material::HasProperty(System.Int32)");
    return call(Receiver(this), nameID);
}

bool Material::HasProperty(ostrac::String* propertyName) const { return HasProperty(Shader::PropertyToID(propertyName)); }

void Material::SetTextureOffset(ostrac::String* propertyName, Vector2 offset)
{
    SetTextureVector(TextureOffsetCall(), this, propertyName, offset);
}

void Material::SetTextureScale(ostrac::String* propertyName, Vector2 scale)
{
    SetTextureVector(TextureScaleCall(), this, propertyName, scale);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Material, MoxelEngine::Object, "Material") {}
