// Fuzz target: FreeType faces opened from a dynamic font's bytes and glyphs
// rasterised from them at three sizes in each style for a sample of code
// points. The seeds are the bytes of DejaVu Sans and Loma and their first
// halves; the first byte picks the seed and the rendering mode, the rest is
// laid over it. Whatever the bytes, a rasterised glyph has pixels only with
// ink, rows of at least its width, and finite metrics.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Platform/Host/SystemFonts.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/TextRendering/Module/Font.h"

namespace
{
constexpr const char* kSeedFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/truetype/tlwg/Loma.ttf"};
// Each code no face has costs a search of every installed fallback family,
// so the sample keeps to a few: Latin, Thai and one nothing has.
constexpr uint32_t kSampleCodes[] = {' ', 'A', 0x00E9, 0x0E01, 0x0E49, 0xE000};
constexpr int32_t kSizes[] = {0, 9, 40};
constexpr int32_t kRenderingModes = 4;

std::vector<DynamicArray<uint8_t>>* g_FontFacesSeeds = nullptr;

void AddFontFacesSeed(const std::vector<char>& bytes, size_t size)
{
    g_FontFacesSeeds->emplace_back();
    g_FontFacesSeeds->back().assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<Font>(&InitFontSystem, nullptr, &CleanupFontSystem);
    StartObjectModel();
    // Fontconfig keeps its configuration from the first lookup to the exit.
    GetFontPathForName("DejaVu Sans");
    g_FontFacesSeeds = new std::vector<DynamicArray<uint8_t>>();
    for (const char* path : kSeedFiles)
    {
        std::ifstream file(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        AddFontFacesSeed(bytes, bytes.size());
        AddFontFacesSeed(bytes, bytes.size() / 2);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    const DynamicArray<uint8_t> bytes = PickSeed(*g_FontFacesSeeds, input);
    Font font(kMemBaseObjectId, kCreateAndRegister);
    font.SetDynamic(true);
    font.SetFontSize(16);
    font.SetFontData(bytes.data(), bytes.size());
    font.SetRenderingMode((input.selector >> 4) % kRenderingModes);
    font.AwakeFromLoad(0);
    FuzzCheck(std::isfinite(font.GetAscent()) && std::isfinite(font.GetLineSpacing()));
    for (uint32_t code : kSampleCodes)
        for (int32_t size : kSizes)
            for (int32_t style = kStyleDefault; style <= kStyleBoldAndItalic; ++style)
            {
                RenderedGlyph glyph;
                if (!font.RenderGlyph(code, size, style, glyph))
                {
                    FuzzCheck(glyph.pixels == nullptr && glyph.width == 0 && glyph.rows == 0);
                    continue;
                }
                FuzzCheck(glyph.pixels == nullptr || (glyph.width > 0 && glyph.rows > 0));
                FuzzCheck(glyph.pitch >= glyph.width || glyph.pixels == nullptr);
                FuzzCheck(std::isfinite(glyph.advance) && std::isfinite(glyph.rect.y));
            }
}
