// The material's property values and their stored form.
#include "Runtime/Shaders/Material.h"

#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Support/TempStringFormat.h"

namespace
{
constexpr char kUnregisteredName[] = "<noninit>";

// The property's name text; null for an ID that names no property.
const char* PropertyNameOfID(int nameID)
{
    FastPropertyName property;
    property.index = nameID;
    const char* name = property.GetName();
    return std::strcmp(name, kUnregisteredName) == 0 ? nullptr : name;
}

Vector4f ColorAsVector(const ColorRGBAf& color) { return Vector4f(color.r, color.g, color.b, color.a); }

// The value saved under the name, null when there is none; const or not
// as the list is.
template <class List>
auto FindNamed(List& values, const char* name) -> decltype(&values.begin()->second)
{
    for (auto& entry : values)
    {
        if (entry.first == name)
            return &entry.second;
    }
    return nullptr;
}
}  // namespace

template <class TransferFunction>
void Material::TexEnv::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Texture);
    TRANSFER(m_Scale);
    TRANSFER(m_Offset);
}

template <class TransferFunction>
void Material::SavedProperties::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_TexEnvs);
    TRANSFER(m_Floats);
    TRANSFER(m_Colors);
}

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Shader);
    TRANSFER(m_SavedProperties);
    m_PropertySheetBuilt = false;
}

Shader* Material::GetShader() const
{
    return DynamicObjectCast<Shader>(Object::IDToPointer(m_Shader.GetInstanceID()));
}

void Material::SetShader(Shader* shader)
{
    m_Shader.SetInstanceID(shader != nullptr ? shader->GetInstanceID() : 0);
    RebuildPropertySheet();
}

void Material::CopyPropertiesFrom(const Material& source)
{
    m_Shader = source.m_Shader;
    m_SavedProperties = source.m_SavedProperties;
    RebuildPropertySheet();
}

void Material::SetTextureInstanceID(const char* propertyName, int32_t instanceID)
{
    if (TexEnv* saved = FindNamed(m_SavedProperties.m_TexEnvs, propertyName))
    {
        saved->m_Texture.SetInstanceID(instanceID);
        return;
    }
    TexEnv texEnv;
    texEnv.m_Texture.SetInstanceID(instanceID);
    m_SavedProperties.m_TexEnvs.push_back(std::make_pair(CoreString(propertyName), texEnv));
}

template <class Value>
Value* Material::FindSaved(NamedValues<Value>& values, int nameID, bool add)
{
    const char* name = PropertyNameOfID(nameID);
    if (name == nullptr)
    {
        if (add)
            LogError(FormatTempString("Material '%s': %d is not the ID of a property name.", GetName(), nameID).c_str());
        return nullptr;
    }
    if (Value* found = FindNamed(values, name))
        return found;
    if (!add)
        return nullptr;
    values.push_back(std::make_pair(CoreString(name), Value{}));
    return &values.back().second;
}

template <class Value>
const Value* Material::FindSaved(const NamedValues<Value>& values, int nameID) const
{
    const char* name = PropertyNameOfID(nameID);
    return name != nullptr ? FindNamed(values, name) : nullptr;
}

void Material::SetColor(int nameID, const ColorRGBAf& color)
{
    if (ColorRGBAf* saved = FindSaved(m_SavedProperties.m_Colors, nameID, true))
    {
        *saved = color;
        m_PropertySheet.SetVector(nameID, ColorAsVector(color));
    }
}

ColorRGBAf Material::GetColor(int nameID) const
{
    const ColorRGBAf* saved = FindSaved(m_SavedProperties.m_Colors, nameID);
    return saved != nullptr ? *saved : ColorRGBAf{};
}

void Material::SetFloat(int nameID, float value)
{
    if (float* saved = FindSaved(m_SavedProperties.m_Floats, nameID, true))
    {
        *saved = value;
        m_PropertySheet.SetFloat(nameID, value);
    }
}

float Material::GetFloat(int nameID) const
{
    const float* saved = FindSaved(m_SavedProperties.m_Floats, nameID);
    return saved != nullptr ? *saved : 0.0f;
}

void Material::SetTexture(int nameID, int32_t textureInstanceID)
{
    if (TexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, nameID, true))
    {
        saved->m_Texture.SetInstanceID(textureInstanceID);
        UpdateSheetTexEnv(nameID, *saved);
    }
}

int32_t Material::GetTextureInstanceID(int nameID) const
{
    const TexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, nameID);
    return saved != nullptr ? saved->m_Texture.GetInstanceID() : 0;
}

void Material::SetTextureOffset(int nameID, const Vector2f& offset)
{
    if (TexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, nameID, true))
    {
        saved->m_Offset = offset;
        UpdateSheetTexEnv(nameID, *saved);
    }
}

void Material::SetTextureScale(int nameID, const Vector2f& scale)
{
    if (TexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, nameID, true))
    {
        saved->m_Scale = scale;
        UpdateSheetTexEnv(nameID, *saved);
    }
}

Vector2f Material::GetTextureScale(int nameID) const
{
    const TexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, nameID);
    return saved != nullptr ? saved->m_Scale : TexEnv{}.m_Scale;
}

Vector2f Material::GetTextureOffset(int nameID) const
{
    const TexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, nameID);
    return saved != nullptr ? saved->m_Offset : TexEnv{}.m_Offset;
}

bool Material::HasProperty(int nameID) const
{
    return FindSaved(m_SavedProperties.m_Colors, nameID) != nullptr ||
           FindSaved(m_SavedProperties.m_Floats, nameID) != nullptr ||
           FindSaved(m_SavedProperties.m_TexEnvs, nameID) != nullptr;
}

const Shadrix::PropertySheet& Material::GetPropertySheet()
{
    if (!m_PropertySheetBuilt)
        RebuildPropertySheet();
    return m_PropertySheet;
}

void Material::UpdateSheetTexEnv(int nameID, const TexEnv& texEnv)
{
    Shadrix::TexEnv live;
    live.scale[0] = texEnv.m_Scale.x;
    live.scale[1] = texEnv.m_Scale.y;
    live.offset[0] = texEnv.m_Offset.x;
    live.offset[1] = texEnv.m_Offset.y;
    m_PropertySheet.SetTexEnv(nameID, live);
}

void Material::RebuildPropertySheet()
{
    m_PropertySheet.Clear();
    for (const auto& [name, value] : m_SavedProperties.m_Floats)
        m_PropertySheet.SetFloat(GetPropertyNameIndex(name.c_str()), value);
    for (const auto& [name, color] : m_SavedProperties.m_Colors)
        m_PropertySheet.SetVector(GetPropertyNameIndex(name.c_str()), ColorAsVector(color));
    for (const auto& [name, texEnv] : m_SavedProperties.m_TexEnvs)
        UpdateSheetTexEnv(GetPropertyNameIndex(name.c_str()), texEnv);
    m_PropertySheetBuilt = true;
}

IMPLEMENT_OBJECT_TRANSFERS(Material)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Material);
