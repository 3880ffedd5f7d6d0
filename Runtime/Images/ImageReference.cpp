#include "Runtime/Images/ImageReference.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Images/ImagePixels.h"
#include "Runtime/Images/ImageSize.h"

ImageReference::ImageReference(int width, int height, int rowBytes, int format, void* image)
    : m_Width(width), m_Height(height), m_RowBytes(rowBytes), m_Format(format), m_Image(static_cast<uint8_t*>(image))
{
}

bool ImageReference::IsValidFor(int width, int height) const
{
    if (width <= 0 || height <= 0)
        return true;
    const int64_t bytesPerPixel = GetBytesPerPixel(m_Format);
    return m_Image != nullptr && bytesPerPixel != 0 && m_Width >= width && m_Height >= height &&
           static_cast<int64_t>(m_RowBytes) >= static_cast<int64_t>(width) * bytesPerPixel;
}

ImageBuffer::ImageBuffer(int width, int height, int format)
{
    const size_t bytes = CalculateImageSize(width, height, format);
    if (bytes == 0)
        return;
    m_Storage.resize_initialized(bytes, 0);
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = GetRowBytesFromWidthAndFormat(width, format);
    m_Image = m_Storage.data();
}

ImageBuffer::ImageBuffer(ImageBuffer&& other) noexcept
    : ImageReference(other), m_Storage(std::move(other.m_Storage))
{
    other = ImageBuffer();
}

ImageBuffer& ImageBuffer::operator=(ImageBuffer&& other) noexcept
{
    if (this == &other)
        return *this;
    static_cast<ImageReference&>(*this) = other;
    m_Storage.swap(other.m_Storage);
    static_cast<ImageReference&>(other) = ImageReference();
    other.m_Storage.clear();
    return *this;
}

bool BlitImage(const ImageReference& source, ImageReference& destination)
{
    const int width = std::min(source.GetWidth(), destination.GetWidth());
    const int height = std::min(source.GetHeight(), destination.GetHeight());
    if (!IsConvertiblePixelFormat(source.GetFormat()) || !IsConvertiblePixelFormat(destination.GetFormat()) ||
        !source.IsValidFor(width, height) || !destination.IsValidFor(width, height))
    {
        LogError("BlitImage: cannot convert between these images (compressed or unknown format, or too small); "
                 "nothing copied.");
        return false;
    }
    const bool sameFormat = source.GetFormat() == destination.GetFormat();
    for (int y = 0; y < height; ++y)
    {
        if (sameFormat)
            std::memcpy(destination.GetRowPtr(y), source.GetRowPtr(y),
                        static_cast<size_t>(GetRowBytesFromWidthAndFormat(width, source.GetFormat())));
        else
            ConvertPixelRow(source.GetFormat(), source.GetRowPtr(y), destination.GetFormat(),
                            destination.GetRowPtr(y), width);
    }
    return true;
}
