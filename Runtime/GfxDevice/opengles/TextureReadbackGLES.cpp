/*
 * Brings pixels of the draw framebuffer back into a CPU image or across into a GL texture. Both
 * entry points first point the read binding at the draw framebuffer and put the old binding back
 * at the end, so callers see no change there. ReadPixelsInto checks the destination, then either
 * lets GL write straight into the image or reads into a temporary buffer and has a blit convert
 * and place the pixels.
 */
#include "Runtime/GfxDevice/opengles/TextureReadbackGLES.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/TextureFormatGLES.h"
#include "Runtime/GfxDevice/opengles/TextureStorageGLES.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Images/ImageReference.h"

namespace
{
bool IsFloatReadFormat(int format)
{
    return format == kTexFormatRGBAFloat || format == kTexFormatRGBAFloatUnnamed || format == kTexFormatRGBAHalf;
}

// The sums are 64-bit so a large offset plus a size cannot wrap around and pass. A 4 pixel wide
// rectangle at destX 6 ends at 10 and is refused by an 8 pixel wide image. The last test also
// refuses a row stride shorter than the image's own pixels.
bool FitsImage(const ImageReference& image, int width, int height, int destX, int destY)
{
    if (width <= 0 || height <= 0 || destX < 0 || destY < 0 || image.GetImageData() == nullptr)
        return false;
    const int64_t right = static_cast<int64_t>(destX) + width;
    const int64_t top = static_cast<int64_t>(destY) + height;
    const int64_t rowBytes = static_cast<int64_t>(image.GetWidth()) * GetReadbackBytesPerPixel(image.GetFormat());
    return right <= image.GetWidth() && top <= image.GetHeight() && image.GetRowBytes() >= rowBytes;
}

// Binds the draw framebuffer for reading too; answers the read binding to restore.
uint32_t ReadFromDrawFramebuffer(GLDispatchGLES& dispatch)
{
    const uint32_t previous = dispatch.GetFramebufferBinding(kGLReadFramebuffer);
    dispatch.BindFramebuffer(kGLReadFramebuffer, dispatch.GetFramebufferBinding(kGLDrawFramebuffer));
    return previous;
}
}  // namespace

int GetReadbackBytesPerPixel(int format)
{
    // The 0 of the default case doubles as "cannot be read into", which ReadPixelsInto tests
    // before it touches GL.
    switch (format)
    {
        case kTexFormatAlpha8: return 1;
        case kTexFormatRGB24: return 3;
        case kTexFormatRGBA32: case kTexFormatARGB32: return 4;
        case kTexFormatRGBAFloat: case kTexFormatRGBAFloatUnnamed: return 16;
        case kTexFormatRGB565: return 2;
        case kTexFormatRGBAHalf: return 8;
        default: return 0;
    }
}

bool ReadPixelsInto(GLDispatchGLES& dispatch, ImageReference& image, int x, int y, int width, int height, int destX,
                    int destY)
{
    const int format = image.GetFormat();
    const int bytesPerPixel = GetReadbackBytesPerPixel(format);
    if (bytesPerPixel == 0)
        return false;
    if (!FitsImage(image, width, height, destX, destY))
    {
        LogError("ReadPixels: the destination image cannot hold the rectangle read back; nothing read.");
        return false;
    }
    const uint32_t previousRead = ReadFromDrawFramebuffer(dispatch);
    // Rows are written without padding. Five RGB24 pixels take 15 bytes; under GL's default
    // alignment of 4 each row would advance 16 and drift from the size computed here.
    dispatch.gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint preferredFormat = 0;
    GLint preferredType = 0;
    // The preferred format and type depend on the framebuffer bound for reading, so they are
    // queried after the rebind above.
    dispatch.gl.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &preferredFormat);
    dispatch.gl.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &preferredType);
    const uint32_t halfType = dispatch.GetCaps().gles.halfFloatType;

    // ARGB32 has no GL form of its own: it always converts.
    const uint32_t internalFormat = format == kTexFormatARGB32 ? 0 : GetTextureInternalFormat(format, false);
    const uint32_t pixelFormat = GetPixelFormatForInternalFormat(internalFormat);
    const uint32_t pixelType = GetTypeForInternalFormat(internalFormat);
    // GL writes the rows back to back, so a direct read needs an image stride equal to the
    // rectangle's row. For RGBA32, 64 pixels match a stride of 256 bytes, while 32 pixels give 128
    // and take the buffer. Since FitsImage passed, equality also means destX is 0.
    const bool wholeRows = image.GetRowBytes() == width * bytesPerPixel;
    uint8_t* target = image.GetRowPtr(destY) + static_cast<size_t>(destX) * bytesPerPixel;
    const bool matches = internalFormat != 0 && pixelFormat == static_cast<uint32_t>(preferredFormat) &&
                         pixelType == static_cast<uint32_t>(preferredType);
    // A half-float target can still be read directly into a full float image: GL widens the values
    // when asked for GL_FLOAT.
    const bool floatDirect = static_cast<uint32_t>(preferredType) == halfType && format == kTexFormatRGBAFloat;
    if (wholeRows && (matches || floatDirect))
    {
        dispatch.gl.glReadPixels(x, y, width, height, floatDirect ? GL_RGBA : pixelFormat,
                                 floatDirect ? GL_FLOAT : pixelType, target);
    }
    else
    {
        // The buffer holds four floats per pixel when both the target and the image are floating
        // point, which keeps values outside 0 to 1; otherwise four bytes.
        const bool readFloats = (static_cast<uint32_t>(preferredType) == halfType || preferredType == GL_FLOAT) &&
                                IsFloatReadFormat(format);
        const int readFormat = readFloats ? kTexFormatRGBAFloat : kTexFormatRGBA32;
        const size_t readRow = static_cast<size_t>(width) * (readFloats ? 16 : 4);
        DynamicArray<uint8_t> buffer(kMemGfxDeviceId);
        buffer.resize_uninitialized(readRow * static_cast<size_t>(height));
        dispatch.gl.glReadPixels(x, y, width, height, GL_RGBA, readFloats ? GL_FLOAT : GL_UNSIGNED_BYTE,
                                 buffer.data());
        // The clipped view and the buffer have the same size, so the blit changes format and
        // stride without scaling.
        image.ClipImage(destX, destY, width, height)
            .BlitImage(ImageReference(width, height, static_cast<int>(readRow), readFormat, buffer.data()));
    }
    dispatch.BindFramebuffer(kGLReadFramebuffer, previousRead);
    return true;
}

void GrabIntoTexture(GLDispatchGLES& dispatch, uint32_t texture, int x, int y, int width, int height)
{
    const uint32_t previousRead = ReadFromDrawFramebuffer(dispatch);
    // The copy writes to the texture bound on the active unit, and that texture must already have
    // a level 0 large enough for the rectangle.
    dispatch.BindTextureOnUnit(0, texture, kTextureDimension2D);
    dispatch.gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    dispatch.BindFramebuffer(kGLReadFramebuffer, previousRead);
}
