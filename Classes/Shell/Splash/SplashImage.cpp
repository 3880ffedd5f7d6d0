/*
 * Turns a PNG file into tightly packed RGBA pixels and reverses row order for consumers that start
 * at the bottom. Loading reads the file within a size limit, decodes it and copies the pixels out,
 * so the result does not depend on the decoder's object.
 */
#include "Classes/Shell/Splash/SplashImage.h"

#include <algorithm>
#include <cstring>

#include "Platform/Host/BoundedFileRead.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
// A full-screen launch image of the largest tablet, stored without compression.
constexpr size_t kMaxSplashImageBytes = size_t{32} << 20;
}  // namespace

bool LoadSplashImage(const std::string& path, SplashImage& image)
{
    // Cleared before the first check, so each failure leaves an empty image.
    image = SplashImage();
    std::vector<uint8_t> bytes;
    if (!ReadFileUpTo(path, kMaxSplashImageBytes, bytes))
    {
        LogError(FormatString("PNG: '%s' cannot be opened.", path.c_str()).c_str());
        return false;
    }
    Image decoded;
    // The copy below assumes four bytes per pixel, so another format counts as a failed decode.
    if (!DecodePNGImage(bytes.data(), bytes.size(), decoded) || decoded.GetFormat() != kTexFormatRGBA32)
    {
        LogError(FormatString("PNG: '%s' could not be decoded.", path.c_str()).c_str());
        return false;
    }
    image.width = decoded.GetWidth();
    image.height = decoded.GetHeight();
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    image.rgba.resize(rowBytes * static_cast<size_t>(image.height));
    // Copying by row drops any padding the decoder keeps between rows.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + rowBytes * static_cast<size_t>(y), decoded.GetRowPtr(y), rowBytes);
    return true;
}

// Works on a copy: with three rows, row 0 lands in row 2 and row 1 stays.
std::vector<uint8_t> SplashRowsBottomFirst(const SplashImage& image)
{
    const size_t stride = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> rows(image.rgba.size());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&image.rgba[stride * static_cast<size_t>(y)], stride,
                    &rows[stride * static_cast<size_t>(image.height - 1 - y)]);
    return rows;
}
