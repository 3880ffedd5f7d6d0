// Decoding PNG and JPEG files straight into a Texture2D's pixels. With
// compress, the pixels go to an RGBA32 buffer (the whole chain when the
// texture has mipmaps) for the caller to compress into the texture's DXT5
// storage; the compression of such chains serves the data builder too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Texture2D;
class ImageReference;

// Sizes the texture for the decoded image (kept as it is when its size and
// format already match) and gives the view the decoder writes into; false
// when the texture cannot take it.
bool PrepareTextureForImage(Texture2D& texture, int format, int width, int height, bool compress, ImageReference& out,
                            std::vector<uint8_t>& buffer);

// False (the buffer emptied) when the data does not decode.
bool LoadJPEGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress, int defaultFormat,
                         std::vector<uint8_t>& buffer);
bool LoadPNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress, int defaultFormat,
                        std::vector<uint8_t>& buffer);

// Compresses the first levelCount levels of a width x height RGBA32 chain
// (levels one after the other) into the same levels of a DXT1 or DXT5
// chain at blocks, with libsquish.
void CompressRGBA32ChainToDXT(const uint8_t* rgbaChain, int width, int height, int levelCount, int format,
                              uint8_t* blocks);
