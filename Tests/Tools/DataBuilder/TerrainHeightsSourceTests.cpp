// A terrain data asset's heightmap built from a 16-bit grey PNG: samples in
// the heightmap's order (the image's bottom row is the terrain's near edge),
// the grid step from the size, computed patch tables, and the refusals of
// descriptions and images that make no heightmap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Terrain/TerrainData.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/EncodedImages.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/FilledTextures.h"

namespace
{
// Builds small grey PNGs in a scratch folder, wraps each in a one-object terrain description, and
// runs the builder on it through FilledTextures. The first test follows pixels into the stored
// samples, the grid scale and the patch heights. The second feeds descriptions and images with a
// single defect each, and expects the build to fail with a message that names it.
constexpr int kHeightsSide = 17;
constexpr int kGrey = 0;

// Pixel (x, row) of a side × side image, rows top first.
uint16_t Pixel(int x, int row) { return static_cast<uint16_t>(x * 3000 + row * 7); }

std::string GreyPNG(int width, int height, int bitDepth)
{
    PNGDescription png;
    png.width = width;
    png.height = height;
    png.colorType = kGrey;
    png.bitDepth = bitDepth;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
        {
            const uint16_t value = Pixel(x, row);
            // PNG stores 16-bit samples high byte first, so 3000 (0x0BB8) goes in as 0x0B, 0xB8.
            // An 8-bit image gets the low byte alone, 0xB8.
            if (bitDepth == 16)
                png.samples.push_back(static_cast<uint8_t>(value >> 8));
            png.samples.push_back(static_cast<uint8_t>(value & 0xFF));
        }
    const std::vector<uint8_t> bytes = EncodePNG(png);
    return std::string(bytes.begin(), bytes.end());
}

std::string TerrainPart(const std::string& heights)
{
    return "file: terrain\nobjects:\n  - id: 1\n    class: TerrainData\n    m_Name: Verge\n    heights: " + heights +
           "\n";
}

TEST(TerrainHeightsSource, AGreyImageBecomesTheHeightmapWithItsTables)
{
    ScratchFolder folder;
    folder.Write("Heights.png", GreyPNG(kHeightsSide, kHeightsSide, 16));
    // A side of 17 samples has 16 steps, so a size of 32 by 16 gives a grid step of 32 / 16 = 2
    // along X and 16 / 16 = 1 along Z. The height 3 is stored undivided.
    FilledTextures built(TerrainPart("{source: Heights.png, size: [32, 3, 16]}"), folder.Root());
    ASSERT_TRUE(built.filled);
    auto* data = built.Texture<TerrainData>(1);
    ASSERT_NE(nullptr, data);
    const Heightmap& heightmap = data->GetHeightmap();
    ASSERT_EQ(kHeightsSide, heightmap.GetWidth());
    EXPECT_EQ(0, heightmap.GetLevels());
    EXPECT_FLOAT_EQ(2.0f, heightmap.GetScale().x);
    EXPECT_FLOAT_EQ(3.0f, heightmap.GetScale().y);
    EXPECT_FLOAT_EQ(1.0f, heightmap.GetScale().z);
    // Sample (x, z) comes from the image's row side - 1 - z.
    const auto expected = [](int x, int z) {
        return static_cast<int16_t>(std::lround(Pixel(x, kHeightsSide - 1 - z) * Heightmap::kMaxSample / 65535.0f));
    };
    // Samples lie column by column, with z running fastest: (7, 5) is at 7 * 17 + 5 = 124 and
    // comes from image row 11, whose pixel is 21077. The corners catch a flipped or transposed
    // image.
    for (const auto& [x, z] : {std::pair{0, 0}, std::pair{16, 0}, std::pair{3, 16}, std::pair{7, 5}})
        EXPECT_EQ(expected(x, z), heightmap.m_Heights[static_cast<size_t>(x) * kHeightsSide + z]) << x << "," << z;
    const char* reason = nullptr;
    EXPECT_TRUE(heightmap.CheckStoredData(reason));
    // The table holds a least and a greatest height per patch, so entry 1 is the greatest of the
    // only patch. Pixel values grow with x and row, which puts the peak at x = 16 in the bottom
    // row, z = 0.
    EXPECT_NEAR(expected(16, 0) / Heightmap::kMaxSample, heightmap.m_MinMaxPatchHeights[1], 1e-5f);
}

TEST(TerrainHeightsSource, DescriptionsAndImagesThatMakeNoHeightmapAreRefused)
{
    ScratchFolder folder;
    folder.Write("Heights.png", GreyPNG(kHeightsSide, kHeightsSide, 16));
    folder.Write("Eight.png", GreyPNG(kHeightsSide, kHeightsSide, 8));
    folder.Write("Wide.png", GreyPNG(33, kHeightsSide, 16));
    folder.Write("Eighteen.png", GreyPNG(18, 18, 16));
    // 33 and 17 are both valid sides, so Wide.png fails only for not being square. Eighteen.png is
    // square, but 18 is not 16 * 2^n + 1.
    const struct
    {
        const char* what;
        std::string heights;
        const char* message;
    } cases[] = {
        {"no size", "{source: Heights.png}", "is {source: path, size: [x, y, z]}"},
        {"flat size", "{source: Heights.png, size: [32, 3, 0]}", "the size is three finite numbers"},
        {"size of words", "{source: Heights.png, size: [a, b, c]}", "the size is three finite numbers"},
        {"outside the folder", "{source: ../Heights.png, size: [1, 1, 1]}", "not a path inside the content folder"},
        {"missing file", "{source: None.png, size: [1, 1, 1]}", "cannot be read"},
        {"8-bit image", "{source: Eight.png, size: [1, 1, 1]}", "not a 16-bit grey PNG"},
        {"not square", "{source: Wide.png, size: [1, 1, 1]}", "not square of 16 x 2^n + 1"},
        {"no patch size", "{source: Eighteen.png, size: [1, 1, 1]}", "18 x 18 pixels"},
    };
    for (const auto& c : cases)
    {
        // A fresh capture for each case, opened before the build, keeps an earlier case's message
        // from satisfying this one.
        LogCapture log;
        FilledTextures built(TerrainPart(c.heights), folder.Root());
        EXPECT_FALSE(built.filled) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
    }
}
}  // namespace
