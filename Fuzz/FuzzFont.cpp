// Fuzz target: a font's stored form read from a serialized file by the
// plain, byte-swapped and converting readers (through the file's type tree).
// The seeds are files the tools' writer makes of a static font with records
// and kerning, of a dynamic font, of a grid font of version 3 and of a font
// of version 1, each in both byte orders and with and without type trees;
// the first byte picks the seed, the rest is laid over it. Whatever was
// read, awake finishes and every lookup answers without reading outside the
// font's tables.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Platform/Host/SystemFonts.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Tests/Runtime/TextRendering/Module/StoredFont.h"

namespace
{
constexpr int kFontFileVersion = 15;

std::vector<DynamicArray<uint8_t>>* g_FontSeeds = nullptr;

void AddFontSeed(StoredFont& value, bool bigEndian, bool typeTrees)
{
    SerializedFileWriter writer(kFontFileVersion, bigEndian);
    writer.SetTypeTreesEnabled(typeTrees);
    writer.AddObject(value, static_cast<uint16_t>(Font::kClassID));
    g_FontSeeds->emplace_back();
    writer.Write(g_FontSeeds->back());
}

std::vector<StoredFont> SeedFonts()
{
    StoredFont plain;
    plain.m_AsciiStartOffset = 32;
    plain.m_CharacterRects = {MakeCharacter(33, 7.0f), MakeCharacter(CharacterInfo::kPositionIndex, 5.0f),
                              MakeCharacter(0x0E01, 9.0f)};
    plain.m_KerningValues = {{{0x41, 0x56}, -1.0f}, {{0x54, 0x6F}, -2.0f}};
    plain.m_FontNames = {"Sans"};

    StoredFont dynamic = plain;
    dynamic.m_ConvertCase = Font::kDynamicConvertCase;
    dynamic.m_FontData = {'t', 'r', 'u', 'e'};

    StoredFont grid;
    grid.version = 3;
    grid.m_GridFont = true;
    grid.m_FontCountX = 16;
    grid.m_FontCountY = 8;
    grid.m_PixelScale = -16.0f;
    grid.m_PerCharacterKerning = {{33, 0.5f}};

    StoredFont first;
    first.version = 1;
    first.m_ConvertCase = Font::kUpperCaseConvertCase;
    return {plain, dynamic, grid, first};
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<Font>();
    StartObjectModel();
    // Fontconfig keeps its configuration from the first lookup to the exit.
    GetFontPathForName("DejaVu Sans");
    g_FontSeeds = new std::vector<DynamicArray<uint8_t>>();
    for (StoredFont& font : SeedFonts())
        for (bool bigEndian : {false, true})
            for (bool typeTrees : {false, true})
                AddFontSeed(font, bigEndian, typeTrees);
}

void FuzzOneInput(const FuzzInput& input)
{
    const DynamicArray<uint8_t> bytes = PickSeed(*g_FontSeeds, input);
    Font font(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(bytes, font, [&font, &bytes] {
        font.AwakeFromLoad(0);
        for (uint32_t code : {0u, 32u, 65u, 0xE9u, 0x0141u, 0x0E01u, 0xFFFFu})
        {
            for (int32_t size : {0, font.GetFontSize(), 24})
            {
                Rectf vert, uv;
                bool flipped = false;
                font.GetCharacterRenderInfo(code, size, kStyleBold, vert, uv, flipped);
                font.HasCharacter(code, size, kStyleDefault);
                font.GetCharacterAdvance(code, size, kStyleDefault);
            }
            font.MapCharacter(code);
        }
        font.GetKerningValues().Find(0x41, 0x56);
        FuzzCheck(font.GetFontSize() >= 0 && font.GetFontSize() <= Font::kMaxStoredFontSize);
        FuzzCheck(font.GetCharacterRects().size() <= bytes.size() + 256u * 256u);
    });
}
