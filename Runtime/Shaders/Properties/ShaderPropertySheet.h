// Property sheets (a material's, or the global one) and the resolution
// order every shader value follows: the device's built-in values for
// built-in IDs, then the material's sheet, then the global sheet, else a
// default. Texture environments carry what a texture property binds.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector4.h"

struct BuiltinShaderValues;

namespace Shadrix
{
// Texture dimensions as properties name them; 0 and 5 (any) read as 2D.
constexpr int kTexDimNone = 0;
constexpr int kTexDim2D = 2;
constexpr int kTexDimAny = 5;

struct TexEnv
{
    int dimension = kTexDim2D;
    int textureID = 0;
    float uvScale[2] = {1.0f, 1.0f};
    float mipBias = 0.0f;
    float scale[2] = {1.0f, 1.0f};
    float offset[2] = {0.0f, 0.0f};

    // {texture ID, mip bias, dimension in 4 bits}.
    void GetTextureBinding(GpuTextureBinding& binding) const;
    // (scale.x * uvScale.x, scale.y * uvScale.y, offset.x, offset.y).
    Vector4f GetScaleOffset() const;
};

class ShaderPropertySheet
{
public:
    void SetFloat(int nameID, float value) { m_Floats[nameID] = value; }
    void SetVector(int nameID, const Vector4f& value) { m_Vectors[nameID] = value; }
    void SetMatrix(int nameID, const Matrix4x4f& value) { m_Matrices[nameID] = value; }
    void SetTexEnv(int nameID, const TexEnv& value) { m_Textures[nameID] = value; }
    void SetBuffer(int nameID, uint64_t value) { m_Buffers[nameID] = value; }

    const float* FindFloat(int nameID) const { return Find(m_Floats, nameID); }
    const Vector4f* FindVector(int nameID) const { return Find(m_Vectors, nameID); }
    const Matrix4x4f* FindMatrix(int nameID) const { return Find(m_Matrices, nameID); }
    const TexEnv* FindTexEnv(int nameID) const { return Find(m_Textures, nameID); }
    const uint64_t* FindBuffer(int nameID) const { return Find(m_Buffers, nameID); }
    bool IsEmpty() const;

    // Every property, for walks such as ApplyShaderProperties.
    const std::map<int, float>& GetFloats() const { return m_Floats; }
    const std::map<int, Vector4f>& GetVectors() const { return m_Vectors; }
    const std::map<int, Matrix4x4f>& GetMatrices() const { return m_Matrices; }
    const std::map<int, TexEnv>& GetTextures() const { return m_Textures; }

private:
    template <class Map>
    static const typename Map::mapped_type* Find(const Map& map, int nameID)
    {
        auto found = map.find(nameID);
        return found != map.end() ? &found->second : nullptr;
    }

    std::map<int, float> m_Floats;
    std::map<int, Vector4f> m_Vectors;
    std::map<int, Matrix4x4f> m_Matrices;
    std::map<int, TexEnv> m_Textures;
    std::map<int, uint64_t> m_Buffers;
};

// The texture environment of a texture property: the local sheet's, else
// the global sheet's; null when neither has it.
const TexEnv* FindTexEnv(int nameID, const ShaderPropertySheet* local, const ShaderPropertySheet* global);

// Resolves properties in the shader system's order. The built-in values,
// the local and the global sheet may each be absent.
class PropertyResolver : public ShaderPropertyResolver
{
public:
    PropertyResolver(const BuiltinShaderValues* builtins, const ShaderPropertySheet* local,
                     const ShaderPropertySheet* global)
        : m_Builtins(builtins), m_Local(local), m_Global(global)
    {
    }

    PropertySourceKind ResolveFloat(int nameID, float& value, const void*& source) const override;
    PropertySourceKind ResolveVector(int nameID, Vector4f& value, const void*& source) const override;
    PropertySourceKind ResolveMatrix(int nameID, Matrix4x4f& value, const void*& source) const override;
    PropertySourceKind ResolveTexture(int nameID, int dimension, ResolvedTexture& texture) const override;
    PropertySourceKind ResolveBuffer(int nameID, uint64_t& buffer, const void*& source) const override;

private:
    // The built-in vector a built-in vector ID names; null for other IDs.
    const Vector4f* FindBuiltinVector(int nameID) const;
    template <class T, class Finder>
    PropertySourceKind ResolveFromSheets(int nameID, T& value, const void*& source, Finder find) const;

    const BuiltinShaderValues* m_Builtins;
    const ShaderPropertySheet* m_Local;
    const ShaderPropertySheet* m_Global;
};
}  // namespace Shadrix
