// A dynamic font's texture: requests for characters, the corner packer over
// square blocks, growth and reset, and the device uploads of glyphs.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Objects/DelayedCallClock.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/TextMesh.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Packs rendered glyphs into one alpha texture per dynamic font and records where each one lies.
// RequestCharactersInTexture walks the text with its format changes and has AddCharacterToTexture
// render, place, upload and record what is missing. The packer fills one square block after
// another and does not return to an earlier one. When no place is left, the request gathers the
// characters used in this frame, resets the texture, larger if needed, and starts over;
// coordinates handed out before are then stale.
constexpr int32_t kMaxDynamicTextureSize = 4096;
constexpr char kTextureFullError[] =
    "Failed to generate dynamic font texture, because all the needed characters do not fit onto a single texture. "
    "Try using less text or a smaller font size.";
constexpr float kCrowdedShare = 0.8f;
constexpr uint32_t kFirstDrawnCode = 32;
// Where the next search starts once the used corner was the last: past
// every corner, so the search goes back to the first.
constexpr std::pair<int32_t, int32_t> kPastLastCorner{1 << 28, 1 << 28};

// Nested refreshes after a rebuild; scripts hear of it from the outermost.
int g_TextureRebuildDepth = 0;

int32_t CurrentFrame() { return ReadDelayedCallClocks().frameCount; }

// The largest texture side: the device's, at most 4096; a device that
// reports none is taken at the cap.
int32_t MaxTextureSide()
{
    const int32_t device = GetDeviceCaps().maxTextureSize;
    return device > 0 ? std::min(device, kMaxDynamicTextureSize) : kMaxDynamicTextureSize;
}

// Stops at 4096: 720 gives 1024, and zero or less gives 1. The 64-bit argument lets callers
// multiply a size by 8 without overflow.
int32_t PowerOfTwoAtLeast(int64_t value)
{
    int64_t power = 1;
    while (power < value && power < kMaxDynamicTextureSize)
        power *= 2;
    return static_cast<int32_t>(power);
}

// A glyph bitmap's byte at a row counted from the top: a negative pitch
// stores the rows bottom up.
uint8_t BitmapByte(const RenderedGlyph& glyph, int32_t row, int32_t column)
{
    const int32_t stride = glyph.pitch >= 0 ? glyph.pitch : -glyph.pitch;
    const int32_t storedRow = glyph.pitch >= 0 ? row : glyph.rows - 1 - row;
    return glyph.pixels[static_cast<size_t>(storedRow) * static_cast<size_t>(stride) + static_cast<size_t>(column)];
}

// The markup state of a request: the size and style of the innermost tag.
struct RequestFormat
{
    int32_t size;
    int32_t style;
};
}  // namespace

// Leaves one free corner at the block's origin. The block index is the caller's to set: FindPlace
// steps it forward, ResetCachedTexture returns it to 0.
void Font::ResetPacker()
{
    m_PlacedRects.clear();
    m_FreeCorners.clear();
    m_FreeCorners.insert({0, 0});
    m_NextCorner = {0, 0};
}

bool Font::IsRectFree(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    if (x < 0 || y < 0 || x + width > m_BlockSize || y + height > m_BlockSize)
        return false;
    // Rectangles that only touch do not overlap: one covering x 0 to 10 leaves a candidate at x 10
    // free.
    for (const PackedRect& r : m_PlacedRects)
        if (r.x + r.width > x && r.y + r.height > y && r.x < x + width && r.y < y + height)
            return false;
    return true;
}

// Tries the free corners from m_NextCorner on, then from the first, then in a fresh block. The x
// and y found are relative to the block at m_BlockIndex. After false the corners of earlier blocks
// are gone, so only a reset makes room.
bool Font::FindPlace(int32_t width, int32_t height, int32_t& x, int32_t& y)
{
    const int32_t blockCount = (m_TextureHeight / m_BlockSize) * (m_TextureWidth / m_BlockSize);
    for (;;)
    {
        const bool fromFirst = m_NextCorner == *m_FreeCorners.begin();
        for (auto corner = m_FreeCorners.lower_bound(m_NextCorner); corner != m_FreeCorners.end(); ++corner)
        {
            if (IsRectFree(corner->first, corner->second, width, height))
            {
                x = corner->first;
                y = corner->second;
                return true;
            }
        }
        if (!fromFirst)
        {
            m_NextCorner = *m_FreeCorners.begin();
            continue;
        }
        if (m_BlockIndex + 1 >= blockCount)
            return false;
        ++m_BlockIndex;
        ResetPacker();
    }
}

void Font::UploadToTexture(const uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height)
{
    auto* texture = DynamicObjectCast<Texture2D>(GetTexture());
    if (texture == nullptr)
        return;
    const auto colorSpace =
        static_cast<TextureColorSpace>(IsActiveColorSpaceLinear() ? texture->GetStoredColorSpace() : 0);
    GetGfxDevice().UploadTextureSubData2D(texture->GetTextureID(), pixels,
                                          static_cast<size_t>(width) * static_cast<size_t>(height), 0, x, y, width,
                                          height, kTexFormatAlpha8, colorSpace);
}

bool Font::AddCharacterToTexture(uint32_t code, int32_t size, int32_t style)
{
    RenderedGlyph glyph;
    RenderGlyph(code, size, style | static_cast<int32_t>(m_DefaultStyle), glyph);
    int32_t w = glyph.width;
    int32_t h = glyph.rows;
    Rectf quad = glyph.rect;
    const int32_t padding = m_CharacterPadding;
    // The quad grows by the padding on each side; as its height is negative, y -3 and height -10
    // become -2 and -12 with a padding of 1.
    quad.x -= static_cast<float>(padding);
    quad.y += static_cast<float>(padding);
    quad.width += static_cast<float>(2 * padding);
    quad.height -= static_cast<float>(2 * padding);

    // A glyph wider than tall is stored on its side: 20 by 8 with a spacing and a padding of 1
    // takes 11 by 23.
    const bool flipped = h < w;
    const int32_t placedWidth = (flipped ? h : w) + m_CharacterSpacing + 2 * padding;
    const int32_t placedHeight = (flipped ? w : h) + m_CharacterSpacing + 2 * padding;
    const int32_t ownSize = size == 0 ? m_FontSize : size;
    CharacterInfo record;
    record.index = static_cast<uint32_t>(static_cast<int64_t>(code) - m_AsciiStartOffset);
    record.width = glyph.advance;
    // Size 0 stands for the font's own size, so a request that names that size and one that passes
    // 0 share a record.
    record.size = ownSize == m_FontSize ? 0 : ownSize;
    record.style = style;
    record.lastUsedFrame = CurrentFrame();

    // A glyph no block can ever hold keeps its advance and draws nothing, so
    // it does not force a rebuild of the texture on every request.
    const int32_t maxSide = MaxTextureSide();
    if (placedWidth > maxSide || placedHeight > maxSide)
    {
        if (m_OversizedGlyphSizes.insert(ownSize).second)
            LogError(FormatString("Font '%s' has glyphs at size %d too large for its texture; they are not drawn.",
                                  GetName(), static_cast<int>(ownSize))
                         .c_str(),
                     0, GetInstanceID());
        m_CharacterRects.push_back(record);
        EnterCharacterInfo(record);
        return true;
    }

    int32_t x = 0;
    int32_t y = 0;
    if (!FindPlace(placedWidth, placedHeight, x, y))
        return false;
    // Kept before the rectangle slides, because the corner set knows the place by its original
    // position.
    const std::pair<int32_t, int32_t> usedCorner{x, y};
    // Closes gaps pixel by pixel, first in x and then in y, until a placed rectangle or coordinate
    // 1 stops it.
    while (x - 1 >= 1 && IsRectFree(x - 1, y, placedWidth, placedHeight))
        --x;
    while (y - 1 >= 1 && IsRectFree(x, y - 1, placedWidth, placedHeight))
        --y;
    m_PlacedRects.push_back({x, y, placedWidth, placedHeight});
    auto used = m_FreeCorners.find(usedCorner);
    // Read before the erase, which invalidates the iterator to the used corner. New corners that
    // sort before this one are reached when FindPlace wraps round.
    auto following = std::next(used);
    m_NextCorner = following != m_FreeCorners.end() ? *following : kPastLastCorner;
    m_FreeCorners.erase(used);
    m_FreeCorners.insert({x + placedWidth, y});
    m_FreeCorners.insert({x, y + placedHeight});

    // Blocks are numbered row by row: with a width of 512 and blocks of 256, block 3 has origin
    // 768, so it lies at x 768 % 512 = 256 and y 256 * 1 = 256.
    const int32_t blockOrigin = m_BlockIndex * m_BlockSize;
    const int32_t textureX = x + blockOrigin % m_TextureWidth;
    const int32_t textureY = y + m_BlockSize * (blockOrigin / m_TextureWidth);
    if (glyph.pixels != nullptr)
    {
        // Rows top to bottom, tight; a glyph wider than tall goes in transposed.
        const int32_t storedWidth = flipped ? h : w;
        const int32_t storedHeight = flipped ? w : h;
        std::vector<uint8_t, stl_allocator<uint8_t, kMemTempAllocId>> tight(static_cast<size_t>(w) *
                                                                            static_cast<size_t>(h));
        for (int32_t row = 0; row < h; ++row)
            for (int32_t column = 0; column < w; ++column)
            {
                // The transposed copy is also mirrored both ways: in a glyph 3 wide and 2 high,
                // row 0 column 0 goes to 2 * 2 + 1 = 5, the last byte, and row 1 column 2 to byte
                // 0.
                const size_t target =
                    flipped ? static_cast<size_t>(w - 1 - column) * static_cast<size_t>(h) +
                                  static_cast<size_t>(h - 1 - row)
                            : static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(column);
                tight[target] = BitmapByte(glyph, row, column);
            }
        UploadToTexture(tight.data(), textureX + padding, textureY + padding, storedWidth, storedHeight);
        w = storedWidth;
        h = storedHeight;
    }
    else if (flipped)
        std::swap(w, h);

    const auto textureWidth = static_cast<float>(m_TextureWidth);
    const auto textureHeight = static_cast<float>(m_TextureHeight);
    // Covers the padding but not the spacing, from the far edge back: 8 stored rows with padding 1
    // at row 0 of 256 give y 10/256 and height -10/256. The quad in vert is not transposed, so
    // readers need the flipped flag.
    record.uv = {
        static_cast<float>(textureX) / textureWidth, static_cast<float>(textureY + h + 2 * padding) / textureHeight,
        static_cast<float>(w + 2 * padding) / textureWidth, -static_cast<float>(h + 2 * padding) / textureHeight};
    record.vert = quad;
    record.flipped = flipped;
    m_CharacterRects.push_back(record);
    EnterCharacterInfo(record);
    return true;
}

bool Font::ResetCachedTexture()
{
    if (!IsDynamic())
        return true;
    m_CharacterRects.clear();
    RebuildCharacterTables();
    const int32_t maxSide = MaxTextureSide();
    if (m_TextureWidth > maxSide || m_TextureHeight > maxSide)
    {
        LogError(kTextureFullError, 0, GetInstanceID());
        m_TextureWidth = maxSide;
        m_TextureHeight = maxSide;
        return false;
    }
    auto* texture = DynamicObjectCast<Texture2D>(GetTexture());
    if (texture == nullptr)
        return false;
    const bool sized = texture->GetDataWidth() == m_TextureWidth && texture->GetDataHeight() == m_TextureHeight;
    if (!sized || !texture->IsUploaded())
    {
        if (!texture->InitTexture(m_TextureWidth, m_TextureHeight, kTexFormatAlpha8, 0, 1, 0))
            return false;
        // The pixels live on the device only: a texture still waiting for its
        // own awake would otherwise upload its image over the glyphs later.
        texture->Apply(false, true);
    }
    // Glyph uploads touch only their own pixels, so without this old glyphs would show in the
    // padding and spacing.
    const std::vector<uint8_t, stl_allocator<uint8_t, kMemTempAllocId>> clear(
        static_cast<size_t>(m_TextureWidth) * static_cast<size_t>(m_TextureHeight), 0);
    UploadToTexture(clear.data(), 0, 0, m_TextureWidth, m_TextureHeight);
    ResetPacker();
    m_BlockIndex = 0;
    // A font size of 20 asks for 160 and gets blocks of 256. An already larger block size stays,
    // unless the texture width limits it.
    if (m_FontSize > 0)
        m_BlockSize = std::min(m_TextureWidth, std::max(m_BlockSize, PowerOfTwoAtLeast(8 * int64_t{m_FontSize})));
    return true;
}

// Doubles the shorter side, or the height of a square: 256 by 256 becomes 256 wide and 512 high,
// then 512 by 512. Only the numbers change; ResetCachedTexture must follow to apply them and to
// refuse a side above the limit.
void Font::GrowTexture(int32_t largestSize)
{
    if (m_TextureWidth < m_TextureHeight)
        m_TextureWidth *= 2;
    else
        m_TextureHeight *= 2;
    m_BlockSize = std::min(m_TextureWidth, std::max(m_BlockSize, PowerOfTwoAtLeast(4 * int64_t{largestSize})));
}

Font::UsedCharacters Font::CollectUsedCharacters(const UsedCharacters& requested) const
{
    // The requested characters stay first and in order, because format changes address them by
    // their position in the text. Records used this frame follow, so other text on screen survives
    // the rebuild.
    UsedCharacters used = requested;
    const int32_t frame = CurrentFrame();
    const auto add = [&](const CharacterInfo& record) {
        if (record.lastUsedFrame == frame)
            used.push_back({static_cast<uint32_t>(static_cast<int64_t>(record.index) + m_AsciiStartOffset), record.size,
                            record.style});
    };
    // An ASCII slot without an advance is empty.
    for (const CharacterInfo& slot : m_AsciiCharacters)
        if (slot.width != 0.0f)
            add(slot);
    std::for_each(m_CharacterList.begin(), m_CharacterList.end(), add);
    return used;
}

bool Font::RequestCharactersInTexture(const char16_t* text, int32_t count, int32_t size, int32_t style,
                                      const FormatChanges& changes)
{
    if (!IsDynamic())
        return true;
    if (DynamicObjectCast<Texture2D>(GetTexture()) == nullptr && !ResetCachedTexture())
        return false;
    int32_t largest = 0;
    UsedCharacters work;
    work.reserve(static_cast<size_t>(std::max(count, 0)));
    // A size of -1 marks a character whose format comes from the tags; those a rebuild adds carry
    // their own size and style.
    for (int32_t i = 0; i < count; ++i)
        work.push_back({text[i], -1, -1});
    bool rebuilt = false;
    bool passDone = false;
    while (!passDone)
    {
        std::vector<RequestFormat, stl_allocator<RequestFormat, kMemTempAllocId>> formats{{size, style}};
        size_t nextChange = 0;
        passDone = true;
        for (int32_t c = 0; c < static_cast<int32_t>(work.size());)
        {
            // Changes must be ordered by start. A tag's own characters are skipped: an opening tag
            // of length 3, two letters and a closing tag of length 4 move c from 0 to 3 and later
            // from 5 to 9.
            while (nextChange < changes.size() && c >= changes[nextChange].start)
            {
                const FormatChange& change = changes[nextChange++];
                if ((change.flags & kFormatClosing) != 0)
                {
                    // The bottom entry is the request's own format, so a closing tag without an
                    // opening one changes nothing.
                    if (formats.size() > 1)
                        formats.pop_back();
                }
                else
                {
                    RequestFormat format = formats.back();
                    format.style |= change.flags & (kFormatBold | kFormatItalic);
                    if ((change.flags & kFormatSize) != 0)
                        format.size = change.size;
                    formats.push_back(format);
                }
                c += change.length;
            }
            if (c >= static_cast<int32_t>(work.size()))
                break;
            const UsedCharacter& entry = work[static_cast<size_t>(c)];
            int32_t drawnSize = entry.size != -1 ? entry.size : formats.back().size;
            const int32_t drawnStyle = entry.size != -1 ? entry.style : formats.back().style;
            if (drawnSize == 0)
                drawnSize = m_FontSize;
            largest = std::max(largest, drawnSize);
            if (entry.code < kFirstDrawnCode || HasCharacterInTexture(entry.code, drawnSize, drawnStyle) ||
                AddCharacterToTexture(entry.code, drawnSize, drawnStyle))
            {
                ++c;
                continue;
            }
            // After one rebuild the texture holds only needed characters, so each further failure
            // doubles a side until they fit or the reset refuses.
            if (rebuilt)
                GrowTexture(largest);
            else
            {
                const size_t before = m_CharacterRects.size();
                // Has to come before the reset, which clears the records. It also replaces the
                // storage that entry refers to, so entry must not be read afterwards.
                work = CollectUsedCharacters(work);
                rebuilt = true;
                // With 100 records present and 60 characters needed, dropping the unused ones
                // makes enough room; with 90 the texture grows at once.
                if (static_cast<float>(work.size()) > kCrowdedShare * static_cast<float>(before))
                    GrowTexture(largest);
            }
            if (!ResetCachedTexture())
                return false;
            passDone = false;
            break;
        }
    }
    if (rebuilt)
    {
        // Done once after the last pass, however many resets there were, because meshes built
        // earlier hold coordinates of the old layout.
        ++g_TextureRebuildDepth;
        RefreshTextMeshes();
        --g_TextureRebuildDepth;
        if (g_TextureRebuildDepth == 0)
            InvokeTextureRebuiltCallback();
    }
    return true;
}

// Gives the index of the first character that takes the sum past the width: advances of 5, 5 and 5
// give 2 for a width of 12, but the full count 3 for 15. A zero advance ends the search with -1.
int32_t Font::GetCharacterIndexAtWidth(const char16_t* text, int32_t count, int32_t size, int32_t style, float width)
{
    RequestCharactersInTexture(text, count, size, style, FormatChanges());
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const float advance = GetCharacterAdvance(text[i], size, style);
        if (advance == 0.0f)
            return -1;
        sum += advance;
        if (sum > width)
            return i;
    }
    return count;
}

void RebuildAllDynamicFontTextures()
{
    ObjectPointerList fonts;
    Object::FindAllDerivedObjects(Font::kClassID, &fonts, false);
    // Fonts that are not dynamic return at once. Meshes are refreshed after the loop, when the old
    // records of each dynamic font are gone.
    for (Object* font : fonts)
        static_cast<Font*>(font)->ResetCachedTexture();
    RefreshTextMeshes();
}
