/*
 * Walks a UTF-16 string once with a cursor and writes its quads into the caller's vertex array.
 * Prepare has to run first: it resolves the format changes, requests the glyphs and sizes the
 * per-character arrays that Layout fills. Layout then hands each code unit to a step chosen by its
 * value, after ApplyFormatChanges has consumed the tags in front of it. Quads are written at the
 * unaligned cursor and moved in place once their line ends, by alignment, baseline and, for a
 * wrapped word, to the next line. Those moves find the quad of code unit i at vertex 4i, so
 * characters without a visible shape write a quad too.
 */
#include "Runtime/TextRendering/Module/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/ImmediateDestructionGuard.h"
#include "Runtime/TextRendering/Module/Font.h"

namespace
{
constexpr char16_t kTab = 9;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kSpace = 32;
// Sizes of size tags are held to this so no glyph is asked for at a size
// FreeType cannot make and no line height turns negative.
constexpr double kMaxTagSize = 1000.0;

// Truncation toward zero that saturates, NaN giving 0.
int32_t TruncateToInt(double value)
{
    // Only NaN differs from itself; std::clamp would pass it through, and casting it to an integer
    // is undefined.
    if (!(value == value))
        return 0;
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    // A double holds both int32_t limits exactly, so the clamped value is in range for the cast:
    // 3e9 gives 2147483647.
    return static_cast<int32_t>(std::clamp(value, kLow, kHigh));
}

// A size tag's size after scaling: below 1 is the run's size (0).
int32_t ClampTagSize(double size)
{
    // Written as a negated comparison so that NaN gives 0 as well. 0.6 gives 0, 12.9 gives 12 and
    // 5000 gives 1000.
    if (!(size >= 1.0))
        return 0;
    return TruncateToInt(std::min(size, kMaxTagSize));
}
}  // namespace

// The text is copied, but the font and the vertices are only referred to and must outlive the run.
TextLayout::TextLayout(const char16_t* text, size_t length, Font& font, const TextLayoutParameters& parameters,
                       std::span<UIVertex> vertices)
    : m_Text(text, text + length), m_Font(font), m_Parameters(parameters), m_Vertices(vertices)
{
    // Scaled sizes round half up: size 15 at scale 0.5 is 7.5 and becomes 8.
    const int32_t size = parameters.fontSize != 0 ? parameters.fontSize : font.GetFontSize();
    // A negative scaled size would make negative line heights: it is the font's own.
    m_FontSize = std::max(0, TruncateToInt(std::floor(static_cast<double>(size) * parameters.sizeScale + 0.5)));
    // The bottom entry is the run's own format. Closing tags leave it in place, so back() is valid
    // throughout the layout.
    m_FormatStack.push_back(TextFormat{parameters.fontStyle, parameters.color, m_FontSize, 0});
}

// Rounds half up, also for negative values (2.5 gives 3, -2.5 gives -2), and leaves the value
// alone without pixelCorrect.
float TextLayout::Round(float value) const { return m_Parameters.pixelCorrect ? std::floor(value + 0.5f) : value; }

// Line height grows in proportion to size: a spacing of 20 at font size 16 gives 30 at size 24,
// before lineSpacing. Size 0 or a font without a size takes the plain spacing, which also avoids
// dividing by zero.
float TextLayout::LineHeightForSize(int32_t size) const
{
    const float spacing = m_Font.GetLineSpacing();
    const float height = size != 0 && m_Font.GetFontSize() != 0
                             ? spacing * static_cast<float>(size) / static_cast<float>(m_Font.GetFontSize())
                             : spacing;
    return Round(height * m_Parameters.lineSpacing);
}

// The order matters: tag sizes are scaled in m_FormatChanges before that list goes into the glyph
// request, so that the sizes requested are the ones Layout later looks up.
bool TextLayout::Prepare()
{
    if (m_Parameters.richText)
        ParseFormatChanges(m_Text.data(), m_Text.size(), m_FormatChanges);

    m_MaterialCount = 1;
    int32_t smallestSize = std::numeric_limits<int32_t>::max();
    for (FormatChange& change : m_FormatChanges)
    {
        if ((change.flags & kFormatSize) != 0)
        {
            const double scale = m_Parameters.scaleFactor;
            // A tag with a size of its own takes both scales. A tag size of 0 means the run's
            // size, and m_FontSize already contains sizeScale, so only scaleFactor is applied
            // there.
            change.size = change.size != 0
                              ? ClampTagSize(static_cast<double>(change.size) * scale * m_Parameters.sizeScale)
                              : ClampTagSize(static_cast<double>(m_FontSize) * scale);
            smallestSize = std::min(smallestSize, change.size);
        }
        if ((change.flags & (kFormatMaterial | kFormatImage)) != 0)
        {
            // The cast turns a negative slot into a huge number, so one comparison rejects both
            // ends and m_MaterialIndices is indexed with 0 to 7 only.
            if (static_cast<uint32_t>(change.material) >= kMaterialSlots)
            {
                LogWarning(FormatString("Only %d materials are allowed per TextMesh.", kMaterialSlots).c_str());
                change.material = 0;
            }
            // The count is the highest slot in use plus one, so text using only slot 3 reports 4
            // materials.
            m_MaterialCount = std::max(m_MaterialCount, change.material + 1);
        }
    }
    smallestSize = std::min(m_FontSize, smallestSize);

    {
        ImmediateDestructionGuard guard;
        const char16_t space = kSpace;
        // The space is requested on its own because its advance sets the tab width below, even
        // when the text contains no space.
        m_Font.RequestCharactersInTexture(&space, 1, m_FontSize, m_Parameters.fontStyle, FormatChanges());
        m_Font.RequestCharactersInTexture(m_Text.data(), static_cast<int32_t>(m_Text.size()), m_FontSize,
                                          m_Parameters.fontStyle, m_FormatChanges);
    }

    float spaceAdvance = m_Font.GetCharacterAdvance(kSpace, m_FontSize, m_Parameters.fontStyle);
    // A font that reports no width for a space still gets tab stops: 4 units times a tabSize of 4
    // puts them 16 apart.
    if (spaceAdvance == 0.0f)
        spaceAdvance = 4.0f;
    m_TabWidth = TruncateToInt(static_cast<double>(spaceAdvance) * m_Parameters.tabSize);

    // The default height comes from the smallest size in use, since lines only grow from it:
    // glyphs and images raise m_LineHeight. With a run at size 20 and one tag at size 10, a line
    // without any glyph or image is as high as size 10.
    const float spacing = m_Font.GetLineSpacing();
    const float defaultHeight =
        smallestSize != 0 && m_Font.GetFontSize() != 0
            ? spacing * static_cast<float>(smallestSize) / static_cast<float>(m_Font.GetFontSize())
            : spacing;
    m_DefaultLineHeight = m_LineHeight = Round(defaultHeight * m_Parameters.lineSpacing);

    m_CharHeights.clear();
    m_Cursor = Vector3f(0.0f, 0.0f, 0.0f);

    // One quad is set aside for the virtual line feed, so 44 vertices leave room for 10 code
    // units. The test for 4 keeps the unsigned subtraction from wrapping around.
    const size_t vertexRoom = m_Vertices.size() >= 4 ? (m_Vertices.size() - 4) / 4 : 0;
    m_MaxChars =
        static_cast<int32_t>(std::min({vertexRoom, m_Text.size(), size_t(std::numeric_limits<int32_t>::max())}));
    // 16382 code units need 65532 vertices and pass; one more needs 65536 and is cut. The 64-bit
    // product cannot overflow.
    if (static_cast<int64_t>(m_MaxChars) * 4 + 4 >= 65536)
    {
        LogError("String too long for TextMeshGenerator. Cutting off characters.");
        m_MaxChars = kMaxCharacters;
    }
    MOXEL_ASSERT(m_Vertices.size() >= static_cast<size_t>(m_MaxChars) * 4 + 4);

    // The extra entry belongs to the virtual line feed at index m_MaxChars.
    m_CharPositions.assign(static_cast<size_t>(m_MaxChars) + 1, Vector2f(0.0f, 0.0f));
    m_CharAdvances.assign(static_cast<size_t>(m_MaxChars) + 1, 0.0f);
    m_CharHeights.assign(static_cast<size_t>(m_MaxChars) + 1, 0.0f);
    m_VertexWrite = 0;

    // A height limit of 0 is a real limit that no line of positive height meets, unlike a wrap
    // width of 0, which turns wrapping off.
    m_Fits = m_DefaultLineHeight <= m_Parameters.extents.y;
    return m_Fits;
}

// Each glyph or image appends six indices, so n of them in one slot need 6n.
void TextLayout::ReserveIndices(int material, size_t count)
{
    MOXEL_ASSERT(material >= 0 && material < kMaterialSlots);
    m_MaterialIndices[material].reserve(count);
}

// Returns early when a step reports that the run stops; otherwise it ends after the virtual line
// feed at m_MaxChars, which finishes the last line like a real one.
bool TextLayout::Layout()
{
    m_CharIndex = 0;
    while (true)
    {
        // Has to come before the code unit is read, because it moves m_CharIndex past tags,
        // possibly as far as m_MaxChars.
        ApplyFormatChanges();
        const char16_t code = m_CharIndex < m_MaxChars ? m_Text[static_cast<size_t>(m_CharIndex)] : kLineFeed;
        m_CharPositions[static_cast<size_t>(m_CharIndex)] = Vector2f(m_Cursor.x, m_Cursor.y);
        if (code == kTab)
        {
            if (!TabStep())
                return false;
        }
        else if (code == kSpace)
            SpaceStep();
        else if (code == kLineFeed)
        {
            if (!LineBreakStep())
            {
                // The virtual line feed after the text never clears it.
                m_Fits = m_Fits && m_CharIndex == m_MaxChars;
                if (!m_Parameters.generateOutOfBounds)
                    return m_Fits;
            }
        }
        else if (!GlyphStep(code))
            return false;
        if (m_CharIndex >= m_MaxChars)
            return m_Fits;
        ++m_CharIndex;
    }
}

// Consumes the changes that start at or before the current code unit, in a loop so that adjacent
// tags are taken together. A tag of length 3 at index 5 writes quads 5 to 7 and leaves m_CharIndex
// at 8. The list has to be in order of start, as m_FormatIndex only moves forward.
void TextLayout::ApplyFormatChanges()
{
    while (m_FormatIndex < m_FormatChanges.size() && m_FormatChanges[m_FormatIndex].start <= m_CharIndex)
    {
        const FormatChange& change = m_FormatChanges[m_FormatIndex];
        const int32_t end = m_CharIndex + change.length;
        // Every tag code unit gets its quad, also when the text was cut
        // inside the tag, so code unit i keeps the quad at 4i.
        const int32_t last = std::min(end, m_MaxChars);
        for (; m_CharIndex < last; ++m_CharIndex)
        {
            WriteDegenerateQuad();
            m_CharHeights[static_cast<size_t>(m_CharIndex)] = m_LineHeight;
        }
        // A tag reaching past the cut is not applied. m_CharIndex now equals m_MaxChars, so the
        // virtual line feed comes next and needs its height set here, as the assignment after the
        // loop is skipped.
        if (end > m_MaxChars)
        {
            m_CharHeights[static_cast<size_t>(m_MaxChars)] = m_LineHeight;
            return;
        }
        if ((change.flags & kFormatClosing) != 0)
        {
            // A closing tag without an opening one is ignored.
            if (m_FormatStack.size() > 1)
                m_FormatStack.pop_back();
        }
        else
        {
            // Starts from a copy of the current format so that nested tags add up: italic inside
            // bold gives style 3, and closing it returns to 1.
            TextFormat format = m_FormatStack.back();
            if ((change.flags & kFormatBold) != 0)
                format.style |= 1;
            if ((change.flags & kFormatItalic) != 0)
                format.style |= 2;
            if ((change.flags & kFormatColor) != 0)
                format.color = change.color;
            if ((change.flags & kFormatSize) != 0)
                format.size = change.size;
            if ((change.flags & (kFormatMaterial | kFormatImage)) != 0)
                format.material = change.material;
            m_FormatStack.push_back(format);
            // WriteImageQuad reads the format just pushed and overwrites the tag's last quad, so
            // the push comes first and the tag must have at least one code unit.
            if ((change.flags & kFormatImage) != 0 && change.length > 0)
                WriteImageQuad(change);
        }
        ++m_FormatIndex;
    }
    // The index is now that of the code unit after the tags, at most m_MaxChars, whose entry
    // exists.
    m_CharHeights[static_cast<size_t>(m_CharIndex)] = LineHeightForSize(m_FormatStack.back().size);
}

// Turns the last degenerate quad of the tag into the image. Its height is the ascent scaled to the
// current size: size 32 with font size 16 and ascent 12 gives 24, and an aspect of 2 makes it 48
// wide.
void TextLayout::WriteImageQuad(const FormatChange& change)
{
    const TextFormat& format = m_FormatStack.back();
    const float fontSize = static_cast<float>(m_Font.GetFontSize());
    const float ascent = m_Font.GetAscent();
    const float size = format.size != 0 ? static_cast<float>(format.size) : fontSize;
    const float h = fontSize != 0.0f ? size / fontSize * ascent : ascent;
    // A height of zero, below zero or NaN gives no width, and the isfinite test below catches a
    // bad width.
    const float aspect = change.height > 0.0f ? change.width / change.height : 0.0f;
    const float w = std::isfinite(aspect) ? h * aspect : 0.0f;

    const float left = m_Cursor.x;
    const float right = left + w;
    // y runs downwards, so the bottom edge lies one ascent below the cursor and the image extends
    // upwards from there.
    const float bottom = m_Cursor.y + ascent;
    const float top = bottom - h;
    UIVertex* quad = &m_Vertices[m_VertexWrite - 4];
    const Vector3f corners[4] = {{left, top, 0.0f}, {right, top, 0.0f}, {right, bottom, 0.0f}, {left, bottom, 0.0f}};
    const Vector2f uvs[4] = {{change.x, change.y + change.height},
                             {change.x + change.width, change.y + change.height},
                             {change.x + change.width, change.y},
                             {change.x, change.y}};
    for (int i = 0; i < 4; ++i)
    {
        quad[i].position = corners[i];
        quad[i].uv0 = uvs[i];
        quad[i].color = format.color;
    }
    m_Cursor.x += Round(w);
    m_LineWidth = m_Cursor.x;
    m_LineHeight = std::max(m_LineHeight, h);
    // m_CharIndex is already past the tag; the quad filled here belongs to the code unit before
    // it.
    AppendTriangles(format.material, m_CharIndex - 1);
}

// Two triangles share corners 0 and 2: character 3 gives 13, 14, 12 and 14, 15, 12. The cut in
// Prepare keeps the largest index at 65531, within 16 bits.
void TextLayout::AppendTriangles(int material, int32_t characterIndex)
{
    const auto base = static_cast<uint16_t>(4 * characterIndex);
    const uint16_t indices[6] = {static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                 static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3), base};
    m_MaterialIndices[material].insert(m_MaterialIndices[material].end(), indices, indices + 6);
}

// All four corners sit on the cursor, so nothing is drawn. Only positions are written; uv0 and
// color stay as the caller's records had them.
void TextLayout::WriteDegenerateQuad()
{
    MOXEL_ASSERT(m_VertexWrite + 4 <= m_Vertices.size());
    for (int i = 0; i < 4; ++i)
        m_Vertices[m_VertexWrite + i].position = m_Cursor;
    m_VertexWrite += 4;
}

// A space moves the cursor but not m_LineWidth. Its width waits in m_SpaceRun until a glyph
// follows, so spaces at the end of a line do not affect its alignment. It never wraps by itself;
// the next glyph does.
bool TextLayout::SpaceStep()
{
    WriteDegenerateQuad();
    const TextFormat& format = m_FormatStack.back();
    const float w = m_Font.GetCharacterAdvance(kSpace, format.size, format.style);
    m_CharAdvances[static_cast<size_t>(m_CharIndex)] = w;
    // The first space of a run marks where the visible text ended, which GlyphStep uses as the
    // width of a line it wraps.
    if (m_SpaceRun == 0.0f)
        m_SpaceRunStartX = m_Cursor.x;
    m_SpaceRun += w;
    m_SpaceCount += 1;
    m_WordStart = m_CharIndex + 1;
    m_WordWidth = 0.0f;
    m_WordStartX = m_Cursor.x + w;
    m_Cursor.x += w;
    return true;
}

// Closes the line at the current code unit, which still belongs to it; the next line starts one
// after.
bool TextLayout::FinishLine()
{
    AlignCharacters(m_LineStart, m_CharIndex, m_LineWidth);
    const float shift = BaselineShift(m_LineHeight);
    if (shift != 0.0f)
        MoveCharacters(m_LineStart, m_CharIndex, 0.0f, shift);
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(m_LineHeight);
    m_MaxWidth = std::max(m_MaxWidth, m_LineWidth);
    m_Cursor.y += m_LineHeight;
    // The next line's height is not known yet, so the height asked for by the code unit that ended
    // this one stands in for it.
    const bool room = m_Cursor.y + m_CharHeights[static_cast<size_t>(m_CharIndex)] <= m_Parameters.extents.y;
    // Without room the line state is kept when the run stops, so that GetLineHeight() still
    // reports the last line.
    if (room || m_Parameters.generateOutOfBounds)
    {
        m_LineHeight = m_DefaultLineHeight;
        m_Cursor.x = m_LineWidth = m_SpaceRun = 0.0f;
        m_SpaceCount = 0;
        m_WordStart = m_LineStart = m_CharIndex + 1;
    }
    return room;
}

bool TextLayout::LineBreakStep()
{
    WriteDegenerateQuad();
    m_CharAdvances[static_cast<size_t>(m_CharIndex)] = 0.0f;
    return FinishLine();
}

bool TextLayout::TabStep()
{
    if (m_SpaceRun == 0.0f)
        m_SpaceRunStartX = m_Cursor.x;
    // The cursor already contains the spaces before the tab and m_LineWidth is set from the stop,
    // so adding them again with the next glyph would count them twice.
    m_SpaceRun = 0.0f;
    m_SpaceCount = 0;

    // A tab width of 0 or less has no stops after 0.
    const float tabWidth = static_cast<float>(m_TabWidth);
    // The stop lies strictly after the cursor: with a tab width of 16, x 10 goes to 16 and x 16
    // goes to 32.
    const float nextStop = m_TabWidth > 0 ? tabWidth * (std::floor(m_Cursor.x / tabWidth) + 1.0f) : 0.0f;
    const float wrapWidth = m_Parameters.extents.x;
    // A stop beyond the wrap width makes the tab act as a line break, with the tab as the last
    // code unit of the old line.
    if (wrapWidth > 0.0f && nextStop > wrapWidth)
    {
        WriteDegenerateQuad();
        m_CharAdvances[static_cast<size_t>(m_CharIndex)] = 0.0f;
        if (!FinishLine())
        {
            m_Fits = false;
            return m_Parameters.generateOutOfBounds;
        }
        return true;
    }
    m_Cursor.x = m_LineWidth = nextStop;
    WriteDegenerateQuad();
    m_WordStart = m_CharIndex + 1;
    m_WordWidth = 0.0f;
    m_WordStartX = m_Cursor.x;
    return true;
}

// Writes the glyph at the cursor first and checks the width afterwards. If it does not fit, the
// line is closed before the current word and the word, this glyph included, is moved to the next
// line.
bool TextLayout::GlyphStep(char16_t code)
{
    const TextFormat& format = m_FormatStack.back();
    Rectf vert;
    Rectf uv;
    bool flipped = false;
    m_Font.GetCharacterRenderInfo(code, format.size, format.style, vert, uv, flipped);
    const float a = Round(m_Font.GetCharacterAdvance(code, format.size, format.style));
    m_CharAdvances[static_cast<size_t>(m_CharIndex)] = a;
    if (m_Parameters.pixelCorrect)
        vert = Rectf{Round(vert.x), Round(vert.y), Round(vert.width), Round(vert.height)};

    const FontKerningValues& kerning = m_Font.GetKerningValues();
    if (!kerning.entries.empty() && m_PrevChar != -1)
    {
        if (const float* found = kerning.Find(static_cast<uint16_t>(m_PrevChar), code))
        {
            // A font without a size of its own keeps the stored amount.
            const int32_t ownSize = m_Font.GetFontSize();
            // The stored amount is for the font's own size: 2 units at size 16 become 4 at size
            // 32. The cursor, line and word widths all take it so that they stay in step.
            const float k = m_FontSize != 0 && ownSize != 0
                                ? Round(*found * static_cast<float>(m_FontSize) / static_cast<float>(ownSize))
                                : *found;
            m_Cursor.x += k;
            m_LineWidth += k;
            m_WordWidth += k;
        }
    }

    // The glyph rectangle's y runs upwards and layout y downwards, hence the subtractions: y 10
    // and height -12 at cursor y 0 give a top of -10 and a bottom of 2.
    const float left = m_Cursor.x + vert.x;
    const float right = left + vert.width;
    const float top = m_Cursor.y - vert.y;
    const float bottom = m_Cursor.y - (vert.y + vert.height);
    UIVertex* quad = &m_Vertices[m_VertexWrite];
    const Vector3f corners[4] = {{left, top, 0.0f}, {right, top, 0.0f}, {right, bottom, 0.0f}, {left, bottom, 0.0f}};
    Vector2f uvs[4] = {
        {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
    // Swaps the texture corners 0 and 2 and keeps 1 and 3, for a glyph that lies mirrored along
    // its diagonal in the texture.
    if (flipped)
    {
        uvs[0] = Vector2f(uv.x + uv.width, uv.y);
        uvs[2] = Vector2f(uv.x, uv.y + uv.height);
    }
    for (int i = 0; i < 4; ++i)
    {
        quad[i].position = corners[i];
        quad[i].uv0 = uvs[i];
        quad[i].color = format.color;
    }
    m_VertexWrite += 4;
    AppendTriangles(format.material, m_CharIndex);

    m_LineHeight = std::max(m_LineHeight, m_CharHeights[static_cast<size_t>(m_CharIndex)]);

    const float wrapWidth = m_Parameters.extents.x;
    // The advance decides, not the quad's right edge, and an exact fit stays: 90 + 10 does not
    // wrap at 100.
    if (wrapWidth > 0.0f && m_Cursor.x + a > wrapWidth)
    {
        // There was no space or tab since the line began, so the word itself is broken in front of
        // this glyph.
        if (m_WordStart == m_LineStart)
        {
            m_WordStart = m_CharIndex;
            m_WordWidth = 0.0f;
            m_WordStartX = m_SpaceRunStartX = m_Cursor.x;
        }
        // Heights are split at the word: h covers the line being closed, m_LineHeight the one the
        // word moves to.
        float h = MaxCharHeight(m_LineStart + 1, m_WordStart - 1, m_CharHeights[static_cast<size_t>(m_LineStart)]);
        m_LineHeight = MaxCharHeight(m_WordStart, m_CharIndex, m_DefaultLineHeight);
        bool stopping = false;
        if (m_Cursor.y + h + m_LineHeight > m_Parameters.extents.y)
        {
            m_Fits = false;
            stopping = !m_Parameters.generateOutOfBounds;
            // When the run stops the word stays on this line, so its characters count towards the
            // height too.
            if (stopping)
                h = MaxCharHeight(m_WordStart, m_CharIndex - 1, h);
        }
        const float shift = BaselineShift(h);
        if (shift != 0.0f)
            MoveCharacters(m_LineStart, (stopping ? m_CharIndex : m_WordStart) - 1, 0.0f, shift);
        m_LineStarts.push_back(m_LineStart);
        m_LineHeights.push_back(h);
        if (stopping)
        {
            // Takes back the quad of the glyph that did not fit; the line then ends at the code
            // unit before it.
            m_VertexWrite -= 4;
            AlignCharacters(m_LineStart, m_CharIndex - m_SpaceCount - 1, m_Cursor.x - m_SpaceRun);
            m_MaxWidth = std::max(m_MaxWidth, m_Cursor.x);
            m_Cursor.y += h;
            return false;
        }
        // At wrap width 100 and advances of 12, "aaaa bbbb" overflows at the last b (96 + 12). The
        // first line is aligned with width 48, without the space, while m_MaxWidth takes 60. The
        // word moves left by 60, the cursor goes from 96 to 36, and this glyph's advance then
        // brings it to 48.
        AlignCharacters(m_LineStart, m_WordStart - 1, m_SpaceRunStartX);
        m_MaxWidth = std::max(m_MaxWidth, m_WordStartX);
        m_Cursor.y += h;
        MoveCharacters(m_WordStart, m_CharIndex, -m_WordStartX, h);
        m_Cursor.x -= m_WordStartX;
        m_LineWidth = m_WordWidth;
        m_LineStart = m_WordStart;
        m_WordStartX = 0.0f;
    }

    m_WordWidth += a;
    m_Cursor.x += a;
    m_LineWidth += m_SpaceRun + a;
    m_SpaceRun = 0.0f;
    m_SpaceCount = 0;
    m_PrevChar = code;
    return true;
}

// An empty range gives back start, as when the word begins right after the line's first character.
float TextLayout::MaxCharHeight(int32_t first, int32_t last, float start) const
{
    float height = start;
    for (int32_t i = std::max(first, 0); i <= last; ++i)
        height = std::max(height, m_CharHeights[static_cast<size_t>(i)]);
    return height;
}

float TextLayout::AlignmentOffset(float width) const
{
    switch (m_Parameters.alignment)
    {
        case kAlignCenter:
            return Round(-width / 2.0f);
        case kAlignRight:
            return -width;
        default:
            return 0.0f;
    }
}

// How far a line moves down so that its tallest size fits below its top. A font that is not
// dynamic moves by the extra height: 30 against a default of 20 gives 10. A dynamic one turns the
// height without lineSpacing back into a size and moves by the ascent gained: ascent 12, font size
// 16 and size 32 give 12.
float TextLayout::BaselineShift(float height) const
{
    if (!m_Font.IsDynamic())
        return height - m_DefaultLineHeight;
    const float fontSize = static_cast<float>(m_Font.GetFontSize());
    if (fontSize == 0.0f)
        return 0.0f;
    const float s = m_Parameters.lineSpacing != 0.0f ? height / m_Parameters.lineSpacing : 0.0f;
    return Round(m_Font.GetAscent() * (m_Font.SizeForLineHeight(s) / fontSize - 1.0f));
}

void TextLayout::AlignCharacters(int32_t first, int32_t last, float width)
{
    const float offset = AlignmentOffset(width);
    if (offset != 0.0f)
        MoveCharacters(first, last, offset, 0.0f);
}

void TextLayout::MoveCharacters(int32_t first, int32_t last, float dx, float dy)
{
    first = std::max(first, 0);
    last = std::min(last, m_MaxChars);
    for (int32_t i = first; i <= last; ++i)
    {
        Vector2f& position = m_CharPositions[static_cast<size_t>(i)];
        position = Vector2f(position.x + dx, position.y + dy);
        const size_t vertex = static_cast<size_t>(i) * 4;
        // Quads not written yet are left out, since a later step places them from the cursor.
        for (size_t v = vertex; v < vertex + 4 && v < m_VertexWrite; ++v)
        {
            m_Vertices[v].position.x += dx;
            m_Vertices[v].position.y += dy;
        }
    }
}

// The left edge follows the alignment, as the lines were moved around x 0. The height is that of
// the lines closed so far, and an unknown alignment reports no width.
Rectf TextLayout::GetTextRect() const
{
    const float width = Round(m_MaxWidth);
    switch (m_Parameters.alignment)
    {
        case kAlignLeft:
            return Rectf{0.0f, 0.0f, width, m_Cursor.y};
        case kAlignCenter:
            return Rectf{m_Parameters.pixelCorrect ? -std::floor(m_MaxWidth / 2.0f + 0.5f) : -m_MaxWidth / 2.0f, 0.0f,
                         width, m_Cursor.y};
        case kAlignRight:
            return Rectf{-width, 0.0f, width, m_Cursor.y};
        default:
            return Rectf{0.0f, 0.0f, 0.0f, m_Cursor.y};
    }
}
