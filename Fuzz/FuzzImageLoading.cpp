// Fuzz target: PNG and JPEG loading. The selector's low bit picks which
// first byte the input gets (0x89 PNG, 0xFF JPEG), so both decoders see
// every input. Whatever the bytes, the result is a readable RGBA32 image:
// the decoded one or the 8x8 placeholder.
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Textures/Image/ImageLoading.h"
#include "Runtime/Textures/Image/TextureFormat.h"

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    std::vector<uint8_t> bytes(input.bytes, input.bytes + input.size);
    if (!bytes.empty())
        bytes[0] = (input.selector & 1) != 0 ? 0x89 : 0xFF;
    ImageBuffer image;
    const bool decoded = LoadImageFromMemory(bytes.data(), bytes.size(), image);
    FuzzCheck(image.GetFormat() == kTexFormatRGBA32 && image.GetImageData() != nullptr);
    FuzzCheck(image.GetWidth() > 0 && image.GetHeight() > 0 && image.GetWidth() <= kMaxLoadedImageDimension &&
              image.GetHeight() <= kMaxLoadedImageDimension);
    if (!decoded)
        FuzzCheck(image.GetWidth() == kPlaceholderImageSize && image.GetHeight() == kPlaceholderImageSize);
    // Every pixel is there to read.
    volatile uint8_t last = image.GetRowPtr(image.GetHeight() - 1)[image.GetWidth() * 4 - 1];
    (void)last;
}
