/*
 * Turns a string and its layout settings into a mesh, a text rectangle and a row of pen positions,
 * and keeps the results in one list for reuse. A request is first normalised (font, size, style,
 * alignment) and then compared with the entries in turn; on a miss a new entry runs the layout and
 * fills its own mesh. The cursor functions work later from the stored rectangle and positions
 * without laying out again. Each hit or creation stamps the entry with the current frame, and the
 * purge goes by that stamp. Purge and flush destroy entries, so a pointer from a lookup must not
 * be held across them.
 */
#include "Runtime/TextRendering/Module/TextMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/DelayedCallClock.h"
#include "Runtime/Support/UnicodeConversion.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/TextLayout.h"

namespace
{
// An entry goes once its age exceeds this: last used in frame 10, it survives the purge in frame
// 15 and goes in frame 16.
constexpr int32_t kFramesKept = 5;
constexpr int kAwakeFromCode = 4;
// Hidden and never saved.
constexpr uint32_t kGeneratedMeshHideFlags = 61;
constexpr float kTabSizeDefault = 4.0f;
// Beyond every line the cursor search looks at.
constexpr float kFarAway = 10000.0f;

// Main thread only; oldest first. Never destroyed, so a process that ends
// without the module's clean-up still holds its entries rather than losing them.
std::vector<TextMeshGenerator*>& Generators()
{
    static auto* const generators = new std::vector<TextMeshGenerator*>();
    return *generators;
}

// The label must be the one GetTextMeshGenerator allocates with. The entry's mesh goes with it,
// through the destructor.
void DestroyGenerator(TextMeshGenerator* generator) { LabelDeleteObject(generator, kMemFontId); }

// Tab sizes that are not finite or leave the int32 range stop every 4 spaces.
int32_t TabSizeOf(float tabSize)
{
    // The largest float below 2^31. The next one up, 2147483648, does not fit an int32, and
    // casting it would be undefined.
    constexpr float kLimit = 2147483520.0f;
    // Negated so that NaN, which fails the comparison, takes the default as well.
    if (!(std::fabs(tabSize) <= kLimit))
        return static_cast<int32_t>(kTabSizeDefault);
    // The cast drops the fraction: 2.9 becomes 2.
    return static_cast<int32_t>(tabSize);
}

// A request's colours equal when their four bytes do.
bool SameColor(ColorRGBA32 a, ColorRGBA32 b) { return std::memcmp(&a, &b, sizeof(ColorRGBA32)) == 0; }
}  // namespace

// Only stores the settings and a copy of the text; mesh, rectangle and pen positions stay empty
// until Generate runs. The font is kept as an instance ID, so a font destroyed later leaves no
// dangling pointer here.
TextMeshGenerator::TextMeshGenerator(const char16_t* text, size_t length, int32_t fontID,
                                     const TextMeshRequest& request)
    : m_Font(fontID), m_Anchor(request.anchor), m_PixelCorrect(request.pixelCorrect), m_WrapWidth(request.wrapWidth),
      m_Alignment(request.alignment), m_LineSpacing(request.lineSpacing), m_TabSize(request.tabSize),
      m_RichText(request.richText), m_FontSize(request.fontSize), m_FontStyle(request.fontStyle),
      m_Color(request.color), m_Text(text, length)
{}

TextMeshGenerator::~TextMeshGenerator()
{
    // Null when Generate never ran.
    if (m_Mesh != nullptr)
        DestroySingleObject(m_Mesh);
}

// Expects the request as GetTextMeshGenerator normalised it, since raw values such as a size on a
// non-dynamic font would miss their entry. The text is compared last, after the cheap settings.
bool TextMeshGenerator::Matches(const char16_t* text, size_t length, int32_t fontID,
                                const TextMeshRequest& request) const
{
    if (m_Font != fontID)
        return false;
    // With kAnyAnchor the alignment is not compared either, so the entry found may be aligned
    // differently from the request.
    if (request.anchor != kAnyAnchor && (m_Anchor != request.anchor || m_Alignment != request.alignment))
        return false;
    // Exact float equality: a NaN setting never finds its entry.
    if (!(m_WrapWidth == request.wrapWidth && m_TabSize == request.tabSize && m_LineSpacing == request.lineSpacing))
        return false;
    if (m_FontSize != request.fontSize || m_FontStyle != request.fontStyle || m_RichText != request.richText ||
        m_PixelCorrect != request.pixelCorrect || !SameColor(m_Color, request.color))
        return false;
    // The length test must come first: std::equal reads m_Text.size() units from text and would
    // run past a shorter one.
    return m_Text.size() == length && std::equal(m_Text.begin(), m_Text.end(), text);
}

void TextMeshGenerator::Generate(Font& font)
{
    // Sized for the most the layout lays out (one past its cut, so the cut
    // is still reported), not for the whole text.
    const size_t laidOut = std::min(m_Text.size(), static_cast<size_t>(TextLayout::kMaxCharacters) + 1);
    // Four vertices a character and one spare quad: 10 code units give 44 vertices, an empty text
    // 4.
    std::vector<UIVertex, stl_allocator<UIVertex, kMemTempAllocId>> vertices(4 * laidOut + 4, UIVertex{});

    TextLayoutParameters parameters;
    parameters.color = m_Color;
    parameters.fontSize = m_FontSize;
    // The height is unbounded, so only the width can limit the layout.
    parameters.extents = Vector2f(m_WrapWidth, std::numeric_limits<float>::max());
    parameters.richText = m_RichText;
    parameters.fontStyle = m_FontStyle;
    parameters.lineSpacing = m_LineSpacing;
    parameters.alignment = m_Alignment;
    parameters.tabSize = TabSizeOf(m_TabSize);
    parameters.pixelCorrect = m_PixelCorrect;
    TextLayout layout(m_Text.data(), laidOut, font, parameters, vertices);
    layout.Prepare();
    // Six indices a character, for the two triangles of its quad: 10 characters reserve 60 in slot
    // 0. The count is read after Prepare and before Layout writes the indices.
    layout.ReserveIndices(0, 6 * static_cast<size_t>(layout.GetCharacterCount()));
    layout.Layout();
    m_Rect = layout.GetTextRect();

    // An existing mesh is emptied and refilled, not replaced, so pointers from GetMesh stay good.
    if (m_Mesh != nullptr)
        m_Mesh->Clear(true);
    else
        m_Mesh = CreateHiddenTextMesh();
    // The quads written: the mesh never holds more than 16-bit indices reach.
    const std::span<const UIVertex> written = layout.GetVertices();
    const int count = static_cast<int>(written.size());
    // The layout's vertices are interleaved, while the mesh setters take one array per channel.
    std::vector<Vector3f, stl_allocator<Vector3f, kMemTempAllocId>> positions(written.size());
    std::vector<ColorRGBA32, stl_allocator<ColorRGBA32, kMemTempAllocId>> colors(written.size());
    std::vector<Vector2f, stl_allocator<Vector2f, kMemTempAllocId>> uvs(written.size());
    for (size_t i = 0; i < written.size(); ++i)
    {
        positions[i] = written[i].position;
        colors[i] = written[i].color;
        uvs[i] = written[i].uv0;
    }
    const uint32_t channels =
        MeshChannelBit(kMeshChannelPosition) | MeshChannelBit(kMeshChannelColor) | MeshChannelBit(kMeshChannelUV0);
    m_Mesh->ResizeVertices(count, channels);
    m_Mesh->SetVertices(positions.data(), count);
    m_Mesh->SetColors32(colors.data(), count);
    m_Mesh->SetUv(0, &uvs.data()->x, 2, count);
    m_Mesh->SetSubMeshCount(layout.GetMaterialCount(), false);
    for (int slot = 0; slot < layout.GetMaterialCount(); ++slot)
    {
        const TextLayout::IndexList& indices = layout.GetIndices(slot);
        // A slot without indices keeps its empty submesh, so submesh numbers still equal the
        // layout's material slots.
        if (!indices.empty())
            m_Mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), slot, kMeshTopologyTriangles,
                               Mesh::kIndices16Bit);
    }
    // The text rectangle as a flat box, in centre and half size: x -10 and width 20 give centre 0
    // and extent 10.
    AABB bounds;
    bounds.center = Vector3f(m_Rect.x + m_Rect.width * 0.5f, m_Rect.y + m_Rect.height * 0.5f, 0.0f);
    bounds.extents = Vector3f(m_Rect.width * 0.5f, m_Rect.height * 0.5f, 0.0f);
    m_Mesh->SetBounds(bounds);
    m_Mesh->SetChannelsDirty(channels, true);

    // Copied because the layout ends with this call, while the cursor functions read the positions
    // later.
    m_CursorPositions.assign(layout.GetCharPositions().begin(), layout.GetCharPositions().end());
}

// The anchor number holds the column in its remainder by 3 and the row in its range. For a
// rectangle at (10, 20) of 100 by 50 and a text 20 high, kMiddleCenter gives (60, 35) and
// kLowerRight (110, 50). The x is the anchor column itself, with no text width taken off. An
// anchor outside 0 to 8 gives zero, even when the rectangle does not start at the origin.
Vector2f TextMeshGenerator::GetTextOffset(const Rectf& rect) const
{
    if (m_Anchor < kUpperLeft || m_Anchor > kLowerRight)
        return Vector2f(0.0f, 0.0f);
    const int32_t column = m_Anchor % 3;
    float x = column == 0 ? rect.x : column == 1 ? rect.x + rect.width * 0.5f : rect.x + rect.width;
    // The same midpoint taken as the mean of both edges, which can round differently in the last
    // bits.
    if (m_Anchor == kLowerCenter)
        x = (rect.x + (rect.x + rect.width)) * 0.5f;
    const float textHeight = m_Rect.height;
    float y = rect.y;
    if (m_Anchor >= kLowerLeft)
        y = rect.y + rect.height - textHeight;
    else if (m_Anchor >= kMiddleLeft)
        y = (rect.y + (rect.y + rect.height) - textHeight) * 0.5f;
    // Rounds halves upwards: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
    if (m_PixelCorrect)
        return Vector2f(std::floor(x + 0.5f), std::floor(y + 0.5f));
    return Vector2f(x, y);
}

Vector2f TextMeshGenerator::GetCursorPosition(const Rectf& rect, int32_t index) const
{
    // The lookup needs at least one position, so Generate must have run.
    MOXEL_ASSERT(!m_CursorPositions.empty());
    index = std::clamp(index, 0, static_cast<int32_t>(m_Text.size()));
    // True from index 16383 on, where 4 * 16383 + 4 = 65536 passes the 16-bit range. The product
    // is 64-bit so that a huge index cannot overflow it.
    if (4 * static_cast<int64_t>(index) + 4 > 65535)
        index = TextLayout::kMaxCharacters;
    // The positions the layout made: fewer than the text when it was cut.
    index = std::min(index, static_cast<int32_t>(m_CursorPositions.size()) - 1);
    return m_CursorPositions[static_cast<size_t>(index)] + GetTextOffset(rect);
}

// A binary search that relies on the positions being ordered by line and, within a line, by x.
// Here y grows downwards and a line covers its y up to, but not including, y plus the line height.
// With positions at x 0, 10 and 20, a point at 14 gives index 1 and one at 16 gives index 2.
int32_t TextMeshGenerator::GetCursorIndexAtPosition(const Rectf& rect, Vector2f point) const
{
    const Vector2f offset = GetTextOffset(rect);
    const float dx = point.x - offset.x;
    const float dy = point.y - offset.y;

    const Font* font = DynamicObjectCast<Font>(InstanceIDToObject(m_Font));
    float lineHeight = 0.0f;
    // Without the font the height stays 0, so no line can match and the search ends on the last
    // position whose y does not exceed the point's.
    if (font != nullptr)
    {
        // Scales the spacing to the requested size: spacing 18 at font size 16 becomes 36 at size
        // 32.
        lineHeight =
            m_FontSize != 0 && font->GetFontSize() != 0
                ? font->GetLineSpacing() * static_cast<float>(m_FontSize) / static_cast<float>(font->GetFontSize())
                : font->GetLineSpacing();
        if (m_PixelCorrect)
            lineHeight = std::floor(lineHeight + 0.5f);
    }

    // Only the positions the entry holds: a cut text has fewer than its length.
    const auto& positions = m_CursorPositions;
    int32_t lo = 0;
    int32_t hi = static_cast<int32_t>(positions.size()) - 1;
    while (lo <= hi)
    {
        const int32_t mid = (lo + hi) / 2;
        const Vector2f p = positions[static_cast<size_t>(mid)];
        // The last position is its own neighbour, so a point to its right ends the loop with hi
        // still on it.
        const int32_t next = mid == static_cast<int32_t>(positions.size()) - 1 ? mid : mid + 1;
        if (p.y <= dy - lineHeight)
        {
            lo = mid + 1;
            continue;
        }
        if (p.y > dy)
        {
            hi = mid - 1;
            continue;
        }
        const Vector2f nextPosition = positions[static_cast<size_t>(next)];
        const float right = nextPosition.y == p.y ? nextPosition.x : kFarAway;
        if (dx > (p.x + right) / 2.0f)
        {
            lo = mid + 1;
            continue;
        }
        // The first position has no left neighbour and uses its own x; a point left of it drives
        // hi to -1, which the return turns into 0. The first position of a later line reaches far
        // to the left instead.
        float left = -kFarAway;
        if (mid == 0)
            left = p.x;
        else if (positions[static_cast<size_t>(mid - 1)].y == p.y)
            left = positions[static_cast<size_t>(mid - 1)].x;
        if (dx < (p.x + left) / 2.0f)
        {
            hi = mid - 1;
            continue;
        }
        return mid;
    }
    // Reached when no position matched: a point above the first line gives 0, one below the last
    // line the last index, and an entry without positions 0.
    return std::max(hi, 0);
}

// Normalises before the search, so requests that would lay out alike share an entry. The cache
// keeps ownership of what it returns.
TextMeshGenerator* GetTextMeshGenerator(const char16_t* text, size_t length, const TextMeshRequest& given)
{
    TextMeshRequest request = given;
    if (request.font == nullptr)
        request.font = Font::GetBuiltinFont();
    if (request.font == nullptr)
        return nullptr;
    Font& font = *request.font;
    // Noted before the overrides are cleared below, and logged only when an entry is made, so
    // repeating a cached request does not repeat the warning.
    const bool overridden = !font.IsDynamic() && (request.fontSize != 0 || request.fontStyle != 0);
    if (!font.IsDynamic())
        request.fontSize = request.fontStyle = 0;
    // kMiddleRight, 5, gives 5 % 3 = 2, its column.
    if (request.alignment == kAlignmentOfAnchor && request.anchor >= kUpperLeft && request.anchor <= kLowerRight)
        request.alignment = request.anchor % 3;

    const int32_t fontID = font.GetInstanceID();
    for (TextMeshGenerator* generator : Generators())
    {
        if (generator->Matches(text, length, fontID, request))
        {
            generator->m_LastUsedFrame = ReadDelayedCallClocks().frameCount;
            return generator;
        }
    }

    if (overridden)
        LogWarning("Font size and style overrides are only supported for dynamic fonts.");
    // Only after the search, where the wildcard is still needed. A stored entry must have a real
    // anchor, as GetTextOffset gives zero for 9.
    if (request.anchor == kAnyAnchor)
        request.anchor = kUpperLeft;
    auto* generator = LabelNewObject<TextMeshGenerator>(kMemFontId, text, length, fontID, request);
    generator->Generate(font);
    // Without this stamp the entry would read as last used in frame 0 and could go at the next
    // purge.
    generator->m_LastUsedFrame = ReadDelayedCallClocks().frameCount;
    Generators().push_back(generator);
    return generator;
}

TextMeshRequestText ToRequestText(const char* utf8)
{
    const size_t bytes = utf8 != nullptr ? std::strlen(utf8) : 0;
    // One unit per byte is enough: UTF-8 sequences of one to three bytes become one unit and those
    // of four bytes two. The resize below cuts the rest.
    TextMeshRequestText units(bytes);
    size_t count = 0;
    if (bytes > 0 &&
        !ConvertUTF8ToUTF16(reinterpret_cast<const uint8_t*>(utf8), bytes, units.data(), units.size(), count))
        count = 0;
    units.resize(count);
    return units;
}

Mesh* CreateHiddenTextMesh()
{
    Mesh* mesh = ProduceObject<Mesh>(0, kMemBaseObjectId);
    MOXEL_ASSERT(mesh != nullptr);
    mesh->Reset();
    mesh->AwakeFromLoad(kAwakeFromCode);
    mesh->SetHideFlags(kGeneratedMeshHideFlags);
    return mesh;
}

void PurgeTextMeshGenerators()
{
    std::vector<TextMeshGenerator*>& generators = Generators();
    const int32_t frame = ReadDelayedCallClocks().frameCount;
    // Runs backwards, so an erase shifts only entries already looked at. The test comes before the
    // decrement, which lets the unsigned index reach 0 and stop.
    for (size_t i = generators.size(); i-- > 0;)
    {
        if (frame - generators[i]->GetLastUsedFrame() > kFramesKept)
        {
            TextMeshGenerator* stale = generators[i];
            generators.erase(generators.begin() + static_cast<std::ptrdiff_t>(i));
            DestroyGenerator(stale);
        }
    }
}

void FlushTextMeshGenerators()
{
    std::vector<TextMeshGenerator*>& generators = Generators();
    // Each entry leaves the list before it is destroyed, so the list never holds a dead pointer.
    while (!generators.empty())
    {
        TextMeshGenerator* last = generators.back();
        generators.pop_back();
        DestroyGenerator(last);
    }
}

int GetTextMeshGeneratorCount() { return static_cast<int>(Generators().size()); }
