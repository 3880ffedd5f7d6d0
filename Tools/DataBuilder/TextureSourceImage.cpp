// The image description's checks, the source's decoding and its conversion
// into the texture's stored format and mip chain.
#include "Tools/DataBuilder/TextureSourceImage.h"

#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Runtime/Core/StringFormat.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture3D.h"
#include "Runtime/Textures/TextureImageLoading.h"
#include "Tools/DataBuilder/ContentSourceFiles.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
// FindStoredFormat and StoredFormatList both walk the table of these, so a new row is accepted and
// named in the refusal message at once. A compressed format must join IsCompressedStoredFormat as
// well.
struct StoredFormatName
{
    const char* name;
    int format;
};

// The stored formats a source converts into.
const StoredFormatName kStoredFormats[] = {{"RGBA32", kTexFormatRGBA32}, {"ARGB32", kTexFormatARGB32},
                                           {"RGB24", kTexFormatRGB24},   {"ARGB4444", kTexFormatARGB4444},
                                           {"RGB565", kTexFormatRGB565}, {"Alpha8", kTexFormatAlpha8},
                                           {"DXT1", kTexFormatDXT1},     {"DXT5", kTexFormatDXT5}};

// Keys allowed beside the source key, which differs between descriptions and is checked apart.
// Other keys are refused, so a misspelt 'mipmap' is reported and does not quietly leave the
// default.
const std::set<std::string> kImageKeys = {"format", "mipmaps"};
const std::set<std::string> kFieldsOfImage = {"m_Width",  "m_Height",     "m_CompleteImageSize", "m_TextureFormat",
                                              "m_MipMap", "m_ImageCount", "m_TextureDimension",  "image data",
                                              "m_Depth",  "m_Format",     "m_DataSize"};
// The match is exact, case included: 'DXT1' is found, 'dxt1' is not. kTexFormatNone means no
// match, so it cannot be a format of the table.
int FindStoredFormat(const std::string& name)
{
    for (const StoredFormatName& entry : kStoredFormats)
        if (name == entry.name)
            return entry.format;
    return kTexFormatNone;
}

std::string StoredFormatList()
{
    std::string list;
    for (const StoredFormatName& entry : kStoredFormats)
        list += std::string(list.empty() ? "" : ", ") + entry.name;
    return list;
}

// Decides whether ConvertIntoTexture makes the mip levels itself or its callers run RebuildMipMap
// afterwards, and which formats a volume refuses.
bool IsCompressedStoredFormat(int format) { return format == kTexFormatDXT1 || format == kTexFormatDXT5; }

// The decoded RGBA32 pixels, bottom row first, into one image of the
// texture in its format; compressed images get their whole chain.
void ConvertIntoTexture(const Image& decoded, Texture2D& texture, int imageIndex)
{
    const int format = texture.GetTextureFormat();
    // DXT levels are made from uncompressed pixels: the chain is built in RGBA32 scratch memory,
    // then compressed into the image's own storage.
    if (IsCompressedStoredFormat(format))
    {
        const int width = decoded.GetWidth();
        const int height = decoded.GetHeight();
        // With mips the buffer needs room for the smaller levels too, which CreateMipMap adds
        // after the first. A 4 x 4 source takes 16 + 4 + 1 = 21 pixels, 84 bytes, against 64
        // without mips.
        std::vector<uint8_t> chain(texture.HasMipMaps() ? CalculateImageSizeWithMipMaps(width, height, kTexFormatRGBA32)
                                                        : CalculateImageSize(width, height, kTexFormatRGBA32));
        ImageReference(width, height, width * 4, kTexFormatRGBA32, chain.data()).BlitImage(decoded);
        if (texture.HasMipMaps())
            CreateMipMap(chain.data(), width, height, 1, kTexFormatRGBA32);
        CompressRGBA32ChainToDXT(chain.data(), width, height, texture.CountDataMipmaps(), format,
                                 texture.GetImageData(imageIndex));
        return;
    }
    // Only level 0 is written here; the smaller levels wait for the caller's RebuildMipMap, which
    // runs once after all images are in.
    ImageReference level;
    texture.ExtractImage(level, imageIndex, 0);
    level.BlitImage(decoded);
}

// What a description gives: its stored format, mip flag and decoded sources.
struct DecodedSources
{
    int format = kTexFormatNone;
    // Stays true when the description has no 'mipmaps' key.
    bool hasMipMap = true;
    // After a successful decode this holds at least one image, all of one size and in the order of
    // the list, so callers read images[0] without a test.
    std::vector<Image> images;
};

// One description: {<sourceKey>: path (or [paths] for a list), format: name,
// mipmaps: bool}, each source decoded (and turned bottom row first when
// asked), every source of a list of the first one's size. False, reported,
// when refused.
bool DecodeSourceDescription(const std::string& part, const YAML::Node& description, const char* key,
                             const char* sourceKey, bool sourceList, bool bottomRowFirst,
                             const std::string& contentFolder, DecodedSources& decoded)
{
    // Returns false so that a check can report and leave in one statement. An absent key has no
    // mark to ask for, so the description's own place stands in.
    auto refuse = [&](const YAML::Node& at, const std::string& message) {
        ReportTextError(part, at.IsDefined() ? at.Mark() : description.Mark(), message);
        return false;
    };
    if (!description.IsMap())
        return refuse(description, FormatString("'%s' is {%s: %s, format: name, mipmaps: true or false}", key,
                                                sourceKey, sourceList ? "[paths]" : "path"));
    // Keys are checked before values. The source key must be the one of this kind of texture:
    // 'sources' is refused for a 2D texture, 'source' for a cube map or volume.
    for (const auto& entry : description)
    {
        if (!entry.first.IsScalar() ||
            (entry.first.Scalar() != sourceKey && kImageKeys.count(entry.first.Scalar()) == 0))
            return refuse(entry.first, FormatString("'%s' takes only '%s', 'format' and 'mipmaps'", key, sourceKey));
    }
    const YAML::Node source = description[sourceKey];
    const YAML::Node formatName = description["format"];
    const YAML::Node mipmaps = description["mipmaps"];
    // The shape must fit the kind: 'sources: []' and 'source: [a.png]' are both refused.
    const bool sourcesGiven =
        source.IsDefined() && (sourceList ? source.IsSequence() && source.size() > 0 : source.IsScalar());
    if (!sourcesGiven)
        return refuse(source, FormatString(sourceList ? "'%s' names its PNG files under '%s'"
                                                      : "'%s' names its PNG file under '%s'",
                                           key, sourceKey));
    // A missing, non-scalar or unknown format ends as kTexFormatNone, so one message covers all
    // three; the format has no default.
    decoded.format =
        formatName.IsDefined() && formatName.IsScalar() ? FindStoredFormat(formatName.Scalar()) : kTexFormatNone;
    if (decoded.format == kTexFormatNone)
        return refuse(formatName, "'format' is one of " + StoredFormatList());
    if (mipmaps.IsDefined() && (!mipmaps.IsScalar() || !YAML::convert<bool>::decode(mipmaps, decoded.hasMipMap)))
        return refuse(mipmaps, "'mipmaps' is true or false");

    // Both shapes become one list, so the loop below treats a single source as a list of one.
    std::vector<YAML::Node> paths;
    if (!sourceList)
        paths.push_back(source);
    for (size_t i = 0; sourceList && i < source.size(); ++i)
        paths.push_back(source[i]);
    for (const YAML::Node& pathNode : paths)
    {
        const std::string name = pathNode.IsScalar() ? pathNode.Scalar() : std::string();
        const std::filesystem::path path = ContentSourcePath(contentFolder, name);
        // Nothing is read until the path has passed: an empty path means the name was turned down,
        // and without a content folder it has nothing to be relative to.
        if (contentFolder.empty() || path.empty())
            return refuse(pathNode,
                          FormatString("the source '%s' is not a path inside the content folder", name.c_str()));
        std::vector<uint8_t> bytes;
        if (!ReadContentSourceBytes(path, bytes))
            return refuse(pathNode, FormatString("the source '%s' cannot be read", name.c_str()));
        Image image;
        // The test for emptiness comes first because an empty file has no bytes[0]. The first byte
        // then turns most other files away before the decoder runs.
        if (bytes.empty() || bytes[0] != kPNGFirstByte || !DecodePNGImage(bytes.data(), bytes.size(), image))
            return refuse(pathNode, FormatString("the source '%s' is not a PNG image that decodes", name.c_str()));
        // Comparing with the first image alone makes all sizes equal; the first passes because the
        // list is still empty. After a 64 x 64 first, a 64 x 32 second is refused.
        if (!decoded.images.empty() &&
            (image.GetWidth() != decoded.images[0].GetWidth() || image.GetHeight() != decoded.images[0].GetHeight()))
            return refuse(pathNode, FormatString("the source '%s' is %d x %d, not the %d x %d of the first",
                                                 name.c_str(), image.GetWidth(), image.GetHeight(),
                                                 decoded.images[0].GetWidth(), decoded.images[0].GetHeight()));
        // Turned before it is stored, so the later blits can copy rows in the order they find
        // them.
        if (bottomRowFirst)
            image.FlipImageY();
        decoded.images.push_back(std::move(image));
    }
    return true;
}
}  // namespace

// One set answers for 2D textures, cube maps and volumes alike: the name decides, not the kind of
// texture.
bool IsFieldOfTextureImage(const std::string& field) { return kFieldsOfImage.count(field) != 0; }

// The texture is touched only once the description has passed and its source has decoded. A
// failure after that is reported at 'source', which is known to exist by then.
bool FillTextureFromImageSource(const std::string& part, const YAML::Node& image, const std::string& contentFolder,
                                Texture2D& texture)
{
    DecodedSources decoded;
    if (!DecodeSourceDescription(part, image, kTextureImageKey, "source", false, true, contentFolder, decoded))
        return false;
    const Image& source = decoded.images[0];
    // The pixels are asked for uninitialised because the conversion and the mip levels below fill
    // them; nothing in between may read them.
    const int flags = (decoded.hasMipMap ? Texture2D::kMipmapFlag : 0) | Texture2D::kUninitializedFlag;
    if (!texture.InitTexture(source.GetWidth(), source.GetHeight(), decoded.format, flags, 1, 0))
    {
        ReportTextError(part, image["source"].Mark(),
                        FormatString("a texture cannot take the %d x %d source '%s'", source.GetWidth(),
                                     source.GetHeight(), image["source"].Scalar().c_str()));
        return false;
    }
    ConvertIntoTexture(source, texture, 0);
    // A compressed texture already has its levels from ConvertIntoTexture; the others have only
    // level 0 so far.
    if (!IsCompressedStoredFormat(decoded.format))
        texture.RebuildMipMap();
    return true;
}

bool FillCubemapFromFaceSources(const std::string& part, const YAML::Node& faces, const std::string& contentFolder,
                                Cubemap& cube)
{
    DecodedSources decoded;
    // The device samples a cube face with its first row at the top, as seen
    // from inside the cube: the faces keep the PNG's row order.
    if (!DecodeSourceDescription(part, faces, kCubemapFacesKey, "sources", true, false, contentFolder, decoded))
        return false;
    // The loop below reads exactly kFaceCount images: five would run it past the end of the list,
    // and a seventh would be dropped without a word.
    if (decoded.images.size() != Cubemap::kFaceCount)
    {
        ReportTextError(part, faces["sources"].Mark(),
                        FormatString("a cube map has 6 faces, not %zu", decoded.images.size()));
        return false;
    }
    // The first image speaks for all six, as lists of mixed sizes have been refused.
    const Image& first = decoded.images[0];
    const int flags = (decoded.hasMipMap ? Texture2D::kMipmapFlag : 0) | Texture2D::kUninitializedFlag;
    if (!cube.InitTexture(first.GetWidth(), first.GetHeight(), decoded.format, flags, Cubemap::kFaceCount, 0))
    {
        ReportTextError(part, faces["sources"].Mark(),
                        FormatString("a cube map cannot take %d x %d faces: they are square, a power of two a side",
                                     first.GetWidth(), first.GetHeight()));
        return false;
    }
    for (int face = 0; face < Cubemap::kFaceCount; ++face)
        ConvertIntoTexture(decoded.images[static_cast<size_t>(face)], cube, face);
    if (!IsCompressedStoredFormat(decoded.format))
        cube.RebuildMipMap();
    return true;
}

bool FillVolumeFromSliceSources(const std::string& part, const YAML::Node& slices, const std::string& contentFolder,
                                Texture3D& volume)
{
    DecodedSources decoded;
    if (!DecodeSourceDescription(part, slices, kVolumeSlicesKey, "sources", true, true, contentFolder, decoded))
        return false;
    const Image& first = decoded.images[0];
    // The depth is not given in the description: it is the number of sources.
    const int depth = static_cast<int>(decoded.images.size());
    // The format is tested first, so InitTexture is not called for a compressed one; both refusals
    // share a message.
    if (IsCompressedStoredFormat(decoded.format) ||
        !volume.InitTexture(first.GetWidth(), first.GetHeight(), depth, decoded.format, decoded.hasMipMap))
    {
        ReportTextError(part, slices["sources"].Mark(),
                        FormatString("a volume texture cannot take %d slices of %d x %d in that format: sides are "
                                     "powers of two up to 1024, formats uncompressed",
                                     depth, first.GetWidth(), first.GetHeight()));
        return false;
    }
    // Read back from the volume, so that the row size and the blits follow the storage that was
    // made.
    const int format = volume.GetTextureFormat();
    const int rowBytes = GetRowBytesFromWidthAndFormat(first.GetWidth(), format);
    // Slices lie one after another without gaps. For 64 x 64 RGBA32 a row is 256 bytes and a slice
    // 16384, so slice 3 starts at 49152. The products are taken in size_t because 1024 slices of
    // 1024 x 1024 RGBA32 make 4 GiB, more than an int holds.
    const size_t sliceBytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(first.GetHeight());
    for (int slice = 0; slice < depth; ++slice)
    {
        ImageReference(first.GetWidth(), first.GetHeight(), rowBytes, format,
                       volume.GetImageData() + static_cast<size_t>(slice) * sliceBytes)
            .BlitImage(decoded.images[static_cast<size_t>(slice)]);
    }
    // Must follow the loop, since the smaller levels are derived from the full-size slices. No
    // test of the format is needed: compressed ones were refused above.
    volume.RebuildMipMap();
    return true;
}
