// The managed half of Material.
#include "Managed/Engine/Material.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/MaterialCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ObjectRef = Ref<ostrac::Object>;

// The shader property names behind color and the mainTexture members; a shader has to use these
// exact names for those members to reach its properties.
constexpr char kColorProperty[] = "_Color";
constexpr char kMainTextureProperty[] = "_MainTex";

// Lets const getters pass this to calls that take a mutable object. It is used here for calls that
// read, while the setters pass this directly.
ostrac::Object* Receiver(const Material* material) { return const_cast<Material*>(material); }

// Creates a string and looks up its id on each use, with nothing cached, so code that sets a
// colour very often can keep the id and call SetColor with it.
int32_t PropertyID(const char* name) { return Shader::PropertyToID(ostrac::String::Create(name).Get()); }

// The offset and scale setters take the material and the name as text.
void SetTextureVector(const Calls::Material::TextureVectorCall& call, Material* material, ostrac::String* propertyName,
                      Vector2 value)
{
    // The call gets the address of this by-value parameter, valid only until the function returns.
    call(material, propertyName, &value);
}
}  // namespace

Ref<Material> Material::Create(Shader* shader)
{
    // The managed object comes first because the engine call takes it as an argument; created
    // holds it for the duration of the call.
    Ref<Material> created = ostrac::New<Material>();
    Calls::Material::Internal_CreateWithShader(created.Get(), shader);
    return created;
}

// Same two steps, with a material as the source. The overload is picked by pointer type, so a bare
// nullptr argument would be ambiguous.
Ref<Material> Material::Create(Material* source)
{
    Ref<Material> created = ostrac::New<Material>();
    Calls::Material::Internal_CreateWithMaterial(created.Get(), source);
    return created;
}

Ref<Shader> Material::shader() const
{
    // The call's result is typed more generally, so CastTo narrows it to Shader.
    return ostrac::CastTo<Shader>(Calls::Material::get_shader(Receiver(this)));
}

void Material::set_shader(Shader* value)
{
    Calls::Material::set_shader(this, value);
}

Color Material::color() const { return GetColor(PropertyID(kColorProperty)); }

void Material::set_color(Color value) { SetColor(PropertyID(kColorProperty), value); }

Ref<Texture> Material::mainTexture() const { return GetTexture(PropertyID(kMainTextureProperty)); }

void Material::set_mainTexture(Texture* value) { SetTexture(PropertyID(kMainTextureProperty), value); }

void Material::set_mainTextureOffset(Vector2 value)
{
    // The call wants the name as text, so no id is looked up. The temporary string lives until the
    // end of this statement, which covers the call.
    SetTextureVector(Calls::Material::INTERNAL_CALL_SetTextureOffset, this,
                     ostrac::String::Create(kMainTextureProperty).Get(), value);
}

void Material::set_mainTextureScale(Vector2 value)
{
    SetTextureVector(Calls::Material::INTERNAL_CALL_SetTextureScale, this,
                     ostrac::String::Create(kMainTextureProperty).Get(), value);
}

void Material::SetColor(int32_t nameID, Color color)
{
    Calls::Material::INTERNAL_CALL_SetColor(this, nameID, &color);
}

// The text overloads of the colour, texture, float and HasProperty members only turn the name into
// an id and pass it on, so the engine call stays in the id overload.
void Material::SetColor(const ostrac::Ref<ostrac::String>& propertyName, Color color)
{
    SetColor(Shader::PropertyToID(propertyName), color);
}

Color Material::GetColor(int32_t nameID) const
{
    // Zeroed first, so the result is defined even if the call leaves it unwritten.
    Color result{};
    Calls::Material::GetColor(Receiver(this), nameID, &result);
    return result;
}

Color Material::GetColor(const ostrac::Ref<ostrac::String>& propertyName) const
{
    return GetColor(Shader::PropertyToID(propertyName));
}

void Material::SetVector(const ostrac::Ref<ostrac::String>& propertyName, Vector4 vector)
{
    // Vectors travel through the colour path: x, y, z and w become the four colour components in
    // that order, so GetColor with the same name reads the property back.
    SetColor(propertyName, Color(vector.x, vector.y, vector.z, vector.w));
}

void Material::SetTexture(int32_t nameID, Texture* texture)
{
    // The texture goes on as a raw pointer, null included, with no check here.
    Calls::Material::SetTexture(this, nameID, texture);
}

void Material::SetTexture(const ostrac::Ref<ostrac::String>& propertyName, Texture* texture)
{
    SetTexture(Shader::PropertyToID(propertyName), texture);
}

Ref<Texture> Material::GetTexture(int32_t nameID) const
{
    return ostrac::CastTo<Texture>(Calls::Material::GetTexture(Receiver(this), nameID));
}

Ref<Texture> Material::GetTexture(const ostrac::Ref<ostrac::String>& propertyName) const
{
    return GetTexture(Shader::PropertyToID(propertyName));
}

void Material::SetFloat(int32_t nameID, float value)
{
    Calls::Material::SetFloat(this, nameID, value);
}

void Material::SetFloat(const ostrac::Ref<ostrac::String>& propertyName, float value)
{
    SetFloat(Shader::PropertyToID(propertyName), value);
}

void Material::SetInt(const ostrac::Ref<ostrac::String>& propertyName, int32_t value)
{
    // Stored as a float, so whole numbers are exact only up to 16777216 in size; 16777217 would
    // arrive as 16777216.
    SetFloat(propertyName, static_cast<float>(value));
}

bool Material::HasProperty(int32_t nameID) const
{
    return Calls::Material::HasProperty(Receiver(this), nameID);
}

bool Material::HasProperty(const ostrac::Ref<ostrac::String>& propertyName) const
{
    return HasProperty(Shader::PropertyToID(propertyName));
}

void Material::SetTextureOffset(const ostrac::Ref<ostrac::String>& propertyName, Vector2 offset)
{
    // Unlike SetTexture, this passes the name itself rather than an id, and a null reference goes
    // on as a null pointer.
    SetTextureVector(Calls::Material::INTERNAL_CALL_SetTextureOffset, this, propertyName.Get(), offset);
}

void Material::SetTextureScale(const ostrac::Ref<ostrac::String>& propertyName, Vector2 scale)
{
    SetTextureVector(Calls::Material::INTERNAL_CALL_SetTextureScale, this, propertyName.Get(), scale);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Material, MoxelEngine::Object) {}
