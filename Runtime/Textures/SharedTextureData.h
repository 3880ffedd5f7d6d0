// SharedTextureData: the CPU copy of a texture's pixels, shared by
// reference between the texture and the device uploads that still read it.
// The buffer holds imageCount images of imageSize bytes each (one level, or
// the whole mip chain from level 0), followed by the format's slack bytes.
// Writers copy it first when anyone else holds a reference.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Support/ThreadSharedObject.h"

class SharedTextureData : public ThreadSharedObject
{
public:
    // With `fill` the pixels start as the byte 0xCD, else uninitialised.
    SharedTextureData(MemLabelIdentifier label, int width, int height, int format, size_t imageSize, int imageCount,
                      bool hasMipMap, bool fill);
    // A private copy of the source's pixels and fields.
    SharedTextureData(MemLabelIdentifier label, const SharedTextureData& source);

    static SharedTextureData* Create(MemLabelIdentifier label, int width, int height, int format, size_t imageSize,
                                     int imageCount, bool hasMipMap, bool fill);
    static SharedTextureData* Clone(const SharedTextureData& source);

    uint8_t* GetData() { return m_Data.data(); }
    const uint8_t* GetData() const { return m_Data.data(); }
    // The pixels without the slack.
    size_t GetDataSize() const { return m_ImageSize * static_cast<size_t>(m_ImageCount); }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetFormat() const { return m_Format; }
    size_t GetImageSize() const { return m_ImageSize; }
    int GetImageCount() const { return m_ImageCount; }
    bool HasMipMap() const { return m_HasMipMap; }

protected:
    ~SharedTextureData() override = default;

private:
    DynamicArray<uint8_t> m_Data;
    int m_Width;
    int m_Height;
    int m_Format;
    size_t m_ImageSize;
    int m_ImageCount;
    bool m_HasMipMap;
};
