// A material's property values, keywords and tags as engine code and
// scripts change them. Setters write the saved entry when there is one
// (the shader's declared properties all have one) and the live sheet; the
// getters read the live sheet, except for textures.
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Changes and reads a material's values in two places that must stay in step: saved entries hold
// numbers as the caller gave them, while the live sheet holds those marked as colours in the
// active colour space. A property setter checks the ID, updates both places and ends with
// NotePropertyChange. Getters that read the sheet convert back on the way out. Keyword changes
// meet in KeywordSetChanged, which derives the text form from the set, and tag lookups try the
// material's own map before its shader.
constexpr char kUnregisteredName[] = "<noninit>";
constexpr int kColorComponents = 4;
constexpr int kTextureScaleOffsetComponents = 4;

// IDs reach here from scripts: one that names no property is refused.
bool IsPropertyID(const char* materialName, int nameID)
{
    FastPropertyName property;
    property.index = nameID;
    // Looks the ID up backwards: a FastPropertyName given the bare index returns its text, and the
    // placeholder text means that no name has this index. The uninitialised value is tested first,
    // so GetName is not called for it.
    if (nameID != FastPropertyName::kNotInitialized && std::strcmp(property.GetName(), kUnregisteredName) != 0)
        return true;
    // The setters return on this refusal before touching the saved entry or the sheet.
    LogError(FormatTempString("Material '%s': %d is not the ID of a property name.", materialName, nameID).c_str());
    return false;
}

// Looks up without inserting, as operator[] would, so a setter cannot create a saved entry for a
// name that has none.
template <class Map> typename Map::mapped_type* FindSaved(Map& map, int nameID)
{
    auto found = map.find(nameID);
    return found != map.end() ? &found->second : nullptr;
}

template <class Map> const typename Map::mapped_type* FindSaved(const Map& map, int nameID)
{
    auto found = map.find(nameID);
    return found != map.end() ? &found->second : nullptr;
}
}  // namespace

void Material::SetColor(int nameID, const ColorRGBAf& color)
{
    if (!IsPropertyID(GetName(), nameID))
        return;
    // A name without a saved entry is not an error: its value then goes to the sheet alone.
    if (ColorRGBAf* saved = FindSaved(m_SavedProperties.m_Colors, nameID))
        *saved = color;
    if (Shadrix::PropertySheet* sheet = EnsureSheet())
    {
        // Only names the sheet marks as colours are converted, and only in linear colour space.
        // There a red of 0.5 reaches the sheet as roughly 0.2, while an alpha of 0.5 stays 0.5 and
        // the saved entry keeps 0.5 for both.
        const bool marked = sheet->IsColor(nameID);
        sheet->SetVector(nameID, Vector4f(ToSheetSpace(color.r, marked), ToSheetSpace(color.g, marked),
                                          ToSheetSpace(color.b, marked), color.a));
    }
    NotePropertyChange(nameID);
}

void Material::SetColorComponent(int nameID, int component, float value)
{
    if (!IsPropertyID(GetName(), nameID))
        return;
    // The range must be checked before the write below, which uses the component as an offset from
    // r and would otherwise land outside the colour.
    if (component < 0 || component >= kColorComponents)
    {
        LogError(FormatTempString("Material '%s': colour component %d is not 0 to 3.", GetName(), component).c_str());
        return;
    }
    // Relies on r, g, b and a lying one after another as floats: component 2 is b.
    if (ColorRGBAf* saved = FindSaved(m_SavedProperties.m_Colors, nameID))
        (&saved->r)[component] = value;
    // Unlike SetColor, the component is converted whichever it is, alpha included.
    if (Shadrix::PropertySheet* sheet = EnsureSheet())
        sheet->SetVectorComponent(nameID, component, ToSheetSpace(value, sheet->IsColor(nameID)));
    NotePropertyChange(nameID);
}

ColorRGBAf Material::GetColor(int nameID)
{
    // The getters do not check the ID: an unknown one yields the default value, without a log
    // message.
    const Shadrix::PropertySheet* sheet = EnsureSheet();
    const Vector4f* value = sheet != nullptr ? sheet->FindVector(nameID) : nullptr;
    if (value == nullptr)
        return ColorRGBAf{};
    const bool marked = sheet->IsColor(nameID);
    // The reverse of SetColor: red, green and blue are converted back and alpha is passed through,
    // so a colour set there reads back the same but for rounding.
    return ColorRGBAf{FromSheetSpace(value->x, marked), FromSheetSpace(value->y, marked),
                      FromSheetSpace(value->z, marked), value->w};
}

void Material::SetFloat(int nameID, float value)
{
    if (!IsPropertyID(GetName(), nameID))
        return;
    if (float* saved = FindSaved(m_SavedProperties.m_Floats, nameID))
        *saved = value;
    // A float can carry the colour mark as well, so it takes the same conversion, which GetFloat
    // undoes.
    if (Shadrix::PropertySheet* sheet = EnsureSheet())
        sheet->SetFloat(nameID, ToSheetSpace(value, sheet->IsColor(nameID)));
    NotePropertyChange(nameID);
}

float Material::GetFloat(int nameID)
{
    const Shadrix::PropertySheet* sheet = EnsureSheet();
    const float* value = sheet != nullptr ? sheet->FindFloat(nameID) : nullptr;
    // A found value implies a sheet, so the sheet is only used here when it is not null.
    return value != nullptr ? FromSheetSpace(*value, sheet->IsColor(nameID)) : 0.0f;
}

void Material::SetMatrix(int nameID, const Matrix4x4f& matrix)
{
    if (!IsPropertyID(GetName(), nameID))
        return;
    // Saved properties have no map for matrices, so a matrix lives in the sheet alone and is
    // neither stored with the material nor counted in its checksum.
    if (Shadrix::PropertySheet* sheet = EnsureSheet())
        sheet->SetMatrix(nameID, matrix);
    NotePropertyChange(nameID);
}

void Material::SetTexture(int nameID, Texture* texture)
{
    if (!IsPropertyID(GetName(), nameID))
        return;
    // Saved as an instance ID, not a pointer, with 0 for no texture.
    if (MoxelTexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, nameID))
        saved->m_Texture.SetInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);
    // The error shader stands in for drawing only: its sheet takes no textures.
    if (GetOwnShaderWithRuntime() != nullptr)
        if (Shadrix::PropertySheet* sheet = EnsureSheet())
            sheet->SetTexture(nameID, texture != nullptr ? &texture->GetTexEnvSource() : nullptr);
    NotePropertyChange(nameID);
}

Texture* Material::GetTexture(int nameID)
{
    EnsureSheet();
    // The sheet is handed only a texture's source data, so the Texture object itself has to be
    // found through the saved ID.
    const MoxelTexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, nameID);
    if (saved == nullptr)
        return nullptr;
    // An ID that does not lead to a Texture gives null, and the saved ID is left as it is.
    return DynamicObjectCast<Texture>(InstanceIDToObject(saved->m_Texture.GetInstanceID()));
}

void Material::SetTextureOffset(int nameID, const Vector2f& offset)
{
    if (!IsPropertyID(GetName(), nameID))
        return;
    if (MoxelTexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, nameID))
        saved->m_Offset = offset;
    // Offsets and scales are plain numbers and go to the sheet without colour conversion.
    if (Shadrix::PropertySheet* sheet = EnsureSheet())
        sheet->SetTextureOffset(nameID, offset.x, offset.y);
    NotePropertyChange(nameID);
}

void Material::SetTextureScale(int nameID, const Vector2f& scale)
{
    if (!IsPropertyID(GetName(), nameID))
        return;
    if (MoxelTexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, nameID))
        saved->m_Scale = scale;
    if (Shadrix::PropertySheet* sheet = EnsureSheet())
        sheet->SetTextureScale(nameID, scale.x, scale.y);
    NotePropertyChange(nameID);
}

void Material::SetTextureScaleOffsetComponent(int nameID, int component, float value)
{
    if (!IsPropertyID(GetName(), nameID))
        return;
    if (component < 0 || component >= kTextureScaleOffsetComponents)
    {
        LogError(FormatTempString("Material '%s': texture placement component %d is not 0 to 3.", GetName(), component)
                     .c_str());
        return;
    }
    if (MoxelTexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, nameID))
    {
        // Components 0 and 1 are scale x and y, 2 and 3 offset x and y. For 3, the pair is the
        // offset since 3 is not below 2, and 3 % 2 = 1 picks y.
        Vector2f& pair = component < 2 ? saved->m_Scale : saved->m_Offset;
        (component % 2 == 0 ? pair.x : pair.y) = value;
    }
    if (Shadrix::PropertySheet* sheet = EnsureSheet())
        sheet->SetTextureScaleOffsetComponent(nameID, component, value);
    NotePropertyChange(nameID);
}

Vector2f Material::GetTextureScale(int nameID) const
{
    // Read from the saved entry, which keeps this method const; a name without one gets the scale
    // of a default-built MoxelTexEnv.
    const MoxelTexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, nameID);
    return saved != nullptr ? saved->m_Scale : MoxelTexEnv{}.m_Scale;
}

Vector2f Material::GetTextureOffset(int nameID) const
{
    const MoxelTexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, nameID);
    return saved != nullptr ? saved->m_Offset : MoxelTexEnv{}.m_Offset;
}

bool Material::HasProperty(int nameID)
{
    const Shadrix::PropertySheet* sheet = EnsureSheet();
    // A material that has no sheet reports no properties at all.
    return sheet != nullptr && sheet->HasProperty(nameID);
}

void Material::CopyPropertiesFromMaterial(Material& other)
{
    // Copying onto itself would only swap the sheet for an equal one and report a change that did
    // not happen.
    if (&other == this)
        return;
    NoteChange();
    m_SavedProperties = other.m_SavedProperties;
    const Shadrix::PropertySheet* source = other.EnsureSheet();
    // The sheet is duplicated, so the two materials do not share values afterwards. Shader,
    // keywords, tags and render queue of this material are not taken from the other.
    ReplaceProperties(source != nullptr ? LabelNewObject<Shadrix::PropertySheet>(kMemShaderId, *source) : nullptr);
    m_HashesDirty = true;
}

void Material::KeywordSetChanged()
{
    NoteChange();
    // The text is derived from the set, so the set has to be changed before this method is called.
    m_ShaderKeywords = ShaderKeywordSet::ToString(m_ShaderKeywordSet).c_str();
    m_HashesDirty = true;
}

void Material::EnableKeyword(const char* name)
{
    // An unknown keyword is given an index by this lookup, in DisableKeyword too, where it then
    // proves to be off already.
    const int index = ShaderKeywordRegistry::GetOrCreate(name);
    // Leaving early spares the text rebuild and keeps the hashes valid when nothing changes.
    if (m_ShaderKeywordSet.IsEnabled(index))
        return;
    m_ShaderKeywordSet.Enable(index);
    KeywordSetChanged();
}

void Material::DisableKeyword(const char* name)
{
    const int index = ShaderKeywordRegistry::GetOrCreate(name);
    if (!m_ShaderKeywordSet.IsEnabled(index))
        return;
    m_ShaderKeywordSet.Disable(index);
    KeywordSetChanged();
}

void Material::SetKeywordSet(const ShaderKeywordSet& set)
{
    if (set == m_ShaderKeywordSet)
        return;
    m_ShaderKeywordSet = set;
    KeywordSetChanged();
}

// The comparison is between sets, not texts, so a text that lists the enabled keywords in another
// order causes no change.
void Material::SetKeywordsFromString(const char* text) { SetKeywordSet(ShaderKeywordSet::FromString(text)); }

int Material::GetOwnTagValue(int tagNameID) const
{
    auto found = m_StringTagMap.find(tagNameID);
    // -1 means that the tag is not set; 0 is a valid value ID, hence the tests for below 0 in the
    // callers.
    return found != m_StringTagMap.end() ? found->second : -1;
}

int Material::GetTagValue(int tagNameID, bool activeSubShaderOnly) const
{
    const int own = GetOwnTagValue(tagNameID);
    if (own >= 0)
        return own;
    // Only the material's own shader is asked, so the error shader's tags do not show through. The
    // sub-shader flag matters only here; the material's own tags win whichever it is.
    if (const Shader* shader = GetOwnShaderWithRuntime())
        return shader->GetRuntimeShader()->GetTag(tagNameID, activeSubShaderOnly);
    return -1;
}

std::string Material::GetTag(const char* tagName, bool activeSubShaderOnly, const std::string& defaultValue) const
{
    // The default is used only when neither the material nor its shader has the tag.
    const int value = GetTagValue(ShaderTagRegistry::GetID(tagName), activeSubShaderOnly);
    return value < 0 ? defaultValue : std::string(ShaderTagRegistry::GetName(value));
}
