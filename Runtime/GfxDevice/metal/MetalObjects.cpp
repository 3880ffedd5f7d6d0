/*
 * Fills in a 2D texture descriptor, leaving the type, depth, array length and sample count at
 * their defaults.
 */
#include "Runtime/GfxDevice/metal/MetalObjects.h"

#include <algorithm>
#include <bit>

MetalTextureDescriptor MetalTextureDescriptor::Texture2D(uint32_t pixelFormat, uint32_t width, uint32_t height,
                                                         bool mipmapped)
{
    MetalTextureDescriptor descriptor;
    descriptor.pixelFormat = pixelFormat;
    descriptor.width = width;
    descriptor.height = height;
    // A 256 x 64 texture gets bit_width(256) = 9 levels, 256 down to 1; the 1u keeps a 0 x 0
    // request at one level.
    descriptor.mipmapLevelCount = mipmapped ? static_cast<uint32_t>(std::bit_width(std::max({width, height, 1u}))) : 1;
    return descriptor;
}
