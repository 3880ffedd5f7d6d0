// Property block values, their shape check and their hash.
#include "Runtime/Shaders/Properties/ShaderPropertyBlock.h"

#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"

namespace
{
// The column count doubles as the property's type: 1 is a float, 4 a vector or colour.
constexpr int kFloatColumns = 1;
constexpr int kVectorColumns = 4;
constexpr char kShapeMismatch[] = "The material property is different from already stored property.";

// FNV-1a over the bytes, folded in.
uint32_t HashBytes(uint32_t hash, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}
}  // namespace

ShaderPropertyBlock::ShaderPropertyBlock(MemLabelIdentifier label) : m_Descriptions(label), m_Values(label) {}

void ShaderPropertyBlock::Clear()
{
    m_Descriptions.clear();
    m_Values.clear();
    m_Sheet.Clear();
    // Clearing is the one change that brings the hash up to date itself; the setters leave it
    // until ComputeHash runs.
    m_Hash = kEmptyHash;
}

void ShaderPropertyBlock::CopyFrom(const ShaderPropertyBlock& other)
{
    if (&other == this)
        return;
    m_Descriptions.assign(other.m_Descriptions.begin(), other.m_Descriptions.end());
    m_Values.assign(other.m_Values.begin(), other.m_Values.end());
    // The sheet mirrors the values, so it is rebuilt from them.
    m_Sheet.Clear();
    for (const Description& description : m_Descriptions)
        UpdateSheet(description);
    // Taken over as it stands, so it is only as current as the other block's last ComputeHash.
    m_Hash = other.m_Hash;
}

const ShaderPropertyBlock::Description* ShaderPropertyBlock::Find(int nameID) const
{
    for (const Description& description : m_Descriptions)
    {
        if (description.nameID == nameID)
            return &description;
    }
    return nullptr;
}

// The returned pointer is good only until the next property is added, because growing m_Values may
// move the array. Properties are packed in the order they were first set: a float and then a
// vector get offsets 0 and 1, and five floats in all.
float* ShaderPropertyBlock::FindOrAdd(int nameID, int columns)
{
    if (const Description* found = Find(nameID))
    {
        if (found->columns != columns)
        {
            LogError(kShapeMismatch);
            return nullptr;
        }
        return m_Values.data() + found->offset;
    }
    const uint32_t offset = static_cast<uint32_t>(m_Values.size());
    m_Descriptions.push_back(Description{nameID, columns, offset});
    m_Values.resize_initialized(m_Values.size() + static_cast<size_t>(columns), 0.0f);
    return m_Values.data() + offset;
}

// Any column count other than 1 is read as four floats, so an entry must have 1 or 4 columns or
// this reads past its values.
void ShaderPropertyBlock::UpdateSheet(const Description& description)
{
    const float* values = m_Values.data() + description.offset;
    if (description.columns == kFloatColumns)
        m_Sheet.SetFloat(description.nameID, values[0]);
    else
        m_Sheet.SetVector(description.nameID, Vector4f(values[0], values[1], values[2], values[3]));
}

void ShaderPropertyBlock::SetFloat(int nameID, float value)
{
    if (float* slot = FindOrAdd(nameID, kFloatColumns))
    {
        *slot = value;
        // Find can't return null here, because FindOrAdd has just found or added the name.
        UpdateSheet(*Find(nameID));
    }
}

void ShaderPropertyBlock::SetVectorComponent(int nameID, int columns, int component, float value)
{
    MOXEL_ASSERT(columns == kVectorColumns && component >= 0 && component < columns);
    if (float* slot = FindOrAdd(nameID, columns))
    {
        slot[component] = value;
        // The sheet receives the whole vector each time, not one component. Setting component 2 of
        // a new property to 0.5 gives it (0, 0, 0.5, 0).
        UpdateSheet(*Find(nameID));
    }
}

void ShaderPropertyBlock::SetColorComponent(int nameID, int columns, int component, float value)
{
    // Conversion happens as the value is set, so the float array, the sheet and the hash all work
    // on the converted value.
    SetVectorComponent(nameID, columns, component, IsActiveColorSpaceLinear() ? GammaToLinearSpace(value) : value);
}

const float* ShaderPropertyBlock::FindFloat(int nameID) const
{
    const Description* found = Find(nameID);
    return found != nullptr && found->columns == kFloatColumns ? m_Values.data() + found->offset : nullptr;
}

const Vector4f* ShaderPropertyBlock::FindVector(int nameID) const
{
    const Description* found = Find(nameID);
    if (found == nullptr || found->columns != kVectorColumns)
        return nullptr;
    // The description settles presence and shape, but the pointer comes from the sheet, which
    // holds a real Vector4f where the block has only loose floats. This works because each setter
    // updates the sheet along with the array.
    return m_Sheet.FindVector(nameID);
}

bool ShaderPropertyBlock::GetColor(int nameID, ColorRGBAf& outColor) const
{
    const Vector4f* value = FindVector(nameID);
    if (value == nullptr)
        return false;
    outColor = ColorRGBAf{value->x, value->y, value->z, value->w};
    // Every component was converted on the way in, alpha included.
    if (IsActiveColorSpaceLinear())
    {
        outColor.r = LinearToGammaSpace(outColor.r);
        outColor.g = LinearToGammaSpace(outColor.g);
        outColor.b = LinearToGammaSpace(outColor.b);
        outColor.a = LinearToGammaSpace(outColor.a);
    }
    return true;
}

// Call this after the last change and before the hash is compared. Entries are hashed in the order
// they were added, so two blocks with equal values set in a different order can hash differently.
void ShaderPropertyBlock::ComputeHash()
{
    if (IsEmpty())
    {
        m_Hash = kEmptyHash;
        return;
    }
    uint32_t hash = 2166136261u;
    // Hashing the raw bytes relies on Description having no padding, whose contents would be
    // undefined; its three four-byte fields leave none.
    hash = HashBytes(hash, m_Descriptions.data(), m_Descriptions.size() * sizeof(Description));
    hash = HashBytes(hash, m_Values.data(), m_Values.size() * sizeof(float));
    // Zero is reserved for the empty block, so a computed hash that happens to be 0 becomes 1.
    m_Hash = hash == kEmptyHash ? 1u : hash;
}
