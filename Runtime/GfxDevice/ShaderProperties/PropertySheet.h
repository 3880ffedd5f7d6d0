// Property sheets (a shader's defaults, a material's live values, the global
// sheet) and the resolution order every shader value follows: the device's
// built-in values for built-in IDs, then the material's sheet, then the
// global sheet, else a default. A texture property is a texture environment
// with three companion vectors ("_ST", "_TexelSize", "_HDR") that programs
// read like any vector, reached through stored slots so drawing never
// searches for their names.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Support/ThreadSharedObject.h"

struct BuiltinShaderValues;
class TexEnvSource;
struct ShaderPassContext;

namespace Shadrix
{
// TexEnvDimension codes.
constexpr int kTexDimNone = 0;
constexpr int kTexDim1D = 1;
constexpr int kTexDim2D = 2;
constexpr int kTexDim3D = 3;
constexpr int kTexDimCube = 4;
constexpr int kTexDimAny = 5;
constexpr int kTexDimCount = 6;
// "NONE", "1D", "2D", "3D", "cubemap", "any".
const char* GetTexEnvDimensionName(int dimension);

// Where a property was found (the resolution functions' source codes).
constexpr int kSourceLocal = 0;
constexpr int kSourceGlobal = 1;
constexpr int kSourceBuiltin = 2;
constexpr int kSourceUnnamed = 3;
constexpr int kSourceDefault = 4;

class PropertySheet;

// Four floats held by a sheet, or an entry of the built-in vector table of
// whichever device is current when read, so a re-created device is never
// written through a stale pointer.
struct VectorSlot
{
    Vector4f* local = nullptr;
    int builtinIndex = -1;

    bool IsSet() const { return local != nullptr || builtinIndex >= 0; }
    // Null for a built-in entry while no device exists.
    Vector4f* Get() const;
};

class TexEnv
{
public:
    TexEnv() = default;
    // Copies the values and joins the source texture's user list; no
    // scale-and-offset output and no sheet.
    TexEnv(const TexEnv& source);
    // A declared default: the name of the default texture and the dimension.
    TexEnv(const char* defaultTextureName, int declaredDimension);
    ~TexEnv();
    TexEnv& operator=(const TexEnv&) = delete;

    // Assigns a device texture and, when given, the texture object behind
    // it; the environment leaves the previous object's user list whenever
    // the object changes, none included.
    void SetTexture(int textureID, int dimension, TexEnvSource* texture, VectorSlot stOut);
    void ClearTexture(VectorSlot stOut) { SetTexture(0, kTexDimNone, nullptr, stOut); }
    void SetTextureID(int textureID, float uvScaleX, float uvScaleY);
    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    void SetMipBias(float value) { mipBias = value; }
    void SetUVScale(float x, float y);
    // Fills `resolvedTexture` with the device's default texture on first use.
    void GetTextureBinding(GpuTextureBinding& binding);
    // (scale.x * uvScale.x, scale.y * uvScale.y, offset.x, offset.y).
    Vector4f GetScaleOffset() const;
    // Binds the texture (null clears the binding) and writes its texel size
    // (1/w, 1/h, w, h) and HDR decode values to the outputs given and to the
    // device's built-in vectors of the slots (-1: none).
    void SetBuiltinTexture(TexEnvSource* texture, Vector4f* texelSizeOut, int texelSizeSlot, Vector4f* hdrOut,
                           int hdrSlot);
    // Leaves the texture's user list; the texture ID stays.
    void DetachTexture();

    int32_t dimension = kTexDimNone;
    int32_t declaredDimension = kTexDimAny;
    int32_t textureID = 0;
    int32_t resolvedTexture = 0;
    TexEnvSource* texture = nullptr;
    int32_t userIndex = 0;
    PropertySheet* sheet = nullptr;
    VectorSlot stOut;
    float uvScale[2] = {1.0f, 1.0f};
    float mipBias = 0.0f;
    float scale[2] = {1.0f, 1.0f};
    float offset[2] = {0.0f, 0.0f};
    int32_t defaultTextureName = -1;

private:
    void JoinTexture(TexEnvSource* newTexture);
};

struct TexEnvEntry
{
    TexEnv* texEnv = nullptr;
    VectorSlot st;
    VectorSlot texelSize;
    VectorSlot hdr;
};

class PropertySheet : public ThreadSharedObject
{
public:
    PropertySheet();
    PropertySheet(const PropertySheet& source);
    // Public: a sheet may also live inside its holder (the pass context).
    ~PropertySheet() override;
    PropertySheet& operator=(const PropertySheet&) = delete;

    void SetFloat(int nameID, float value) { m_Floats[nameID] = value; }
    void SetVector(int nameID, const Vector4f& value) { m_Vectors[nameID] = value; }
    void SetVectorComponent(int nameID, int component, float value);
    void SetMatrix(int nameID, const Matrix4x4f& value) { m_Matrices[nameID] = value; }
    void SetBuffer(int nameID, uint64_t value) { m_Buffers[nameID] = value; }
    TexEnvEntry& GetOrCreateTexEnv(int nameID);
    void SetTexture(int nameID, TexEnvSource* texture);
    void SetTextureWithPlacement(int nameID, TexEnvSource* texture, float scaleX, float scaleY, float offsetX,
                                 float offsetY);
    void SetRawTexture(int nameID, int textureID, int width, int height, float texelWidth, float texelHeight,
                       float uvScaleX, float uvScaleY);
    // A device texture with its placement (ID, dimension, mip bias, UV
    // scale, scale and offset of `values`), for render targets and copies.
    void SetTexEnv(int nameID, const TexEnv& values);
    void SetTextureOffset(int nameID, float x, float y);
    void SetTextureScale(int nameID, float x, float y);
    void SetTextureScaleOffsetComponent(int nameID, int component, float value);
    void MarkColor(int nameID) { m_ColorProperties.insert(nameID); }
    bool IsColor(int nameID) const { return m_ColorProperties.count(nameID) != 0; }
    bool HasProperty(int nameID) const;
    int GetMemorySize() const;
    void UnregisterTextures();
    // Empties every map; environments leave their textures first.
    void Clear();

    const float* FindFloat(int nameID) const { return Find(m_Floats, nameID); }
    const Vector4f* FindVector(int nameID) const { return Find(m_Vectors, nameID); }
    const Matrix4x4f* FindMatrix(int nameID) const { return Find(m_Matrices, nameID); }
    const uint64_t* FindBuffer(int nameID) const { return Find(m_Buffers, nameID); }
    TexEnv* FindTexEnv(int nameID) const;
    const TexEnvEntry* FindTexEnvEntry(int nameID) const { return Find(m_TexEnvs, nameID); }
    bool IsEmpty() const;

    const std::map<int, float>& GetFloats() const { return m_Floats; }
    const std::map<int, Vector4f>& GetVectors() const { return m_Vectors; }
    const std::map<int, Matrix4x4f>& GetMatrices() const { return m_Matrices; }
    const std::map<int, TexEnvEntry>& GetTextures() const { return m_TexEnvs; }

private:
    template <class Map>
    static const typename Map::mapped_type* Find(const Map& map, int nameID)
    {
        auto found = map.find(nameID);
        return found != map.end() ? &found->second : nullptr;
    }
    void EnsureCompanions(int nameID, TexEnvEntry& entry);
    // Assigns the texture (or none) with its companions' texel size and decode values.
    TexEnvEntry& AssignTexture(int nameID, TexEnvSource* texture);
    VectorSlot EnsureCompanion(int nameID, const char* suffix, const Vector4f& initial);
    void UpdateTextureCompanions(TexEnvEntry& entry, TexEnvSource* texture);
    static void WriteScaleOffset(TexEnvEntry& entry);

    std::map<int, float> m_Floats;
    std::map<int, Vector4f> m_Vectors;
    std::map<int, Matrix4x4f> m_Matrices;
    std::map<int, TexEnvEntry> m_TexEnvs;
    std::set<int> m_ColorProperties;
    std::map<int, uint64_t> m_Buffers;
};

// The resolution functions: built-in, local, global, default. `source`
// receives the source code. The values' storage lives as long as the sheet
// or the device table it came from.
const float* ResolveFloatProperty(const PropertySheet* local, const ShaderPassContext& context, int nameID,
                                  int& source);
const Vector4f* ResolveVectorProperty(const PropertySheet* local, const ShaderPassContext& context, int nameID,
                                      int& source);
const Matrix4x4f* ResolveMatrixProperty(const PropertySheet* local, const ShaderPassContext& context, int nameID,
                                        int& source);
const uint64_t* ResolveBufferProperty(const PropertySheet* local, const ShaderPassContext& context, int nameID,
                                      int& source);
// Null only when nothing matches before the default environments exist.
TexEnv* ResolveTexEnv(const PropertySheet* local, const ShaderPassContext& context, int nameID, int dimension,
                      int& source);
TexEnv* FindTexEnv(const PropertySheet* local, const ShaderPassContext& context, int nameID, int& source);
int GetTexEnvDimension(const PropertySheet* local, const ShaderPassContext& context, int nameID);

// The six process-wide default environments, one per dimension code, made
// by the shader globals' start-up and freed at their shutdown.
void CreateDefaultTexEnvs();
void DestroyDefaultTexEnvs();
// Null outside that span.
TexEnv* GetDefaultTexEnv(int dimension);

bool IsTextureDimensionSupported(int dimension);

// Resolves in the shader system's order against explicit tables: the
// built-in values, the local and the global sheet may each be absent.
class PropertyResolver : public ShaderPropertyResolver
{
public:
    PropertyResolver(const BuiltinShaderValues* builtins, const PropertySheet* local, const PropertySheet* global)
        : m_Builtins(builtins), m_Local(local), m_Global(global)
    {}

    PropertySourceKind ResolveFloat(int nameID, float& value, const void*& source) const override;
    PropertySourceKind ResolveVector(int nameID, Vector4f& value, const void*& source) const override;
    PropertySourceKind ResolveMatrix(int nameID, Matrix4x4f& value, const void*& source) const override;
    PropertySourceKind ResolveTexture(int nameID, int dimension, ResolvedTexture& texture) const override;
    PropertySourceKind ResolveBuffer(int nameID, uint64_t& buffer, const void*& source) const override;

private:
    const BuiltinShaderValues* m_Builtins;
    const PropertySheet* m_Local;
    const PropertySheet* m_Global;
};
}  // namespace Shadrix
