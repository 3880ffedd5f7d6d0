// Textures' pixels from PNG sources under the content folder. A Texture2D's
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

class Cubemap;
class Texture2D;
class Texture3D;

// The object key that holds the description.
inline constexpr const char* kTextureImageKey = "image";
// A cube map's six faces, in face order (+x, -x, +y, -y, +z, -z), and a
// volume texture's slices from the first, each a list under "sources":
//   faces: {sources: [Right.png, Left.png, Up.png, Down.png, Front.png, Back.png], format: RGB24}
inline constexpr const char* kCubemapFacesKey = "faces";
inline constexpr const char* kVolumeSlicesKey = "slices";

// The texture's fields a description replaces.
bool IsFieldOfTextureImage(const std::string& field);

// Fills the texture from the description; false, reported at the place in
// `part`, when the description is refused or its source does not decode.
// The source path is relative to contentFolder and stays inside it.
bool FillTextureFromImageSource(const std::string& part, const YAML::Node& image, const std::string& contentFolder,
                                Texture2D& texture);
// The same for the six square faces of a cube map and the slices of a
// volume texture (uncompressed formats only), every source of the first
// one's size. Cube faces keep the PNG's top row first, the row the device
// samples at the top of a face seen from inside the cube.
bool FillCubemapFromFaceSources(const std::string& part, const YAML::Node& faces, const std::string& contentFolder,
                                Cubemap& cube);
bool FillVolumeFromSliceSources(const std::string& part, const YAML::Node& slices, const std::string& contentFolder,
                                Texture3D& volume);
