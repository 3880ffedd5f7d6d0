// Uploads into GL textures: whole chains (every face and level) and
// sub-rectangles, decompressing on the CPU or converting where the device
// cannot take the data as it is. Texture data comes from files, so a chain
// is checked against the data's length before anything is uploaded.
#pragma once

#include <cstddef>
#include <cstdint>

class GLDispatchGLES;

struct TextureChainDesc
{
    int dimension = 2;
    int format = 0;
    int width = 0;
    int height = 0;
    int depth = 1;
    int levels = 1;
    // Cube textures: bytes from one face's data to the next.
    size_t faceSize = 0;
    // 1 and 2 ask for sRGB.
    int colorSpace = 0;
};

TextureChainDesc MakeChainDesc(int dimension, int format, int width, int height, int depth, int levels,
                               int colorSpace);

// Bytes of one face's chain of levels (levels beyond 1 x 1 x 1 are not
// counted); 0 for non-positive sizes or a size that does not fit a size_t.
size_t CalculateTextureChainSize(int format, int width, int height, int depth, int levels);
// Whether `dataSize` bytes hold every face's chain, faces being `faceSize`
// apart in a cube.
bool IsTextureChainInData(const TextureChainDesc& desc, size_t dataSize);

// Binds the texture on unit 0 and uploads the chain. Returns the source
// bytes consumed; 0, with a logged error, when the data is shorter than the
// chain (the texture then keeps or gets a placeholder image).
size_t UploadTexture(GLDispatchGLES& dispatch, uint32_t texture, const TextureChainDesc& desc, const uint8_t* data,
                     size_t dataSize);
// One level in the upload format (a format the device takes as it is).
void UploadTextureLevel(GLDispatchGLES& dispatch, int dimension, uint32_t target, int format, bool srgb, int level,
                        int width, int height, int depth, const uint8_t* data);
void UploadTextureSubImage(GLDispatchGLES& dispatch, int dimension, uint32_t target, uint32_t internalFormat,
                           int level, int x, int y, int width, int height, int depth, const void* data);
// A rectangle of one level of a bound-on-unit-0 2D texture. False, with a
// logged error, when the data is shorter than the rectangle.
bool UploadTextureRect2D(GLDispatchGLES& dispatch, uint32_t texture, int format, const uint8_t* data,
                         size_t dataSize, int level, int x, int y, int width, int height, int colorSpace);
// width x height x depthCount pixels from one uncompressed format to another.
void ConvertPixels(int sourceFormat, int destinationFormat, int width, int height, int depthCount,
                   const uint8_t* source, uint8_t* destination);
