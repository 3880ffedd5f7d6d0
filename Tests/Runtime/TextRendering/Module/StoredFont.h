// The stored form of Font as a plain value, in the current layout and the
// older ones: versions up to 3 add the grid fields at the end, and version 1
// kept the line spacing one smaller.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/TexturePPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Module/Font.h"

// Writes the bytes of a stored font without needing a Font object, so tests can fill in any field
// and read the result back as a Font. Transfer sends the fields in a fixed order under the chosen
// version, and that order together with the alignment calls is the layout. Changing either gives
// bytes that no longer match what Font reads.
struct StoredFont
{
    static const char* GetTypeString() { return "Font"; }

    // Lower this to write an older layout. Transfer only adds the grid fields for it and converts
    // no values, so a version 1 record must already hold the smaller line spacing.
    int16_t version = Font::kStoredVersion;
    std::string m_Name = "Stored";
    int32_t m_AsciiStartOffset = 0;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 16.0f;
    int32_t m_CharacterSpacing = 1;
    int32_t m_CharacterPadding = 0;
    int32_t m_ConvertCase = 0;
    PPtr<Material> m_DefaultMaterial;
    std::vector<CharacterInfo> m_CharacterRects;
    PPtr<Texture> m_Texture;
    std::vector<FontKerningValues::Entry> m_KerningValues;
    float m_PixelScale = 0.1f;
    std::vector<char> m_FontData;
    float m_FontSize = 16.0f;
    float m_Ascent = 0.0f;
    uint32_t m_DefaultStyle = 0;
    std::vector<std::string> m_FontNames;
    std::vector<PPtr<Font>> m_FallbackFonts;
    int32_t m_FontRenderingMode = 0;
    // Versions up to 3.
    bool m_GridFont = false;
    int32_t m_FontCountX = 0;
    int32_t m_FontCountY = 0;
    std::vector<std::pair<int32_t, float>> m_PerCharacterKerning;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(m_Name, "m_Name", kMetaHidden);
        TRANSFER(m_AsciiStartOffset);
        TRANSFER(m_Kerning);
        TRANSFER(m_LineSpacing);
        TRANSFER(m_CharacterSpacing);
        TRANSFER(m_CharacterPadding);
        TRANSFER(m_ConvertCase);
        TRANSFER(m_DefaultMaterial);
        TRANSFER(m_CharacterRects);
        TRANSFER(m_Texture);
        // The entries are copied into a FontKerningValues so that they are stored in that type's
        // form. The copy goes one way: whatever a reading transfer puts into this local is not
        // handed back to m_KerningValues.
        FontKerningValues kerning;
        kerning.entries.assign(m_KerningValues.begin(), m_KerningValues.end());
        transfer.Transfer(kerning, "m_KerningValues");
        TRANSFER(m_PixelScale);
        transfer.Align();
        TRANSFER(m_FontData);
        transfer.Align();
        TRANSFER(m_FontSize);
        TRANSFER(m_Ascent);
        TRANSFER(m_DefaultStyle);
        TRANSFER(m_FontNames);
        TRANSFER(m_FallbackFonts);
        transfer.Align();
        TRANSFER(m_FontRenderingMode);
        if (version <= 3)
        {
            TRANSFER(m_GridFont);
            // Pads after the single bool so that the counts that follow start aligned.
            transfer.Align();
            TRANSFER(m_FontCountX);
            TRANSFER(m_FontCountY);
            TRANSFER(m_PerCharacterKerning);
        }
    }
};

// A glyph record of a static font at its own size and style.
inline CharacterInfo MakeCharacter(uint32_t index, float width, float quadX = 0.0f)
{
    CharacterInfo record;
    record.index = index;
    record.width = width;
    // The height is negative, so the quad reaches from y = 0 to -width. MakeCharacter('A', 10.0f)
    // gives {0, 0, 10, -10}.
    record.vert = {quadX, 0.0f, width, -width};
    record.uv = {0.25f, 0.5f, 0.125f, -0.125f};
    return record;
}
