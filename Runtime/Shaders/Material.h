// Material: a shader and the values of its properties, stored by property
// name (textures with their scale and offset, floats and colours) and
// mirrored by property ID in the live property sheet, which is rebuilt from
// them when the shader changes.
#pragma once

#include <utility>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Properties/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Support/CoreString.h"

class Texture;
template <>
inline const char* PPtr<Texture>::GetTypeString()
{
    return "PPtr<Texture>";
}

class Material : public NamedObject
{
    DECLARE_OBJECT_CLASS(Material, NamedObject, 21, false)
public:
    // One texture property: the texture it samples and where in it.
    struct TexEnv
    {
        // Spelled out: a nested class's member initialisers are not usable
        // inside the enclosing class.
        TexEnv() : m_Scale(1.0f, 1.0f), m_Offset(0.0f, 0.0f) {}

        PPtr<Texture> m_Texture;
        Vector2f m_Scale;
        Vector2f m_Offset;

        static const char* GetTypeString() { return "TexEnv"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    template <class Value>
    using NamedValues = DynamicArray<std::pair<CoreString, Value>>;
    using TexEnvList = NamedValues<TexEnv>;

    struct SavedProperties
    {
        TexEnvList m_TexEnvs;
        NamedValues<float> m_Floats;
        NamedValues<ColorRGBAf> m_Colors;

        static const char* GetTypeString() { return "PropertySheet"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    Material(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    // New materials made at run time, woken as objects made by code: one
    // named after its shader (none for a null shader), or one with the
    // source's shader, saved properties and name.
    static Material* CreateMaterial(Shader* shader, uint32_t hideFlags);
    static Material* CreateMaterialCopy(const Material& source, uint32_t hideFlags);
    // What a fresh material takes of the shader, or a copy of its source;
    // for callers that create the object themselves.
    void SetUpFromShader(Shader* shader);
    void SetUpAsCopyOf(const Material& source);
    // The owner's own material: the material itself when it already belongs
    // to the owner, else a copy of it (of an empty material when null) named
    // "<name> (Instance)" that the owner then owns. Copying outside play
    // mode warns unless silent: such copies leak into the scene.
    static Material* GetInstanceForRenderer(Material* material, const Object& owner, bool silent);
    int32_t GetOwnerInstanceID() const { return m_Owner; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t GetShaderInstanceID() const { return m_Shader.GetInstanceID(); }
    void SetShaderInstanceID(int32_t instanceID) { m_Shader.SetInstanceID(instanceID); }
    // The shader, null when none is set or it is gone.
    Shader* GetShader() const;
    // Null clears it; the live sheet is rebuilt either way.
    void SetShader(Shader* shader);
    // A copy's start: the source's shader and saved properties.
    void CopyPropertiesFrom(const Material& source);

    const TexEnvList& GetTexEnvs() const { return m_SavedProperties.m_TexEnvs; }
    // Sets the texture of the named property, adding the property when new.
    void SetTextureInstanceID(const char* propertyName, int32_t instanceID);

    // By property ID (the engine-wide index of the name). An ID that names
    // no registered property is refused with a logged error; reading one
    // gives the absent value.
    void SetColor(int nameID, const ColorRGBAf& color);
    // Zero when absent.
    ColorRGBAf GetColor(int nameID) const;
    void SetFloat(int nameID, float value);
    // Zero when absent.
    float GetFloat(int nameID) const;
    void SetTexture(int nameID, int32_t textureInstanceID);
    // 0 when absent.
    int32_t GetTextureInstanceID(int nameID) const;
    void SetTextureOffset(int nameID, const Vector2f& offset);
    void SetTextureScale(int nameID, const Vector2f& scale);
    // (1, 1) and (0, 0) when absent.
    Vector2f GetTextureScale(int nameID) const;
    Vector2f GetTextureOffset(int nameID) const;
    // Whether the material holds a value of any kind for the property.
    bool HasProperty(int nameID) const;

    // The values by property ID, as drawing resolves them.
    const Shadrix::PropertySheet& GetPropertySheet();

private:
    // The saved entry of the ID's property, added when asked to; null for an
    // ID that names no property, or when it is absent and not to be added.
    template <class Value>
    Value* FindSaved(NamedValues<Value>& values, int nameID, bool add);
    template <class Value>
    const Value* FindSaved(const NamedValues<Value>& values, int nameID) const;
    void UpdateSheetTexEnv(int nameID, const TexEnv& texEnv);
    void RebuildPropertySheet();

    PPtr<Shader> m_Shader;
    SavedProperties m_SavedProperties;
    Shadrix::PropertySheet m_PropertySheet;
    bool m_PropertySheetBuilt = false;
    // The object a material instantiated for it belongs to; 0 for none.
    int32_t m_Owner = 0;
};
