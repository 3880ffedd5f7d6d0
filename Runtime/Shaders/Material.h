// Material: a shader, the saved values of its properties and its keywords.
// The saved values are what is stored and what survives a change of shader;
// the live property sheet, built from the shader's defaults and the saved
// values, is what drawing reads. Two hashes summarise the values the
// shadow-caster pass and the render state depend on.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/MoxelPropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Support/CoreString.h"

struct Matrix4x4f;
struct ShaderPassContext;
struct VertexChannelMap;
namespace Shadrix
{
class PropertySheet;
}

class Material : public NamedObject
{
    DECLARE_OBJECT_CLASS(Material, NamedObject, 21, false)
public:
    using TagMap = std::map<int32_t, int32_t>;
    // Emission feeds neither realtime nor baked global illumination.
    static constexpr uint32_t kDefaultLightmapFlags = 5;
    // Hide flags of the process-wide materials: kept out of scenes and saving.
    static constexpr uint32_t kProcessWideHideFlags = 61;
    // AwakeFromLoad's mode for objects made by code.
    static constexpr int kAwakeFromCode = 4;

    Material(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~Material() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    int64_t GetRuntimeMemorySize() const override;

    // ---- Creation and copies ----
    // Allocated, reset and woken as objects made by code, then set up.
    static Material* CreateMaterial(Shader* shader, uint32_t hideFlags);
    static Material* CreateMaterialCopy(const Material& source, uint32_t hideFlags);
    // What CreateMaterial and CreateMaterialCopy do to a made material, for
    // callers that make the object themselves (the script constructors).
    void SetUpFromShader(Shader* shader);
    void SetUpAsCopyOf(const Material& source);
    // The renderer's own copy of the material (of the default material for
    // null), or the material itself when it already is that copy. Copying
    // outside play mode logs an error unless `silent`: such copies leak
    // into the scene.
    static Material* GetInstanceForRenderer(Material* material, const Object* renderer, bool silent);
    // The object a renderer's copy of this material starts as, made and woken
    // by code before the material's state is copied into it; kinds of
    // material whose copies must stay their own kind make it themselves.
    virtual Material* NewRendererInstanceObject() const;
    int32_t GetOwnerRendererInstanceID() const { return m_OwnerRendererInstanceID; }
    // The material of the shader "Standard" (or the error shader), and the
    // material without shader; made on first use and kept for the run.
    static Material* GetDefaultMaterial();
    static Material* GetEmptyMaterial();
    // Forgets both, as the class clean-up does; the materials stay.
    static void CleanupClass();

    // ---- Shader and live sheet ----
    // The shader, or the error shader when none is set or it is gone.
    Shader* GetShader() const;
    int32_t GetShaderInstanceID() const { return m_Shader.GetInstanceID(); }
    // Null clears the reference and keeps the live sheet.
    void SetShader(Shader* shader);
    void BuildProperties();
    void ReleaseProperties();
    // Null while the shader has no runtime shader.
    Shadrix::PropertySheet* GetLivePropertySheet() const { return m_Properties; }
    // The live sheet, built when missing; an empty sheet when it cannot be.
    const Shadrix::PropertySheet& GetPropertySheet();
    int GetPassCount() const;
    int GetActualRenderQueue() const;
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }
    void UpdateHashes();
    // Marks the hashes dirty when the shadow caster or the render state uses the property.
    void NotePropertyChange(int nameID);
    int32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
    int32_t GetStateKeyHash() const { return m_StateKeyHash; }
    bool AreHashesDirty() const { return m_HashesDirty; }

    // ---- Drawing: the pass's channels, null when there is nothing to draw ----
    const VertexChannelMap* SetPass(int passIndex, ShaderPassContext& state, int subShaderIndex);
    const VertexChannelMap* SetPassWithShader(int passIndex, Shader* shader, ShaderPassContext& state,
                                              int subShaderIndex);
    const VertexChannelMap* SetShadowCasterPass(int subShaderIndex, ShaderPassContext& state);
    const VertexChannelMap* SetShadowCasterPassWithShader(Shader* shader, ShaderPassContext& state, int subShaderIndex);

    // ---- Properties by property-name ID ----
    void SetColor(int nameID, const ColorRGBAf& color);
    void SetColorComponent(int nameID, int component, float value);
    // (0, 0, 0, 0) when absent.
    ColorRGBAf GetColor(int nameID);
    void SetFloat(int nameID, float value);
    // 0 when absent.
    float GetFloat(int nameID);
    void SetMatrix(int nameID, const Matrix4x4f& matrix);
    void SetTexture(int nameID, Texture* texture);
    // The saved texture; null without a saved entry.
    Texture* GetTexture(int nameID);
    void SetTextureOffset(int nameID, const Vector2f& offset);
    void SetTextureScale(int nameID, const Vector2f& scale);
    // Components 0 and 1 are the scale, 2 and 3 the offset.
    void SetTextureScaleOffsetComponent(int nameID, int component, float value);
    // The saved placement; (1, 1) and (0, 0) without a saved entry.
    Vector2f GetTextureScale(int nameID) const;
    Vector2f GetTextureOffset(int nameID) const;
    // Whether the live sheet holds the property.
    bool HasProperty(int nameID);
    void CopyPropertiesFromMaterial(Material& other);
    const MoxelPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    // Counts as a change: the caller may edit the saved values.
    MoxelPropertySheet& GetSavedProperties()
    {
        NoteChange();
        return m_SavedProperties;
    }

    // ---- Keywords ----
    void EnableKeyword(const char* name);
    void DisableKeyword(const char* name);
    void SetKeywordSet(const ShaderKeywordSet& set);
    void SetKeywordsFromString(const char* text);
    const ShaderKeywordSet& GetKeywordSet() const { return m_ShaderKeywordSet; }
    const char* GetKeywordsString() const { return m_ShaderKeywords.c_str(); }

    // ---- Tags ----
    // The material's override when present and not negative, else the
    // shader's; -1 when neither has the tag.
    int GetTagValue(int tagNameID, bool activeSubShaderOnly) const;
    std::string GetTag(const char* tagName, bool activeSubShaderOnly, const std::string& defaultValue) const;
    int GetOwnTagValue(int tagNameID) const;
    void SetOwnTagValue(int tagNameID, int tagValueID) { m_StringTagMap[tagNameID] = tagValueID; }
    const TagMap& GetOwnTags() const { return m_StringTagMap; }

    uint32_t GetLightmapFlags() const { return m_LightmapFlags; }
    void SetLightmapFlags(uint32_t flags) { m_LightmapFlags = flags; }

    // The checksum of the shader, keywords and saved values that batching
    // code uses as the content key of generated materials.
    uint32_t ComputeCRC() const;
    // The bytes ComputeCRC checksums, in its order.
    void AppendCRCInput(std::string& bytes) const;
    // A new value after every change that can change ComputeCRC (shader,
    // keywords, saved values), drawn from one process-wide count so that no
    // two materials ever share one: a user may keep a checksum until it moves.
    uint64_t GetChangeCount() const { return m_ChangeCount; }

    // Reports the shader, then every saved texture, in ID order.
    template <class Walker> void ReportReferences(Walker&& walker) const
    {
        walker(m_Shader.GetInstanceID());
        for (const auto& [nameID, texEnv] : m_SavedProperties.m_TexEnvs)
            walker(texEnv.m_Texture.GetInstanceID());
    }

private:
    static uint64_t NextChangeCount();
    void NoteChange() { m_ChangeCount = NextChangeCount(); }
    // The live sheet with a parsed shader behind it, built when missing; null otherwise.
    Shadrix::PropertySheet* EnsureSheet();
    // The resolving shader with a runtime shader; no error-shader fallback.
    Shader* GetOwnShaderWithRuntime() const;
    Shader* ResolveOwnShader() const;
    void ReplaceProperties(Shadrix::PropertySheet* sheet);
    void KeywordSetChanged();
    const VertexChannelMap* ApplyPass(Shader& shader, int subShaderIndex, int passIndex, ShaderPassContext& state,
                                      bool countCall);
    const VertexChannelMap* ApplyShadowCaster(Shader& shader, int subShaderIndex, ShaderPassContext& state);

    PPtr<Shader> m_Shader;
    Shadrix::PropertySheet* m_Properties = nullptr;
    int32_t m_CustomRenderQueue = -1;
    int32_t m_OwnerRendererInstanceID = 0;
    MoxelPropertySheet m_SavedProperties;
    CoreString m_ShaderKeywords;
    ShaderKeywordSet m_ShaderKeywordSet;
    int32_t m_ShadowCasterHash = 0;
    int32_t m_StateKeyHash = 0;
    uint32_t m_LightmapFlags = kDefaultLightmapFlags;
    bool m_HashesDirty = false;
    TagMap m_StringTagMap;
    uint64_t m_ChangeCount = NextChangeCount();
};
