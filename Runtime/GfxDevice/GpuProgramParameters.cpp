// The parameter lists of a program and the per-draw value buffer.
//
// Value buffer layout, per value parameter (global list, then each constant
// buffer's list, each in list order): a matrix takes 68 bytes (the word 16,
// then the column-major matrix); a float 16 bytes (the float, three zero
// words); a vector 16 bytes. Then one GpuTextureBinding per texture
// parameter, then one 8-byte buffer handle per buffer slot.
#include "Runtime/GfxDevice/GpuProgramParameters.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
// The unset ID is -1, whose bits are all set, so the tag test alone would take it for a built-in.
bool IsBuiltinPropertyID(int32_t nameID)
{
    return nameID != FastPropertyName::kNotInitialized &&
           (static_cast<uint32_t>(nameID) & FastPropertyName::kTagMask) != 0;
}

bool IsTrackedSource(PropertySourceKind kind)
{
    return kind == kPropertySourceGlobal || kind == kPropertySourceBuiltin || kind == kPropertySourceDefault;
}

// Notes where a value lands so that it can be found again without walking the parameters. The
// offset counts from bufferStart, not from the start of this program's values: a vector written 32
// bytes into values that begin 64 bytes after bufferStart is tracked at 96.
void Track(DynamicArray<GpuValueTrackingEntry>* list, PropertySourceKind kind, int32_t nameID, const void* source,
           const uint8_t* written, const uint8_t* bufferStart)
{
    if (list == nullptr || !IsTrackedSource(kind))
        return;
    const void* kept = kind == kPropertySourceDefault ? nullptr : source;
    list->push_back({nameID, kept, static_cast<int32_t>(written - bufferStart)});
}

template <class T>
uint8_t* WriteBytes(uint8_t* cursor, const T& value)
{
    // Copied bytewise because entries are packed without padding. After one 68-byte matrix the
    // cursor may be off an 8-byte boundary, so a texture binding or buffer handle cannot be stored
    // through a typed pointer.
    std::memcpy(cursor, &value, sizeof(T));
    return cursor + sizeof(T);
}

// Only the scale is multiplied by uvScale; the offset passes through unchanged. A scale of 2 with
// a uvScale of 0.5 gives 1 in x or y, and the offsets fill z and w.
Vector4f ScaleOffsetOf(const ResolvedTexture& texture)
{
    return Vector4f(texture.scale[0] * texture.uvScale[0], texture.scale[1] * texture.uvScale[1], texture.offset[0],
                    texture.offset[1]);
}

// One value parameter into the buffer; answers the position after it.
uint8_t* WriteValue(const ValueParameter& parameter, const ShaderPropertyResolver& properties, uint8_t* cursor,
                    const uint8_t* bufferStart, GpuValueTracking* tracking)
{
    const void* source = nullptr;
    if (parameter.isMatrix != 0 || parameter.arrayCount > 1)
    {
        Matrix4x4f matrix;
        const PropertySourceKind kind = properties.ResolveMatrix(parameter.nameID, matrix, source);
        // The count word goes in before tracking, so the tracked offset names the matrix itself.
        // With the cursor at 32, the word fills bytes 32 to 35, the tracked offset is 36 and the
        // returned position is 100.
        cursor = WriteBytes(cursor, kGpuValueMatrixWordCount);
        Track(tracking ? &tracking->matrices : nullptr, kind, parameter.nameID, source, cursor, bufferStart);
        return WriteBytes(cursor, matrix);
    }
    if (parameter.GetType() == kShaderParamFloat)
    {
        float value = 0.0f;
        const PropertySourceKind kind = properties.ResolveFloat(parameter.nameID, value, source);
        Track(tracking ? &tracking->floats : nullptr, kind, parameter.nameID, source, cursor, bufferStart);
        return WriteBytes(cursor, Vector4f(value, 0.0f, 0.0f, 0.0f));
    }
    Vector4f value(0.0f, 0.0f, 0.0f, 0.0f);
    const PropertySourceKind kind = properties.ResolveVector(parameter.nameID, value, source);
    Track(tracking ? &tracking->vectors : nullptr, kind, parameter.nameID, source, cursor, bufferStart);
    return WriteBytes(cursor, value);
}
}  // namespace

void PropertyNameSet::Insert(int32_t nameID, int bytes)
{
    if (IsBuiltinPropertyID(nameID))
        return;
    // Contains uses a binary search, so each new name goes in at its sorted place. A repeated name
    // returns before the byte count grows: a name added first as a vector and again as a matrix
    // counts 16 bytes, not 84.
    int32_t* position = std::lower_bound(names.begin(), names.end(), nameID);
    if (position != names.end() && *position == nameID)
        return;
    names.insert(position, nameID);
    byteCount += bytes;
}

bool PropertyNameSet::Contains(int32_t nameID) const
{
    return std::binary_search(names.begin(), names.end(), nameID);
}

// PrepareValues and the Resolve functions only append, so a record used again needs this first.
// Otherwise old offsets remain and textureScaleOffsets no longer lines up with the texture
// parameters.
void GpuValueTracking::Clear()
{
    floats.clear();
    vectors.clear();
    matrices.clear();
    buffers.clear();
    textures.clear();
    textureScaleOffsets.clear();
}

GpuProgramParameters::GpuProgramParameters()
    : m_ValueParams(kMemGfxDeviceId), m_NameIndex(kMemGfxDeviceId), m_TextureParams(kMemGfxDeviceId),
      m_BufferParams(kMemGfxDeviceId), m_ConstantBuffers(kMemGfxDeviceId), m_ImageParams(kMemGfxDeviceId)
{
}

// Any negative index means the global list. Other indices are not checked here, which is why the
// methods adding value and matrix parameters test them first.
ValueParameterArray& GpuProgramParameters::ListFor(int constantBuffer)
{
    if (constantBuffer < 0)
        return m_ValueParams;
    return m_ConstantBuffers[static_cast<size_t>(constantBuffer)].parameters;
}

// The block itself takes no room in the value buffer; only the parameters added to it do. It has
// to be added before a parameter can name its index.
int GpuProgramParameters::AddConstantBuffer(const char* name, int byteSize, int bindIndex)
{
    ConstantBufferInfo info;
    info.nameID = GetPropertyNameIndex(name);
    info.parameters = ValueParameterArray(kMemGfxDeviceId);
    info.byteSize = byteSize;
    info.bindIndex = bindIndex;
    m_ConstantBuffers.push_back(std::move(info));
    m_State = kChanged;
    return static_cast<int>(m_ConstantBuffers.size()) - 1;
}

void GpuProgramParameters::AddValueParameter(int location, int declaredSize, int type, const char* name,
                                             int constantBuffer, PropertyNameSet* names)
{
    if (constantBuffer >= static_cast<int>(m_ConstantBuffers.size()))
    {
        LogError("GpuProgramParameters: a value parameter names a constant buffer the program does not have.");
        return;
    }
    ValueParameter parameter;
    parameter.nameID = GetPropertyNameIndex(name);
    parameter.location = location;
    parameter.declaredSize = declaredSize;
    parameter.columnsOrType = static_cast<uint8_t>(type);
    ListFor(constantBuffer).push_back(parameter);
    m_ValueSize += kGpuValueVectorBytes;
    m_State = kChanged;
    if (names != nullptr)
        names->Insert(parameter.nameID, kGpuValueVectorBytes);
}

void GpuProgramParameters::AddMatrixParameter(int location, int declaredSize, const char* name, int16_t rows,
                                              int16_t columns, int constantBuffer, PropertyNameSet* names)
{
    if (constantBuffer >= static_cast<int>(m_ConstantBuffers.size()))
    {
        LogError("GpuProgramParameters: a matrix parameter names a constant buffer the program does not have.");
        return;
    }
    int constantBufferWord = 0;
    if (constantBuffer >= 0)
    {
        const ConstantBufferInfo& block = m_ConstantBuffers[static_cast<size_t>(constantBuffer)];
        // Holds the name ID in the low bits and the block's size from bit 16 up: ID 5 with 64
        // bytes gives 0x400005. The word stays 0 for the global list.
        constantBufferWord = block.nameID | (block.byteSize << 16);
    }
    // Has to come before the list and the size change, or PrepareValues would also resolve a
    // per-draw matrix as a property.
    if (CheckBuiltinInstanceMatrix(m_BuiltinMatrixParams, name, location, rows, columns, constantBufferWord))
        return;
    ValueParameter parameter;
    parameter.nameID = GetPropertyNameIndex(name);
    parameter.location = location;
    parameter.declaredSize = declaredSize;
    parameter.rows = static_cast<uint8_t>(rows);
    parameter.columnsOrType = static_cast<uint8_t>(columns);
    parameter.isMatrix = 1;
    ListFor(constantBuffer).push_back(parameter);
    m_ValueSize += kGpuValueMatrixBytes;
    m_State = kChanged;
    if (names != nullptr)
        names->Insert(parameter.nameID, kGpuValueMatrixBytes);
}

void GpuProgramParameters::AddTextureParameter(const char* name, int location, int samplerIndex, int dimension,
                                               PropertyNameSet* names)
{
    TextureParameter parameter;
    parameter.nameID = GetPropertyNameIndex(name);
    parameter.location = location;
    parameter.samplerIndex = samplerIndex;
    parameter.dimension = dimension;
    m_TextureParams.push_back(parameter);
    m_ValueSize += kGpuValueTextureBytes;
    m_State = kChanged;
    if (names != nullptr)
        names->Insert(parameter.nameID, kGpuValueTextureBytes);
}

void GpuProgramParameters::AddBufferParameter(int index, const char* name, PropertyNameSet* names, int value)
{
    if (index < 0)
    {
        LogError("GpuProgramParameters: a buffer parameter has a negative binding index.");
        return;
    }
    // Fills the gaps so that a slot's position equals its binding index. Adding index 2 to an
    // empty list makes three slots and 24 bytes; naming index 0 afterwards reuses its slot and
    // adds no bytes.
    while (static_cast<int>(m_BufferParams.size()) <= index)
    {
        BufferParameter gap;
        gap.index = static_cast<int32_t>(m_BufferParams.size());
        m_BufferParams.push_back(gap);
        m_ValueSize += kGpuValueBufferBytes;
    }
    BufferParameter& parameter = m_BufferParams[static_cast<size_t>(index)];
    parameter.nameID = GetPropertyNameIndex(name);
    parameter.index = index;
    parameter.value = value;
    m_State = kChanged;
    if (names != nullptr)
        names->Insert(parameter.nameID, kGpuValueBufferBytes);
}

// Images have no entry in the value buffer or the name index, so neither the size nor the state
// changes.
void GpuProgramParameters::AddImageParameter(const char* name, int unit)
{
    m_ImageParams.push_back({GetPropertyNameIndex(name), unit});
}

// The sorted lists also fix the order in which PrepareValues writes, so offsets from an earlier
// call hold only until a parameter is added and the lists are sorted again. Textures keep the
// order they were added in.
void GpuProgramParameters::MakeReady()
{
    if (m_State == kReady)
        return;
    m_NameIndex.clear();
    const auto byName = [](const auto& a, const auto& b) { return a.nameID < b.nameID; };
    const auto indexList = [&](ValueParameterArray& list, int constantBuffer) {
        // Sorted first, since each index entry records the parameter's final position in its list.
        // Positions and block numbers are kept in 16 bits, with -1 standing for the global list.
        std::sort(list.begin(), list.end(), byName);
        for (size_t i = 0; i < list.size(); ++i)
            m_NameIndex.push_back({list[i].nameID, static_cast<int16_t>(constantBuffer), static_cast<int16_t>(i)});
    };
    indexList(m_ValueParams, -1);
    for (size_t i = 0; i < m_ConstantBuffers.size(); ++i)
        indexList(m_ConstantBuffers[i].parameters, static_cast<int>(i));
    // Brings entries with the same ID from different lists together; std::sort does not fix their
    // order among themselves.
    std::sort(m_NameIndex.begin(), m_NameIndex.end(), byName);
    m_State = kReady;
}

// A returned pointer holds only until the next parameter or constant buffer is added, since
// growing or sorting the lists moves their elements.
const ValueParameter* GpuProgramParameters::FindParameter(int nameID, int* constantBuffer)
{
    MakeReady();
    for (const ParameterIndexEntry& entry : m_NameIndex)
    {
        if (entry.nameID != nameID)
            continue;
        if (constantBuffer != nullptr)
            *constantBuffer = entry.constantBuffer;
        return &ListFor(entry.constantBuffer)[static_cast<size_t>(entry.parameterIndex)];
    }
    return nullptr;
}

// One name may be declared with several dimensions, so both have to match.
const TextureParameter* GpuProgramParameters::FindTextureParameter(int nameID, int dimension) const
{
    for (const TextureParameter& parameter : m_TextureParams)
    {
        if (parameter.nameID == nameID && parameter.dimension == dimension)
            return &parameter;
    }
    return nullptr;
}

uint8_t* GpuProgramParameters::PrepareValues(const ShaderPropertyResolver& properties, uint8_t* buffer,
                                             const uint8_t* bufferStart, GpuValueTracking* tracking,
                                             bool* missingTexture)
{
    MakeReady();
    // The bytes written from here on are those the Add methods counted into m_ValueSize. One
    // matrix, two vectors, one texture and one buffer slot take 68 + 32 + 16 + 8 = 124 bytes, with
    // the texture binding at 100 and the handle at 116.
    uint8_t* cursor = buffer;
    for (const ValueParameter& parameter : m_ValueParams)
        cursor = WriteValue(parameter, properties, cursor, bufferStart, tracking);
    for (const ConstantBufferInfo& block : m_ConstantBuffers)
    {
        for (const ValueParameter& parameter : block.parameters)
            cursor = WriteValue(parameter, properties, cursor, bufferStart, tracking);
    }
    for (const TextureParameter& parameter : m_TextureParams)
    {
        ResolvedTexture texture;
        const PropertySourceKind kind = properties.ResolveTexture(parameter.nameID, parameter.dimension, texture);
        if (tracking != nullptr)
        {
            // Pushed for default textures too, so that positions keep matching the texture
            // parameters.
            tracking->textureScaleOffsets.push_back(ScaleOffsetOf(texture));
            // Unlike Track, this leaves defaults out: they have no environment record to follow.
            if (kind == kPropertySourceGlobal || kind == kPropertySourceBuiltin)
                tracking->textures.push_back(
                    {texture.environment, parameter.dimension, static_cast<int32_t>(cursor - bufferStart)});
            // The flag is raised here but not cleared, so its starting value is up to the caller.
            if (kind == kPropertySourceDefault && missingTexture != nullptr)
                *missingTexture = true;
        }
        cursor = WriteBytes(cursor, texture.binding);
    }
    // Unnamed gap slots are resolved and written as well, which keeps slot i at 8 * i bytes from
    // the first handle.
    for (const BufferParameter& parameter : m_BufferParams)
    {
        uint64_t handle = 0;
        const void* source = nullptr;
        const PropertySourceKind kind = properties.ResolveBuffer(parameter.nameID, handle, source);
        Track(tracking ? &tracking->buffers : nullptr, kind, parameter.nameID, source, cursor, bufferStart);
        cursor = WriteBytes(cursor, handle);
    }
    return cursor;
}

void ResolveFloatValue(GpuValueTracking* tracking, const FloatOrProperty& value, float* out,
                       const uint8_t* bufferStart, const ShaderPropertyResolver& properties)
{
    if (value.nameID == FastPropertyName::kNotInitialized)
    {
        *out = value.value;
        return;
    }
    const void* source = nullptr;
    const PropertySourceKind kind = properties.ResolveFloat(value.nameID, *out, source);
    Track(tracking ? &tracking->floats : nullptr, kind, value.nameID, source, reinterpret_cast<uint8_t*>(out),
          bufferStart);
}

void ResolveColorValue(GpuValueTracking* tracking, const ColorOrProperty& value, float out[4],
                       const uint8_t* bufferStart, const ShaderPropertyResolver& properties)
{
    if (value.vectorNameID == FastPropertyName::kNotInitialized)
    {
        // Without a vector name each component chooses for itself between literal and property,
        // and a property is tracked at its own offset: with out at 32, component 2 is tracked at
        // 40.
        for (int i = 0; i < 4; ++i)
            ResolveFloatValue(tracking, value.components[i], out + i, bufferStart, properties);
        return;
    }
    Vector4f color(0.0f, 0.0f, 0.0f, 0.0f);
    const void* source = nullptr;
    const PropertySourceKind kind = properties.ResolveVector(value.vectorNameID, color, source);
    std::memcpy(out, &color, sizeof(color));
    Track(tracking ? &tracking->vectors : nullptr, kind, value.vectorNameID, source, reinterpret_cast<uint8_t*>(out),
          bufferStart);
}

bool ResolveTextureStage(GpuValueTracking* tracking, int textureNameID, int dimension, GpuTextureBinding* binding,
                         Vector4f* scaleOffset, const uint8_t* bufferStart, const ShaderPropertyResolver& properties)
{
    ResolvedTexture texture;
    const PropertySourceKind kind = properties.ResolveTexture(textureNameID, dimension, texture);
    *binding = texture.binding;
    if (scaleOffset != nullptr)
        *scaleOffset = ScaleOffsetOf(texture);
    if (tracking != nullptr && (kind == kPropertySourceGlobal || kind == kPropertySourceBuiltin))
        tracking->textures.push_back(
            {texture.environment, dimension,
             static_cast<int32_t>(reinterpret_cast<const uint8_t*>(binding) - bufferStart)});
    return kind != kPropertySourceDefault;
}

GpuProgramCreationOutput::~GpuProgramCreationOutput()
{
    if (parameters != nullptr)
        LabelDeleteObject(parameters, kMemGfxDeviceId);
    if (channels != nullptr)
        LabelDeleteObject(channels, kMemGfxDeviceId);
}

// Later calls answer the same object, so several steps of program creation can add to one set of
// parameters. Once a caller has taken it and cleared the pointer, the next call makes a fresh one.
GpuProgramParameters* GpuProgramCreationOutput::CreateParameters()
{
    if (parameters == nullptr)
        parameters = LabelNewObject<GpuProgramParameters>(kMemGfxDeviceId);
    return parameters;
}

VertexChannelMap* GpuProgramCreationOutput::CreateChannels()
{
    if (channels == nullptr)
        channels = LabelNewObject<VertexChannelMap>(kMemGfxDeviceId);
    return channels;
}
