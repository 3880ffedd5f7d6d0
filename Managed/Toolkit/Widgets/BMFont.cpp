/*
 * Stores a bitmap font's glyphs by character code and its symbols by text sequence. The saved list
 * is the lasting store of glyphs; a dictionary and a direct table are lookups built from it when
 * GetGlyph first needs them. Glyphs in the older array form are moved into the list by
 * LegacyCheck, which the validity test and the lookup trigger. Whatever changes the glyph list
 * must keep the lookups in step.
 */
#include "Managed/Toolkit/Widgets/BMFont.h"

#include "Managed/Engine/SerializationAttributes.h"
#include "Platform/ScriptRuntime/Dictionary.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace toolkit
{
using ostrac::List;
using ostrac::Ref;
using ostrac::String;

BMFont::BMFont() : mSaved(List<Ref<BMGlyph>>::Create()), mSymbols(List<Ref<BMSymbol>>::Create()) {}

List<Ref<BMGlyph>>& BMFont::Saved()
{
    // The list is a serialized field and may be null despite the constructor, so it is replaced
    // here before use.
    if (!mSaved)
        mSaved = List<Ref<BMGlyph>>::Create();
    return *mSaved;
}

const Ref<List<Ref<BMSymbol>>>& BMFont::symbols()
{
    if (!mSymbols)
        mSymbols = List<Ref<BMSymbol>>::Create();
    return mSymbols;
}

// Not a pure query: with an empty list it moves the older array over, so glyphCount and Trim call
// it before reading the list.
bool BMFont::isValid() { return Saved().Count() > 0 || LegacyCheck(); }

bool BMFont::LegacyCheck()
{
    if (!mGlyphs || mGlyphs.Length() == 0)
        return false;
    for (int32_t i = 0; i < mGlyphs.Length(); ++i)
    {
        const Ref<BMGlyph>& glyph = mGlyphs[i];
        if (!glyph)
            continue;
        // In the older form the slot was the character code: the glyph in slot 65 gets index 65.
        // Empty slots are skipped.
        glyph->index = i;
        Saved().Add(glyph);
        AddToLookup(glyph);
    }
    // Dropping the array keeps a second call from adding the same glyphs again.
    mGlyphs = nullptr;
    return true;
}

int32_t BMFont::glyphCount() { return isValid() ? Saved().Count() : 0; }

// Picks the smallest table that holds the index: 200 gives 256, 256 gives 65536, and 262144 or
// more gives 0.
int32_t BMFont::GetArraySize(int32_t index)
{
    static constexpr int32_t kTableSizes[] = {256, 65536, 262144};
    for (const int32_t size : kTableSizes)
    {
        if (index < size)
            return size;
    }
    return 0;
}

void BMFont::AddToLookup(const Ref<BMGlyph>& glyph)
{
    // The first glyph for a code wins; returning on a duplicate keeps the direct table in
    // agreement with the dictionary.
    if (!glyph || !mDict.try_emplace(glyph->index, glyph).second)
        return;
    if (glyph->index >= 0 && glyph->index < kDirectCodes)
    {
        if (mDirect.size() <= static_cast<size_t>(glyph->index))
            mDirect.resize(static_cast<size_t>(glyph->index) + 1, nullptr);
        // A plain pointer, kept valid by the reference in mDict, so the two must be cleared
        // together.
        mDirect[static_cast<size_t>(glyph->index)] = glyph.Get();
    }
}

BMGlyph* BMFont::GetGlyph(int32_t index, bool createIfMissing)
{
    if (mDict.empty())
    {
        List<Ref<BMGlyph>>& saved = Saved();
        if (saved.Count() == 0)
            LegacyCheck();
        else
        {
            for (int32_t i = 0; i < saved.Count(); ++i)
                AddToLookup(saved[i]);
        }
    }
    // Codes in the direct range are not looked up in the dictionary, since AddToLookup enters them
    // in both.
    if (index >= 0 && index < kDirectCodes)
    {
        if (static_cast<size_t>(index) < mDirect.size() && mDirect[static_cast<size_t>(index)] != nullptr)
            return mDirect[static_cast<size_t>(index)];
    }
    else if (const auto found = mDict.find(index); found != mDict.end())
        return found->second.Get();
    if (!createIfMissing)
        return nullptr;
    Ref<BMGlyph> glyph = ostrac::New<BMGlyph>();
    glyph->index = index;
    Saved().Add(glyph);
    AddToLookup(glyph);
    return glyph.Get();
}

Ref<BMSymbol> BMFont::GetSymbol(const Ref<String>& sequence, bool createIfMissing)
{
    List<Ref<BMSymbol>>& list = *symbols();
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        const Ref<BMSymbol>& symbol = list[i];
        if (symbol && ostrac::detail::DictionaryKeysEqual(symbol->sequence, sequence))
            return symbol;
    }
    if (!createIfMissing)
        return nullptr;
    Ref<BMSymbol> symbol = ostrac::New<BMSymbol>();
    symbol->sequence = sequence;
    list.Add(symbol);
    return symbol;
}

BMSymbol* BMFont::MatchSymbol(const Ref<String>& text, int32_t offset, int32_t textLength)
{
    return text ? MatchSymbol(text->GetChars(), offset, textLength) : nullptr;
}

// Returns the first symbol in list order that matches at offset, not the longest: with ":)" listed
// before ":))", the shorter one wins.
BMSymbol* BMFont::MatchSymbol(const char16_t* text, int32_t offset, int32_t textLength)
{
    if (!hasSymbols())
        return nullptr;
    const int32_t left = textLength - offset;
    for (int32_t i = 0; i < mSymbols->Count(); ++i)
    {
        BMSymbol* symbol = (*mSymbols)[i].Get();
        if (symbol == nullptr)
            continue;
        const int32_t length = symbol->length();
        // A sequence changed after its length was kept may be shorter now.
        if (length == 0 || length > left || !symbol->sequence || symbol->sequence->GetLength() < length)
            continue;
        const char16_t* sequence = symbol->sequence->GetChars();
        int32_t matched = 0;
        while (matched < length && text[offset + matched] == sequence[matched])
            ++matched;
        if (matched == length)
            return symbol;
    }
    return nullptr;
}

void BMFont::Clear()
{
    // The old array goes too, or LegacyCheck would bring its glyphs back. Symbols are kept.
    mGlyphs = nullptr;
    mDict.clear();
    mDirect.clear();
    Saved().Clear();
}

void BMFont::Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
{
    if (!isValid())
        return;
    List<Ref<BMGlyph>>& saved = Saved();
    for (int32_t i = 0; i < saved.Count(); ++i)
    {
        if (saved[i])
            saved[i]->Trim(xMin, yMin, xMax, yMax);
    }
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::BMFont, ostrac::Object)
{
    klass.Serializable();
    // The two lookups are not listed, as GetGlyph can rebuild them from mSaved.
    OSTRAC_FIELDS(mGlyphs, mSize, mBase, mWidth, mHeight, mSpriteName, mSaved, mSymbols)
        .Private()
        .Attribute<MoxelEngine::SerializeField>();
}
