// Fuzz target: PNG and JPEG loading into a texture, as Texture2D.LoadImage
// does it. The selector's low bit picks which first byte the input gets
// (0x89 PNG, 0xFF JPEG), so both decoders see every input; its next three
// bits pick the device's largest texture (none, or 16 to 1024 pixels); the
// bit after them asks for a DXT5 result on a device with DXT.
// Whatever the bytes, the texture ends up holding an image no larger than
// that: the decoded one, or the 8x8 RGB24 error image when the load answers
// that the bytes did not decode; sampling it works.
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Textures/Texture.h"

void FuzzSetUp() { StartRuntime(); }

void FuzzOneInput(const FuzzInput& input)
{
    std::vector<uint8_t> bytes(input.bytes, input.bytes + input.size);
    if (!bytes.empty())
        bytes[0] = (input.selector & 1) != 0 ? 0x89 : 0xFF;
    const int sizeChoice = (input.selector >> 1) & 7;
    const int maxTextureSize = sizeChoice == 0 ? 0 : 8 << sizeChoice;
    GetDeviceCaps().maxTextureSize = maxTextureSize;
    const int limit = maxTextureSize > 0 ? maxTextureSize : kMaxLoadedImageDimension;
    const bool compress = ((input.selector >> 4) & 1) != 0;
    GetDeviceCaps().hasS3TC = compress;

    Texture2D texture(kMemTextureId, kCreateAndRegister);
    const bool decoded = texture.LoadImage(bytes.data(), bytes.size(), compress ? Texture2D::kLoadCompressed : 0);
    FuzzCheck(texture.GetImageData(0) != nullptr);
    if (!decoded)
        FuzzCheck(texture.GetDataWidth() == 8 && texture.GetDataHeight() == 8 &&
                  texture.GetTextureFormat() == kTexFormatRGB24);
    FuzzCheck(texture.GetDataWidth() > 0 && texture.GetDataHeight() > 0);
    FuzzCheck(texture.GetDataWidth() <= limit && texture.GetDataHeight() <= limit);
    const int format = texture.GetTextureFormat();
    FuzzCheck(format == kTexFormatRGB24 || format == kTexFormatARGB32 || (compress && format == kTexFormatDXT5));
    const ColorRGBAf corner = texture.GetPixelBilinear(0, 1.0f, 1.0f);
    FuzzCheck(corner.a >= 0.0f && corner.a <= 1.0f);
    // The engine runs this before it destroys an object; it releases the pixels.
    texture.CleanupBeforeDestroy();
}
