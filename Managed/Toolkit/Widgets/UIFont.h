// UIFont: the toolkit's bitmap font component. It owns the glyph data
// (BMFont) and knows where the glyph image lives: on its own material, or as
// one sprite of an atlas so that text and sprites share a draw call. A font
// may hand everything to a replacement; every query answers from the end of
// that chain, at most kMaxChainSteps links. It measures, wraps and prints
// text with inline colour codes and symbols; sizes and positions are in font
// units, one unit being the font's size in pixels.
#pragma once

#include <cstdint>
#include <string>

#include "Managed/Engine/Color.h"
#include "Managed/Engine/Color32.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Toolkit/Core/BetterList.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Managed/Toolkit/Widgets/BMFont.h"
#include "Managed/Toolkit/Widgets/UIAtlas.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/String.h"

namespace toolkit
{
class UIFont : public MonoBehaviour
{
public:
    enum class Alignment : int32_t
    {
        Left = 0,
        Center = 1,
        Right = 2,
    };

    enum class SymbolStyle : int32_t
    {
        // Symbols are not recognised.
        None = 0,
        // Drawn white with the text's alpha.
        Uncolored = 1,
        // Tinted with the current text colour.
        Colored = 2,
    };

    UIFont();

    // Every property and operation below but replacement, References,
    // CheckIfRelated, EndLine and Trim works on the end of the chain.
    const Ref<BMFont>& bmFont();
    // 1 without glyph data.
    int32_t texWidth();
    int32_t texHeight();
    Ref<UIAtlas> atlas();
    // Dropping the atlas keeps its material and the font's rectangle on it.
    void set_atlas(const Ref<UIAtlas>& value);
    Ref<Material> material();
    // Only without an atlas.
    void set_material(const Ref<Material>& value);
    // The material's main texture when it is a 2D texture.
    Ref<Texture2D> texture();
    // In texture coordinates; from the atlas sprite, with its paddings, when
    // the font lives in an atlas.
    Rect uvRect();
    void set_uvRect(const Rect& value);
    Ref<String> spriteName();
    void set_spriteName(const Ref<String>& value);
    // The atlas sprite of the font image, looked up once after each change.
    Ref<UIAtlas::Sprite> sprite();
    int32_t horizontalSpacing();
    void set_horizontalSpacing(int32_t value);
    int32_t verticalSpacing();
    void set_verticalSpacing(int32_t value);
    int32_t size();

    // This font's own link.
    Ref<UIFont> replacement() const { return mReplacement; }
    // Refuses (logged, old value kept) a font whose chain leads back here.
    void set_replacement(const Ref<UIFont>& value);

    // font is this one or on its chain.
    bool References(UIFont* font);
    static bool CheckIfRelated(UIFont* a, UIFont* b);
    // Re-reads the atlas sprite and rebuilds every enabled label of a
    // related font.
    void MarkAsDirty();

    // The printed size in font units; (0, 0) for an empty text or a font
    // that cannot print.
    Vector2 CalculatePrintedSize(const Ref<String>& text, bool encoding, SymbolStyle symbolStyle);
    // The longest tail of the text that fits in lineWidth font units. A tail
    // never starts on a combining mark.
    Ref<String> GetEndOfLineThatFits(const Ref<String>& text, float lineWidth, bool encoding, SymbolStyle symbolStyle);
    // Breaks the text into lines of at most maxWidth font units, at spaces
    // where it can, between characters in a word too long for a line, but
    // never before a combining mark. A maxLineCount of 0 is no limit.
    Ref<String> WrapText(const Ref<String>& text, float maxWidth, int32_t maxLineCount, bool encoding,
                         SymbolStyle symbolStyle);
    Ref<String> WrapText(const Ref<String>& text, float maxWidth, int32_t maxLineCount, bool encoding)
    {
        return WrapText(text, maxWidth, maxLineCount, encoding, SymbolStyle::None);
    }
    Ref<String> WrapText(const Ref<String>& text, float maxWidth, int32_t maxLineCount)
    {
        return WrapText(text, maxWidth, maxLineCount, false, SymbolStyle::None);
    }
    // Turns a trailing space into the line break, else appends one.
    static void EndLine(std::u16string& builder);

    // Appends the text's quads (four vertices, coordinates and colours a
    // glyph) in font units, from the top-left of the first line.
    void Print(const Ref<String>& text, Color32 color, BetterList<Vector3>& verts, BetterList<Vector2>& uvs,
               BetterList<Color32>& cols, bool encoding, SymbolStyle symbolStyle, Alignment alignment,
               int32_t lineWidth);
    // Shifts the vertices from indexOffset so a line x pixels wide sits
    // centred or right-aligned in lineWidth pixels.
    void Align(BetterList<Vector3>& verts, int32_t indexOffset, Alignment alignment, int32_t x, int32_t lineWidth);
    // Cuts the glyphs to the part of the font image the atlas kept.
    void Trim();

    // Thai vowel and tone marks drawn over or under the character before them.
    static bool IsCombiningMark(char16_t c);

    static constexpr int32_t kMaxChainSteps = 16;
    static constexpr char kInvalidFontError[] = "Attempting to print using an invalid font!";

private:
    OSTRAC_REGISTRATION_ACCESS;

    // The end of the chain; this font itself when the chain is circular or
    // too long, which is logged once.
    UIFont* Resolved();
    // The rectangle of the sprite just found, grown by its paddings, with
    // the glyphs trimmed to what packing kept.
    void UpdateUVRect();
    // Glyph data with positive sizes, so that positions and texture
    // coordinates stay finite.
    bool CanPrint();

    Ref<Material> mMat;
    Rect mUVRect{0.0f, 0.0f, 1.0f, 1.0f};
    Ref<BMFont> mFont;
    int32_t mSpacingX = 0;
    int32_t mSpacingY = 0;
    Ref<UIAtlas> mAtlas;
    Ref<UIFont> mReplacement;
    Ref<UIAtlas::Sprite> mSprite;
    bool mSpriteSet = false;
    Ref<ostrac::List<Color>> mColors;
    bool mReportedChain = false;
};
}  // namespace toolkit
