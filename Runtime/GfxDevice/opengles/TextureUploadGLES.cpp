/*
 * Uploads texture data to GL, as whole mip chains or as single rectangles, converting formats the
 * context does not take directly. UploadTexture binds the texture, checks the data's length,
 * allocates storage, then sends each level of each face through a LevelConverter to
 * UploadTextureLevel. Refused chain data leaves a placeholder instead. UploadTextureRect2D
 * replaces part of one level and uses the same converter when the format has to change. Rows are
 * taken as tightly packed throughout, which is why both paths set the unpack alignment to 1.
 */
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/TextureFormatGLES.h"
#include "Runtime/GfxDevice/opengles/TextureStorageGLES.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/BlitSurfaces.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecompression.h"

namespace
{
constexpr int kSRGBColorSpace = 1;
constexpr int kSRGBGammaColorSpace = 2;
constexpr int kRGBAPixelBytes = 4;

bool IsSRGB(int colorSpace) { return colorSpace == kSRGBColorSpace || colorSpace == kSRGBGammaColorSpace; }

// Halves per level and stops at 1: size 5 gives 5, 2, 1, 1.
int LevelSize(int size, int level) { return std::max(size >> level, 1); }

// False when the sum overflows; the total then holds the wrapped value and must not be used.
bool AddChecked(size_t& total, size_t value) { return !__builtin_add_overflow(total, value, &total); }

// Every dimension the format's blocks are decoded by: the padded size of a level.
int PaddedSize(int size, int block) { return std::max((size + block - 1) / block * block, block); }

// Cube faces have consecutive GL targets. The 0 for other dimensions tells UploadTextureLevel to
// look up the dimension's own target.
uint32_t TargetFor(int dimension, int face)
{
    return dimension == kTextureDimensionCube ? static_cast<uint32_t>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : 0;
}

// The chain's work buffer, sized once for the largest level.
struct LevelConverter
{
    int sourceFormat;
    int uploadFormat;
    bool decompress;
    // Grows when a level needs more and is never shrunk. Level 0 is the largest, so later levels
    // and faces reuse its allocation. A pointer into it holds only until the next Convert, which
    // overwrites the contents.
    DynamicArray<uint8_t> buffer{kMemGfxDeviceId};

    // The level's pixels in the upload format; the source itself when no work is needed.
    const uint8_t* Convert(const uint8_t* source, int width, int height, int depth)
    {
        if (decompress)
            return Decompress(source, width, height, depth);
        if (sourceFormat == uploadFormat)
            return source;
        // Covers every slice of the level, in the upload format rather than the source format.
        const size_t bytes = static_cast<size_t>(depth) * CalculateImageSize(width, height, uploadFormat);
        if (buffer.size() < bytes)
            buffer.resize_uninitialized(bytes);
        ConvertPixels(sourceFormat, uploadFormat, width, height, depth, source, buffer.data());
        return buffer.data();
    }

    // Decodes each slice at its block-padded size, then closes the gaps in place so that GL
    // receives the level's true size. With blocks of 4, a 10 x 6 level decodes as 12 x 8, or 384
    // bytes, and is packed to 6 rows of 40 bytes.
    const uint8_t* Decompress(const uint8_t* source, int width, int height, int depth)
    {
        const int block = GetTextureFormatBlockSize(sourceFormat);
        const int paddedWidth = PaddedSize(width, block);
        const int paddedHeight = PaddedSize(height, block);
        const size_t sliceBytes = static_cast<size_t>(paddedWidth) * static_cast<size_t>(paddedHeight) * kRGBAPixelBytes;
        if (buffer.size() < sliceBytes * static_cast<size_t>(depth))
            buffer.resize_uninitialized(sliceBytes * static_cast<size_t>(depth));
        // The compressed slices lie back to back in the source, each of this size.
        const size_t sourceSlice = CalculateImageSize(width, height, sourceFormat);
        const size_t rowBytes = static_cast<size_t>(width) * kRGBAPixelBytes;
        // The packed position never runs ahead of the padded one, so no undecoded or unmoved data
        // is overwritten. Source and target rows can overlap, hence memmove: in a 10 pixel row
        // padded to 12, row 1 moves from byte 48 to byte 40.
        uint8_t* packed = buffer.data();
        for (int slice = 0; slice < depth; ++slice)
        {
            uint8_t* padded = buffer.data() + sliceBytes * static_cast<size_t>(slice);
            DecompressTextureImage(sourceFormat, width, height, source + sourceSlice * static_cast<size_t>(slice),
                                   sourceSlice, paddedWidth, paddedHeight, padded, sliceBytes);
            // The level is uploaded at its own size: rows move down over the padding.
            for (int y = 0; y < height; ++y)
                std::memmove(packed + rowBytes * static_cast<size_t>(y),
                             padded + static_cast<size_t>(paddedWidth) * kRGBAPixelBytes * static_cast<size_t>(y),
                             rowBytes);
            // The next slice follows directly after this one's last packed row, as GL expects for
            // a 3D level.
            packed += rowBytes * static_cast<size_t>(height);
        }
        return buffer.data();
    }
};

// Just reports it; the upload goes on with the linear format.
void WarnLinearRGB24(int uploadFormat, bool srgb)
{
    if (uploadFormat == kTexFormatRGB24 && srgb && !GetDeviceCaps().gles.hasSRGB)
        LogWarning("WARNING: sRGB texture format is not supported, uploading texture as linear\n");
}

// A texture whose data was refused still samples as something: the
// placeholder image on level 0, unless it already has immutable storage.
void UploadPlaceholder(GLDispatchGLES& dispatch, int dimension)
{
    if (IsBoundTextureImmutable(dispatch, dimension))
        return;
    // Where immutable storage cannot be used this allocates nothing, and the level upload below
    // defines level 0 itself.
    AllocateTextureStorage(dispatch, dimension, GetTextureInternalFormat(kTexFormatRGBA32, false),
                           kPlaceholderImageSize, kPlaceholderImageSize, 1, 1);
    const Image placeholder = MakePlaceholderImage();
    // A cube map needs the same image on its six faces before GL treats it as complete.
    const int faces = dimension == kTextureDimensionCube ? kCubeFaceCount : 1;
    for (int face = 0; face < faces; ++face)
        UploadTextureLevel(dispatch, dimension, TargetFor(dimension, face), kTexFormatRGBA32, false, 0,
                           kPlaceholderImageSize, kPlaceholderImageSize, 1, placeholder.GetImageData());
}
}  // namespace

// Does not set faceSize. For a cube the caller has to fill it in, since the length check and the
// upload both step from face to face by it.
TextureChainDesc MakeChainDesc(int dimension, int format, int width, int height, int depth, int levels,
                               int colorSpace)
{
    TextureChainDesc desc;
    desc.dimension = dimension;
    desc.format = format;
    desc.width = width;
    desc.height = height;
    desc.depth = depth;
    desc.levels = levels;
    desc.colorSpace = colorSpace;
    return desc;
}

// Adds up one face's tightly packed levels; 0 means an invalid size or format, or an overflow. A 4
// x 4 RGBA32 chain is 64 + 16 + 4 = 84 bytes.
size_t CalculateTextureChainSize(int format, int width, int height, int depth, int levels)
{
    if (width <= 0 || height <= 0 || depth <= 0 || levels <= 0)
        return 0;
    // Levels past 1 x 1 do not exist, so asking for 10 levels of a 4 x 4 image counts 3.
    const int walked = std::min(levels, CalculateMipMapCount3D(width, height, depth));
    size_t total = 0;
    for (int level = 0; level < walked; ++level)
    {
        const size_t image = CalculateImageSize(LevelSize(width, level), LevelSize(height, level), format);
        size_t levelBytes = 0;
        // A level of size 0 fails the whole chain, so a format without a known size cannot pass as
        // needing no data.
        if (image == 0 || __builtin_mul_overflow(image, static_cast<size_t>(LevelSize(depth, level)), &levelBytes) ||
            !AddChecked(total, levelBytes))
            return 0;
    }
    return total;
}

bool IsTextureChainInData(const TextureChainDesc& desc, size_t dataSize)
{
    const bool cube = desc.dimension == kTextureDimensionCube;
    // A depth set on a 2D or cube description is ignored, here and in UploadTexture alike.
    const int depth = desc.dimension == kTextureDimension3D ? desc.depth : 1;
    const size_t chain = CalculateTextureChainSize(desc.format, desc.width, desc.height, depth, desc.levels);
    if (chain == 0)
        return false;
    if (!cube)
        return chain <= dataSize;
    // Faces start faceSize apart, and the last one needs just its chain, not the padding after it.
    // With a chain of 84 and a faceSize of 96, the data must reach 5 * 96 + 84 = 564 bytes. A
    // faceSize below the chain would make faces overlap and is refused.
    size_t lastFace = 0;
    size_t end = 0;
    return chain <= desc.faceSize && !__builtin_mul_overflow(desc.faceSize, size_t{kCubeFaceCount - 1}, &lastFace) &&
           !__builtin_add_overflow(lastFace, chain, &end) && end <= dataSize;
}

// Returns the source bytes of the levels actually sent, added over the faces, and 0 when nothing
// was uploaded. Padding between faces and levels left out of the storage are not counted.
size_t UploadTexture(GLDispatchGLES& dispatch, uint32_t texture, const TextureChainDesc& desc, const uint8_t* data,
                     size_t dataSize)
{
    // Other dimensions are turned away silently, before the texture is bound.
    const int dimension = desc.dimension;
    if (dimension != kTextureDimension2D && dimension != kTextureDimension3D && dimension != kTextureDimensionCube)
        return 0;
    // Bound before the data check because the placeholder, too, goes to the bound texture.
    dispatch.BindTextureOnUnit(0, texture, dimension);
    if (data == nullptr || !IsTextureChainInData(desc, dataSize))
    {
        LogError("UploadTexture: the texture data is shorter than its faces and mip levels (or its size is "
                 "invalid); nothing uploaded, the texture keeps a placeholder.");
        UploadPlaceholder(dispatch, dimension);
        return 0;
    }
    const bool decompress = NeedsDecompression(desc.format);
    const int uploadFormat = GetUploadFormat(desc.format);
    const bool srgb = IsSRGB(desc.colorSpace);
    WarnLinearRGB24(uploadFormat, srgb);
    const uint32_t internalFormat = GetTextureInternalFormat(uploadFormat, srgb);
    const int depth = dimension == kTextureDimension3D ? desc.depth : 1;
    // Limits the request to the levels the size really has, the same limit the length check used,
    // so the loop below stays within the checked data.
    const int fullLevels = std::min(desc.levels, CalculateMipMapCount3D(desc.width, desc.height, depth));
    // The storage may hold fewer levels than the data, for instance when it leaves out those
    // smaller than a block. Writing past its last level would be a GL error.
    const int levels =
        std::min(AllocateTextureStorage(dispatch, dimension, internalFormat, desc.width, desc.height, depth,
                                        fullLevels),
                 fullLevels);
    // An RGB24 row of 5 pixels is 15 bytes; under GL's default alignment of 4 each later row would
    // be read one byte further off.
    dispatch.gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // Shared by the faces and levels so that its buffer is allocated as few times as possible.
    LevelConverter converter{desc.format, uploadFormat, decompress};
    const int faces = dimension == kTextureDimensionCube ? kCubeFaceCount : 1;
    size_t consumed = 0;
    for (int face = 0; face < faces; ++face)
    {
        // Each face restarts from its own offset, so levels skipped at the end of one face do not
        // shift the next. For 2D and 3D the face is 0 and faceSize has no effect.
        const uint8_t* source = data + static_cast<size_t>(face) * desc.faceSize;
        for (int level = 0; level < levels; ++level)
        {
            const int w = LevelSize(desc.width, level);
            const int h = LevelSize(desc.height, level);
            const int d = LevelSize(depth, level);
            const uint8_t* pixels = converter.Convert(source, w, h, d);
            UploadTextureLevel(dispatch, dimension, TargetFor(dimension, face), uploadFormat, srgb, level, w, h, d,
                               pixels);
            // Measured in the source format: the pointer walks the caller's data, whose levels may
            // differ in size from the converted ones.
            const size_t levelBytes = static_cast<size_t>(d) * CalculateImageSize(w, h, desc.format);
            source += levelBytes;
            consumed += levelBytes;
        }
    }
    return consumed;
}

// The bound texture must already have its storage when the first branch applies, because that
// branch can only fill existing levels. The other branches define the level and its data in one
// call.
void UploadTextureLevel(GLDispatchGLES& dispatch, int dimension, uint32_t target, int format, bool srgb, int level,
                        int width, int height, int depth, const uint8_t* data)
{
    const uint32_t internalFormat = GetTextureInternalFormat(format, srgb);
    const GLenum imageTarget = target != 0 ? target : dispatch.GetTextureTarget(dimension);
    // The same condition AllocateTextureStorage decides by. The two have to agree: otherwise
    // levels would be written that were never allocated, or immutable ones redefined, and GL
    // rejects both.
    if (dispatch.GetCaps().gles.hasTextureStorage && IsStorableInternalFormat(internalFormat))
    {
        UploadTextureSubImage(dispatch, dimension, imageTarget, internalFormat, level, 0, 0, width, height, depth,
                              data);
        return;
    }
    if (IsCompressedInternalFormat(internalFormat))
    {
        dispatch.gl.glCompressedTexImage2D(imageTarget, level, internalFormat, width, height, 0,
                                           static_cast<GLsizei>(GetCompressedImageSize(internalFormat, width, height)),
                                           data);
        return;
    }
    const GLint image = static_cast<GLint>(GetTexImageInternalFormat(internalFormat));
    const uint32_t pixel = GetPixelFormatForInternalFormat(internalFormat);
    const uint32_t type = GetTypeForInternalFormat(internalFormat);
    // On a context without 3D textures the level is dropped without an error.
    if (dimension == kTextureDimension3D)
    {
        if (dispatch.GetCaps().has3DTextures)
            dispatch.gl.glTexImage3D(imageTarget, level, image, width, height, depth, 0, pixel, type, data);
        return;
    }
    dispatch.gl.glTexImage2D(imageTarget, level, image, width, height, 0, pixel, type, data);
}

void UploadTextureSubImage(GLDispatchGLES& dispatch, int dimension, uint32_t target, uint32_t internalFormat,
                           int level, int x, int y, int width, int height, int depth, const void* data)
{
    // Compressed data needs its exact byte count for the rectangle; GL rejects the call when the
    // size does not match the format.
    if (IsCompressedInternalFormat(internalFormat))
    {
        dispatch.gl.glCompressedTexSubImage2D(
            target, level, x, y, width, height, internalFormat,
            static_cast<GLsizei>(GetCompressedImageSize(internalFormat, width, height)), data);
        return;
    }
    const uint32_t pixel = GetPixelFormatForInternalFormat(internalFormat);
    const uint32_t type = GetTypeForInternalFormat(internalFormat);
    // Writes start at slice 0, so a depth below the level's own leaves the later slices as they
    // were.
    if (dimension == kTextureDimension3D)
        dispatch.gl.glTexSubImage3D(target, level, x, y, 0, width, height, depth, pixel, type, data);
    else
        dispatch.gl.glTexSubImage2D(target, level, x, y, width, height, pixel, type, data);
}

bool UploadTextureRect2D(GLDispatchGLES& dispatch, uint32_t texture, int format, const uint8_t* data,
                         size_t dataSize, int level, int x, int y, int width, int height, int colorSpace)
{
    // The size is computed in the caller's format, since that is what the data holds. A result of
    // 0 counts as an invalid rectangle, and the texture is not touched on failure, so it gets no
    // placeholder here.
    const size_t needed = CalculateImageSize(width, height, format);
    if (data == nullptr || needed == 0 || needed > dataSize || level < 0 || x < 0 || y < 0)
    {
        LogError("UploadTextureSubData2D: the data is shorter than the rectangle (or the rectangle is invalid); "
                 "nothing uploaded.");
        return false;
    }
    dispatch.BindTextureOnUnit(0, texture, kTextureDimension2D);
    dispatch.gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool srgb = IsSRGB(colorSpace);
    const int uploadFormat = GetUploadFormat(format);
    if (uploadFormat != format)
    {
        // Has to live until the upload returns, because the converted pixels point into its
        // buffer.
        LevelConverter converter{format, uploadFormat, NeedsDecompression(format)};
        const uint8_t* pixels = converter.Convert(data, width, height, 1);
        UploadTextureSubImage(dispatch, kTextureDimension2D, GL_TEXTURE_2D,
                              GetTextureInternalFormat(uploadFormat, srgb), level, x, y, width, height, 1, pixels);
        return true;
    }
    // The format goes up unchanged, so the caller's data is passed on directly with the byte count
    // checked above.
    dispatch.UploadTextureSubImage(kTextureDimension2D, level, x, y, 0, width, height, 1, format, colorSpace, needed,
                                   data);
    return true;
}

// Both buffers must hold the full pixel count in their own format. A 4 x 4 level with 2 slices
// becomes a single row of 32 pixels, with a pitch of 128 bytes on an RGBA32 side. The count is
// 64-bit so that large volumes do not overflow an int.
void ConvertPixels(int sourceFormat, int destinationFormat, int width, int height, int depthCount,
                   const uint8_t* source, uint8_t* destination)
{
    // Tightly packed levels: all slices and rows as one row of pixels.
    const uint64_t pixels =
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * static_cast<uint64_t>(depthCount);
    // Each side gets its own layout and pitch, so the two formats may differ in bytes per pixel.
    const BlitPixelFormat sourceLayout = GetBlitPixelFormat(sourceFormat);
    const BlitPixelFormat destinationLayout = GetBlitPixelFormat(destinationFormat);
    BlitSurfaces(
        BlitSurface(pixels, 1, pixels * destinationLayout.BytesPerPixel(), destinationLayout, destination),
        BlitSurface(pixels, 1, pixels * sourceLayout.BytesPerPixel(), sourceLayout, const_cast<uint8_t*>(source)),
        BlitCopy);
}
