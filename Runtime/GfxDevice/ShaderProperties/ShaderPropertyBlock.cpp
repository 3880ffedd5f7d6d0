// Property block entries and values: appending, setting with the shape
// check, finding, the colour conversion, the hash and the sheet a device
// applies.
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/TexEnvSource.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"

namespace
{
// Stores shader properties as a list of entries that describe ranges in one shared float array. An
// entry's rows, columns and count tell its kind: 1x1 is a float, 1x4 a vector or colour, 4x4 a
// matrix, and 1x1 with count 2 a texture whose instance ID is kept as raw bits. The Add methods
// append without looking for the name, while the Set methods overwrite the first entry of that
// name, refuse another shape, or append when there is none. FillPropertySheet finally replays the
// entries in order into a property sheet.
constexpr int kVectorColumns = 4;
constexpr int kMatrixRows = 4;
// A texture's two float slots: the instance ID, then nothing.
constexpr int kTextureSlots = 2;
constexpr char kShapeMismatch[] = "The material property is different from already stored property.";

// Colours are held in the active colour space: converted on the way in when it is linear, back
// again in GetColor, and passed through unchanged in gamma.
float ToLinear(float value) { return IsActiveColorSpaceLinear() ? GammaToLinearSpace(value) : value; }
float ToGamma(float value) { return IsActiveColorSpaceLinear() ? LinearToGammaSpace(value) : value; }

bool HasShape(const ShaderPropertyBlock::Entry& entry, int rows, int columns)
{
    return entry.rows == rows && entry.columns == columns;
}

bool IsTexture(const ShaderPropertyBlock::Entry& entry)
{
    // The count alone separates a texture from a float, as both are 1x1.
    return entry.rows == 1 && entry.columns == 1 && entry.count == kTextureSlots;
}

void StoreInstanceID(float* slots, int32_t instanceID)
{
    // Both slots are cleared so that the unused one has a fixed value and equal textures give
    // equal bytes to ComputeHash.
    slots[0] = 0.0f;
    slots[1] = 0.0f;
    // The bits are copied, not converted: a float holds integers exactly only up to 2^24, so
    // 16777217 would come back as 16777216.
    std::memcpy(slots, &instanceID, sizeof(instanceID));
}

int32_t LoadInstanceID(const float* slots)
{
    int32_t instanceID = 0;
    std::memcpy(&instanceID, slots, sizeof(instanceID));
    return instanceID;
}
}  // namespace

ShaderPropertyBlock::ShaderPropertyBlock(MemLabelIdentifier label) : m_Entries(label), m_Values(label) {}

ShaderPropertyBlock::ShaderPropertyBlock(Entry* entries, size_t entryCount, float* values, size_t valueCount)
{
    m_Entries.assign_external(entries, entries + entryCount);
    m_Values.assign_external(values, values + valueCount);
}

void ShaderPropertyBlock::Clear()
{
    m_Entries.clear();
    m_Values.clear();
    m_Hash = 0;
}

void ShaderPropertyBlock::CopyFrom(const ShaderPropertyBlock& other)
{
    // Assigning a list from its own range would read elements while they are being replaced.
    if (&other == this)
        return;
    m_Entries.assign(other.m_Entries.begin(), other.m_Entries.end());
    m_Values.assign(other.m_Values.begin(), other.m_Values.end());
    // The hash depends on the values alone, so it stays valid for the copy.
    m_Hash = other.m_Hash;
}

// The source must not point into m_Values, since growing that array can move it before the copy.
// The returned reference holds until the next append.
ShaderPropertyBlock::Entry& ShaderPropertyBlock::Append(int nameID, int rows, int columns, int count,
                                                        const float* source)
{
    if (m_Entries.size() + 1 > m_Entries.capacity())
        m_Entries.reserve(std::max<size_t>(1, m_Entries.capacity() * 2));
    // An offset stays right when the array moves, where a pointer would not. After a float and a
    // vector, the next entry starts at 5.
    const int32_t offset = static_cast<int32_t>(m_Values.size());
    m_Entries.push_back(Entry{nameID, static_cast<uint8_t>(rows), static_cast<uint8_t>(columns), 0, count, offset});
    const size_t floats = static_cast<size_t>(count * rows * columns);
    // Values grow to exactly what they hold.
    m_Values.reserve(m_Values.size() + floats);
    for (size_t i = 0; i < floats; ++i)
        m_Values.push_back(source[i]);
    return m_Entries.back();
}

void ShaderPropertyBlock::AddFloat(int nameID, float value) { Append(nameID, 1, 1, 1, &value); }

void ShaderPropertyBlock::AddVector(int nameID, const float values[4]) { Append(nameID, 1, kVectorColumns, 1, values); }

void ShaderPropertyBlock::AddColor(int nameID, const ColorRGBAf& color)
{
    // Alpha is coverage rather than colour and stays unconverted.
    const float values[kVectorColumns] = {ToLinear(color.r), ToLinear(color.g), ToLinear(color.b), color.a};
    AddVector(nameID, values);
}

void ShaderPropertyBlock::AddMatrix(int nameID, const Matrix4x4f& matrix)
{
    Append(nameID, kMatrixRows, kVectorColumns, 1, matrix.m_Data);
}

void ShaderPropertyBlock::AddTexture(int nameID, int dimension, int32_t textureInstanceID)
{
    float slots[kTextureSlots];
    StoreInstanceID(slots, textureInstanceID);
    // Append writes a dimension of 0 for every kind, so the texture's own is set on the entry it
    // returns.
    Append(nameID, 1, 1, kTextureSlots, slots).textureDimension = static_cast<uint8_t>(dimension);
}

ShaderPropertyBlock::Entry* ShaderPropertyBlock::FindFirst(int nameID)
{
    for (Entry& entry : m_Entries)
        if (entry.name == nameID)
            return &entry;
    return nullptr;
}

// A null result has two meanings, told apart by the flag: without a mismatch the name is absent
// and the caller may append; with one the stored entry must stay as it is.
float* ShaderPropertyBlock::FindForSet(int nameID, int rows, int columns, int count, bool& mismatch)
{
    mismatch = false;
    Entry* entry = FindFirst(nameID);
    if (entry == nullptr)
        return nullptr;
    if (!HasShape(*entry, rows, columns) || entry->count != count)
    {
        LogError(kShapeMismatch);
        mismatch = true;
        return nullptr;
    }
    return m_Values.data() + entry->offset;
}

void ShaderPropertyBlock::SetFloat(int nameID, float value) { SetComponent(nameID, 1, 0, value); }

void ShaderPropertyBlock::SetComponent(int nameID, int columns, int component, float value)
{
    // Indices reach here from scripts and animation bindings.
    if (component < 0 || component >= columns || columns > kVectorColumns)
    {
        LogError(kShapeMismatch);
        return;
    }
    bool mismatch = false;
    if (float* values = FindForSet(nameID, 1, columns, 1, mismatch))
    {
        values[component] = value;
        return;
    }
    if (mismatch)
        return;
    // A new entry starts with zeros in the other components: setting component 2 of 4 to 0.5
    // stores (0, 0, 0.5, 0).
    float values[kVectorColumns] = {};
    values[component] = value;
    Append(nameID, 1, columns, 1, values);
}

void ShaderPropertyBlock::SetColorComponent(int nameID, int columns, int component, float value)
{
    SetComponent(nameID, columns, component, ToLinear(value));
}

void ShaderPropertyBlock::SetVector(int nameID, const float values[4])
{
    bool mismatch = false;
    if (float* stored = FindForSet(nameID, 1, kVectorColumns, 1, mismatch))
        std::copy(values, values + kVectorColumns, stored);
    else if (!mismatch)
        AddVector(nameID, values);
}

void ShaderPropertyBlock::SetTexture(int nameID, int dimension, int32_t textureInstanceID)
{
    bool mismatch = false;
    if (float* slots = FindForSet(nameID, 1, 1, kTextureSlots, mismatch))
    {
        StoreInstanceID(slots, textureInstanceID);
        // FindForSet checked the first entry of this name, and FindFirst returns that same entry,
        // so it cannot be null here.
        FindFirst(nameID)->textureDimension = static_cast<uint8_t>(dimension);
    }
    else if (!mismatch)
        AddTexture(nameID, dimension, textureInstanceID);
}

// Unlike FindForSet, the search goes on past an entry of the same name but another shape. The
// pointer is into m_Values and may dangle after an append.
const float* ShaderPropertyBlock::Find(int nameID, int rows, int columns) const
{
    for (const Entry& entry : m_Entries)
        if (entry.name == nameID && HasShape(entry, rows, columns))
            return m_Values.data() + entry.offset;
    return nullptr;
}

const Vector4f* ShaderPropertyBlock::FindVector(int nameID) const
{
    static_assert(sizeof(Vector4f) == kVectorColumns * sizeof(float), "a vector entry is four floats");
    return reinterpret_cast<const Vector4f*>(Find(nameID, 1, kVectorColumns));
}

bool ShaderPropertyBlock::GetColor(int nameID, ColorRGBAf& outColor) const
{
    const float* values = Find(nameID, 1, kVectorColumns);
    if (values == nullptr)
        return false;
    // Undoes the conversion of AddColor, with alpha again untouched. A missing colour leaves the
    // output as the caller had it.
    outColor = ColorRGBAf{ToGamma(values[0]), ToGamma(values[1]), ToGamma(values[2]), values[3]};
    return true;
}

int32_t ShaderPropertyBlock::GetTextureInstanceID(int nameID) const
{
    for (const Entry& entry : m_Entries)
        if (entry.name == nameID && IsTexture(entry))
            return LoadInstanceID(m_Values.data() + entry.offset);
    // A stored ID of 0 and a missing texture entry look the same to the caller.
    return 0;
}

uint32_t ShaderPropertyBlock::ComputeHash()
{
    // Only the floats are hashed, not names, shapes or texture dimensions. The setters leave
    // m_Hash alone, so it describes the values as of the last call.
    m_Hash = MurmurHash2(m_Values.data(), m_Values.size() * sizeof(float), kHashSeed);
    return m_Hash;
}

void ShaderPropertyBlock::FillPropertySheet(Shadrix::PropertySheet& sheet, TextureResolver resolveTexture) const
{
    for (const Entry& entry : m_Entries)
    {
        const float* values = m_Values.data() + entry.offset;
        // Textures must be tested first, because they also pass the 1x1 test below and their ID
        // bits would be set as a float.
        if (IsTexture(entry))
        {
            TexEnvSource* texture = resolveTexture != nullptr ? resolveTexture(LoadInstanceID(values)) : nullptr;
            // Without a resolver, or when it finds no texture, the sheet keeps what it had under
            // this name.
            if (texture != nullptr)
                sheet.SetTexture(entry.name, texture);
        }
        else if (HasShape(entry, 1, 1))
            sheet.SetFloat(entry.name, values[0]);
        else if (HasShape(entry, 1, kVectorColumns))
            sheet.SetVector(entry.name, Vector4f(values[0], values[1], values[2], values[3]));
        else if (HasShape(entry, kMatrixRows, kVectorColumns))
        {
            Matrix4x4f matrix;
            // Sixteen floats return in the order AddMatrix took them from m_Data, so nothing is
            // transposed.
            std::copy(values, values + kMatrixRows * kVectorColumns, matrix.m_Data);
            sheet.SetMatrix(entry.name, matrix);
        }
    }
}
