/*
 * Looks up shader values by property ID across the device's built-in values, a local sheet and a
 * global sheet, and reports which of them supplied the value. Each resolve method first writes a
 * default into its output, then overwrites it if a source has the property. Floats, vectors and
 * matrices try the built-ins before the sheets, textures try the sheets first, and buffers use the
 * sheets alone. The source pointers handed back point into the sheets or the built-in values, so
 * they last only as long as the entry they refer to.
 */
#include "Runtime/Shaders/Properties/ShaderPropertySheet.h"

#include "Runtime/GfxDevice/BuiltinShaderValues.h"

namespace Shadrix
{
namespace
{
// The top two bits of an ID tell its kind and the low 30 its index: 0x40000005 splits into tag
// 0x40000000 and index 5. The unset ID -1 has every bit set and so carries a tag too, which is why
// the lookups test for it separately.
constexpr uint32_t kBuiltinTagMask = 0xC0000000u;
constexpr uint32_t kBuiltinIndexMask = 0x3FFFFFFFu;
constexpr int kUnsetID = -1;

uint32_t TagOf(int nameID) { return static_cast<uint32_t>(nameID) & kBuiltinTagMask; }
int BuiltinIndex(int nameID) { return static_cast<int>(static_cast<uint32_t>(nameID) & kBuiltinIndexMask); }
}  // namespace

void TexEnv::GetTextureBinding(GpuTextureBinding& binding) const
{
    // Only the binding gets the 2D substitute; the environment's own dimension stays as it was.
    const int bound = dimension == kTexDimNone || dimension == kTexDimAny ? kTexDim2D : dimension;
    binding.textureID = textureID;
    binding.mipBias = mipBias;
    binding.dimensionBits = static_cast<uint32_t>(bound) & kGpuTextureDimensionMask;
}

Vector4f TexEnv::GetScaleOffset() const
{
    // The UV scale applies to the scale but not to the offset: scale 2 with UV scale 0.5 gives 1,
    // while an offset of 0.25 stays 0.25.
    return Vector4f(scale[0] * uvScale[0], scale[1] * uvScale[1], offset[0], offset[1]);
}

bool ShaderPropertySheet::IsEmpty() const
{
    return m_Floats.empty() && m_Vectors.empty() && m_Matrices.empty() && m_Textures.empty() && m_Buffers.empty();
}

// The environment is taken whole from one sheet; a local entry hides the global one entirely, and
// nothing is merged.
const TexEnv* FindTexEnv(int nameID, const ShaderPropertySheet* local, const ShaderPropertySheet* global)
{
    if (local != nullptr)
        if (const TexEnv* env = local->FindTexEnv(nameID))
            return env;
    return global != nullptr ? global->FindTexEnv(nameID) : nullptr;
}

// Leaves value untouched when neither sheet has the property, so the caller must store the default
// in it beforehand. The source then is null, and the result tells an ID that was never set from
// one that simply has no value.
template <class T, class Finder>
PropertySourceKind PropertyResolver::ResolveFromSheets(int nameID, T& value, const void*& source, Finder find) const
{
    const ShaderPropertySheet* sheets[2] = {m_Local, m_Global};
    const PropertySourceKind kinds[2] = {kPropertySourceLocal, kPropertySourceGlobal};
    for (int i = 0; i < 2; ++i)
    {
        if (sheets[i] == nullptr)
            continue;
        if (const T* found = find(*sheets[i]))
        {
            value = *found;
            source = found;
            return kinds[i];
        }
    }
    source = nullptr;
    return nameID == kUnsetID ? kPropertySourceUnset : kPropertySourceDefault;
}

// An index beyond the built-in range also gives null, so such an ID falls through to the sheets
// instead of reading past the array.
const Vector4f* PropertyResolver::FindBuiltinVector(int nameID) const
{
    if (nameID == kUnsetID || m_Builtins == nullptr ||
        TagOf(nameID) != static_cast<uint32_t>(kBuiltinVectorPropertyTag) || BuiltinIndex(nameID) >= kBuiltinVectorCount)
        return nullptr;
    return &m_Builtins->vectors[BuiltinIndex(nameID)];
}

PropertySourceKind PropertyResolver::ResolveFloat(int nameID, float& value, const void*& source) const
{
    value = 0.0f;
    // A float property with a built-in vector's ID reads that vector's x. Since this is tested
    // first, a sheet entry under the same ID has no effect.
    if (const Vector4f* builtin = FindBuiltinVector(nameID))
    {
        source = &builtin->x;
        value = builtin->x;
        return kPropertySourceBuiltin;
    }
    return ResolveFromSheets(nameID, value, source,
                             [nameID](const ShaderPropertySheet& sheet) { return sheet.FindFloat(nameID); });
}

PropertySourceKind PropertyResolver::ResolveVector(int nameID, Vector4f& value, const void*& source) const
{
    value = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    if (const Vector4f* builtin = FindBuiltinVector(nameID))
    {
        source = builtin;
        value = *builtin;
        return kPropertySourceBuiltin;
    }
    return ResolveFromSheets(nameID, value, source,
                             [nameID](const ShaderPropertySheet& sheet) { return sheet.FindVector(nameID); });
}

PropertySourceKind PropertyResolver::ResolveMatrix(int nameID, Matrix4x4f& value, const void*& source) const
{
    // A matrix found nowhere resolves to identity rather than zero.
    value.SetIdentity();
    if (nameID != kUnsetID && m_Builtins != nullptr && TagOf(nameID) == static_cast<uint32_t>(kBuiltinMatrixPropertyTag) &&
        BuiltinIndex(nameID) < kBuiltinMatrixCount)
    {
        source = &m_Builtins->matrices[BuiltinIndex(nameID)];
        value = m_Builtins->matrices[BuiltinIndex(nameID)];
        return kPropertySourceBuiltin;
    }
    return ResolveFromSheets(nameID, value, source,
                             [nameID](const ShaderPropertySheet& sheet) { return sheet.FindMatrix(nameID); });
}

PropertySourceKind PropertyResolver::ResolveTexture(int nameID, int dimension, ResolvedTexture& texture) const
{
    texture = ResolvedTexture();
    TexEnv env;
    // The requested dimension goes in before the lookup, so a texture found nowhere still binds ID
    // 0 with the dimension the shader asked for.
    env.dimension = dimension;
    const void* source = nullptr;
    PropertySourceKind kind = ResolveFromSheets(
        nameID, env, source, [nameID](const ShaderPropertySheet& sheet) { return sheet.FindTexEnv(nameID); });
    // A null source means both sheets missed. Unlike the other kinds, a texture in a sheet
    // therefore wins over the built-in one with the same ID.
    if (source == nullptr && nameID != kUnsetID && m_Builtins != nullptr &&
        TagOf(nameID) == static_cast<uint32_t>(kBuiltinTexturePropertyTag) && BuiltinIndex(nameID) < kBuiltinTextureCount)
    {
        // A built-in supplies only the texture ID, dimension and mip bias; the scales stay 1 and
        // the offset 0 from the fresh environment.
        const BuiltinTexEnv& builtin = m_Builtins->textures[BuiltinIndex(nameID)];
        env.textureID = builtin.textureID;
        env.dimension = builtin.dimension;
        env.mipBias = builtin.mipBias;
        source = &builtin;
        kind = kPropertySourceBuiltin;
    }
    env.GetTextureBinding(texture.binding);
    texture.uvScale[0] = env.uvScale[0];
    texture.uvScale[1] = env.uvScale[1];
    texture.scale[0] = env.scale[0];
    texture.scale[1] = env.scale[1];
    texture.offset[0] = env.offset[0];
    texture.offset[1] = env.offset[1];
    // What this points at depends on the returned kind: a BuiltinTexEnv for a built-in, a sheet's
    // TexEnv for local or global, null otherwise.
    texture.environment = source;
    return kind;
}

PropertySourceKind PropertyResolver::ResolveBuffer(int nameID, uint64_t& buffer, const void*& source) const
{
    buffer = 0;
    return ResolveFromSheets(nameID, buffer, source,
                             [nameID](const ShaderPropertySheet& sheet) { return sheet.FindBuffer(nameID); });
}
}  // namespace Shadrix
