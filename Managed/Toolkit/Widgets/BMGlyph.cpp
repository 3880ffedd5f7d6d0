#include "Managed/Toolkit/Widgets/BMGlyph.h"

#include <algorithm>
#include <cstdint>

#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Core/Assert.h"

namespace toolkit
{
namespace
{
int32_t Saturate(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// The pairs in use, read in place: printing asks for kerning at every
// character, and the list's own indexing checks each step twice.
const BMGlyph::Kerning* PairsOf(ostrac::List<BMGlyph::Kerning>& list)
{
    static const ostrac::Field* const items = ostrac::ClassOf<ostrac::List<BMGlyph::Kerning>>()->FindField("_items");
    const ostrac::Array<BMGlyph::Kerning>& array =
        *static_cast<const ostrac::Array<BMGlyph::Kerning>*>(items->GetAddress(&list));
    MOXEL_ASSERT(!array || array.Length() >= list.Count());
    return array ? array.begin() : nullptr;
}
}  // namespace

int32_t BMGlyph::GetKerning(int32_t previousChar) const
{
    if (!kerning)
        return 0;
    const int32_t count = kerning->Count();
    const Kerning* pairs = PairsOf(*kerning);
    for (int32_t i = 0; i < count; ++i)
    {
        if (pairs[i].previousChar == previousChar)
            return pairs[i].amount;
    }
    return 0;
}

void BMGlyph::SetKerning(int32_t previousChar, int32_t amount)
{
    if (!kerning)
        kerning = ostrac::List<Kerning>::Create();
    for (int32_t i = 0; i < kerning->Count(); ++i)
    {
        Kerning& pair = (*kerning)[i];
        if (pair.previousChar == previousChar)
        {
            pair.amount = amount;
            return;
        }
    }
    kerning->Add(Kerning{previousChar, amount});
}

void BMGlyph::Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
{
    // In 64 bits: stored glyphs come from outside and may sit anywhere. The
    // right and bottom edges are taken on entry, so the left and top cuts
    // never move them inward.
    int64_t left = x, top = y, w = width, h = height, penX = offsetX, penY = offsetY;
    const int64_t right = left + w;
    const int64_t bottom = top + h;
    if (left < xMin)
    {
        w -= xMin - left;
        penX += xMin - left;
        left = xMin;
    }
    if (top < yMin)
    {
        h -= yMin - top;
        penY += yMin - top;
        top = yMin;
    }
    if (right > xMax)
        w -= right - xMax;
    if (bottom > yMax)
        h -= bottom - yMax;
    // A negative size would print a mirrored quad reaching outside the glyph's
    // area of the texture; an empty glyph prints nothing but keeps its advance.
    x = Saturate(left);
    y = Saturate(top);
    width = Saturate(std::max<int64_t>(w, 0));
    height = Saturate(std::max<int64_t>(h, 0));
    offsetX = Saturate(penX);
    offsetY = Saturate(penY);
}
}  // namespace toolkit

OSTRAC_GAME_STRUCT(toolkit::BMGlyph::Kerning, "BMGlyph/Kerning")
{
    klass.Serializable();
    OSTRAC_FIELDS(previousChar, amount);
}

OSTRAC_GAME_CLASS(toolkit::BMGlyph, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELDS(index, x, y, width, height, offsetX, offsetY, advance, channel, kerning);
}
