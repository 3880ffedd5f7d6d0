// A Texture2D's pixels from a PNG source under the content folder. The
// content text gives them as the texture's "image":
//   image: {source: Textures/Floor.png, format: DXT1, mipmaps: true}
// The source is decoded with the engine's PNG decoder (stored values, no
// gamma correction), turned bottom row first as textures hold it, and
// converted through the blitter into the named format (RGBA32, ARGB32,
// RGB24, ARGB4444, RGB565, Alpha8), or compressed with libsquish (DXT1,
// DXT5); mip levels come from CreateMipMap. The size, format and pixel
// fields of the texture come from the source and cannot be given beside it.
#pragma once

#include <string>

#include <yaml-cpp/node/node.h>

class Texture2D;

// The object key that holds the description.
inline constexpr const char* kTextureImageKey = "image";

// The texture's fields a description replaces.
bool IsFieldOfTextureImage(const std::string& field);

// Fills the texture from the description; false, reported at the place in
// `part`, when the description is refused or its source does not decode.
// The source path is relative to contentFolder and stays inside it.
bool FillTextureFromImageSource(const std::string& part, const YAML::Node& image, const std::string& contentFolder,
                                Texture2D& texture);
