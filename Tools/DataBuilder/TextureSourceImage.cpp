// The image description's checks, the source's decoding and its conversion
// into the texture's stored format and mip chain.
#include "Tools/DataBuilder/TextureSourceImage.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Runtime/Core/StringFormat.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureImageLoading.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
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

const std::set<std::string> kImageKeys = {"source", "format", "mipmaps"};
const std::set<std::string> kFieldsOfImage = {"m_Width",  "m_Height",     "m_CompleteImageSize", "m_TextureFormat",
                                              "m_MipMap", "m_ImageCount", "m_TextureDimension",  "image data"};
// Larger files cannot hold a source the decoder accepts for the content.
constexpr uintmax_t kMaxSourceBytes = 64u << 20;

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

// The path inside the content folder, or empty when it leaves it.
std::filesystem::path SourcePath(const std::string& contentFolder, const std::string& source)
{
    const std::filesystem::path relative = std::filesystem::path(source).lexically_normal();
    if (source.empty() || relative.is_absolute() || relative.empty() || *relative.begin() == "..")
        return std::filesystem::path();
    return std::filesystem::path(contentFolder) / relative;
}

// A regular file's bytes, up to the limit.
bool ReadSourceBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<uintmax_t>(status.st_size) > kMaxSourceBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

// The decoded RGBA32 pixels, bottom row first, into the texture's format and chain.
void ConvertIntoTexture(const Image& decoded, Texture2D& texture)
{
    const int format = texture.GetTextureFormat();
    if (format == kTexFormatDXT1 || format == kTexFormatDXT5)
    {
        const int width = decoded.GetWidth();
        const int height = decoded.GetHeight();
        std::vector<uint8_t> chain(texture.HasMipMaps() ? CalculateImageSizeWithMipMaps(width, height, kTexFormatRGBA32)
                                                        : CalculateImageSize(width, height, kTexFormatRGBA32));
        ImageReference(width, height, width * 4, kTexFormatRGBA32, chain.data()).BlitImage(decoded);
        if (texture.HasMipMaps())
            CreateMipMap(chain.data(), width, height, 1, kTexFormatRGBA32);
        CompressRGBA32ChainToDXT(chain.data(), width, height, texture.CountDataMipmaps(), format,
                                 texture.GetImageData(0));
        return;
    }
    ImageReference level;
    texture.ExtractImage(level, 0, 0);
    level.BlitImage(decoded);
    texture.RebuildMipMap();
}
}  // namespace

bool IsFieldOfTextureImage(const std::string& field) { return kFieldsOfImage.count(field) != 0; }

bool FillTextureFromImageSource(const std::string& part, const YAML::Node& image, const std::string& contentFolder,
                                Texture2D& texture)
{
    auto refuse = [&](const YAML::Node& at, const std::string& message) {
        ReportTextError(part, at.IsDefined() ? at.Mark() : image.Mark(), message);
        return false;
    };
    if (!image.IsMap())
        return refuse(image, "'image' is {source: path, format: name, mipmaps: true or false}");
    for (const auto& entry : image)
    {
        if (!entry.first.IsScalar() || kImageKeys.count(entry.first.Scalar()) == 0)
            return refuse(entry.first, "'image' takes only 'source', 'format' and 'mipmaps'");
    }
    const YAML::Node source = image["source"];
    const YAML::Node formatName = image["format"];
    const YAML::Node mipmaps = image["mipmaps"];
    if (!source.IsDefined() || !source.IsScalar())
        return refuse(source, "'image' names its PNG file under 'source'");
    const int format =
        formatName.IsDefined() && formatName.IsScalar() ? FindStoredFormat(formatName.Scalar()) : kTexFormatNone;
    if (format == kTexFormatNone)
        return refuse(formatName, "'format' is one of " + StoredFormatList());
    bool hasMipMap = true;
    if (mipmaps.IsDefined() && (!mipmaps.IsScalar() || !YAML::convert<bool>::decode(mipmaps, hasMipMap)))
        return refuse(mipmaps, "'mipmaps' is true or false");

    const std::filesystem::path path = SourcePath(contentFolder, source.Scalar());
    if (contentFolder.empty() || path.empty())
        return refuse(source,
                      FormatString("the source '%s' is not a path inside the content folder", source.Scalar().c_str()));
    std::vector<uint8_t> bytes;
    if (!ReadSourceBytes(path, bytes))
        return refuse(source, FormatString("the source '%s' cannot be read", source.Scalar().c_str()));
    Image decoded;
    if (bytes.empty() || bytes[0] != kPNGFirstByte || !DecodePNGImage(bytes.data(), bytes.size(), decoded))
        return refuse(source, FormatString("the source '%s' is not a PNG image that decodes", source.Scalar().c_str()));
    decoded.FlipImageY();
    const int flags = (hasMipMap ? Texture2D::kMipmapFlag : 0) | Texture2D::kUninitializedFlag;
    if (!texture.InitTexture(decoded.GetWidth(), decoded.GetHeight(), format, flags, 1, 0))
        return refuse(source, FormatString("a texture cannot take the %d x %d source '%s'", decoded.GetWidth(),
                                           decoded.GetHeight(), source.Scalar().c_str()));
    ConvertIntoTexture(decoded, texture);
    return true;
}
