/*
 * Turns a description of a source image and a terrain size into a filled heightmap. The
 * description's form and size are checked first, then the named file is read, decoded to 16-bit
 * samples and checked for a side that matches a level count. The terrain data is touched only
 * after all of these pass, so a refusal leaves it as it was. The samples are then turned from
 * image order into heightmap order and rescaled, and the patch tables are computed last from the
 * finished heightmap.
 */
#include "Tools/DataBuilder/TerrainHeightsSource.h"

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Runtime/Core/StringFormat.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Tools/DataBuilder/ContentSourceFiles.h"
#include "Tools/DataBuilder/TerrainPatchTables.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
constexpr float kLargestPixel = 65535.0f;

// The read position in a file held in memory. It refers to the bytes without owning them, so they
// must outlive the decoding.
struct PNGBytes
{
    const std::vector<uint8_t>& bytes;
    size_t offset = 0;
};

void ReadFromBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<PNGBytes*>(png_get_io_ptr(png));
    // png_error does not return: it jumps back to the setjmp in DecodeGrey16, so the copy below
    // never runs past the end.
    if (source->offset + count > source->bytes.size())
        png_error(png, "the file ends early");
    std::memcpy(out, source->bytes.data() + source->offset, count);
    source->offset += count;
}

// The image's 16-bit grey samples, rows top first; false for any other
// kind of PNG or one that does not decode.
bool DecodeGrey16(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint16_t>& samples)
{
    // The signature is only looked at here; the read offset still starts at 0, so the library
    // reads those eight bytes again itself.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PNGBytes source{bytes};
    // Declared before setjmp, so a jump out of the library does not skip the vector's destructor.
    std::vector<uint8_t> rows;
    bool decoded = false;
    // The first pass returns 0. A library error comes back here with another value and goes
    // straight to the cleanup with decoded still false.
    if (setjmp(png_jmpbuf(png)) == 0)
    {
        png_set_read_fn(png, &source, &ReadFromBytes);
        png_read_info(png, info);
        width = static_cast<int>(png_get_image_width(png, info));
        height = static_cast<int>(png_get_image_height(png, info));
        if (png_get_color_type(png, info) == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) == 16 &&
            png_get_interlace_type(png, info) == PNG_INTERLACE_NONE && width > 0 && height > 0 && width <= (1 << 12) &&
            height <= (1 << 12))
        {
            const size_t rowBytes = static_cast<size_t>(width) * 2;
            rows.resize(rowBytes * static_cast<size_t>(height));
            // One call per row gives the finished row only because interlaced images, which need
            // several passes, were refused above.
            for (int row = 0; row < height; ++row)
                png_read_row(png, rows.data() + rowBytes * static_cast<size_t>(row), nullptr);
            samples.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
            // PNG stores 16-bit samples high byte first, so the bytes 0x12 0x34 become 0x1234.
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<uint16_t>((rows[2 * i] << 8) | rows[2 * i + 1]);
            decoded = true;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded;
}

bool ReadSize(const YAML::Node& node, Vector3f& size)
{
    if (!node.IsSequence() || node.size() != 3)
        return false;
    try
    {
        // A component that is not a number makes as<float> throw; it is caught here so that the
        // caller can report it at the size. A height of 0 is accepted and gives flat terrain.
        size = Vector3f(node[0].as<float>(), node[1].as<float>(), node[2].as<float>());
    }
    catch (const YAML::Exception&)
    {
        return false;
    }
    return std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z) && size.x > 0.0f && size.z > 0.0f &&
           size.y >= 0.0f;
}

// The inverse of side = kPatchQuads × 2^levels + 1: with 16 quads, 17 gives 0, 33 gives 1, and 32
// gives -1.
int LevelsForSide(int side)
{
    for (int levels = 0; levels <= Heightmap::kMaxLevels; ++levels)
        if (side == Heightmap::kPatchQuads * (1 << levels) + 1)
            return levels;
    return -1;
}
}  // namespace

bool IsFieldOfTerrainHeights(const std::string& field) { return field == "m_Heightmap"; }

bool FillTerrainFromHeightsSource(const std::string& part, const YAML::Node& heights, const std::string& contentFolder,
                                  TerrainData& terrainData)
{
    // Always returns false, so a check can report and leave in one statement. An undefined node
    // has no place of its own, so the description's is used.
    auto refuse = [&](const YAML::Node& at, const std::string& message) {
        ReportTextError(part, at.IsDefined() ? at.Mark() : heights.Mark(), message);
        return false;
    };
    // Two entries with both keys present means that no other key can be there.
    if (!heights.IsMap() || heights.size() != 2 || !heights["source"].IsDefined() || !heights["size"].IsDefined())
        return refuse(heights, FormatString("'%s' is {source: path, size: [x, y, z]}", kTerrainHeightsKey));
    Vector3f size;
    if (!ReadSize(heights["size"], size))
        return refuse(heights["size"], "the size is three finite numbers, x and z above 0 and y not below");
    const YAML::Node source = heights["source"];
    const std::string name = source.IsScalar() ? source.Scalar() : std::string();
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!ReadNamedContentSource(contentFolder, name, bytes, problem))
        return refuse(source, problem);
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
    if (!DecodeGrey16(bytes, width, height, pixels))
        return refuse(source, FormatString("the source '%s' is not a 16-bit grey PNG that decodes", name.c_str()));
    const int levels = LevelsForSide(width);
    if (width != height || levels < 0)
        return refuse(source, FormatString("the source '%s' is %d x %d pixels, not square of 16 x 2^n + 1 (n 0 to 8)",
                                           name.c_str(), width, height));
    Heightmap& heightmap = terrainData.GetHeightmap();
    heightmap.m_Width = heightmap.m_Height = width;
    heightmap.m_Levels = levels;
    // The spacing divides by the quads, one fewer than the samples: size [32, 3, 16] with 33
    // pixels gives a scale of (1, 3, 0.5).
    heightmap.m_Scale =
        Vector3f(size.x / static_cast<float>(width - 1), size.y, size.z / static_cast<float>(width - 1));
    heightmap.m_Heights.clear();
    // The memory can stay uninitialized because the loops below write every element once.
    heightmap.m_Heights.resize_uninitialized(pixels.size());
    // Sample (x, z) is element x × height + z; z = 0 is the image's bottom row.
    for (int x = 0; x < width; ++x)
        for (int z = 0; z < width; ++z)
        {
            // The image's rows run from the top, so z is mirrored: at width 33, z = 0 reads row 32
            // and z = 32 reads row 0.
            const uint16_t pixel = pixels[static_cast<size_t>(width - 1 - z) * width + x];
            // Pixel 0 gives sample 0 and 65535 gives kMaxSample, so imported samples are never
            // negative; values between go to the nearest whole sample.
            heightmap.m_Heights[static_cast<size_t>(x) * width + z] =
                static_cast<int16_t>(std::lround(static_cast<float>(pixel) * Heightmap::kMaxSample / kLargestPixel));
        }
    ComputePatchTables(heightmap);
    return true;
}
