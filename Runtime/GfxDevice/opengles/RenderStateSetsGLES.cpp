/*
 * Turns state descriptions into shared state objects, each found or created in a map keyed by the
 * raw bytes of its description. Blend, depth and stencil requests first have their enumerations
 * checked, so the GL conversion sees only values inside the tables; raster descriptions are stored
 * as given. The variant methods copy an object's description, change one field and go back through
 * the same lookup, so their results are shared elements too.
 */
#include "Runtime/GfxDevice/opengles/RenderStateSetsGLES.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/opengles/GLEnumTables.h"

namespace
{
template <class Key>
std::array<uint8_t, sizeof(Key)> KeyBytes(const Key& key)
{
    // Copying to a byte array lets one comparison serve all key types, but every byte counts: 0.0f
    // and -0.0f in a raster description give two separate elements.
    std::array<uint8_t, sizeof(Key)> bytes;
    std::memcpy(bytes.data(), &key, sizeof(Key));
    return bytes;
}

template <class Set, class Key, class Make>
const typename Set::mapped_type* FindOrInsert(Set& set, const Key& key, Make make)
{
    auto bytes = KeyBytes(key);
    auto found = set.find(bytes);
    // make() runs only on a miss. Map nodes do not move when others are inserted, so the returned
    // address stays valid as the set grows.
    if (found == set.end())
        found = set.emplace(bytes, make()).first;
    return &found->second;
}

// Descriptions come from materials and scripts; an enumeration outside the
// GL tables would read past them, so it is reported and made harmless.

template <class Field>
void CheckEnumeration(Field& field, int count, Field fallback, const char* what)
{
    // Valid values run from 0 to count - 1. With a count of 9, both 9 and a signed -1 are replaced
    // by the fallback.
    if (static_cast<int>(field) >= 0 && static_cast<int>(field) < count)
        return;
    LogError(FormatString("OpenGL ES: %s %d is not known; %d is used instead.", what, static_cast<int>(field),
                          static_cast<int>(fallback))
                 .c_str());
    field = fallback;
}

GfxBlendStateDesc CheckedBlend(GfxBlendStateDesc desc)
{
    for (uint8_t* factor : {&desc.srcBlend, &desc.dstBlend, &desc.srcBlendAlpha, &desc.dstBlendAlpha})
        CheckEnumeration(*factor, kBlendFactorCount, uint8_t{1}, "blend factor");
    CheckEnumeration(desc.blendOp, kBlendOperationCount, uint8_t{0}, "blend operation");
    CheckEnumeration(desc.blendOpAlpha, kBlendOperationCount, uint8_t{0}, "blend operation");
    // An alpha test function of 0 means no alpha test, so a bad value turns the test off.
    CheckEnumeration(desc.alphaTestFunc, kCompareFunctionCount, int8_t{0}, "alpha test function");
    return desc;
}

GfxStencilStateDesc CheckedStencil(GfxStencilStateDesc desc)
{
    // The loops write through pointers into the by-value parameter, so the caller's description
    // stays untouched.
    for (uint8_t* function : {&desc.stencilFuncFront, &desc.stencilFuncBack})
        CheckEnumeration(*function, kCompareFunctionCount, uint8_t{8}, "stencil function");
    for (uint8_t* operation : {&desc.stencilPassOpFront, &desc.stencilFailOpFront, &desc.stencilZFailOpFront,
                               &desc.stencilPassOpBack, &desc.stencilFailOpBack, &desc.stencilZFailOpBack})
        CheckEnumeration(*operation, kStencilOperationCount, uint8_t{0}, "stencil operation");
    return desc;
}
}  // namespace

const GLBlendStateGLES* RenderStateSetsGLES::GetBlend(const GfxBlendStateDesc& desc)
{
    // Checking comes before the lookup, so a bad description shares the element of its corrected
    // form, and the error is logged on every such request, not just the first.
    const GfxBlendStateDesc checked = CheckedBlend(desc);
    return FindOrInsert(m_Blend, checked, [&] { return ToGLBlendState(checked); });
}

const GLDepthStateGLES* RenderStateSetsGLES::GetDepth(const GfxDepthStateDesc& desc)
{
    GfxDepthStateDesc checked = desc;
    // The fallback is not 0 because 0 would switch the depth test off altogether.
    CheckEnumeration(checked.depthFunc, kCompareFunctionCount, int8_t{4}, "depth function");
    GLDepthStateGLES state;
    // The key is the finished state, not the description, so any nonzero depthWrite becomes 1 and
    // descriptions with 1 and 2 share one element.
    state.depthWrite = checked.depthWrite != 0 ? 1 : 0;
    state.depthFunc = checked.depthFunc;
    state.glFunction = static_cast<uint16_t>(GetGLCompareFunction(checked.depthFunc));
    return FindOrInsert(m_Depth, state, [&] { return state; });
}

const GLDepthStencilStateGLES* RenderStateSetsGLES::GetStencil(const GfxStencilStateDesc& desc)
{
    const GfxStencilStateDesc checked = CheckedStencil(desc);
    return FindOrInsert(m_Stencil, checked, [&] { return ToGLDepthStencilState(checked); });
}

const GfxRasterStateDesc* RenderStateSetsGLES::GetRaster(const GfxRasterStateDesc& desc)
{
    return FindOrInsert(m_Raster, desc, [&] { return desc; });
}

const GLBlendStateGLES* RenderStateSetsGLES::BlendWithWriteMask(const GLBlendStateGLES& blend, uint32_t writeMask)
{
    if (blend.desc.renderTargetWriteMask == writeMask)
        return &blend;
    // The shared element must not be edited, since other holders compare and use it by address;
    // the change is made on a copy.
    GfxBlendStateDesc desc = blend.desc;
    desc.renderTargetWriteMask = writeMask;
    return GetBlend(desc);
}

const GLBlendStateGLES* RenderStateSetsGLES::BlendWithAlphaTest(const GLBlendStateGLES& blend, int alphaTestFunc)
{
    if (blend.desc.alphaTestFunc == alphaTestFunc)
        return &blend;
    GfxBlendStateDesc desc = blend.desc;
    desc.alphaTestFunc = static_cast<int8_t>(alphaTestFunc);
    return GetBlend(desc);
}

const GLDepthStateGLES* RenderStateSetsGLES::DepthWithWrite(const GLDepthStateGLES& depth, bool write)
{
    if ((depth.depthWrite != 0) == write)
        return &depth;
    // A depth object keeps no description, so one is rebuilt from its two engine fields and
    // GetDepth() derives the GL function again.
    GfxDepthStateDesc desc;
    desc.depthWrite = write ? 1 : 0;
    desc.depthFunc = depth.depthFunc;
    return GetDepth(desc);
}

const GLDepthStencilStateGLES* RenderStateSetsGLES::StencilWithWriteMask(const GLDepthStencilStateGLES& stencil,
                                                                         uint8_t writeMask)
{
    if (stencil.desc.writeMask == writeMask)
        return &stencil;
    GfxStencilStateDesc desc = stencil.desc;
    desc.writeMask = writeMask;
    return GetStencil(desc);
}
