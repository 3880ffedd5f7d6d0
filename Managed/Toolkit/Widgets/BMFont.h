// BMFont: the glyph data of one bitmap font: its nominal size, the texture
// area its glyph rectangles refer to, the glyphs with their kerning, and
// the symbols. A plain record kept inside the font component's stored
// data; the lookup by character code is built on first use and not stored.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Managed/Toolkit/Widgets/BMGlyph.h"
#include "Managed/Toolkit/Widgets/BMSymbol.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace toolkit
{
class BMFont : public ostrac::Object
{
public:
    BMFont();

    // Has glyphs, after converting a legacy table if there is one.
    bool isValid();
    // Moves the legacy table's glyphs into the list; true when it did.
    bool LegacyCheck();

    int32_t charSize() const { return mSize; }
    void set_charSize(int32_t value) { mSize = value; }
    int32_t baseOffset() const { return mBase; }
    void set_baseOffset(int32_t value) { mBase = value; }
    int32_t texWidth() const { return mWidth; }
    void set_texWidth(int32_t value) { mWidth = value; }
    int32_t texHeight() const { return mHeight; }
    void set_texHeight(int32_t value) { mHeight = value; }
    const ostrac::Ref<ostrac::String>& spriteName() const { return mSpriteName; }
    void set_spriteName(const ostrac::Ref<ostrac::String>& value) { mSpriteName = value; }
    // The list itself.
    const ostrac::Ref<ostrac::List<ostrac::Ref<BMSymbol>>>& symbols();
    // 0 when the font is not valid.
    int32_t glyphCount();

    // The legacy table size that holds the code: 256, 65536, 262144, or 0.
    static int32_t GetArraySize(int32_t index);

    // None when missing, unless asked to create an empty glyph for it.
    BMGlyph* GetGlyph(int32_t index, bool createIfMissing);
    BMGlyph* GetGlyph(int32_t index)
    {
        // Inline for the codes of the table, which printing asks for at every character.
        if (index >= 0 && static_cast<size_t>(index) < mDirect.size() && mDirect[static_cast<size_t>(index)] != nullptr)
            return mDirect[static_cast<size_t>(index)];
        return GetGlyph(index, false);
    }
    ostrac::Ref<BMSymbol> GetSymbol(const ostrac::Ref<ostrac::String>& sequence, bool createIfMissing);
    // The first symbol in list order whose whole sequence starts at offset.
    BMSymbol* MatchSymbol(const ostrac::Ref<ostrac::String>& text, int32_t offset, int32_t textLength);
    BMSymbol* MatchSymbol(const char16_t* text, int32_t offset, int32_t textLength);
    bool hasSymbols() const { return mSymbols && mSymbols->Count() > 0; }

    // Drops the glyphs and the legacy table; the symbols stay.
    void Clear();
    // Clips every glyph to the pixel rectangle (BMGlyph::Trim).
    void Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);

private:
    OSTRAC_REGISTRATION_ACCESS;

    // Adds the glyph under its code unless the code is taken (the first
    // glyph of a code wins) or the entry is none.
    void AddToLookup(const ostrac::Ref<BMGlyph>& glyph);
    // The glyph list, made when stored data left it none.
    ostrac::List<ostrac::Ref<BMGlyph>>& Saved();

    ostrac::Array<ostrac::Ref<BMGlyph>> mGlyphs;
    int32_t mSize = 0;
    int32_t mBase = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    ostrac::Ref<ostrac::String> mSpriteName;
    ostrac::Ref<ostrac::List<ostrac::Ref<BMGlyph>>> mSaved;
    ostrac::Ref<ostrac::List<ostrac::Ref<BMSymbol>>> mSymbols;
    // Not stored; rebuilt whenever it is empty.
    std::unordered_map<int32_t, ostrac::Ref<BMGlyph>> mDict;
    // The same lookup for the codes below kDirectCodes (Latin and Thai
    // among them), indexed by code; the glyphs are held by mDict.
    std::vector<BMGlyph*> mDirect;
    static constexpr int32_t kDirectCodes = 0x1000;
};
}  // namespace toolkit
