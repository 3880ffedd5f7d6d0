// Fuzz target: the PNG reader of the platform's images (launch images). The
// selector's bit 0 puts the PNG signature in front of the input, so
// mutations reach the chunks. A refused image is empty; an accepted one holds
// exactly width x height RGBA pixels.
#include "Fuzz/FuzzHarness.h"
#include "Platform/HostImage/HostImage.h"

#include <vector>

namespace
{
const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    std::vector<uint8_t> bytes;
    if ((input.selector & 1) != 0)
        bytes.assign(kSignature, kSignature + sizeof(kSignature));
    bytes.insert(bytes.end(), input.bytes, input.bytes + input.size);
    HostImage image;
    if (!DecodePngImage(bytes.data(), bytes.size(), image))
    {
        FuzzCheck(image.rgba.empty() && image.width == 0 && image.height == 0);
        return;
    }
    FuzzCheck(image.width > 0 && image.height > 0 &&
              image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
}
