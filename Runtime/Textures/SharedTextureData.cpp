/*
 * Allocates and copies the pixel buffers that textures share by reference. Create and Clone go
 * through the engine's labelled allocator, and the constructors then size the buffer as all images
 * plus the format's slack bytes. A clone takes the source's label.
 */
#include "Runtime/Textures/SharedTextureData.h"

#include <cstring>

#include "Runtime/Images/ImageSize.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
constexpr uint8_t kNewPixelFill = 0xCD;
}

SharedTextureData::SharedTextureData(MemLabelIdentifier label, int width, int height, int format, size_t imageSize,
                                     int imageCount, bool hasMipMap, bool fill)
    : ThreadSharedObject(label), m_Data(label), m_Width(width), m_Height(height), m_Format(format),
      m_ImageSize(imageSize), m_ImageCount(imageCount), m_HasMipMap(hasMipMap)
{
    // GetDataSize reads the image size and count set in the initialiser list. Three images of 100
    // bytes give 300 bytes, and the slack is added once, not per image.
    const size_t bytes = GetDataSize() + static_cast<size_t>(GetTextureFormatExtraBytes(format));
    if (fill)
        m_Data.resize_initialized(bytes, kNewPixelFill);
    else
        m_Data.resize_uninitialized(bytes);
}

SharedTextureData::SharedTextureData(MemLabelIdentifier label, const SharedTextureData& source)
    : ThreadSharedObject(label), m_Data(label), m_Width(source.m_Width), m_Height(source.m_Height),
      m_Format(source.m_Format), m_ImageSize(source.m_ImageSize), m_ImageCount(source.m_ImageCount),
      m_HasMipMap(source.m_HasMipMap)
{
    // The whole buffer is copied, slack included, so the clone is as long as its source.
    m_Data.assign(source.m_Data.begin(), source.m_Data.end());
}

SharedTextureData* SharedTextureData::Create(MemLabelIdentifier label, int width, int height, int format,
                                             size_t imageSize, int imageCount, bool hasMipMap, bool fill)
{
    return LabelNewObject<SharedTextureData>(label, label, width, height, format, imageSize, imageCount, hasMipMap,
                                             fill);
}

SharedTextureData* SharedTextureData::Clone(const SharedTextureData& source)
{
    // The first label is for the allocation, the second goes to the constructor.
    return LabelNewObject<SharedTextureData>(source.GetMemoryLabel(), source.GetMemoryLabel(), source);
}
