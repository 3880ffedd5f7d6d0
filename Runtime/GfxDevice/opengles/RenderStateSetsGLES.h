// RenderStateSetsGLES: the device's blend, depth, stencil and raster state
// objects, one per distinct description for the life of the device, so a
// state object is a stable pointer compared by address. Each set is ordered
// by the bytes of its key, as memcmp orders them.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/Memory/StlAllocator.h"

struct GLDepthStateGLES
{
    uint8_t depthWrite = 0;
    int8_t depthFunc = 0;  // engine compare function; 0 = no depth test
    uint16_t glFunction = 0;
};
static_assert(sizeof(GLDepthStateGLES) == 4);

class RenderStateSetsGLES
{
public:
    // The set element for the description, made on first request.
    const GLBlendStateGLES* GetBlend(const GfxBlendStateDesc& desc);
    const GLDepthStateGLES* GetDepth(const GfxDepthStateDesc& desc);
    const GLDepthStencilStateGLES* GetStencil(const GfxStencilStateDesc& desc);
    const GfxRasterStateDesc* GetRaster(const GfxRasterStateDesc& desc);

    // Variants: the given object when the field already has the value, else
    // the element for its description with that one field replaced.
    const GLBlendStateGLES* BlendWithWriteMask(const GLBlendStateGLES& blend, uint32_t writeMask);
    const GLBlendStateGLES* BlendWithAlphaTest(const GLBlendStateGLES& blend, int alphaTestFunc);
    const GLDepthStateGLES* DepthWithWrite(const GLDepthStateGLES& depth, bool write);
    const GLDepthStencilStateGLES* StencilWithWriteMask(const GLDepthStencilStateGLES& stencil, uint8_t writeMask);

    size_t GetBlendCount() const { return m_Blend.size(); }
    size_t GetDepthCount() const { return m_Depth.size(); }
    size_t GetStencilCount() const { return m_Stencil.size(); }
    size_t GetRasterCount() const { return m_Raster.size(); }

private:
    template <size_t Size>
    struct BytesLess
    {
        bool operator()(const std::array<uint8_t, Size>& a, const std::array<uint8_t, Size>& b) const
        {
            return std::memcmp(a.data(), b.data(), Size) < 0;
        }
    };
    template <class Key, class Value>
    using Set = std::map<std::array<uint8_t, sizeof(Key)>, Value, BytesLess<sizeof(Key)>,
                         stl_allocator<std::pair<const std::array<uint8_t, sizeof(Key)>, Value>, kMemGfxDeviceId>>;

    Set<GfxBlendStateDesc, GLBlendStateGLES> m_Blend;
    Set<GLDepthStateGLES, GLDepthStateGLES> m_Depth;
    Set<GfxStencilStateDesc, GLDepthStencilStateGLES> m_Stencil;
    Set<GfxRasterStateDesc, GfxRasterStateDesc> m_Raster;
};
