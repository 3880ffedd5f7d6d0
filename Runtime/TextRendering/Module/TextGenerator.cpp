// TextGenerator's population: the best-fit search over layout runs and the
// placement of the last run in the box.
#include "Runtime/TextRendering/Module/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Support/UnicodeConversion.h"
#include "Runtime/TextRendering/Module/TextLayout.h"

namespace
{
// Anchors count row by row, so anchor % 3 is the column and anchor / 3 the row: 7 is the middle
// column of the last row.
constexpr int32_t kAnchorColumns = 3;
constexpr int32_t kLastAnchor = 8;
constexpr int32_t kTabSize = 4;
// Keeps text that exactly fills the box from failing by float noise.
constexpr float kBoxTolerance = 0.0001f;

// A size times the scale factor, floored and held to 0..kMaxFontSize;
// NaN and infinities give 0.
int32_t ScaledSize(int32_t size, float scaleFactor)
{
    const double scaled = static_cast<double>(size) * static_cast<double>(scaleFactor);
    if (!std::isfinite(scaled))
        return 0;
    // Held to the range while still a double, since converting an out-of-range value to an integer
    // is undefined. Size 15 at scale 1.5 is 22.5 and gives 22.
    return static_cast<int32_t>(std::clamp(std::floor(scaled), 0.0, double(TextGenerator::kMaxFontSize)));
}

// Truncated toward zero; NaN and values out of range held to 0 and the int range.
int32_t TruncatedLineHeight(float height)
{
    // Only NaN differs from itself; it would pass through the clamp unchanged and make the
    // conversion undefined.
    if (!(height == height))
        return 0;
    // A double holds both int limits exactly, while a float would round the upper one to
    // 2147483648, which no longer fits.
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(static_cast<double>(height), kLow, kHigh));
}

UIVertex DefaultVertex()
{
    UIVertex vertex{};
    vertex.normal = Vector3f(0.0f, 0.0f, -1.0f);
    vertex.color = ColorRGBA32(255, 255, 255, 255);
    vertex.tangent = Vector4f(1.0f, 0.0f, 0.0f, -1.0f);
    return vertex;
}

using Units = TextLayout::List<char16_t>;

// Up to the first zero byte; empty when the bytes are no UTF-8.
void DecodeText(const char* utf8, size_t length, Units& units)
{
    units.clear();
    if (utf8 == nullptr)
        return;
    const void* zero = std::memchr(utf8, 0, length);
    const size_t bytes = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - utf8) : length;
    // One unit per byte is always enough: UTF-8 sequences of one to three bytes become one UTF-16
    // unit, those of four bytes become two.
    units.resize(bytes);
    size_t count = 0;
    if (!ConvertUTF8ToUTF16(reinterpret_cast<const uint8_t*>(utf8), bytes, units.data(), units.size(), count))
        count = 0;
    units.resize(count);
}

int32_t AlignmentOfAnchor(int32_t anchor)
{
    switch (anchor % kAnchorColumns)
    {
        case 1:
            return kAlignCenter;
        case 2:
            return kAlignRight;
        default:
            return kAlignLeft;
    }
}

// The offset that moves layout space into the box around the pivot.
Vector2f PlacementOffset(Vector2f box, int32_t anchor, Vector2f pivot, float textHeight)
{
    const int32_t column = anchor % kAnchorColumns;
    const int32_t row = anchor / kAnchorColumns;
    const float columnOffset = std::round(column == 1 ? box.x * 0.5f : column == 2 ? box.x : 0.0f);
    // Negative when the text is taller than the box, so a last-row text then begins above the box
    // and ends at its lower edge.
    const float free = box.y - textHeight;
    const float rowOffset = std::round(row == 2 ? free : row == 1 ? free * 0.5f : 0.0f);
    // Layout y counts down from the top but the pivot up from the bottom, hence 1 - pivot.y. Box
    // 200 by 100, anchor 4, pivot (0.5, 0.5) and text height 20 give (100 - 100, 40 - 50) = (0,
    // -10); after the sign change in Populate the text spans y from 10 to -10.
    return Vector2f(columnOffset - pivot.x * box.x, rowOffset - (1.0f - pivot.y) * box.y);
}
}  // namespace

// The starting size is the first one tried, and it also counts as the best until another size
// fits.
BestFitSearch::BestFitSearch(int32_t start, int32_t low, int32_t high)
    : m_Smallest(low), m_Low(low), m_High(high), m_Tried(start), m_Best(start)
{}

// Halves the range after each layout run. From start 20 in 10 to 40: 20 fits, 31 fails, 26 fits,
// 29 fails, 28 fits, and the search ends at 28.
void BestFitSearch::Record(bool fits)
{
    MOXEL_ASSERT(!m_Done);
    if (fits)
        m_Best = m_Low = m_Tried;
    else
        m_High = m_Tried - 1;
    // Happens when the lowest size itself was tried and failed; the range collapses to one value
    // so that the search ends.
    if (m_High < m_Low)
        m_Low = m_High = m_Smallest;
    if (m_High == m_Low)
    {
        m_Done = true;
        m_Tried = m_Best;
    }
    else
        m_Tried = m_Low + (m_High - m_Low) / 2 + 1;
}

bool TextGenerator::Populate(Font& font, const char* utf8, size_t length, const TextLayoutSettings& settings)
{
    // Stays false until all results are written, so a run that is cut short doesn't pass for a
    // finished one.
    m_Valid = false;
    // An anchor outside 0 to 8 acts as 0, which also keeps the column and row arithmetic free of
    // negative values.
    const int32_t anchor = settings.textAnchor >= 0 && settings.textAnchor <= kLastAnchor ? settings.textAnchor : 0;
    const float scale = settings.scaleFactor;
    const Vector2f box(settings.generationExtents.x * scale + kBoxTolerance,
                       settings.generationExtents.y * scale + kBoxTolerance);
    constexpr float kUnlimited = std::numeric_limits<float>::max();
    const float heightLimit = settings.verticalOverflow == TextWrap::kOverflow ? kUnlimited : box.y;
    const float wrapWidth = settings.horizontalOverflow == TextWrap::kOverflow ? kUnlimited : box.x;

    int32_t size = ScaledSize(settings.fontSize, scale);
    const int32_t low = ScaledSize(settings.resizeTextMinSize, scale);
    const int32_t high = ScaledSize(std::max(settings.resizeTextMinSize, settings.resizeTextMaxSize), scale);
    // Puts the start inside the search range, as BestFitSearch expects; the range itself is
    // ordered because high is built from the larger of both limits.
    if (settings.resizeTextForBestFit)
        size = std::max(std::min(size, high), low);

    // Room for four vertices per byte, and so per UTF-16 unit, plus four spare: three bytes give
    // 16. Only newly added elements take the default vertex.
    m_Vertices.resize(4 * length + 4, DefaultVertex());
    Units text;
    DecodeText(utf8, length, text);

    TextLayoutParameters parameters;
    parameters.color = settings.color;
    parameters.extents = Vector2f(wrapWidth, heightLimit);
    parameters.richText = settings.richText;
    parameters.fontStyle = settings.fontStyle;
    parameters.scaleFactor = scale;
    parameters.lineSpacing = settings.lineSpacing;
    parameters.alignment = AlignmentOfAnchor(anchor);
    parameters.tabSize = kTabSize;
    parameters.pixelCorrect = true;
    parameters.generateOutOfBounds = settings.generateOutOfBounds;

    BestFitSearch search(size, low, high);
    while (true)
    {
        const int32_t tried = search.GetSize();
        // Size 0 is the font's own; a tried size over it lays out as itself.
        parameters.fontSize = size != 0 ? size : tried;
        // The requested size stays fixed and trials vary the scale alone: trying 31 for a size of
        // 20 gives 1.55.
        parameters.sizeScale = size != 0 ? static_cast<float>(tried) / static_cast<float>(size) : 1.0f;
        TextLayout layout(text.data(), text.size(), font, parameters, m_Vertices);
        const bool fits = layout.Prepare() && layout.Layout();
        // The search may end on a failed trial, so once it is done the loop runs again and lays
        // out the chosen size before anything is read. Without best fit the first run is already
        // the final one.
        if (settings.resizeTextForBestFit && !search.IsDone())
        {
            search.Record(fits);
            continue;
        }

        m_FontSizeUsedForBestFit = tried;
        // Text too tall for the limit moves to the first row in the same column, so 7 becomes 1
        // and its beginning stays at the top of the box.
        const int32_t placed =
            layout.GetLineHeight() > heightLimit && anchor >= kAnchorColumns ? anchor % kAnchorColumns : anchor;
        const Rectf textRect = layout.GetTextRect();
        // PlacementOffset gets these extents, not the original box. When the height is taken from
        // the text no free space remains, and all three rows place it alike.
        m_RectExtents = Vector2f(
            settings.horizontalOverflow == TextWrap::kOverflow && settings.updateBounds ? textRect.width : box.x,
            settings.verticalOverflow == TextWrap::kOverflow && settings.updateBounds ? textRect.height : box.y);
        const Vector2f offset = PlacementOffset(m_RectExtents, placed, settings.pivot, textRect.height);

        const size_t written = layout.GetVertices().size();
        m_Vertices.resize(written);
        for (UIVertex& vertex : m_Vertices)
        {
            vertex.position.x += offset.x;
            // The offset is in layout space, where y runs down, so it is added before the sign
            // changes. Character positions below take the same step and stay in line with the
            // vertices.
            vertex.position.y = -(vertex.position.y + offset.y);
        }
        const auto& positions = layout.GetCharPositions();
        const auto& advances = layout.GetCharAdvances();
        m_Characters.resize(positions.size());
        for (size_t i = 0; i < positions.size(); ++i)
            m_Characters[i] =
                UICharInfo{Vector2f(positions[i].x + offset.x, -(positions[i].y + offset.y)), advances[i]};
        const auto& starts = layout.GetLineStarts();
        const auto& heights = layout.GetLineHeights();
        m_Lines.resize(starts.size());
        for (size_t i = 0; i < starts.size(); ++i)
            m_Lines[i] = UILineInfo{starts[i], TruncatedLineHeight(heights[i])};
        m_VertexCount = static_cast<int32_t>(written);
        m_Valid = true;
        return true;
    }
}
