// MoxelEngine.Material: a shader with property values. The ID-based
// members are internal calls; the name-based ones convert the name with
// Shader.PropertyToID first; colour and main texture are the "_Color" and
// "_MainTex" properties.
#pragma once

#include <cstdint>

#include "Managed/Engine/Color.h"
#include "Managed/Engine/Object.h"
#include "Managed/Engine/Shader.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector4.h"

namespace MoxelEngine
{
class Material : public Object
{
public:
    // The constructors: a new material for the shader, or a copy of the
    // source's shader and values.
    static ostrac::Ref<Material> Create(Shader* shader);
    static ostrac::Ref<Material> Create(Material* source);

    // The error shader when none is set; setting null clears it.
    ostrac::Ref<Shader> shader() const;
    void set_shader(Shader* value);
    Color color() const;
    void set_color(Color value);
    ostrac::Ref<Texture> mainTexture() const;
    void set_mainTexture(Texture* value);
    void set_mainTextureOffset(Vector2 value);
    void set_mainTextureScale(Vector2 value);

    void SetColor(int32_t nameID, Color color);
    void SetColor(const ostrac::Ref<ostrac::String>& propertyName, Color color);
    // (0, 0, 0, 0) when the property is absent.
    Color GetColor(int32_t nameID) const;
    Color GetColor(const ostrac::Ref<ostrac::String>& propertyName) const;
    // The vector's components as r, g, b, a.
    void SetVector(const ostrac::Ref<ostrac::String>& propertyName, Vector4 vector);
    void SetTexture(int32_t nameID, Texture* texture);
    void SetTexture(const ostrac::Ref<ostrac::String>& propertyName, Texture* texture);
    // Null when absent.
    ostrac::Ref<Texture> GetTexture(int32_t nameID) const;
    ostrac::Ref<Texture> GetTexture(const ostrac::Ref<ostrac::String>& propertyName) const;
    void SetFloat(int32_t nameID, float value);
    void SetFloat(const ostrac::Ref<ostrac::String>& propertyName, float value);
    // The value as a float.
    void SetInt(const ostrac::Ref<ostrac::String>& propertyName, int32_t value);
    bool HasProperty(int32_t nameID) const;
    bool HasProperty(const ostrac::Ref<ostrac::String>& propertyName) const;
    void SetTextureOffset(const ostrac::Ref<ostrac::String>& propertyName, Vector2 offset);
    void SetTextureScale(const ostrac::Ref<ostrac::String>& propertyName, Vector2 scale);
};
}  // namespace MoxelEngine
