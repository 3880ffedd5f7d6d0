// Engine fonts made from the DejaVu Sans face the system ships, for tests
// that lay text out with the real text generator. A dynamic font
// rasterises its glyphs into the texture given, which the caller keeps
// and destroys while its device is still there.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/Textures/Texture.h"

inline constexpr char kDejaVuSansPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline ::Font& ProduceDejaVuFont(const char* name, int32_t size, bool dynamic, Texture2D* glyphTexture)
{
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream file(kDejaVuSansPath, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    ::Font* font = ProduceObject<::Font>();
    font->SetName(name);
    font->SetFontData(bytes.data(), bytes.size());
    font->SetFontSize(size);
    font->SetDynamic(dynamic);
    // The faces and the glyph texture a layout rasterises into.
    font->LoadFontData();
    font->SetTexture(glyphTexture);
    return *font;
}
