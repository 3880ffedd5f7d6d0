// A Texture2D's stored fields written by hand, so tests and fuzz seeds can
// make files whose fields disagree with the data, or an older layout without
// the usage format and colour space (withUsageAndColorSpace false).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/Texture.h"

struct StoredTexture2D
{
    static const char* GetTypeString() { return "Texture2D"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(width, "m_Width");
        transfer.Transfer(height, "m_Height");
        transfer.Transfer(imageSize, "m_CompleteImageSize");
        transfer.Transfer(format, "m_TextureFormat");
        transfer.Transfer(mipMap, "m_MipMap");
        transfer.Transfer(readable, "m_IsReadable");
        transfer.Transfer(readAllowed, "m_ReadAllowed");
        transfer.Align();
        transfer.Transfer(imageCount, "m_ImageCount");
        transfer.Transfer(dimension, "m_TextureDimension");
        transfer.Transfer(settings, "m_TextureSettings");
        if (withUsageAndColorSpace)
        {
            transfer.Transfer(lightmapFormat, "m_LightmapFormat");
            transfer.Transfer(colorSpace, "m_ColorSpace");
        }
        transfer.TransferTypeless(&storedBytes, "image data");
        transfer.TransferTypelessData(static_cast<int32_t>(pixels.size()), pixels.data());
    }

    std::string name = "Boards";
    int32_t width = 4, height = 4, imageSize = 64, format = kTexFormatRGBA32;
    bool mipMap = false, readable = true, readAllowed = true;
    int32_t imageCount = 1, dimension = 2;
    GLTextureSettings settings;
    bool withUsageAndColorSpace = true;
    int32_t lightmapFormat = 0, colorSpace = 1;
    int32_t storedBytes = 64;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(64, 0x5A);
};
