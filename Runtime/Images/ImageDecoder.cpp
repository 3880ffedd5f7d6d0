/*
 * Holds what the codecs share: the byte source, the size check, the failed state and the placing
 * of rows. Setting a source reads the header at once, which reports its size through SetSize or
 * ends in Fail. Only then can the image be read.
 */
#include "Runtime/Images/ImageDecoder.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Images/ImageLoading.h"

size_t ReadMemoryBytes(void* source, uint8_t* buffer, size_t n)
{
    auto* memory = static_cast<ImageMemorySource*>(source);
    const size_t count = std::min(n, static_cast<size_t>(memory->remaining));
    std::memcpy(buffer, memory->data, count);
    memory->data += count;
    memory->remaining -= static_cast<uint32_t>(count);
    return count;
}

ImageDecoder::ImageDecoder(int maxDimension) : m_MaxDimension(std::clamp(maxDimension, 0, kMaxLoadedImageDimension)) {}

void ImageDecoder::SetMemorySource(const uint8_t* data, size_t size)
{
    if (data == nullptr || size > std::numeric_limits<uint32_t>::max())
    {
        Fail();
        return;
    }
    // Only the pointer is kept, so the caller's bytes must stay alive until the image has been
    // read.
    m_Memory.data = data;
    m_Memory.remaining = static_cast<uint32_t>(size);
    SetReader(&m_Memory, ReadMemoryBytes);
}

void ImageDecoder::SetReader(void* user, ReadFunction read)
{
    MOXEL_ASSERT(read != nullptr);
    m_ReadUser = user;
    m_Read = read;
    ReadHeader();
}

void ImageDecoder::Fail()
{
    m_Failed = true;
    m_Width = 0;
    m_Height = 0;
}

void ImageDecoder::SetSize(uint64_t width, uint64_t height)
{
    if (!IsLoadableImageSize(width, height, m_MaxDimension))
    {
        Fail();
        return;
    }
    m_Width = static_cast<int>(width);
    m_Height = static_cast<int>(height);
}

uint8_t* ImageDecoder::DestinationRow(uint8_t* data, int rowBytes, bool flip, int fileRow) const
{
    // With a height of 4 and flip, file row 0 goes to row 3 and file row 3 to row 0.
    const int row = flip ? m_Height - 1 - fileRow : fileRow;
    return data + static_cast<ptrdiff_t>(row) * rowBytes;
}
