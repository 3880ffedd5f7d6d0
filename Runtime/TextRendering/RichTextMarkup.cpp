// Rich-text markup: scanning tags, reading their values and checking that
// they nest.
#include "Runtime/TextRendering/RichTextMarkup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace
{
// Matched in this order; the index is the tag's code.
constexpr std::array<std::string_view, 10> kTagNames = {"b",    "i", "color", "size",  "material",
                                                        "quad", "x", "y",     "width", "height"};
// The values are indices into kTagNames and kTagFlags, so all three must keep the same order. The
// formatting tags must also stay ahead of the image attributes, because TryTag tells them apart by
// code <= kTagQuad.
enum TagCode
{
    kTagBold,
    kTagItalic,
    kTagColor,
    kTagSize,
    kTagMaterial,
    kTagQuad,
    kTagX,
    kTagY,
    kTagWidth,
    kTagHeight,
};
// The flag bit of the tags that format; the image attributes have none.
constexpr std::array<int32_t, kTagNames.size()> kTagFlags = {
    kFormatBold, kFormatItalic, kFormatColor, kFormatSize, kFormatMaterial, kFormatImage, 0, 0, 0, 0};

struct NamedColor
{
    std::string_view name;
    ColorRGBA32 color;
};
constexpr NamedColor kColorNames[] = {
    {"red", {0xFF, 0x00, 0x00, 0xFF}},       {"cyan", {0x00, 0xFF, 0xFF, 0xFF}},
    {"blue", {0x00, 0x00, 0xFF, 0xFF}},      {"darkblue", {0x00, 0x00, 0xA0, 0xFF}},
    {"lightblue", {0xAD, 0xD8, 0xE6, 0xFF}}, {"purple", {0x80, 0x00, 0x80, 0xFF}},
    {"yellow", {0xFF, 0xFF, 0x00, 0xFF}},    {"lime", {0x00, 0xFF, 0x00, 0xFF}},
    {"fuchsia", {0xFF, 0x00, 0xFF, 0xFF}},   {"white", {0xFF, 0xFF, 0xFF, 0xFF}},
    {"aqua", {0x00, 0xFF, 0xFF, 0xFF}},      {"silver", {0xC0, 0xC0, 0xC0, 0xFF}},
    {"grey", {0x80, 0x80, 0x80, 0xFF}},      {"black", {0x00, 0x00, 0x00, 0xFF}},
    {"orange", {0xFF, 0xA5, 0x00, 0xFF}},    {"brown", {0xA5, 0x2A, 0x2A, 0xFF}},
    {"maroon", {0x80, 0x00, 0x00, 0xFF}},    {"green", {0x00, 0x80, 0x00, 0xFF}},
    {"olive", {0x80, 0x80, 0x00, 0xFF}},     {"navy", {0x00, 0x00, 0x80, 0xFF}},
    {"teal", {0x00, 0x80, 0x80, 0xFF}},      {"magenta", {0xFF, 0x00, 0xFF, 0xFF}},
};
constexpr ColorRGBA32 kWhite{0xFF, 0xFF, 0xFF, 0xFF};

// Decides where ReadValue stops: a tag's value runs to the '>' and may contain blanks, an image
// attribute's value also ends at a blank so that the next attribute can follow.
enum class ValueMode
{
    kTag,
    kImageAttribute,
};

// Names compare on the low byte of each code unit, with only A to Z folded.
char FoldedLowByte(char16_t unit)
{
    const auto low = static_cast<char>(unit & 0xFFu);
    return low >= 'A' && low <= 'Z' ? static_cast<char>(low + ('a' - 'A')) : low;
}

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool SameIgnoringCase(std::string_view left, std::string_view right)
{
    if (left.size() != right.size())
        return false;
    for (size_t i = 0; i < left.size(); ++i)
        if (FoldCase(left[i]) != FoldCase(right[i]))
            return false;
    return true;
}

// Keeps a pointer to the caller's text, not a copy, so the text must outlive the scanner. Reads
// are bounded by the length and no terminating zero is needed. TryTag alone reads its position
// unchecked, so its caller must pass an index below the length.
class MarkupScanner
{
public:
    MarkupScanner(const char16_t* text, size_t length) : m_Text(text), m_Length(length) {}

    // Whether the name starts at position and fits inside the text.
    bool NameAt(size_t position, std::string_view name) const
    {
        if (position + name.size() > m_Length)
            return false;
        for (size_t k = 0; k < name.size(); ++k)
            if (FoldedLowByte(m_Text[position + k]) != name[k])
                return false;
        return true;
    }

    bool UnitIs(size_t position, char16_t unit) const { return position < m_Length && m_Text[position] == unit; }

    // The tag at i appended to changes; i then moves past it. False when no tag starts at i.
    bool TryTag(size_t& i, FormatChanges& changes)
    {
        if (m_Text[i] != u'<' || i + 1 >= m_Length)
            return false;
        const bool closing = m_Text[i + 1] == u'/';
        const size_t nameStart = closing ? i + 2 : i + 1;
        size_t code = 0;
        size_t p = 0;
        for (; code < kTagNames.size(); ++code)
        {
            const std::string_view name = kTagNames[code];
            const size_t j = nameStart + name.size();
            // At least one unit must follow the name, since that unit decides below whether the
            // tag counts.
            if (!NameAt(nameStart, name) || j >= m_Length)
                continue;
            const char16_t after = m_Text[j];
            // This check stops a name from matching the start of a longer word: in <bold> the name
            // b matches, but the next unit is 'o', so the search goes on and finds no tag. An '='
            // is accepted for opening tags, and a blank just after quad, where attributes follow.
            if ((after == u'=' && !closing) || (after == u' ' && code == kTagQuad) || after == u'>')
            {
                p = j;
                break;
            }
        }
        if (code == kTagNames.size())
            return false;

        FormatChange change;
        change.start = static_cast<int32_t>(i);
        // An attribute name used as a tag, such as <x>, gets the closing bit and no format bit.
        // That can match no open record, so FormatChangesNest fails and the whole markup is
        // dropped.
        change.flags = code <= kTagQuad ? (closing ? kFormatClosing : 0) | kTagFlags[code] : kFormatClosing;
        if (!closing)
        {
            if (code == kTagColor)
                change.color = ParseColor(ReadValue(p, ValueMode::kTag));
            else if (code == kTagSize)
                change.size = ToInteger(ReadValue(p, ValueMode::kTag));
            else if (code == kTagMaterial)
                change.material = ToInteger(ReadValue(p, ValueMode::kTag));
            else if (code == kTagQuad)
                ReadImageAttributes(p, change);
        }
        // Here p is the last unit covered, hence the + 1. For <size=20> at index 0, p ends on 8,
        // the length is 9 and scanning resumes at 9.
        change.length = static_cast<int32_t>(p - i + 1);
        changes.push_back(change);
        if (code == kTagQuad)
        {
            // An image closes itself.
            FormatChange closed = change;
            // The copy keeps the colour, size and material bits gathered from the attributes, so
            // it matches its opening record in FormatChangesNest. Its zero length keeps the tag's
            // units from being counted twice.
            closed.flags |= kFormatClosing;
            closed.length = 0;
            changes.push_back(closed);
        }
        i = p + 1;
        return true;
    }

private:
    // From an '=' at p, the code units up to the terminator, which p is left
    // on; without an '=' an empty value and p stays.
    std::string ReadValue(size_t& p, ValueMode mode) const
    {
        std::string value;
        if (!UnitIs(p, u'='))
            return value;
        ++p;
        while (p < m_Length && m_Text[p] != u'>' && !(mode == ValueMode::kImageAttribute && m_Text[p] == u' '))
            value.push_back(static_cast<char>(m_Text[p++] & 0xFFu));
        // One pair of equal quotes is removed, so 'red' in quotes reads as red. A value of just
        // two quotes is not longer than 2 and stays as it is.
        if (value.size() > 2 && value.front() == value.back() && (value.front() == '\'' || value.front() == '"'))
            value = value.substr(1, value.size() - 2);
        return value;
    }

    void ReadImageAttributes(size_t& p, FormatChange& change) const
    {
        while (p < m_Length && m_Text[p] != u'>')
        {
            size_t code = 0;
            for (; code < kTagNames.size(); ++code)
                if (NameAt(p, kTagNames[code]) && UnitIs(p + kTagNames[code].size(), u'='))
                    break;
            // No attribute starts here: blanks and unknown text are passed over one unit at a time
            // until a known name followed by '=' turns up or the tag ends.
            if (code == kTagNames.size())
            {
                ++p;
                continue;
            }
            // Leaves p on the '=', where ReadValue expects it. ReadValue in turn stops on the
            // blank or '>' that this loop looks at next.
            p += kTagNames[code].size();
            switch (code)
            {
                case kTagColor:
                    // Image attributes add their bit to the image's own record instead of making a
                    // record each, so one record can carry several format bits.
                    change.flags |= kFormatColor;
                    change.color = ParseColor(ReadValue(p, ValueMode::kImageAttribute));
                    break;
                case kTagSize:
                    change.flags |= kFormatSize;
                    change.size = ToInteger(ReadValue(p, ValueMode::kImageAttribute));
                    break;
                case kTagMaterial:
                    change.flags |= kFormatMaterial;
                    change.material = ToInteger(ReadValue(p, ValueMode::kImageAttribute));
                    break;
                case kTagX:
                    ReadFloat(ReadValue(p, ValueMode::kImageAttribute), change.x);
                    break;
                case kTagY:
                    ReadFloat(ReadValue(p, ValueMode::kImageAttribute), change.y);
                    break;
                case kTagWidth:
                    ReadFloat(ReadValue(p, ValueMode::kImageAttribute), change.width);
                    break;
                case kTagHeight:
                    ReadFloat(ReadValue(p, ValueMode::kImageAttribute), change.height);
                    break;
                // The names b, i and quad have no meaning inside an image tag. Their '=' and value
                // are skipped by the following rounds.
                default:
                    break;
            }
        }
    }

    // Leading blanks and a sign, then decimal digits; saturated at the int32 range.
    static int32_t ToInteger(const std::string& value)
    {
        size_t k = 0;
        while (k < value.size() && (value[k] == ' ' || (value[k] >= '\t' && value[k] <= '\r')))
            ++k;
        bool negative = false;
        if (k < value.size() && (value[k] == '+' || value[k] == '-'))
            negative = value[k++] == '-';
        // The limit is 2147483648, one more than the largest int32, because the negative side
        // reaches that far. Clamping after each digit also keeps the 64-bit product from
        // overflowing however long the number is.
        constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
        int64_t magnitude = 0;
        for (; k < value.size() && value[k] >= '0' && value[k] <= '9'; ++k)
            magnitude = std::min(kLimit, magnitude * 10 + (value[k] - '0'));
        // 9999999999 becomes 2147483647 and -9999999999 becomes -2147483648. Text after the digits
        // is ignored, so 12pt gives 12, and a value without digits gives 0.
        const int64_t signedValue = negative ? -magnitude : std::min(magnitude, kLimit - 1);
        return static_cast<int32_t>(signedValue);
    }

    // The field keeps its value when nothing converts or the number is not finite.
    static void ReadFloat(const std::string& value, float& field)
    {
        float converted = 0.0f;
        if (std::sscanf(value.c_str(), "%f", &converted) == 1 && std::isfinite(converted))
            field = converted;
    }

    const char16_t* m_Text;
    size_t m_Length;
};

// Opening records push, closing ones must match the top and pop.
bool FormatChangesNest(const FormatChanges& changes)
{
    // Holds the flags of the tags still open, innermost last. <b><i></i></b> pushes 1 and 2 and
    // pops 2 and 1; in <b><i></b></i> the first closing tag is 1 while the top is 2, so the check
    // fails.
    std::vector<int32_t, stl_allocator<int32_t, kMemTempAllocId>> open;
    for (const FormatChange& change : changes)
    {
        if ((change.flags & kFormatClosing) == 0)
        {
            open.push_back(change.flags);
            continue;
        }
        if (open.empty() || open.back() != (change.flags & ~kFormatClosing))
            return false;
        open.pop_back();
    }
    // A tag left open fails the check just like a wrong closing one.
    return open.empty();
}

// '0' to '9', then anything up to 'Z' as an upper-case letter, anything else
// as a lower-case one; nothing is checked.
int HexDigit(unsigned char c)
{
    // Both letter cases meet at the same value: 'F' is 70 - 65 + 10 = 15 and 'f' is 102 - 97 + 10
    // = 15. Characters that are not hex digits give results outside 0 to 15, which the caller
    // masks.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c <= 'Z')
        return c - 'A' + 10;
    return c - 'a' + 10;
}
}  // namespace

ColorRGBA32 ParseColor(std::string_view value)
{
    // The empty test comes first so that value[0] is not read from an empty value; such a value
    // matches no name and ends as white.
    if (value.empty() || value[0] != '#')
    {
        for (const NamedColor& named : kColorNames)
            if (SameIgnoringCase(value, named.name))
                return named.color;
        return kWhite;
    }
    std::string digits(value);
    // Sizes include the '#'. The short forms double each digit, so #f80 becomes #ff8800.
    if (digits.size() == 4 || digits.size() == 5)
    {
        std::string expanded = "#";
        for (size_t k = 1; k < digits.size(); ++k)
            expanded.append(2, digits[k]);
        digits = expanded;
    }
    if (digits.size() != 7 && digits.size() != 9)
        return kWhite;
    uint8_t bytes[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    // The bound gives three rounds for 7 characters and four for 9. With #rrggbb the alpha byte
    // therefore keeps its initial 0xFF.
    for (size_t byte = 0; byte * 2 + 2 < digits.size(); ++byte)
    {
        const int high = HexDigit(static_cast<unsigned char>(digits[1 + byte * 2]));
        const int low = HexDigit(static_cast<unsigned char>(digits[2 + byte * 2]));
        bytes[byte] = static_cast<uint8_t>((high * 16 + low) & 0xFF);
    }
    return ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
}

void ParseFormatChanges(const char16_t* text, size_t length, FormatChanges& changes)
{
    changes.clear();
    MarkupScanner scanner(text, length);
    for (size_t i = 0; i < length;)
    {
        // On a match TryTag has already moved i past the tag; otherwise one unit is stepped over,
        // so a lone '<' stays ordinary text.
        if (!scanner.TryTag(i, changes))
            ++i;
    }
    if (!FormatChangesNest(changes))
        changes.clear();
}
