// GpuProgramParameters: what a compiled program reads, as the program's
// reflection reported it: value parameters (floats, vectors, matrices) by
// property name and uniform location, textures, buffers and constant
// buffers, plus where it wants the per-draw matrices. Before each draw
// PrepareValues turns the current properties into one packed value buffer
// laid out in the parameters' fixed order, which the device then applies.
#pragma once

#include <cstdint>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector4.h"

struct VertexChannelMap;
class GpuProgramParameters;

// How a value parameter is typed. Floats come from float properties; every
// other kind is read from a vector property, integers and booleans converted
// when the program is applied.
enum ShaderParamType : uint8_t
{
    kShaderParamVector = 0,
    kShaderParamFloat = 1,
    kShaderParamInt = 2,
    kShaderParamBool = 3,
    kShaderParamUInt = 4,
};

// Where a resolved property came from, in the shader system's numbering.
enum PropertySourceKind : int
{
    kPropertySourceLocal = 0,
    kPropertySourceGlobal = 1,
    kPropertySourceBuiltin = 2,
    kPropertySourceUnset = 3,
    kPropertySourceDefault = 4,
};

// Value-buffer sizes of each kind of entry.
constexpr int kGpuValueVectorBytes = 16;
constexpr int kGpuValueMatrixBytes = 68;
constexpr int kGpuValueTextureBytes = 16;
constexpr int kGpuValueBufferBytes = 8;
// The word before a matrix in the value buffer: how many words follow.
constexpr int32_t kGpuValueMatrixWordCount = 16;
// The low bits of a texture binding's last word hold the dimension.
constexpr uint32_t kGpuTextureDimensionMask = 0xF;

struct ValueParameter
{
    int32_t nameID = -1;
    int32_t location = -1;
    int32_t arrayCount = 1;
    // Columns of a vector (0 for the bare name of an array).
    int32_t declaredSize = 0;
    uint8_t rows = 1;
    // Matrices: their columns; vectors: their ShaderParamType.
    uint8_t columnsOrType = 0;
    uint8_t isMatrix = 0;

    ShaderParamType GetType() const { return static_cast<ShaderParamType>(columnsOrType); }
};

struct TextureParameter
{
    int32_t nameID = -1;
    int32_t location = -1;
    int32_t samplerIndex = -1;
    int32_t dimension = 0;
};

struct BufferParameter
{
    int32_t nameID = -1;
    int32_t index = -1;
    int32_t value = -1;
};

// One image a compute-capable program writes: its property and image unit.
struct ImageParameter
{
    int32_t nameID = -1;
    int32_t unit = -1;
};

struct ParameterIndexEntry
{
    int32_t nameID = -1;
    int16_t constantBuffer = -1;
    int16_t parameterIndex = 0;
};

using ValueParameterArray = DynamicArray<ValueParameter>;

struct ConstantBufferInfo
{
    int32_t nameID = -1;
    ValueParameterArray parameters;
    int32_t byteSize = 0;
    // The binding point of the program's block; -1 binds it at its own index.
    int32_t bindIndex = -1;
};

// One texture in the value buffer: 16 bytes.
struct GpuTextureBinding
{
    int64_t textureID = 0;
    float mipBias = 0.0f;
    uint32_t dimensionBits = 0;
};
static_assert(sizeof(GpuTextureBinding) == kGpuValueTextureBytes);

// The property names a shader's programs use, sorted and unique, and the
// value-buffer bytes they take.
struct PropertyNameSet
{
    DynamicArray<int32_t> names;
    int byteCount = 0;

    // Built-in IDs are left out; an unresolved ID (-1) is kept.
    void Insert(int32_t nameID, int bytes);
    bool Contains(int32_t nameID) const;
};

// A texture as the shader system resolved it for one name and dimension.
struct ResolvedTexture
{
    GpuTextureBinding binding;
    float uvScale[2] = {1.0f, 1.0f};
    float scale[2] = {1.0f, 1.0f};
    float offset[2] = {0.0f, 0.0f};
    // The environment record the binding came from; null for a default.
    const void* environment = nullptr;
};

// The property look-ups PrepareValues relies on, in the shader system's
// order: built-in values, the material's sheet, the global sheet, else a
// default (0, zero vector, identity, the dimension's default texture, no
// buffer). `source` is the value's storage, null for defaults.
class ShaderPropertyResolver
{
public:
    virtual ~ShaderPropertyResolver() = default;
    virtual PropertySourceKind ResolveFloat(int nameID, float& value, const void*& source) const = 0;
    virtual PropertySourceKind ResolveVector(int nameID, Vector4f& value, const void*& source) const = 0;
    virtual PropertySourceKind ResolveMatrix(int nameID, Matrix4x4f& value, const void*& source) const = 0;
    virtual PropertySourceKind ResolveTexture(int nameID, int dimension, ResolvedTexture& texture) const = 0;
    virtual PropertySourceKind ResolveBuffer(int nameID, uint64_t& buffer, const void*& source) const = 0;
};

// What PrepareValues noted about values that may change without the
// material changing: those from the global sheet, the built-ins or defaults.
struct GpuValueTrackingEntry
{
    int32_t nameID = -1;
    const void* source = nullptr;
    int32_t offset = 0;
};

struct GpuTextureTrackingEntry
{
    const void* environment = nullptr;
    int32_t dimension = 0;
    int32_t offset = 0;
};

struct GpuValueTracking
{
    DynamicArray<GpuValueTrackingEntry> floats;
    DynamicArray<GpuValueTrackingEntry> vectors;
    DynamicArray<GpuValueTrackingEntry> matrices;
    DynamicArray<GpuValueTrackingEntry> buffers;
    DynamicArray<GpuTextureTrackingEntry> textures;
    // One scale-offset vector per texture parameter, in parameter order.
    DynamicArray<Vector4f> textureScaleOffsets;

    void Clear();
};

// A literal or the property that supplies it (-1: the literal).
struct FloatOrProperty
{
    float value = 0.0f;
    int32_t nameID = -1;
};

struct ColorOrProperty
{
    FloatOrProperty components[4];
    int32_t vectorNameID = -1;
};

class GpuProgramParameters
{
public:
    enum State : int
    {
        kChanged = 1,
        kReady = 2,
    };

    GpuProgramParameters();

    void AddValueParameter(int location, int declaredSize, int type, const char* name, int constantBuffer,
                           PropertyNameSet* names);
    // A per-draw matrix name fills its binding record and adds nothing else.
    void AddMatrixParameter(int location, int declaredSize, const char* name, int16_t rows, int16_t columns,
                            int constantBuffer, PropertyNameSet* names);
    void AddTextureParameter(const char* name, int location, int samplerIndex, int dimension, PropertyNameSet* names);
    void AddBufferParameter(int index, const char* name, PropertyNameSet* names, int value);
    // Appends a uniform block; answers its index for AddValueParameter.
    int AddConstantBuffer(const char* name, int byteSize, int bindIndex = -1);
    void AddImageParameter(const char* name, int unit);

    // Sorts each list by name and builds the name index; nothing when ready.
    void MakeReady();
    // The first index entry with the ID; null when none.
    const ValueParameter* FindParameter(int nameID, int* constantBuffer = nullptr);
    const TextureParameter* FindTextureParameter(int nameID, int dimension) const;

    // Writes the value buffer (layout in the file comment of the .cpp) and
    // answers the end of what was written. The buffer holds GetValueSize()
    // bytes from `buffer`; `bufferStart` is where tracked offsets count from.
    uint8_t* PrepareValues(const ShaderPropertyResolver& properties, uint8_t* buffer, const uint8_t* bufferStart,
                           GpuValueTracking* tracking, bool* missingTexture);

    const ValueParameterArray& GetValueParams() const { return m_ValueParams; }
    const DynamicArray<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const DynamicArray<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const DynamicArray<ConstantBufferInfo>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const DynamicArray<ImageParameter>& GetImageParams() const { return m_ImageParams; }
    const DynamicArray<ParameterIndexEntry>& GetNameIndex() const { return m_NameIndex; }
    const BuiltinMatrixParamIndex* GetBuiltinMatrixParams() const { return m_BuiltinMatrixParams; }
    int GetValueSize() const { return m_ValueSize; }
    State GetState() const { return m_State; }

private:
    ValueParameterArray& ListFor(int constantBuffer);

    ValueParameterArray m_ValueParams;
    DynamicArray<ParameterIndexEntry> m_NameIndex;
    DynamicArray<TextureParameter> m_TextureParams;
    DynamicArray<BufferParameter> m_BufferParams;
    DynamicArray<ConstantBufferInfo> m_ConstantBuffers;
    DynamicArray<ImageParameter> m_ImageParams;
    BuiltinMatrixParamIndex m_BuiltinMatrixParams[kBuiltinInstanceMatrixCount];
    int m_ValueSize = 0;
    State m_State = kChanged;
};

// Recorded fixed-function values: the literal, or the property resolved as
// PrepareValues would; global, built-in and default sources are tracked with
// their offset from `bufferStart`.
void ResolveFloatValue(GpuValueTracking* tracking, const FloatOrProperty& value, float* out,
                       const uint8_t* bufferStart, const ShaderPropertyResolver& properties);
void ResolveColorValue(GpuValueTracking* tracking, const ColorOrProperty& value, float out[4],
                       const uint8_t* bufferStart, const ShaderPropertyResolver& properties);
// False when only the default texture was found.
bool ResolveTextureStage(GpuValueTracking* tracking, int textureNameID, int dimension, GpuTextureBinding* binding,
                         Vector4f* scaleOffset, const uint8_t* bufferStart, const ShaderPropertyResolver& properties);

// What program creation fills: the parameters, the vertex channels feeding
// each input, the property names used, and the shader's name for messages.
// The record owns the parameters and channels it created; a caller keeping
// them takes them out and clears the pointers.
struct GpuProgramCreationOutput
{
    GpuProgramCreationOutput() = default;
    ~GpuProgramCreationOutput();
    GpuProgramCreationOutput(const GpuProgramCreationOutput&) = delete;
    GpuProgramCreationOutput& operator=(const GpuProgramCreationOutput&) = delete;

    GpuProgramParameters* CreateParameters();
    VertexChannelMap* CreateChannels();

    GpuProgramParameters* parameters = nullptr;
    VertexChannelMap* channels = nullptr;
    PropertyNameSet* propertyNames = nullptr;
    const char* shaderName = nullptr;
    // What the program's description declared, when it was parsed: a device
    // that reflects its own parameters takes the blocks' bind indices from it.
    const GpuProgramParameters* declared = nullptr;
};
