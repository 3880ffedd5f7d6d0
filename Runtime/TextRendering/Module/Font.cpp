// Font's stored form, its lookup tables, its face and its texture rebuild.
#include "Runtime/TextRendering/Module/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <type_traits>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Objects/DelayedCallClock.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/TextRendering/FontFace.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"
#include "Runtime/TextRendering/Module/TextMesh.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Reads a font asset, upgrades older layouts, and answers character lookups from two tables built
// out of the stored records. Transfer fills the fields, then AwakeFromLoad scales old data,
// rebuilds the tables and, for a dynamic font, loads its faces and resets its texture. Lookups of
// a record go through FindCharacter, which normalises size and style, maps the code to a table
// index and picks the direct table or the sorted list. The face from GetFace is opened lazily and
// dropped whenever the size or the font data changes.
constexpr char kOverrideError[] = "Font size and style overrides are only supported for dynamic fonts.";
constexpr char kNoFontNamesError[] = "Font does not contain font names!";
constexpr char kStandInFontName[] = "Arial";
constexpr uint32_t kFirstPrintableCode = 32;

// The order of the record list: table index unsigned, then size, then style unsigned.
auto RecordKey(const CharacterInfo& record)
{
    return std::make_tuple(record.index, record.size, static_cast<uint32_t>(record.style));
}

bool RecordBefore(const CharacterInfo& left, const CharacterInfo& right) { return RecordKey(left) < RecordKey(right); }

// Size 0 stands for the font's own size, so a size must have passed NormalizeSizeAndStyle before
// this test means anything.
bool IsAsciiSlot(uint32_t index, int32_t size, int32_t style)
{
    return index < static_cast<uint32_t>(Font::kAsciiTableSize) && size == 0 && style == 0;
}

// The low byte of a code as a signed byte, moved by delta when it lies in [first, last].
int32_t MapLowByte(uint32_t code, int32_t first, int32_t last, int32_t delta)
{
    // Only the low byte survives: 0x141 becomes 0x41 ('A') and, mapped to lower case, 97, while
    // 0xE9 becomes -23.
    int32_t low = static_cast<int8_t>(code & 0xFFu);
    if (low >= first && low <= last)
        low = static_cast<int8_t>(low + delta);
    return low;
}
}  // namespace

bool FontKerningValues::KeyBefore(const Key& left, const Key& right)
{
    const auto lowByte = [](uint16_t code) { return static_cast<int8_t>(code & 0xFFu); };
    if (lowByte(left.first) != lowByte(right.first))
        return lowByte(left.first) < lowByte(right.first);
    return lowByte(left.second) < lowByte(right.second);
}

const float* FontKerningValues::Find(uint16_t first, uint16_t second) const
{
    const Key key{first, second};
    auto found = std::lower_bound(entries.begin(), entries.end(), key,
                                  [](const Entry& entry, const Key& wanted) { return KeyBefore(entry.first, wanted); });
    // lower_bound stops at the first entry that is not before the key; the entry matches only if
    // the key is not before it either. Codes 0x0041 and 0x0141 share a low byte and so match each
    // other.
    if (found == entries.end() || KeyBefore(key, found->first))
        return nullptr;
    return &found->second;
}

Font::Font(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    // Sized here already, since FindCharacter indexes the table without a bounds check of its own,
    // even before any data was loaded.
    m_AsciiCharacters.resize(kAsciiTableSize);
    ResetPacker();
}

Font::~Font() = default;

void Font::Reset()
{
    Super::Reset();
    m_AsciiStartOffset = 0;
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_ConvertCase = 0;
}

template <class TransferFunction>
void Font::TransferFontSize(TransferFunction& transfer)
{
    // The size is an integer in memory but a float in the data; a stored 13.7 reads as 13.
    float stored = static_cast<float>(m_FontSize);
    transfer.Transfer(stored, "m_FontSize");
    if constexpr (TransferFunction::kIsReading)
    {
        // The range test is false for NaN as well.
        if (stored >= 0.0f && stored <= static_cast<float>(kMaxStoredFontSize))
            m_FontSize = static_cast<int32_t>(stored);
        else
        {
            LogError(FormatString("Font '%s' stores the font size %g, outside 0 to %d; it reads as 0.", GetName(),
                                  static_cast<double>(stored), kMaxStoredFontSize)
                         .c_str(),
                     0, GetInstanceID());
            m_FontSize = 0;
        }
    }
}

// A dynamic font's records exist only at run time: it writes none and drops
// what it reads.
template <class TransferFunction>
void Font::TransferCharacterRects(TransferFunction& transfer)
{
    if (!IsDynamic())
    {
        TRANSFER(m_CharacterRects);
        return;
    }
    // The field is still transferred, through an empty throwaway list, so static and dynamic fonts
    // keep the same sequence of fields.
    CharacterInfos stored;
    transfer.Transfer(stored, "m_CharacterRects");
}

// Grid fonts of the old layouts: a cx by cy grid of equal cells over the
// texture, in pixel units once awake scales them.
template <class TransferFunction>
void Font::ReadGridFont(TransferFunction& transfer)
{
    bool gridFont = false;
    transfer.Transfer(gridFont, "m_GridFont");
    if (!gridFont)
        return;
    int32_t countX = 0;
    int32_t countY = 0;
    std::vector<std::pair<int32_t, float>, stl_allocator<std::pair<int32_t, float>, kMemTempAllocId>> kerning;
    transfer.Transfer(countX, "m_FontCountX");
    transfer.Transfer(countY, "m_FontCountY");
    transfer.Transfer(kerning, "m_PerCharacterKerning");
    // Rejects zero before the divisions below and caps the grid at 256 * 256 = 65536 records.
    if (countX < 1 || countX > kMaxGridCount || countY < 1 || countY > kMaxGridCount)
    {
        LogError(FormatString("Font '%s' stores a grid of %d by %d characters, outside 1 to %d; it has no characters.",
                              GetName(), countX, countY, kMaxGridCount)
                     .c_str(),
                 0, GetInstanceID());
        return;
    }
    // The negative sign marks the records as unscaled; AwakeFromLoad looks for it and
    // ScaleOldPixelData turns the column count into a real scale.
    m_PixelScale = -static_cast<float>(countX);
    const int32_t count = countX * countY;
    m_CharacterRects.reserve(m_CharacterRects.size() + static_cast<size_t>(count));
    const float cellWidth = 1.0f / static_cast<float>(countX);
    const float cellHeight = 1.0f / static_cast<float>(countY);
    // Grid records go behind any already read, so the cell numbers below are offset by this.
    const size_t first = m_CharacterRects.size();
    for (int32_t i = 0; i < count; ++i)
    {
        const auto column = static_cast<uint16_t>(i % countX);
        const auto row = static_cast<uint16_t>(i / countX);
        CharacterInfo record;
        record.index = static_cast<uint32_t>(i);
        // Cells count from the top left while v grows upward. In a 16 by 16 grid, i = 17 is column
        // 1, row 1, giving x = 0.0625 and y = 1 - 0.0625 - 0.0625 = 0.875.
        record.uv = {column * cellWidth, 1.0f - row * cellHeight - cellHeight, cellWidth, cellHeight};
        record.vert = {0.0f, 0.0f, 1.0f, -1.0f};
        record.width = 1.0f;
        m_CharacterRects.push_back(record);
    }
    // In stored order, so the last entry for a cell gives its advance.
    for (const auto& [code, advance] : kerning)
    {
        // The stored keys are character codes: with a start offset of 32, code 65 sets cell 33.
        // The 64-bit subtraction cannot overflow, and codes outside the grid are skipped.
        const int64_t cell = static_cast<int64_t>(code) - m_AsciiStartOffset;
        if (cell >= 0 && cell < count)
            m_CharacterRects[first + static_cast<size_t>(cell)].width = advance;
    }
}

template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    // Faces are closed before the bytes they were opened from change.
    if constexpr (TransferFunction::kIsReading)
    {
        ReleaseFace();
        CloseFaces();
    }
    TRANSFER(m_AsciiStartOffset);
    TRANSFER(m_Kerning);
    TRANSFER(m_LineSpacing);
    TRANSFER(m_CharacterSpacing);
    TRANSFER(m_CharacterPadding);
    TRANSFER(m_ConvertCase);
    TRANSFER(m_DefaultMaterial);
    // Has to follow m_ConvertCase, because that field decides whether the records are kept or
    // dropped.
    TransferCharacterRects(transfer);
    TRANSFER(m_Texture);
    TRANSFER(m_KerningValues);
    TRANSFER(m_PixelScale);
    transfer.Align();
    // Always the font's own bytes: its faces read them for as long as they live.
    TRANSFER(m_FontData);
    transfer.Align();
    TransferFontSize(transfer);
    TRANSFER(m_Ascent);
    TRANSFER(m_DefaultStyle);
    TRANSFER(m_FontNames);
    TRANSFER(m_FallbackFonts);
    transfer.Align();
    TRANSFER(m_FontRenderingMode);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (transfer.IsStoredVersionAtMost(1))
            m_LineSpacing += 1.0f;
        // Comes after the regular fields because it uses m_AsciiStartOffset and replaces the
        // m_PixelScale read above.
        if (transfer.IsStoredVersionAtMost(3))
            ReadGridFont(transfer);
    }
}

void Font::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (m_PixelScale < 0.0f)
        ScaleOldPixelData();
    // The tables hold copies of the records, so scaling has to be finished before they are built.
    RebuildCharacterTables();
    // Bit 0 chooses who hears of the change: with it set, a dynamic font notifies scripts and a
    // static font does nothing more; otherwise the text meshes are refreshed directly.
    const bool fromScripts = (awakeMode & 1) != 0;
    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            LogError(kNoFontNamesError, 0, GetInstanceID());
            m_FontNames.emplace_back(kStandInFontName);
        }
        ReleaseFace();
        LoadFontData();
        ResetCachedTexture();
        if (fromScripts)
            InvokeTextureRebuiltCallback();
        else
            RefreshTextMeshes();
    }
    else if (!fromScripts)
        RefreshTextMeshes();
}

// Old data keeps its glyph sizes in texture units under a negative pixel
// scale; they become font pixels.
void Font::ScaleOldPixelData()
{
    const Texture* texture = GetTexture();
    const int textureWidth = texture != nullptr ? texture->GetDataWidth() : 0;
    // For 16 columns on a texture 256 wide, 16 / 256 = 0.0625, so each quad becomes 1 / 0.0625 =
    // 16 font pixels, the width of one cell. Without a usable texture width the scale is 1 and the
    // stored units stay.
    const float scale = textureWidth > 0 ? -m_PixelScale / static_cast<float>(textureWidth) : 1.0f;
    // Now positive, so a later awake does not scale the same records again.
    m_PixelScale = scale;
    for (CharacterInfo& record : m_CharacterRects)
    {
        record.vert = {0.0f, 0.0f, 1.0f / scale, -1.0f / scale};
        record.width /= scale;
    }
    m_LineSpacing /= scale;
}

void Font::RebuildCharacterTables()
{
    m_AsciiCharacters.assign(kAsciiTableSize, CharacterInfo());
    m_CharacterList.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        CharacterInfo& record = m_CharacterRects[i];
        // The resolved position is written back into m_CharacterRects, so a later rebuild keeps
        // this index even if the record has moved in the list.
        if (record.index == CharacterInfo::kPositionIndex)
            record.index = static_cast<uint32_t>(i);
        EnterCharacterInfo(record);
    }
}

void Font::EnterCharacterInfo(const CharacterInfo& record)
{
    if (IsAsciiSlot(record.index, record.size, record.style))
    {
        m_AsciiCharacters[record.index] = record;
        return;
    }
    // FindCharacter searches this list by bisection, so a new record must go exactly where the
    // order puts it.
    auto place = std::lower_bound(m_CharacterList.begin(), m_CharacterList.end(), record, RecordBefore);
    if (place != m_CharacterList.end() && RecordKey(*place) == RecordKey(record))
        return;
    // Inserting can move the stored records, so a pointer from FindCharacter must not be held
    // across this call.
    m_CharacterList.insert(place, record);
}

int32_t Font::MapCharacter(uint32_t code) const
{
    // 64 bits hold any 32-bit code minus any offset. With lower-case mapping and an offset of 32,
    // 'A' becomes 97 - 32 = 65. Other modes, the dynamic one included, keep the whole code instead
    // of its low byte.
    int64_t mapped = code;
    if (m_ConvertCase == kLowerCaseConvertCase)
        mapped = MapLowByte(code, 'A', 'Z', 'a' - 'A');
    else if (m_ConvertCase == kUpperCaseConvertCase)
        mapped = MapLowByte(code, 'a', 'z', 'A' - 'a');
    mapped -= m_AsciiStartOffset;
    if (mapped < std::numeric_limits<int32_t>::min() || mapped > std::numeric_limits<int32_t>::max())
        return kNoTableIndex;
    return static_cast<int32_t>(mapped);
}

void Font::NormalizeSizeAndStyle(int32_t& size, int32_t& style) const
{
    // Makes both ways of asking for the own size share one record: for a font of size 16, 16
    // becomes 0 and 20 stays 20.
    if (size == m_FontSize)
        size = 0;
    // A static font has no records for overrides, so after logging it answers with its plain glyph
    // instead of failing.
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        LogError(kOverrideError, 0, GetInstanceID());
        size = 0;
        style = 0;
    }
}

const CharacterInfo* Font::FindCharacter(uint32_t code, int32_t size, int32_t style) const
{
    NormalizeSizeAndStyle(size, style);
    const int32_t index = MapCharacter(code);
    // A negative index (a low byte of 128 or more under case mapping, or a
    // code below the start offset) names no record.
    if (index < 0)
        return nullptr;
    const auto unsignedIndex = static_cast<uint32_t>(index);
    // The slot is returned even when it is empty, with all fields zero but its index; callers that
    // care must check the width, as HasCharacterInTexture does.
    if (IsAsciiSlot(unsignedIndex, size, style))
        return &m_AsciiCharacters[unsignedIndex];
    CharacterInfo key;
    key.index = unsignedIndex;
    key.size = size;
    key.style = style;
    auto found = std::lower_bound(m_CharacterList.begin(), m_CharacterList.end(), key, RecordBefore);
    if (found == m_CharacterList.end() || RecordKey(*found) != RecordKey(key))
        return nullptr;
    return &*found;
}

void Font::GetCharacterRenderInfo(uint32_t code, int32_t size, int32_t style, Rectf& vert, Rectf& uv,
                                  bool& flipped) const
{
    const CharacterInfo* record = FindCharacter(code, size, style);
    vert = record != nullptr ? record->vert : Rectf();
    uv = record != nullptr ? record->uv : Rectf();
    flipped = record != nullptr && record->flipped;
}

bool Font::HasCharacterInTexture(uint32_t code, int32_t size, int32_t style) const
{
    const CharacterInfo* record = FindCharacter(code, size, style);
    if (record == nullptr)
        return false;
    // An ASCII slot exists when it has an advance; a listed record by being there.
    const bool inAsciiTable =
        record >= m_AsciiCharacters.data() && record < m_AsciiCharacters.data() + m_AsciiCharacters.size();
    if (inAsciiTable && record->width == 0.0f)
        return false;
    // Writable through the const record because the field is mutable. GetCharacterAdvance and
    // GetCharacterRenderInfo do not stamp it.
    record->lastUsedFrame = ReadDelayedCallClocks().frameCount;
    return true;
}

bool Font::HasCharacter(uint32_t code, int32_t size, int32_t style) const
{
    if (IsDynamic())
        return code >= kFirstPrintableCode;
    return HasCharacterInTexture(code, size, style);
}

float Font::GetCharacterAdvance(uint32_t code, int32_t size, int32_t style) const
{
    const CharacterInfo* record = FindCharacter(code, size, style);
    return record != nullptr ? record->width * m_Kerning : 0.0f;
}

float Font::SizeForLineHeight(float lineHeight) const
{
    // Written as a negated comparison so that NaN is caught too, along with zero and negative
    // spacing.
    if (!(m_LineSpacing > 0.0f))
        return 0.0f;
    return static_cast<float>(m_FontSize) * lineHeight / m_LineSpacing;
}

void Font::SetFontSize(int32_t size)
{
    m_FontSize = size;
    // An open face is fixed to the size it was opened at; GetFace opens a new one at the new size,
    // also after an earlier failure.
    ReleaseFace();
}

Material* Font::GetMaterial() const
{
    // Loaded when first asked for, as the texture is.
    return DynamicObjectCast<Material>(InstanceIDToObject(m_DefaultMaterial.GetInstanceID()));
}

void Font::SetMaterial(Material* material)
{
    // Just the instance ID is kept, with 0 for none, so the font does not own the material.
    m_DefaultMaterial.SetInstanceID(material != nullptr ? material->GetInstanceID() : 0);
}

Texture* Font::GetTexture() const
{
    if (auto* texture = DynamicObjectCast<Texture>(InstanceIDToObject(m_Texture.GetInstanceID())))
        return texture;
    static const int s_MainTex = GetPropertyNameIndex("_MainTex");
    Material* material = GetMaterial();
    return material != nullptr ? material->GetTexture(s_MainTex) : nullptr;
}

void Font::SetTexture(Texture* texture) { m_Texture.SetInstanceID(texture != nullptr ? texture->GetInstanceID() : 0); }

void Font::SetFontData(const uint8_t* bytes, size_t size)
{
    ReleaseFace();
    // Cached faces read m_FontData in place, so they must be closed before the assignment
    // overwrites or frees it. For the same reason the given bytes must not lie inside m_FontData
    // itself.
    CloseFaces();
    m_FontData.assign(reinterpret_cast<const char*>(bytes), reinterpret_cast<const char*>(bytes) + size);
}

void Font::ReleaseFace()
{
    m_Face.reset();
    // Clearing the failure as well lets GetFace try again with the new size or data.
    m_FaceFailed = false;
}

FontFace* Font::GetFace()
{
    if (m_Face != nullptr)
        return m_Face.get();
    if (m_FaceFailed)
        return nullptr;
    auto face = std::make_unique<FontFace>();
    // A size of 0 or less is refused before FreeType is asked, and ends in the same logged failure
    // as unreadable data.
    if (m_FontSize <= 0 ||
        !face->OpenMemory(reinterpret_cast<const uint8_t*>(m_FontData.data()), m_FontData.size(), m_FontSize))
    {
        LogError(FormatString("Font '%s' cannot be used: its data is no readable font at size %d.", GetName(),
                              static_cast<int>(m_FontSize))
                     .c_str());
        // Remembered so that repeated calls neither parse the data nor log again until
        // ReleaseFace.
        m_FaceFailed = true;
        return nullptr;
    }
    m_Face = std::move(face);
    return m_Face.get();
}

void Font::RebuildTexture()
{
    // Without an open face there are no glyphs to forget, but scripts are notified all the same.
    if (m_Face != nullptr)
        m_Face->ClearGlyphs();
    InvokeTextureRebuiltCallback();
}

void Font::InvokeTextureRebuiltCallback()
{
    const ScriptingManager* manager = GetScriptingManager();
    // Without a scripting manager or the method, the notification is silently skipped.
    ScriptingMethodPtr method = manager != nullptr ? manager->GetCommonClasses().fontInvokeTextureRebuilt : nullptr;
    if (method != nullptr)
        InvokeWithNativeObject(method, this);
}

void Font::AddFallbackFont(Font* font)
{
    if (font != nullptr)
        m_FallbackFonts.emplace_back(font->GetInstanceID());
}

Font* GetFontByReference(PPtr<Font> reference)
{
    // An ID that resolves to an object of another type gives null, just like one that resolves to
    // nothing.
    return DynamicObjectCast<Font>(InstanceIDToObject(reference.GetInstanceID()));
}

// The bodies of the transfer templates are visible only in this file, so the instantiations other
// files link against have to be made here.
IMPLEMENT_OBJECT_TRANSFERS(Font)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Font);
