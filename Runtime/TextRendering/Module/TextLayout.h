// TextLayout: one layout run over a UTF-16 string with a font. It turns the
// text into one quad per code unit (glyphs and images indexed per material
// slot; spaces, tabs, line feeds and tag text degenerate), a cursor
// position and advance per code unit plus one, and a start and height per
// line. Layout space: x to the right from the start of a line after
// alignment, y downwards from the top of the first line. A run keeps no
// state between uses: construct, Prepare, Layout, read out, destroy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Platform/ScriptRuntime/EnumNames.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/TextRendering/RichTextMarkup.h"
#include "Runtime/TextRendering/UIVertex.h"

class Font;

enum TextAlignment : int32_t
{
    kAlignLeft = 0,
    kAlignCenter = 1,
    kAlignRight = 2,
};
// By the names scripts give the alignments.
inline constexpr ostrac::EnumValueName kTextAlignmentNames[] = {
    {"Left", kAlignLeft}, {"Center", kAlignCenter}, {"Right", kAlignRight}};

struct TextLayoutParameters
{
    ColorRGBA32 color{255, 255, 255, 255};
    // Points; 0 is the font's own size.
    int32_t fontSize = 0;
    // Wrap width (0 or less: no wrapping) and height limit.
    Vector2f extents{0.0f, 0.0f};
    bool richText = false;
    int32_t fontStyle = 0;
    // Multiplies the sizes of size tags.
    float scaleFactor = 1.0f;
    // Multiplies every line height.
    float lineSpacing = 1.0f;
    // Multiplies the font size.
    float sizeScale = 1.0f;
    int32_t alignment = kAlignLeft;
    // Tab stop distance in widths of a space.
    int32_t tabSize = 4;
    // Positions and advances rounded to whole units.
    bool pixelCorrect = false;
    // Keep laying out lines that no longer fit the height limit.
    bool generateOutOfBounds = false;
};

class TextLayout
{
public:
    static constexpr int kMaterialSlots = 8;
    // Keeps the vertex count below what 16-bit indices reach.
    static constexpr int32_t kMaxCharacters = 16382;

    template <class T>
    using List = std::vector<T, stl_allocator<T, kMemFontId>>;
    using IndexList = List<uint16_t>;

    // The vertices are the caller's: at least 4 x (code units + 1) records.
    TextLayout(const char16_t* text, size_t length, Font& font, const TextLayoutParameters& parameters,
               std::span<UIVertex> vertices);

    // Parses the markup, puts the characters into a dynamic font's texture
    // and fixes the tab width, the default line height and how many code
    // units are laid out; whether one default line fits the height limit.
    bool Prepare();
    // Code units 0 to GetCharacterCount(), a virtual line feed closing the
    // last line; false when a line no longer fit.
    bool Layout();
    // The laid-out block in layout space.
    Rectf GetTextRect() const;

    // Room for that many indices of a material slot before layout.
    void ReserveIndices(int material, size_t count);

    // The quads written, four per code unit from the first.
    std::span<const UIVertex> GetVertices() const { return m_Vertices.first(m_VertexWrite); }
    int32_t GetMaterialCount() const { return m_MaterialCount; }
    const IndexList& GetIndices(int material) const { return m_MaterialIndices[material]; }
    // Code units laid out (the text may have been cut).
    int32_t GetCharacterCount() const { return m_MaxChars; }
    // GetCharacterCount() + 1 entries each.
    const List<Vector2f>& GetCharPositions() const { return m_CharPositions; }
    const List<float>& GetCharAdvances() const { return m_CharAdvances; }
    const List<int32_t>& GetLineStarts() const { return m_LineStarts; }
    const List<float>& GetLineHeights() const { return m_LineHeights; }
    // The sum of the line heights.
    float GetHeight() const { return m_Cursor.y; }
    // The height of the line the run ended on.
    float GetLineHeight() const { return m_LineHeight; }
    float GetMaxWidth() const { return m_MaxWidth; }
    bool Fits() const { return m_Fits; }

private:
    struct TextFormat
    {
        int32_t style = 0;
        ColorRGBA32 color;
        int32_t size = 0;
        int32_t material = 0;
    };

    float Round(float value) const;
    float LineHeightForSize(int32_t size) const;
    void ApplyFormatChanges();
    void WriteDegenerateQuad();
    bool SpaceStep();
    bool TabStep();
    bool LineBreakStep();
    bool GlyphStep(char16_t code);
    void WriteImageQuad(const FormatChange& change);
    void AppendTriangles(int material, int32_t characterIndex);
    // Whether the next line has room; the line state is reset unless the
    // run stops.
    bool FinishLine();
    float AlignmentOffset(float width) const;
    float BaselineShift(float height) const;
    // Quads and cursor positions of code units first to last (inclusive).
    void MoveCharacters(int32_t first, int32_t last, float dx, float dy);
    void AlignCharacters(int32_t first, int32_t last, float width);
    float MaxCharHeight(int32_t first, int32_t last, float start) const;

    List<char16_t> m_Text;
    Font& m_Font;
    TextLayoutParameters m_Parameters;
    std::span<UIVertex> m_Vertices;
    FormatChanges m_FormatChanges;
    IndexList m_MaterialIndices[kMaterialSlots];
    int32_t m_FontSize = 0;
    // The tab width in units once prepared.
    int32_t m_TabWidth = 0;

    size_t m_FormatIndex = 0;
    int32_t m_CharIndex = 0;
    int32_t m_PrevChar = -1;
    int32_t m_WordStart = 0;
    int32_t m_LineStart = 0;
    int32_t m_MaxChars = 0;
    int32_t m_MaterialCount = 1;

    float m_LineHeight = 0.0f;
    float m_LineWidth = 0.0f;
    float m_WordWidth = 0.0f;
    float m_SpaceRunStartX = 0.0f;
    float m_WordStartX = 0.0f;
    float m_SpaceRun = 0.0f;
    int32_t m_SpaceCount = 0;
    float m_MaxWidth = 0.0f;
    Vector3f m_Cursor{0.0f, 0.0f, 0.0f};

    List<TextFormat> m_FormatStack;
    float m_DefaultLineHeight = 0.0f;
    // The line height each code unit asks for.
    List<float> m_CharHeights;
    bool m_Fits = true;

    List<Vector2f> m_CharPositions;
    List<int32_t> m_LineStarts;
    List<float> m_LineHeights;
    List<float> m_CharAdvances;
    size_t m_VertexWrite = 0;
};
